#include <gtest/gtest.h>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/schema/BaseXiOV.h"
#include "server/ConversionApresLecture.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"
#include "xi/NetBase.h"

using namespace orv;

namespace {

// A small generated planning behind a persisted base read from AVersion.
struct PlanningConversion {
    explicit PlanningConversion(const TypeVersion& AVersion)
        : Planning(test::GenererPlanning(test::TDescriptionPlanning::Minuscule())),
          NetBase(std::make_unique<TNetBase>(
              0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
              Planning.Base.get())) {
        NetBase->SetVersion(AVersion, true);
    }
    TXiCours& Cours() const { return *Planning.Base->Objet<TXiCours>(); }
    TXiLiensPartie& Liens() const { return *Planning.Base->Objet<TXiLiensPartie>(); }

    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBase> NetBase;
};

}  // namespace

TEST(ConversionApresLecture, ACourseWithoutDurationGetsOneHourAndFailsItsPlacement) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningConversion p(TypeVersion{10, 0, 5, 3});
    TypeCours c = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursPose);
    const TypeCours autre = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose);
    c.Duree = 0;
    ASSERT_TRUE(p.Cours().ModifierArticleSansControle(p.Planning.CoursPose, c));

    bool modifie = true;
    std::vector<uint32_t> changes;
    ConvertirApresLecture(*p.NetBase, modifie, &changes);
    EXPECT_FALSE(modifie);
    EXPECT_EQ(changes, std::vector<uint32_t>{p.Planning.CoursPose});
    const TypeCours& apres = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursPose);
    EXPECT_EQ(apres.Duree, p.Planning.Base->Objet<TParametresTemps>()->PlacesParHeure());
    EXPECT_EQ(apres.Etat, EnEchec);
    EXPECT_EQ(p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose)->Duree, autre.Duree);
}

TEST(ConversionApresLecture, InversePartLinksGoOnlyFromBasesOlderThan8) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool InverseSupprime;
    };
    const Cas cas[] = {{"7.5.2", {7, 5, 2}, true}, {"8.0.0", {8, 0, 0}, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningConversion p(c.Version);
        const size_t avant = p.Liens().ListeNumeros().size();
        ASSERT_GE(avant, 1u);
        const TypeLiensPartie lien = *p.Liens().GetPointeurArticleExistant(p.Liens().ListeNumeros()[0]);
        TypeLiensPartie inverse;
        p.Liens().InitialiserArticle(&inverse);
        inverse.NumeroRessource1 = lien.NumeroRessource2;
        inverse.NumeroRessource2 = lien.NumeroRessource1;
        p.Liens().AjouterArticle(inverse);

        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        EXPECT_EQ(p.Liens().ListeNumeros().size(), c.InverseSupprime ? avant : avant + 1);
        EXPECT_NE(p.Liens().ChercherLienOrdonne(lien.NumeroRessource1, lien.NumeroRessource2), 0u);
    }
}
