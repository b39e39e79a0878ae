#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "server/ApplicationServeur.h"

using namespace orv;

namespace {

// True once the process catches the signal, i.e. its handler is installed.
bool SignalIntercepte(qint64 pid, int signo) {
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith("SigCgt:"))
            return (ligne.mid(7).trimmed().toULongLong(nullptr, 16) >> (signo - 1)) & 1;
    return false;
}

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
    env.remove("NOTIFY_SOCKET");
    return env;
}

}  // namespace

TEST(ServeurProgramme, ServiceCommandLineReportsAMissingValueAndFails) {
    QTemporaryDir donnees;
    QProcess p;
    p.setProcessEnvironment(Environnement());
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
        ASSERT_TRUE(Attendre([&] { return SignalIntercepte(p.processId(), signo); }));
        QThread::msleep(100);  // well inside the loop by now
        EXPECT_EQ(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), signo);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

TEST(ServeurProgramme, ServiceModeTellsSystemdItIsReadyThenStopping) {
    QTemporaryDir donnees;
    const QByteArray chemin = (donnees.path() + "/notify").toUtf8();
    int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(size_t(chemin.size()), sizeof(adresse.sun_path));
    memcpy(adresse.sun_path, chemin.constData(), size_t(chemin.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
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
    EXPECT_TRUE(recevoir().contains("READY=1"));
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(recevoir().contains("STOPPING=1"));
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ::close(s);
}

TEST(ApplicationServeur, HasTheServerIdentityAndRegistersItsSingletonsWhileInitialised) {
    Possede<TApplicationServeur> app(CreerApplication<TApplicationServeur>());
    EXPECT_EQ(app->GetNomProduit(), "Serveur Orvelane");
    EXPECT_EQ(TApplicationKestrany::GroupeServiceNT(), "Orvelane");
    EXPECT_FALSE(InformationApplication());
    app->Initialiser();
    ASSERT_TRUE(InformationApplication());
    EXPECT_EQ(InformationApplication()->GetLibelleApplication(), "Serveur Orvelane");
    EXPECT_TRUE(PileGestionMessageSimple());
    EXPECT_EQ(MessageSimple(true, "question", "", MS_Question, MS_BoutonsOuiNon), MS_ReponseOui);
    EXPECT_TRUE(ExtensionEnregistree<IGestionnaireInterlocuteurs>());  // the common application's
    app->Finaliser();
    EXPECT_FALSE(InformationApplication());
    EXPECT_FALSE(ExtensionEnregistree<IGestionnaireInterlocuteurs>());
    EXPECT_FALSE(PileGestionMessageSimple());
}
