/*
 * Checks the static arithmetic helpers reached through the alias M: checksums, additions and
 * products that clamp at an infinity, rounding, floor division, bit counting and primality.
 * Related cases sit in small tables run by one loop, and the streamed operands or numbers tell
 * which row failed. The calls share no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/runtime/Exception.h"
#include "foundation/types/MethodesMathematique.h"

using namespace orv;

namespace {

using M = TMethodesMathematique;

TEST(MethodesMathematique, ChecksumsOfAbc) {
    EXPECT_EQ(M::Crc16("abc", 3), 0x9738);
    EXPECT_EQ(M::Crc32("abc", 3), 0xCA6598D0u);
    EXPECT_EQ(M::Crc16("", 0), 0);
    // The text form runs over UTF-16LE: "abc" is a\0b\0c\0.
    EXPECT_EQ(M::Crc32(u"abc"), M::Crc32("a\0b\0c\0", 6));
    EXPECT_NE(M::Crc32(u"abc"), M::Crc32("abc", 3));
}

TEST(MethodesMathematique, IncrementStopsAtTheInfinities) {
    // The return value tells only about the low end: clamping at plus infinity gives false, while
    // ending at minus infinity gives true. For example, -0x7FFFFFF0 - 0x20 falls below the range,
    // so the result becomes -0x7FFFFFFE with true.
    struct Cas {
        int32_t resultat, increment, attendu;
        bool retour;
    };
    const Cas cas[] = {
        {0x7FFFFFF0, 0x20, 0x7FFFFFFF, false},
        {-0x7FFFFFF0, -0x20, -0x7FFFFFFE, true},
        {-0x7FFFFFF0, -0xF, -0x7FFFFFFF + 1, true},  // reaching minus infinity counts as going below
        {5, -7, -2, false},
        {M::PlusInfini, -100, M::PlusInfini, false},
        {M::MoinsInfini, 100, M::MoinsInfini, true},
        {100, M::MoinsInfini, M::MoinsInfini, true},
        {100, M::PlusInfini, M::PlusInfini, false},
    };
    for (const Cas& c : cas) {
        // The sum is written back through the first argument, so each row works on a copy and
        // keeps its operands for the failure message.
        int32_t r = c.resultat;
        EXPECT_EQ(M::IncrementerSansDebordement(r, c.increment), c.retour)
            << c.resultat << " + " << c.increment;
        EXPECT_EQ(r, c.attendu) << c.resultat << " + " << c.increment;
    }
    int16_t r16 = 0x7FF0;
    EXPECT_FALSE(M::IncrementerSansDebordement(r16, int16_t(0x20)));
    EXPECT_EQ(r16, 0x7FFF);
    r16 = -0x7FF0;
    EXPECT_TRUE(M::IncrementerSansDebordement(r16, int16_t(-0x20)));
    EXPECT_EQ(r16, -0x7FFE);
    // The infinite increment is stored first, then stays.
    r16 = 12;
    EXPECT_TRUE(M::DebordeSurAjout(r16, M::MoinsInfini16));
    EXPECT_EQ(r16, M::MoinsInfini16);
}

TEST(MethodesMathematique, ProductPercentageAndRounding) {
    EXPECT_EQ(M::ProduitSansDebordement(0, M::PlusInfini), 0);
    EXPECT_EQ(M::ProduitSansDebordement(-3, 7), -21);
    EXPECT_EQ(M::ProduitSansDebordement(0x10000, 0x10000), M::PlusInfini);
    EXPECT_EQ(M::ProduitSansDebordement(-0x10000, 0x10000), M::MoinsInfini);
    // The quotient is cut toward zero: 7 * 50 / 100 is 3.5 and gives 3, and the negative case
    // gives -3, not -4.
    EXPECT_EQ(M::PourcentageValeur(7, 50, 100), 3);
    EXPECT_EQ(M::PourcentageValeur(-7, 50, 100), -3);
    // The true result, 4000000000, exceeds int32_t and must clamp instead of wrapping.
    EXPECT_EQ(M::PourcentageValeur(2000000000, 2000000000, 1000000000), M::PlusInfini);

    struct Cas {
        double reel;
        int32_t defaut, proche, exces;
    };
    // Halves go upward when rounding to nearest, so 2.5 gives 3 but -2.5 gives -2. Values outside
    // int32_t become an infinity in all three modes.
    for (Cas c : {Cas{2.5, 2, 3, 3}, Cas{-2.5, -3, -2, -2}, Cas{-2.0, -2, -2, -2}, Cas{0.49, 0, 0, 1},
                  Cas{3e9, M::PlusInfini, M::PlusInfini, M::PlusInfini},
                  Cas{-3e9, M::MoinsInfini, M::MoinsInfini, M::MoinsInfini}}) {
        EXPECT_EQ(M::ReelEnEntier(c.reel, ArrondiParDefaut), c.defaut) << c.reel;
        EXPECT_EQ(M::ReelEnEntier(c.reel, ArrondiAuPlusProche), c.proche) << c.reel;
        EXPECT_EQ(M::ReelEnEntier(c.reel, ArrondiParExces), c.exces) << c.reel;
    }
    EXPECT_EQ(M::PartieEntiere(std::nan("")), 0);
    EXPECT_EQ(M::EntierEnReel(M::MoinsInfini), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(M::EntierEnReel(-5), -5.0);
}

TEST(MethodesMathematique, FloorDivisionAndBits) {
    EXPECT_EQ(M::DivExact(-7, 2), -4);
    EXPECT_EQ(M::DivExact(-8, 2), -4);
    EXPECT_EQ(M::DivExact(7, 2), 3);
    int32_t q = 0, r = 0;
    // The remainder matches the floored quotient: -7 = -4 * 2 + 1, so it is 1 where C++ % would
    // give -1.
    M::DivModExact(-7, 2, q, r);
    EXPECT_EQ(q, -4);
    EXPECT_EQ(r, 1);
    M::DivModExact(-6, 3, q, r);
    EXPECT_EQ(q, -2);
    EXPECT_EQ(r, 0);
    EXPECT_THROW(M::DivExact(1, 0), EDivByZero);

    // Set bits are counted, not bytes: 8 + 1 + 1 + 0 = 10.
    const uint8_t ensemble[] = {0xFF, 0x01, 0x80, 0x00};
    EXPECT_EQ(M::CompterElements(ensemble, sizeof ensemble), 10);
}

TEST(MethodesMathematique, PrimesByOddTrialDivision) {
    for (int32_t n : {1, 2, 3, 5, 7, 11, 13, 97, 7919}) EXPECT_TRUE(M::EstNombrePremier(n)) << n;
    // The squares 9, 25, 49 and 121 would pass as primes if the trial stopped before the square
    // root itself.
    for (int32_t n : {0, 4, 9, 15, 25, 49, 91, 7917, 121}) EXPECT_FALSE(M::EstNombrePremier(n)) << n;
}

TEST(MethodesMathematique, LimitZeroAcceptsAnything) {
    EXPECT_TRUE(M::DansLimite(1, 100, 0));
    // The limit is inclusive: a gap of 2 passes, a gap of 3 does not.
    EXPECT_TRUE(M::DansLimite(1, 3, 2));
    EXPECT_FALSE(M::DansLimite(1, 4, 2));
}

}  // namespace
