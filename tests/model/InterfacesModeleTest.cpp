// The calls the model makes upward, each answered through the extension registry.
#include <gtest/gtest.h>

#include "foundation/settings/RegistreParametres.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/GestionInfosDynamiques.h"
#include "model/interfaces/PlanningEnService.h"
#include "support/ModeleFactice.h"

using namespace orv;
using namespace orv::test;

TEST(InterfacesModele, EachUpwardCallAnswersNothingUntilItsProviderIsRegistered) {
    // These checks must run before the Enregistrer calls below: with no provider registered, the
    // accessors fall back to an empty reference, null or 0.
    EXPECT_FALSE(GetGestionBaseUtilisateurs());
    EXPECT_EQ(GetBaseXiUtilisateurs(), nullptr);
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 0u);
    EXPECT_FALSE(GetGestionInfosDynamiques());

    auto* base = reinterpret_cast<TBaseXiUtilisateurs*>(0x1000);  // only handed back
    Ref<TGestionBaseUtilisateursFactice> gestion(Creer<TGestionBaseUtilisateursFactice>(base));
    gestion->Enregistrer();
    Ref<TPlanningEnServiceFactice> planning(Creer<TPlanningEnServiceFactice>(4));
    planning->Enregistrer();

    EXPECT_EQ(GetBaseXiUtilisateurs(), base);
    // The field changes after registration and nothing is registered again, so the accessor has to
    // ask the manager at call time.
    gestion->Base = nullptr;  // the manager holds no base
    EXPECT_EQ(GetBaseXiUtilisateurs(), nullptr);
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 4u);
    planning->Numero = 0;
    // 0 is also the answer without a provider, so a caller cannot tell the two cases apart.
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 0u);
}

TEST(InterfacesModele, TheInactiveFeedManagerKeepsTheStatusItIsGiven) {
    Ref<IGestionInfosDynamiques> infos(Creer<TGestionInfosDynamiquesInactive>());
    EXPECT_EQ(infos->GetStatut(), 0);
    infos->SetStatut(3);
    EXPECT_EQ(infos->GetStatut(), 3);
}

TEST(InterfacesModele, FeedStatusIsTheStoredSessionValueOrTwo) {
    // Session values live in the registry, so it is set up before the first read and released at
    // the end; EXPECT failures do not leave the test, so the release still runs.
    InitialiserRegistre(TypeVersion({9, 1}, QStringLiteral("EssaiStatut")), 10);
    EXPECT_EQ(TStatutInfosDynamiques::LireStatut(), 2) << "absent";
    // Only "0", "1" and "2" are read as they stand; a number outside that range or a text that is
    // no number gives 2.
    const struct {
        const char* stocke;
        int32_t lu;
    } cas[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 2}, {"-1", 2}, {"un", 2}};
    for (const auto& c : cas) {
        EcrireValeurSession(QStringLiteral("Infos Dynamiques"), QString::fromLatin1(c.stocke));
        EXPECT_EQ(TStatutInfosDynamiques::LireStatut(), c.lu) << c.stocke;
    }
    TStatutInfosDynamiques::EcrireStatut(0);
    EXPECT_EQ(TStatutInfosDynamiques::LireStatut(), 0);
    TStatutInfosDynamiques::EcrireStatut(7);
    // The raw text is read here because LireStatut would turn a stored "7" into 2 as well; this
    // shows that the limit is applied on writing too.
    EXPECT_EQ(LireValeurSession(QStringLiteral("Infos Dynamiques")), QStringLiteral("2"));
    LibererRegistre();
}
