// Timers and the clock behind an interface: every timer of the server (the keep-alive of
// the links, the inactivity of a connection, the contact of clients, scheduled tasks) runs on
// Qt timers in the program and on a virtual clock in tests, which advance it at will.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/DateHeure.h"

namespace orv {

class IMinuterie;

// The target of a timer's ticks, given when the timer is created. An owner of several
// timers tells them apart by the one passed.
class IEcouteurMinuterie {
public:
    // May destroy the timer that ticks, and others.
    virtual void Tick(IMinuterie& aMinuterie) = 0;

protected:
    ~IEcouteurMinuterie() = default;
};

// A periodic timer on the main thread, created inactive.
class IMinuterie {
public:
    explicit IMinuterie(IEcouteurMinuterie& aCible) : FCible(aCible) {}
    virtual ~IMinuterie() = default;
    IMinuterie(const IMinuterie&) = delete;
    IMinuterie& operator=(const IMinuterie&) = delete;
    virtual void SetIntervalle(int32_t aMs) = 0;
    virtual int32_t Intervalle() const = 0;
    // Activating (again) starts a whole interval from now; deactivating stops it.
    virtual void SetActif(bool aActif) = 0;
    virtual bool Actif() const = 0;

    // Tells the target of a tick, as the timer does when due. The timer is not touched
    // after: the target may destroy it.
    void Tick() { FCible.Tick(*this); }

private:
    IEcouteurMinuterie& FCible;
};

// How closely a timer keeps its interval: an ordinary timer may tick a little early or late
// (the system groups wake-ups); a precise one keeps to the millisecond, for a tick that must
// not come before a due time.
enum class TPrecisionMinuterie { Ordinaire, Precise };

class IFabriqueMinuteries {
public:
    virtual ~IFabriqueMinuteries() = default;
    // aCible hears the ticks; it outlives the timer.
    virtual std::unique_ptr<IMinuterie> CreerMinuterie(int32_t aIntervalleMs, IEcouteurMinuterie& aCible,
                                                       TPrecisionMinuterie aPrecision) = 0;
    std::unique_ptr<IMinuterie> CreerMinuterie(int32_t aIntervalleMs, IEcouteurMinuterie& aCible) {
        return CreerMinuterie(aIntervalleMs, aCible, TPrecisionMinuterie::Ordinaire);
    }
    virtual TDateTime Maintenant() = 0;
};

// Qt timers and the system clock; shared.
IFabriqueMinuteries& MinuteriesSysteme();

// A virtual clock: nothing ticks until Avancer moves the time on.
class TMinuteriesVirtuelles : public IFabriqueMinuteries {
public:
    explicit TMinuteriesVirtuelles(TDateTime aDebut = 46000.0) : FDebut(aDebut) {}
    ~TMinuteriesVirtuelles() override;

    using IFabriqueMinuteries::CreerMinuterie;
    // The virtual clock is exact whatever the precision asked.
    std::unique_ptr<IMinuterie> CreerMinuterie(int32_t aIntervalleMs, IEcouteurMinuterie& aCible,
                                               TPrecisionMinuterie aPrecision) override;
    TDateTime Maintenant() override;
    int64_t MaintenantMs() const { return FMaintenantMs; }
    // Moves the clock on by aMs, firing every tick that falls due on the way, earliest
    // first, with the clock at its time.
    void Avancer(int64_t aMs);

private:
    class TMinuterieVirtuelle;
    friend class TMinuterieVirtuelle;

    TDateTime FDebut;
    int64_t FMaintenantMs = 0;
    std::vector<TMinuterieVirtuelle*> FMinuteries;  // alive, not owned
};

}  // namespace orv
