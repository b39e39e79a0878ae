// What the course service does when the planning operations call it: the split and the
// compaction that end a placing, and the repairs the group check of a course asks for.
// The real service is reached through the registry over the placement fixture's base.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/planning/RelationsCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/Parcours.h"
#include "support/FixturePoser.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

struct OperationsPlanningServiceCoursTest : test::FixturePoser {
    // The course services' usual call: the whole year may be touched, not manual.
    TypeResultatPose Poser(uint32_t ACours, TypeEtatCours AEtat, uint32_t APlace, TypeDomaine ASemaines,
                           bool ADeposerGenants = false) {
        TypeResultatPose r;
        PoserCoursDetaille(ContexteEnCours(), *B, ACours, AEtat, APlace, ASemaines, {}, true, cDomainePlein,
                           ADeposerGenants, false, {}, r);
        return r;
    }
    uint32_t CoursAPoser(int32_t ADuree, TypeDomaine ASemaines, int32_t ANombreSemaines) {
        const uint32_t c = F.Cours(ADuree, ASemaines);
        Changer(c, [ANombreSemaines](TypeCours& x) { x.NombreSemaines = ANombreSemaines; });
        return c;
    }
    // The relations of the course, as (resource, weeks).
    std::vector<std::pair<uint32_t, TypeDomaine>> RelationsDe(uint32_t ACours) const {
        std::vector<uint32_t> liste;
        RelationsCours->ListerRelationsDuCours(ACours, liste);
        std::vector<std::pair<uint32_t, TypeDomaine>> r;
        for (uint32_t n : liste) {
            const TypeRelationCours& rel = *RelationsCours->GetPointeurArticleExistant(n);
            r.emplace_back(rel.NumeroRessource, rel.DomaineRelation);
        }
        return r;
    }

    test::TServicesEnService Services{*B};
};

// A fixed course of weeks 1-10 placed on weeks 1-3: the service splits off weeks 4-10,
// relations included, and only the fraction is placed.
TEST_F(OperationsPlanningServiceCoursTest, PoserSurUnePartieDesSemainesFaitFractionnerLeService) {
    ASSERT_TRUE(Services.Service);
    const uint32_t prof = F.Professeur();
    const uint32_t c = CoursAPoser(2, S(1, 10), 10);
    Changer(c, [](TypeCours& x) { x.DomaineCours = S(1, 10); });
    F.Relier(c, prof, S(1, 10));

    const TypeResultatPose r = Poser(c, Pose, 5, S(1, 3));
    ASSERT_NE(r.NumCoursDansFraction, 0u);
    ASSERT_NE(r.NumCoursHorsFraction, 0u);
    EXPECT_NE(r.NumCoursDansFraction, r.NumCoursHorsFraction);
    EXPECT_EQ(r.NumCoursPose, r.NumCoursDansFraction);
    const TypeCours pose = Lire(r.NumCoursDansFraction);
    EXPECT_EQ(pose.Etat, Pose);
    EXPECT_EQ(pose.Place, 5);
    EXPECT_EQ(pose.DomaineCours, S(1, 3));
    EXPECT_EQ(pose.NombreSemaines, 3);
    const TypeCours hors = Lire(r.NumCoursHorsFraction);
    EXPECT_FALSE(EtatCoursPlace(hors.Etat));
    EXPECT_EQ(hors.DomaineCours, S(4, 10));
    EXPECT_EQ(hors.NombreSemaines, 7);
    // the course became the parent of both fractions, each with the teacher
    EXPECT_EQ(Parente->GetCoursPere(r.NumCoursDansFraction), c);
    EXPECT_EQ(Parente->GetCoursPere(r.NumCoursHorsFraction), c);
    for (const uint32_t f : {r.NumCoursDansFraction, r.NumCoursHorsFraction}) {
        ASSERT_EQ(RelationsDe(f).size(), 1u);
        EXPECT_EQ(RelationsDe(f)[0].first, prof);
    }
    EXPECT_FALSE(CompactageCoursSuspendu(*B));
}

// A mobile course asking as many occurrences as the weeks chosen keeps its number: the
// service finds nothing to split and the placing goes on.
TEST_F(OperationsPlanningServiceCoursTest, UnCoursMobileSansSemainesEnTropNeSeFractionnePas) {
    const uint32_t c = CoursAPoser(2, S(1, 10), 3);
    Changer(c, [](TypeCours& x) { x.CoursMobile = true; });
    const int32_t avant = CoursT->NombreArticles();
    const TypeResultatPose r = Poser(c, Pose, 5, S(1, 10));
    EXPECT_EQ(r.NumCoursPose, c);
    EXPECT_EQ(r.NumCoursHorsFraction, 0u);
    EXPECT_EQ(Lire(c).Etat, Pose);
    EXPECT_EQ(Lire(c).DomaineCours, S(1, 3));
    EXPECT_TRUE(Lire(c).Familles & (1u << 5));  // moved
    EXPECT_EQ(CoursT->NombreArticles(), avant);
}

// The lifted blocker is a child whose sibling is alike once both are off the grid: the
// compaction that ends the placing folds the family back into its parent.
TEST_F(OperationsPlanningServiceCoursTest, LesGenantsLevesPassentParLeService) {
    const uint32_t prof = F.Professeur();
    const uint32_t pere = CoursAPoser(2, S(1, 20), 20);
    const uint32_t genant = F.CoursPlace(2, 5, S(1, 10));
    const uint32_t frere = CoursAPoser(2, S(11, 20), 10);
    for (const uint32_t k : {pere, genant, frere}) F.Relier(k, prof);
    Changer(genant, [](TypeCours& x) { x.NombreSemaines = 10; });
    Filiation(pere, genant);
    Filiation(pere, frere);
    const uint32_t c = CoursAPoser(2, S(1, 10), 10);
    F.Relier(c, prof);

    EXPECT_EQ(Poser(c, Pose, 5, S(1, 10)).NumCoursPose, c);  // not asked to lift
    EXPECT_EQ(Lire(c).Etat, APoser);
    EXPECT_EQ(Lire(genant).Etat, Pose);

    const TypeResultatPose r = Poser(c, Pose, 5, S(1, 10), true);
    EXPECT_EQ(r.NumCoursPose, c);
    EXPECT_EQ(Lire(c).Etat, Pose);
    EXPECT_FALSE(CompactageCoursSuspendu(*B));
    EXPECT_FALSE(CoursT->ArticleExiste(genant));
    EXPECT_FALSE(CoursT->ArticleExiste(frere));
    EXPECT_EQ(Lire(pere).ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_EQ(Lire(pere).NombreSemaines, 20);
}

TEST_F(OperationsPlanningServiceCoursTest, LeControleDuGroupeDUnCoursReparePourDeBon) {
    TParcoursPlanning parcours(*B);
    const uint32_t c1 = F.Classe(), c2 = F.Classe();
    const uint32_t g1 = F.Ressource(TypeGenreRessource::Groupe);
    const uint32_t g2 = F.Ressource(TypeGenreRessource::Groupe);
    Lier(g1, c1);
    Lier(g1, c2);
    Lier(g2, c1);
    using Relations = std::vector<std::pair<uint32_t, TypeDomaine>>;

    // two groups: both leave
    const uint32_t deux = F.Cours(1, S(1, 4));
    F.Relier(deux, c1, S(1, 4));
    F.Relier(deux, g1, S(1, 4));
    F.Relier(deux, g2, S(1, 4));
    EXPECT_TRUE(VerifierRelationsCours(parcours, deux, true));
    EXPECT_EQ(RelationsDe(deux), (Relations{{c1, S(1, 4)}}));

    // a group and no class: it leaves
    const uint32_t prof = F.Professeur();
    const uint32_t seul = F.Cours(1, S(1, 4));
    F.Relier(seul, g1, S(1, 4));
    F.Relier(seul, prof, S(1, 4));
    EXPECT_TRUE(VerifierRelationsCours(parcours, seul, true));
    EXPECT_EQ(RelationsDe(seul), (Relations{{prof, S(1, 4)}}));

    // the group of exactly the classes, but a week one class lacks leaves the group's weeks
    const uint32_t semaines = F.Cours(1, S(1, 12));
    Changer(semaines, [](TypeCours& x) { x.DomaineCours = S(1, 12); });
    F.Relier(semaines, c1, S(1, 4));
    F.Relier(semaines, c2, S(1, 3));
    F.Relier(semaines, g1, S(1, 4) + S(10, 10));
    EXPECT_TRUE(VerifierRelationsCours(parcours, semaines, false));
    EXPECT_EQ(RelationsDe(semaines).size(), 3u);  // only checked
    EXPECT_TRUE(VerifierRelationsCours(parcours, semaines, true));
    // the group keeps the weeks both classes have
    Relations apres = RelationsDe(semaines);
    std::sort(apres.begin(), apres.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(apres, (Relations{{c1, S(1, 4)}, {c2, S(1, 3)}, {g1, S(1, 3)}}));

    // consistent: nothing to repair
    const uint32_t bon = F.Cours(1, S(1, 4));
    F.Relier(bon, c1, S(1, 4));
    F.Relier(bon, g2, S(1, 4));
    EXPECT_FALSE(VerifierRelationsCours(parcours, bon, true));
    EXPECT_EQ(RelationsDe(bon).size(), 2u);
    // the group of other classes leaves
    const uint32_t autre = F.Cours(1, S(1, 4));
    F.Relier(autre, c2, S(1, 4));
    F.Relier(autre, g2, S(1, 4));
    EXPECT_TRUE(VerifierRelationsCours(parcours, autre, true));
    EXPECT_EQ(RelationsDe(autre), (Relations{{c2, S(1, 4)}}));
}

}  // namespace
}  // namespace orv
