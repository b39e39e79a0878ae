// The server's process-wide globals: the automatic closing of the elapsed weeks of the
// planning base, two notifications of the base file that nothing in the server handles
// (hooks for whoever wants them), and whether the current base has changes to save.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/settings/FonctionnaliteOV.h"
#include "services/frame/ActionDifferee.h"

namespace orv {

class INetBaseListe;
class TNetBase;

// One per process, made at start; FicheGlobales() finds it.
class TFicheGlobales {
public:
    // ACloturer and APremiereDate reach the current planning base, as for
    // TClotureAutomatique; its timer stays idle until the first closing. The current
    // base's work-session changes are followed from here on (the server's instantiator
    // makes later bases followed), and the spelling checker takes the language of the
    // country version.
    TFicheGlobales(std::function<void()> ACloturer, std::function<TDateTime()> APremiereDate,
                   IFabriqueMinuteries* AMinuteries = nullptr, TypePaysDistribution AVersionPays = FRANCE);
    ~TFicheGlobales();
    TFicheGlobales(const TFicheGlobales&) = delete;
    TFicheGlobales& operator=(const TFicheGlobales&) = delete;

    // The base's work-session changes tell FichierTarquoNomFichier, once per base
    // however often asked; nothing for nil.
    static void SuivreSessionDeTravail(TNetBase* ANetBase);

    // Called after a base file was read (true) or closed (false), and when its name
    // changes; each does nothing while its handler is empty, as at creation.
    void FichierTarquoCharge(bool ACharge);
    void FichierTarquoNomFichier();
    std::function<void(bool)> FOnFichierTarquoCharge;
    std::function<void()> FOnFichierTarquoNomFichier;

    // Closes the elapsed weeks now and arms the timer for 01:00 on the first day of the
    // next planning week.
    void CloturerEtReprogrammer() { FTimerClotureAuto.CloturerEtReprogrammer(); }
    const TClotureAutomatique& TimerClotureAuto() const { return FTimerClotureAuto; }

private:
    TClotureAutomatique FTimerClotureAuto;
};

// The spelling checker's language for a country version: Italian (1) in Italy, English
// (4) in England, French (0) everywhere else.
uint8_t LangueCorrecteurDuPays(TypePaysDistribution AVersionPays);

// The process's globals; nil before they are made and once freed.
TFicheGlobales* FicheGlobales();

// The base has nothing left to save (its work session is told it was written whole).
// Nothing for a nil base or one without a session.
void MarquerBaseNonModifiee(TNetBase* ANetBase);
// False for a nil base or one not loaded; else whether its work session holds changes.
bool BaseModifiee(INetBaseListe* ANetBase);
// The same on the current base of the list of open bases.
void MarquerBaseNonModifiee();
bool BaseCouranteModifiee();

}  // namespace orv
