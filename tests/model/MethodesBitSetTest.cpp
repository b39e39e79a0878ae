/*
 * Checks operations on sets of bits stored in arrays of 32-bit words, and the text form of one
 * word. The longest test is a single chain on three arrays, where each step relies on what the
 * former ones left, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <array>

#include "model/parameters/MethodesBitSet.h"

using namespace orv;

TEST(MethodesBitSet, TraceDebugWritesRunsAndLoneBits) {
    EXPECT_EQ(TMethodesBitSet::TraceDebug(0b100111), "[0..2,5]");
    EXPECT_EQ(TMethodesBitSet::TraceDebug(0), "[]");
    EXPECT_EQ(TMethodesBitSet::TraceDebug(0x80000001u), "[0,31]");
    EXPECT_EQ(TMethodesBitSet::TraceDebug(0xFFFFFFFFu), "[0..31]");
    EXPECT_EQ(TMethodesBitSet::TraceDebug(0b110), "[1..2]");
}

TEST(MethodesBitSet, OperationsTouchExactlyTheWordsOfTheirBits) {
    // 121 bits: 4 words; the fifth word is a sentinel that no operation may touch.
    constexpr int32_t n = 121;
    std::array<BitSet, 5> a{}, b{}, r{};
    a[4] = b[4] = r[4] = 0xDEADBEEF;
    // Bits 30 and 31 are the top of word 0, 0xC0000000, and bits 32 and 33 the bottom of word 1,
    // 0x3.
    TMethodesBitSet::Fill(30, 33, n, a.data());
    EXPECT_EQ(a[0], 0xC0000000u);
    EXPECT_EQ(a[1], 0x3u);
    TMethodesBitSet::IncludeBit(120, a.data());
    TMethodesBitSet::IncludeOrExcludeBit(true, 64, b.data());
    TMethodesBitSet::IncludeBit(31, b.data());
    EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(120, a.data()));
    EXPECT_EQ(TMethodesBitSet::BitCount(a.data(), n), 5u);
    EXPECT_EQ(TMethodesBitSet::FirstBit(a.data(), 3), 30u);
    EXPECT_EQ(TMethodesBitSet::LastBit(a.data(), 3), 120u);
    // The second argument is the last word looked at: up to word 2, bits 0 to 95, bit 120 is out
    // of reach and 33 is the highest.
    EXPECT_EQ(TMethodesBitSet::LastBit(a.data(), 2), 33u);
    EXPECT_TRUE(TMethodesBitSet::IntersectWith(a.data(), n, b.data()));

    // a is {30..33, 120} and b is {31, 64}: 6 bits together, 4 left once 31 is taken out of a.
    TMethodesBitSet::DoUnionWith(a.data(), n, r.data(), b.data());
    EXPECT_EQ(TMethodesBitSet::BitCount(r.data(), n), 6u);
    TMethodesBitSet::SubstractWith(a.data(), n, r.data(), b.data());
    EXPECT_EQ(TMethodesBitSet::BitCount(r.data(), n), 4u);
    EXPECT_TRUE(TMethodesBitSet::IsSubsetOf(r.data(), n, a.data()));
    EXPECT_FALSE(TMethodesBitSet::IsSubsetOf(a.data(), n, r.data()));
    TMethodesBitSet::DoIntersectionWith(a.data(), n, r.data(), b.data());
    EXPECT_EQ(TMethodesBitSet::FirstBit(r.data(), 3), 31u);
    // The result may be an argument.
    TMethodesBitSet::DoXORWith(a.data(), n, a.data(), a.data());
    EXPECT_TRUE(TMethodesBitSet::IsEmpty(a.data(), n));
    // An empty set also answers 0, as a set holding bit 0 would; IsEmpty tells them apart.
    EXPECT_EQ(TMethodesBitSet::FirstBit(a.data(), 3), 0u);
    TMethodesBitSet::ExcludeBit(31, b.data());
    TMethodesBitSet::IncludeOrExcludeBit(false, 64, b.data());
    EXPECT_TRUE(TMethodesBitSet::IsEqualTo(a.data(), n, b.data()));
    EXPECT_EQ(a[4], 0xDEADBEEFu);
    EXPECT_EQ(b[4], 0xDEADBEEFu);
    EXPECT_EQ(r[4], 0xDEADBEEFu);
}

TEST(MethodesBitSet, FillWithTheLastBitFirstLeavesAnEmptySet) {
    std::array<BitSet, 1> e{0xFFu};
    TMethodesBitSet::Fill(3, 2, 8, e.data());
    EXPECT_TRUE(TMethodesBitSet::IsEmpty(e.data(), 8));
}
