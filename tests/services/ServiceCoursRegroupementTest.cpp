#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "services/courses/ServiceCours.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;

class RegroupementCoursTest : public testing::Test {
protected:
    // A simple course placed at APlace over the weeks, with the first teacher.
    uint32_t Simple(TypeDomaine ASemaines, int32_t APlace = 3, int32_t ADuree = 2) {
        const uint32_t n = P.CoursPlace(APlace, ASemaines, [&](TypeCours& c) { c.Duree = ADuree; });
        P.Relier(n, P.P.Professeurs.at(0), ASemaines);
        return n;
    }
    const TypeCours& C(uint32_t n) const { return P.Article(n); }

    test::TPlanningServiceCours P;
};

TEST_F(RegroupementCoursTest, ANewParentOverSimpleCoursesIsCompactedAfterwards) {
    // Alike, disjoint weeks, same place and state: the family folds into one simple course.
    const uint32_t a = Simple(SemainesRC(1, 2)), b = Simple(SemainesRC(3, 4));
    TNumero<TXiCours> cree;
    P.Service->RegrouperCoursSimpleDansCoursPere({a, b}, false, false, false, cree);
    ASSERT_TRUE(P.Cours->ArticleExiste(cree));
    EXPECT_EQ(C(cree).ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_EQ(C(cree).DomaineCours, SemainesRC(1, 4));
    EXPECT_EQ(C(cree).NombreSemaines, 4);
    EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(P.P.Professeurs.at(0), cree), SemainesRC(1, 4));

    // Another duration: the parent stays over both, and the family says why.
    const uint32_t c = Simple(SemainesRC(5, 6)), d = Simple(SemainesRC(7, 8), 3, 3);
    P.Service->RegrouperCoursSimpleDansCoursPere({c, d}, false, false, false, cree);
    EXPECT_EQ(C(cree).ParenteCours, TypeParenteCours::CoursPere);
    EXPECT_EQ(P.Fils(cree), (std::vector<uint32_t>{c, d}));
    for (uint32_t n : {uint32_t(cree), c, d})
        EXPECT_TRUE(C(n).Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable));

    // Mobile: the unplaced courses lose their weeks and share every potential week.
    const uint32_t e = P.NouveauCours([](TypeCours& k) {
        k.Duree = 2;
        k.DomainePotentiel = k.DomaineCours = SemainesRC(9, 10);
        k.NombreSemaines = 2;
    });
    // Of another duration, so that the final compaction keeps the two apart.
    const uint32_t f = P.NouveauCours([](TypeCours& k) {
        k.Duree = 3;
        k.DomainePotentiel = k.DomaineCours = SemainesRC(11, 12);
        k.NombreSemaines = 2;
    });
    P.Service->RegrouperCoursSimpleDansCoursPere({e, f}, true, true, false, cree);
    ASSERT_EQ(C(cree).ParenteCours, TypeParenteCours::CoursPere);
    EXPECT_TRUE(C(cree).CoursMobile);
    for (uint32_t n : {e, f}) {
        EXPECT_TRUE(C(n).DomaineCours.EstVide());
        EXPECT_EQ(C(n).DomainePotentiel, SemainesRC(9, 12));
    }

    // Refusals undo everything: a course that is not simple, an empty array.
    const int32_t avant = P.Cours->NombreArticles();
    EXPECT_EQ(test::MessageRefus([&] {
                  P.Service->RegrouperCoursSimpleDansCoursPere({e, c}, false, false, false, cree);
              }),
              u"Contexte d'appel incorrect"_qs);
    EXPECT_EQ(test::MessageRefus(
                  [&] { P.Service->RegrouperCoursSimpleDansCoursPere({}, false, false, false, cree); }),
              u"Contexte d'appel incorrect"_qs);
    EXPECT_EQ(P.Cours->NombreArticles(), avant);
}

TEST_F(RegroupementCoursTest, SimpleCoursesJoinTheSmallestOrTheirChildsParent) {
    // Three simple courses at different places: the smallest becomes the parent, a copy of
    // it the first child; a course given twice counts once.
    const uint32_t a = Simple(SemainesRC(1, 2), 3), b = Simple(SemainesRC(3, 4), 5),
                   c = Simple(SemainesRC(5, 6), 7);
    TNumero<TXiCours> pere;
    P.Service->RegrouperSimpleOuFilsDansPere({c, a, b, c}, pere);
    ASSERT_EQ(pere, a);
    EXPECT_EQ(C(a).ParenteCours, TypeParenteCours::CoursPere);
    std::vector<uint32_t> fils = P.Fils(a);
    ASSERT_EQ(fils.size(), 3u);
    fils.erase(std::remove_if(fils.begin(), fils.end(), [&](uint32_t f) { return f == b || f == c; }),
               fils.end());
    ASSERT_EQ(fils.size(), 1u);
    const uint32_t copie = fils.front();
    EXPECT_NE(copie, a);
    EXPECT_EQ(C(copie).DomaineCours, SemainesRC(1, 2));
    EXPECT_EQ(C(copie).Place, 3);
    EXPECT_EQ(C(a).NombreSemaines, 6);

    // A child and a simple course: the simple course becomes a sibling.
    const uint32_t d = Simple(SemainesRC(7, 8), 9);
    P.Service->RegrouperSimpleOuFilsDansPere({b, d}, pere);
    EXPECT_EQ(pere, a);
    EXPECT_EQ(P.Fils(a).size(), 4u);
    EXPECT_EQ(C(d).ParenteCours, TypeParenteCours::CoursFils);

    // Overlapping weeks, or nothing given: refused, the parent answered 0.
    const uint32_t e = Simple(SemainesRC(1, 1), 11);
    EXPECT_TRUE(test::MessageRefus([&] {
                    P.Service->RegrouperSimpleOuFilsDansPere({d, e}, pere);
                }).startsWith(u"Modification impossible"_qs));
    EXPECT_EQ(pere, 0u);
    EXPECT_EQ(C(e).ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_FALSE(test::MessageRefus([&] { P.Service->RegrouperSimpleOuFilsDansPere({}, pere); }).isEmpty());
}

}  // namespace
}  // namespace orv
