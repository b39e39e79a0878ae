/*
 * Checks an array of week sets and a map from numbers to week sets. Weeks count from 1:
 * single-week calls accept 1 to 55, while the masked operations across the array keep to weeks up
 * to 52. The helpers build expected sets from week lists or inclusive intervals, and turn an index
 * set into a plain vector for comparison. In the algebra test the steps build on one another,
 * since the second array is computed from the first after that one has been inverted.
 */
#include <gtest/gtest.h>

#include "placement/model/MappingCardinalDomaine.h"
#include "placement/model/TableauDomaine.h"

using namespace orv;

namespace {

TypeDomaine SemainesTableauDomaine(std::initializer_list<int> ASemaines) {
    TypeDomaine d;
    for (int s : ASemaines) d.AjouterSemaine(unsigned(s));
    return d;
}

TypeDomaine IntervalleTableauDomaine(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

std::vector<uint32_t> IndicesTableauDomaine(const TypeEnsembleCardinal& AEnsemble) {
    // Held in a local so that begin and end come from the same container.
    const auto items = AEnsemble.Items();
    return std::vector<uint32_t>(items.begin(), items.end());
}

}  // namespace

TEST(TableauDomaine, SingleWeeksOutsideOneToFiftyFiveAreIgnored) {
    TTableauDomaine t(3);
    t.Ajouter(56, 0);
    t.Ajouter(0, 0);
    t.Ajouter(7, 5);  // index outside the array
    EXPECT_TRUE(t.GetDomaine(0).EstVide());
    // Weeks 53 to 55 are kept by single-week operations but never survive a mask.
    t.Ajouter(54, 1);
    EXPECT_TRUE(t.Present(1, 54));
    EXPECT_EQ(t.DomaineAuxIndices(std::vector<int32_t>{1}), cDomaineVide);
    t.Enlever(54, 1);
    EXPECT_FALSE(t.Present(1, 54));
}

TEST(TableauDomaine, ElementAndArrayAlgebraStayWithinTheValidWeeks) {
    TTableauDomaine t(4);
    t.SetDomaine(0, IntervalleTableauDomaine(1, 4));
    t.SetDomaine(1, IntervalleTableauDomaine(3, 6));
    t.Ajouter(10, std::vector<int32_t>{1, 3});
    EXPECT_EQ(t.GetDomaine(1), IntervalleTableauDomaine(3, 6) + SemainesTableauDomaine({10}));
    EXPECT_EQ(t.GetDomaine(3), SemainesTableauDomaine({10}));

    EXPECT_EQ(IndicesTableauDomaine(t.IndicesDeLaSemaine(4)), (std::vector<uint32_t>{0, 1}));
    // Sharing one week is enough: element 0 matches through week 2, elements 1 and 3 through week
    // 10.
    EXPECT_EQ(IndicesTableauDomaine(t.IndicesAuDomaine(SemainesTableauDomaine({10, 2}))),
              (std::vector<uint32_t>{0, 1, 3}));
    EXPECT_EQ(t.DomaineAuxIndices(std::vector<int32_t>{0, 3}),
              IntervalleTableauDomaine(1, 4) + SemainesTableauDomaine({10}));
    EXPECT_EQ(t.DomaineSansIndice(),
              cDomainePlein - IntervalleTableauDomaine(1, 6) - SemainesTableauDomaine({10}));
    // Element 2 is empty, so nothing is common.
    EXPECT_EQ(t.IntersectionElements(), cDomaineVide);

    t.Inverser();
    EXPECT_EQ(t.GetDomaine(2), cDomainePlein);
    EXPECT_EQ(t.GetDomaine(0), cDomainePlein - IntervalleTableauDomaine(1, 4));

    TTableauDomaine u(2);
    u.Initialiser(IntervalleTableauDomaine(1, 20));
    u.CalculerIntersection(t);  // over the two common elements
    EXPECT_EQ(u.GetDomaine(0), IntervalleTableauDomaine(5, 20));
    // Inverted element 1 lacks weeks 3 to 6 and 10, so 1 to 20 shrinks to 1, 2, 7 to 9 and 11 to
    // 20.
    EXPECT_EQ(u.GetDomaine(1), IntervalleTableauDomaine(1, 20) - IntervalleTableauDomaine(3, 6) -
                                   SemainesTableauDomaine({10}));
    // The mask 1 to 8 leaves 5 to 8 in element 0 and 1, 2, 7, 8 in element 1, whose common part is
    // 7 to 8.
    u.Copier(t, IntervalleTableauDomaine(1, 8));
    EXPECT_EQ(u.GetDomaine(0), IntervalleTableauDomaine(5, 8));
    EXPECT_EQ(u.IntersectionElements(), IntervalleTableauDomaine(7, 8));
}

TEST(TableauDomaine, EmptySetsFindNoIndex) {
    TTableauDomaine t(2);
    EXPECT_TRUE(t.IndicesAuDomaine(cDomaineVide).Items().isEmpty());
    // A set made only of weeks past 52 has no valid week either.
    EXPECT_TRUE(t.IndicesAuDomaine(TypeDomaine::DepuisImage(int64_t(1) << 54)).Items().isEmpty());
    t.Ajouter(cDomaineVide, std::vector<int32_t>{0});
    EXPECT_TRUE(t.GetDomaine(0).EstVide());
    // An array without elements has an empty intersection, not the full set that folding over
    // nothing would give.
    EXPECT_EQ(TTableauDomaine(0).IntersectionElements(), cDomaineVide);
}

TEST(TableauDomaine, MappingOfNumbersGivesNoWeekForAnAbsentNumber) {
    MappingCardinalDomaine m;
    m.Init(false);
    m.SetValue(0xFFFFFFF0u, SemainesTableauDomaine({1}));
    m.SetValue(7, SemainesTableauDomaine({2}));
    // Setting 7 again replaces its weeks, so the count stays at 2 and week 3 is what reads back.
    m.SetValue(7, SemainesTableauDomaine({3}));
    EXPECT_EQ(m.GetValue(8), cDomaineVide);
    EXPECT_EQ(m.Count(), 2);
    // Numbers compare unsigned.
    EXPECT_EQ(m.KeyOfIndex(0, false), 7u);
    EXPECT_EQ(m.ValueOfIndex(0, false), SemainesTableauDomaine({3}));
    // As a signed number 0xFFFFFFF0 would be -16 and sort before 7; unsigned, it comes second, at
    // zero-based position 1.
    EXPECT_EQ(m.IndexOf(0xFFFFFFF0u), 1);
}
