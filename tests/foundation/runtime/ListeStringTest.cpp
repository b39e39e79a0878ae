/*
 * Checks TypeListeString: searching, ordinal and custom sorting, joining, checked access, copying,
 * capacity, editing and iteration. Liste builds the inputs from literal texts. Positions follow
 * the same conventions as in the numeric lists, with negative values counted from the end and a
 * miss answered by the complement of the count. Several tests edit one list step by step, so their
 * later expectations depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ListeString.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

TypeListeString Liste(std::initializer_list<QString> x) {
    TypeListeString l;
    l.Assign(x);
    return l;
}

}  // namespace

TEST(ListeString, SearchIsCaseSensitiveAndAnswersTheComplementOfTheCount) {
    EXPECT_EQ(Liste({u"A"_s}).IndexOf(u"a"_s), -2);
    EXPECT_EQ(TypeListeString().IndexOf(u"a"_s), -1);
    const TypeListeString l = Liste({u"a"_s, u"b"_s, u"a"_s});
    EXPECT_EQ(l.IndexOf(u"a"_s, 1), 2);
    EXPECT_EQ(l.LastIndexOf(u"a"_s), 2);
    // The start position is excluded, so the match at 2 is passed over and the one at 0 is found.
    EXPECT_EQ(l.LastIndexOf(u"a"_s, 2), 0);
    EXPECT_EQ(l.IndexOf(u"c"_s), -4);
    EXPECT_TRUE(l.Contains(u"b"_s));
}

TEST(ListeString, SortWithoutMethodIsOrdinal) {
    // Ordinal order compares UTF-16 code units: B (0x42) comes before a (0x61), and a text comes
    // before a longer one that it begins.
    TypeListeString l = Liste({u"b"_s, u"B"_s, u"a"_s, u"ab"_s});
    l.SortInPlace();
    EXPECT_TRUE(l.IsEqual({u"B"_s, u"a"_s, u"ab"_s, u"b"_s}));
    // Above U+7FFF a signed comparison would put the letter first.
    TypeListeString u = Liste({QString(QChar(0xE9)), QString(QChar(0xFF01)), u"z"_s});
    EXPECT_EQ(u.GetSort(), (TIntegerDynArray{2, 0, 1}));
}

TEST(ListeString, GetSortWithMethodLeavesTheListUnchanged) {
    TypeListeString l = Liste({u"bb"_s, u"a"_s, u"ccc"_s});
    auto parLongueur = [](const QString& x, const QString& y) { return int(x.size() - y.size()); };
    EXPECT_EQ(l.GetSort(parLongueur), (TIntegerDynArray{1, 0, 2}));
    EXPECT_TRUE(l.IsEqual({u"bb"_s, u"a"_s, u"ccc"_s}));
    // GetSort answers {1, 0, 2}, meaning that the shortest text is at position 1. ApplyIndex then
    // does the reordering that GetSort left undone.
    l.ApplyIndex(l.GetSort(parLongueur));
    EXPECT_TRUE(l.IsEqual({u"a"_s, u"bb"_s, u"ccc"_s}));
}

TEST(ListeString, AddNoDupAppendsMissingStringsInOrdinalOrder) {
    TypeListeString l = Liste({u"a"_s});
    // Both copies of b are added because neither was in the list before the call. The second call
    // adds nothing, since its two texts are now present.
    l.AddNoDup({u"b"_s, u"a"_s, u"b"_s});
    EXPECT_TRUE(l.IsEqual({u"a"_s, u"b"_s, u"b"_s}));
    l.AddNoDup({u"b"_s, u"a"_s});
    EXPECT_EQ(l.Count(), 3);
}

TEST(ListeString, JoinSkipsLeadingEmptiesButKeepsLaterOnes) {
    // An empty text after a still gets its separator, giving two in a row. At the front nothing
    // has been written yet, so no separator is added.
    EXPECT_EQ(Liste({u"a"_s, QString(), u"b"_s}).Join(u", "_s), u"a, , b"_s);
    EXPECT_EQ(Liste({QString(), u"a"_s}).Join(u", "_s), u"a"_s);
    EXPECT_EQ(TypeListeString().Join(u", "_s), QString());
    EXPECT_EQ(Liste({u"x"_s, u"y"_s}).JoinComma(), u"x, y"_s);
}

TEST(ListeString, CheckedAccessCountsFromTheEndAndRaisesOutside) {
    TypeListeString l = Liste({u"a"_s, u"b"_s});
    l.SetValVerifie(-1, u"z"_s);
    EXPECT_TRUE(l.IsEqual({u"a"_s, u"z"_s}));
    EXPECT_EQ(l.GetValVerifie(-2), u"a"_s);
    // With two elements the valid positions run from -2 to 1. A refused write must leave the
    // contents as they were.
    EXPECT_THROW(l.SetValVerifie(2, u"q"_s), ERangeError);
    EXPECT_THROW(l.SetValVerifie(-3, u"q"_s), ERangeError);
    EXPECT_TRUE(l.IsEqual({u"a"_s, u"z"_s}));
    try {
        TypeListeString().GetValVerifie(0);
        // Reached when no exception was thrown; without it the test would pass silently.
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), LoadResString(SysConst_SRangeError));
    }
}

TEST(ListeString, CopiesShareUntilOneSideWrites) {
    TypeListeString a = Liste({u"a"_s, u"b"_s});
    // From here each copy is changed by a different kind of write, and a must keep its two texts
    // through them.
    TypeListeString b = a;
    b.SetValVerifie(0, u"z"_s);
    TypeListeString c = a;
    c.Append(u"c"_s);
    TypeListeString d = a;
    d.SortInPlace([](const QString& x, const QString& y) { return -QString::compare(x, y); });
    EXPECT_TRUE(a.IsEqual({u"a"_s, u"b"_s}));
    EXPECT_TRUE(b.IsEqual({u"z"_s, u"b"_s}));
    EXPECT_TRUE(d.IsEqual({u"b"_s, u"a"_s}));
    EXPECT_NE(a, b);
    EXPECT_EQ(a + c, Liste({u"a"_s, u"b"_s, u"a"_s, u"b"_s, u"c"_s}));
}

TEST(ListeString, GrowsToEightThenByHalf) {
    TypeListeString l;
    l.Append(u"0"_s);
    EXPECT_EQ(l.Capacity(), 8);
    // The ninth element overflows the capacity of 8 and raises it to 12. Grow(3) then both
    // truncates the list and shrinks its storage, which is why Clear leaves a capacity of 3.
    for (int i = 1; i < 9; ++i) l.Append(QString::number(i));
    EXPECT_EQ(l.Capacity(), 12);
    l.Grow(3);
    EXPECT_EQ(l.Count(), 3);
    l.Clear();
    EXPECT_EQ(l.Capacity(), 3);
    l.Init();
    EXPECT_EQ(l.Capacity(), 0);
}

TEST(ListeString, InsertDeleteAndMoveFollowThePositionConventions) {
    TypeListeString l = Liste({u"a"_s, u"b"_s, u"c"_s});
    l.Insert(-1, {u"x"_s, u"y"_s});
    EXPECT_TRUE(l.IsEqual({u"a"_s, u"b"_s, u"x"_s, u"y"_s, u"c"_s}));
    l.Insert(5, Liste({u"z"_s}));
    EXPECT_EQ(l.Delete(-1), u"z"_s);
    // The first text moves to the last position, 4, and the four others shift down by one.
    l.MovePos(0, 4);
    EXPECT_TRUE(l.IsEqual({u"b"_s, u"x"_s, u"y"_s, u"c"_s, u"a"_s}));
    l.Delete({0, 2});
    EXPECT_TRUE(l.IsEqual({u"x"_s, u"c"_s, u"a"_s}));
    l.Delete(1, 0);
    EXPECT_TRUE(l.IsEqual({u"x"_s}));
    l.Delete(0, 0);  // after-end 0 is the count: everything goes
    EXPECT_EQ(l.Count(), 0);
}

TEST(ListeString, RemovalsFindTheTexts) {
    TypeListeString l = Liste({u"a"_s, u"b"_s, u"a"_s, u"c"_s, u"a"_s});
    EXPECT_EQ(l.RemoveOnce(u"a"_s, true), 4);
    // Four texts remain after the previous removal, so the miss answers -5.
    EXPECT_EQ(l.RemoveOnce(u"q"_s), -5);
    // One a and one c are removed, the a being the first one. RemoveAll then answers how many it
    // removed, unlike RemoveOnce, which answers a position.
    l.RemoveEvery({u"a"_s, u"c"_s});
    EXPECT_TRUE(l.IsEqual({u"b"_s, u"a"_s}));
    EXPECT_EQ(l.RemoveAll(u"a"_s), 1);
    l.Append(l);
    EXPECT_TRUE(l.IsEqual({u"b"_s, u"b"_s}));
}

TEST(ListeString, IteratorsWalkBothWays) {
    const TypeListeString l = Liste({u"a"_s, u"b"_s, u"c"_s});
    QString avant, arriere;
    // The enumerator starts before the first element, so MoveNext must succeed before GetCurrent
    // is read.
    auto it = l.GetEnumerator();
    while (it.MoveNext()) avant += it.GetCurrent();
    for (const QString& s : l.Rev()) arriere += s;
    EXPECT_EQ(avant, u"abc"_s);
    EXPECT_EQ(arriere, u"cba"_s);
}
