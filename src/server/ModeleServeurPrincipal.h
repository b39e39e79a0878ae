// The server's main window without its widgets: it owns the link to the controller and
// the data server "ServeurDonnees", and steps the start-up sequence one state per idle
// call: find and join the controller, exchange host records, fetch the users base, log
// in as supervisor, open the planning, load its base, check its files and put the data
// server in service. It reacts to every event of both ends, authorises the orders the
// data server receives and runs the planning and base commands. Nothing here waits for
// a person of its own: questions, waits, the identification and login screens and what the
// window shows go through the model's view (server/VueServeurPrincipal.h: a window's, or the
// headless one that takes the safe answer and journals it), timed messages go to the
// journal, the program's work on the base and the automatic update to its operations.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Version.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/invocation/InvocationServices.h"

namespace orv {

class TMulticastEventsManager;
class TGestionEtatModeExclusifServeur;
class TMultiParametresReseau;
class TParametresReseauServeurOv;
class TPublisher;
class TRegistre;
class TTachesAutomatiquesServeur;
struct TypeProfilServeur;

ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ChangementEtat, u"Changement d'état %s -> %s");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_LoginSaisi, u"Login saisi : \"%s\"");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_NomApplication, u"Serveur Orvelane");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_VerifierParametres,
                   u"Veuillez vérifier vos paramètres de connexion.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ConnexionInterdite, u"Vous ne pouvez pas vous connecter à %s");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_VersionsIncompatibles,
                   u"Les versions de %s et %s sont incompatibles : veuillez vérifier vos installations.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ConnexionImpossible, u"Connexion impossible");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SuperviseurDejaConnecte,
                   u"Le superviseur est déjà connecté sur un autre poste.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_EchecIdentification, u"Échec lors de l'identification");
ORV_RESOURCESTRING(
    ModeleServeurPrincipal_RS_CausesEchec,
    u"Causes possibles : \r\n- code invalide\r\n- mot de passe incorrect\r\n- autorisations insuffisantes");
ORV_RESOURCESTRING(
    ModeleServeurPrincipal_RS_EchecService,
    u"Le Login ou le mot de passe enregistrés pour ce service sont erronés. Après login veuillez "
    u"réenregistrer le Service !");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_PlanningIntrouvable,
                   u"Impossible de trouver le planning \"%s\" !");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_PlanningImpossible,
                   u"Impossible de charger le planning \"%s\" !");
ORV_RESOURCESTRING(
    ModeleServeurPrincipal_RS_PlanningOuvertInconnu,
    u"Le planning actuellement ouvert est inconnu. Serveur Orvelane va arrêter la mise en service "
    u"de la base et proposer le chargement d'un autre planning.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ChargementBaseImpossible,
                   u"Chargement impossible de la base %s");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AssociationPerdue,
                   u"L'association de cette base au planning %s sera définitivement perdue si vous ouvrez le "
                   u"planning.\r\nConfirmez-vous cette ouverture ?\r\n\r\n");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AssociationConservee,
                   u"Personne ne peut confirmer l'ouverture : le planning %s reste fermé et la base lui "
                   u"reste associée.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_FichiersInaccessibles,
                   u"Les fichiers de la base sont inaccessibles !");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ChargerBaseAvant,
                   u"Vous devez charger une base avant d'activer le planning.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_EnregistrerBaseAvant,
                   u"Vous devez enregistrer la base avant de la mettre en service.");
ORV_RESOURCESTRING(
    ModeleServeurPrincipal_RS_UsageExclusif,
    u"Un utilisateur est en mode \"Usage exclusif\". Il est impossible d'arrêter la mise en service.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_UnUtilisateur, u"Un utilisateur est connecté au planning");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_NUtilisateurs, u"%d utilisateurs sont connectés au planning");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_PublieParNet, u"Le planning est publié par Orvelane.net");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_PublieParServiceWeb,
                   u"Le planning est publié par le service web");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ConfirmerArret,
                   u"Confirmez-vous l'arrêt de la mise en service ?");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ArretPlanning, u"Arrêt du planning %s");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_DroitsInsuffisants, u"Vos droits sont insuffisants.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AccesImpossible, u"Accès impossible !");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_InterrompuParAdministrateur,
                   u"Votre connexion a été interrompue par l'administrateur système.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AdresseInterdite,
                   u"La connexion au Contrôleur n'est pas autorisée à partir de ce poste. Son adresse IP est "
                   u"interdite.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AccesInterdit, u"Accès au Contrôleur interdit !");
ORV_RESOURCESTRING(
    ModeleServeurPrincipal_RS_AccesSuspenduTexte,
    u"Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès au "
    u"Contrôleur est momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AccesSuspendu, u"Accès au Contrôleur suspendu !");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_NonAutoriseMachine,
                   u"Vous n'êtes pas autorisé à lancer %s depuis cette machine.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ConnexionInterrompue, u"Connexion interrompue");
// The reason is said in words (TexteErreurSocketServeur), not as a socket error number.
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ServeurInaccessible,
                   u"Le serveur n'est plus accessible (%s).\r\nVérifiez :\r\n- le fonctionnement du "
                   u"réseau\r\n- le fonctionnement du serveur");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ServeurIntrouvable,
                   u"Le serveur est introuvable (%s).\r\nVérifiez :\r\n- les paramètres de "
                   u"connexion\r\n- l'état du serveur\r\n- la configuration du réseau");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_AdresseInconnue,
                   u"Adresse de connexion inconnue (%s).\r\nVérifiez :\r\n- les paramètres saisis.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketRefusee, u"connexion refusée");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketDelai, u"aucune réponse dans le délai");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketHoteInaccessible, u"poste injoignable");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketReseauInaccessible, u"réseau injoignable");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketReseauHorsService, u"réseau hors service");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketCoupee, u"connexion coupée");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketFermee, u"connexion fermée");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketAdresseInconnue, u"nom ou adresse inconnu");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketResolution, u"nom introuvable pour le moment");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketAdresseIndisponible, u"adresse indisponible sur ce poste");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketAcces, u"accès refusé par le système");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_SocketAutre, u"erreur réseau inattendue (code %d)");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ErreurReseau, u"Erreur réseau");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ControleurIncompatible,
                   u"Le contrôleur choisi n'est pas compatible avec un %s.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ChargementImpossible, u"Chargement impossible !");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_DejaOuvertParCeServeur,
                   u"Ce planning est déjà ouvert par ce serveur.\r\nSi vous souhaitez lui associer une "
                   u"nouvelle base, vous devez utiliser les boutons \"Nouvelle base\" ou \"Ouvrir\" en haut "
                   u"de l'écran.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_DejaOuvertAutreServeur,
                   u"Ce planning est déjà ouvert par un autre serveur.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ProblemeChargement, u"Problème au chargement du planning");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_PosteDifferent,
                   u"Le nom du poste ou l'adresse IP associés à ce planning ne correspondent pas au poste "
                   u"local. Voulez-vous remplacer le poste associé et continuer le chargement du planning ?");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ChargementPlanning, u"Chargement d'un planning");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_QuitterPlanningEnCours,
                   u"Pour charger un autre planning, Orvelane va quitter le planning en cours. Voulez-vous "
                   u"continuer ?");
// This system's service in place of the other platform's: the same refusal, in its words.
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ServiceBaseReseau,
                   u"Un service système a été créé pour ce planning. Il est donc impossible de servir une "
                   u"base qui est sur un lecteur réseau.");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ConnexionControleurEnCours,
                   u"Connexion au Contrôleur Orvelane en cours ...");
ORV_RESOURCESTRING(ModeleServeurPrincipal_RS_ControleurAutreQue,
                   u"Identifiants réservés au contrôleur %s : rien n'est envoyé à %s");

// Why a socket failed, in words, from its error code (the sockets layer's numbering).
QString TexteErreurSocketServeur(int ACode);

// What the controller link is pointed at: the current network parameters.
struct TParametresLienControleur {
    bool RechercheUdp = true;  // look for the controller over UDP; else join Adresse at once
    QString Adresse = QStringLiteral("127.0.0.1");
    QString PortUdp = QStringLiteral("49300");
    QString PortTcp = QStringLiteral("49300");
};

// What the program does for the sequence on the planning base and its users; each answers
// false when it cannot. By default they answer from the process-wide list of bases (base 0);
// opening, saving and closing a base, the synchronisation of its administered users and the
// update need the program's own, which the start-up gives the model (DefinirOperationsBase).
class TOperationsBaseServeur {
public:
    virtual ~TOperationsBaseServeur() = default;
    virtual bool Ouvrir(const QString&) { return false; }  // closes the current base first
    virtual bool Chargee();                                // assigned and loaded
    virtual bool Modifiee();                               // holds unsaved changes
    virtual bool Enregistrer() { return false; }
    virtual void Fermer() {}
    virtual bool FichiersAccessibles();  // the base files can be locked
    virtual QString Chemin();            // the base file's full path; empty without one
    virtual bool SurLecteurReseau(const QString& AChemin);
    virtual TypeVersion VersionLue();  // the version the base file was written by
    // The current base's administered users brought in line with the users base
    // (IServiceAdministreUtilisateur.Synchroniser) for that version.
    virtual void SynchroniserUtilisateursAdministres(const TypeVersion&) {}
    // The automatic update towards a newer peer; true ends the program.
    virtual bool MiseAJourAutomatique(const TypeVersion&) { return false; }
};

// The question asked before the data server stops: one line for the logged-in users, one
// per kind of web publication, then the confirmation; empty when there is nobody to warn.
QString QuestionArretServeur(int AUtilisateurs, int APublicationsNet, int APublicationsServiceWeb);

class TModeleServeurPrincipal final : private IEcouteurModeExclusif, private IEcouteurMinuterie {
public:
    enum TypeEtat : uint8_t {
        SuspendreRecherche,
        RechercheSuspendue,
        DeconnecteDuControleur,
        EnRechercheDuControleur,
        ControleurTrouve,
        EnCoursDeConnexion,
        ConnecteAuControleur,
        ConnexionPrete,
        EnCoursDeSaisieDuLogin,
        LoginSaisi,
        EnCoursDeLogin,
        Logue,
        EnCoursDeSelectionDePlanning,
        PlanningSelectionne,
        EnCoursDeChargementBase,
        BaseChargee,
        ServeurInactif,
        ServeurAActiver,
        EnCoursDActivation,
        EnCoursDeReactivation,
        ServeurActif,
    };

    // AParametre1: command-line parameter 1, the planning to open once logged in
    // ("DllConvBase" opens none). ASurTrace receives every trace line, from the first
    // state's. The sequence starts at the first idle call.
    TModeleServeurPrincipal(TMulticastEventsManager& AEvenements,
                            const TParametresLienControleur& AParametres, const QString& AParametre1 = {},
                            bool AModeService = false, std::function<void(const QString&)> ASurTrace = {});
    ~TModeleServeurPrincipal();
    TModeleServeurPrincipal(const TModeleServeurPrincipal&) = delete;
    TModeleServeurPrincipal& operator=(const TModeleServeurPrincipal&) = delete;

    // Registers the data server as IServeur and the exclusive-mode state, makes the
    // application services list with the two administration services, and adds the
    // interlocutors 1 (broadcast through the data server, serving that list), 2, 8 and
    // 4 (to the controller) to the registered manager. Undone by the destructor.
    void Installer();

    // --- the sequence
    TypeEtat Etat() const { return FEtat; }
    static QString NomEtat(uint8_t AEtat);
    // ServeurInactif while the controller's TCP link is down becomes RechercheSuspendue.
    void ChangerEtat(TypeEtat AEtat);
    // One step; nothing while a message is shown or a step runs.
    void Idle();
    // The update of the operations, when the controller is newer with the same major version.
    void ProposerMiseAJour();
    // The security settings act on the data server's blacklist and presence limitation,
    // and their connection log goes under the planning in service. Held by the data
    // server; nullptr unplugs them.
    void BrancherSecurite(TParametreSecuriteClientServeur* AParametres);
    // The supervisor's login given beforehand (service mode, credentials file): the
    // sequence logs in without asking. AControleur, when not empty, is the only
    // controller address these credentials may go to.
    void DefinirLoginSuperviseur(const QString& ALogin, const QString& AMotDePasse,
                                 const QString& AControleur = {});
    // Stops all controller traffic, or starts the search again.
    void ArreterOuRelancerConnexionControleur();

    // --- network parameters
    // The sets "Registre" (read from the subkey "\Connexion" of ARegistre's key) and
    // "LigneDeCommande" (the registry's values, then the command line's); the command
    // line's is current when it gave connection settings. The current set is applied to
    // the link and becomes Parametres(); its planning, unless "DllConvBase", is the one
    // to open; its automatic lock applies. ARegistre must outlive the model.
    void CreerParametresReseau(TRegistre& ARegistre);
    // The current set applied again to the link and to Parametres(); nothing without sets.
    void SynchroniserParametresReseau();
    // Writes the registry set back; nothing without sets.
    void EcrireParametresReseau();
    TMultiParametresReseau* ParametresReseau() const { return FParametresReseau.get(); }
    TParametresReseauServeurOv* ParametresReseauCourants() const;
    // The activity controller runs only while the automatic lock is on.
    bool VerrouillageAutomatique() const { return FVerrouillageAutomatique; }
    void SetVerrouillageAutomatique(bool AValeur);
    // While a screen asks it (each true matched by a false), the activity controller is off
    // whatever the setting: the window does not lock itself meanwhile.
    void SuspendreVerrouillageAutomatique(bool ASuspendre);
    bool VerrouillageAutomatiqueSuspendu() const { return FSuspensionsVerrouillage > 0; }

    // --- plannings and bases
    // The planning a person chose: refused when it is open already, here or by another
    // server; a planning bound to another computer is taken over only when the person says
    // so; the administrator's right on it is checked, and a planning in service is closed
    // first on confirmation. The questions go through the model's view.
    bool OuvrirPlanning(uint32_t AIdent, bool ADemanderBase);
    bool ChargerPlanning(uint32_t AIdent, bool ADemanderBase);
    // Stops the data server and closes the planning; true when the data server is stopped.
    // AForcer (the program is stopping): the stop asks nobody and checks no rights.
    bool FermerPlanning(bool AForcer = false);
    // A base on a network file system is refused while a service runs the planning in service.
    bool ChargerBase(const QString& AChemin);
    // Asks the controller to number again every client of the data server (after the
    // link came back, their former numbers mean nothing there).
    void RedemanderIdentsConnexionsClients();
    uint32_t IdentProfilServeurEnService() const { return FIdentProfilServeurEnService; }
    // Why the controller link last failed, in words; empty once connected again.
    const QString& RaisonDeconnexion() const { return FRaisonDeconnexion; }
    // The three declarations to the controller; false when the call failed.
    bool ModifierPlanningCharge(uint32_t AIdent, bool ACharge, const QString& ANomPosteHote);
    bool ModifierPlanningEnService(uint32_t AIdent, bool AEnService);
    bool ModifierBaseAssociee(uint32_t AIdent, const QString& ANomBase, bool APourCopiePlanning);

    // --- rights
    // True only for an authenticated current user with the right: the super user when
    // ASuperUtilisateurSeul, else an administrator of that planning (AIdentPlanning ≠ 0),
    // else a potential administrator.
    bool VerifierLoginAdministrateur(bool ASuperUtilisateurSeul, uint32_t AIdentPlanning,
                                     bool ASansRafraichir, bool ARafraichir);
    bool DemandeInteractive = false;
    // The administrator working at the window: its number in the users table, 0 when none.
    // Only a login the controller accepted or the login dialog verified sets it.
    uint32_t UtilisateurCourant() const { return FUtilisateurCourant; }
    // The window hidden behind the logo: no current user until a login unlocks it. The
    // activity controller runs only unlocked and under the automatic lock.
    bool Verrouille() const { return FVerrouille; }
    void Verrouiller(bool AVerrouiller);
    // A client holds the exclusive mode.
    bool ModeExclusifTenu() const;
    // Time before a login the controller answered with a retrying answer (the supervisor
    // logged in elsewhere, any unknown answer) is tried again, in ms; meanwhile the
    // sequence rests at ConnexionPrete instead of asking the controller in a loop.
    int DelaiNouvelEssaiLogin = 5000;

    // --- parts
    TKxClient& LienControleur() const { return *FLien; }
    TKxServeurDonnees& ServeurDonnees() const { return *FServeurDonnees; }
    TParametresLienControleur& Parametres() { return FParametres; }
    TListeProxiesServicesInvocables* ServicesApplicatifs() const { return FServicesApplicatifs; }
    // The scheduled work of the served base (registered as IReplanificationSauvegardes by
    // Installer); FermerPlanning disarms its backup and archive.
    TTachesAutomatiquesServeur& Taches() const { return *FTaches; }

    // The served base has changes not yet saved.
    bool BaseEstModifiee();

    // --- what the program does for the model; what it tells its view goes to the installed
    // view (VueServeurPrincipal).
    TOperationsBaseServeur& OperationsBase() { return *FOperationsBase; }
    // Nil: the defaults again.
    void DefinirOperationsBase(std::unique_ptr<TOperationsBaseServeur> AOperations);
    // Every trace line and every message shown or timed, as one line, to the model's journal.
    void Tracer(const QString& ALigne);

    // Shown through the simple-message stack, no step running meanwhile; the answer.
    int Message(const QString& ATitre, const QString& ATexte, int AGenre, int ABoutons);
    // The server profile of that planning in the users base; false without one.
    bool LireProfil(uint32_t AIdent, TypeProfilServeur& AProfil) const;
    bool ModeService() const { return FModeService; }
    // This server's connection number at the controller; 0 without the link.
    int32_t IdentConnexionControleur();
    // The current base: assigned and loaded; its file's full path (empty without one).
    bool BaseEstChargee();
    QString CheminBase();

    int NombreMessagesOuverts() const { return FMessagesOuverts; }
    bool ConnexionSuspendue() const { return FConnexionSuspendue; }
    bool LoginDejaSaisi() const { return FLoginDejaSaisi; }
    const QString& NomPlanningADemarrer() const { return FNomPlanningADemarrer; }

private:
    // A question through the model's view, traced with its answer; no step runs meanwhile.
    bool Demander(const QString& ATitre, const QString& AQuestion);
    // Says ATexte through the model's view, traced; no step runs meanwhile.
    void Informer(const QString& ATitre, const QString& ATexte);
    // The host question for a planning bound to another computer: true when the person
    // chose to take it over (the association is then dropped at the controller).
    bool RemplacerPosteHote(uint32_t AIdent);
    // The controller's data could not be read: not a controller this program can join.
    void MauvaisFormatControleur();
    // A message that would close itself after ADelai ms: written to the journal.
    void MessageTemporise(const QString& ATitre, const QString& ATexte, int ADelai = 5000);
    void DemanderIdle();
    // The idle timer's and the login retry's ticks.
    void Tick(IMinuterie& AMinuterie) override;
    void Etape();

    // Users base lookups; false or 0 without a users base.
    uint32_t NumeroProfil(uint32_t AIdent) const;
    bool ProfilSurCePoste(const TypeProfilServeur& AProfil) const;
    bool RelierServicesBaseUtilisateurs();

    bool EnregistrerBase();
    void ArreterServeurDonnees(uint8_t AMode, bool AForcer);
    void LienActif();
    // The connection log's folder follows the planning in service.
    void ActualiserNomPlanningSecurite();

    // --- events
    void Brancher();
    bool VerifierVersionControleur(const TypeVersion& AVersion);
    bool ReceptionHost(int32_t AIdentConnexion, const TypeEnvoiHostServeur& AHost);
    void ReponseLogin(uint8_t AResultat);
    // Back to the ready connection, whose step waits DelaiNouvelEssaiLogin.
    void ReessayerLogin();
    // With the current base loaded: SynchroniserUtilisateursAdministres for that version.
    void SynchroniserUtilisateurs(const TypeVersion& AVersion);
    // A client's identity to the controller, once it has a login and a number there.
    void EnvoyerIdentiteClient(int32_t AIdentConnexionControleur);
    void DeconnexionControleur();
    void DeconnexionApplicative(uint8_t AMode, TDateTime ADuree);
    void ErreurSocket(int AGenre, int& ACode);
    bool RequeteActivationServeur();
    bool RequeteDesactivationServeur();
    void ActivationServeurChangee(bool AActif);
    // The exclusive mode's changes are told through the data server end.
    IInterlocuteur* InterlocuteurModeExclusif(TypeGenreProcess AGenreProcess,
                                              int32_t AIdentConnexion) override;
    // The program's exclusive mode taken or left: the served base stops or resumes
    // writing commands and the journal of course operations writes its line.
    void ChangementModeExclusif(bool AModeExclusif, TypeGenreProcess AGenreProcess, int32_t AIdentConnexion,
                                bool AModificationsValidees, TypeActionExclusive AAction,
                                int32_t AIdentDemandeur) override;
    void ChangementVerrouModeExclusif(bool, TypeGenreProcess, int32_t) override {}
    // A client gone: the served base's external files forget its connection.
    void ClientsConnectesChanges(TPublisher*, TypeEvenement, void* AArgument);

    std::function<void(const QString&)> FSurTrace;
    std::unique_ptr<TOperationsBaseServeur> FOperationsBase;
    TMulticastEventsManager& FEvenements;
    TParametresLienControleur FParametres;
    // Decides on every order of a client of the data server; outlives it.
    TAutorisationOrdresServeurDonnees FAutorisationOrdres;
    // What the controller's link runs of the controller's orders; outlives the link.
    TAutorisationOrdresLienServeur FAutorisationLien;
    // What the link to the controller tells this model.
    struct TEcouteurLien : IEcouteurExtremite {
        explicit TEcouteurLien(TModeleServeurPrincipal& AModele) : Modele(AModele) {}
        void SurDesactivationUdp(TKxClientServeur&) override;
        bool SurRequeteActivationTcp(TKxClientServeur&) override;
        void SurConnexionServeur(TKxClientServeur&, int32_t) override;
        void SurCommunicationPrete(TKxClientServeur&, int32_t AIdentConnexion) override;
        void SurDeconnexionServeur(TKxClientServeur&, int32_t) override;
        void SurDesactivationTcp(TKxClientServeur&) override;
        bool OnVerifierVersionServeur(TKxClient&, const TypeVersion& AVersion) override;
        bool SurReceptionHostServeur(TKxClient&, int32_t AIdentConnexion,
                                     const TypeEnvoiHostServeur& AHost) override;
        bool SurReceptionHostServeurUdp(TKxClient&, int32_t AIdentServeur,
                                        const TypeEnvoiHostServeur& AHost) override;
        void RemplirHostClient(TKxClient&, TypeEnvoiHostClient& AHost) override;
        void SurReponseLogin(TKxClient&, int32_t, uint8_t, uint32_t, uint32_t, uint8_t,
                             uint8_t AResultat) override;
        void SurDeconnexionApplicatif(TKxClientServeur&, int32_t, uint8_t AMode, TDateTime ADuree) override;
        bool SurErreurSocketTcp(TKxClientServeur&, platform::SocketTcp*,
                                platform::EvenementErreurSocket AEvenement, int& ACode) override;
        void DeterminerIdentiteUtilisateur(TKxClient&, uint8_t, uint32_t AIdentUtilisateur, uint32_t,
                                           QString& AIdentite) override;
        TModeleServeurPrincipal& Modele;
    };
    // What the data server tells this model.
    struct TEcouteurServeur : IEcouteurExtremite {
        explicit TEcouteurServeur(TModeleServeurPrincipal& AModele) : Modele(AModele) {}
        void RemplirHost(TKxServeur&, TypeEnvoiHostServeur& AHost) override;
        bool SurRequeteActivationTcp(TKxClientServeur&) override;
        bool SurRequeteDesactivationTcp(TKxClientServeur&) override;
        void SurChangementProfilServeur(TKxClientServeur&, uint8_t, uint32_t) override {
            ChangementUtilisateurs();
        }
        void SurChangementUtilisateur(TKxClientServeur&, uint8_t, uint32_t) override {
            ChangementUtilisateurs();
        }
        void SurChangementGroupeUtilisateurs(TKxClientServeur&, uint8_t, uint32_t) override {
            ChangementUtilisateurs();
        }
        void SurChangementAffectationUtilisateur(TKxClientServeur&, uint8_t, uint32_t) override {
            ChangementUtilisateurs();
        }
        void SurActivationTcp(TKxClientServeur&) override;
        void SurDesactivationTcp(TKxClientServeur&) override;
        void ChangementUtilisateurs();
        TModeleServeurPrincipal& Modele;
    };
    // Put before the link's own listener of its TCP channel, which it hands every event on.
    struct TEcouteurIpLien : IEcouteurIp {
        explicit TEcouteurIpLien(TModeleServeurPrincipal& AModele) : Modele(AModele) {}
        void OnMauvaisFormatEchangeDonnees(TCommunicationIp& C, const sockaddr_in& A, const QString& I,
                                           const QString& R) override;
        bool OnAvantActivation(TCommunicationIp& C) override {
            return !Suivant || Suivant->OnAvantActivation(C);
        }
        void OnApresActivation(TCommunicationIp& C) override {
            if (Suivant) Suivant->OnApresActivation(C);
        }
        bool OnAvantDesactivation(TCommunicationIp& C) override {
            return !Suivant || Suivant->OnAvantDesactivation(C);
        }
        void OnApresDesactivation(TCommunicationIp& C) override {
            if (Suivant) Suivant->OnApresDesactivation(C);
        }
        void OnRemplirHostClient(TCommunicationIp& C, int32_t N, TypeEnvoiHostClient& H) override {
            if (Suivant) Suivant->OnRemplirHostClient(C, N, H);
        }
        void OnRemplirHostServeur(TCommunicationIp& C, int32_t N, TypeEnvoiHostServeur& H) override {
            if (Suivant) Suivant->OnRemplirHostServeur(C, N, H);
        }
        void OnReceptionHostClient(TCommunicationIp& C, int32_t N, const TypeEnvoiHostClient& H) override {
            if (Suivant) Suivant->OnReceptionHostClient(C, N, H);
        }
        bool OnReceptionHostServeur(TCommunicationIp& C, int32_t N, QByteArrayView O,
                                    const TypeEnvoiHostServeur& H) override {
            return !Suivant || Suivant->OnReceptionHostServeur(C, N, O, H);
        }
        TModeleServeurPrincipal& Modele;
        IEcouteurIp* Suivant = nullptr;
    };
    // All outlive the ends they listen to.
    TEcouteurIpLien FEcouteurIpLien{*this};
    TEcouteurLien FEcouteurLien{*this};
    TEcouteurServeur FEcouteurServeur{*this};
    std::unique_ptr<TKxServeurDonnees> FServeurDonnees;
    std::unique_ptr<TKxClient> FLien;
    Ref<TGestionEtatModeExclusifServeur> FModeExclusif;
    Ref<TTachesAutomatiquesServeur> FTaches;
    // All stop at their tick: each fires once per start.
    std::unique_ptr<IMinuterie> FTimerIdle;
    std::unique_ptr<IMinuterie>
        FTimerNouvelEssai;  // runs while a retrying login answer holds the next attempt
    // Runs once a users-base change awaits its synchronisation.
    std::unique_ptr<IMinuterie> FTimerSynchronisation;

    TypeEtat FEtat = SuspendreRecherche;
    QString FRaisonDeconnexion;
    bool FConnexionSuspendue = false;
    bool FLoginDejaSaisi = false;
    bool FEnCoursDIdle = false;
    bool FUtilisateurAuthentifie = false;  // the controller accepted the supervisor's login
    TypeVersion FVersionControleur;        // the controller's, as it connected
    bool FMiseAJourAProposer = false;      // the update check is due at the next idle step
    bool FModeService;
    bool FDestruction = false;
    bool FSynchronisationDemandee = false;  // a users-base change awaits its synchronisation
    int FMessagesOuverts = 0;
    QString FNomPlanningADemarrer;
    TDateTime FFinSuspensionControleur = 0;
    // The two pairs the link identifies with: the guest's goes as the login, the
    // supervisor's as the extended login.
    QString FLoginInvite, FMotDePasseInvite;  // "INV", empty
    QString FLoginSuperviseur, FMotDePasseSuperviseur;
    QString FControleurDesIdentifiants;  // empty: any controller
    uint32_t FIdentProfilServeurEnService = 0;
    // The planning whose host association was just dropped at the controller: the users
    // base here hears of it later.
    uint32_t FPosteHoteRemplace = 0;
    uint32_t FUtilisateurCourant = 0;  // number in the users table; 0 when none
    bool FVerrouille = false;

    // Installed parts.
    bool FInstalle = false;
    TListeProxiesServicesInvocables* FServicesApplicatifs = nullptr;  // held by interlocutor 1
    std::array<Ref<IInterlocuteur>, 4> FInterlocuteurs;

    // Network parameter sets; nil until CreerParametresReseau.
    std::unique_ptr<TMultiParametresReseau> FParametresReseau;
    bool FVerrouillageAutomatique = true;
    int FSuspensionsVerrouillage = 0;  // screens that suspend the automatic lock
};

}  // namespace orv
