// The family utilities that go through the registered family service, on a generated base.
#include <gtest/gtest.h>

#include "foundation/runtime/Version.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/planning/RelationFamille.h"
#include "model/queries/RequetesRessources.h"
#include "services/tables/UtilitairesFamilles.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using enum TypeGenreFamilles;

// A new family of classes with two sub-families, on the generated planning.
class UtilitairesFamillesParServiceTest : public testing::Test {
protected:
    UtilitairesFamillesParServiceTest() {
        const Ref<IServiceFamille> familles = ServiceDeLaBaseRequis<IServiceFamille>(*S.Liste());
        familles->Creer({GF_Classes}, u"Niveaux"_qs, Famille);
        auto* sousFamilles = S.Base().ObjetRequis<TXiSousFamille>();
        for (const char16_t* nom : {u"L1", u"L2"}) {
            TypeSousFamille sf{0, Famille, QString::fromUtf16(nom)};
            SousFamilles.push_back(sousFamilles->AjouterArticle(sf));
        }
    }
    TypeEnsembleCardinal PartiesDe(uint32_t AClasse) {
        TypeEnsembleCardinal parties;
        S.Base().ObjetRequis<TRequetesClasses>()->PartiesDeClasse(AClasse, parties);
        return parties;
    }
    // A relation written straight into the table, as a base read from an old file has them.
    uint32_t RelationDirecte(uint32_t ASousFamille, uint32_t AElement) {
        TypeRelationFamille r{0, AElement, GF_Classes, Famille, ASousFamille};
        return Relations->AjouterArticle(r);
    }

    test::TPlanningServicesCours S;
    TXiRelationFamille* Relations = S.Base().ObjetRequis<TXiRelationFamille>();
    TNumero<TXiFamille> Famille;
    std::vector<uint32_t> SousFamilles;
};

TEST_F(UtilitairesFamillesParServiceTest, AddsAndDeletesRelationsThroughTheService) {
    ASSERT_EQ(SousFamilles.size(), 2u);
    const uint32_t classe = S.P.Classes.at(0);
    ASSERT_TRUE(AjouterRelationFamille(S.Base(), SousFamilles[0], classe, GF_Classes));
    const uint32_t relation = ChercherRelationFamille(S.Base(), SousFamilles[0], classe, GF_Classes);
    ASSERT_NE(relation, 0u);
    EXPECT_EQ(Relations->GestionCourant()->NumeroArticleCourant(), relation);
    // a sub-family that does not exist: the service refuses, the utility answers false
    EXPECT_FALSE(AjouterRelationFamille(S.Base(), 99999, classe, GF_Classes));

    EXPECT_TRUE(SupprimerRelationsFamille(S.Base(), {}));
    EXPECT_TRUE(SupprimerRelationsFamille(S.Base(), {relation}));
    EXPECT_FALSE(Relations->ArticleExiste(relation));
    // a relation that is gone is an error in the result
    EXPECT_FALSE(SupprimerRelationsFamille(S.Base(), {relation}));
}

TEST(UtilitairesFamillesSansService, AnswerFalseWithoutAFamilyService) {
    test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 0);
    auto* sousFamilles = p.Base->ObjetRequis<TXiSousFamille>();
    const uint32_t sousFamille = sousFamilles->ListeNumeros().at(0);
    EXPECT_FALSE(AjouterRelationFamille(*p.Base, sousFamille, p.Classes.at(0), GF_Classes));
    EXPECT_FALSE(SupprimerRelationsFamille(*p.Base, {1}));
    EXPECT_TRUE(SupprimerRelationsFamille(*p.Base, {}));
    // the conversion cannot do without it, but has nothing to do from 6.0.6 on
    EXPECT_THROW(ConvertirFamillesPartiesDeClasses(*p.Base, TypeVersion({6, 0, 5})), ENotSupportedException);
    EXPECT_NO_THROW(ConvertirFamillesPartiesDeClasses(*p.Base, TypeVersion({6, 0, 6})));
}

TEST_F(UtilitairesFamillesParServiceTest, PartsOfClassesJoinTheirClassSubFamiliesBefore606) {
    const uint32_t classe = S.P.GrandeClasse;
    const auto items = PartiesDe(classe).GetItems();
    const std::vector<uint32_t> parties(items.begin(), items.end());
    ASSERT_GE(parties.size(), 2u);
    RelationDirecte(SousFamilles[0], classe);
    RelationDirecte(SousFamilles[1], classe);
    RelationDirecte(SousFamilles[1], parties[0]);  // already there: not doubled
    const auto nombre = [&] { return Relations->RelationsDeFamille(Famille).size(); };
    const size_t avant = nombre();

    ConvertirFamillesPartiesDeClasses(S.Base(), TypeVersion({6, 0, 6, 0}));  // 6.0.6 on: nothing
    ConvertirFamillesPartiesDeClasses(S.Base(), TypeVersion({7, 1}));
    EXPECT_EQ(nombre(), avant);

    ConvertirFamillesPartiesDeClasses(S.Base(), TypeVersion({6, 0, 5, 9}));
    for (const uint32_t partie : parties)
        for (const uint32_t sf : SousFamilles)
            EXPECT_NE(ChercherRelationFamille(S.Base(), sf, partie, GF_Classes), 0u);
    EXPECT_EQ(nombre(), avant + 2 * parties.size() - 1);

    // a second run finds every part classified
    ConvertirFamillesPartiesDeClasses(S.Base(), TypeVersion({5, 2}));
    EXPECT_EQ(nombre(), avant + 2 * parties.size() - 1);
}

}  // namespace
}  // namespace orv
