#include <gtest/gtest.h>

#include <QProcess>

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "network/invocation/InvocationServices.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ControleurEssai.h"
#include "peers/controller/ServicesBaseUtilisateursEssai.h"
#include "support/BoucleEvenements.h"
#include "support/ClassesInvocationEssai.h"

namespace orv::test {
namespace {

// A course service that records the two calls of the placement demo and answers fixed
// numbers: the client's calls, their arguments and its report are what is tried here.
class TServiceCoursClientProgramme : public TServiceInvocable, public virtual IServiceCours {
    ORV_INTERFACES(TServiceInvocable, IServiceCours)
public:
    using TServiceInvocable::TServiceInvocable;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceCours::IID, NouveauProxyAuto<IServiceCours>(), 0x7FFFFFFF);
    }
    void Creer(TNumero<TXiMatiere> AMatiere, int32_t ADuree, const TTableauNumeros<TXiRessource>& ARessources,
               const TDynArray<TypeDomaine>& ADomaines, bool, TypeDomaine ADomaineCours, TypeDomaine,
               int32_t ASemaines, bool, bool, TypeOptionsOrdreCours,
               TNumero<TXiCours>& ANumeroCree) override {
        Appels << QStringLiteral("Creer %1 %2 %3 %4 %5 %6")
                      .arg(AMatiere)
                      .arg(ADuree)
                      .arg(QStringList{QString::number(ARessources.value(0)),
                                       QString::number(ARessources.value(1)),
                                       QString::number(ARessources.value(2))}
                               .join(u','))
                      .arg(ADomaines.size())
                      .arg(ADomaineCours.ToString())
                      .arg(ASemaines);
        ANumeroCree = 40;
    }
    void ModifierPlaceSurDomaine(TNumero<TXiCours> ACours, TNumero<TXiCours>& ADest, TNumero<TXiCours>& AHors,
                                 int32_t APlace, TypeEtatCours, TypeDomaine ADomaine, bool, bool, bool, bool,
                                 TypeDomaine, TypeDomaine, bool) override {
        Appels << QStringLiteral("ModifierPlaceSurDomaine %1 %2 %3")
                      .arg(ACours)
                      .arg(APlace)
                      .arg(ADomaine.ToString());
        ADest = 41;
        AHors = 42;
    }
    QStringList Appels;
};

// orv-client against the data server of this process, wired to the controller stand-in;
// the test's loop serves it while the program runs.
struct ClientProgramme : ::testing::Test {
    // The data server's interlocutor 1 offers its clients the users-base services, as a
    // published base offers its own.
    void SetUp() override {
        DeclarerClassesInvocationEssai();
        ASSERT_TRUE(Banc.Pret());
        auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
        DeclarerServicesBaseUtilisateursEssai(liste.get(), [](const auto&) {});
        if (AvecServiceCours) ServiceCours = CreerServiceInvocable<TServiceCoursClientProgramme>(liste.get());
        Banc.Diffusion = CreerInterlocuteurDiffusionTCP(1, Banc.Serveur.get(), std::move(liste));
        // The server end lets go of the broadcast it held; the link keeps interlocutor 8.
        Banc.Serveur->OublierInterlocuteurs();
        Banc.Serveur->TenirInterlocuteur(1, Banc.Diffusion);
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

    bool AvecServiceCours = false;
    TServiceCoursClientProgramme* ServiceCours = nullptr;  // held by the list's proxy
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

struct ClientProgrammeCours : ClientProgramme {
    ClientProgrammeCours() { AvecServiceCours = true; }
};

TEST_F(ClientProgrammeCours, PlacementDemoCreatesTheDemoCourseThenPlacesItWhereTheTeacherIsBusy) {
    // The demo user's own login, which the program takes from the description.
    Banc.Controleur->AjouterUtilisateur(u"DEMO"_qs, u"demo"_qs);
    ASSERT_EQ(Lancer({u"--port"_qs, QString::number(Banc.Serveur->PortEcoute()), u"placement-demo"_qs}), 0)
        << Erreurs.toStdString();
    // The demo's idents: subject 1, the busy teacher 2, class 9, room 21; one hour (two
    // places); weeks 1 to 10; Tuesday's third place (22).
    // The course goes on the weeks the teacher is free; the split-off weeks 3-4 are then
    // tried at the same place.
    TypeDomaine semaines, occupees;
    semaines.AjouterIntervalle(1, 10);
    occupees.AjouterIntervalle(3, 4);
    EXPECT_EQ(ServiceCours->Appels,
              (QStringList{u"Creer 1 2 2,9,21 3 %1 10"_qs.arg(semaines.ToString()),
                           u"ModifierPlaceSurDomaine 40 22 %1"_qs.arg((semaines - occupees).ToString()),
                           u"ModifierPlaceSurDomaine 42 22 %1"_qs.arg(occupees.ToString())}));
    EXPECT_TRUE(Sortie.contains("logged in as DEMO")) << Sortie.toStdString();
    EXPECT_TRUE(Sortie.contains("course 40 created")) << Sortie.toStdString();
    EXPECT_TRUE(Sortie.contains("course 41 placed at place 22 (day 2, place 2 of the day)"))
        << Sortie.toStdString();
    EXPECT_TRUE(Sortie.contains("split-off course 42")) << Sortie.toStdString();
}

TEST_F(ClientProgramme, PlacementDemoNeedsTheCourseService) {
    Banc.Controleur->AjouterUtilisateur(u"DEMO"_qs, u"demo"_qs);
    EXPECT_EQ(Lancer({u"--port"_qs, QString::number(Banc.Serveur->PortEcoute()), u"placement-demo"_qs}), 1);
    EXPECT_TRUE(Erreurs.contains("the server offers no IServiceCours")) << Erreurs.toStdString();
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
