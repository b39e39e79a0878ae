/*
 * Checks the position rules, growth, copying, editing and sorting of TypeListeCardinal, then the
 * same operations on lists of object pointers and of QString values. Negative positions count from
 * the end, and a failed search answers the bitwise complement of the count. Sorting can either
 * reorder the list or return positions that ApplyIndex accepts. Elements copies a list into a
 * vector so that whole contents can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/runtime/ListeCardinal.h"
#include "foundation/runtime/ListeObjet.h"

using namespace orv;

namespace {
using V = std::vector<uint32_t>;
V Elements(const TypeListeCardinal& l) {
    V v;
    for (uint32_t x : l) v.push_back(x);
    return v;
}
}  // namespace

// The complement of a count n is -n - 1: an empty list answers -1 and three elements answer -4. A
// miss is therefore negative whatever the size, and Find stores the same value in its output.
TEST(ListeCardinal, NotFoundIsTheComplementOfTheCount) {
    TypeListeCardinal l;
    EXPECT_EQ(l.IndexOf(7), -1);
    l.Assign({1, 2, 3});
    EXPECT_EQ(l.IndexOf(7), -4);
    EXPECT_EQ(l.LastIndexOf(7), -4);
    EXPECT_EQ(l.RemoveOnce(7), -4);
    int32_t i;
    EXPECT_FALSE(l.Find(7, i));
    EXPECT_EQ(i, -4);
}

// IndexOf includes its start position: -1 becomes 4 in this list of five, and the 5 found there is
// the answer. LastIndexOf excludes its start, so LastIndexOf(6, 1) looks at position 0 alone,
// skips the 6 at position 1 and answers -6.
TEST(ListeCardinal, SearchesStartAndStopAtNormalisedPositions) {
    const TypeListeCardinal l{5, 6, 5, 6, 5};
    EXPECT_EQ(l.IndexOf(5, 1), 2);
    EXPECT_EQ(l.IndexOf(5, -1), 4);
    EXPECT_EQ(l.LastIndexOf(5), 4);
    EXPECT_EQ(l.LastIndexOf(5, -1), 2);  // before the last element
    EXPECT_EQ(l.LastIndexOf(6, 1), -6);
}

TEST(ListeCardinal, GetValVerifieChecksTheNormalisedPosition) {
    const TypeListeCardinal l{4, 8, 15};
    EXPECT_EQ(l.GetValVerifie(-1), 15u);
    EXPECT_EQ(l.GetValVerifie(0), 4u);
    EXPECT_THROW(l.GetValVerifie(3), ERangeError);
    EXPECT_THROW(l.GetValVerifie(-4), ERangeError);
    EXPECT_THROW(TypeListeCardinal().GetValVerifie(0), ERangeError);
}

TEST(ListeCardinal, GrowsToEightThenByHalf) {
    TypeListeCardinal l;
    EXPECT_EQ(l.Append(10), 0);
    EXPECT_EQ(l.Capacity(), 8);
    for (uint32_t i = 1; i < 8; ++i) l.Append(i);
    EXPECT_EQ(l.Capacity(), 8);
    EXPECT_EQ(l.Append(99), 8);
    EXPECT_EQ(l.Capacity(), 12);
    // Clear drops the elements but keeps the storage, whereas Init gives the storage back too.
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Capacity(), 12);
    l.Init();
    EXPECT_EQ(l.Capacity(), 0);
    l.Append({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});  // 8, then 12, then 18
    EXPECT_EQ(l.Capacity(), 18);
    // Grow sets the size exactly, so a value below the count cuts the list to its first five
    // elements.
    l.Grow(5);
    EXPECT_EQ(Elements(l), (V{1, 2, 3, 4, 5}));
}

TEST(ListeCardinal, CopiesNeverAffectEachOther) {
    TypeListeCardinal a{1, 2, 3};
    TypeListeCardinal b = a;
    b.Append(4);
    TypeListeCardinal c = a;
    c.Clear();
    c.Append(9);
    TypeListeCardinal d = a;
    d.SortInPlace([](uint32_t x, uint32_t y) { return x < y ? 1 : (x > y ? -1 : 0); });
    EXPECT_EQ(Elements(a), (V{1, 2, 3}));
    EXPECT_EQ(Elements(b), (V{1, 2, 3, 4}));
    EXPECT_EQ(Elements(c), (V{9}));
    EXPECT_EQ(Elements(d), (V{3, 2, 1}));
    // Writing through the local array must not reach the list it was taken from.
    TCardinalDynArray t = a._ItemsByRef();
    t[0] = 7;
    EXPECT_EQ(a.GetVal(0), 1u);
}

TEST(ListeCardinal, DeletesByPositionRangeAndList) {
    TypeListeCardinal l{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(l.Delete(-1), 5u);
    // The second argument is the position after the last one deleted, and 0 there stands for the
    // count. Delete(1, 0) thus removes positions 1 to 5 and leaves the first element.
    l.Delete(1, 0);
    EXPECT_EQ(Elements(l), (V{0}));
    l.Assign({0, 1, 2, 3, 4, 5});
    l.Delete(3, 2);  // empty range
    // Listed positions refer to the list as it was before the call, so 0, 2 and 5 remove the
    // values 0, 2 and 5. They must be increasing and inside the list, and a refused call leaves
    // the contents unchanged.
    l.Delete({0, 2, 5});
    EXPECT_EQ(Elements(l), (V{1, 3, 4}));
    EXPECT_THROW(l.Delete({2, 1}), EListError);
    EXPECT_THROW(l.Delete({3}), EListError);
    EXPECT_THROW(l.Delete(3), EListError);
    EXPECT_EQ(Elements(l), (V{1, 3, 4}));
}

TEST(ListeCardinal, InsertsMovesAndRemoves) {
    TypeListeCardinal l{1, 2, 3};
    l.Insert(0, 0);
    l.Insert(-1, {7, 8});  // before the last element
    // The source is the list being changed, so its six elements must be read as they were before
    // the insertion. The count becomes 12, which makes 12 the last valid insertion position and 13
    // an error.
    l.Insert(l.Count(), l);
    EXPECT_EQ(Elements(l), (V{0, 1, 2, 7, 8, 3, 0, 1, 2, 7, 8, 3}));
    EXPECT_THROW(l.Insert(13, 1), EListError);
    // The target is the position the element has after the move: 0 leaves the front and ends at
    // position 3, behind 1, 2 and 7.
    l.MovePos(0, 3);
    EXPECT_EQ(Elements(l), (V{1, 2, 7, 0, 8, 3, 0, 1, 2, 7, 8, 3}));
    l.MovePos(5, 1);
    EXPECT_EQ(Elements(l), (V{1, 3, 2, 7, 0, 8, 0, 1, 2, 7, 8, 3}));
    EXPECT_EQ(l.RemoveAll(7), 2);
    EXPECT_EQ(l.RemoveOnce(3, true), 9);
    EXPECT_EQ(l.RemoveOnce(0), 3);
    // One occurrence goes for each listed value. The list holds two 1s, so the third request finds
    // nothing and is ignored.
    l.RemoveEvery({1, 1, 1});
    EXPECT_EQ(Elements(l), (V{3, 2, 8, 0, 2, 8}));
}

TEST(ListeCardinal, AddNoDupAppendsMissingNumbersInIncreasingOrder) {
    TypeListeCardinal l{5, 2};
    // New values are compared with the list as it stood before the call, not with one another, so
    // both 9s are added while the 2 is dropped.
    l.AddNoDup({9, 2, 9});
    EXPECT_EQ(Elements(l), (V{5, 2, 9, 9}));
    l.AddNoDup({5, 2});
    EXPECT_EQ(l.Count(), 4);
    l.AddNoDup({4294967295u, 1});
    EXPECT_EQ(Elements(l), (V{5, 2, 9, 9, 1, 4294967295u}));
}

TEST(ListeCardinal, SortsAsUnsignedNumbers) {
    TypeListeCardinal l{2147483648u, 1, 4294967295u, 0};
    // Entry i gives the present position of the element that belongs at rank i: 0 is at position
    // 3, 1 at 1, 2147483648 at 0 and 4294967295 at 2. A signed comparison would put the two large
    // values first.
    EXPECT_EQ(l.GetSort(), (TIntegerDynArray{3, 1, 0, 2}));
    l.SortInPlace();
    EXPECT_EQ(Elements(l), (V{0, 1, 2147483648u, 4294967295u}));
    EXPECT_EQ(TypeListeCardinal().GetSort(), TIntegerDynArray());
}

TEST(ListeCardinal, EqualityConcatenationAndIndexes) {
    const TypeListeCardinal a{1, 2}, b{3};
    EXPECT_EQ(Elements(a + b), (V{1, 2, 3}));
    EXPECT_TRUE(a + b == (TypeListeCardinal{1, 2, 3}));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsEqual({1, 2}));
    EXPECT_FALSE(a.IsEqual({2, 1}));
    TypeListeCardinal c{10, 20, 30};
    // An index list may repeat or omit positions: {2, 2, 0} takes 30 twice, then 10, and loses 20.
    c.ApplyIndex({2, 2, 0});
    EXPECT_EQ(Elements(c), (V{30, 30, 10}));
    EXPECT_THROW(c.ApplyIndex({3}), EListError);
    TypeListeCardinal d;
    d.SetItems(CreerTableauCardinal({4, 5}));
    EXPECT_EQ(Elements(d), (V{4, 5}));
    EXPECT_EQ(d.Items(), (TCardinalDynArray{4, 5}));
}

namespace {
struct Nomme {
    QString nom;
};
}  // namespace

TEST(ListeObjet, ComparesObjectsByAddress) {
    // Elements of one array have increasing addresses, which makes the address order a, b, c
    // predictable below.
    Nomme objets[3] = {{"A"}, {"B"}, {"C"}};
    Nomme *a = &objets[0], *b = &objets[1], *c = &objets[2];
    TypeListeObjet l{b, a, c};
    auto parNom = [](void* x, void* y) {
        return QString::compare(static_cast<Nomme*>(x)->nom, static_cast<Nomme*>(y)->nom);
    };
    EXPECT_EQ(l.GetSort(parNom), (TIntegerDynArray{1, 0, 2}));
    EXPECT_EQ(l.IndexOf(c), 2);

    TypeListeObjet m{a};
    m.AddNoDup({c, b, a});  // new objects join in increasing address order
    EXPECT_TRUE(m.IsEqual({a, b, c}));
    m.SortInPlace();
    EXPECT_TRUE(m.IsEqual({a, b, c}));
    EXPECT_EQ(static_cast<Nomme*>(m.GetVal(1))->nom, QString("B"));
}

TEST(ListeObjet, SortMatchesTheReferenceOrderOfEqualElements) {
    // Equal keys: the quicksort's treatment of the pivot decides their order.
    struct Cle {
        int k, id;
    };
    std::vector<Cle> cles = {{2, 0}, {1, 1}, {2, 2}, {1, 3}, {2, 4}, {1, 5}};
    TypeListeObjet l;
    for (auto& c : cles) l.Append(&c);
    l.SortInPlace([](void* x, void* y) { return static_cast<Cle*>(x)->k - static_cast<Cle*>(y)->k; });
    std::vector<int> ids;
    for (void* p : l) ids.push_back(static_cast<Cle*>(p)->id);
    // A stable sort would give 1, 3, 5, 0, 2, 4. This exact order pins the algorithm, so replacing
    // it with another correct sort would still fail here.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 5, 4, 0, 2}));
}

TEST(ListeObjet, NumberRoutines) {
    EXPECT_EQ(PlusGrandCommunDiviseur(36000, 1000), 1000u);
    EXPECT_EQ(PlusGrandCommunDiviseur(7, 0), 7u);
    EXPECT_EQ(PlusGrandCommunDiviseur(0, 7), 7u);
    EXPECT_EQ(PlusGrandCommunDiviseur(7, 1), 1u);
    EXPECT_EQ(PlusGrandCommunDiviseur(1, 12), 1u);
    EXPECT_EQ(PlusGrandCommunDiviseur(48, 180), 12u);
    EXPECT_EQ(PlusGrandCommunDiviseur(4294967295u, 3), 3u);
    int32_t n = 7200, d = 36000;
    // The greatest common divisor is 7200, which gives 1/5. With 0/0 there is no nonzero divisor
    // to reduce by, hence the exception below.
    SimplifierFraction(n, d);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 5);
    n = 0, d = 0;
    EXPECT_THROW(SimplifierFraction(n, d), EDivByZero);
}

TEST(ListeObjet, TemplateHoldsElementsThatOwnMemory) {
    TypeListeValeurs<QString> a{"b", "a", "c"};
    TypeListeValeurs<QString> b = a;
    b.Insert(1, QString("x"));
    b.Delete(0);
    b.Append(b.GetVal(0));
    b.RemoveAll("c");
    EXPECT_TRUE(a.IsEqual({"b", "a", "c"}));
    EXPECT_TRUE(b.IsEqual({"x", "a", "x"}));
    EXPECT_EQ(a.GetSort(), (TIntegerDynArray{1, 0, 2}));
    b.Delete(-1);
    EXPECT_EQ(b._ItemsByRef(), (QList<QString>{"x", "a"}));
}
