#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace orv {

// Threads kept for the short side-by-side works of a load (a large table's batches, the
// sorts of its indexes): none is created while they run. Creating a thread maps its
// stack, which waits behind any change to the process's memory then under way (a large
// block being made ready), and ending one unmaps it.
//
// A work handed over runs on a kept thread as soon as one is free. Its caller must not
// need it to run: what it does, the caller can do itself (the works above share their
// parts with the caller's thread). Attendre then takes back a work that has not begun,
// so that waiting on one never waits for a thread to come free.
class TTacheDeFond {
public:
    // Waits until the work ends, unless it has not begun: it then never runs.
    ~TTacheDeFond();
    TTacheDeFond(const TTacheDeFond&) = delete;
    TTacheDeFond& operator=(const TTacheDeFond&) = delete;

    // The same, once: True when the work ran.
    bool Attendre();

    // Hands AFonction over. Never raises: without a thread to be had, it is taken back at
    // once (Attendre answers False).
    static std::unique_ptr<TTacheDeFond> Lancer(std::function<void()> AFonction);
    // Makes sure ANombre threads are kept (within the bound), before a work that would
    // otherwise create them while the memory map changes.
    static void PreparerFils(size_t ANombre);

    struct TEtat;

private:
    explicit TTacheDeFond(std::shared_ptr<TEtat> AEtat) : FEtat(std::move(AEtat)) {}
    std::shared_ptr<TEtat> FEtat;
};

}  // namespace orv
