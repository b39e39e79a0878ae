/*
 * Tests the server at two levels. The ServeurProgramme tests start the real binary as a child
 * process and watch its exit code, error output, signals and systemd notifications. The
 * ApplicationServeur tests drive TApplicationServeur inside the test process, usually through
 * Initialiser, Lancer and Finaliser, and replace parts of it through the hooks of Composition().
 * The registered extensions, the window extension, the command line and the folders are
 * process-wide, so guards and explicit resets put them back for the tests that follow.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "basefiles/TransfertFlux.h"
#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/Traces.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/ends/Serveur.h"
#include "network/services/GestionModeExclusif.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "placement/model/JournalOperationsCours.h"
#include "platform/ServiceManager.h"
#include "platform/Shell.h"
#include "server/ApplicationServeur.h"
#include "server/ExtensionFenetreServeur.h"
#include "server/fenetre/ExtensionFenetre.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/Isolation.h"
#include "ui/kit/controls/Hints.h"
#include "ui/kit/controls/MonsieurFiche.h"
#include "ui/kit/skin/CacheImages.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/workspace/FicheSelection.h"

using namespace orv;

namespace {

// True once the process catches the signal, i.e. its handler is installed.
bool SignalIntercepte(qint64 pid, int signo) {
    QFile f(QString("/proc/%1/status").arg(pid));
    // A process that is already gone has no status file; the answer is then false and the caller's
    // wait runs to its limit.
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The kernel gives the mask in hexadecimal after the seven characters "SigCgt:", with signal n
    // in bit n - 1. SIGTERM is 15, so it is bit 14 (0x4000); SIGINT is 2, so it is bit 1 (0x2).
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith("SigCgt:"))
            return (ligne.mid(7).trimmed().toULongLong(nullptr, 16) >> (signo - 1)) & 1;
    return false;
}

// Polls about every 10 ms and returns false once more than ms milliseconds have gone by. The
// condition is tested before the clock, so one that already holds succeeds whatever the limit. The
// sleep blocks the thread and no Qt events are processed meanwhile, so the condition must not
// depend on them.
bool Attendre(const std::function<bool()>& condition, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

QProcessEnvironment Environnement() {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // If the tests themselves run under systemd, the child would inherit this socket and send its
    // state to the wrong listener.
    env.remove("NOTIFY_SOCKET");
    return env;
}

}  // namespace

TEST(ServeurProgramme, ServiceCommandLineReportsAMissingValueAndFails) {
    QTemporaryDir donnees;
    QProcess p;
    p.setProcessEnvironment(Environnement());
    // "-Identifiant" has its value but "NomApplication" is not given at all, and that is the name
    // the error output must carry, in UTF-8.
    p.start(ORV_SERVEUR_BINAIRE, {"-DesinstallerServiceNT", "-Identifiant", "X", "-datadir", donnees.path()});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 1);  // a failed action is no success for the caller
    EXPECT_TRUE(p.readAllStandardError().contains("Param\xC3\xA8tre \"NomApplication\" manquant"));
}

TEST(ServeurProgramme, StopsCleanlyOnTerminationSignals) {
    for (int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signo);
        QTemporaryDir donnees;
        QProcess p;
        p.setProcessEnvironment(Environnement());
        p.start(ORV_SERVEUR_BINAIRE, {"-datadir", donnees.path()});
        ASSERT_TRUE(p.waitForStarted());
        // Before the handler is installed, the default action of either signal would kill the
        // child, and the test would see a crash instead of an orderly stop.
        ASSERT_TRUE(Attendre([&] { return SignalIntercepte(p.processId(), signo); }));
        QThread::msleep(100);  // well inside the loop by now
        EXPECT_EQ(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), signo);
        ASSERT_TRUE(p.waitForFinished(10000));
        // A child killed by the signal itself would give CrashExit, so NormalExit shows that the
        // handler led to an ordinary exit.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

TEST(ServeurProgramme, ServiceModeTellsSystemdItIsReadyThenStopping) {
    QTemporaryDir donnees;
    const QByteArray chemin = (donnees.path() + "/notify").toUtf8();
    // Plays the part of systemd's notification socket. It is bound before the server starts so
    // that the first message has somewhere to go, and being a datagram socket it delivers one
    // message per recv.
    int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // Strictly less keeps room for the final zero byte, which is already there because the address
    // was zero-initialised.
    ASSERT_LT(size_t(chemin.size()), sizeof(adresse.sun_path));
    memcpy(adresse.sun_path, chemin.constData(), size_t(chemin.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    // Without this ten-second limit a server that sends nothing would block recv for good. On a
    // timeout recv returns -1, recevoir gives an empty array and the expectation fails.
    timeval delai{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof(delai));
    auto recevoir = [&] {
        char tampon[256];
        const ssize_t n = ::recv(s, tampon, sizeof(tampon), 0);
        return n > 0 ? QByteArray(tampon, int(n)) : QByteArray();
    };

    QProcess p;
    auto env = Environnement();
    env.remove("QT_QPA_PLATFORM");  // service mode goes headless by itself
    env.insert("NOTIFY_SOCKET", QString::fromUtf8(chemin));
    p.setProcessEnvironment(env);
    p.start(ORV_SERVEUR_BINAIRE, {"-svc", "-datadir", donnees.path()});
    ASSERT_TRUE(p.waitForStarted());
    // Waiting here also orders the test: SIGTERM goes out after the ready message has arrived, so
    // the next datagram read should be the stopping one.
    EXPECT_TRUE(recevoir().contains("READY=1"));
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(recevoir().contains("STOPPING=1"));
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ::close(s);
    // Both ends of the run are in the event journal.
    QFile journal(donnees.path() + "/JournalEvenements/Journal.log");
    // Read after the process has ended, so that the closing event has been written too.
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(texte.contains("\"Lancement application\"")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("\"Arr\u00eat application\""));
}

namespace {

// Keeps the categories declared and the events written, as "ident|priority|short|text".
class TJournalTemoinServeur : public TObjetInterfacable, public IJournalEvenements {
    ORV_INTERFACES(TObjetInterfacable, IJournalEvenements)
public:
    TJournalTemoinServeur() : TObjetInterfacable(true) {}
    void AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                          const QString& detail, Cardinal) override {
        // The last argument is dropped, so tests compare just these four texts, for example
        // "Application|Informations|Lancement application|Lancement de l'application".
        Evenements << QStringList{ident, priorite, description, detail}.join(u'|');
    }
    void AjouterCategorie(const QString& ident, const QString& nom, const QString&, bool, Cardinal,
                          Cardinal) override {
        Categories << ident + u'=' + nom;
    }
    void Afficher() override {}
    void ModifierNiveauActivation(const QString&, Cardinal) override {}

    // Both lists keep the order of the calls. Tests compare whole lists, so an extra or misplaced
    // entry fails as surely as a missing one.
    QStringList Categories, Evenements;
};

// Puts the witness in place of the application's journals.
Ref<TJournalTemoinServeur> TemoinJournauxServeur() {
    // The journals are fetched from the running application, so callers do this after Initialiser.
    // If the object is not a TJournaux the result is an empty Ref, which callers must check before
    // using it.
    auto journaux = Supports<IJournauxEvenements>(GetJournauxEvenements());
    auto* tj = dynamic_cast<TJournaux*>(journaux.get());
    if (!tj) return {};
    Ref<TJournalTemoinServeur> temoin(Creer<TJournalTemoinServeur>());
    // The witness takes the HTML slot and the Windows slot is emptied, so what is journaled from
    // here on goes to the witness instead of those two journals.
    tj->SetJournal(GJE_HTML, Ref<IJournalEvenements>(temoin.get()));
    tj->SetJournal(GJE_Windows, {});
    return temoin;
}

// The core's server-wide objects of the start-up, in the order they are registered.
std::vector<std::pair<const char*, TGUID>> SingletonsServeur() {
    // The text serves as the SCOPED_TRACE label of a failure; the lookup goes by the identifier.
    // The table is used both to find the objects after start-up and to check that they are gone
    // after the stop, so an entry added here must satisfy both.
    return {{"IJournauxEvenements", IJournauxEvenements::IID},
            {"IInformationApplication", IInformationApplication::IID},
            {"IPersistanceParametresApplicatif", IPersistanceParametresApplicatif::IID},
            {"IControleurActiviteUtilisateur", IControleurActiviteUtilisateur::IID},
            {"IGestionBaseUtilisateurs", IGestionBaseUtilisateurs::IID},
            {"IGestionNetBaseUtilisateurs", IGestionNetBaseUtilisateurs::IID},
            {"IPlanningEnService", IPlanningEnService::IID},
            {"IDefinitionImpression", IDefinitionImpression::IID},
            {"IExecutionExportsAutomatiques", IExecutionExportsAutomatiques::IID},
            {"IGestionnaireTransfertFluxServeur", IGestionnaireTransfertFluxServeur::IID},
            {"IJournalisationOperationCours", IJournalisationOperationCours::IID},
            {"IGestionModeExclusifServeur", IGestionModeExclusifServeur::IID}};
}

TApplicationServeur* NouvelleApplicationServeur() {
    return CreerApplicationServeur();  // released by TInstanceApplicationKestrany::Liberer
}

// Frees the application at the end of the scope, also when a failed ASSERT returns early, so that
// the next test can create its own.
struct ApplicationServeurLiberee {
    ~ApplicationServeurLiberee() { TInstanceApplicationKestrany::Liberer(); }
};

// The windowed program's extension, for one test.
struct ExtensionFenetreInstallee {
    ExtensionFenetreInstallee() { InstallerExtensionFenetre(); }
    ~ExtensionFenetreInstallee() { InstallerExtensionFenetreServeur(nullptr); }
};

}  // namespace

TEST(ApplicationServeur, StartsAndStopsItsServerWideObjectsAndJournalsBoth) {
    // Declared before liberee and therefore destroyed after it: the application is freed while the
    // window extension is still installed.
    ExtensionFenetreInstallee fenetre;
    ApplicationServeurLiberee liberee;
    TApplicationServeur* app = NouvelleApplicationServeur();
    EXPECT_EQ(app->GetNomProduit(), "Serveur Orvelane");
    // The information object does not exist until Initialiser has run.
    EXPECT_FALSE(InformationApplication());
    app->Initialiser();
    for (const auto& [nom, guid] : SingletonsServeur()) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(TSingletonDictionnaireExtensions::GetExtension(guid));
    }
    // One object answers under both interfaces, so a user of either identifier works on the same
    // users base.
    EXPECT_EQ(TSingletonDictionnaireExtensions::GetExtension(IGestionBaseUtilisateurs::IID).get(),
              TSingletonDictionnaireExtensions::GetExtension(IGestionNetBaseUtilisateurs::IID).get());
    // The print definitions answer under their published identifier and run the automatic exports.
    EXPECT_EQ(IDefinitionImpression::IID, TGUID::TryParse(u"{21DC3C27-800B-4C83-B8F7-6B8CA58AEEC0}"));
    ASSERT_TRUE(DefinitionImpression());
    // Pointers to two interfaces of one object may differ in address, so both are cast to the
    // concrete class before being compared.
    EXPECT_EQ(
        dynamic_cast<TDefinitionImpression*>(DefinitionImpression().get()),
        dynamic_cast<TDefinitionImpression*>(ExtensionEnregistree<IExecutionExportsAutomatiques>().get()));
    EXPECT_TRUE(GetBaseXiUtilisateurs());       // the manager made its users base
    EXPECT_EQ(app->FicheSelection(), nullptr);  // no widgets without a widget application
    EXPECT_EQ(InformationApplication()->GetVersion().EnChaine(), "10.0.5.3");
    EXPECT_EQ(InformationApplication()->NomProduitGenre(), "Serveur Orvelane");
    // Offscreen nobody sees a box: questions answer at once, the application's own message
    // goes to the log instead of waiting for a person, and nothing blocks.
    EXPECT_FALSE(TApplicationServeur::PersonneDevantLEcran());
    EXPECT_FALSE(PersonnePourRepondre());
    EXPECT_EQ(MessageSimple(true, "question", "", MS_Question, MS_BoutonsOuiNon), MS_ReponseOui);
    app->AfficherMessage("Titre", "Un message sans personne pour le lire");
    // The planning in service, as the model sees it: by its profile's ident.
    TypeProfilServeur profil;
    TXiProfilServeur& profils = *GetBaseXiUtilisateurs()->ProfilsServeur();
    profils.InitialiserArticle(&profil);
    profil.Nom = "Master";
    // Adding gives a record number, whereas the planning in service is set by ident.
    // IdentParNumero turns one into the other, and the getter must lead back to the same number.
    const uint32_t numero = profils.AjouterArticle(profil);
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 0u);
    SetIdentProfilServeurEnService(profils.IdentParNumero(numero));
    EXPECT_EQ(GetNumeroProfilServeurEnService(), numero);
    // One past the new profile's ident matches no profile here, and the number then falls back to
    // 0 instead of keeping the previous one.
    SetIdentProfilServeurEnService(profils.IdentParNumero(numero) + 1);
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 0u);
    // Back to 0, the state found before this passage, so that the launch below runs with no
    // planning in service.
    SetIdentProfilServeurEnService(0);
    // Put in place before Lancer, because the launch event is written during that call.
    const Ref<TJournalTemoinServeur> temoin = TemoinJournauxServeur();
    ASSERT_TRUE(temoin);

    int lances = 0;
    // The hook stands in for the real launch work and counts its calls; Lancer must run it exactly
    // once.
    app->Composition().Lancer = [&] { ++lances; };
    app->Lancer();
    EXPECT_EQ(lances, 1);
    // The kit's objects: the skin's two colour sets, the server's pictures in the cache with
    // their colour-blind variants declared; the lettered ones wait for a GUI application.
    Ref<IGestionSkin> skin = GestionSkin();
    ASSERT_TRUE(skin);
    EXPECT_TRUE(skin->GetJeuCouleursChoisi(0).MemesCouleurs(JeuCouleursPredefini(7)));
    EXPECT_TRUE(skin->GetJeuCouleursChoisi(1).MemesCouleurs(JeuCouleursPredefini(JeuGris)));
    auto* cache = dynamic_cast<TGestionCacheImages*>(ExtensionCacheImages().get());
    ASSERT_TRUE(cache);
    // These are exact totals, so a picture or a variant added at start-up means changing the
    // matching number here.
    EXPECT_EQ(cache->Nombre(), 35);
    EXPECT_EQ(VariantesDaltonien().size(), 35);
    // Hints are balloons by default; help buttons show the sheets of the program's resources.
    ASSERT_TRUE(GestionnaireHints());
    // Hint classes are told apart by the address of their class object, hence the comparison of
    // pointers.
    EXPECT_EQ(GestionnaireHints()->DefautTypeHint, &ClasseHint<TKXHintBulle>());
    ASSERT_TRUE(ExtensionMonsieurFiche());
    EXPECT_TRUE(TSingletonDictionnaireExtensions::GetExtension(IMonsieurFiche::IID));
    QString titre;
    ExtensionMonsieurFiche()->TitreAide("AideExemple", titre);
    EXPECT_EQ(titre, u"Aide été");
    EXPECT_EQ(temoin->Categories,
              (QStringList{"Application=Application", "Base=Base de donn\u00e9es", "Archivage=Archivage",
                           "Sauvegarde=Sauvegarde", "Import=Import", "Export=Export",
                           "S\u00e9curit\u00e9=S\u00e9curit\u00e9"}));
    EXPECT_EQ(temoin->Evenements,
              QStringList{"Application|Informations|Lancement application|Lancement de l'application"});

    // An exception that reaches the platform application is journaled, not shown.
    try {
        throw EConvertError(QStringLiteral("Valeur incorrecte"));
    } catch (...) {
        // The handler takes no argument, so it has to be called inside the catch block, where the
        // exception is still the current one.
        TApplicationServeur::TraiterExceptionApplication();
    }
    // Fatal on purpose: the next check reads index 1 and needs the second event to exist.
    ASSERT_EQ(temoin->Evenements.size(), 2);
    // A pattern is used because the last eight hexadecimal digits are not fixed by the test;
    // everything before them is.
    EXPECT_TRUE(QRegularExpression("^Application\\|Anomalie\\|Application Exception\\|"
                                   "EConvertError - Valeur incorrecte - [0-9A-F]{8}$")
                    .match(temoin->Evenements[1])
                    .hasMatch())
        << temoin->Evenements[1].toStdString();
    try {
        throw EAbort(QString());
    } catch (...) {
        TApplicationServeur::TraiterExceptionApplication();
    }
    EXPECT_EQ(temoin->Evenements.size(), 2);  // an abort is silent

    app->Finaliser();
    // temoin holds its own reference, so the closing event can still be read after the application
    // has let go of its journals.
    EXPECT_EQ(temoin->Evenements.last(),
              "Application|Informations|Arr\u00eat application|Arr\u00eat de l'application");
    for (const auto& [nom, guid] : SingletonsServeur()) {
        SCOPED_TRACE(nom);
        EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(guid));
    }
    // The window's objects are not in the table of the core, so their removal is checked one by
    // one.
    EXPECT_FALSE(GestionnaireHints());
    EXPECT_FALSE(ExtensionMonsieurFiche());
    EXPECT_FALSE(GestionSkin());
    EXPECT_FALSE(ExtensionCacheImages());
    EXPECT_FALSE(PileGestionMessageSimple());
    EXPECT_FALSE(DefinitionImpression());
}

// The core alone, as a service runs it: the same server-wide objects and journal, and none of
// the window's (skin, pictures, hints, help sheets, selection pop-up).
TEST(ApplicationServeur, StartsHeadlessWithoutTheWindowsObjects) {
    // Checks the starting condition: an extension left installed by an earlier test would make
    // this run a windowed one.
    ASSERT_EQ(ExtensionFenetreServeur(), nullptr);
    ApplicationServeurLiberee liberee;
    TApplicationServeur* app = NouvelleApplicationServeur();
    app->Initialiser();
    for (const auto& [nom, guid] : SingletonsServeur()) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(TSingletonDictionnaireExtensions::GetExtension(guid));
    }
    EXPECT_TRUE(DefinitionImpression());
    EXPECT_EQ(InformationApplication()->NomProduitGenre(), "Serveur Orvelane");
    EXPECT_FALSE(GestionSkin());
    EXPECT_FALSE(ExtensionCacheImages());
    EXPECT_FALSE(GestionnaireHints());
    EXPECT_FALSE(ExtensionMonsieurFiche());
    EXPECT_EQ(app->FicheSelection(), nullptr);
    // Nobody is asked: questions take their answer at once, messages go to the log.
    EXPECT_EQ(MessageSimple(true, "question", "", MS_Question, MS_BoutonsOuiNon), MS_ReponseOui);
    app->AfficherMessage("Titre", "Un message sans personne pour le lire");
    const Ref<TJournalTemoinServeur> temoin = TemoinJournauxServeur();
    ASSERT_TRUE(temoin);
    app->Lancer();
    // The whole list is compared, so launching without a window must write this one event and
    // nothing else.
    EXPECT_EQ(temoin->Evenements,
              QStringList{"Application|Informations|Lancement application|Lancement de l'application"});
    app->Finaliser();
    for (const auto& [nom, guid] : SingletonsServeur()) {
        SCOPED_TRACE(nom);
        EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(guid));
    }
    EXPECT_FALSE(PileGestionMessageSimple());
}

// In a widget application of its own: the pop-up is made at start, hidden, and freed at the end.
void CycleFicheSelectionServeur() {
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than local.
    static int argc = 1;
    static char nom[] = "test";
    static char* argv[] = {nom, nullptr};
    // Must be set before the QApplication is built, since Qt picks its platform plugin at that
    // moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    InstallerExtensionFenetre();
    TApplicationServeur* app = NouvelleApplicationServeur();
    app->Initialiser();
    // A QPointer turns null when its widget is deleted, which is how the release is seen after
    // Finaliser.
    const QPointer<QWidget> fiche = app->FicheSelection();
    // The cast gives null for a missing widget or one of another class, and the && then stops
    // before isVisible is called on it.
    bool bon = dynamic_cast<TSrvFicheSelection*>(fiche.data()) && !fiche->isVisible();
    app->Finaliser();
    bon = bon && !fiche && !app->FicheSelection();
    TInstanceApplicationKestrany::Liberer();
    // _Exit runs no destructors or exit handlers and need not flush the streams, so pending error
    // output is pushed out first.
    std::fflush(stderr);
    std::_Exit(bon ? 0 : 1);  // the application is left to the process's end
}

TEST(ApplicationServeur, MakesItsSelectionPopUpAtStartAndFreesItAtTheEnd) {
    // The function has to end the child process itself; returning normally would count as a
    // failure.
    EXPECT_EXIT(CycleFicheSelectionServeur(), ::testing::ExitedWithCode(0), "");
}

// Executer runs the whole life of the application here, from start to release. Both ways out must
// call the Arreter hook once: a SIGTERM during the event loop gives exit code 0, and an exception
// thrown by the launch gives 1.
TEST(ApplicationServeur, StopsTheDataServerOnceOnATerminationSignalAndOnAFailedStart) {
    struct Cas {
        const char* nom;
        bool echec;
        int code;
    };
    for (const Cas& c : {Cas{"signal", false, 0}, Cas{"failed start", true, 1}}) {
        SCOPED_TRACE(c.nom);
        ApplicationServeurLiberee liberee;
        TApplicationServeur* app = NouvelleApplicationServeur();
        int arrets = 0;
        bool dictionnaireVide = false;
        // The object registered under IServeur is a print definition, which is enough because the
        // test asks merely whether something is there. It is registered before the throw, so the
        // failed start has something to clean up as well.
        app->Composition().Lancer = [&] {
            // Steps of the start-up with the controller register their objects here.
            TSingletonDictionnaireExtensions::AjouterExtension(
                IServeur::IID, static_cast<IDefinitionImpression*>(Creer<TDefinitionImpression>()));
            if (c.echec) throw Exception(QStringLiteral("D\u00e9marrage impossible"));
            // The zero delay defers the signal until the event loop runs, after Lancer has
            // returned. It is raised in the test process itself, so the application's handler must
            // be in place by then or the whole test program would die.
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        };
        app->Composition().Arreter = [&] { ++arrets; };
        // Called when the main windows are about to be freed; it notes whether IServeur has
        // already left the dictionary at that moment.
        app->Composition().LibererFenetresPrincipales = [&] {
            dictionnaireVide = !TSingletonDictionnaireExtensions::GetExtension(IServeur::IID);
        };
        EXPECT_EQ(app->Executer(), c.code);
        EXPECT_EQ(arrets, 1);
        EXPECT_TRUE(dictionnaireVide);  // IServeur goes before the windows
        // No explicit Finaliser was called, so this shows that Executer does the unregistering
        // itself, after a failed start too.
        for (const auto& [nom, guid] : SingletonsServeur()) {
            SCOPED_TRACE(nom);
            EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(guid));
        }
    }
}

TEST(ApplicationServeur, ServiceIdentityFollowsThePlanningInServiceAndItsUnitHoldsNoLogin) {
    ApplicationServeurLiberee liberee;
    TApplicationServeur* app = NouvelleApplicationServeur();
    // With no planning chosen yet, the identifier carries no number and the title no name.
    EXPECT_EQ(TApplicationKestrany::IdentifiantServiceNT(), "SERVEUROV100Service");
    EXPECT_EQ(TApplicationKestrany::TitreServiceNT(), "Serveur OV100");
    EXPECT_EQ(
        TApplicationKestrany::DescriptionServiceNT(),
        "Serveur Orvelane. Gestion de plannings annuels pour l'enseignement sup\u00e9rieur et la formation.");
    EXPECT_EQ(TApplicationKestrany::GroupeServiceNT(), "Orvelane");
    EXPECT_TRUE(ServiceNT().ArgumentsLigneDeCommande().isEmpty());

    // The hook supplies the planning in service and returns true to say there is one. Its ident 3
    // ends the service identifier and its name ends the title; the quotes and the dollar sign are
    // there to test the escaping in the unit file.
    app->Composition().ProfilServeurSelectionne = [](TypeProfilServeur& p) {
        p.Ident = 3;
        p.Nom = "Master \"M2\" $HOME";
        return true;
    };
    app->InitialiserIdentite();
    EXPECT_EQ(TApplicationKestrany::IdentifiantServiceNT(), "SERVEUROV100Service3");
    EXPECT_EQ(TApplicationKestrany::TitreServiceNT(), "Serveur OV100 Master \"M2\" $HOME");

    QTemporaryDir unites;
    // Sends the unit file to a temporary folder instead of the system's own. The setting is
    // process-wide and is reset once the file has been read.
    platform::ServiceManager::SetUnitFolder(unites.path());
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(ServiceNT()));
    QFile f(unites.path() + "/SERVEUROV100Service3.service");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString unite = QString::fromUtf8(f.readAll());
    platform::ServiceManager::SetUnitFolder({});
    EXPECT_TRUE(unite.contains("Description=Kestrany - Serveur OV100 Master")) << unite.toStdString();
    // Quotes are preceded by a backslash and the dollar is doubled, so that systemd passes $HOME
    // literally instead of expanding it. "-svc" comes straight after the planning's name, with no
    // login between them.
    EXPECT_TRUE(unite.contains("\"Master \\\"M2\\\" $$HOME\" \"-svc\"")) << unite.toStdString();

    // With the hook emptied, a second call must also remove what the first one set: the number,
    // the name and the arguments.
    app->Composition().ProfilServeurSelectionne = {};
    app->InitialiserIdentite();
    EXPECT_EQ(TApplicationKestrany::IdentifiantServiceNT(), "SERVEUROV100Service");
    EXPECT_TRUE(ServiceNT().ArgumentsLigneDeCommande().isEmpty());
}

TEST(ApplicationServeur, ServiceModeTakesTheSupervisorLoginFromTheCredentialsFileAndTracesNoPassword) {
    QTemporaryDir donnees, secrets;
    // The text splits into a leading number, a three-letter login and the password: "3 ABCsecret"
    // gives "ABC" and "secret", as checked after the launch.
    ASSERT_TRUE(EcrireIdentifiantsService(secrets.path() + "/credentials", "3 ABCsecret"));
    // systemd gives a service the folder of its credentials through this variable, so the test
    // sets it to its own folder.
    test::VariableEnvironnement systemd("CREDENTIALS_DIRECTORY", secrets.path().toUtf8());
    TCmdLine::DefinirParametres({"orvelane-serveur", "Master", "-svc", "-datadir", donnees.path()});
    QStringList traces;
    // Connected before the application is created, so that its start-up traces are caught too. The
    // callback refers to the local list and must be disconnected before that list goes out of
    // scope.
    TraceurParDefaut()->SetOnTraceChangeEvent([&](TCustomTraceur*, const QString& l) { traces << l; });
    {
        // The inner block frees the application while the traces are still being collected, so
        // those of the release are searched for the password as well.
        ApplicationServeurLiberee liberee;
        TApplicationServeur* app = NouvelleApplicationServeur();
        app->Initialiser();
        app->Lancer();
        EXPECT_EQ(app->LoginSuperviseur().Login, "ABC");
        EXPECT_EQ(app->LoginSuperviseur().MotDePasse, "secret");
        EXPECT_EQ(app->LoginInvite().Login, "INV");
        EXPECT_TRUE(app->LoginInvite().MotDePasse.isEmpty());
        app->Finaliser();
    }
    TraceurParDefaut()->SetOnTraceChangeEvent({});
    TCmdLine::DefinirParametres({});
    const QString tout = traces.join(u'\n');
    EXPECT_TRUE(tout.contains("Param\u00e8tre 1 = \"Master\"")) << tout.toStdString();
    // "ABC" is nowhere on the command line given above, so this value comes from the credentials
    // file.
    EXPECT_TRUE(tout.contains("Param\u00e8tre 2 = \"ABC\""));
    EXPECT_TRUE(tout.contains("Login&Mdp = \"ABC\""));
    EXPECT_TRUE(tout.contains("Login r\u00e9cup\u00e9r\u00e9 des param\u00e8tres du service : \"ABC\""));
    // Searches the joined text of the complete run, so the password showing up in any captured
    // line fails the test.
    EXPECT_FALSE(tout.contains("secret"));
}

TEST(ApplicationServeur, MakesTheDesktopShortcutOfAPlanning) {
    QTemporaryDir bureau;
    // Redirects the desktop to a temporary folder. The setting is process-wide and is put back at
    // the end.
    platform::Shell::SetFolder(platform::ShellLocation::Desktop, bureau.path());
    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil("Master", "49500");
    utilisateurs.Enregistrer(profil);
    ApplicationServeurLiberee liberee;
    TApplicationServeur* app = NouvelleApplicationServeur();
    EXPECT_EQ(app->CreerRaccourciVersPlanning(profil), platform::SHORTCUT_CREATED);
    // The second call finds the first shortcut and reports it, which callers can tell apart from a
    // creation.
    EXPECT_EQ(app->CreerRaccourciVersPlanning(profil), platform::SHORTCUT_EXISTS);
    QFile f(bureau.path() + "/Master - OVserveur.desktop");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texte.contains("\nName=Master - OVserveur\n"));
    EXPECT_TRUE(texte.contains("\nComment=Raccourci de serveur Orvelane vers le planning \"Master\"\n"));
    // The match begins with the closing quote of the preceding word and ends with the line, so the
    // planning's name must be the last argument.
    EXPECT_TRUE(texte.contains("\" \"Master\"\n")) << texte.toStdString();  // the planning as parameter 1
    // No profile has this number, and the call must throw rather than write a shortcut to nothing.
    EXPECT_ANY_THROW(app->CreerRaccourciVersPlanning(profil + 100));
    platform::Shell::SetFolder(platform::ShellLocation::Desktop, {});
}

TEST(ApplicationServeur, PlanningContextMenuHasTwentyEntriesBuiltOnce) {
    ApplicationServeurLiberee liberee;
    TApplicationServeur* app = NouvelleApplicationServeur();
    const TListeEntreesMenuPlanning& menu = app->MenuContextuelPlanning();
    ASSERT_EQ(menu.size(), 20u);
    // Comparing addresses shows that the second call returns the same list, not an equal copy, so
    // references to it stay usable.
    EXPECT_EQ(&app->MenuContextuelPlanning(), &menu);
    QStringList libelles;
    for (const TEntreeMenuPlanning& e : menu) {
        // Positions count from 1. The label is appended at the end of the loop, so the size is
        // still 0 for the first entry and the expected position is 1.
        EXPECT_EQ(e.Position, int(libelles.size()) + 1);
        EXPECT_EQ(e.Valeurs, (std::array<int, 4>{0, 9, -1, 180}));
        // An empty label and the separator command must go together; either without the other
        // fails.
        EXPECT_EQ(e.Commande == TypeCommandePlanning::Separateur, e.Libelle.isEmpty());
        // Separators are written as "-" so that their places show in the joined text: entries 4,
        // 9, 14 and 16.
        libelles << (e.Libelle.isEmpty() ? "-" : e.Libelle);
    }
    EXPECT_EQ(
        libelles.join(u'|'),
        "Dupliquer le planning courant|Cr\u00e9er un raccourci vers le planning courant|Ouvrir un planning|-|"
        "Ouvrir une base|Rouvrir une base|R\u00e9cup\u00e9rer une base compact\u00e9e...|Nouvelle base...|-|"
        "Enregistrer|Enregistrer sous ...|Cr\u00e9er une copie de la base...|Archiver et compacter une "
        "base...|-|Export automatique|-|Cr\u00e9er le service syst\u00e8me associ\u00e9|Supprimer le service "
        "syst\u00e8me associ\u00e9|Supprimer tous les services syst\u00e8me Serveur Orvelane|Exporter "
        "automatiquement "
        "un fichier texte");
}
