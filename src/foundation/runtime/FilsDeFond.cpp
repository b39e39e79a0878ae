#include "foundation/runtime/FilsDeFond.h"

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace orv {

struct TTacheDeFond::TEtat {
    enum TypeEtape : uint8_t { eAttendue, eEnCours, eFinie, eReprise };
    std::function<void()> Fonction;
    TypeEtape Etape = eAttendue;  // under the kept threads' lock
    std::exception_ptr Echec;     // what the work raised, once ended
};

namespace {

using TEtat = TTacheDeFond::TEtat;

// The kept threads: made as works wait and none is free, up to a bound, then kept for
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
        if (FLibres < FAttente.size() && FFils < MaxFils()) Ajouter();
        if (FFils == 0) {
            FAttente.pop_back();
            AEtat->Etape = TEtat::eReprise;
            return false;
        }
        FSignal.notify_one();
        return true;
    }

    void Preparer(size_t ANombre) {
        std::lock_guard verrou(FVerrou);
        ANombre = std::min(ANombre, MaxFils());
        while (FFils < ANombre)
            if (!Ajouter()) break;
    }

    bool Attendre(TEtat& AEtat) {
        std::unique_lock verrou(FVerrou);
        if (AEtat.Etape == TEtat::eAttendue) {
            FAttente.erase(std::find_if(FAttente.begin(), FAttente.end(),
                                        [&](const std::shared_ptr<TEtat>& e) { return e.get() == &AEtat; }));
            AEtat.Etape = TEtat::eReprise;
        }
        FFinie.wait(verrou, [&] { return AEtat.Etape == TEtat::eFinie || AEtat.Etape == TEtat::eReprise; });
        return AEtat.Etape == TEtat::eFinie;
    }

private:
    static size_t MaxFils() {
        static const size_t n = std::clamp<size_t>(4 * size_t(std::thread::hardware_concurrency()), 8, 64);
        return n;
    }
    // Under FVerrou.
    bool Ajouter() {
        try {
            std::thread([this] { Travailler(); }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        ++FFils;
        ++FLibres;
        return true;
    }
    void Travailler() {
        std::unique_lock verrou(FVerrou);
        for (;;) {
            FSignal.wait(verrou, [this] { return !FAttente.empty(); });
            std::shared_ptr<TEtat> etat = std::move(FAttente.front());
            FAttente.pop_front();
            etat->Etape = TEtat::eEnCours;
            --FLibres;
            verrou.unlock();
            try {
                etat->Fonction();
            } catch (...) {
                etat->Echec = std::current_exception();
            }
            etat->Fonction = nullptr;  // what it holds goes here, before its caller goes on
            verrou.lock();
            etat->Etape = TEtat::eFinie;
            ++FLibres;
            FFinie.notify_all();
        }
    }

    std::mutex FVerrou;
    std::condition_variable FSignal;  // a work waits
    std::condition_variable FFinie;   // a work ended
    std::deque<std::shared_ptr<TEtat>> FAttente;
    size_t FFils = 0;
    size_t FLibres = 0;  // threads waiting for a work
};

}  // namespace

TTacheDeFond::~TTacheDeFond() {
    try {
        Attendre();
    } catch (...) {
        // the caller that wanted it asked Attendre itself
    }
}

bool TTacheDeFond::Attendre() {
    if (!FEtat) return false;
    const std::shared_ptr<TEtat> etat = std::move(FEtat);
    const bool a = TFilsGardes::Global().Attendre(*etat);
    if (etat->Echec) std::rethrow_exception(etat->Echec);
    return a;
}

std::unique_ptr<TTacheDeFond> TTacheDeFond::Lancer(std::function<void()> AFonction) {
    auto etat = std::make_shared<TEtat>();
    etat->Fonction = std::move(AFonction);
    std::unique_ptr<TTacheDeFond> tache(new TTacheDeFond(etat));
    if (!TFilsGardes::Global().Confier(etat)) tache->FEtat.reset();
    return tache;
}

void TTacheDeFond::PreparerFils(size_t ANombre) {
    TFilsGardes::Global().Preparer(ANombre);
}

}  // namespace orv
