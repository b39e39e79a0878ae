/*
 * Passes file events on to optional handlers, and reads or clears the modified state of a base,
 * given or current. A null base counts as not modified, and clearing one does nothing.
 */
#include "services/FicheGlobales.h"

#include "xi/ListeBases.h"
#include "xi/net/NetBase.h"

namespace orv {

TFicheGlobales::TFicheGlobales(std::function<void()> ACloturer, std::function<TDateTime()> APremiereDate,
                               IFabriqueMinuteries* AMinuteries)
    : FTimerClotureAuto(std::move(ACloturer), std::move(APremiereDate), AMinuteries) {}

void TFicheGlobales::FichierTarquoCharge(bool ACharge) {
    if (FOnFichierTarquoCharge) FOnFichierTarquoCharge(ACharge);
}

void TFicheGlobales::FichierTarquoNomFichier() {
    if (FOnFichierTarquoNomFichier) FOnFichierTarquoNomFichier();
}

void MarquerBaseNonModifiee(TNetBase* ANetBase) {
    if (ANetBase && ANetBase->Session()) ANetBase->Session()->ApresEcriture();
}

bool BaseModifiee(INetBaseListe* ANetBase) {
    return ANetBase && ANetBase->EstChargee() && ANetBase->EstBaseModifiee();
}

void MarquerBaseNonModifiee() {
    // The cast gives null when the current base is not a TNetBase; the overload called here then
    // does nothing.
    MarquerBaseNonModifiee(dynamic_cast<TNetBase*>(NetBaseCourante()));
}

bool BaseCouranteModifiee() {
    return BaseModifiee(NetBaseCourante());
}

}  // namespace orv
