#include "platform/GrandsBlocs.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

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
// The blocks whose pages are being made ready, each by a thread of its own that ends by
// itself; freeing a block stops its thread first.
class TPreparations {
public:
    void Lancer(char* ABloc, std::size_t ATaille) {
        if (!FPossible.load(std::memory_order_relaxed)) return;
        auto p = std::make_shared<TPreparation>();
        p->Bloc = ABloc;
        p->Taille = ATaille;
        {
            std::lock_guard verrou(FVerrou);
            FEnCours.push_back(p);
        }
        try {
            std::thread([this, p] { Preparer(*p); }).detach();
        } catch (const std::system_error&) {
            Finir(*p);  // no thread to spare: the pages come as they are touched
        }
    }
    // Stops the thread of ABloc, if any, and waits until it has let go of the block.
    void Arreter(const void* ABloc) {
        std::unique_lock verrou(FVerrou);
        for (const std::shared_ptr<TPreparation>& p : FEnCours)
            if (p->Bloc == ABloc) {
                p->Arret.store(true, std::memory_order_relaxed);
                const std::shared_ptr<TPreparation> attendue = p;
                FSignal.wait(verrou, [&] { return attendue->Finie; });
                return;
            }
    }

private:
    struct TPreparation {
        char* Bloc = nullptr;
        std::size_t Taille = 0;
        std::atomic<bool> Arret{false};
        bool Finie = false;  // under FVerrou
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
        Finir(APreparation);
    }
    void Finir(TPreparation& APreparation) {
        {
            std::lock_guard verrou(FVerrou);
            APreparation.Finie = true;
            FEnCours.remove_if([&](const std::shared_ptr<TPreparation>& p) { return p.get() == &APreparation; });
        }
        FSignal.notify_all();
    }
    static constexpr std::size_t kPasPreparation = kPageEnorme * 4;
    std::atomic<bool> FPossible{true};
    std::mutex FVerrou;
    std::condition_variable FSignal;
    std::list<std::shared_ptr<TPreparation>> FEnCours;
};

// Never destroyed: a thread may still be ending when the program does.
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

void PreparerBlocEnFond(void* p, std::size_t n) {
    if (n >= kSeuil) Preparations().Lancer(static_cast<char*>(p), TailleAlignee(n));
}

}  // namespace orv::platform
