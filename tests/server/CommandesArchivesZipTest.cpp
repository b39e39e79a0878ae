// The window's two zip commands: disabled until the administration screens are registered,
// then enabled while a planning is in service and its data server stopped.
#include <gtest/gtest.h>

#include "peers/BancModeleServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/fenetre/FichesAdministration.h"
#include "support/MessagesSimplesTemoin.h"

using namespace orv;
using namespace orv::test;

TEST(CommandesArchivesZip, EnabledOnceRegisteredWithTheDataServerStopped) {
    TBancModeleServeur b;
    MessagesSimplesTemoin messages;
    b.Demarrer(false, QStringLiteral("Planning d'essai"));
    TCommandesServeurPrincipal commandes(*b.Modele);
    ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif));
    b.Modele->ServeurDonnees().FermerCommunications(0, 0, true);
    const TypeCommandeServeur zip[] = {TypeCommandeServeur::ArchiverCompacterBase,
                                       TypeCommandeServeur::RecupererBaseCompactee};
    for (TypeCommandeServeur c : zip) EXPECT_FALSE(commandes.Etat(c).Actif);
    EnregistrerEcransAdministration(commandes);
    EXPECT_EQ(commandes.Etat(zip[0]).Libelle, u"Archiver et compacter une base..."_qs);
    EXPECT_EQ(commandes.Etat(zip[1]).Libelle, u"Récupérer une base compactée..."_qs);
    for (TypeCommandeServeur c : zip) {
        EXPECT_TRUE(commandes.Etat(c).Visible);
        EXPECT_TRUE(commandes.Etat(c).Actif);
    }
}
