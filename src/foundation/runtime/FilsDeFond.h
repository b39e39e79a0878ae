#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace orv {

// The process's one pool of threads: every work that runs beside its caller (the bytes of
// a file arriving, a base's sections read side by side, a large table's batches, the sorts
// of its indexes, the making ready of a large block's pages) runs on one of its threads,
// and no thread is created elsewhere. Threads are kept once made: creating one maps its
// stack, which waits behind any change to the process's memory then under way (a large
// block being made ready), and ending one unmaps it.
//
// The contract: a work handed over is one its caller can always do itself. It runs on a
// kept thread as soon as one is free; while none is free to begin it, its caller may take
// it back (Reprendre) and do it on its own thread, and until it begins, drop it (Attendre,
// the destructor). So no caller ever waits for a thread to come free, and a pool of one
// thread, or of none, still ends every load, with the same results:
// - the bytes of a file arriving in the background: a reader waiting for bytes whose
//   reading has not begun takes it back and reads them itself;
// - the sections of a base read side by side: the walk waiting for a read that has not
//   begun takes it back and reads the section itself (every read handed over has what it
//   waits for done already);
// - a large table's batches and the sorts of its indexes: the caller's thread shares the
//   same parts, and takes every part no helper took;
// - the pages of a large block made ready: only a gain, dropped when taken back.
class TTacheDeFond {
public:
    // Waits until the work ends, unless it has not begun: it then never runs.
    ~TTacheDeFond();
    TTacheDeFond(const TTacheDeFond&) = delete;
    TTacheDeFond& operator=(const TTacheDeFond&) = delete;

    // The same, once: True when the work ran; raises what it raised.
    bool Attendre();
    // Takes the work back when it has not begun and no thread is free to begin it: True
    // then, and it never runs (the caller does it); False when it has begun or is about
    // to, or was reported taken back already. May be called from any thread.
    bool Reprendre();

    // Hands AFonction over. Never raises: without a thread to be had, it is taken back at
    // once (Reprendre answers True, Attendre False).
    static std::unique_ptr<TTacheDeFond> Lancer(std::function<void()> AFonction);
    // Makes sure ANombre threads are kept (within the bound), before a work that would
    // otherwise create them while the memory map changes.
    static void PreparerFils(size_t ANombre);
    // At most ANombre threads run works from now on (0: none, every work is taken back);
    // answers the bound before. By default, four times the machine's threads, 8 to 64.
    static size_t LimiterFils(size_t ANombre);

    struct TEtat;

private:
    explicit TTacheDeFond(std::shared_ptr<TEtat> AEtat) : FEtat(std::move(AEtat)) {}
    std::shared_ptr<TEtat> FEtat;
    bool FAttendue = false;
};

}  // namespace orv
