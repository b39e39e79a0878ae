/*
 * Runs MulDiv over a table of operands and expected results: rounding, signs, products wider than
 * 32 bits, and the -1 answered for a zero divisor or a quotient that does not fit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/MulDiv.h"

using orv::platform::MulDiv;

TEST(MulDiv, RoundsHalvesAwayFromZeroOnA64BitProduct) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    struct Cas {
        const char* nom;
        // Expected values follow a * b / c with halves moved away from zero: 5 * 1 / 2 is 2.5 and
        // gives 3, while 50000000 * 100 / 1607 is about 3111387.68 and gives 3111388.
        int32_t a, b, c, attendu;
    } cas[] = {
        {"exact", 6, 4, 3, 8},
        {"below half", 7, 1, 3, 2},
        {"above half", 8, 1, 3, 3},
        {"half up", 5, 1, 2, 3},
        {"negative half away from zero", -5, 1, 2, -3},
        {"negative divisor", 5, 1, -2, -3},
        {"both negative", -5, -1, 2, 3},
        {"negative below half", -7, 1, 3, -2},
        {"zero numerator", 0, 123, 7, 0},
        {"product past 32 bits", 100000, 100000, 1000, 10000000},
        {"largest values", max, max, max, max},
        {"smallest divisor", min, 1, min, 1},
        {"service split", 50000000, 100, 1607, 3111388},
        {"zero divisor", 5, 5, 0, -1},
        {"zero divisor, zero product", 0, 0, 0, -1},
        {"quotient past 32 bits", max, 2, 1, -1},
        {"negative quotient past 32 bits", min, 2, 1, -1},
        {"smallest quotient fits", min, 1, 1, min},
    };
    for (const Cas& c : cas) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.attendu) << c.nom;
}
