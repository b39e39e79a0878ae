// The server application: its identity (version, service identity), the order in which
// it creates its server-wide objects at start and releases them at the end, the service
// login, the desktop shortcut to a planning and the planning's context menu.
//
// The start-up with the controller (main window, data server, application services and
// interlocutors) plugs into Lancer and the stop through TCompositionServeur.
#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/InformationApplication.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/schema/ApplicationOV.h"
#include "model/users/TablesUtilisateurs.h"
#include "server/IdentificationService.h"
#include "ui/activity/ControleurActivite.h"

class QWidget;

namespace orv {

class TGestionBaseUtilisateurs;
class TParametreSecuriteClientServeur;
class TTacheCompactage;

ORV_RESOURCESTRING(ApplicationServeur_RS_NomProduit, u"Serveur Orvelane");
ORV_RESOURCESTRING(ApplicationServeur_RS_DescriptionService,
                   u"Serveur Orvelane. Gestion de plannings annuels pour l'enseignement supérieur et la "
                   u"formation.");
ORV_RESOURCESTRING(ApplicationServeur_RS_NomRaccourci, u"%s - OVserveur");
ORV_RESOURCESTRING(ApplicationServeur_RS_DescriptionRaccourci,
                   u"Raccourci de serveur Orvelane vers le planning \"%s\"");
ORV_RESOURCESTRING(ApplicationServeur_RS_SansBaseUtilisateurs,
                   u"La base des utilisateurs n'est pas chargée.");
ORV_RESOURCESTRING(ApplicationServeur_RS_Lancement, u"Lancement de l'application");
ORV_RESOURCESTRING(ApplicationServeur_RS_LancementCourt, u"Lancement application");
ORV_RESOURCESTRING(ApplicationServeur_RS_Arret, u"Arrêt de l'application");
ORV_RESOURCESTRING(ApplicationServeur_RS_ArretCourt, u"Arrêt application");
ORV_RESOURCESTRING(ApplicationServeur_RS_ExceptionCourt, u"Application Exception");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieApplication, u"Application");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieBase, u"Base de données");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieArchivage, u"Archivage");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieSauvegarde, u"Sauvegarde");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieImport, u"Import");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieExport, u"Export");
ORV_RESOURCESTRING(ApplicationServeur_RS_CategorieSecurite, u"Sécurité");
ORV_RESOURCESTRING(ApplicationServeur_RS_TraceParametre1, u"Paramètre 1 = ");
ORV_RESOURCESTRING(ApplicationServeur_RS_TraceParametre2, u"Paramètre 2 = ");
ORV_RESOURCESTRING(ApplicationServeur_RS_TraceLoginMdp, u"Login&Mdp = ");
ORV_RESOURCESTRING(ApplicationServeur_RS_TraceLogin, u"Login récupéré des paramètres du service : ");
ORV_RESOURCESTRING(ApplicationServeur_RS_TraceMotDePasse,
                   u"Mot de passe récupéré des paramètres du service : ");
// The captions of the planning commands of the main window.
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuDupliquer, u"Dupliquer le planning courant");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuRaccourci, u"Créer un raccourci vers le planning courant");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuOuvrirPlanning, u"Ouvrir un planning");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuOuvrirBase, u"Ouvrir une base");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuRouvrirBase, u"Rouvrir une base");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuRecupererBase, u"Récupérer une base compactée...");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuNouvelleBase, u"Nouvelle base...");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuEnregistrer, u"Enregistrer");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuEnregistrerSous, u"Enregistrer sous ...");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuCopieBase, u"Créer une copie de la base...");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuArchiver, u"Archiver et compacter une base...");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuExportAuto, u"Export automatique");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuCreerService, u"Créer le service système associé");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuSupprimerService, u"Supprimer le service système associé");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuSupprimerServices, u"Supprimer tous les services système %s");
ORV_RESOURCESTRING(ApplicationServeur_RS_MenuExportTexte, u"Exporter automatiquement un fichier texte");

// The version of the product, as base files and host records carry it.
inline constexpr uint8_t cVersionMajeureOV = 10;
inline constexpr uint8_t cVersionMineureOV = 0;
TypeVersion VersionApplicationServeur();

// The planning in service: the ident of its server profile, 0 when none.
uint32_t GetIdentProfilServeurEnService();
void SetIdentProfilServeurEnService(uint32_t AIdent);

// What the model asks of the planning in service: its number in the users base's
// server-profile table, found by its ident (0 when none or absent).
class TPlanningEnServiceServeur : public TObjetInterfacable, public virtual IPlanningEnService {
    ORV_INTERFACES(TObjetInterfacable, IPlanningEnService)
public:
    TPlanningEnServiceServeur() : TObjetInterfacable(true) {}
    uint32_t GetNumeroProfilServeurEnService() override;
};

// One planning command offered as a context menu.
enum class TypeCommandePlanning {
    Separateur,
    Dupliquer,
    CreerRaccourci,
    OuvrirPlanning,
    OuvrirBase,
    RouvrirBase,
    RecupererBaseCompactee,
    NouvelleBase,
    Enregistrer,
    EnregistrerSous,
    CreerCopieBase,
    ArchiverCompacter,
    ExportAutomatique,
    CreerService,
    SupprimerService,
    SupprimerTousServices,
    ExporterFichierTexte,
};
struct TEntreeMenuPlanning {
    TypeCommandePlanning Commande;
    int Position;                               // 1-based, in the list
    QString Libelle;                            // empty for a separator
    std::array<int, 4> Valeurs{0, 9, -1, 180};  // the kit's constant values of every entry
};
using TListeEntreesMenuPlanning = std::vector<TEntreeMenuPlanning>;

// What the start-up with the controller gives the application; every member may be
// empty, and then that step does nothing.
struct TCompositionServeur {
    // Lancer's steps after the title: main window, IServeur, services, interlocutors.
    std::function<void()> Lancer;
    // Stops the data server (reason 0, which saves a changed base) and then the
    // controller link (reason 1), both forced. Called once, at Finaliser's start.
    std::function<void()> Arreter;
    std::function<void()> FermerBaseCourante;
    std::function<void()> LibererFenetresPrincipales;
    // The server profile of the planning in service, when one is selected.
    std::function<bool(TypeProfilServeur&)> ProfilServeurSelectionne;
    // The activity controller's delay passed: close the other forms, lock the window.
    std::function<void()> Verrouiller;
    std::function<void()> SynchroniserParametresReseau;
    // Every journal entry of the application's own, as one line, besides the journals.
    std::function<void(const QString&)> Echo;
};

// The user-activity controller of the server: 180 s without activity lock the main window.
class TControleurActiviteUtilisateurServeur : public TControleurActiviteUtilisateur {
public:
    TControleurActiviteUtilisateurServeur(Ref<IPersistanceParametresApplicatif> APersistance,
                                          std::function<void()> AVerrouiller)
        : TControleurActiviteUtilisateur(std::move(APersistance), 180),
          FVerrouiller(std::move(AVerrouiller)) {}

protected:
    void DelaiEcoule() override;

private:
    std::function<void()> FVerrouiller;
};

class TApplicationServeur : public TApplicationOVBase {
    ORV_CLASSE(TApplicationServeur, TApplicationOVBase)
public:
    // Creates the compaction task (inactive: the data server switches it).
    TApplicationServeur();
    ~TApplicationServeur() override;

    // "Serveur Orvelane".
    QString GetNomProduit() const override;
    QString GetNomApplicationAffiche() const { return GetNomProduit(); }

    // The service identity: "SERVEUROV100Service<ident>" and "Serveur OV100 <name>" with
    // the planning in service's profile, "SERVEUROV100Service" and "Serveur OV100"
    // without; the description; the group "Orvelane". The planning's name is the
    // service's one argument; the login never is (see IdentificationService.h).
    void InitialiserIdentite() override;
    void Initialiser() override;
    // With a person before a display, the message shows in a wait window and the call
    // returns once it is closed; otherwise it goes to the log.
    void AfficherMessage(const QString& ATexte, const QString& AMessage) override;
    // Not a service, and a display other than offscreen or minimal.
    static bool PersonneDevantLEcran();
    // Up to the title here; then the composition's Lancer. In service mode, the
    // supervisor login is read from the credentials file.
    void Lancer() override;
    void Finaliser() override;
    // Installs the service with the supervisor's login as its credential, the one the
    // window prepared (PreparerIdentifiantsService) or else the credentials file this
    // program reads at start: the pair goes only into the credential file the unit loads.
    void InstallerServiceNTNomme(const QString& ANom) override;

    // A TInformationApplication at version 10.0.5.3.
    Ref<IInformationApplication> CreerInformationApplication();
    // A desktop shortcut that starts this program with the arguments; the shell's outcome
    // (0 created, 1 error, 2 already there, 3 missing after writing). Never raises.
    int CreerRaccourci(const QString& ANom, const QString& ADescription, const QStringList& AArguments);
    // The shortcut "<name> - OVserveur" starting the planning of that server profile;
    // the profile's read error propagates.
    virtual int CreerRaccourciVersPlanning(uint32_t ANumeroProfilServeur);
    // Built once, on first demand; freed at Finaliser.
    const TListeEntreesMenuPlanning& MenuContextuelPlanning();

    // The exception being handled, journaled in "Application" as "Class - message -
    // address" (8 hex digits); nothing is shown. An abort is ignored.
    void SurExceptionApplication();
    // What the platform application calls for an exception escaping an event handler:
    // the server's handler once installed, the frame's report otherwise.
    static void TraiterExceptionApplication();

    TCompositionServeur& Composition() { return FComposition; }
    // An event of the application's journal, echoed where the composition says.
    void Journaliser(const QString& APriorite, const QString& ACourt, const QString& ATexte);
    // The selection pop-up, from Initialiser to Finaliser in a widget application with the
    // window's extension; else nil.
    QWidget* FicheSelection() const;
    const TLoginService& LoginSuperviseur() const { return FLoginSuperviseur; }
    const TLoginService& LoginInvite() const { return FLoginInvite; }
    TTacheCompactage* TacheCompactage() const { return FTacheCompactage.get(); }
    TParametreSecuriteClientServeur* ParametresSecurite() const { return FParametresSecurite.get(); }

protected:
    // The feed manager that fetches, caches and shows the information feed.
    Ref<IGestionInfosDynamiques> CreerGestionInfosDynamiques() override;

private:
    void EnregistrerSingletonsOV();
    void DeclarerCategoriesJournaux();
    // The security settings' folders and names, and their registration; the main window's
    // model binds them to the data server.
    void ConfigurerParametresSecurite();
    void LireLoginService();

    TCompositionServeur FComposition;
    Possede<TTacheCompactage> FTacheCompactage;
    Ref<TParametreSecuriteClientServeur> FParametresSecurite;
    Possede<TGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
    std::unique_ptr<TListeEntreesMenuPlanning> FMenuContextuel;
    TLoginService FLoginSuperviseur;
    TLoginService FLoginInvite;
    bool FGestionnaireExceptionInstalle = false;
};

// The running application as the server's; EInvalidCast for another class.
TApplicationServeur& GetApplicationServeur();
TApplicationOV& GetApplicationOV();

// Makes the server application object and registers it as the process's application.
TApplicationServeur* CreerApplicationServeur();
inline TApplicationServeur* InstanceApplicationServeur() {
    return CreerApplicationServeur();
}

// The platform application of the server program: an exception escaping an event
// handler reaches the server's handler and the loop goes on; std::bad_alloc alone leaves
// the loop and ends the process through its terminate handler.
template <class Base>
class TApplicationPlateformeServeur : public Base {
public:
    TApplicationPlateformeServeur(int& argc, char** argv) : Base(argc, argv) {}
    bool notify(QObject* o, QEvent* e) override {
        try {
            return Base::notify(o, e);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // Reported by the application; an event handler must not raise into Qt.
            TApplicationServeur::TraiterExceptionApplication();
            return false;
        }
    }
};

}  // namespace orv
