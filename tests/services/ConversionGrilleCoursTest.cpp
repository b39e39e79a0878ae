#include <gtest/gtest.h>

#include <vector>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/constraints/ConversionGrilleCours.h"
#include "placement/model/SupCours.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// After a time-grid conversion a parent may be left with one child (its other children
// went their own way): the batch compacts it through the course service into a simple
// course, and leaves the stamping of courses as it found it.
TEST(ConversionGrilleCours, TheBatchCompactsParentsThroughTheCourseService) {
    test::TPlanningServicesCours s;
    TXiCours* cours = s.Base().ObjetRequis<TXiCours>();
    auto* parentes = s.Base().ObjetRequis<TXiRelationParenteCours>();
    const uint32_t pere = s.P.CoursParent;
    ASSERT_NE(pere, 0u);
    std::vector<uint32_t> fils;
    parentes->ListerCoursFils(pere, fils);
    ASSERT_GE(fils.size(), 2u);
    // Every child but the first leaves the family as a simple course.
    for (size_t i = 1; i < fils.size(); ++i) {
        parentes->SupprimerArticle(parentes->RelationDuFils(fils[i]));
        TypeCours c = *cours->GetPointeurArticleExistant(fils[i]);
        c.ParenteCours = TypeParenteCours::CoursSimple;
        ASSERT_TRUE(cours->ModifierArticleSansControle(fils[i], c));
    }
    const bool bloque = HorodatageCoursBloque();

    ApresConversionGrilleHoraire(ContexteEnCours(), s.Base());

    EXPECT_EQ(cours->GetPointeurArticleExistant(pere)->ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_FALSE(cours->ArticleExiste(fils[0]));
    for (size_t i = 1; i < fils.size(); ++i) EXPECT_TRUE(cours->ArticleExiste(fils[i]));
    EXPECT_EQ(HorodatageCoursBloque(), bloque);
}

}  // namespace
}  // namespace orv
