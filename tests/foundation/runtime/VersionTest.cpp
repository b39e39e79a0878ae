/*
 * Checks two kinds of ordering: versions held as lists of byte-sized numbers, and typed
 * comparisons that store the sign of the result in their last argument and return whether it
 * differs from zero. Versions compare from the left, and when one list begins the other, the
 * longer one is greater. String comparisons follow French collation and not the byte values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/runtime/Version.h"

using namespace orv;

TEST(Version, ComparesNumberByNumberIgnoringTheName) {
    const TypeVersion v12({1, 2}, "A"), v120({1, 2, 0}, "A"), v12b({1, 2}, "B"), v2({2}), v1_255({1, 255});
    // A missing number is not read as 0: {1, 2} comes before {1, 2, 0}.
    EXPECT_TRUE(v12 < v120);
    EXPECT_TRUE(v12 == v12b);
    EXPECT_FALSE(v12 != v12b);
    EXPECT_TRUE(v12 <= v12b);
    EXPECT_TRUE(v120 > v12);
    EXPECT_TRUE(v2 > v1_255);  // numbers are unsigned bytes
    // The second numbers, 255 and 2, decide before the length of the lists matters.
    EXPECT_TRUE(v1_255 > v120);
    EXPECT_TRUE(v2 >= v2);
    EXPECT_EQ(TypeVersion::Comparer(TypeVersion(), TypeVersion()), 0);
    EXPECT_EQ(TypeVersion::Comparer(TypeVersion(), v2), -1);
    EXPECT_EQ(TypeVersion::ComparerNumeros(v1_255.Numeros, v12.Numeros), 1);
}

TEST(Version, EnChaineJoinsFromAPosition) {
    const TypeVersion v({1, 2, 3});
    EXPECT_EQ(v.EnChaine(".", 1), QString("2.3"));
    EXPECT_EQ(v.EnChaine(".", 0), QString("1.2.3"));
    EXPECT_EQ(v.EnChaine(", ", 0), QString("1, 2, 3"));
    // A position equal to the count is accepted and gives an empty string.
    EXPECT_EQ(v.EnChaine(".", 3), QString());
    EXPECT_EQ(TypeVersion({200, 0}).EnChaine(".", 0), QString("200.0"));
}

TEST(Version, CountConstructorCutsOrExtendsWithZeros) {
    const TypeVersion v({4, 5, 6}, "X");
    // The second argument is how many numbers to keep, so 2 cuts {4, 5, 6} to 4.5, while 5 pads it
    // with two zeros.
    EXPECT_EQ(TypeVersion(v, 2).EnChaine(".", 0), QString("4.5"));
    EXPECT_EQ(TypeVersion::Create(v, 5).EnChaine(".", 0), QString("4.5.6.0.0"));
    EXPECT_EQ(TypeVersion(v, 2).NomApplication, QString("X"));
    EXPECT_EQ(v.VersionMajeure(), 4);
    EXPECT_EQ(TypeVersion().VersionMajeure(), 0);
}

TEST(Version, ProductNames) {
    EXPECT_EQ(NomProduitKestrany(PKX_Tarquo), QString("Tarquo"));
    EXPECT_EQ(NomProduitKestrany(PKX_Semravel), QString("Semravel"));
    EXPECT_EQ(NomProduitKestrany(PKX_OV), QString("Orvelane"));
    EXPECT_EQ(NomProduitKestrany(PKX_Pendrix), QString());
    EXPECT_EQ(NomProduitKestrany(PKX_OUTIL), QString());
}

TEST(Differe, AnswersTheSignAndWhetherItIsNotZero) {
    int32_t r = 99;
    struct Cas {
        const char* nom;
        std::function<bool()> appel;
        int32_t attendu;
    };
    // Values are picked so that a wrong reading flips the answer: 4294967295 read as signed is -1,
    // and 200 as a signed byte is -56. In "memory equal" the length 2 stops before the differing X
    // and Y. Adding 1e-15 to 1.0 counts for the exact comparison and not for the approximate one.
    const Cas cas[] = {
        {"integer below", [&] { return DiffereInteger(-1, 0, r); }, -1},
        {"integer equal", [&] { return DiffereInteger(5, 5, r); }, 0},
        {"cardinal unsigned", [&] { return DiffereCardinal(4294967295u, 1, r); }, 1},
        {"byte unsigned", [&] { return DiffereByte(200, 100, r); }, 1},
        {"memory unsigned", [&] { return DiffereMemoire("\x01\x80", "\x01\x7f", 2, r); }, 1},
        {"memory equal", [&] { return DiffereMemoire("abX", "abY", 2, r); }, 0},
        {"double exact", [&] { return DiffereDouble(1.0, 1.0 + 1e-15, r); }, -1},
        {"approx close", [&] { return DiffereDoubleApprox(1.0, 1.0 + 1e-15, r); }, 0},
        {"approx far", [&] { return DiffereDoubleApprox(1e6, 1e6 + 1e-3, r); }, -1},
        {"approx signed zeros", [&] { return DiffereDoubleApprox(0.0, -0.0, r); }, 0},
        {"approx same NaN", [&] { return DiffereDoubleApprox(std::nan(""), std::nan(""), r); }, 0},
        {"approx above", [&] { return DiffereDoubleApprox(2.0, 1.0, r); }, 1},
    };
    for (const Cas& c : cas) {
        // No case expects 99, so a function that failed to write its result would be caught, even
        // where the values are equal.
        r = 99;
        EXPECT_EQ(c.appel(), c.attendu != 0) << c.nom;
        EXPECT_EQ(r, c.attendu) << c.nom;
    }
}

TEST(Differe, StringsFollowTheFrenchLocale) {
    int32_t r;
    EXPECT_FALSE(DiffereChaineSansCasse("Élève", "éLÈVE", r));
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(DiffereChaineSansCasse("eleve", "élève", r));  // accents still count
    EXPECT_TRUE(DiffereChaine("Élève", "élève", r));
    // Base letters decide first: after "ec", o comes before r, hence -1. By UTF-8 bytes the
    // accented letter would sort last.
    EXPECT_TRUE(DiffereChaine("école", "ecrire", r));  // accents do not sort after z
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(DiffereChaine("b", "a", r));
    EXPECT_EQ(r, 1);
}
