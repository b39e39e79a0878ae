// Timers and the clock of the links, behind an interface: the keep-alive (60 s), the
// inactivity of a connection (120 s) and the contact of clients (10 s) run on Qt timers
// in the program and on a virtual clock in tests, which advance it at will.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/DateHeure.h"

namespace orv {

// A periodic timer on the main thread, created inactive.
class IMinuterie {
public:
    virtual ~IMinuterie() = default;
    virtual void SetIntervalle(int32_t aMs) = 0;
    virtual int32_t Intervalle() const = 0;
    // Activating (again) starts a whole interval from now; deactivating stops it.
    virtual void SetActif(bool aActif) = 0;
    virtual bool Actif() const = 0;

    std::function<void()> OnTick;  // may destroy the timer
};

class IFabriqueMinuteries {
public:
    virtual ~IFabriqueMinuteries() = default;
    virtual std::unique_ptr<IMinuterie> CreerMinuterie(int32_t aIntervalleMs) = 0;
    virtual TDateTime Maintenant() = 0;
};

// Qt timers and the system clock; shared.
IFabriqueMinuteries& MinuteriesSysteme();

// A virtual clock: nothing ticks until Avancer moves the time on.
class TMinuteriesVirtuelles : public IFabriqueMinuteries {
public:
    explicit TMinuteriesVirtuelles(TDateTime aDebut = 46000.0) : FDebut(aDebut) {}
    ~TMinuteriesVirtuelles() override;

    std::unique_ptr<IMinuterie> CreerMinuterie(int32_t aIntervalleMs) override;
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
