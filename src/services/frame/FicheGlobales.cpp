/*
 * Keeps the process's globals reachable through a pointer that the constructor sets and the
 * destructor clears. Work-session events of the followed bases go to a static relay, which reads
 * that pointer at each event and passes the news to the optional file name handler. The other
 * functions choose the spelling language and read or reset the modified state of a base, given or
 * current.
 */
#include "services/frame/FicheGlobales.h"

#include "foundation/application/CorrecteurOrthographique.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "persistance/SessionDeTravail.h"

namespace orv {

namespace {

// Not owned; the object built last takes the place.
TFicheGlobales* g_ficheGlobales = nullptr;

// What the bases' work-session events hold: it outlives every base and reaches the
// globals of the moment, so a base freed after them (or before) leaves nothing dangling.
struct TRelaisSessionFicheGlobales {
    void SurChangementSessionDeTravail(TNetSessionDeTravail*) {
        if (g_ficheGlobales) g_ficheGlobales->FichierTarquoNomFichier();
    }
};
TRelaisSessionFicheGlobales g_relaisSession;

}  // namespace

TFicheGlobales::TFicheGlobales(std::function<void()> ACloturer, std::function<TDateTime()> APremiereDate,
                               IFabriqueMinuteries* AMinuteries, TypePaysDistribution AVersionPays)
    : FTimerClotureAuto(std::move(ACloturer), std::move(APremiereDate), AMinuteries) {
    g_ficheGlobales = this;
    // The cast gives nil when there is no current base or it is not a TNetBase, and the call then
    // does nothing.
    SuivreSessionDeTravail(dynamic_cast<TNetBase*>(NetBaseCourante()));
    ChoisirLangueCorrecteur(LangueCorrecteurDuPays(AVersionPays));
}

TFicheGlobales::~TFicheGlobales() {
    // Clears the pointer only if it is still this object's, so that destroying an older instance
    // does not hide a newer one.
    if (g_ficheGlobales == this) g_ficheGlobales = nullptr;
}

void TFicheGlobales::SuivreSessionDeTravail(TNetBase* ANetBase) {
    if (!ANetBase) return;
    auto& evenement = GetEvenementSessionDeTravail(ANetBase->GestionnaireEvenements());
    const TSessionDeTravailChangeEvent relais(&g_relaisSession,
                                              &TRelaisSessionFicheGlobales::SurChangementSessionDeTravail);
    // Each call builds the same pair of relay and method, which is how IndexOf recognises a base
    // already followed.
    if (evenement.IndexOf(relais) < 0) evenement.Add(relais);
}

uint8_t LangueCorrecteurDuPays(TypePaysDistribution AVersionPays) {
    switch (AVersionPays) {
        case ITALIE:
            return 1;
        case ANGLETERRE:
            return 4;
        default:
            return 0;
    }
}

TFicheGlobales* FicheGlobales() {
    return g_ficheGlobales;
}

void TFicheGlobales::FichierTarquoCharge(bool ACharge) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    if (FOnFichierTarquoCharge) FOnFichierTarquoCharge(ACharge);
}

void TFicheGlobales::FichierTarquoNomFichier() {
    if (FOnFichierTarquoNomFichier) FOnFichierTarquoNomFichier();
}

void MarquerBaseNonModifiee(TNetBase* ANetBase) {
    if (ANetBase && ANetBase->Session()) ANetBase->Session()->ApresEcriture();
}

bool BaseModifiee(INetBaseListe* ANetBase) {
    // The order matters: the base is asked about changes only once it is known to be loaded.
    return ANetBase && ANetBase->EstChargee() && ANetBase->EstBaseModifiee();
}

void MarquerBaseNonModifiee() {
    MarquerBaseNonModifiee(dynamic_cast<TNetBase*>(NetBaseCourante()));
}

bool BaseCouranteModifiee() {
    return BaseModifiee(NetBaseCourante());
}

}  // namespace orv
