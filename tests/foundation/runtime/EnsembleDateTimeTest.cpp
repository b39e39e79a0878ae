/*
 * Checks a sorted, duplicate-free set of date-times through its iteration order, which MomentsDe
 * copies into a vector for comparison. The first test reshapes one set step by step, so its
 * expectations depend on the calls before them; the second combines constant sets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/runtime/EnsembleDateTime.h"

using namespace orv;

namespace {
using Moments = std::vector<TDateTime>;
Moments MomentsDe(const TypeEnsembleDateTime& e) {
    Moments v;
    for (TDateTime x : e) v.push_back(x);
    return v;
}
}  // namespace

TEST(EnsembleDateTime, MembersAndPositions) {
    const TDateTime lundi = EncodeDate(2020, 3, 9), midi = lundi + 0.5;
    TypeEnsembleDateTime e;
    EXPECT_TRUE(e.Add(midi));
    EXPECT_TRUE(e.Add(lundi));
    EXPECT_FALSE(e.Add(midi));
    EXPECT_EQ(MomentsDe(e), (Moments{lundi, midi}));

    // Six unsorted values with two repeats give four members, and the earlier lundi and midi are
    // gone.
    e.Assign({5.25, 1.0, 3.5, 1.0, 2.0, 5.25});
    EXPECT_EQ(MomentsDe(e), (Moments{1.0, 2.0, 3.5, 5.25}));
    EXPECT_EQ(e.GetItem(-1), 5.25);
    EXPECT_THROW(e.GetItem(e.Count()), ERangeError);
    // Position -2 is 2 of 4, and an end of 0 runs to the tail.
    EXPECT_EQ(e.GetItems(-2, 0), (TypeEnsembleDateTime::TTableau{3.5, 5.25}));
    // Equal bounds delete nothing.
    e.Delete(3, 3);
    EXPECT_EQ(e.Count(), 4);

    // Copies share their storage until one of them is written.
    const TypeEnsembleDateTime copie = e;
    e.Remove(1.0);
    e.Add(0.5);
    EXPECT_EQ(MomentsDe(copie), (Moments{1.0, 2.0, 3.5, 5.25}));
}

TEST(EnsembleDateTime, ComparisonsAndSetOperators) {
    const TypeEnsembleDateTime un{40000.0}, deux{1.0, 2.0};
    EXPECT_LT(TypeEnsembleDateTime::CompareTotal(un, deux), 0);  // the count first
    EXPECT_GT(TypeEnsembleDateTime::CompareTotal(deux, un), 0);

    const TypeEnsembleDateTime a{1.0, 2.0, 3.0}, b{2.0, 3.0, 4.0};
    EXPECT_EQ(MomentsDe(a ^ b), (Moments{1.0, 4.0}));
    EXPECT_EQ(MomentsDe(a * b), (Moments{2.0, 3.0}));
    EXPECT_EQ(MomentsDe(a - b), (Moments{1.0}));
    EXPECT_EQ(MomentsDe(a + b), (Moments{1.0, 2.0, 3.0, 4.0}));

    const TypeEnsembleDateTime pareil{3.0, 1.0, 2.0};
    EXPECT_FALSE(a < pareil);
    EXPECT_TRUE(a <= pareil);
    EXPECT_TRUE(a == pareil);
    // Here < means strict inclusion, not order.
    EXPECT_TRUE(TypeEnsembleDateTime{2.0} < a);
}
