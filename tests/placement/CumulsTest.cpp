/*
 * Checks how contributions pile up week by week into a count that also tracks its maximum, its
 * weeks and the resource it can still be credited to. The first two tests drive single counts by
 * adding, by ORing masks and by whole week tables. The last drives a grid of counts through
 * coordinates, with and without a chained list of details. Expectations are cumulative: a call
 * inserted midway changes the numbers checked after it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "placement/constraints/Cumuls.h"
#include "support/CousinsEssai.h"

using namespace orv;
using namespace orv::essai;

TEST(Cumuls, CoverageRuleToleratesOneUncoveredCousinResource) {
    TRessourceCousineEssai a, b, c;
    TRessourceEvalueeEssai r;
    // Only a is covered by r, so b and c are the uncovered cousins in the calls below.
    r.FCouvrantes = {&a};
    TCumul cumul(&r);
    EXPECT_TRUE(cumul.Homogene());
    cumul.Incrementer(&a, Semaines(1, 2), 2);
    cumul.Incrementer(&b, Semaines(2, 3), 3);
    EXPECT_EQ(cumul.FRessource, &r);
    EXPECT_EQ(cumul.FRessourcePartielle, &b);
    cumul.Incrementer(&b, Semaines(3, 3), 1);  // the same one again
    EXPECT_TRUE(cumul.Homogene());
    // A second, different uncovered resource ends the tolerance: the count can no longer be
    // credited to r.
    cumul.Incrementer(&c, Semaines(9, 9), 1);
    EXPECT_EQ(cumul.FRessource, nullptr);
    EXPECT_FALSE(cumul.Homogene());

    // Week 2 gets 2 from a and 3 from b; week 3 gets 3 and then 1 from b. Four calls make four
    // elements, although b came twice.
    EXPECT_EQ(cumul.CumulParSemaine[2], 5);
    EXPECT_EQ(cumul.CumulParSemaine[3], 4);
    EXPECT_EQ(cumul.CumulMax, 5);
    EXPECT_EQ(cumul.NbElems, 4);
    EXPECT_EQ(cumul.Domaine, Semaines(1, 3) + Semaines(9, 9));
    // Weeks 1, 2, 3 and 9 hold 2, 5, 4 and 1, so a threshold of 3 keeps weeks 2 and 3; the second
    // call cuts that to the weeks passed.
    EXPECT_EQ(cumul.DomaineDepassantSeuil(3, cDomainePlein), Semaines(2, 3));
    EXPECT_EQ(cumul.DomaineDepassantSeuil(3, Semaines(3, 10)), Semaines(3, 3));

    // Nothing counted: no contribution, or no week.
    cumul.Incrementer(&a, Semaines(1, 1), 0);
    cumul.Incrementer(&a, cDomaineVide, 7);
    EXPECT_EQ(cumul.NbElems, 4);
    EXPECT_EQ(cumul.CumulParSemaine[1], 2);
}

TEST(Cumuls, AnOredMaskMakesTheMaximumInfinite) {
    TRessourceCousineEssai a, b;
    TRessourceEvalueeEssai r;
    r.FCouvrantes = {&a};
    TCumul cumul(&r);
    cumul.Disjonction(&a, Semaines(4, 5), 0);  // nothing
    EXPECT_EQ(cumul.NbElems, 0);
    cumul.Disjonction(&a, Semaines(4, 5), 0b0101);
    cumul.Disjonction(&a, Semaines(5, 5), 0b0011);
    EXPECT_EQ(cumul.CumulMax, std::numeric_limits<int32_t>::max());
    // 0101 OR 0011 gives 0111, where adding would give 1000.
    EXPECT_EQ(cumul.CumulParSemaine[5], 0b0111);
    EXPECT_EQ(cumul.FRessource, &r);
    // Unlike Incrementer, a mask from the first uncovered resource drops FRessource at once.
    cumul.Disjonction(&b, Semaines(6, 6), 1);
    EXPECT_EQ(cumul.FRessource, nullptr);

    // Adding whole counts: weeks with 0 add nothing, and nothing at all leaves the count as it was.
    TCumul somme(&r);
    TypeIntegerParSemaine valeurs;
    valeurs[2] = 4;
    valeurs[3] = -1;
    somme.Cumuler(&b, valeurs, Semaines(1, 1));
    EXPECT_EQ(somme.NbElems, 0);
    EXPECT_EQ(somme.FRessource, &r);
    // Week 1 holds 0 and stays out; week 3 holds -1, which is not 0, so it joins the domain. The
    // whole table counts as one element.
    somme.Cumuler(&b, valeurs, Semaines(1, 3));
    EXPECT_EQ(somme.Domaine, Semaines(2, 3));
    EXPECT_EQ(somme.CumulMax, 4);
    EXPECT_EQ(somme.NbElems, 1);
    EXPECT_EQ(somme.FRessource, nullptr);

    TCumul copie(nullptr);
    copie.SetCumul(cumul);
    EXPECT_EQ(copie.CumulParSemaine[5], 0b0111);
    EXPECT_EQ(copie.CumulMax, cumul.CumulMax);
    EXPECT_EQ(copie.NbElems, 3);
    EXPECT_EQ(copie.RefPremierDetail, nullptr);
}

TEST(Cumuls, PerPlaceCountsKeepTheirDetailsAndIgnoreCoordinatesOutsideTheGrid) {
    TRessourceCousineEssai a;
    TRessourceEvalueeEssai r;
    auto c1 = Cousin(&r, &a, 101, Semaines(1, 4), 2);
    auto c2 = Cousin(&r, &a, 102, Semaines(3, 4), 1);
    const TypeGrille grille = TypeGrille::Creer(TypeCoordGrille::Creer(1, 2), TypeCoordGrille::Creer(2, 5));
    TCumulParPlace cumuls(grille, &r);
    EXPECT_TRUE(cumuls.FEstVide);
    cumuls.IncrementerCumul(TypeCoordGrille::Creer(1, 6), c1.get(), Semaines(1, 1),
                            1);  // past the last slot
    cumuls.IncrementerCumul(TypeCoordGrille::Creer(0, 2), c1.get(), Semaines(1, 1), 1);
    EXPECT_TRUE(cumuls.FEstVide);
    EXPECT_EQ(cumuls.GetCumul(TypeCoordGrille::Creer(1, 6)), nullptr);

    const TypeCoordGrille coord = TypeCoordGrille::Creer(2, 2);
    cumuls.IncrementerCumul(coord, c1.get(), Semaines(1, 4), 2);
    cumuls.IncrementerCumul(coord, c2.get(), Semaines(3, 4), 0);  // counted as nothing, still kept
    EXPECT_FALSE(cumuls.FEstVide);
    const TCumul* cumul = cumuls.GetCumul(coord);
    ASSERT_NE(cumul, nullptr);
    // Each day has 4 slots, 2 to 5, so day 2 slot 2 gives (2 - 1) * 4 + (2 - 2) = 4.
    EXPECT_EQ(cumuls.TCumuls::GetCumul(4), cumul);  // day 2 starts at index 4
    EXPECT_EQ(cumul->NbElems, 1);
    ASSERT_NE(cumul->RefPremierDetail, nullptr);
    // The latest detail heads the chain, so c2 comes before c1.
    EXPECT_EQ(cumul->RefPremierDetail->Cousinage, c2.get());
    EXPECT_EQ(cumul->RefPremierDetail->Contrib, 0);
    ASSERT_NE(cumul->RefPremierDetail->DetailSuivant, nullptr);
    EXPECT_EQ(cumul->RefPremierDetail->DetailSuivant->Cousinage, c1.get());

    auto sansDetails = TCumulParPlace::CreateSansDetails(grille, &r);
    sansDetails->IncrementerCumul(coord, c1.get(), Semaines(1, 4), 2);
    EXPECT_EQ(sansDetails->GetCumul(coord)->RefPremierDetail, nullptr);
    EXPECT_EQ(sansDetails->GetCumul(coord)->CumulMax, 2);
}
