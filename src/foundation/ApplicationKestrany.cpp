/*
 * Runs the life of the application: it creates a QCoreApplication when there is none, starts,
 * loops over events, and closes down, turning failures into an exit code. Executer drives it all,
 * from command line to Initialiser, Lancer, BoucleMessages and Finaliser, while Terminer only
 * raises FTermine, which the loop watches. Exceptions met in the loop are reported through a stack
 * of message handlers reachable from the main thread alone, or else logged. The rest finds the
 * executable, its arguments and its data folders, with /proc as the source before Qt has an
 * application object, and keeps the single registered instance in g_instance.
 */
#include "foundation/ApplicationKestrany.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <thread>

#include "foundation/Extensions.h"
#include "foundation/InformationApplication.h"
#include "foundation/ServicesApplication.h"

namespace orv {

Q_LOGGING_CATEGORY(lcApplication, "orv.application")

namespace {

// Static initialisation runs on the main thread: the reference when no QCoreApplication
// exists yet.
const std::thread::id g_threadPrincipal = std::this_thread::get_id();

// Set by Enregistrer, and cleared by Liberer or by the destructor of the registered object. This
// pointer owns nothing by itself.
TApplicationKestrany* g_instance = nullptr;

QString CheminExecutable() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// The kernel separates the arguments in /proc/self/cmdline with zero bytes. Empty pieces are
// dropped, so an argument given as "" is absent from the fallback list.
QStringList Arguments() {
    if (QCoreApplication::instance()) return QCoreApplication::arguments();
    QStringList args;
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& a : f.readAll().split('\0'))
            if (!a.isEmpty()) args << QString::fromLocal8Bit(a);
    return args;
}

// Value of "-switch value" (or "/switch"), among the parameters before "--".
bool ValeurParametre(const QString& nom, QString& valeur) {
    const QStringList args = Arguments();
    for (qsizetype i = 0; i < args.size() && args[i] != QLatin1String("--"); ++i)
        if (args[i] == u'-' + nom || args[i] == u'/' + nom) {
            // A switch found at the end, or just before "--", gives true with an empty value, so
            // callers must test both. The first match wins, and the word after it is taken even
            // when it starts with a dash.
            valeur = (i + 1 < args.size() && args[i + 1] != QLatin1String("--")) ? args[i + 1] : QString();
            return true;
        }
    return false;
}

// Leaves exactly one slash at the end: "/data//" becomes "/data/", "/" stays as it is, and an
// empty path becomes "/".
QString AvecSeparateur(QString dossier) {
    while (dossier.size() > 1 && dossier.endsWith(u'/')) dossier.chop(1);
    return dossier.endsWith(u'/') ? dossier : dossier + u'/';
}

bool EstSystemeFichiersDistant(const QString& dossier) {
    static const QByteArrayList distants{"nfs",   "nfs4",       "cifs", "smb3", "smbfs",
                                         "sshfs", "fuse.sshfs", "9p",   "afs"};
    QStorageInfo info(dossier);
    return info.isValid() && distants.contains(info.fileSystemType());
}

}  // namespace

// --- Simple messages ---

TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* premier)
    : TObjetInterfacable(true) {
    if (premier) FPile.emplace_back(premier);
}

// Only the top handler is asked. With an empty stack the answer is MS_ReponseOui, so callers go on
// as if the user had agreed.
int TPileGestionMessageSimple::Message(bool afficher, const QString& message, const QString& titre, int genre,
                                       int boutons, int option, bool option2, bool option3) {
    if (FPile.empty()) return MS_ReponseOui;
    // The local Ref holds the handler for the whole call, even if the handler is popped while it
    // runs.
    Ref<IGestionMessageSimple> haut = FPile.back();
    return haut->Message(afficher, message, titre, genre, boutons, option, option2, option3);
}

void TPileGestionMessageSimple::MessageTemporise(const QString& message, const QString& titre, int delaiMs,
                                                 int genre, int boutons, bool option) {
    if (FPile.empty()) return;
    Ref<IGestionMessageSimple> haut = FPile.back();
    haut->MessageTemporise(message, titre, delaiMs, genre, boutons, option);
}

void TPileGestionMessageSimple::Empiler(IGestionMessageSimple* gestion) {
    FPile.emplace_back(gestion);
}

void TPileGestionMessageSimple::Depiler() {
    if (FPile.empty()) return;
    Ref<IGestionMessageSimple> retire = std::move(FPile.back());  // released once the stack is whole
    FPile.pop_back();
}

int TGestionMessageSimpleNonInteractif::Message(bool afficher, const QString& message, const QString& titre,
                                                int genre, int, int, bool, bool) {
    if (afficher) {
        const QString texte = titre.isEmpty() ? message : titre + QStringLiteral(" : ") + message;
        if (genre == MS_Erreur)
            qCWarning(lcApplication).noquote() << texte;
        else
            qCInfo(lcApplication).noquote() << texte;
    }
    // Nobody is there to choose, so the answer depends on genre alone and is the same whether or
    // not the text was logged.
    return (genre == 3 || genre == 4) ? MS_ReponseOK : MS_ReponseOui;
}

void TGestionMessageSimpleNonInteractif::MessageTemporise(const QString& message, const QString& titre, int,
                                                          int genre, int boutons, bool) {
    Message(true, message, titre, genre, boutons, 0, false, false);
}

// Once Qt has its application object, the thread that object belongs to is the main one; before
// that, the thread recorded at static initialisation decides.
bool EstThreadPrincipal() {
    if (auto* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_threadPrincipal;
}

// Empty outside the main thread, so handlers are never reached from a worker. MessageSimple then
// answers MS_ReponseOui and the text is not shown.
Ref<IPileGestionMessageSimple> PileGestionMessageSimple() {
    if (!EstThreadPrincipal()) return {};
    return ExtensionEnregistree<IPileGestionMessageSimple>();
}

int MessageSimple(bool afficher, const QString& message, const QString& titre, int genre, int boutons,
                  int option, bool option2, bool option3) {
    Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple();
    if (!pile) return MS_ReponseOui;
    return pile->Message(afficher, message, titre, genre, boutons, option, option2, option3);
}

void MessageSimpleTemporise(const QString& message, const QString& titre, int delaiMs, int genre, int boutons,
                            bool option) {
    if (Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple())
        pile->MessageTemporise(message, titre, delaiMs, genre, boutons, option);
}

// --- The application ---

TApplicationKestrany::TApplicationKestrany()
    : TObjetInterfacable(false),
      FGestionnaireEvenements(std::make_unique<TMulticastEventsManager>()),
      FSurPremierMessage(std::make_unique<TMulticastEvent<TNotifyEvent>>()) {
    // The path is read without needing a QCoreApplication, which Initialiser may create only
    // later. An empty path leaves EstSurDisqueDistant false without querying any file system.
    const QString exe = CheminExecutable();
    NomProgramme = QFileInfo(exe).completeBaseName();
    EstSurDisqueDistant = !exe.isEmpty() && EstSystemeFichiersDistant(QFileInfo(exe).absolutePath());
}

// The idle context goes first, because its connection calls back into this object. The application
// object goes last, so that the event members are released while Qt is still up.
TApplicationKestrany::~TApplicationKestrany() {
    if (g_instance == this) g_instance = nullptr;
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

bool TApplicationKestrany::EstLanceEnService() {
    for (const QString& a : Arguments())
        if (a.compare(QLatin1String("-svc"), Qt::CaseInsensitive) == 0 ||
            a.compare(QLatin1String("/svc"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// To be called from inside a catch block only: the bare throw below raises the current exception
// again to sort it by type, and with none in flight it would end the process. EAbort is dropped
// silently, and so is an empty message.
void TApplicationKestrany::TraiterExceptionCourante() {
    QString message;
    try {
        throw;
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = LoadResString(SysConst_SOperationAborted);
    }
    if (message.isEmpty()) return;
    try {
        if (PileGestionMessageSimple())
            MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK, 0, false, true);
        else
            qCWarning(lcApplication).noquote() << message;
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
            MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK, 0, false, true);
        else
            qCCritical(lcApplication).noquote() << message;
    } catch (...) {
    }
}
}  // namespace

// Returns 0 or 1. A command line that was fully handled ends the run with 0 before anything is
// initialised. A known exception during the start is reported and followed by Terminer; an
// exception of another type skips the loop, but Finaliser still runs.
int TApplicationKestrany::Executer() {
    int code = 0;
    try {
        if (TraiterLigneDeCommande() != 0) return 0;
        try {
            try {
                Initialiser();
                Lancer();
                // Readiness is announced only after Initialiser and Lancer have both returned, so
                // a failed start is never signalled as ready.
                if (EstLanceEnService()) SignalerServicePret();
            } catch (const EAbort&) {
                code = 1;
                Terminer();
            } catch (const Exception& e) {
                code = 1;
                SignalerEchecDemarrage(e.Message());
                Terminer();
            } catch (const std::exception& e) {
                code = 1;
                SignalerEchecDemarrage(QString::fromLocal8Bit(e.what()));
                Terminer();
            }
            // Also after a failed start: the loop then ends at once.
            BoucleMessages();
        } catch (...) {
            code = 1;
        }
        Finaliser();
    } catch (...) {
        code = 1;
    }
    return code;
}

// Calls may nest: FNiveau counts them and only the first does the work. Each call is matched by
// one Finaliser.
void TApplicationKestrany::Initialiser() {
    ++FNiveau;
    if (FNiveau != 1) return;
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv for its whole life, so they are
        // static rather than local.
        static int argc = 1;
        static char nom[] = "orvelane";
        static char* argv[] = {nom, nullptr};
        FApplicationPropre = std::make_unique<TApplicationPlateforme<QCoreApplication>>(argc, argv);
    }
    // The idle notification: the dispatcher is about to wait for the next event.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) {
        // Serves as the context of the connection: destroying this object cuts the link, which is
        // how Finaliser and the destructor stop the idle calls.
        FContexteInactivite = std::make_unique<QObject>();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FContexteInactivite.get(),
                         [this] { SurInactivite(); });
    }
}

// Called from a Qt signal, through which an exception must not pass, so everything is caught here.
void TApplicationKestrany::SurInactivite() {
    try {
        TServicesApplication::Invoquer(S_OnIdle);
    } catch (...) {
        TraiterExceptionCourante();
    }
}

void TApplicationKestrany::Finaliser() {
    // Lowers the level on every way out, including the early return and an exception from a
    // handler. The test below therefore still sees the level before the decrease, and only the
    // outermost call broadcasts the closing.
    struct Decompte {
        int& n;
        ~Decompte() {
            if (n > 0) --n;
        }
    } decompte{FNiveau};
    if (FNiveau != 1 || !QCoreApplication::instance()) return;
    GestionnaireEvenements().Event<TNotifFermetureApplication>().Diffuser();
    FContexteInactivite.reset();
}

void TApplicationKestrany::Terminer() {
    FTermine = true;
    // The loop may be asleep in WaitForMoreEvents; waking the dispatcher lets it return and see
    // FTermine.
    if (auto* app = QCoreApplication::instance())
        if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread())) dispatcher->wakeUp();
}

// One pass: pending events, then the S_Defaut services, then a wait for new events if asked.
// FTermine is tested after each step because an event or a service may have called Terminer, and
// waiting would then delay the end.
void TApplicationKestrany::TraiterMessages(bool attendre) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (FTermine) return;
    TServicesApplication::Invoquer(S_Defaut);
    if (FTermine || !attendre) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplicationKestrany::BoucleMessages() {
    bool premier = true;
    while (!FTermine) {
        try {
            TraiterMessages(true);
            if (premier) {
                premier = false;  // never fired again, even when a handler raised
                // Reached after the first pass that did not raise; a pass that raised leaves
                // premier set, so the next one tries again. If FTermine was set before the loop,
                // this notification is not sent.
                FSurPremierMessage->Diffuser(this);
            }
        } catch (...) {
            TraiterExceptionCourante();
        }
    }
    // The services get one last S_Defaut call after the loop, guarded so that an exception there
    // still lets them be stopped.
    try {
        TServicesApplication::Invoquer(S_Defaut);
    } catch (...) {
        TraiterExceptionCourante();
    }
    TServicesApplication::Arreter();
}

// Builds the folder in two steps since mkdir creates one level at a time. With racine "/tmp",
// program "demo" and major version 3, the result is "/tmp/Kestrany/demo-3-" followed by
// NomClasse() and a slash. The major number stays 0 when the version is absent or reading it
// fails.
QString TApplicationKestrany::SousDossierApplication(QString racine) {
    QString dossier = AvecSeparateur(racine) + QStringLiteral("Kestrany");
    QDir().mkdir(dossier);
    int majeur = 0;
    try {
        if (auto info = InformationApplication()) {
            const TypeVersion v = info->GetVersion();
            if (!v.Numeros.empty()) majeur = v.Numeros.front();
        }
    } catch (...) {
    }
    dossier += u'/' + NomProgramme + u'-' + QString::number(majeur) + u'-' + QString::fromLatin1(NomClasse());
    QDir().mkdir(dossier);
    return dossier + u'/';
}

// The first source that applies wins: a non-empty datadir parameter, then /var/lib for a service,
// then the user's data location, or the temporary folder if there is none. Only the last case adds
// the versioned subfolder. The folder is created on the way and the path ends with a slash.
QString TApplicationKestrany::GetRepertoireDonnees() {
    QString dossier;
    if (ValeurParametre(QStringLiteral("datadir"), dossier) && !dossier.isEmpty()) {
        dossier = QDir(dossier).absolutePath();
        QDir().mkpath(dossier);
        return AvecSeparateur(dossier);
    }
    if (EstLanceEnService()) {
        dossier = QStringLiteral("/var/lib/") + NomProgramme;
        QDir().mkpath(dossier);
        return AvecSeparateur(dossier);
    }
    QString racine = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (racine.isEmpty()) racine = QDir::tempPath();
    QDir().mkpath(racine);
    return SousDossierApplication(racine);
}

QString TApplicationKestrany::GetRepertoireTemporaire() {
    const QString racine = QDir::tempPath();
    if (racine.isEmpty()) return QStringLiteral("/");
    return SousDossierApplication(racine);
}

// --- Registration ---

TApplicationKestrany* TInstanceApplicationKestrany::Instance() {
    return g_instance;
}

void TInstanceApplicationKestrany::Enregistrer(TApplicationKestrany* app) {
    // The first registration stands; later ones are ignored until the pointer is cleared.
    if (!g_instance) g_instance = app;
}

void TInstanceApplicationKestrany::Liberer() {
    // The pointer is emptied before the object is released, so code run during the release no
    // longer finds an instance.
    TObjetInterfacable::Liberer(std::exchange(g_instance, nullptr));
}

TApplicationKestrany& ApplicationCourante() {
    if (!g_instance) throw Exception(KxAppli_RS_NonInitialisee);
    return *g_instance;
}

}  // namespace orv
