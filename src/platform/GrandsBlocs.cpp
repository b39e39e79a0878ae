#include "platform/GrandsBlocs.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <new>

namespace orv::platform {

namespace {
constexpr std::size_t kPageEnorme = std::size_t(2) << 20;  // in bytes, x86-64 and arm64
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16);
// In bytes. Below, the ordinary allocator, which reuses freed blocks whose pages are
// already mapped; from glibc's largest mmap threshold up, every block is a fresh mapping.
constexpr std::size_t kSeuil = std::size_t(32) << 20;

std::size_t TailleAlignee(std::size_t n) {
    return (n + kPageEnorme - 1) / kPageEnorme * kPageEnorme;
}
// The blocks whose pages are being made ready, each by a work of its own that ends by
// itself; freeing a block stops its work first, or takes it back.
class TPreparations {
public:
    void Definir(TLanceurPreparations ALanceur) {
        std::lock_guard verrou(FVerrou);
        FLanceur = std::move(ALanceur);
    }
    void Lancer(char* ABloc, std::size_t ATaille) {
        if (!FPossible.load(std::memory_order_relaxed)) return;
        auto p = std::make_shared<TPreparation>();
        p->Bloc = ABloc;
        p->Taille = ATaille;
        std::lock_guard verrou(FVerrou);
        if (!FLanceur) return;  // no thread to be had: the pages come as they are touched
        try {
            p->Attendre = FLanceur([this, p] { Preparer(*p); });
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // No thread to prepare ahead: the block is made when asked for.
            return;
        }
        FEnCours.push_back(p);
    }
    // Stops the work of ABloc, if any, and waits until it has let go of the block.
    void Arreter(const void* ABloc) {
        std::shared_ptr<TPreparation> attendue;
        {
            std::lock_guard verrou(FVerrou);
            const auto i =
                std::find_if(FEnCours.begin(), FEnCours.end(),
                             [&](const std::shared_ptr<TPreparation>& p) { return p->Bloc == ABloc; });
            if (i == FEnCours.end()) return;
            attendue = *i;
            FEnCours.erase(i);
        }
        attendue->Arret.store(true, std::memory_order_relaxed);
        attendue->Attendre();
    }

private:
    struct TPreparation {
        char* Bloc = nullptr;
        std::size_t Taille = 0;
        std::atomic<bool> Arret{false};
        std::function<bool()> Attendre;
    };
    // In steps, so that a stop is seen soon. The pages' contents are not touched: a page
    // the caller already wrote stays as it is.
    void Preparer(TPreparation& APreparation) {
        for (std::size_t fait = 0; fait < APreparation.Taille;) {
            if (APreparation.Arret.load(std::memory_order_relaxed)) break;
            const std::size_t pas = std::min(kPasPreparation, APreparation.Taille - fait);
            if (::madvise(APreparation.Bloc + fait, pas, MADV_POPULATE_WRITE) != 0) {
                // A system without it answers EINVAL: no more attempts.
                if (errno == EINVAL) FPossible.store(false, std::memory_order_relaxed);
                break;
            }
            fait += pas;
        }
    }
    static constexpr std::size_t kPasPreparation = kPageEnorme * 4;
    std::atomic<bool> FPossible{true};
    std::mutex FVerrou;
    TLanceurPreparations FLanceur;
    std::list<std::shared_ptr<TPreparation>> FEnCours;
};

// Never destroyed: a work may still be ending when the program does.
TPreparations& Preparations() {
    static TPreparations* p = new TPreparations;
    return *p;
}

}  // namespace

void* AllouerBloc(std::size_t n) {
    if (n < kSeuil) return ::operator new(n);
    const std::size_t taille = TailleAlignee(n);
    void* p = std::aligned_alloc(kPageEnorme, taille);
    if (!p) throw std::bad_alloc();
    // Only advice: a system without huge pages answers an error and the block stays as it is.
    ::madvise(p, taille, MADV_HUGEPAGE);
    return p;
}

void LibererBloc(void* p, std::size_t n) noexcept {
    if (n < kSeuil) {
        ::operator delete(p);
        return;
    }
    Preparations().Arreter(p);
    std::free(p);
}

void DefinirLanceurPreparations(TLanceurPreparations ALanceur) {
    Preparations().Definir(std::move(ALanceur));
}

void PreparerBlocEnFond(void* p, std::size_t n) {
    if (n >= kSeuil) Preparations().Lancer(static_cast<char*>(p), TailleAlignee(n));
}

}  // namespace orv::platform
