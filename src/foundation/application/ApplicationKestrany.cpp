/*
 * Drives a program from its command line to its exit code. Executer runs the command line,
 * Initialiser, Lancer, the message loop and Finaliser in that order, and turns failures into code
 * 1. The loop alternates Qt events with the application's services until FTermine is set; signals,
 * the service object and a failed start all set it through Terminer. The rest installs or removes
 * the system service, chooses the data and temporary folders, and holds the one registered
 * instance.
 */
#include "foundation/application/ApplicationKestrany.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>
#include <QThread>
#include <thread>

#include "foundation/application/ArretDemande.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/application/ServicesApplication.h"
#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "platform/DossiersStandard.h"
#include "platform/Fichiers.h"
#include "platform/SignalPipe.h"

namespace orv {

Q_LOGGING_CATEGORY(lcApplication, "orv.application")

namespace {

// Not owned by this pointer alone: the destructor clears it when the registered object is
// destroyed by other means than Liberer.
TApplicationKestrany* g_instance = nullptr;

// The constructor runs before Initialiser may create the Qt application, and Qt cannot give the
// path without one; the platform answers in that case.
QString CheminExecutable() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return platform::CheminExecutable();
}

// Leaves exactly one slash at the end: "/a//" gives "/a/", "/" stays as it is, and an empty text
// becomes "/".
QString AvecSeparateur(QString dossier) {
    while (dossier.size() > 1 && dossier.endsWith(u'/')) dossier.chop(1);
    return dossier.endsWith(u'/') ? dossier : dossier + u'/';
}

}  // namespace

// --- The application ---

TApplicationKestrany::TApplicationKestrany()
    : TObjetInterfacable(false),
      FGestionnaireEvenements(std::make_unique<TMulticastEventsManager>()),
      FSurPremierMessage(std::make_unique<TMulticastEvent<TNotifyEvent>>()) {
    const QString exe = CheminExecutable();
    NomProgramme = TPath::NomSansDerniereExtension(exe);
    EstSurDisqueDistant = !exe.isEmpty() && TKXPartition::EstDisqueDistant(exe.left(exe.lastIndexOf(u'/')));
}

TApplicationKestrany::~TApplicationKestrany() {
    // An application that was never registered must not clear the pointer to the one that was.
    if (g_instance == this) g_instance = nullptr;
    RetirerContexteProcessus(this);
    FSignaux.reset();  // everything Qt goes before the Qt application made here
    FContexteInactivite.reset();
    FSurPremierMessage.reset();
    FGestionnaireEvenements.reset();
    FApplicationPropre.reset();
}

void TApplicationKestrany::TerminerCreation() {
    InitialiserIdentite();
}

void TApplicationKestrany::AfficherMessage(const QString&, const QString& message) {
    qCInfo(lcApplication).noquote() << message;
}

void TApplicationKestrany::EnregistrerCommeInstance() {
    TInstanceApplicationKestrany::Enregistrer(this);
}

// The service accessors from here on keep no copy: they read and write the object given by
// ServiceNT(), the same one handed to TServiceControlManager. Values meant for an installation
// must therefore be set before InstallerServiceNT.
QString TApplicationKestrany::IdentifiantServiceNT() {
    return ServiceNT().Identifiant();
}
void TApplicationKestrany::SetIdentifiantServiceNT(const QString& v) {
    ServiceNT().SetIdentifiant(v);
}
QString TApplicationKestrany::TitreServiceNT() {
    return ServiceNT().Titre();
}
void TApplicationKestrany::SetTitreServiceNT(const QString& v) {
    ServiceNT().SetTitre(v);
}
QString TApplicationKestrany::DescriptionServiceNT() {
    return ServiceNT().Description();
}
void TApplicationKestrany::SetDescriptionServiceNT(const QString& v) {
    ServiceNT().SetDescription(v);
}
QString TApplicationKestrany::ParametresServiceNT() {
    return ServiceNT().ParametresLigneDeCommande();
}
void TApplicationKestrany::SetParametresServiceNT(const QString& v) {
    ServiceNT().SetParametresLigneDeCommande(v);
}
QString TApplicationKestrany::GroupeServiceNT() {
    return ServiceNT().Groupe();
}
void TApplicationKestrany::SetGroupeServiceNT(const QString& v) {
    ServiceNT().SetGroupe(v);
}
bool TApplicationKestrany::ServiceNTEstInstalle() {
    return TServiceControlManager::ServiceNTEstInstalle(ServiceNT());
}
int TApplicationKestrany::EtatServiceNT() {
    return TServiceControlManager::EtatDuServiceNT(ServiceNT());
}

namespace {
QString LibelleApplication() {
    try {
        if (auto info = InformationApplication()) return info->NomProduitGenre();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A name for display only: empty when the product cannot tell it.
    }
    return QString();
}

void RapporterService(const QString& rapport, const char16_t* interrupteur) {
    QString valeur;
    // The switch named by the caller makes the command silent, for success and failure alike; its
    // value is not looked at.
    if (TCmdLine::ValeurParam(QString::fromUtf16(interrupteur), valeur)) return;
    MessageSimple(true, rapport, QString(), MS_Information, MS_BoutonsOK);
}
}  // namespace

void TApplicationKestrany::InstallerServiceNT() {
    InstallerServiceNTNomme(LibelleApplication());
}

void TApplicationKestrany::InstallerServiceNTNomme(const QString& nom) {
    const bool ok = TServiceControlManager::InstallerServiceNT(ServiceNT());
    // Signalled before the report and apart from it, since the report may be silenced by the
    // switch.
    if (!ok) SignalerEchecCommande();
    RapporterService(
        ok ? Format(LoadResString(KxAppli_RS_ServiceInstalle), {nom}) : LoadResString(KxAppli_RS_Renouveler),
        u"install");
}

void TApplicationKestrany::DesinstallerServiceNT() {
    DesinstallerServiceNTNomme(LibelleApplication());
}

void TApplicationKestrany::DesinstallerServiceNTNomme(const QString& nom) {
    const bool ok = TServiceControlManager::DesinstallerServiceNT(ServiceNT());
    if (!ok) SignalerEchecCommande();
    RapporterService(ok ? Format(LoadResString(KxAppli_RS_ServiceDesinstalle), {nom})
                        : LoadResString(KxAppli_RS_Renouveler),
                     u"uninstall");
}

// Call it only from inside a catch block: it rethrows the exception being handled to sort it by
// type, and a bare throw with none in flight ends the process. Memory exhaustion is passed on to
// the caller; the other exceptions end here as a box, a log line or nothing.
void TApplicationKestrany::TraiterExceptionCourante() {
    QString message;
    try {
        throw;
    } catch (const EAbort&) {
        // An abort is the user's own choice: nothing to report.
        return;
    } catch (const Exception& e) {
        // The message is shown or logged below.
        message = e.Message();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The message is shown or logged below.
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // The message is shown or logged below.
        message = LoadResString(SysConst_SOperationAborted);
    }
    // An exception raised with an empty message is dropped silently, like an abort.
    if (message.isEmpty()) return;
    try {
        // With no message handler in place there is nobody to show a box, so the text goes to the
        // log.
        if (PileGestionMessageSimple())
            MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK, nullptr, false, true);
        else
            qCWarning(lcApplication).noquote() << message;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Reporting must never end the loop.
    }
}

namespace {
// Shows why the start failed, through the handlers when there are some.
void SignalerEchecDemarrage(const QString& message) {
    if (message.isEmpty()) return;
    try {
        if (PileGestionMessageSimple())
            MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK, nullptr, false, true);
        else
            qCCritical(lcApplication).noquote() << message;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The report of a failure must not raise past the message loop.
    }
}
}  // namespace

// The innermost try covers the start, the middle one adds the loop, and the outer one adds
// Finaliser. A failure caught in the first two therefore still reaches Finaliser, which undoes a
// partial start. std::bad_alloc crosses all three and leaves the method without that step.
int TApplicationKestrany::Executer() {
    int code = 0;
    try {
        // A non-zero answer means the command line was the whole job: nothing has been
        // initialised, so the loop and Finaliser are skipped. The exit code is 1 only if the
        // command signalled a failure.
        if (TraiterLigneDeCommande() != 0) return FEchecCommande ? 1 : 0;
        try {
            try {
                Initialiser();
                Lancer();
                // The service is ready once started: systemd learns it now, and stop
                // requests go through the service object from here on.
                if (EstLanceEnService()) {
                    FSignaux.reset();
                    ServiceNT().Demarrer();
                }
            } catch (const EAbort&) {
                // An abort ends the start without a message.
                code = 1;
                Terminer();
            } catch (const Exception& e) {
                // A failed start is reported and ends the program with code 1.
                code = 1;
                SignalerEchecDemarrage(e.Message());
                Terminer();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& e) {
                // A failed start is reported and ends the program with code 1.
                code = 1;
                SignalerEchecDemarrage(QString::fromLocal8Bit(e.what()));
                Terminer();
            }
            // Also after a failed start: the loop then ends at once.
            BoucleMessages();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The program's exit code tells the failure; nothing may leave main.
            code = 1;
        }
        Finaliser();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The program's exit code tells the failure; nothing may leave main.
        code = 1;
    }
    return code;
}

void TApplicationKestrany::Initialiser() {
    // Counts nested calls, each to be matched by one Finaliser; only the first sets things up.
    // Counting before the work lets Finaliser clean up even when the set-up raises halfway.
    ++FNiveau;
    if (FNiveau != 1) return;
    if (!QCoreApplication::instance()) {
        // Qt keeps references to argc and argv for as long as the application object lives, so
        // they must be static rather than local. An application object already made by the program
        // is used as it is.
        static int argc = 1;
        static char nom[] = "orvelane";
        static char* argv[] = {nom, nullptr};
        FApplicationPropre = std::make_unique<TApplicationPlateforme<QCoreApplication>>(argc, argv);
    }
    InstallerGestionnaireAssertion();
    // Assertion boxes go through the message handlers like every other message.
    DefinirAfficheurBoiteMessage(
        [](const QString& titre, const QString& texte, uint32_t flags, const TypeNomsBoutons*) -> int32_t {
            // The stop icon wins over the question icon; neither gives 0.
            const int genre = (flags & boite::MB_ICONSTOP) ? 3 : (flags & boite::MB_ICONQUESTION) ? 1 : 0;
            // The low four bits hold the button set. Only a lone OK is told apart; every other set
            // is shown with the same value, 3.
            const int boutons = (flags & 0xF) == boite::MB_OK ? 8 : 3;
            return MessageSimple(true, texte, titre, genre, boutons, nullptr, false, true);
        });
    // This captures the application, so Finaliser must empty it again.
    ServiceNT().DemandeArret = [this] { Terminer(); };
    // SIGTERM and SIGINT end the loop in order (the service object takes them over once
    // the service has started).
    FSignaux = std::make_unique<platform::SignalPipe>([this](int) { Terminer(); });
    // The idle notification: the dispatcher is about to wait for the next event.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) {
        // The connection lives as long as this context object: resetting it, in Finaliser or the
        // destructor, disconnects the lambda that captures the application.
        FContexteInactivite = std::make_unique<QObject>();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FContexteInactivite.get(),
                         [this] { SurInactivite(); });
    }
}

void TApplicationKestrany::SurInactivite() {
    // Runs inside a signal of Qt's dispatcher, which is not made for exceptions passing through
    // it, so service errors are reported on the spot.
    try {
        TServicesApplication::Invoquer(S_OnIdle);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        TraiterExceptionCourante();
    }
}

void TApplicationKestrany::Finaliser() {
    // Lowers the level on leaving, even when a closing handler raises, and never below 0. Doing it
    // last keeps both tests on FNiveau valid: after two calls to Initialiser, the first Finaliser
    // only goes from 2 to 1, and the second one does the work.
    struct Decompte {
        int& n;
        ~Decompte() {
            if (n > 0) --n;
        }
    } decompte{FNiveau};
    if (FNiveau == 1 && QCoreApplication::instance()) {
        // Comes first, so that handlers of the closing still find the signals, the message display
        // and the service link in place.
        GestionnaireEvenements().Event<TNotifFermetureApplication>().Diffuser();
        if (EstLanceEnService()) ServiceNT().Arreter();  // tells systemd, unless a stop is under way
        FContexteInactivite.reset();
        FSignaux.reset();
        ServiceNT().DemandeArret = {};
        DefinirAfficheurBoiteMessage({});
        RetirerGestionnaireAssertion();
    }
    // Outside the block above because the service thread must stop even when no Qt application
    // exists.
    if (FNiveau == 1) ServiceNT().ArreterThreadService();
}

namespace {

// Set and read in the main thread only.
std::function<void()>& SurArretDemande() {
    // A local static is built on first use, so the hook can be set from another file's static
    // initialisation.
    static std::function<void()> s_surArret;
    return s_surArret;
}

}  // namespace

void DefinirSurArretDemande(std::function<void()> ASurArret) {
    SurArretDemande() = std::move(ASurArret);
}

void TApplicationKestrany::Terminer() {
    // Set before the wake-up, so that the loop finds it when its wait returns. Without a Qt
    // application the flag alone is enough.
    FTermine = true;
    auto* app = QCoreApplication::instance();
    if (!app) return;
    // Queued, so the stop hook runs in the thread of the Qt application object, not inside the
    // caller.
    QMetaObject::invokeMethod(
        app,
        [] {
            // Works on a copy: a hook that replaces itself through DefinirSurArretDemande does not
            // destroy the function being run.
            if (const std::function<void()> surArret = SurArretDemande()) surArret();
        },
        Qt::QueuedConnection);
    // A loop blocked waiting for events would not see the flag; wakeUp can be called from any
    // thread.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread())) dispatcher->wakeUp();
}

// One turn of the loop: waiting events, then the services, then, if asked, a wait for the next
// event. The flag is tested after each of the first two steps because either may call Terminer,
// and the turn must not then go on to block.
void TApplicationKestrany::TraiterMessages(bool attendre) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (FTermine) return;
    TServicesApplication::Invoquer(S_Defaut);
    if (FTermine || !attendre) return;
    // Just before this blocks, the dispatcher emits the signal that triggers SurInactivite.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// An exception in one turn is reported and the loop carries on; only FTermine ends it. If the very
// first turn raises, the first-message event waits for the next turn that succeeds.
void TApplicationKestrany::BoucleMessages() {
    bool premier = true;
    while (!FTermine) {
        try {
            TraiterMessages(true);
            if (premier) {
                premier = false;  // never fired again, even when a handler raised
                FSurPremierMessage->Diffuser(this);
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            TraiterExceptionCourante();
        }
    }
    try {
        // The services get one last turn after the stop request, also when the loop never ran. An
        // error here is reported so that Arreter is still reached.
        TServicesApplication::Invoquer(S_Defaut);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        TraiterExceptionCourante();
    }
    TServicesApplication::Arreter();
}

// Builds the path from the program name, the major version and the class name: under "/r", program
// "p" at major 3 gets "/r/Kestrany/p-3-" followed by the class name and a slash. Another major
// version therefore uses another folder. The path is returned whether or not the folders could be
// created.
QString TApplicationKestrany::SousDossierApplication(QString racine, uint32_t APermissions) {
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    QString dossier = AvecSeparateur(racine) + QStringLiteral("Kestrany");
    systeme.CreerDossier(dossier, APermissions, erreur);
    int majeur = 0;
    try {
        if (auto info = InformationApplication()) {
            const TypeVersion v = info->GetVersion();
            majeur = v.VersionMajeure();
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Without a version the folder takes major 0.
    }
    dossier += u'/' + NomProgramme + u'-' + QString::number(majeur) + u'-' + ClassName();
    systeme.CreerDossier(dossier, APermissions, erreur);
    return dossier + u'/';
}

QString TApplicationKestrany::GetRepertoireDonnees() {
    // The data folder holds bases, journals, traces and settings: the program's user's alone.
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    QString dossier;
    // First choice wins: a non-empty datadir value, then the service's folder, then the user's
    // data folder. The first two are used as they stand, without the subfolder for product and
    // version.
    if (TCmdLine::ValeurParam(QStringLiteral("datadir"), dossier) && !dossier.isEmpty()) {
        // Made absolute so that a later change of the working directory does not move the data.
        dossier = platform::CheminAbsolu(dossier);
        systeme.CreerDossiers(dossier, platform::cDroitsDossierPrive, erreur);
        return AvecSeparateur(dossier);
    }
    if (EstLanceEnService()) {
        dossier = QStringLiteral("/var/lib/") + NomProgramme;
        systeme.CreerDossiers(dossier, platform::cDroitsDossierPrive, erreur);
        return AvecSeparateur(dossier);
    }
    QString racine = platform::DossierUtilisateur(platform::DossierStandard::Donnees);
    // Without a user data folder the temporary one serves as root, still with the private
    // permissions asked for below.
    if (racine.isEmpty()) racine = platform::DossierTemporaire();
    systeme.CreerDossiers(racine, platform::cDroitsDossierPrive, erreur);
    return SousDossierApplication(racine, platform::cDroitsDossierPrive);
}

QString TApplicationKestrany::GetRepertoireTemporaire() {
    const QString racine = platform::DossierTemporaire();
    if (racine.isEmpty()) return QStringLiteral("/");
    return SousDossierApplication(racine, 0777);
}

// --- Registration ---

TApplicationKestrany* TInstanceApplicationKestrany::Instance() {
    return g_instance;
}

void TInstanceApplicationKestrany::Enregistrer(TApplicationKestrany* app) {
    // The first registration holds; later ones are ignored until the instance is released or
    // destroyed.
    if (g_instance) return;
    g_instance = app;
    DefinirContexteProcessus(app);
}

void TInstanceApplicationKestrany::Liberer() {
    // The pointer is emptied before the object is released, so code run during its destruction no
    // longer finds it through Instance.
    TObjetInterfacable::Liberer(std::exchange(g_instance, nullptr));
}

// For callers that need an application: raises when none is registered, where Instance answers
// null.
TApplicationKestrany& ApplicationCourante() {
    if (!g_instance) throw Exception(KxAppli_RS_NonInitialisee);
    return *g_instance;
}

}  // namespace orv
