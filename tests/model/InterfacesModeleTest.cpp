// The calls the model makes upward, each answered through the extension registry.
#include <gtest/gtest.h>

#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/GestionInfosDynamiques.h"
#include "model/interfaces/PlanningEnService.h"
#include "support/ModeleFactice.h"

using namespace orv;
using namespace orv::test;

TEST(InterfacesModele, EachUpwardCallAnswersNothingUntilItsProviderIsRegistered) {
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
    gestion->Base = nullptr;  // the manager holds no base
    EXPECT_EQ(GetBaseXiUtilisateurs(), nullptr);
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 4u);
    planning->Numero = 0;
    EXPECT_EQ(GetNumeroProfilServeurEnService(), 0u);
}

TEST(InterfacesModele, TheNullFeedManagerKeepsTheStatusItIsGiven) {
    Ref<IGestionInfosDynamiques> infos(Creer<TGestionInfosDynamiques>());
    EXPECT_EQ(infos->GetStatut(), 0);
    infos->SetStatut(3);
    EXPECT_EQ(infos->GetStatut(), 3);
    EXPECT_EQ(TInfosDynamiques::LireStatut(), 0);
}
