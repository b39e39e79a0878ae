// The internal menu's test bench: outcomes by kind, the not-implemented status in purple
// that "select failed" leaves out, and the users-base services test run against the
// controller's stand-in, never the users base the server runs on.
#include <gtest/gtest.h>

#ifdef ORV_BANC_ESSAIS_INTEGRE

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <map>

#include "model/users/BaseXiUtilisateurs.h"
#include "peers/controller/ControleurEssai.h"
#include "server/banc/BancEssais.h"
#include "server/banc/GUITestRunnerKestrany.h"
#include "server/banc/TestServicesBaseUtilisateurs.h"
#include "support/MessagesSimplesTemoin.h"

using namespace orv;

namespace {

TExecuteurTests QuatreTests() {
    TExecuteurTests e;
    e.Ajouter({u"Cas"_qs, u"Reussit"_qs, [] {}});
    e.Ajouter({u"Cas"_qs, u"Echoue"_qs, [] { Verifier(false, u"attendu 2"_qs); }});
    e.Ajouter({u"Cas"_qs, u"PasEcrit"_qs, [] { throw ETestNonImplemente(u"à écrire"_qs); }});
    e.Ajouter({u"Autre"_qs, u"Leve"_qs, [] { throw EConvertError(u"pas un nombre"_qs); }});
    return e;
}

TEST(BancEssais, OutcomesByKindAndSelectFailedLeavesTheNotImplementedOut) {
    TExecuteurTests e = QuatreTests();
    e.Executer();
    const auto& l = e.Lignes();
    EXPECT_EQ(l[0].Etat, TEtatTest::Reussi);
    EXPECT_EQ(l[1].Etat, TEtatTest::Echoue);
    EXPECT_EQ(l[1].Message, u"attendu 2"_qs);
    EXPECT_EQ(l[2].Etat, TEtatTest::NonImplemente);
    EXPECT_EQ(l[3].Etat, TEtatTest::EnErreur);
    EXPECT_TRUE(l[3].Message.contains(u"EConvertError"_qs));
    EXPECT_EQ(e.Nombre(TEtatTest::EnErreur), 1);  // the not-implemented one counts as no error
    EXPECT_EQ(e.Libelle(3), u"Autre.Leve"_qs);
    e.SelectionnerEchecs();
    EXPECT_EQ((std::vector<bool>{l[0].Coche, l[1].Coche, l[2].Coche, l[3].Coche}),
              (std::vector<bool>{false, true, false, true}));
    // Only the checked run again.
    int executes = 0;
    e.Executer([&](int) { ++executes; });
    EXPECT_EQ(executes, 2);
}

void RunnerEnPourpre() {
    static int argc = 1;
    static char nom[] = "test";
    static char* argv[] = {nom, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    bool bon = true;
    const auto verifier = [&bon](bool c, const char* quoi) {
        if (!c) std::fprintf(stderr, "%s\n", quoi);
        bon = bon && c;
    };
    {
        TExecuteurTests e = QuatreTests();
        TGUITestRunnerKestrany fenetre(e);
        fenetre.Executer();
        verifier(fenetre.NoeudTest(2)->CouleurValide == 0x800080, "not implemented in purple");
        verifier(fenetre.NoeudTest(1)->CouleurValide != 0x800080, "a failure in another colour");
        verifier(fenetre.NoeudTest(0)->CouleurValide != fenetre.NoeudTest(1)->CouleurValide, "passed apart");
        fenetre.SelectionnerEchecs();
        verifier(fenetre.Arbre()->EstCoche(2), "the failure checked again");
        verifier(!fenetre.Arbre()->EstCoche(3), "the not-implemented one left unchecked");
        verifier(fenetre.Arbre()->EstCoche(4), "the error checked again");
        const QImage image = TGUITestRunnerKestrany::ImageNonImplemente(16).toImage();
        verifier(image.pixelColor(1, 1).alpha() == 0, "a transparent margin");
        verifier(image.pixelColor(8, 8) == QColor(0x80, 0x00, 0x80), "a purple fill");
        verifier(image.pixelColor(3, 8).alpha() == 0 && image.pixelColor(4, 8).alpha() == 255,
                 "4 pixels wide");
    }
    std::fflush(stderr);
    std::_Exit(bon ? 0 : 1);  // the application is left to the process's end
}

TEST(GUITestRunnerKestrany, ANotImplementedTestIsPurpleAndNotSelectedAgainWithTheFailures) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunnerEnPourpre(), ::testing::ExitedWithCode(0), "");
}

TEST(TestServicesBaseUtilisateurs, RunsOnACopyOfTheUsersBaseAndCleansUpAfterItself) {
    QTemporaryDir dossier;
    test::TControleurEssai controleur(dossier.path());
    TContexteTestsBaseUtilisateurs contexte;
    contexte.Base = &controleur.Base();
    contexte.Services = &controleur.ServicesBase();
    contexte.IdentConnexion = 1;
    const int32_t utilisateurs = controleur.Base().Utilisateurs()->NombreArticles();
    const int32_t affectations = controleur.Base().Affectations()->NombreArticles();

    TExecuteurTests e;
    for (TTestBanc& t : TTestServicesBaseUtilisateurs::Suite(contexte)) e.Ajouter(std::move(t));
    ASSERT_EQ(e.Lignes().size(), 26u);
    e.Executer();
    // The stand-in's keys refuse a taken name, port or login; the rules on kinds of group
    // and user are the controller's own, which the stand-in does not keep.
    const std::map<QString, QString> echecs{
        {u"TestCreerGroupeUtilisateurs"_qs, u"doublon non autorisé sur le genre Admin"_qs},
        {u"TestCreerUtilisateur"_qs, u"doublon non autorisé sur certains genres"_qs}};
    for (const TExecuteurTests::TLigne& l : e.Lignes()) {
        const auto echec = echecs.find(l.Test.Nom);
        if (echec == echecs.end()) {
            EXPECT_EQ(l.Etat, TEtatTest::Reussi) << qPrintable(l.Test.Nom) << ": " << qPrintable(l.Message);
        } else {
            EXPECT_EQ(l.Etat, TEtatTest::Echoue) << qPrintable(l.Test.Nom);
            EXPECT_EQ(l.Message, echec->second);
        }
    }
    // What each test recorded went again (the two creation tests keep theirs by design).
    EXPECT_EQ(controleur.Base().Affectations()->NombreArticles(), affectations);
    EXPECT_LE(controleur.Base().Utilisateurs()->NombreArticles(), utilisateurs + 3);
}

TEST(TestServicesBaseUtilisateurs, RefusesTheUsersBaseTheServerRunsOn) {
    test::MessagesSimplesTemoin messages;
    LancerTestsServicesBaseUtilisateurs(TContexteTestsBaseUtilisateurs{});
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0], LoadResString(TestServicesBaseUtilisateurs_RS_BaseServie));
}

}  // namespace

#endif
