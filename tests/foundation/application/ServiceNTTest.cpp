/*
 * Exercises services stored as .service unit files: recognising service mode, building the
 * command, installing, searching, removing, and stopping on SIGTERM. The fixture points the
 * manager at a temporary folder and replaces the process command line with a chosen list. The
 * first entry of that list becomes the executable in ExecStart, so it has to be set before a
 * service is installed. The last test runs a real event loop and sends the signal to its own
 * process.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"

using namespace orv;
using platform::ServiceManager;

namespace {

class ServiceNTTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ServiceManager::SetUnitFolder(dir.path());
        TCmdLine::DefinirParametres({"/opt/orv/serveur", "-port", "5000"});
    }
    void TearDown() override {
        // Both settings are made through static calls and outlast the fixture, so they are emptied
        // before another test runs.
        ServiceManager::SetUnitFolder({});
        TCmdLine::DefinirParametres({});
    }
    // A unit that cannot be opened gives an empty string, so the contains checks fail cleanly.
    QString ReadUnit(const QString& name) {
        QFile f(dir.path() + "/" + name + ".service");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Replaces the command line with exe alone and leaves it so; the port arguments from SetUp are
    // gone afterwards.
    static bool Installer(const QString& id, const QString& titre, const QString& exe = "/opt/orv/serveur") {
        TCmdLine::DefinirParametres({exe});
        TServiceNTKestrany s;
        s.SetIdentifiant(id);
        s.SetTitre(titre);
        return TServiceControlManager::InstallerServiceNT(s);
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(ServiceNTTest, SvcAnywhereInAnyLetterCaseMeansRunningAsAService) {
    // The switch needs a leading dash or slash and must match as a whole, at any position: "-svcx"
    // and a bare "svc" do not count.
    struct Case {
        QStringList args;
        bool lance;
    } cases[] = {
        {{"/p", "-SVC"}, true},   {{"/p", "/svc"}, true}, {{"/p", "--", "-Svc"}, true},
        {{"/p", "-svcx"}, false}, {{"/p", "svc"}, false}, {{"/p", "-install"}, false},
    };
    for (const Case& c : cases) {
        TCmdLine::DefinirParametres(c.args);
        EXPECT_EQ(TServiceNTKestrany().EstLance(), c.lance) << c.args.join(' ').toStdString();
    }
}

TEST_F(ServiceNTTest, TheServiceCommandKeepsEachArgumentWholeAndEndsWithSvc) {
    TServiceNTKestrany s;
    // This single string is split with its quotes honoured, so "/srv/a b" stays one argument. The
    // list given next is already split, so the quote inside its second item is an ordinary
    // character and starts no new argument.
    s.SetParametresLigneDeCommande(R"(-base "/srv/a b" -x)");
    s.SetArgumentsLigneDeCommande({"-nom", "a\" -evil"});
    EXPECT_EQ(s.LigneDeCommande(),
              QStringList({"/opt/orv/serveur", "-base", "/srv/a b", "-x", "-nom", "a\" -evil", "-svc"}));
}

TEST_F(ServiceNTTest, InstallWritesTheFamilysUnitAndIsRefusedFromInsideAService) {
    TServiceNTKestrany s;
    s.SetIdentifiant("KestranyServeur");
    s.SetTitre("Serveur 1");
    s.SetDescription("Données de planification");
    s.SetArgumentsLigneDeCommande({"-base", "/srv/a b"});
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(s));
    const QString unit = ReadUnit("KestranyServeur");
    EXPECT_TRUE(unit.contains("\nDescription=Kestrany - Serveur 1\n"));
    // Each argument is quoted so that the space in "/srv/a b" does not split it. The final "-svc"
    // is what EstLance looks for when the unit starts the program.
    EXPECT_TRUE(unit.contains(R"(ExecStart="/opt/orv/serveur" "-base" "/srv/a b" "-svc")"));
    EXPECT_TRUE(unit.contains("\nUser=orvelane\n"));
    EXPECT_TRUE(TServiceControlManager::ServiceNTEstInstalle(s));
    EXPECT_EQ(TServiceControlManager::EtatDuServiceNT("KestranyServeur"), 1);

    // The identifier changes along with the user, so the refusal cannot come from a name that is
    // already installed.
    s.SetUtilisateur("root");
    s.SetIdentifiant("Autre");
    EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(s));

    TCmdLine::DefinirParametres({"/opt/orv/serveur", "-svc"});
    // A fresh object does not carry the root user set above, which leaves the "-svc" on the
    // command line as the reason for this refusal.
    TServiceNTKestrany enService;
    enService.SetIdentifiant("Troisieme");
    EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(enService));
    EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle("Troisieme"));

    EXPECT_TRUE(TServiceControlManager::DesinstallerServiceNT("KestranyServeur"));
    EXPECT_EQ(TServiceControlManager::EtatDuServiceNT("KestranyServeur"), 0);
}

TEST_F(ServiceNTTest, TheSearchKeepsTheFamilysServicesByCriterionAndExecutable) {
    ASSERT_TRUE(Installer("A", "Serveur Paris"));
    ASSERT_TRUE(Installer("B", "Serveur Lyon", "/opt/AUTRE/serveur"));
    {
        QFile f(dir.path() + "/etranger.service");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This unit mentions Paris and runs the same executable as A, but its description lacks
        // the "Kestrany - " beginning. The searches below must leave it out.
        f.write("[Unit]\nDescription=Autre chose Paris\n[Service]\nExecStart=/opt/orv/serveur\n");
    }
    // The criterion is case-sensitive, so "paris" finds nothing, while the executable is compared
    // without regard to case, so "/OPT/orv/serveur" finds A. Given together, both must match.
    struct Case {
        const char* critere;
        const char* exe;
        QStringList ids;
    } cases[] = {
        {"", "", {"A", "B"}},
        {"Paris", "", {"A"}},
        {"paris", "", {}},
        {"", "/OPT/orv/serveur", {"A"}},
        {"Lyon", "/opt/orv/serveur", {}},
        {"", "/opt/AUTRE/SERVEUR", {"B"}},
        {"", "/opt/autre", {}},  // the quoted command names the whole executable
    };
    for (const Case& c : cases) {
        QStringList ids, titres;
        EXPECT_EQ(TServiceControlManager::ChercherServicesKestrany(ids, titres, c.exe, c.critere),
                  !c.ids.isEmpty());
        EXPECT_EQ(ids, c.ids) << c.critere << " / " << c.exe;
        EXPECT_EQ(titres.size(), ids.size());
    }
    EXPECT_TRUE(TServiceControlManager::IlExisteUnServiceKestrany());
    EXPECT_TRUE(TServiceControlManager::IlExisteUnServiceKestrany("Lyon", ""));
    EXPECT_FALSE(TServiceControlManager::IlExisteUnServiceKestrany("Nice", ""));

    TListeServices liste;
    ASSERT_TRUE(liste.Charger());
    // The full list also counts the foreign unit, hence 3. Positions run from 1 to 3, and 0 and 4
    // give null.
    EXPECT_EQ(liste.NombreServices(), 3);
    EXPECT_EQ(liste.Service(0), nullptr);
    EXPECT_EQ(liste.Service(4), nullptr);
    EXPECT_EQ(liste.Service(1)->Name, "A");
}

TEST_F(ServiceNTTest, UninstallingTheFamilysServicesReportsEachOne) {
    ASSERT_TRUE(Installer("A", "Serveur Paris"));
    ASSERT_TRUE(Installer("B", "Serveur Lyon"));
    QString message;
    // An empty criterion selects both services. Their messages are joined by a newline, with none
    // after the last.
    TServiceControlManager::DesinstallerServicesKestrany("", message);
    EXPECT_EQ(message,
              QString::fromUtf16(u"Le service Kestrany - Serveur Paris a été supprimé, il n'est plus "
                                 u"enregistré comme service système ...\n"
                                 u"Le service Kestrany - Serveur Lyon a été supprimé, il n'est plus "
                                 u"enregistré comme service système ..."));
    EXPECT_FALSE(TServiceControlManager::IlExisteUnServiceKestrany());
}

TEST_F(ServiceNTTest, SigtermInServiceModeEndsTheLoopOnceThroughTheStopRequest) {
    // QCoreApplication keeps a reference to argc and uses argv for its lifetime, so these are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "test_foundation";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    TServiceNTKestrany s;
    int demandes = 0;
    // The default request is saved and called from the counting one; without it nothing would quit
    // the loop.
    auto quitter = s.DemandeArret;
    s.DemandeArret = [&] {
        ++demandes;
        quitter();
    };
    s.Demarrer();
    // The zero timer fires once exec() is running, since a quit asked for before the loop starts
    // would be lost. Demarrer comes first because SIGTERM's default action ends the process.
    QTimer::singleShot(0, &app, [] { ::raise(SIGTERM); });
    QTimer garde;
    garde.setSingleShot(true);
    // If the signal does not stop the loop, this ends it after 10 seconds with code 1, so the test
    // fails instead of hanging.
    QObject::connect(&garde, &QTimer::timeout, &app, [] { QCoreApplication::exit(1); });
    garde.start(10000);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(demandes, 1);
    EXPECT_TRUE(s.ArretEnCours());
    s.Arreter();  // a stop is already under way
    EXPECT_EQ(demandes, 1);
    s.ArreterThreadService();
}
