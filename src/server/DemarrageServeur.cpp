#include "server/DemarrageServeur.h"

#include <cstdio>
#include <memory>

#include "basefiles/FichierNetBase.h"
#include "basefiles/FluxParametresUtilisateur.h"
#include "basefiles/ReceptionNetBaseOV.h"
#include "basefiles/TransfertFlux.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "server/ApplicationServeur.h"
#include "server/ConversionApresLecture.h"
#include "server/GestionnaireFichier.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/IdentificationService.h"
#include "server/InitialisationUnites.h"
#include "server/ModeleServeurPrincipal.h"
#include "services/InstanciateurBaseServeur.h"
#include "xi/ListeBases.h"

namespace orv {

namespace {

std::unique_ptr<TModeleServeurPrincipal> g_modeleDemarrage;

void EcrireLigneStderrDemarrage(const QString& ALigne) {
    QString ligne = ALigne;
    ligne.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    std::fprintf(stderr, "%s\n", ligne.toUtf8().constData());
    std::fflush(stderr);
}

// The controller given on the command line: direct with -CT (and -CA), else discovery
// on -CU's port, else the defaults.
TParametresLienControleur LireParametresLienDemarrage() {
    TParametresLienControleur p;
    QString valeur;
    if (TCmdLine::ValeurParam(QStringLiteral("CU"), valeur)) p.PortUdp = valeur;
    if (TCmdLine::ValeurParam(QStringLiteral("CT"), valeur)) {
        p.RechercheUdp = false;
        p.PortTcp = valeur;
        if (TCmdLine::ValeurParam(QStringLiteral("CA"), valeur)) p.Adresse = valeur;
    }
    return p;
}

// The planning to put in service: -P's value, or the single parameter.
QString NomPlanningDemarrage() {
    QString nom;
    if (TCmdLine::ValeurParam(QStringLiteral("P"), nom)) return nom;
    return TCmdLine::ParamCount() == 1 ? TCmdLine::ParamStr(1) : QString();
}

bool EnregistrerBaseCouranteDemarrage() {
    TNetBase* base = NetBaseCouranteFichier();
    if (!base) return false;
    // Only a change is written: an untouched base keeps its file and its _ancien copy. The
    // changes served are already in the file as command sections; they are folded into a
    // whole write all the same.
    auto* fichier = dynamic_cast<TFichierNetBase*>(base->Fichier());
    if (!base->EstBaseModifiee() && !(fichier && fichier->CommandesAjoutees())) return true;
    return CreerGestionnaireFichier(QString(), base)->Enregistrer();
}

// A base a client sends replaces the served one and is saved through the base-file
// manager, which keeps the file it replaces under _ancien.
TGestionExploitationFluxNetBaseOV* CreerExploitationBaseRecue() {
    auto* exploitation = Creer<TGestionExploitationFluxNetBaseOV>();
    exploitation->Enregistrer = [](TNetBase* ABase) {
        try {
            CreerGestionnaireFichier(QString(), ABase)->Enregistrer();
        } catch (const std::exception&) {
            // The manager shows its own failures; the base stays modified.
        }
    };
    return exploitation;
}

void LancerDemarrageServeur(TApplicationServeur& AApplication, bool AEcho) {
    InitialiserUnitesServeur();
    InstallerGestionnaireFichierServeur();
    InstallerConversionApresLecture();
    TListeNetBases& bases = ListeNetBasesGlobale();
    if (!bases.InstanciateurBase())
        bases.SetInstanciateurBase(Creer<TInstanciateurBaseServeur>(&AApplication.GestionnaireEvenements()));
    if (auto* transferts = dynamic_cast<TGestionnaireTransfertFluxServeur*>(
            ExtensionEnregistree<IGestionnaireTransfertFluxServeur>().get())) {
        transferts->AjouterGestionFlux(Ref<IGestionFlux>(CreerExploitationBaseRecue()));
        transferts->AjouterGestionFlux(Ref<IGestionFlux>(Creer<TGestionFluxParametresUtilisateur>()));
    }

    auto trace = [AEcho](const QString& l) {
        // The rights of the connected users follow the planning in service: the model's
        // choice becomes the application's at each step it traces.
        if (g_modeleDemarrage)
            SetIdentProfilServeurEnService(g_modeleDemarrage->IdentProfilServeurEnService());
        if (AEcho) EcrireLigneStderrDemarrage(l);
    };
    const TParametresLienControleur lien = LireParametresLienDemarrage();
    g_modeleDemarrage = std::make_unique<TModeleServeurPrincipal>(AApplication.GestionnaireEvenements(), lien,
                                                                  NomPlanningDemarrage(),
                                                                  AApplication.EstLanceEnService(), trace);
    TModeleServeurPrincipal& modele = *g_modeleDemarrage;
    modele.OperationsBase.Ouvrir = [](const QString& c) { return OuvrirBase(c); };
    modele.OperationsBase.Enregistrer = [] { return EnregistrerBaseCouranteDemarrage(); };
    modele.OperationsBase.Fermer = [] { FermerBaseCourante(); };
    modele.Installer();

    // The identification screen: the credentials file answers it, in both modes.
    TLoginService login = AApplication.LoginSuperviseur();
    if (login.Login.isEmpty()) {
        QString clair, erreur;
        if (LireIdentifiantsService(CheminIdentifiantsService(), clair, erreur))
            login = DecouperLoginService(clair);
        else
            trace(erreur);
    }
    // A controller named on the command line is the only one the credentials may go to.
    if (!login.Login.isEmpty())
        modele.DefinirLoginSuperviseur(login.Login, login.MotDePasse,
                                       lien.RechercheUdp ? QString() : lien.Adresse);
}

void ArreterDemarrageServeur() {
    if (!g_modeleDemarrage) return;
    // Stops the data server and closes the planning, which writes a changed base once.
    g_modeleDemarrage->FermerPlanning();
    g_modeleDemarrage->LienControleur().FermerCommunications(1, 0, true);
    SetIdentProfilServeurEnService(g_modeleDemarrage->IdentProfilServeurEnService());
}

}  // namespace

TModeleServeurPrincipal* ModeleServeurCourant() {
    return g_modeleDemarrage.get();
}

void InstallerDemarrageServeur(TApplicationServeur& AApplication) {
    bool echo = !EstLanceEnService();
    for (int i = 1; i <= TCmdLine::ParamCount() && !echo; ++i)
        echo = TCmdLine::IemeParametreEst(i, QStringLiteral("console"));
    TCompositionServeur& c = AApplication.Composition();
    if (echo) c.Echo = EcrireLigneStderrDemarrage;
    c.Lancer = [&AApplication, echo] { LancerDemarrageServeur(AApplication, echo); };
    c.Arreter = ArreterDemarrageServeur;
    c.FermerBaseCourante = [] {
        FermerBaseAvecConfirmation();
        FermerBaseCourante();
    };
    c.LibererFenetresPrincipales = [] { g_modeleDemarrage.reset(); };
}

}  // namespace orv
