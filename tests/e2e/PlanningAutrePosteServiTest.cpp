// A planning whose profile binds it to another computer, named at the start of a service:
// nobody is there to say the computer may be replaced, so the service answers no, says so in
// its journal with the question, and serves nothing; the profile keeps its computer.
#include <gtest/gtest.h>

#include "LancementServeur.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/demo/PlanningDemo.h"

using namespace orv;
using namespace orv::test;

TEST(PlanningAutrePosteServi, AServiceLeavesAPlanningOfAnotherComputerUnloadedAndSaysWhy) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerDemoEtControleur());
    // The stand-in reads its users file when it starts: bound to another computer, then again.
    ASSERT_EQ(run.ArreterControleur(), 0);
    const QString profils = run.Dossier.filePath(u"Demo.profils"_qs);
    HebergerProfilDemo(profils, run.Demo.NomPlanning, u"poste-distant"_qs);
    ASSERT_NO_FATAL_FAILURE(run.LancerControleur());

    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("Impossible de charger le planning"));
    const QString sortie = QString::fromUtf8(run.Erreurs);
    EXPECT_TRUE(
        sortie.contains(u"Problème au chargement du planning : Le nom du poste ou l'adresse IP associés à "
                        u"ce planning ne correspondent pas au poste local. Voulez-vous remplacer le "
                        u"poste associé et continuer le chargement du planning ? -> Non"_qs))
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"Impossible de charger le planning \"%1\" !"_qs.arg(run.Demo.NomPlanning)))
        << sortie.toStdString();
    EXPECT_FALSE(sortie.contains(u"-> ServeurActif"_qs)) << sortie.toStdString();
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    EXPECT_FALSE(QString::fromUtf8(run.Erreurs).contains(u"-> ServeurActif"_qs));

    // The stand-in's file, written when it stops: the profile keeps its computer, not loaded.
    ASSERT_EQ(run.ArreterControleur(), 0);
    TGestionBaseUtilisateurs relu(InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr),
                                  profils);
    ASSERT_TRUE(relu.Charger(false));
    TXiProfilServeur& table = *relu.GetBaseXi()->ProfilsServeur();
    TypeProfilServeur p;
    ASSERT_TRUE(table.EssayerLireArticle(table.ChercherParNom(run.Demo.NomPlanning), &p));
    EXPECT_EQ(p.PosteHote, u"poste-distant"_qs);
    EXPECT_FALSE(p.Charge);
    relu.Liberer();
}
