// Actions run later on the main thread's timers: an action run once a delay after the
// last of a burst of requests, and the automatic closing of elapsed weeks, re-armed for
// 01:00 on the first day of the next planning week.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Minuterie.h"

namespace orv {

class TActionDifferee : private IEcouteurMinuterie {
public:
    // The timer comes from AMinuteries (the system's when nil), created disabled.
    explicit TActionDifferee(int32_t aDelai, IFabriqueMinuteries* AMinuteries = nullptr);
    virtual ~TActionDifferee();
    TActionDifferee(const TActionDifferee&) = delete;
    TActionDifferee& operator=(const TActionDifferee&) = delete;

    // Restarts the whole delay: a burst of requests gives one run, a delay after the last.
    void ArmerLancement();
    int32_t DelaiAvantLancement() const { return FTimer->Intervalle(); }
    void SetDelaiAvantLancement(int32_t aDelai) { FTimer->SetIntervalle(aDelai); }
    bool EnAttente() const { return FTimer->Actif(); }

protected:
    virtual void ExecuterAction() = 0;

private:
    void Tick(IMinuterie& aMinuterie) override;

    std::unique_ptr<IMinuterie> FTimer;
};

// The closing of elapsed weeks of the planning base, run again at the start of each
// planning week while the base asks for it.
class TClotureAutomatique final : private IEcouteurMinuterie {
public:
    // ACloturer closes the elapsed weeks; APremiereDate gives the base's first date.
    TClotureAutomatique(std::function<void()> ACloturer, std::function<TDateTime()> APremiereDate,
                        IFabriqueMinuteries* AMinuteries = nullptr);

    // Closes the elapsed weeks now, then arms the timer for 01:00 on the first day of the
    // next planning week (week 1 at the earliest).
    void CloturerEtReprogrammer();
    bool Arme() const { return FTimer->Actif(); }
    int32_t DelaiMs() const { return FTimer->Intervalle(); }

private:
    void Tick(IMinuterie& aMinuterie) override;

    std::function<void()> FCloturer;
    std::function<TDateTime()> FPremiereDate;
    IFabriqueMinuteries* FMinuteries;
    std::unique_ptr<IMinuterie> FTimer;
};

// The name of a kind of family ("Matières", "Enseignants", ...); any other value leaves
// ATexte as it was.
void LibelleGenreFamille(uint8_t AGenre, QString& ATexte);

}  // namespace orv
