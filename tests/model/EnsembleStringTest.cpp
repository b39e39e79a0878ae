/*
 * Checks an ordered set of strings without duplicates: its sort order, positions and ranges, set
 * algebra, the independence of copies and iterators, and the release of strings it no longer
 * holds. Most tests build sets with EnsembleDe and flatten them with Chaines, so a comparison
 * covers the order as well as the content.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/values/EnsembleString.h"

using namespace orv;

namespace {

QStringList Chaines(const TypeEnsembleString& e) {
    QStringList l;
    for (const QString& s : e) l.append(s);
    return l;
}

TypeEnsembleString EnsembleDe(std::initializer_list<const char*> valeurs) {
    TypeEnsembleString e;
    for (const char* v : valeurs) e.Add(QString::fromUtf8(v));
    return e;
}

}  // namespace

// Add answers false for a string already present. Case matters, and "A" (U+0041) sorts before "a"
// (U+0061).
TEST(EnsembleString, OrdersByUtf16CodeUnits) {
    TypeEnsembleString e;
    EXPECT_TRUE(e.Add(QStringLiteral("b")));
    EXPECT_TRUE(e.Add(QStringLiteral("a")));
    EXPECT_FALSE(e.Add(QStringLiteral("b")));
    EXPECT_TRUE(e.Add(QStringLiteral("A")));
    // U+FFFF is above U+10000 in code units: the latter starts with the surrogate D800.
    EXPECT_TRUE(e.Add(QString(QChar(0xFFFF))));
    EXPECT_TRUE(e.Add(QString::fromUcs4(U"\U00010000")));
    EXPECT_TRUE(e.Add(QStringLiteral("é")));
    EXPECT_TRUE(e.Add(QStringLiteral("ab")));
    EXPECT_EQ(Chaines(e), QStringList({"A", "a", "ab", "b", QStringLiteral("é"),
                                       QString::fromUcs4(U"\U00010000"), QString(QChar(0xFFFF))}));
    EXPECT_TRUE(e.Contains(QStringLiteral("A")));
    EXPECT_FALSE(e.Contains(QStringLiteral("B")));
    EXPECT_FALSE(TypeEnsembleString().Contains(QString()));
}

TEST(EnsembleString, PositionsAndRangesCountFromTheEnd) {
    TypeEnsembleString e = EnsembleDe({"a", "b", "c", "d"});
    EXPECT_EQ(e.GetItem(-1), "d");
    // With four elements the valid positions run from -4 to 3, so 4 and -5 are the first ones
    // outside.
    EXPECT_THROW(e.GetItem(4), ERangeError);
    EXPECT_THROW(e.GetItem(-5), ERangeError);
    // The second argument counts the elements left out at the end: (2, 0) takes "c" and "d".
    // Later, with three elements left, (2, 1) stops where it starts and removes nothing.
    EXPECT_EQ(e.GetItems(2, 0), QList<QString>({"c", "d"}));
    EXPECT_EQ(e.GetItems([](const QString& s) { return s != "b"; }), QList<QString>({"a", "c", "d"}));
    EXPECT_EQ(e.Delete(-1), "d");
    e.Delete(2, 1);  // empty range
    EXPECT_EQ(e.Count(), 3);
    e.Delete(1, 0);
    EXPECT_EQ(Chaines(e), QStringList({"a"}));
}

TEST(EnsembleString, SetOperatorsFollowTheExamples) {
    const TypeEnsembleString ac = EnsembleDe({"a", "c"}), bc = EnsembleDe({"b", "c"}), c = EnsembleDe({"c"});
    EXPECT_EQ(Chaines(ac + bc), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Chaines(ac * bc), QStringList({"c"}));
    EXPECT_EQ(Chaines(ac ^ bc), QStringList({"a", "b"}));
    EXPECT_EQ(Chaines(ac - bc), QStringList({"a"}));
    EXPECT_TRUE(c < bc);
    EXPECT_FALSE(bc < bc);
    EXPECT_TRUE(bc <= bc);
    EXPECT_FALSE(ac <= bc);
    EXPECT_TRUE(ac.Intersects(bc));
    // The count decides first, so {"a", "b"} ranks above {"c"}; at equal counts the elements do,
    // "a" against "b" giving -1.
    EXPECT_EQ(TypeEnsembleString::CompareTotal(EnsembleDe({"a", "b"}), c), 1);  // more elements
    EXPECT_EQ(TypeEnsembleString::CompareTotal(ac, bc), -1);
    EXPECT_EQ(TypeEnsembleString::CompareTotal(ac, EnsembleDe({"a", "c"})), 0);

    TypeEnsembleString e;
    e.Assign({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("c")});
    EXPECT_TRUE(e.IsEqual({QStringLiteral("a"), QStringLiteral("c")}));
    // Assign sorted the input and dropped the second "c", and IsEqual compares position by
    // position, so the list must be in set order.
    EXPECT_FALSE(e.IsEqual({QStringLiteral("c"), QStringLiteral("a")}));
    // The results count real changes: only "b" is new, then "a" and "c" both go.
    EXPECT_EQ(e.Add(bc), 1);
    EXPECT_EQ(e.Remove(ac), 2);
    EXPECT_EQ(Chaines(e), QStringList({"b"}));
}

TEST(EnsembleString, CopiesAndIteratorsKeepTheirElements) {
    TypeEnsembleString a = EnsembleDe({"a", "c"});
    const TypeEnsembleString copie = a;
    // Both iterators are taken before the changes and must still walk the old content.
    auto iterateur = a.GetEnumerator();
    auto inverse = a.Rev();
    a.Add(QStringLiteral("b"));
    a.Remove(QStringLiteral("c"));
    EXPECT_EQ(Chaines(a), QStringList({"a", "b"}));
    EXPECT_EQ(Chaines(copie), QStringList({"a", "c"}));
    QStringList vus;
    for (const QString& s : iterateur) vus.append(s);
    EXPECT_EQ(vus, QStringList({"a", "c"}));
    vus.clear();
    for (const QString& s : inverse) vus.append(s);
    EXPECT_EQ(vus, QStringList({"c", "a"}));
}

// A string removed from the set, or left out of a result, is no longer held by it.
TEST(EnsembleString, StringsLeftOutAreReleased) {
    // repeated() gives each string a heap buffer of its own; isDetached is then true once x or y
    // is the only holder left.
    const QString x = QStringLiteral("x").repeated(3), y = QStringLiteral("y").repeated(3);
    TypeEnsembleString e;
    e.Add(x);
    e.Add(y);
    e.Remove(y);
    EXPECT_TRUE(y.isDetached());
    e.Delete(-1);
    EXPECT_TRUE(x.isDetached());

    // The merges write at their cursor before knowing whether the element stays.
    e.Add(x);
    const TypeEnsembleString autre = EnsembleDe({"a"});
    {
        // The counts are 0, 1 and 0. The three results stay alive past Init, so a reference to x
        // left in any of them would show.
        const TypeEnsembleString inter = e * autre, diff = autre - e, sym = e ^ e;
        EXPECT_EQ(inter.Count() + diff.Count() - 1 + sym.Count(), 0);
        e.Init();
        EXPECT_TRUE(x.isDetached());
    }
}
