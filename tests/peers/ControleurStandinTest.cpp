#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/runtime/Version.h"
#include "network/ends/KxExtremites.h"
#include "peers/client/ClientEssai.h"
#include "peers/demo/PlanningDemo.h"
#include "support/BoucleEvenements.h"

namespace orv::test {
namespace {

// The program on any free loopback port, serving the demo's users file.
class ControleurStandin : public ::testing::Test {
protected:
    void SetUp() override {
        AssurerApplication();
        Description = LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), TypePresetDemo::Demo);
        // Keeps the path of the written users file, which Demarrer passes to the program and the
        // first test looks for in its output.
        Profils = EcrireProfilsDemo(Description, Dossier.path(), Dossier.filePath(u"Demo.orv"_qs));
    }
    void TearDown() override {
        // A test that fails early leaves the program running; it is killed here so that it does
        // not outlive the test.
        if (Programme.state() != QProcess::NotRunning) {
            Programme.kill();
            Programme.waitForFinished(5000);
        }
    }
    // Starts it with AOptions and waits for its listening line; the TCP port, 0 when it
    // did not say it listens.
    uint16_t Demarrer(const QStringList& AOptions = {}) {
        Programme.setProgram(QStringLiteral(ORV_CONTROLEUR_STANDIN));
        // Port 0 lets the system choose free TCP and UDP ports, so parallel runs do not collide.
        // AOptions comes last, after the fixed options.
        Programme.setArguments(
            QStringList{u"--users"_qs, Profils, u"--port"_qs, u"0"_qs, u"--udp-port"_qs, u"0"_qs} + AOptions);
        Programme.start();
        if (!Programme.waitForStarted(5000)) return 0;
        static const QRegularExpression ecoute(u"listening on 127\\.0\\.0\\.1 TCP port (\\d+)"_qs);
        QRegularExpressionMatch m;
        // Output can arrive in pieces, so it is gathered in Sortie and the whole text is matched
        // again each time. The wait also ends when the program exits, which avoids sitting out the
        // full delay after a failed start.
        AttendreQue([&] {
            Sortie += Programme.readAllStandardOutput();
            m = ecoute.match(QString::fromUtf8(Sortie));
            return m.hasMatch() || Programme.state() == QProcess::NotRunning;
        });
        return m.hasMatch() ? uint16_t(m.captured(1).toUInt()) : 0;
    }

    // Declared before Programme, so it is destroyed after it: the folder is still there while the
    // process object goes away.
    QTemporaryDir Dossier;
    TDescriptionDemo Description;
    QString Profils;
    QProcess Programme;
    QByteArray Sortie;
};

TEST_F(ControleurStandin, LogsTheDemoUserInFromItsUsersFileAndStopsOnSigterm) {
    const uint16_t port = Demarrer();
    ASSERT_NE(port, 0) << Sortie.toStdString() << Programme.readAllStandardError().toStdString();
    EXPECT_TRUE(Sortie.contains(Profils.toUtf8()));

    TClientEssai demo(port);
    ASSERT_TRUE(demo.Connecter());
    const auto reponse = demo.Loguer(Description.LoginDemo, Description.MotDePasseDemo);
    ASSERT_TRUE(reponse.has_value());
    EXPECT_EQ(reponse->second, LoginOk);

    TClientEssai intrus(port);
    ASSERT_TRUE(intrus.Connecter());
    const auto refus = intrus.Loguer(Description.LoginDemo, u"pas-le-bon"_qs);
    // Either no answer at all or an answer other than LoginOk counts as a refusal.
    EXPECT_FALSE(refus.has_value() && refus->second == LoginOk);

    // Unhandled, the signal would end the process as a crash; NormalExit with code 0 shows that
    // the program caught it and closed down by itself.
    Programme.terminate();  // SIGTERM
    ASSERT_TRUE(Programme.waitForFinished(5000));
    EXPECT_EQ(Programme.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Programme.exitCode(), 0);
}

TEST_F(ControleurStandin, GivesTheLoginAnswerItIsTold) {
    // The option fixes the answer to status 1 and result 7, and the client gets that pair although
    // its login and password are the right ones.
    const uint16_t port = Demarrer({u"--login"_qs, u"1,7"_qs});
    ASSERT_NE(port, 0);
    TClientEssai client(port);
    ASSERT_TRUE(client.Connecter());
    const auto reponse = client.Loguer(Description.LoginDemo, Description.MotDePasseDemo);
    ASSERT_TRUE(reponse.has_value());
    EXPECT_EQ(*reponse, std::make_pair(uint8_t(1), uint8_t(7)));
}

TEST_F(ControleurStandin, RefusesBadOptionsAndAnUnreadableUsersFile) {
    // Code 2 marks a command line that is refused, code 1 a users file that cannot be used. 65536
    // is one past the highest 16-bit port, and 10.0.5 lacks the fourth number of a version.
    const struct {
        const char* Nom;
        QStringList Arguments;
        int Code;
    } cas[] = {
        {"no users file", {u"--port"_qs, u"0"_qs}, 2},
        {"port out of range", {u"--users"_qs, u"x.profils"_qs, u"--port"_qs, u"65536"_qs}, 2},
        {"version of three numbers", {u"--users"_qs, u"x.profils"_qs, u"--version"_qs, u"10.0.5"_qs}, 2},
        {"unknown option", {u"--users"_qs, u"x.profils"_qs, u"--verbose"_qs, u"1"_qs}, 2},
        {"users file in no folder",
         {u"--users"_qs, Dossier.filePath(u"absent/x.profils"_qs), u"--port"_qs, u"0"_qs},
         1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QProcess p;
        p.start(QStringLiteral(ORV_CONTROLEUR_STANDIN), c.Arguments);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), c.Code);
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
}

}  // namespace
}  // namespace orv::test
