// The window's commands that open the scheduled-work settings: disabled until the program
// registers their screens, then enabled in the real administration window.
#include <gtest/gtest.h>

#include "peers/BancFenetreServeur.h"
#include "server/CommandesServeurPrincipal.h"

using namespace orv;
using namespace orv::test;

TEST(CommandesTaches, TheSettingsCommandsAreEnabledOnceTheirScreensAreRegistered) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    TCommandesServeurPrincipal seules(*t.b.Modele);
    for (TypeCommandeServeur c :
         {TypeCommandeServeur::Sauvegarde, TypeCommandeServeur::ExportAutoSQL,
          TypeCommandeServeur::ExportAutoTexte, TypeCommandeServeur::ImportAutoTexte}) {
        EXPECT_FALSE(seules.Etat(c).Actif) << int(c);
        EXPECT_TRUE(t.Commandes->Etat(c).Actif) << int(c);
    }
}
