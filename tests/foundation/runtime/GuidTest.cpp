/*
 * Checks that a TGUID can be built at compile time, printed, parsed from text and converted to and
 * from its sixteen bytes. Parsing ignores letter case and accepts missing braces, but answers
 * empty for a bad digit or a missing group.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Guid.h"

using namespace orv;
using namespace orv::literals;

TEST(Guid, ParsesAndPrintsBracedText) {
    constexpr TGUID g = "{9F05F894-1D75-4419-9290-49726A62FAA8}"_guid;
    static_assert(g.D1 == 0x9F05F894u && g.D2 == 0x1D75 && g.D3 == 0x4419 && g.D4[0] == 0x92);
    EXPECT_EQ(g.ToString(), QString("{9F05F894-1D75-4419-9290-49726A62FAA8}"));
    EXPECT_EQ(TGUID::TryParse(u"{9f05f894-1d75-4419-9290-49726a62faa8}"), g);
    EXPECT_EQ(TGUID::TryParse(u"9F05F894-1D75-4419-9290-49726A62FAA8"), g);
    EXPECT_FALSE(TGUID::TryParse(u"{9F05F894-1D75-4419-9290-49726A62FAAZ}"));
    EXPECT_FALSE(TGUID::TryParse(u"{9F05F894-1D75-4419-9290}"));
}

TEST(Guid, OctetsFollowTheWindowsLayout) {
    constexpr TGUID g = "{00112233-4455-6677-8899-AABBCCDDEEFF}"_guid;
    // The first three fields are stored low byte first, so 00112233 becomes 33 22 11 00, while the
    // last eight bytes keep their text order.
    const std::array<uint8_t, 16> expected{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(g.Octets(), expected);
    EXPECT_EQ(TGUID::DepuisOctets(expected.data()), g);
}
