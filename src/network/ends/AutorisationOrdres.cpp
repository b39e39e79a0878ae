#include "network/ends/AutorisationOrdres.h"

#include "foundation/runtime/Format.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"

namespace orv {

namespace {

bool HeriteDe(const TClasse* AClasse, const TClasse& ABase) {
    return AClasse && AClasse->HeriteDe(&ABase);
}

}  // namespace

bool OrdreAutoriseModeExclusif(uint32_t AAttributs, bool AModeExclusif, bool ADetenteur) {
    if (!(AAttributs & cAttributOrdreModification) || !AModeExclusif) return true;
    return ADetenteur ? (AAttributs & cAttributOrdreDetenteur) != 0
                      : (AAttributs & cAttributOrdreAutresClients) != 0;
}

bool FluxDonneesPermetRequete(const TypeInfosFluxDonnees& AFlux) {
    for (const TypeFormatFluxDonnees& f : AFlux.Format)
        if (f.Mode != cModeFluxChiffre && f.Mode != cModeFluxReserve3) return false;
    return true;
}

uint32_t AttributsOrdreReseau(const TOrdreReseau& AOrdre) {
    return dynamic_cast<const TRequeteReseau*>(&AOrdre) ? cAttributOrdreModification | cAttributOrdreDetenteur
                                                        : 0;
}

void TAutorisationOrdresServeurDonnees::DefinirModeExclusif(TGestionEtatModeExclusifServeur* AEtat) {
    FModeExclusif = Ref<TGestionEtatModeExclusifServeur>(AEtat);
}

// Decided on the class name alone, before any byte of the body is read.
TypeDecisionOrdre TAutorisationOrdresServeurDonnees::Router(const TypeOrdreARouter& AOrdre) {
    if (!AOrdre.Client) return {TypeRouteOrdre::Ignorer, {}};
    const bool local = AOrdre.ClasseOrdre && AOrdre.InterlocuteurLocal;
    // The users base is the controller's: a client never changes this server's copy.
    const bool baseUtilisateurs =
        HeriteDe(AOrdre.ClasseOrdre, TCommandeReseauBaseUtilisateurs::ClassType()) ||
        HeriteDe(AOrdre.ClasseOrdre, TOrdreModificationBaseUtilisateurs::ClassType());
    if (local && baseUtilisateurs)
        return {TypeRouteOrdre::Refuser,
                Format(LoadResString(KxServeurDonnees_RS_OrdreInterdit), {AOrdre.Classe})};
    // Before a login only the fetch of the users base without its users may pass (the
    // controller checks the flag); everything else needs a granted statut.
    const bool avantLogin = HeriteDe(AOrdre.ClasseOrdre, TCommandeRecupererBaseUtilisateurs::ClassType());
    if (!AOrdre.Client->EstLogue() && !(avantLogin && !local)) return {TypeRouteOrdre::Refuser, {}};
    if (!local) return {TypeRouteOrdre::Relayer, {}};
    return {TypeRouteOrdre::Executer, {}};
}

// The holder works alone; it is not refused its own work.
bool TAutorisationOrdresServeurDonnees::Autoriser(const TypeOrdreLu& AOrdre) {
    if (!AOrdre.Flux) return false;
    const bool requete = dynamic_cast<const TRequeteReseau*>(&AOrdre.Ordre) != nullptr;
    if (requete && !FluxDonneesPermetRequete(*AOrdre.Flux)) return false;
    const bool exclusif = FModeExclusif && FModeExclusif->GetModeExclusif();
    return OrdreAutoriseModeExclusif(AttributsOrdreReseau(AOrdre.Ordre), exclusif,
                                     exclusif && FModeExclusif->GetModeExclusifClient(AOrdre.IdentConnexion));
}

TypeDecisionOrdre TAutorisationOrdresLienServeur::Router(const TypeOrdreARouter& AOrdre) {
    if (AOrdre.ClasseOrdre && AOrdre.InterlocuteurLocal) return {TypeRouteOrdre::Executer, {}};
    return {TypeRouteOrdre::Ignorer, {}};
}

bool TAutorisationOrdresLienServeur::Autoriser(const TypeOrdreLu& AOrdre) {
    if (!AOrdre.Flux) return false;
    return !dynamic_cast<const TRequeteReseau*>(&AOrdre.Ordre) || FluxDonneesPermetRequete(*AOrdre.Flux);
}

}  // namespace orv
