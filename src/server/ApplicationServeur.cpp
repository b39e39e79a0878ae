/*
 * Brings the planning server's process up, runs it and takes it down around one application
 * object. Initialiser fills the process-wide extension dictionary, where the rest of the server
 * finds its services by interface, in an order that lets each service rely on those before it.
 * Lancer then starts the work through the callbacks of FComposition, and Finaliser removes what
 * was registered, the message handlers last. The window is optional: it is reached through
 * ExtensionFenetreServeur(), which is null when headless, so callers test it before use.
 * Exceptions raised during the run end up in the event journal through the same object.
 */
#include "server/ApplicationServeur.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <typeinfo>

#include "basefiles/FluxNetBase.h"
#include "basefiles/SauvegardeNetBaseOV.h"
#include "basefiles/TransfertFlux.h"
#include "exchange/auto/ExportAutoSemravel.h"
#include "exchange/auto/ExportIcalAutomatique.h"
#include "exchange/auto/ExportSQL.h"
#include "exchange/definitions/DefinitionImpression.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/application/ChangementDeLangue.h"
#include "foundation/application/DictionnaireTraductions.h"
#include "foundation/application/InformationApplicationOV.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/Traces.h"
#include "foundation/settings/OptionsDebug.h"
#include "foundation/settings/OptionsImpression.h"
#include "foundation/settings/RegistreParametres.h"
#include "messaging/GestionInfosDynamiques.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "network/ends/Serveur.h"
#include "network/services/GestionModeExclusifServeur.h"
#include "network/tcp/ParametreSecuriteClientServeur.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "persistance/ListeBases.h"
#include "persistance/TachesPlanifiees.h"
#include "placement/model/JournalOperationsCours.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "server/ExtensionFenetreServeur.h"
#include "server/PressePapiersServeur.h"
#include "server/RecuperateurConfiguration.h"
#include "services/registry/InstanciateurBaseServeur.h"

namespace orv {

namespace {

// Zero means that no profile is in service. GetNumeroProfilServeurEnService counts on this to
// answer 0 without looking for the users base.
uint32_t g_identProfilServeurEnService = 0;

// The compaction task: every 15 minutes, once the file has grown by 130 per cent or by
// 2 MiB over its reference size.
constexpr int kCompactageMinutes = 15;
constexpr int kCompactagePourcentage = 130;
constexpr int kCompactageSeuil = 2097152;  // bytes

// Demangles the type's name and keeps what follows the last "::", so std::runtime_error gives
// "runtime_error". When demangling fails the mangled name is used instead. The demangler allocates
// its result with malloc, hence std::free, which also accepts the null pointer of a failure.
QString NomClasseExceptionServeur(const std::type_info& type) {
    int statut = 0;
    char* nom = abi::__cxa_demangle(type.name(), nullptr, nullptr, &statut);
    QString r = QString::fromLatin1(statut == 0 && nom ? nom : type.name());
    std::free(nom);
    const qsizetype deuxPoints = r.lastIndexOf(QStringLiteral("::"));
    return deuxPoints >= 0 ? r.mid(deuxPoints + 2) : r;
}

// Keeps the low 32 bits as eight upper-case hexadecimal digits: 0x7FFC12AB34CD gives "12AB34CD". A
// null address gives "00000000", which is what SurExceptionApplication reports when it has no
// exception object to point at.
QString AdresseExceptionServeur(const void* adresse) {
    return QString::number(quintptr(adresse) & 0xFFFFFFFFu, 16).toUpper().rightJustified(8, u'0');
}

void TracerServeur(const QString& ATexte) {
    TraceurParDefaut()->TracerChaine(ATexte);
}

QString GuillemetsServeur(const QString& v) {
    return u'"' + v + u'"';
}

// Takes away the entry of one interface. An object registered under two interfaces therefore needs
// two calls, as Finaliser makes for the users-base manager and the print definitions.
template <class I>
void RetirerExtensionServeur() {
    TSingletonDictionnaireExtensions::SupprimerExtension(I::IID);
}

}  // namespace

// The settings recovery and the information object both take their version from here, so changing
// these numbers changes the version for both at once.
TypeVersion VersionApplicationServeur() {
    return TypeVersion({cVersionMajeureOV, cVersionMineureOV, 5, 3},
                       LoadResString(ApplicationServeur_RS_NomProduit));
}

uint32_t GetIdentProfilServeurEnService() {
    return g_identProfilServeurEnService;
}

void SetIdentProfilServeurEnService(uint32_t AIdent) {
    g_identProfilServeurEnService = AIdent;
}

// Translates the profile's ident, which is what the process keeps, into its record number in the
// users base. Both "no profile in service" and "no users base" answer 0, so a caller cannot tell
// them apart.
uint32_t TPlanningEnServiceServeur::GetNumeroProfilServeurEnService() {
    const uint32_t ident = GetIdentProfilServeurEnService();
    TBaseXiUtilisateurs* base = ident ? GetBaseXiUtilisateurs() : nullptr;
    return base ? base->ProfilsServeur()->NumeroParIdent(ident) : 0;
}

// Locks first through the callback given at construction, then switches the controller off.
// Without a callback it is still switched off.
void TControleurActiviteUtilisateurServeur::DelaiEcoule() {
    if (FVerrouiller) FVerrouiller();
    Desactiver();
}

// --- The application ---

TApplicationServeur::TApplicationServeur()
    : FTacheCompactage(Creer<TTacheCompactage>(&GestionnaireEvenements(), 0, kCompactageMinutes,
                                               kCompactagePourcentage, kCompactageSeuil)) {}

TApplicationServeur::~TApplicationServeur() = default;

// Null both when the process has no window extension and when the extension itself has no
// selection form to give.
QWidget* TApplicationServeur::FicheSelection() const {
    const IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur();
    return fenetre ? fenetre->FicheSelection() : nullptr;
}

QString TApplicationServeur::GetNomProduit() const {
    return LoadResString(ApplicationServeur_RS_NomProduit);
}

// Gives the service its identifier, title and arguments according to the selected profile. With
// version 7.2 and a profile whose ident is 3, the identifier is "SERVEUROV72Service3", and without
// a profile "SERVEUROV72Service". Services made for different profiles thus have different
// identifiers.
void TApplicationServeur::InitialiserIdentite() {
    TypeProfilServeur profil;
    // The callback fills profil and says whether a profile was selected. A missing callback counts
    // as no selection, and profil is then not read.
    const bool selectionne =
        FComposition.ProfilServeurSelectionne && FComposition.ProfilServeurSelectionne(profil);
    if (selectionne) {
        SetIdentifiantServiceNT(Format(u"SERVEUROV%d%dService%d",
                                       {int(cVersionMajeureOV), int(cVersionMineureOV), profil.Ident}));
        SetTitreServiceNT(
            Format(u"Serveur OV%d%d %s", {int(cVersionMajeureOV), int(cVersionMineureOV), profil.Nom}));
        // The planning as parameter 1, taken as it stands; the login stays in the
        // credentials file.
        ServiceNT().SetArgumentsLigneDeCommande({profil.Nom});
    } else {
        SetIdentifiantServiceNT(
            Format(u"SERVEUROV%d%dService", {int(cVersionMajeureOV), int(cVersionMineureOV)}));
        SetTitreServiceNT(Format(u"Serveur OV%d%d", {int(cVersionMajeureOV), int(cVersionMineureOV)}));
        // Emptied explicitly, so that no planning name from an earlier call stays on the command
        // line of a service that has no profile.
        ServiceNT().SetArgumentsLigneDeCommande({});
    }
    SetParametresServiceNT({});
    SetDescriptionServiceNT(LoadResString(ApplicationServeur_RS_DescriptionService));
    SetGroupeServiceNT(QStringLiteral("Orvelane"));
}

Ref<IInformationApplication> TApplicationServeur::CreerInformationApplication() {
    // The version keeps the name the controller and the clients know the server by.
    return Ref<IInformationApplication>(
        Creer<TInformationApplicationOV>(VersionApplicationServeur(), QStringLiteral("SERVEUR"), 2));
}

// Registers the services that the numbered steps of Initialiser build on. The order counts: the
// language folder must be known before the translations are installed, since the texts loaded
// afterwards depend on them, and the information object must exist before the registry, which
// takes its version from it.
void TApplicationServeur::EnregistrerSingletonsOV() {
    // Language modules are looked for, and refreshed, under the data folder, never
    // beside the executable; without any, texts stay French.
    TChangementDeLangue::DefinirDossierModules(GetRepertoireDonnees() + QStringLiteral("Langues/"));
    InstallerTraductions();
    InitialiserOptionsDebug(GetRepertoireDonnees());
    InitialiserOptionsImpression(GetRepertoireDonnees());
    Ref<IJournauxEvenements> journaux(Creer<TJournaux>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux);
    journaux->CreerJournauxStandards();
    const Ref<IInformationApplication> information = CreerInformationApplication();
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, information);
    // The clipboard of the text imports and exports.
    const Ref<IPressePapiers> pressePapiers(Creer<TPressePapiersServeur>());
    TSingletonDictionnaireExtensions::AjouterExtension(IPressePapiers::IID, pressePapiers);
    InitialiserRegistre(information->GetVersion(), 10);
}

// May be called more than once: a call made at a level other than zero only runs the base class.
// The first call installs the message handlers, runs the base class, then registers the services
// one after the other.
void TApplicationServeur::Initialiser() {
    // Read before the base class runs, because the base keeps the level. Finaliser mirrors this by
    // testing for 1 before its own base call and for 0 after it.
    const bool premier = NiveauInitialisation() == 0;
    // The message handlers come first, so that a failing start can be reported. With a
    // display messages become skinned boxes; a service, or a desktop run offscreen, keeps the
    // handler that waits for nobody: a box nobody can see would block the loop.
    if (premier) {
        // The window's faces, wait form and view of the runs; without a window, or nobody in
        // front of it, the runs meet the headless view and messages the handler that waits
        // for nobody.
        IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur();
        IGestionMessageSimple* gestion =
            fenetre ? fenetre->InstallerMessages(PersonneDevantLEcran()) : nullptr;
        // Covers two cases: there is no window at all, or the window declined to install a handler
        // of its own. Either way the stack made below starts with a handler.
        if (!gestion) gestion = Creer<TGestionMessageSimpleNonInteractif>();
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(Creer<TPileGestionMessageSimple>(gestion)));
    }
    TApplicationOVBase::Initialiser();
    if (!premier) return;
    EnregistrerSingletonsOV();
    // The window's pictures, hints, help sheets and selection pop-up.
    if (IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur()) fenetre->InstallerObjets();

    // 1. The settings document, in the configuration folder, with its version copies.
    const QString configuration = platform::Registry::Folder();
    Ref<IRecuperateurConfiguration> recuperateur(Creer<TRecuperateurConfiguration>(
        configuration, QStringLiteral("Orvelane"), QStringLiteral("SERVEUR"), VersionApplicationServeur()));
    // The security settings and the activity controller are both built on this one document, so it
    // has to come before them here, and Finaliser removes it after them.
    Ref<IPersistanceParametresApplicatif> persistance(Creer<TPersistanceParametresApplicatif>(
        TPath::Make(configuration, NomProgramme + QStringLiteral(".xcfg")), recuperateur));
    TSingletonDictionnaireExtensions::AjouterExtension(IPersistanceParametresApplicatif::IID, persistance);
    // 2. The client/server security settings over it.
    FParametresSecurite =
        Ref<TParametreSecuriteClientServeur>(Creer<TParametreSecuriteClientServeur>(persistance, false));
    ConfigurerParametresSecurite();
    // 3. The user-activity controller.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IControleurActiviteUtilisateur::IID,
        static_cast<IControleurActiviteUtilisateur*>(
            Creer<TControleurActiviteUtilisateurServeur>(persistance, [this] {
                // The callback is looked up when the delay runs out, not now, so one put in
                // FComposition after Initialiser is still honoured. The lambda holds the
                // application by address, so the controller must not outlive it; Finaliser takes
                // it out of the dictionary.
                if (FComposition.Verrouiller) FComposition.Verrouiller();
            })));
    // 4. Exceptions that reach the platform application are journaled from now on.
    FGestionnaireExceptionInstalle = true;
    // 5. The window's skin.
    if (IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur()) fenetre->InstallerSkin();
    // 6. The users-base manager, under both of its interfaces, with its users base. It bears
    // the product's name, as the controller's does: a users base whose header names another
    // product is refused.
    FGestionBaseUtilisateurs = CreerPossede<TGestionBaseUtilisateurs>(
        InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), &GestionnaireEvenements()));
    // One object under two interfaces, owned by FGestionBaseUtilisateurs. Both entries have to
    // leave the dictionary before that member is reset, otherwise a lookup could still reach a
    // destroyed manager.
    TSingletonDictionnaireExtensions::AjouterExtension(
        {IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID},
        static_cast<IGestionNetBaseUtilisateurs*>(FGestionBaseUtilisateurs.get()));
    // Comes after the registration, so that code looking for the manager from here on already
    // finds it. Its counterpart is Liberer, called early in Finaliser.
    FGestionBaseUtilisateurs->Instancier();
    // 7. No connected user of the process: each call carries its caller in its context, and
    // the server's own work runs as the supervisor. The model finds the planning in service through it.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPlanningEnService::IID, static_cast<IPlanningEnService*>(Creer<TPlanningEnServiceServeur>()));
    // 8. The print definitions, which also run the automatic iCal and SQL exports and those
    // to the marks product on the served base.
    const auto baseServie = [](QString& ACheminBase) -> TBaseXiOV* {
        // Looked up at each call, so the exports follow whichever base is served at that moment.
        // With no base, or one that is not loaded, the answer is null and ACheminBase is left
        // untouched.
        TNetBaseOV* base = GetNetBaseOV();
        if (!base || !base->EstChargee()) return nullptr;
        ACheminBase = base->GetCheminFichier();
        return base->BaseXiOV();
    };
    auto* definitions = Creer<TDefinitionImpression>(std::make_unique<TExportICALAutomatiqueOV>(baseServie));
    // The data folder comes from the process context, and an empty string is passed when there is
    // none.
    definitions->DefinirExportSemravel(std::make_unique<TExportSemravelAutomatiqueOV>(
        baseServie, ContexteProcessus() ? ContexteProcessus()->RepertoireDonnees() : QString()));
    // The same "loaded or nothing" rule as baseServie, but the SQL export receives the net base
    // itself instead of the model base inside it.
    definitions->DefinirExportSQL(std::make_unique<TExportSQLAutomatiqueOV>([]() -> TNetBaseOV* {
        TNetBaseOV* base = GetNetBaseOV();
        return base && base->EstChargee() ? base : nullptr;
    }));
    // The same object answers for printing and for running the automatic exports, so Finaliser has
    // two entries to remove for it.
    TSingletonDictionnaireExtensions::AjouterExtension(
        {IDefinitionImpression::IID, IExecutionExportsAutomatiques::IID},
        static_cast<IDefinitionImpression*>(definitions));
    // Printers and printing forms come with the window; headless, the definitions only run
    // the automatic exports.
    if (IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur()) fenetre->InstallerImpression();
    // 10. The stream transfers: a client asking for the base gets the served one.
    DeclarerInfosFluxNetBase();
    auto* transferts = Creer<TGestionnaireTransfertFluxServeur>();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionnaireTransfertFluxServeur::IID, static_cast<IGestionnaireTransfertFluxServeur*>(transferts));
    // The manager is used through its raw pointer after being registered, so this relies on the
    // dictionary entry keeping it alive.
    transferts->AjouterGestionFlux(
        Ref<IGestionFlux>(Creer<TGestionProductionFluxNetBase>(&GestionSqueletteBaseServie)));
    // 11. The journal of operations on courses.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IJournalisationOperationCours::IID,
        static_cast<IJournalisationOperationCours*>(Creer<TJournalisationOperationCours>()));
    // 12. The exclusive mode.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionModeExclusifServeur::IID,
        static_cast<IGestionModeExclusifServeur*>(Creer<TGestionModeExclusifServeur>()));
    // 13. The automatic text exports and imports of planning tables, which the timers run on
    // the planning in service.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID,
        static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
}

// Needs FParametresSecurite to be set already, since it is dereferenced at once. The fields are
// filled before the object is registered, so whoever finds it in the dictionary sees it fully
// configured. Finaliser removes both entries before dropping the member.
void TApplicationServeur::ConfigurerParametresSecurite() {
    TParametreSecuriteClientServeur& p = *FParametresSecurite;
    p.NomFichierAncien = QStringLiteral("serveur.txt");
    // The daily connection log lives under the data folder, never beside the program.
    p.DossierProgramme = TPath::Make({}, GetRepertoireDonnees(), true);
    p.DossierJournaux = QStringLiteral("journaux");
    p.SousDossierJournaux = QStringLiteral("connexions_serveur");
    p.ModeServeur = true;
    TSingletonDictionnaireExtensions::AjouterExtension(
        IAdminParametresSecuriteClientServeur::IID, static_cast<IAdminParametresSecuriteClientServeur*>(&p));
    TSingletonDictionnaireExtensions::AjouterExtension(IFournisseurLogStatistiques::IID,
                                                       static_cast<IFournisseurLogStatistiques*>(&p));
}

// Each category pairs a fixed identifier, the same in every language, with a translated label.
// Journaliser files its events under the identifier "Application", so renaming that one here would
// part the two. Does nothing when no journals are registered.
void TApplicationServeur::DeclarerCategoriesJournaux() {
    Ref<IJournauxEvenements> journaux;
    if (!JournauxEvenementsDisponibles(journaux)) return;
    const std::pair<const char16_t*, const TResourceString*> categories[] = {
        {u"Application", &ApplicationServeur_RS_CategorieApplication},
        {u"Base", &ApplicationServeur_RS_CategorieBase},
        {u"Archivage", &ApplicationServeur_RS_CategorieArchivage},
        {u"Sauvegarde", &ApplicationServeur_RS_CategorieSauvegarde},
        {u"Import", &ApplicationServeur_RS_CategorieImport},
        {u"Export", &ApplicationServeur_RS_CategorieExport},
        {u"Sécurité", &ApplicationServeur_RS_CategorieSecurite},
    };
    // The table holds the addresses of the resource strings, and the text is loaded here, so the
    // labels follow the language in force when Lancer runs.
    for (const auto& [ident, libelle] : categories) {
        const QString nom = LoadResString(*libelle);
        journaux->AjouterCategorie(QString::fromUtf16(ident), nom, nom, true, 1, 1);
    }
}

Ref<IGestionInfosDynamiques> TApplicationServeur::CreerGestionInfosDynamiques() {
    return Ref<IGestionInfosDynamiques>(Creer<TGestionInfosDynamiques>());
}

// The echo comes first and needs no journal, so the text is shown even before the journals exist
// or once they are gone. A failure to write the event is dropped, except running out of memory,
// which goes on to the caller.
void TApplicationServeur::Journaliser(const QString& APriorite, const QString& ACourt,
                                      const QString& ATexte) {
    if (FComposition.Echo) FComposition.Echo(ATexte);
    try {
        Ref<IJournauxEvenements> journaux;
        if (JournauxEvenementsDisponibles(journaux))
            journaux->AjouterEvenement(QStringLiteral("Application"), APriorite, ACourt, ATexte, 1);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // writing events is optional
    }
}

// True only for a graphical application, not run as a service, on a real display. Run with the
// "offscreen" platform it answers false although a QGuiApplication exists. Without any application
// object the cast gives null and the answer is false, so the platform name is asked for only once
// there is a graphical application.
bool TApplicationServeur::PersonneDevantLEcran() {
    if (EstLanceEnService() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString plateforme = QGuiApplication::platformName();
    return plateforme != QLatin1String("offscreen") && plateforme != QLatin1String("minimal");
}

// A window alone is not enough: when nobody can see it, the message goes the base class's way, as
// it does when headless.
void TApplicationServeur::AfficherMessage(const QString& ATexte, const QString& AMessage) {
    IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur();
    if (fenetre && PersonneDevantLEcran())
        fenetre->AfficherMessageAttente(ATexte, AMessage);
    else
        TApplicationOVBase::AfficherMessage(ATexte, AMessage);
}

// Runs after Initialiser. The categories are declared before the first event is written, and the
// service's login is read before FComposition.Lancer starts the work that may need it. The network
// settings are synchronised last, once that callback has returned.
void TApplicationServeur::Lancer() {
    TApplicationOVBase::Lancer();
    DeclarerCategoriesJournaux();
    if (IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur()) fenetre->EnregistrerImages();
    Journaliser(LoadResString(PrioriteInfo), LoadResString(ApplicationServeur_RS_LancementCourt),
                LoadResString(ApplicationServeur_RS_Lancement));
    // The title people see; the application's name, which the standard folders follow, stays.
    if (auto information = InformationApplication())
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setApplicationDisplayName(information->NomProduitGenre());
    // A desktop run skips this, so no supervisor login is read from the credentials file and no
    // password source is registered here.
    if (EstLanceEnService()) LireLoginService();
    // Drops a menu built earlier, so that the next request loads its labels again.
    FMenuContextuel.reset();
    if (FComposition.Lancer) FComposition.Lancer();
    if (FComposition.SynchroniserParametresReseau) FComposition.SynchroniserParametresReseau();
}

// Reads the supervisor's login from the credentials file. A file that cannot be read does not stop
// the service: the reason is traced and the start goes on with what an empty text splits into. A
// password source that is already registered is kept.
void TApplicationServeur::LireLoginService() {
    FLoginInvite = {QStringLiteral("INV"), {}};
    // Parameter 1 is the planning's name, which InitialiserIdentite put on the service's command
    // line.
    TracerServeur(LoadResString(ApplicationServeur_RS_TraceParametre1) +
                  GuillemetsServeur(TCmdLine::ParamStr(1)));
    QString clair, erreur;
    const QString chemin = CheminIdentifiantsService();
    if (!LireIdentifiantsService(chemin, clair, erreur)) {
        TracerServeur(erreur);
        // Whatever a failed read may have left here must not be taken for a login.
        clair.clear();
    }
    // The traces name the login only: the password never reaches a trace file.
    FLoginSuperviseur = DecouperLoginService(clair);
    // A users file made from now on gives its supervisor this password, never an empty one.
    if (!FLoginSuperviseur.MotDePasse.isEmpty() && !ExtensionEnregistree<ISourceMotDePasseSuperviseur>())
        TSingletonDictionnaireExtensions::AjouterExtension(
            ISourceMotDePasseSuperviseur::IID,
            Ref<ISourceMotDePasseSuperviseur>(
                ::orv::Creer<TSourceMotDePasseSuperviseurFixe>(FLoginSuperviseur.MotDePasse)));
    const QString login = GuillemetsServeur(FLoginSuperviseur.Login);
    TracerServeur(LoadResString(ApplicationServeur_RS_TraceParametre2) + login);
    TracerServeur(LoadResString(ApplicationServeur_RS_TraceLoginMdp) + login);
    TracerServeur(LoadResString(ApplicationServeur_RS_TraceLogin) + login);
    TracerServeur(LoadResString(ApplicationServeur_RS_TraceMotDePasse) + login);
}

// Credentials already set by the caller win, and the file is read only when there are none. When
// it cannot be read either, the reason is traced and the install goes on without credentials.
void TApplicationServeur::InstallerServiceNTNomme(const QString& ANom) {
    if (ServiceNT().Identifiants().isEmpty()) {
        QString clair, erreur;
        // The reason names the file, never its content.
        if (LireIdentifiantsService(CheminIdentifiantsService(), clair, erreur))
            ServiceNT().SetIdentifiants(clair.toUtf8() + '\n');
        else
            TracerServeur(erreur);
    }
    TApplicationOVBase::InstallerServiceNTNomme(ANom);
    // Not kept past the install: the service reads it from its credential from now on.
    ServiceNT().SetIdentifiants({});
}

// Undoes Initialiser, and only when the last level is being left; an inner call just runs the base
// class. Activity is stopped and the bases closed first, then the services are removed, and the
// journals stay until the stop has been written.
void TApplicationServeur::Finaliser() {
    if (NiveauInitialisation() == 1) {
        // Each step on its own: one that fails must not keep the others from releasing.
        auto etape = [](const std::function<void()>& f) {
            try {
                // The callbacks of FComposition are optional, so an empty one is simply passed
                // over.
                if (f) f();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                // Called inside the handler, where the exception is still the current one; the
                // following steps then run as usual.
                TraiterExceptionCourante();
            }
        };
        // The callback is taken out of FComposition before it runs, so it is called once even if
        // Finaliser comes back here or the callback fails.
        etape(std::exchange(FComposition.Arreter, {}));
        etape(FComposition.FermerBaseCourante);
        // Only frees what the manager holds. The manager itself lives on until its two dictionary
        // entries are gone, further down.
        if (FGestionBaseUtilisateurs) etape([this] { FGestionBaseUtilisateurs->Liberer(); });
        RetirerExtensionServeur<IAdminParametresSecuriteClientServeur>();
        RetirerExtensionServeur<IFournisseurLogStatistiques>();
        FParametresSecurite = {};
        RetirerExtensionServeur<IGestionnaireTransfertFluxServeur>();
        RetirerExtensionServeur<IGestionModeExclusifServeur>();
        RetirerExtensionServeur<IExecutionImportExportAutoASCII>();
        etape([] { ListeNetBasesGlobale().Vider(); });
        // Done once the list of bases has been emptied and before IServeur leaves the dictionary.
        // The cast gives null when there is no instantiator or one of another kind, and there is
        // then nothing to clear.
        etape([] {
            if (auto* instanciateur =
                    dynamic_cast<TInstanciateurBaseServeur*>(ListeNetBasesGlobale().InstanciateurBase()))
                instanciateur->DefinirInterlocuteurPublication(nullptr);
        });
        RetirerExtensionServeur<IServeur>();
        etape(FComposition.LibererFenetresPrincipales);
        FMenuContextuel.reset();
        RetirerExtensionServeur<IJournalisationOperationCours>();
        RetirerExtensionServeur<IExecutionExportsAutomatiques>();
        RetirerExtensionServeur<IDefinitionImpression>();
        InstallerVueModele(nullptr);
        RetirerExtensionServeur<IControleurActiviteUtilisateur>();
        RetirerExtensionServeur<IPlanningEnService>();
        RetirerExtensionServeur<IGestionBaseUtilisateurs>();
        RetirerExtensionServeur<IGestionNetBaseUtilisateurs>();
        FGestionBaseUtilisateurs.reset();
        RetirerExtensionServeur<IPersistanceParametresApplicatif>();
        // Has to come before IJournauxEvenements is removed below, otherwise the stop would be
        // echoed but missing from the journal.
        Journaliser(LoadResString(PrioriteInfo), LoadResString(ApplicationServeur_RS_ArretCourt),
                    LoadResString(ApplicationServeur_RS_Arret));
        // From here on TraiterExceptionApplication takes its other path, since the journals are
        // about to go.
        FGestionnaireExceptionInstalle = false;
        // The product layer's objects, the window's first.
        if (IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur())
            etape([fenetre] { fenetre->Liberer(); });
        RetirerExtensionServeur<IInformationApplication>();
        RetirerExtensionServeur<IPressePapiers>();
        RetirerExtensionServeur<IJournauxEvenements>();
        LibererRegistre();
    }
    // The message stack was installed before the base class started, so it is removed after the
    // base class has ended. Messages raised while stopping thus still find a handler.
    TApplicationOVBase::Finaliser();
    if (NiveauInitialisation() == 0)
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

// Puts a shortcut to this program on the desktop and answers the platform's code. Exceptions
// become SHORTCUT_ERROR, except running out of memory.
int TApplicationServeur::CreerRaccourci(const QString& ANom, const QString& ADescription,
                                        const QStringList& AArguments) {
    try {
        platform::Shortcut raccourci;
        raccourci.Name = ANom;
        raccourci.Description = ADescription;
        // Qt knows the executable's path only once an application object exists; before that, the
        // name the program was started with is used.
        raccourci.Target =
            QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : TCmdLine::ParamStr(0);
        raccourci.Arguments = AArguments;
        return platform::Shell::CreateShortcut(raccourci, platform::ShellLocation::Desktop);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers an error code.
        return platform::SHORTCUT_ERROR;
    }
}

// Takes the profile's record number, not its ident. Unlike CreerRaccourci it throws when there is
// no users base. The profile's name goes into the label and the description, and is also the only
// argument, the same parameter 1 that a service made for this profile receives.
int TApplicationServeur::CreerRaccourciVersPlanning(uint32_t ANumeroProfilServeur) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base) throw Exception(LoadResString(ApplicationServeur_RS_SansBaseUtilisateurs));
    TypeProfilServeur profil;
    base->ProfilsServeur()->LireArticle(ANumeroProfilServeur, profil);
    return CreerRaccourci(Format(LoadResString(ApplicationServeur_RS_NomRaccourci), {profil.Nom}),
                          Format(LoadResString(ApplicationServeur_RS_DescriptionRaccourci), {profil.Nom}),
                          {profil.Nom});
}

// Built on the first request and kept. The reference returned stays valid until Lancer or
// Finaliser resets the menu, so callers should not hold it across those.
const TListeEntreesMenuPlanning& TApplicationServeur::MenuContextuelPlanning() {
    if (FMenuContextuel) return *FMenuContextuel;
    using C = TypeCommandePlanning;
    const std::pair<C, QString> entrees[] = {
        {C::Dupliquer, LoadResString(ApplicationServeur_RS_MenuDupliquer)},
        {C::CreerRaccourci, LoadResString(ApplicationServeur_RS_MenuRaccourci)},
        {C::OuvrirPlanning, LoadResString(ApplicationServeur_RS_MenuOuvrirPlanning)},
        {C::Separateur, {}},
        {C::OuvrirBase, LoadResString(ApplicationServeur_RS_MenuOuvrirBase)},
        {C::RouvrirBase, LoadResString(ApplicationServeur_RS_MenuRouvrirBase)},
        {C::RecupererBaseCompactee, LoadResString(ApplicationServeur_RS_MenuRecupererBase)},
        {C::NouvelleBase, LoadResString(ApplicationServeur_RS_MenuNouvelleBase)},
        {C::Separateur, {}},
        {C::Enregistrer, LoadResString(ApplicationServeur_RS_MenuEnregistrer)},
        {C::EnregistrerSous, LoadResString(ApplicationServeur_RS_MenuEnregistrerSous)},
        {C::CreerCopieBase, LoadResString(ApplicationServeur_RS_MenuCopieBase)},
        {C::ArchiverCompacter, LoadResString(ApplicationServeur_RS_MenuArchiver)},
        {C::Separateur, {}},
        {C::ExportAutomatique, LoadResString(ApplicationServeur_RS_MenuExportAuto)},
        {C::Separateur, {}},
        {C::CreerService, LoadResString(ApplicationServeur_RS_MenuCreerService)},
        {C::SupprimerService, LoadResString(ApplicationServeur_RS_MenuSupprimerService)},
        {C::SupprimerTousServices,
         Format(LoadResString(ApplicationServeur_RS_MenuSupprimerServices), {GetNomApplicationAffiche()})},
        {C::ExporterFichierTexte, LoadResString(ApplicationServeur_RS_MenuExportTexte)},
    };
    auto liste = std::make_unique<TListeEntreesMenuPlanning>();
    int position = 0;
    // Positions start at 1 and separators use one up too: OuvrirPlanning is 3, the separator after
    // it 4 and OuvrirBase 5. Inserting an entry shifts the positions of those that follow.
    for (const auto& [commande, libelle] : entrees) liste->push_back({commande, ++position, libelle});
    // Stored only once complete, so a failure while loading a label leaves no half-built menu
    // behind.
    FMenuContextuel = std::move(liste);
    return *FMenuContextuel;
}

// Must be called from within a catch handler: the bare throw raises the current exception again to
// find its type, and with none in flight the process would terminate. The journaled text is class,
// message and address, such as "runtime_error - disk full - 12AB34CD". The handler for bad_alloc
// stands before the one for std::exception, its base, which would otherwise take it.
void TApplicationServeur::SurExceptionApplication() {
    QString texte;
    try {
        throw;
    } catch (const EAbort&) {
        // An abort is the user's own choice: nothing to report.
        return;
    } catch (const Exception& e) {
        // The text is journaled below.
        texte = QString::fromLatin1(e.ClassName()) + QStringLiteral(" - ") + e.Message() +
                QStringLiteral(" - ") + AdresseExceptionServeur(&e);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The text is journaled below.
        texte = NomClasseExceptionServeur(typeid(e)) + QStringLiteral(" - ") +
                QString::fromLocal8Bit(e.what()) + QStringLiteral(" - ") + AdresseExceptionServeur(&e);
    } catch (...) {
        // The text is journaled below.
        texte = QStringLiteral("Exception - ") + LoadResString(SysConst_SOperationAborted) +
                QStringLiteral(" - ") + AdresseExceptionServeur(nullptr);
    }
    Journaliser(LoadResString(PrioriteErreur), LoadResString(ApplicationServeur_RS_ExceptionCourt), texte);
}

// Also to be called from a catch handler, for the same reason. The journal is used only between
// the moment Initialiser sets the flag and the one Finaliser clears it; outside that span, or with
// an application of another type, the exception goes to TraiterExceptionCourante.
void TApplicationServeur::TraiterExceptionApplication() {
    auto* app = dynamic_cast<TApplicationServeur*>(TInstanceApplicationKestrany::Instance());
    try {
        if (app && app->FGestionnaireExceptionInstalle)
            app->SurExceptionApplication();
        else
            TraiterExceptionCourante();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // reporting never ends the loop
    }
}

// Throws when the current application is of another type, so callers get a usable reference and
// have no null to test.
TApplicationServeur& GetApplicationServeur() {
    auto* app = dynamic_cast<TApplicationServeur*>(&ApplicationCourante());
    if (!app) throw EInvalidCast(SysConst_SInvalidCast);
    return *app;
}

// Less strict than GetApplicationServeur: an application of any class derived from TApplicationOV
// will do.
TApplicationOV& GetApplicationOV() {
    auto* app = dynamic_cast<TApplicationOV*>(&ApplicationCourante());
    if (!app) throw EInvalidCast(SysConst_SInvalidCast);
    return *app;
}

namespace {
// Made on first use, so an extension can be installed from any point of the start, whatever the
// order in which static objects are built.
std::unique_ptr<IExtensionFenetreServeur>& ExtensionFenetreProcessus() {
    static std::unique_ptr<IExtensionFenetreServeur> extension;
    return extension;
}
}  // namespace

// Takes ownership and destroys the extension installed before, so pointers obtained earlier from
// ExtensionFenetreServeur must not be used after this. To have the window's message handler,
// install it before Initialiser, which asks for it only on its first call. A null argument makes
// the process headless.
void InstallerExtensionFenetreServeur(std::unique_ptr<IExtensionFenetreServeur> AExtension) {
    ExtensionFenetreProcessus() = std::move(AExtension);
}

// The pointer stays owned by the process, so callers must not delete it.
IExtensionFenetreServeur* ExtensionFenetreServeur() {
    return ExtensionFenetreProcessus().get();
}

// Registers the object as the process's instance before handing it out, so that
// TraiterExceptionApplication can find it from the start.
TApplicationServeur* CreerApplicationServeur() {
    TApplicationServeur* app = CreerApplication<TApplicationServeur>();
    app->EnregistrerCommeInstance();
    return app;
}

}  // namespace orv
