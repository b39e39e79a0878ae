#include "foundation/runtime/FilsDeFond.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/GrandsBlocs.h"

namespace orv {

struct TTacheDeFond::TEtat {
    enum TypeEtape : uint8_t { eAttendue, eEnCours, eFinie, eReprise };
    std::function<void()> Fonction;
    TypeEtape Etape = eAttendue;  // under the kept threads' lock, as Rendue
    bool Rendue = false;          // taken back, and its caller told so
    std::exception_ptr Echec;     // what the work raised, once ended
};

namespace {

using TEtat = TTacheDeFond::TEtat;

size_t LimiteInitiale() {
    return std::clamp<size_t>(4 * size_t(std::thread::hardware_concurrency()), 8, 64);
}

// The kept threads: made as works wait and none is free, up to the bound, then kept for
// the process's life. Never destroyed: a thread may still wait on it when the program ends.
class TFilsGardes {
public:
    static TFilsGardes& Global() {
        static TFilsGardes* f = new TFilsGardes;
        return *f;
    }

    bool Confier(const std::shared_ptr<TEtat>& AEtat) {
        std::lock_guard verrou(FVerrou);
        FAttente.push_back(AEtat);
        if (FFils - FActifs < FAttente.size() && FFils < FMax) Ajouter();
        if (FFils == 0 || FMax == 0) {
            FAttente.pop_back();
            AEtat->Etape = TEtat::eReprise;
            return false;
        }
        FSignal.notify_one();
        return true;
    }

    void Preparer(size_t ANombre) {
        std::lock_guard verrou(FVerrou);
        ANombre = std::min(ANombre, FMax);
        while (FFils < ANombre)
            if (!Ajouter()) break;
    }

    size_t Limiter(size_t ANombre) {
        std::lock_guard verrou(FVerrou);
        const size_t avant = FMax;
        FMax = std::min(ANombre, LimiteInitiale());
        FSignal.notify_all();
        return avant;
    }

    bool Reprendre(TEtat& AEtat) {
        std::lock_guard verrou(FVerrou);
        return ReprendreSousVerrou(AEtat, false);
    }

    bool Attendre(TEtat& AEtat) {
        std::unique_lock verrou(FVerrou);
        ReprendreSousVerrou(AEtat, true);
        FFinie.wait(verrou, [&] { return AEtat.Etape == TEtat::eFinie || AEtat.Etape == TEtat::eReprise; });
        return AEtat.Etape == TEtat::eFinie;
    }

private:
    // Under FVerrou. A work that a free thread is about to take stays, unless AToujours.
    bool ReprendreSousVerrou(TEtat& AEtat, bool AToujours) {
        if (AEtat.Etape == TEtat::eAttendue) {
            const auto i = std::find_if(FAttente.begin(), FAttente.end(),
                                        [&](const std::shared_ptr<TEtat>& e) { return e.get() == &AEtat; });
            const size_t libres = std::min(FFils, FMax) - std::min(FActifs, std::min(FFils, FMax));
            if (!AToujours && size_t(i - FAttente.begin()) < libres) return false;
            FAttente.erase(i);
            AEtat.Etape = TEtat::eReprise;
        }
        if (AEtat.Etape != TEtat::eReprise || AEtat.Rendue) return false;
        AEtat.Rendue = true;
        AEtat.Fonction = nullptr;
        return true;
    }
    // Under FVerrou.
    bool Ajouter() {
        try {
            std::thread([this] { Travailler(); }).detach();
        } catch (const std::system_error&) {
            // No thread to spare: the work waits for those running, or goes back to its caller.
            return false;
        }
        ++FFils;
        return true;
    }
    void Travailler() {
        std::unique_lock verrou(FVerrou);
        for (;;) {
            FSignal.wait(verrou, [this] { return !FAttente.empty() && FActifs < FMax; });
            std::shared_ptr<TEtat> etat = std::move(FAttente.front());
            FAttente.pop_front();
            etat->Etape = TEtat::eEnCours;
            ++FActifs;
            verrou.unlock();
            try {
                etat->Fonction();
            } catch (...) {
                etat->Echec = std::current_exception();
            }
            etat->Fonction = nullptr;  // what it holds goes here, before its caller goes on
            verrou.lock();
            etat->Etape = TEtat::eFinie;
            --FActifs;
            FFinie.notify_all();
            // A thread kept idle by the bound may now take a work.
            if (!FAttente.empty()) FSignal.notify_one();
        }
    }

    std::mutex FVerrou;
    std::condition_variable FSignal;  // a work waits
    std::condition_variable FFinie;   // a work ended
    std::deque<std::shared_ptr<TEtat>> FAttente;
    size_t FFils = 0;
    size_t FActifs = 0;  // threads running a work
    size_t FMax = LimiteInitiale();
};

// The page preparer of large blocks knows nothing of this pool: it is given its threads.
const bool s_LanceurPreparations = [] {
    platform::DefinirLanceurPreparations([](std::function<void()> ATravail) -> std::function<bool()> {
        std::shared_ptr<TTacheDeFond> tache = TTacheDeFond::Lancer(std::move(ATravail));
        return [tache] { return tache->Attendre(); };
    });
    return true;
}();

}  // namespace

TTacheDeFond::~TTacheDeFond() {
    try {
        Attendre();
    } catch (const std::bad_alloc&) {
        // Out of memory while tearing down: the program ends, as a rethrow out of a
        // destructor would make it.
        std::terminate();
    } catch (...) {
        // the caller that wanted it asked Attendre itself
    }
}

bool TTacheDeFond::Attendre() {
    if (FAttendue) return false;
    FAttendue = true;
    const bool a = TFilsGardes::Global().Attendre(*FEtat);
    if (FEtat->Echec) std::rethrow_exception(FEtat->Echec);
    return a;
}

bool TTacheDeFond::Reprendre() {
    return TFilsGardes::Global().Reprendre(*FEtat);
}

std::unique_ptr<TTacheDeFond> TTacheDeFond::Lancer(std::function<void()> AFonction) {
    auto etat = std::make_shared<TEtat>();
    etat->Fonction = std::move(AFonction);
    std::unique_ptr<TTacheDeFond> tache(new TTacheDeFond(etat));
    TFilsGardes::Global().Confier(etat);
    return tache;
}

void TTacheDeFond::PreparerFils(size_t ANombre) {
    TFilsGardes::Global().Preparer(ANombre);
}

size_t TTacheDeFond::LimiterFils(size_t ANombre) {
    return TFilsGardes::Global().Limiter(ANombre);
}

}  // namespace orv
