#include <gtest/gtest.h>

#include <QProcess>

#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "network/services/InvocationServices.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ControleurEssai.h"
#include "peers/controller/ServicesBaseUtilisateursEssai.h"
#include "support/BoucleEvenements.h"

namespace orv::test {
namespace {

// orv-client against the data server of this process, wired to the controller stand-in;
// the test's loop serves it while the program runs.
struct ClientProgramme : ::testing::Test {
    // The data server's interlocutor 1 offers its clients the users-base services, as a
    // published base offers its own.
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
        DeclarerServicesBaseUtilisateursEssai(liste.get(), [](const auto&) {});
        Banc.Gestionnaire->Vider();
        Banc.Diffusion = CreerInterlocuteurDiffusionTCP(1, Banc.Serveur.get(), std::move(liste));
        Banc.Gestionnaire->Ajouter({1}, Banc.Diffusion.get());
        Banc.Gestionnaire->Ajouter({cInterlocuteurBaseUtilisateurs}, Banc.VersControleur.get());
    }
    // The program's exit code, -1 when it did not end within the wait.
    int Lancer(const QStringList& AArguments) {
        Programme.start(QStringLiteral(ORV_CLIENT), AArguments);
        if (!Programme.waitForStarted(5000)) return -1;
        if (!AttendreQue([&] { return Programme.state() == QProcess::NotRunning; })) {
            Programme.kill();
            Programme.waitForFinished(5000);
            return -1;
        }
        Sortie = Programme.readAllStandardOutput();
        Erreurs = Programme.readAllStandardError();
        return Programme.exitCode();
    }
    QStringList Arguments(const QString& ALogin, const QString& AMotDePasse) const {
        return {u"--port"_qs,     QString::number(Banc.Serveur->PortEcoute()),
                u"--login"_qs,    ALogin,
                u"--password"_qs, AMotDePasse};
    }

    TBancServeurDonnees Banc;
    QProcess Programme;
    QByteArray Sortie, Erreurs;
};

TEST_F(ClientProgramme, LogsInAndListsTheServicesTheServerOffers) {
    const QString login = QString::fromUtf16(LoginModificationEssai);
    ASSERT_EQ(Lancer(Arguments(login, QString::fromUtf16(MotDePasseModificationEssai)) << u"services"_qs), 0)
        << Erreurs.toStdString();
    EXPECT_TRUE(Sortie.startsWith("logged in as " + login.toUtf8() + " on 127.0.0.1:"))
        << Sortie.toStdString();
    EXPECT_TRUE(Sortie.contains("\nservices: 4\n")) << Sortie.toStdString();
    EXPECT_TRUE(Sortie.contains(IServiceUtilisateur::IID.ToString().toUtf8())) << Sortie.toStdString();
}

TEST_F(ClientProgramme, SaysWhyItStops) {
    const struct {
        const char* Nom;
        QStringList Arguments;
        int Code;
        const char* Message;
    } cas[] = {
        {"wrong password", Arguments(QString::fromUtf16(LoginModificationEssai), u"faux"_qs), 1,
         "login of MODIF refused"},
        {"no port", {u"services"_qs}, 2, "--port N is required"},
        {"unknown command", Arguments(u"X"_qs, u"y"_qs) << u"effacer"_qs, 2, "unknown command"},
        {"closed port",
         {u"--port"_qs, u"1"_qs, u"--login"_qs, u"X"_qs, u"--password"_qs, u"y"_qs},
         1,
         "no connection"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(Lancer(c.Arguments), c.Code);
        EXPECT_TRUE(Erreurs.contains(c.Message)) << Erreurs.toStdString();
    }
}

}  // namespace
}  // namespace orv::test
