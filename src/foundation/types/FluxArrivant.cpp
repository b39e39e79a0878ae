#include "foundation/types/FluxArrivant.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/FilsDeFond.h"

namespace orv {

// Bytes read into the stream's room by a work of the pool. The work writes only past
// Disponible, the readers only read before it. A reader that waits for bytes whose
// reading has not begun takes the work back and reads them itself (Reprendre).
struct TFluxArrivant::TArrivee {
    static constexpr int64_t cPremierMorceau = int64_t(64) << 10;
    TStream& Source;
    char* Cible;  // the room of the bytes to come, sized for all of them
    int64_t Taille;
    int64_t Morceau;
    std::atomic<int64_t> Disponible{0};  // the end of the bytes there
    std::atomic<bool> Arret{false};
    mutable std::mutex Verrou;
    mutable std::condition_variable Signal;
    bool Fini = false;  // under Verrou, as Complet
    bool Complet = false;
    std::unique_ptr<TTacheDeFond> Tache;

    TArrivee(TStream& ASource, char* ACible, int64_t ATaille, int64_t AMorceau)
        : Source(ASource), Cible(ACible), Taille(ATaille), Morceau(AMorceau) {}

    void Lire() {
        int64_t fait = 0;
        bool complet = false;
        try {
            while (fait < Taille && !Arret.load(std::memory_order_relaxed)) {
                // A short first run: the reader starts on the header without waiting for a whole run.
                const int64_t morceau = fait == 0 ? std::min(Morceau, cPremierMorceau) : Morceau;
                const int64_t lu = Source.Read(Cible + fait, std::min(morceau, Taille - fait));
                if (lu <= 0) break;
                fait += lu;
                {
                    std::lock_guard verrou(Verrou);
                    Disponible.store(fait, std::memory_order_release);
                }
                Signal.notify_all();
            }
            // A source longer than announced changed under the reading as much as a short one.
            char enTrop;
            complet =
                fait == Taille && !Arret.load(std::memory_order_relaxed) && Source.Read(&enTrop, 1) <= 0;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The reader sees an incomplete stream, which it reports.
            complet = false;
        }
        {
            std::lock_guard verrou(Verrou);
            Fini = true;
            Complet = complet;
        }
        Signal.notify_all();
    }
    // Before a wait for bytes: a reading not begun is done here, on the caller's thread.
    void Reprendre() {
        if (Tache && Tache->Reprendre()) Lire();
    }
};

TFluxArrivant::TFluxArrivant() = default;

TFluxArrivant::~TFluxArrivant() {
    if (!FArrivee) return;
    FArrivee->Arret = true;
    // A reading not begun is dropped: nobody wants its bytes any more.
    if (FArrivee->Tache) FArrivee->Tache->Attendre();
}

void TFluxArrivant::Recevoir(TStream& ASource, int64_t ATaille, int64_t AMorceau) {
    ATaille = std::max<int64_t>(ATaille, 0);
    // Room for every byte, not cleared: the reading writes each before anyone reads it.
    FContenu.ReserverCapacite(ATaille);
    char* cible = FContenu.Place(ATaille);
    FOctets = cible;
    FTaille = 0;
    FTailleAnnoncee = ATaille;
    FPosition = 0;
    FIncomplete = false;
    FArrivee = std::make_unique<TArrivee>(ASource, cible, ATaille, std::max<int64_t>(AMorceau, 1));
    // A load in series reads them here, before anything else, as a pool without a thread would.
    if (ChargementEnSerie())
        FArrivee->Lire();
    else
        FArrivee->Tache = TTacheDeFond::Lancer([a = FArrivee.get()] { a->Lire(); });
}

bool TFluxArrivant::Attendre(int64_t AFin) const {
    if (!FArrivee) return AFin <= FTaille;
    TArrivee& a = *FArrivee;
    // Never past the announced size: no byte beyond it will come.
    const int64_t fin = std::min(AFin, FTailleAnnoncee);
    if (a.Disponible.load(std::memory_order_acquire) < fin) {
        a.Reprendre();
        std::unique_lock verrou(a.Verrou);
        a.Signal.wait(verrou, [&] { return a.Fini || a.Disponible.load(std::memory_order_relaxed) >= fin; });
    }
    return a.Disponible.load(std::memory_order_acquire) >= AFin;
}

bool TFluxArrivant::AttendrePendant(int64_t AFin, std::chrono::microseconds ADuree) const {
    if (!FArrivee) return true;
    TArrivee& a = *FArrivee;
    const int64_t fin = std::min(AFin, FTailleAnnoncee);
    if (a.Disponible.load(std::memory_order_acquire) >= fin) return true;
    a.Reprendre();
    std::unique_lock verrou(a.Verrou);
    a.Signal.wait_for(verrou, ADuree,
                      [&] { return a.Fini || a.Disponible.load(std::memory_order_relaxed) >= fin; });
    return a.Fini || a.Disponible.load(std::memory_order_relaxed) >= fin;
}

int64_t TFluxArrivant::TailleArrivee() const {
    return FArrivee ? FArrivee->Disponible.load(std::memory_order_acquire) : FTaille;
}

std::unique_ptr<TMemoryStream> TFluxArrivant::Vue() const {
    return std::make_unique<TMemoryStream>(FOctets, TailleArrivee());
}

int64_t TFluxArrivant::Read(void* tampon, int64_t n) {
    if (FTaille - FPosition < n && FArrivee) {
        Attendre(FPosition + n);
        FTaille = TailleArrivee();
    }
    const int64_t lu = std::min(n, FTaille - FPosition);
    if (lu <= 0) return 0;
    std::memcpy(tampon, FOctets + FPosition, size_t(lu));
    FPosition += lu;
    return lu;
}

int64_t TFluxArrivant::Write(const void* tampon, int64_t n) {
    TerminerArrivee();
    FContenu.SetPosition(FPosition);
    const int64_t ecrit = FContenu.Write(tampon, n);
    FPosition = FContenu.Position();
    FOctets = FContenu.Memory();
    FTaille = FTailleAnnoncee = FContenu.Size();
    return ecrit;
}

int64_t TFluxArrivant::Seek(int64_t offset, TSeekOrigin origine) {
    switch (origine) {
        case TSeekOrigin::soBeginning:
            FPosition = offset;
            break;
        case TSeekOrigin::soCurrent:
            FPosition += offset;
            break;
        case TSeekOrigin::soEnd:
            FPosition = Size() + offset;
            break;
    }
    if (FPosition < 0) FPosition = 0;
    return FPosition;
}

void TFluxArrivant::SetSize(int64_t taille) {
    TerminerArrivee();
    FContenu.SetSize(taille);
    FOctets = FContenu.Memory();
    FTaille = FTailleAnnoncee = FContenu.Size();
    if (FPosition > FTaille) FPosition = FTaille;
}

bool TFluxArrivant::TerminerArrivee() {
    if (FArrivee) {
        TArrivee& a = *FArrivee;
        a.Reprendre();
        {
            // Not the work's wait alone: that one drops a work a thread has yet to take.
            std::unique_lock verrou(a.Verrou);
            a.Signal.wait(verrou, [&] { return a.Fini; });
        }
        if (a.Tache) a.Tache->Attendre();
        FTaille = FArrivee->Disponible.load(std::memory_order_acquire);
        FIncomplete = !FArrivee->Complet;
        FArrivee.reset();
        // The room is the content's from now on: what arrived, nothing past it.
        FContenu.SetPosition(0);
        FContenu.Avancer(FTaille);
        FContenu.SetSize(FTaille);
        FOctets = FContenu.Memory();
        FTailleAnnoncee = FTaille;
    }
    return !FIncomplete;
}

}  // namespace orv
