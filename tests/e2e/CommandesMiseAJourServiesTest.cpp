// The window's update commands as the program installs them, over the main-window model in
// service against the controller's stand-in: with unsaved changes in the served base the
// update-now command says so and nothing quits; the switch command used twice leaves the
// setting as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "e2e/FenetreServie.h"
#include "foundation/settings/RegistreParametres.h"
#include "messaging/MajLogiciel.h"
#include "peers/BancModeleServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/fenetre/InstallationFenetreServeur.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"

using namespace orv;
using namespace orv::test;

TEST(CommandesMiseAJourServies, AnUnsavedBaseStopsTheUpdateAndTheSwitchFlipsBack) {
    TFenetreServie servie;
    ASSERT_NO_FATAL_FAILURE(servie.Demarrer());
    TBancModeleServeur& b = servie.Banc;
    MessagesSimplesTemoin& messages = *servie.Messages;
    TCommandesServeurPrincipal* commandes = servie.Commandes;
    ASSERT_TRUE(commandes->Etat(TypeCommandeServeur::MettreAJour).Actif);

    b.Operations->SurModifiee = [] { return true; };
    bool quitte = false;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&] { quitte = true; });
    commandes->Executer(TypeCommandeServeur::MettreAJour);
    ASSERT_FALSE(messages->Messages.isEmpty());
    EXPECT_EQ(messages->Messages.last(),
              u"Vous devez enregistrer la base avant de lancer la mise à jour de Orvelane.");
    QCoreApplication::processEvents();
    EXPECT_FALSE(quitte);
    EXPECT_EQ(b.Modele->Etat(), TEtatModele::ServeurActif);

    InitialiserRegistre(TypeVersion({9, 4}, u"EssaiCommandesMaj"_qs), 10);
    const bool avant = MiseAJourAutomatiqueActive();
    commandes->Executer(TypeCommandeServeur::MiseAJourAutomatique);
    EXPECT_NE(MiseAJourAutomatiqueActive(), avant);
    commandes->Executer(TypeCommandeServeur::MiseAJourAutomatique);
    EXPECT_EQ(MiseAJourAutomatiqueActive(), avant);
    LibererRegistre();
}
