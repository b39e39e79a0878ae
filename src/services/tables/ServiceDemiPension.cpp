/*
 * Changes the settings held by the base's TParametresDemiPension object, which is fetched at
 * construction. The public methods all go through Modifier, handing it a small function that calls
 * the setter concerned, so the check on the caller is written once. A new setting should take the
 * same path.
 */
#include "services/tables/ServiceDemiPension.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"

namespace orv {

TServiceDemiPension::TServiceDemiPension(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FDemiPension(ABaseOV->ObjetRequis<TParametresDemiPension>()) {}

void TServiceDemiPension::DeclarerProxies() {
    EnregistrerProxy(IServiceDemiPension::IID, NouveauProxyAuto<IServiceDemiPension>(), 4);
}

// The caller is checked before the change is run, so a refusal leaves the settings untouched.
template <class C>
void TServiceDemiPension::Modifier(C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    AChanger(*FDemiPension);
}

void TServiceDemiPension::ModifierActivation(bool AActivation) {
    Modifier([&](TParametresDemiPension& d) { d.SetActivation(AActivation); });
}

void TServiceDemiPension::ModifierDebut(uint32_t ADebut) {
    // The interface takes unsigned numbers and the settings signed ones, hence the cast here and
    // in the similar methods.
    Modifier([&](TParametresDemiPension& d) { d.SetDebut(int32_t(ADebut)); });
}

void TServiceDemiPension::ModifierFin(uint32_t AFin) {
    Modifier([&](TParametresDemiPension& d) { d.SetFin(int32_t(AFin)); });
}

void TServiceDemiPension::ModifierDureeService(uint32_t ADureeService) {
    Modifier([&](TParametresDemiPension& d) { d.SetDuree(int32_t(ADureeService)); });
}

void TServiceDemiPension::ModifierGenresRessources(TypeGenresRessourcesEx AGenresRessourcesDemiPension) {
    Modifier([&](TParametresDemiPension& d) {
        d.SetGenresRessources(AGenresRessourcesDemiPension);
        // Activation follows the set of genres: an empty set switches it off and any other
        // switches it on, replacing what ModifierActivation had set. ModifierActivation can still
        // change it afterwards without touching the genres.
        d.SetActivation(!AGenresRessourcesDemiPension.EstVide());
    });
}

void TServiceDemiPension::ModifierRegroupementAutourDP(bool ARegroupement) {
    Modifier([&](TParametresDemiPension& d) { d.SetRegroupementAutourDP(ARegroupement); });
}

void TServiceDemiPension::ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) {
    Modifier([&](TParametresDemiPension& d) { d.SetEspacementMinimumClasse(int32_t(AEspacementMinimum)); });
}

void TServiceDemiPension::ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) {
    Modifier(
        [&](TParametresDemiPension& d) { d.SetEspacementMinimumProfesseur(int32_t(AEspacementMinimum)); });
}

void TServiceDemiPension::ModifierPlaceDemiJournee(int32_t APlaceDemiJournee) {
    Modifier([&](TParametresDemiPension& d) { d.SetPlaceDemiJournee(APlaceDemiJournee); });
}

void TServiceDemiPension::ModifierPauseActive(int32_t APause, bool AActive) {
    // Only the active state of the pause given by APause is passed on; its place is changed
    // separately, by ModifierPausePlace.
    Modifier([&](TParametresDemiPension& d) { d.SetPauseActive(APause, AActive); });
}

void TServiceDemiPension::ModifierPausePlace(int32_t APause, int32_t APlace) {
    Modifier([&](TParametresDemiPension& d) { d.SetPausePlace(APause, APlace); });
}

}  // namespace orv
