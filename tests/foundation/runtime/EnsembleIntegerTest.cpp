/*
 * Exercises a set of 32-bit integers whose elements must iterate in signed order, with the
 * extremes of the type included. Elements copies a set into a vector, so that an expectation
 * checks order and content together. The tests go from insertion and search to total comparison,
 * set operators and range extraction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/runtime/EnsembleInteger.h"

using namespace orv;

namespace {
using Entiers = std::vector<int32_t>;
Entiers Elements(const TypeEnsembleInteger& e) {
    Entiers v;
    for (int32_t x : e) v.push_back(x);
    return v;
}
// Written as a subtraction because 2147483648 does not fit an int, so its negation would not be an
// int literal.
constexpr int32_t IntMin = -2147483647 - 1;
}  // namespace

TEST(EnsembleInteger, KeepsElementsInSignedOrder) {
    TypeEnsembleInteger e;
    EXPECT_TRUE(e.Add(5));
    EXPECT_TRUE(e.Add(-3));
    EXPECT_TRUE(e.Add(0));
    EXPECT_FALSE(e.Add(-3));
    EXPECT_EQ(Elements(e), (Entiers{-3, 0, 5}));
    EXPECT_EQ(e.GetVal(0), -3);
    e.Add(IntMin);
    e.Add(2147483647);
    EXPECT_EQ(Elements(e), (Entiers{IntMin, -3, 0, 5, 2147483647}));
    EXPECT_TRUE(e.Contains(IntMin));
    std::vector<int32_t> rev;
    for (int32_t x : e.Rev()) rev.push_back(x);
    EXPECT_EQ(rev, (Entiers{2147483647, 5, 0, -3, IntMin}));
}

TEST(EnsembleInteger, AddBelowTheLastElementSearchesItsPlace) {
    TypeEnsembleInteger e{0, 5};
    // The new value is below the last element, so appending it would break the order; it must land
    // at position 0.
    EXPECT_TRUE(e.Add(-1));
    EXPECT_EQ(Elements(e), (Entiers{-1, 0, 5}));
    EXPECT_EQ(e.GetVal(0), -1);
}

TEST(EnsembleInteger, SearchesAnswerSignedPositions) {
    const TypeEnsembleInteger e{-5, 1, 7};
    int32_t pos = -1;
    // On a miss, pos receives the insertion point: 3 belongs between 1 and 7, at position 2.
    EXPECT_FALSE(e.FindPos(3, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(e.FindPos(-5, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(e.FindPos(-6, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(e.Dichotomy(-5, pos, 1));  // the search starts at the lower bound
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(e.GetItem(-1), 7);
    EXPECT_THROW(e.GetItem(e.Count()), ERangeError);
}

TEST(EnsembleInteger, CompareTotalUsesCountsThenSignedOrder) {
    struct Cas {
        const char* nom;
        TypeEnsembleInteger a, b;
        int attendu;
    };
    // The expected results are exactly -1, 0 or 1, not just a sign.
    const Cas cas[] = {
        {"negative first", {-1, 2}, {1, 2}, -1},
        {"fewer elements first", {1}, {1, 2}, -1},
        {"equal", {-7, 3}, {-7, 3}, 0},
        {"minimum before everything", {IntMin}, {0}, -1},
        {"positive after negative", {4}, {-4}, 1},
    };
    for (const Cas& c : cas) EXPECT_EQ(TypeEnsembleInteger::CompareTotal(c.a, c.b), c.attendu) << c.nom;
}

TEST(EnsembleInteger, SetOperatorsMergeInSignedOrder) {
    const TypeEnsembleInteger a{-2, 1}, b{1, 4};
    EXPECT_EQ(Elements(a ^ b), (Entiers{-2, 4}));
    EXPECT_EQ(Elements(a - b), (Entiers{-2}));
    EXPECT_EQ(Elements(a + b), (Entiers{-2, 1, 4}));
    EXPECT_EQ(Elements(a * b), (Entiers{1}));
    EXPECT_TRUE((TypeEnsembleInteger{-2} <= a));
    EXPECT_TRUE((TypeEnsembleInteger{-2} < a));
    EXPECT_FALSE(a <= b);
    TypeEnsembleInteger c{-10, -1, 3};
    // The result counts real removals: -1 is present and 8 is not, hence 1. Likewise the Add below
    // counts IntMin but not 3.
    EXPECT_EQ(c.Remove(TypeEnsembleInteger{-1, 8}), 1);
    EXPECT_EQ(c.Add(TypeEnsembleInteger{IntMin, 3}), 1);
    EXPECT_EQ(Elements(c), (Entiers{IntMin, -10, 3}));
    EXPECT_TRUE(c.Intersects({3}));
    EXPECT_TRUE(c.IsEqual({IntMin, -10, 3}));
}

TEST(EnsembleInteger, FilteredRangesKeepTheirOrder) {
    const TypeEnsembleInteger e{-4, -3, -2, -1, 0, 1};
    const auto negatifs = e.GetItems([](int32_t x) { return x < 0; });
    EXPECT_EQ(negatifs, (TIntegerDynArray{-4, -3, -2, -1}));
    // The end bound is exclusive and counts back from the end: -1 means 5 of 6, so positions 1 to
    // 4 are taken.
    EXPECT_EQ(Elements(e.Extract(1, -1)), (Entiers{-3, -2, -1, 0}));
}
