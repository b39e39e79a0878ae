/*
 * Extends the base-file manager with what a server needs around a base's creation, reading,
 * loading and closing. The parameters of a base to create go through one process-wide callback
 * that a window may register. ApresLecture, ApresChargement and Fermer override the parent's steps
 * and still run them: the first two call the parent before their own work, Fermer after it. A
 * loaded base is recorded against the running profile in the users base and handed to the journal
 * of course operations, which Fermer later makes let go of it. InstallerGestionnaireFichierServeur
 * registers the factory, so it must run before a manager is asked for.
 */
#include "server/GestionnaireFichierServeur.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "persistance/NetBase.h"
#include "placement/model/JournalOperationsCours.h"
#include "server/ConversionApresLecture.h"

namespace orv {

namespace {

// The static is built on the first call, so an editor can be registered at any point of the
// start-up. The reference returned is what lets the setter replace the stored function.
TGestionnaireFichierServeur::TEditeurParametresCreation& EditeurParametresCreation() {
    static TGestionnaireFichierServeur::TEditeurParametresCreation editeur;
    return editeur;
}

}  // namespace

void TGestionnaireFichierServeur::DefinirEditeurParametresCreation(TEditeurParametresCreation AEditeur) {
    EditeurParametresCreation() = std::move(AEditeur);
}

bool TGestionnaireFichierServeur::DemanderParametresCreation(bool AAvecAide,
                                                             TSupParametrageCreationBase& AParametres) {
    // An empty std::function tests as false, so without an editor the caller gets its parameters
    // back untouched and goes on.
    if (const TEditeurParametresCreation& editeur = EditeurParametresCreation())
        return editeur(AAvecAide, AParametres);
    return true;
}

bool TGestionnaireFichierServeur::ParametrerCreation(int32_t, TSupParametrageCreationBase& AParametres) {
    return DemanderParametresCreation(true, AParametres);
}

void TGestionnaireFichierServeur::ApresLecture(bool AViderApres) {
    TGestionnaireFichier::ApresLecture(AViderApres);
    if (AViderApres || !NetBase() || !NetBase()->EstBaseModifiee()) return;
    // A base read into a new time grid is saved under a new name the user gives, never
    // over the file it was read from.
    if (NetBase()->Option(onb_ConversionGrilleHoraire)) return;
    if (EstLanceEnService() || SauvegardeAutomatiqueDemandee()) Enregistrer();
}

void TGestionnaireFichierServeur::ApresChargement() {
    TGestionnaireFichier::ApresChargement();
    FichierCharge();
    auto* journal = dynamic_cast<TJournalisationOperationCours*>(GetJournalisationOperationCours().get());
    auto* base = NetBase() ? dynamic_cast<TBaseXiOV*>(NetBase()->BaseXi()) : nullptr;
    // Both casts accept null, so a missing journal, a missing base or one of another kind all end
    // here and the load stands.
    if (!journal || !base) return;
    // The journal is told of the base even when no trace is kept; the parameter below decides only
    // whether the day's file is opened.
    journal->DefinirBase(base, NetBase()->GetChemin());
    const TParametresConfiguration* parametres = base->Objet<TParametresConfiguration>();
    if (parametres && parametres->ConserverTrace()) journal->OuvrirJournalDuJour();
}

bool TGestionnaireFichierServeur::Fermer(bool AAvecAttente) {
    if (auto* journal =
            dynamic_cast<TJournalisationOperationCours*>(GetJournalisationOperationCours().get())) {
        // The journal's file is closed while its base is still set, then the base is taken away,
        // and only then does the parent close it.
        journal->FermerJournal();
        journal->DefinirBase(nullptr, QString());
    }
    return TGestionnaireFichier::Fermer(AAvecAttente);
}

void TGestionnaireFichierServeur::FichierCharge() {
    try {
        const Ref<IPlanningEnService> planning = ExtensionEnregistree<IPlanningEnService>();
        TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
        if (!planning || !utilisateurs || !NetBase()) return;
        const uint32_t profil = planning->GetNumeroProfilServeurEnService();
        TypeProfilServeur article;
        // Profile 0 stands for no profile in service. The record read serves only to check that
        // the profile exists; its content is not used.
        if (profil == 0 || !utilisateurs->ProfilsServeur()->EssayerLireArticle(profil, &article)) return;
        // The loaded file's own extension is replaced, so the recorded name ends with the base
        // extension whatever the path ended with.
        const QString nomBase =
            CheminSansExtension(NetBase()->GetChemin()) + QString::fromUtf16(cExtensionBase);
        const Ref<IIdentConnexionControleur> controleur = ExtensionEnregistree<IIdentConnexionControleur>();
        // Without a registered controller interface the change is sent with identifier 0.
        const int32_t identConnexion = controleur ? controleur->DemanderIdentConnexion() : 0;
        AppelerServiceBaseUtilisateurs<&IServiceProfilServeur::ModifierBaseAssociee>(
            utilisateurs->ProxiesServices(), profil, identConnexion, nomBase, false);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler must stay before the next
        // one, which would otherwise swallow it.
        throw;
    } catch (const std::exception&) {
        // The profile keeps its former base; the file is loaded all the same.
    }
}

void InstallerGestionnaireFichierServeur() {
    DefinirFabriqueGestionnaireFichier(
        [](const QString& ANomFichier, TNetBase* ANetBase, const TypeAppelant& AAppelant) {
            return Ref<IGestionnaireFichier>(
                Creer<TGestionnaireFichierServeur>(ANomFichier, ANetBase, AAppelant));
        });
}

}  // namespace orv
