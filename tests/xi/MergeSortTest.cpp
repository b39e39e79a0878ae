/*
 * Compares TMergeSort with std::stable_sort on several input shapes, then checks the sorting of a
 * sub-range, its bounds errors and the report of a comparison that contradicts itself. A sorter is
 * built around a three-way comparison and takes the array with its last index, not its length. The
 * generators have fixed seeds, so each run sorts the same data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "xi/MergeSort.h"

using namespace orv;

namespace {
struct Element {
    int32_t cle;
    int32_t ordre;  // original position, to check stability
};
// Returns -1, 0 or 1 by comparing, as a difference of two keys could overflow. It ignores ordre,
// so ties stay visible to the stability check.
auto ParCle = [](const Element& a, const Element& b) { return a.cle < b.cle ? -1 : (a.cle > b.cle ? 1 : 0); };
}  // namespace

TEST(MergeSort, SortsStablyLikeStableSortOnEveryShape) {
    std::mt19937 gen(3);
    const struct {
        const char* nom;
        int taille;
        int cles;
        int desordre;  // percent of swapped neighbours, -1 random, -2 descending
    } cas[] = {
        {"tiny", 5, 3, -1},          {"short random", 31, 10, -1},      {"random", 5000, 100, -1},
        {"many equal", 3000, 3, -1}, {"nearly sorted", 10000, 5000, 2}, {"descending", 2000, 2000, -2},
        {"runs", 4097, 50, 0},
    };
    for (const auto& c : cas) {
        std::vector<Element> v(size_t(c.taille));
        for (int i = 0; i < c.taille; ++i) {
            int32_t cle = int32_t(gen() % uint32_t(c.cles));
            if (c.desordre >= 0) cle = int32_t(int64_t(i) * c.cles / c.taille);
            if (c.desordre == -2) cle = c.taille - i;
            // Rising runs of 500 whose keys overlap: i = 499 gives 499 and i = 500 gives 1. With
            // 4097 elements there are eight full runs and one of 97.
            if (std::string(c.nom) == "runs") cle = (i % 500) + int32_t(i / 500);
            v[size_t(i)] = {cle, i};
        }
        // Only the keys are swapped, so ordre still matches the position each element has when the
        // sort starts.
        if (c.desordre > 0)
            for (int i = 0; i + 1 < c.taille; ++i)
                if (int(gen() % 100) < c.desordre) std::swap(v[size_t(i)].cle, v[size_t(i + 1)].cle);
        auto attendu = v;
        std::stable_sort(attendu.begin(), attendu.end(),
                         [](const Element& a, const Element& b) { return a.cle < b.cle; });
        TMergeSort<Element, decltype(ParCle)> tri(ParCle);
        tri.Sort(v.data(), c.taille - 1);
        for (int i = 0; i < c.taille; ++i) {
            ASSERT_EQ(v[size_t(i)].cle, attendu[size_t(i)].cle) << c.nom << " " << i;
            ASSERT_EQ(v[size_t(i)].ordre, attendu[size_t(i)].ordre) << c.nom << " " << i;
        }
    }
}

TEST(MergeSort, SortRangeTouchesOnlyItsRangeAndChecksBounds) {
    std::vector<Element> v{{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}};
    TMergeSort<Element, decltype(ParCle)> tri(ParCle);
    // The arguments after the array are its last index, the end of the range, excluded, and its
    // start. Positions 1 to 3 go from 4, 3, 2 to 2, 3, 4, while the outer elements keep 5 and 1.
    tri.SortRange(v.data(), 4, 4, 1);
    EXPECT_EQ(v[0].cle, 5);
    EXPECT_EQ(v[1].cle, 2);
    EXPECT_EQ(v[3].cle, 4);
    EXPECT_EQ(v[4].cle, 1);
    const struct {
        int32_t to, from;
        const char16_t* message;
    } erreurs[] = {{1, 2, u"fromIndex > toIndex"}, {2, -1, u"fromIndex < 0"}, {6, 0, u"toIndex > arrayLen"}};
    for (const auto& e : erreurs) {
        try {
            tri.SortRange(v.data(), 4, e.to, e.from);
            ADD_FAILURE() << e.to << " " << e.from;
        } catch (const Exception& x) {
            EXPECT_EQ(x.Message(), QString::fromUtf16(e.message));
        }
    }
}

TEST(MergeSort, InconsistentComparisonIsReportedNotTrusted) {
    // Merges that run out of one side too early reveal a comparison that breaks its
    // contract; with enough random answers at least one sort must say so, and none
    // may crash.
    int signales = 0;
    for (uint32_t graine = 0; graine < 40; ++graine) {
        std::mt19937 gen(graine);
        auto auHasard = [&gen](const int32_t&, const int32_t&) { return int(gen() % 3) - 1; };
        std::vector<int32_t> v(3000);
        for (size_t i = 0; i < v.size(); ++i) v[i] = int32_t(i);
        TMergeSort<int32_t, decltype(auHasard)> tri(auHasard);
        try {
            tri.Sort(v.data(), int32_t(v.size()) - 1);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"Comparison method violates its general contract!");
            ++signales;
        }
    }
    EXPECT_GT(signales, 0);
}
