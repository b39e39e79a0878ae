/*
 * Deletes one user's settings or print-settings file from disk on request. The two public methods
 * differ only in the path they ask of the base; both hand it to Supprimer, which checks the
 * caller's right first, then fills the two flags and deletes only when neither is set. Whether the
 * user is connected comes from the server's client list when there is one, otherwise from the
 * identity of the caller.
 */
#include "services/documents/ServiceFichierParametreUtilisateur.h"

#include "basefiles/FluxParametresUtilisateur.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "network/ends/Serveur.h"
#include "services/frame/MasquesClients.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

void TServiceFichierParametreUtilisateur::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceFichierParametreUtilisateur>();
    // The methods are designated by text, so renaming one in the interface means changing it here
    // too; the compiler does not compare them.
    for (const QString& methode :
         {u"SupprimerFichierParametreUtilisateur"_qs, u"SupprimerFichierParametreImpression"_qs})
        DefinirOptionsMethode(proxy.get(), methode, 12);
    EnregistrerProxy(IServiceFichierParametreUtilisateur::IID, proxy, cMasqueTousClients);
}

bool TServiceFichierParametreUtilisateur::UtilisateurConnecte(uint32_t ANumeroUtilisateur) const {
    // When a server component is registered, its client list alone decides. An ident counts only
    // for a logged-in client whose GenreUtilisateur is 0, so the same ident under another genre is
    // not a match.
    if (const Ref<IServeur> serveur = ExtensionEnregistree<IServeur>()) {
        for (const TypeClientIP& c : serveur->ClientsPresents())
            if (c.EstLogue() && c.GenreUtilisateur == 0 && c.IdentUtilisateur == ANumeroUtilisateur)
                return true;
        return false;
    }
    // Without a server component the caller is the one user known here: user 7 counts as connected
    // exactly when user 7 makes the call.
    return Appelant().Ident == ANumeroUtilisateur;
}

Ref<IResultat> TServiceFichierParametreUtilisateur::Supprimer(const QString& AChemin,
                                                              uint32_t ANumeroUtilisateur,
                                                              bool& AUtilisateurConnecte,
                                                              bool& AFichierInexistant) {
    if (!TGestionFluxParametresUtilisateur::AutorisePour(Appelant(), 0, ANumeroUtilisateur))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    // Read before the deletion: asked afterwards, a successful deletion would also be reported as
    // a missing file.
    AFichierInexistant = !TFile::Exists(AChemin);
    AUtilisateurConnecte = UtilisateurConnecte(ANumeroUtilisateur);
    if (!AUtilisateurConnecte && !AFichierInexistant) TFile::Delete(AChemin);
    return nullptr;
}

Ref<IResultat> TServiceFichierParametreUtilisateur::SupprimerFichierParametreUtilisateur(
    uint32_t ANumeroUtilisateur, bool& AUtilisateurConnecte, bool& AFichierInexistant) {
    return Supprimer(FNetBase->CheminFichierUtilisateur(0, ANumeroUtilisateur), ANumeroUtilisateur,
                     AUtilisateurConnecte, AFichierInexistant);
}

Ref<IResultat> TServiceFichierParametreUtilisateur::SupprimerFichierParametreImpression(
    uint32_t ANumeroUtilisateur, bool& AUtilisateurConnecte, bool& AFichierInexistant) {
    return Supprimer(FNetBase->CheminFichierImpressionUtilisateur(0, ANumeroUtilisateur), ANumeroUtilisateur,
                     AUtilisateurConnecte, AFichierInexistant);
}

}  // namespace orv
