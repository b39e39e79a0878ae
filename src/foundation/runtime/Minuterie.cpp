/*
 * Supplies timers and the current time from two interchangeable factories. One wraps Qt timers and
 * the system clock; the other keeps a list of its live timers and a millisecond counter that moves
 * when Avancer is called. In both, a due timer reaches its listener through IMinuterie::Tick.
 * Virtual timers and their clock point at each other, so each one's destructor detaches it from
 * the other.
 */
#include "foundation/runtime/Minuterie.h"

#include <QObject>
#include <QTimer>
#include <algorithm>

namespace orv {

namespace {

class TMinuterieQt : public IMinuterie {
public:
    TMinuterieQt(int32_t aIntervalleMs, IEcouteurMinuterie& aCible, TPrecisionMinuterie aPrecision)
        : IMinuterie(aCible) {
        FTimer.setInterval(aIntervalleMs);
        if (aPrecision == TPrecisionMinuterie::Precise) FTimer.setTimerType(Qt::PreciseTimer);
        // With FTimer as context too, the connection ends with the timer, so the captured this is
        // not used after it.
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Tick(); });
    }
    void SetIntervalle(int32_t aMs) override { FTimer.setInterval(aMs); }
    int32_t Intervalle() const override { return FTimer.interval(); }
    void SetActif(bool aActif) override {
        // Starting a running QTimer restarts it, which gives the whole new interval that the
        // interface promises.
        if (aActif)
            FTimer.start();
        else
            FTimer.stop();
    }
    bool Actif() const override { return FTimer.isActive(); }

private:
    QTimer FTimer;
};

class TMinuteriesSysteme : public IFabriqueMinuteries {
public:
    using IFabriqueMinuteries::CreerMinuterie;
    std::unique_ptr<IMinuterie> CreerMinuterie(int32_t aIntervalleMs, IEcouteurMinuterie& aCible,
                                               TPrecisionMinuterie aPrecision) override {
        return std::make_unique<TMinuterieQt>(aIntervalleMs, aCible, aPrecision);
    }
    TDateTime Maintenant() override { return Now(); }
};

}  // namespace

IFabriqueMinuteries& MinuteriesSysteme() {
    static TMinuteriesSysteme fabrique;
    return fabrique;
}

// Enters itself in the clock's list on creation and leaves it on destruction; the list owns
// nothing.
class TMinuteriesVirtuelles::TMinuterieVirtuelle : public IMinuterie {
public:
    TMinuterieVirtuelle(TMinuteriesVirtuelles* aHorloge, int32_t aIntervalleMs, IEcouteurMinuterie& aCible)
        : IMinuterie(aCible), FHorloge(aHorloge), FIntervalle(aIntervalleMs) {
        FHorloge->FMinuteries.push_back(this);
    }
    ~TMinuterieVirtuelle() override {
        if (!FHorloge) return;
        auto& liste = FHorloge->FMinuteries;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
    }
    void SetIntervalle(int32_t aMs) override {
        FIntervalle = aMs;
        // An active timer counts the new interval from now, as a running QTimer does.
        if (FActif) Armer();
    }
    int32_t Intervalle() const override { return FIntervalle; }
    void SetActif(bool aActif) override {
        FActif = aActif;
        if (aActif) Armer();
    }
    bool Actif() const override { return FActif; }

    // At least 1 ms ahead: with an interval of 0 the deadline would stay at the current time and
    // Avancer would never leave its loop.
    void Armer() { FEcheance = (FHorloge ? FHorloge->FMaintenantMs : 0) + std::max<int32_t>(FIntervalle, 1); }

    TMinuteriesVirtuelles* FHorloge;  // nullptr once the clock is gone
    int32_t FIntervalle;
    bool FActif = false;
    int64_t FEcheance = 0;
};

TMinuteriesVirtuelles::~TMinuteriesVirtuelles() {
    // Timers belong to their callers and may outlive the clock; the null pointer keeps their
    // destructors off the destroyed list.
    for (TMinuterieVirtuelle* m : FMinuteries) m->FHorloge = nullptr;
}

std::unique_ptr<IMinuterie> TMinuteriesVirtuelles::CreerMinuterie(int32_t aIntervalleMs,
                                                                  IEcouteurMinuterie& aCible,
                                                                  TPrecisionMinuterie) {
    return std::make_unique<TMinuterieVirtuelle>(this, aIntervalleMs, aCible);
}

TDateTime TMinuteriesVirtuelles::Maintenant() {
    // Milliseconds become a fraction of a day: 43200000 ms after 46000.0 gives 46000.5.
    return FDebut + double(FMaintenantMs) / 86400000.0;
}

void TMinuteriesVirtuelles::Avancer(int64_t aMs) {
    const int64_t fin = FMaintenantMs + aMs;
    for (;;) {
        // Looked for again after every tick: a tick may create, stop or destroy timers.
        TMinuterieVirtuelle* prochaine = nullptr;
        // The strict comparison lets the timer created first win when deadlines are equal.
        for (TMinuterieVirtuelle* m : FMinuteries)
            if (m->FActif && m->FEcheance <= fin && (!prochaine || m->FEcheance < prochaine->FEcheance))
                prochaine = m;
        if (!prochaine) break;
        // The clock is set before the tick, so a listener reads the due time. A 30 ms timer
        // started at 0 ticks at 30, 60 and 90 during Avancer(100), and is next due at 120.
        FMaintenantMs = prochaine->FEcheance;
        // Rearming comes before Tick because the listener may destroy the timer; it also lets a
        // stop or a new interval set by the listener prevail.
        prochaine->Armer();
        prochaine->Tick();
    }
    FMaintenantMs = fin;
}

}  // namespace orv
