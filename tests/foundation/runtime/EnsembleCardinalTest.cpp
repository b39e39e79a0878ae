/*
 * Tests a set of numbers kept as a sorted array without duplicates, from single insertions to set
 * operators, ranges and iterators. Positions may be negative to count from the end, and an end
 * position of 0 stands for the count. Copies, iterators and extracted arrays must stay independent
 * of the set they come from. The last test compares the operators with the standard algorithms on
 * random data.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"

using namespace orv;

namespace {
// Reads through the iterators, so the comparisons see the order of the set itself, without sorting
// here.
std::vector<uint32_t> Elements(const TypeEnsembleCardinal& e) {
    std::vector<uint32_t> v;
    for (uint32_t x : e) v.push_back(x);
    return v;
}
using V = std::vector<uint32_t>;
}  // namespace

TEST(EnsembleCardinal, AddKeepsElementsSortedAndUnique) {
    TypeEnsembleCardinal e;
    EXPECT_TRUE(e.Add(5));
    EXPECT_TRUE(e.Add(1));
    EXPECT_TRUE(e.Add(3));
    EXPECT_FALSE(e.Add(3));
    EXPECT_EQ(Elements(e), (V{1, 3, 5}));
    // Capacity is the storage reserved, not the number of elements: three single additions leave
    // room for 8.
    EXPECT_EQ(e.Capacity(), 8);
    e.Add(4294967295u);  // unsigned order: after every positive value
    EXPECT_EQ(Elements(e), (V{1, 3, 5, 4294967295u}));
    EXPECT_TRUE(e.Contains(4294967295u));
    EXPECT_FALSE(e.Contains(2));
    EXPECT_FALSE(TypeEnsembleCardinal().Contains(0));
}

TEST(EnsembleCardinal, TemplateOrdersByTheElementType) {
    TypeEnsembleTrie<int32_t> e;
    // The order follows the signed type, so the smallest integer comes first. It is written as a
    // subtraction because 2147483648 does not fit in an int.
    e.AddNotSorted({5, -3, 0, -2147483647 - 1});
    std::vector<int32_t> v;
    for (int32_t x : e) v.push_back(x);
    EXPECT_EQ(v, (std::vector<int32_t>{-2147483647 - 1, -3, 0, 5}));
    int32_t pos;
    EXPECT_FALSE((TypeEnsembleTrie<int32_t>{-5, 1, 7}).FindPos(3, pos));
    // When the value is absent, the position is where it should be inserted: 3 belongs between 1
    // and 7, at index 2.
    EXPECT_EQ(pos, 2);
}

TEST(EnsembleCardinal, DichotomyAnswersThePositionOrTheInsertionPlace) {
    const TypeEnsembleCardinal e{2, 4, 6, 8, 10};
    // The search ignores what lies before the lower bound: 4 is at index 1, so from bound 2 it is
    // not found and the answer is 2. A bound beyond the end, such as 7 for five elements, is
    // returned unchanged.
    const struct {
        uint32_t x;
        int32_t borneInf;
        bool trouve;
        int32_t position;
    } cas[] = {
        {6, 0, true, 2},   {2, 0, true, 0}, {10, 0, true, 4}, {5, 0, false, 2}, {1, 0, false, 0},
        {11, 0, false, 5}, {8, 3, true, 3}, {4, 2, false, 2}, {3, 7, false, 7},
    };
    for (const auto& c : cas) {
        int32_t pos = -1;
        EXPECT_EQ(e.Dichotomy(c.x, pos, c.borneInf), c.trouve) << c.x << " from " << c.borneInf;
        EXPECT_EQ(pos, c.position) << c.x << " from " << c.borneInf;
    }
    int32_t pos = -1;
    EXPECT_FALSE(TypeEnsembleCardinal().FindPos(1, pos));
    EXPECT_EQ(pos, 0);
}

TEST(EnsembleCardinal, PositionsCountFromTheEndWhenNegative) {
    TypeEnsembleCardinal e{10, 20, 30, 40};
    // With four elements, -1 is index 3 and -4 is the lowest accepted position; 4 and -5 raise.
    EXPECT_EQ(e.GetItem(-1), 40u);
    EXPECT_EQ(e.Count(), 4);
    try {
        e.GetItem(4);
        FAIL();
    } catch (const ERangeError& x) {
        EXPECT_EQ(x.Message(), QString("Erreur de vérification d'étendue"));
    }
    EXPECT_THROW(e.GetItem(-5), ERangeError);
    EXPECT_EQ(e.Delete(-1), 40u);
    EXPECT_EQ(Elements(e), (V{10, 20, 30}));
    EXPECT_EQ(e.Capacity(), 4);  // removal at the end keeps the storage

    TypeEnsembleCardinal f{1, 2, 3, 4};
    f.Delete(1, 0);  // after-end 0 means the count
    EXPECT_EQ(Elements(f), (V{1}));
    // An end equal to the start is an empty range and removes nothing. A position outside the set
    // raises EListError here, not the ERangeError of GetItem.
    f.Delete(1, 1);
    EXPECT_EQ(f.Count(), 1);
    EXPECT_THROW(f.Delete(3), EListError);
}

TEST(EnsembleCardinal, RemovalZeroesFreedSlots) {
    TypeEnsembleCardinal e{1, 2, 3, 4};
    e.Grow(6);
    e.Delete(0, 2);
    EXPECT_EQ(Elements(e), (V{3, 4}));
    // Once the first two elements are gone, the array must hold exactly the two that remain,
    // without the spare slots reserved by Grow.
    const TCardinalDynArray t = e._ItemsByRef();
    EXPECT_EQ(t, (TCardinalDynArray{3, 4}));
    EXPECT_EQ(e.Capacity(), 2);
}

TEST(EnsembleCardinal, SetOperatorsFollowTheExamples) {
    const TypeEnsembleCardinal a{1, 3}, b{3, 7};
    EXPECT_EQ(Elements(a ^ b), (V{1, 7}));
    EXPECT_EQ(Elements(a - b), (V{1}));
    EXPECT_EQ(Elements(a * b), (V{3}));
    EXPECT_EQ(Elements(a + b), (V{1, 3, 7}));
    // Room is reserved for 2 + 2 elements although the shared 3 leaves only three.
    EXPECT_EQ((a + b).Capacity(), 4);
    EXPECT_EQ((a * b).Capacity(), 2);
    EXPECT_TRUE(a <= (TypeEnsembleCardinal{1, 2, 3}));
    EXPECT_TRUE(a < (TypeEnsembleCardinal{1, 2, 3}));
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a <= a);
    EXPECT_FALSE(a <= b);
    EXPECT_TRUE((TypeEnsembleCardinal{1, 2, 3}) > a);
    // The constructor sorts its list, so the order of writing does not matter here. IsEqual below
    // compares with the list as given, and {3, 1} fails.
    EXPECT_TRUE(a == (TypeEnsembleCardinal{3, 1}));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.Intersects(b));
    EXPECT_FALSE(a.Intersects({2, 7}));
    EXPECT_TRUE(a.IsEqual({1, 3}));
    EXPECT_FALSE(a.IsEqual({3, 1}));
}

TEST(EnsembleCardinal, CompareTotalOrdersSmallerSetsFirst) {
    // The number of elements decides first, so {9} comes before {1, 2}. With equal counts, the
    // first difference decides.
    EXPECT_LT(TypeEnsembleCardinal::CompareTotal({9}, {1, 2}), 0);
    EXPECT_EQ(TypeEnsembleCardinal::CompareTotal({1, 4}, {1, 3}), 1);
    // The largest unsigned value must come after 3; a signed comparison would see -1 and reverse
    // the answer.
    EXPECT_EQ(TypeEnsembleCardinal::CompareTotal({1, 4294967295u}, {1, 3}), 1);
    EXPECT_EQ(TypeEnsembleCardinal::CompareTotal({1, 3}, {1, 3}), 0);
}

TEST(EnsembleCardinal, InPlaceOperationsAnswerWhatChanged) {
    TypeEnsembleCardinal e{1, 3, 5};
    // Answers the number of elements really added: 3 was already there, so 2. Remove likewise
    // counts only what it found.
    EXPECT_EQ(e.Add(TypeEnsembleCardinal{2, 3, 4}), 2);
    EXPECT_EQ(Elements(e), (V{1, 2, 3, 4, 5}));
    EXPECT_EQ(e.Remove(TypeEnsembleCardinal{0, 2, 4}), 2);
    EXPECT_EQ(Elements(e), (V{1, 3, 5}));
    e.Remove({5, 9});
    // Plain lists may be unsorted and contain duplicates; 9 enters once.
    e.Add({9, 0, 9});
    EXPECT_EQ(Elements(e), (V{0, 1, 3, 9}));
    e.Intersect({3, 9, 12});
    EXPECT_EQ(Elements(e), (V{3, 9}));
    EXPECT_TRUE(e.Remove(3));
    EXPECT_FALSE(e.Remove(3));
    e.Assign({7, 2, 7});
    EXPECT_EQ(Elements(e), (V{2, 7}));
    // Capacity follows the three values given, even though the duplicate 7 leaves two elements.
    EXPECT_EQ(e.Capacity(), 3);
}

TEST(EnsembleCardinal, CopiesNeverAffectEachOther) {
    TypeEnsembleCardinal a{1, 2, 3};
    // Each copy is changed in a different way, since every changing method must leave the other
    // sets alone.
    TypeEnsembleCardinal b = a;
    b.Add(4);
    b.Delete(0);
    TypeEnsembleCardinal c = a;
    c.Delete(0, 2);
    c.Grow(1);
    TypeEnsembleCardinal d = a;
    TCardinalDynArray items = d._ItemsByRef();
    // Writing into the returned array must change neither d nor a, from which d was copied.
    items[0] = 99;
    EXPECT_EQ(Elements(a), (V{1, 2, 3}));
    EXPECT_EQ(Elements(d), (V{1, 2, 3}));
    EXPECT_EQ(Elements(b), (V{2, 3, 4}));
    EXPECT_EQ(Elements(c), (V{3}));
}

TEST(EnsembleCardinal, IteratorsSeeTheSetAsItWasWhenMade) {
    TypeEnsembleCardinal e{1, 2, 3};
    auto fwd = e.GetEnumerator();
    auto rev = e.Rev();
    // Changes made after the iterators were created, at both ends, must not show in either
    // direction of traversal.
    e.Add(0);
    e.Delete(-1);
    V vus;
    while (fwd.MoveNext()) vus.push_back(fwd.GetCurrent());
    EXPECT_EQ(vus, (V{1, 2, 3}));
    vus.clear();
    for (uint32_t x : rev) vus.push_back(x);
    EXPECT_EQ(vus, (V{3, 2, 1}));
}

TEST(EnsembleCardinal, GetItemsAndExtractFilterARange) {
    const TypeEnsembleCardinal e{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(e.GetItems(), e.Items());
    // From 0 to 0 means the whole set, and an empty filter accepts everything.
    EXPECT_EQ(e.GetItems(0, 0, {}), (TCardinalDynArray{1, 2, 3, 4, 5, 6}));
    auto pair = [](uint32_t x) { return x % 2 == 0; };
    EXPECT_EQ(e.GetItems(pair), (TCardinalDynArray{2, 4, 6}));
    // The end is excluded and -1 stands for index 5, so the filter sees 2, 3, 4 and 5 and keeps 2
    // and 4. A start after the end gives an empty array.
    EXPECT_EQ(e.GetItems(1, -1, pair), (TCardinalDynArray{2, 4}));
    EXPECT_EQ(e.GetItems(4, 2), TCardinalDynArray());
    // The last three elements as a new set; the source keeps its six.
    const TypeEnsembleCardinal x = e.Extract(-3, 0);
    EXPECT_EQ(Elements(x), (V{4, 5, 6}));
    EXPECT_EQ(e.Count(), 6);
    EXPECT_EQ(TypeEnsembleCardinal().Items(), TCardinalDynArray());
}

// The merges against std::set on random sets of several sizes, including very
// different ones (the difference then searches instead of merging).
TEST(EnsembleCardinal, OperatorsAgreeWithStandardSetsOnRandomSets) {
    // A fixed seed makes the sets the same on every run, so a failure can be reproduced.
    std::mt19937 rng(42);
    for (auto [n1, n2] : {std::pair{0, 5}, {50, 50}, {3, 2000}, {2000, 3}, {500, 700}}) {
        std::set<uint32_t> s1, s2;
        TypeEnsembleCardinal e1, e2;
        // The second set combines a draw with another shifted by 20 bits. Its values reach beyond
        // 2147483647, so a signed comparison in the merges would put them in the wrong order.
        std::uniform_int_distribution<uint32_t> d(0, 3000);
        while (int(s1.size()) < n1) s1.insert(d(rng));
        while (int(s2.size()) < n2) s2.insert(d(rng) | (d(rng) << 20));
        // The two sets are filled through different insertion methods, one value at a time, so
        // both are exercised.
        for (uint32_t x : s1) e1.AddNotSorted({x});
        for (uint32_t x : s2) e2.Add(x);
        V u, i, m, x;
        std::set_union(s1.begin(), s1.end(), s2.begin(), s2.end(), std::back_inserter(u));
        std::set_intersection(s1.begin(), s1.end(), s2.begin(), s2.end(), std::back_inserter(i));
        std::set_difference(s1.begin(), s1.end(), s2.begin(), s2.end(), std::back_inserter(m));
        std::set_symmetric_difference(s1.begin(), s1.end(), s2.begin(), s2.end(), std::back_inserter(x));
        EXPECT_EQ(Elements(e1 + e2), u) << n1 << "/" << n2;
        EXPECT_EQ(Elements(e1 * e2), i) << n1 << "/" << n2;
        EXPECT_EQ(Elements(e1 - e2), m) << n1 << "/" << n2;
        EXPECT_EQ(Elements(e1 ^ e2), x) << n1 << "/" << n2;
        EXPECT_EQ(e1 * e2 <= e2, true);
        // The pair with 0 elements covers the empty set, which is included in any other.
        EXPECT_EQ(e1 <= e2, std::includes(s2.begin(), s2.end(), s1.begin(), s1.end())) << n1 << "/" << n2;
    }
}
