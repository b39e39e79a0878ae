#include "server/DemarrageServeur.h"

#include <cstdio>
#include <memory>

#include "basefiles/FichierNetBase.h"
#include "basefiles/FluxParametresUtilisateur.h"
#include "basefiles/SauvegardeNetBaseOV.h"
#include "basefiles/TransfertFlux.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "server/ApplicationServeur.h"
#include "server/GestionnaireFichier.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/IdentificationService.h"
#include "server/InitialisationUnites.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/TachesAutomatiquesServeur.h"
#include "services/FicheGlobales.h"
#include "services/InstanciateurBaseServeur.h"
#include "xi/ListeBases.h"

namespace orv {

namespace {

std::unique_ptr<TModeleServeurPrincipal> g_modeleDemarrage;
std::unique_ptr<TFicheGlobales> g_ficheGlobales;

TParametresTemps* ParametresTempsServis() {
    TNetBaseOV* base = GetNetBaseOV();
    TBaseXiOV* xi = base && base->EstChargee() ? base->BaseXiOV() : nullptr;
    return xi ? xi->Objet<TParametresTemps>() : nullptr;
}

// The closing itself belongs to the time-parameters service, which has no operations
// yet: until it has, each closing is journaled as skipped.
void CloturerSemainesEcoulees() {
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(u"Base de données"_qs, LoadResString(PrioriteWarning),
                                   LoadResString(TachesAutomatiquesServeur_RS_ClotureAbsente),
                                   LoadResString(TachesAutomatiquesServeur_RS_Ignore), 0);
}

// Folders under which backups and archives may go besides the data folder and the base
// file's folder, set on this server's command line alone:
// -racinessauvegarde "/srv/sauvegardes;/mnt/archives".
void LireRacinesSauvegarde() {
    QString valeur;
    if (TCmdLine::ValeurParam(QStringLiteral("racinessauvegarde"), valeur))
        DefinirRacinesSauvegarde(valeur.split(u';', Qt::SkipEmptyParts));
}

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

void LancerDemarrageServeur(TApplicationServeur& AApplication, bool AEcho) {
    InitialiserUnitesServeur();
    InstallerGestionnaireFichierServeur();
    TListeNetBases& bases = ListeNetBasesGlobale();
    if (!bases.InstanciateurBase())
        bases.SetInstanciateurBase(Creer<TInstanciateurBaseServeur>(&AApplication.GestionnaireEvenements()));
    if (auto* transferts = dynamic_cast<TGestionnaireTransfertFluxServeur*>(
            ExtensionEnregistree<IGestionnaireTransfertFluxServeur>().get()))
        transferts->AjouterGestionFlux(Ref<IGestionFlux>(Creer<TGestionFluxParametresUtilisateur>()));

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
    // The globals data module comes with the main window.
    g_ficheGlobales = std::make_unique<TFicheGlobales>(CloturerSemainesEcoulees, [] {
        const TParametresTemps* temps = ParametresTempsServis();
        return temps ? temps->PremiereDate() : TDateTime(0);
    });
    LireRacinesSauvegarde();
    modele.Taches().ApresLecture = ArmerClotureAutomatique;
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

TFicheGlobales* FicheGlobalesServeur() {
    return g_ficheGlobales.get();
}

void ArmerClotureAutomatique() {
    const TParametresTemps* temps = ParametresTempsServis();
    if (g_ficheGlobales && temps && temps->ClotureAutomatique()) g_ficheGlobales->CloturerEtReprogrammer();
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
    c.LibererFenetresPrincipales = [] {
        g_modeleDemarrage.reset();
        g_ficheGlobales.reset();
    };
}

}  // namespace orv
