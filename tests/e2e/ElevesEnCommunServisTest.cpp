// Two classes of a served planning sharing students without a link: a client's
// verification with repair, on a server with no one at its display, changes nothing and
// reports the pair.
#include <gtest/gtest.h>

#include <optional>

#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "support/ContexteAppelEssai.h"
#include "support/ElevesEnCommunEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Shares two students between the first two classes inside a server call context, then closes that
// context and lets a logged-in client ask for the repairing verification over the bench's
// connection. Row counts of the student relations and of the links, taken between the two stages,
// are the reference that the served base is compared with at the end.
TEST(ElevesEnCommunServis, ARepairWithNoOneAtTheDisplayChangesNothingAndReportsThePair) {
    test::TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    ASSERT_TRUE(banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    TBaseXiOV& base = *banc.BaseServie();
    // The premise of the test: with a screen factory registered, the repair would not be running
    // unattended.
    ASSERT_EQ(FabriqueEcranElevesEnCommun(), nullptr);
    const std::vector<uint32_t> classes = ClassesDeLaBase(base);
    ASSERT_GE(classes.size(), 2u);
    // Held in an optional so that reset() ends the context before the client calls, not at the end
    // of the scope.
    std::optional<test::TAppelEssai> serveur(std::in_place, &base, AppelantServeur());  // the setup
    auto* configuration = base.ObjetRequis<TParametresConfiguration>();
    configuration->SetGestionParEleves(true);
    configuration->SetLienSelonAutresClasses(true);
    test::PartagerElevesEssai(base, classes[0], classes[1], 2);
    serveur.reset();
    ASSERT_TRUE(ExisteElevesEnCommunSansLien(base, classes, true));
    // Counted after the sharing, so the setup's own rows are not taken for the repair's.
    const int32_t membres = base.ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles();
    const int32_t liens = base.ObjetRequis<TXiLiensPartie>()->NombreArticles();

    auto client = banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // The second pass must find the pair again, which it could not if the first had repaired it.
    // The flag restarts at false each time, so an earlier true cannot hide a miss.
    for (int i = 0; i < 2; ++i) {
        bool trouve = false;
        TCardinalDynArray repares;
        EXPECT_EQ(client->ClasseEtMessageRefus<IServiceTests>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceTests::VerifierBase>(s, TypeGenreVerification::AvecReparation, repares,
                                                         trouve);
        }),
                  QString());
        EXPECT_TRUE(trouve) << i;
    }
    EXPECT_EQ(base.ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles(), membres);
    EXPECT_EQ(base.ObjetRequis<TXiLiensPartie>()->NombreArticles(), liens);
    // Equal counts alone would miss one row replaced by another.
    EXPECT_TRUE(ExisteElevesEnCommunSansLien(base, classes, true));
}

}  // namespace
}  // namespace orv
