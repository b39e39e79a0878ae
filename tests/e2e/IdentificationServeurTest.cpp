// The server's own login as a controller written from the rules sees it: the stand-in,
// deciding by its users base with no answer forced, hears the guest's pair with the
// supervisor as the extended login and the flag 0, and the server, let in, puts the
// demo planning in service. Each program is a process of its own on loopback.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include "peers/demo/PlanningDemo.h"
#include "server/IdentificationService.h"

using namespace orv;
using namespace orv::test;

namespace {

uint16_t PortLibreIdentificationServeur() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Reads the process's stdout or stderr until ATexte shows, it ends or the delay passes.
bool AttendreIdentificationServeur(QProcess& AProcessus, QByteArray& ALu, const QByteArray& ATexte,
                                   bool AErreurs, int ADelai = 30000) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        ALu += AErreurs ? AProcessus.readAllStandardError() : AProcessus.readAllStandardOutput();
        if (ALu.contains(ATexte)) return true;
        if (AProcessus.state() == QProcess::NotRunning || t.elapsed() > ADelai) return false;
        AProcessus.waitForReadyRead(100);
    }
}

struct TProcessusIdentificationServeur {
    ~TProcessusIdentificationServeur() {
        for (QProcess* p : {&Serveur, &Controleur})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }
    QProcess Controleur, Serveur;
};

}  // namespace

TEST(IdentificationServeur, TheControllerHearsTheGuestPairWithTheSupervisorBehindAndLetsTheServerIn) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const uint16_t portControleur = PortLibreIdentificationServeur();
    const uint16_t portDonnees = PortLibreIdentificationServeur();
    ASSERT_NE(portControleur, 0);
    ASSERT_NE(portDonnees, 0);
    const TDescriptionDemo demo =
        LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), TypePresetDemo::Demo);
    QProcess ecriture;
    ecriture.start(QStringLiteral(ORV_DEMO), {u"--port"_qs, QString::number(portDonnees), dossier.path()});
    ASSERT_TRUE(ecriture.waitForFinished(60000));
    ASSERT_EQ(ecriture.exitCode(), 0) << ecriture.readAllStandardError().toStdString();
    ASSERT_TRUE(EcrireIdentifiantsService(dossier.filePath(u"credentials"_qs),
                                          FormerLoginService(u"SPR"_qs, demo.MotDePasseSuperviseur)));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_qs, dossier.path());
    env.insert(u"XDG_CONFIG_HOME"_qs, dossier.filePath(u"config"_qs));
    env.insert(u"XDG_DATA_HOME"_qs, dossier.filePath(u"data"_qs));
    env.insert(u"ORV_REGISTRY_DIR"_qs, dossier.filePath(u"registre"_qs));
    env.insert(u"CREDENTIALS_DIRECTORY"_qs, dossier.path());
    env.remove(u"QT_QPA_PLATFORM"_qs);

    TProcessusIdentificationServeur p;
    // No forced answer: the stand-in decides by the users base alone.
    p.Controleur.setProcessEnvironment(env);
    p.Controleur.start(
        QStringLiteral(ORV_CONTROLEUR_STANDIN),
        {u"--users"_qs, dossier.filePath(u"Demo.profils"_qs), u"--port"_qs, QString::number(portControleur)});
    QByteArray controleur;
    ASSERT_TRUE(AttendreIdentificationServeur(p.Controleur, controleur, "listening", false))
        << controleur.toStdString();

    p.Serveur.setProcessEnvironment(env);
    p.Serveur.setWorkingDirectory(dossier.path());
    p.Serveur.start(QStringLiteral(ORV_SERVEUR_BINAIRE),
                    {u"-P"_qs, u"Demo"_qs, u"-CT"_qs, QString::number(portControleur), u"-CA"_qs,
                     u"127.0.0.1"_qs, u"-svc"_qs, u"-console"_qs});
    QByteArray serveur;
    ASSERT_TRUE(AttendreIdentificationServeur(p.Serveur, serveur, "-> ServeurActif", true))
        << serveur.toStdString() << controleur.toStdString();

    // The server's link: its identification and the login granted on it, AutoriseModif
    // with LoginOk.
    ASSERT_TRUE(AttendreIdentificationServeur(p.Controleur, controleur, "(by the users base)", false))
        << controleur.toStdString();
    const QRegularExpression identification(
        uR"(identification #(\d+) flag 0 login "INV" extended login "SPR"\n)"_qs);
    const QRegularExpressionMatch m = identification.match(QString::fromUtf8(controleur));
    ASSERT_TRUE(m.hasMatch()) << controleur.toStdString();
    EXPECT_TRUE(
        controleur.contains("login #" + m.captured(1).toUtf8() + " statut 0 result 0 (by the users base)"))
        << controleur.toStdString();
    EXPECT_FALSE(controleur.contains(demo.MotDePasseSuperviseur.toUtf8())) << "no password is printed";

    ::kill(pid_t(p.Serveur.processId()), SIGTERM);
    ASSERT_TRUE(p.Serveur.waitForFinished(30000));
    EXPECT_EQ(p.Serveur.exitCode(), 0) << p.Serveur.readAllStandardError().toStdString();
}
