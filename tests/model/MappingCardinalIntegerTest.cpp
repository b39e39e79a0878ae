/*
 * Checks a map from unsigned keys to signed values that can be read in key order or in value
 * order. One test changes a map after copying it and after taking an iterator, and expects both to
 * keep the earlier contents. The other follows positions, reverse lookups, absent keys and reuse
 * after Clear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/values/MappingCardinalInteger.h"

using namespace orv;

namespace orv::test_mapping_ci {

std::vector<uint32_t> ClesDe(TIterateurMappingClef<uint32_t, int32_t> it) {
    // MoveNext comes before the first GetCurrent: a new iterator stands ahead of its first key.
    std::vector<uint32_t> r;
    while (it.MoveNext()) r.push_back(it.GetCurrent());
    return r;
}

}  // namespace orv::test_mapping_ci

using namespace orv::test_mapping_ci;

TEST(MappingCardinalInteger, ACopyAndALiveIteratorKeepWhatTheyWereMadeFrom) {
    TMappingCardinalInteger m;
    m.Init(true);
    m.SetValue(2, 20);
    m.SetValue(1, 10);

    TMappingCardinalInteger copie = m;
    TIterateurMappingClef<uint32_t, int32_t> it = m.Keys(false, false);
    // An insertion, an overwrite and a deletion follow, so m ends as {1: -1, 3: 30} while the
    // iterator still yields 1 and 2.
    m.SetValue(3, 30);
    m.SetValue(1, -1);
    m.DelKey(2);

    EXPECT_EQ(ClesDe(it), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(copie.Count(), 2);
    EXPECT_EQ(copie.GetValue(1), 10);
    EXPECT_EQ(copie.GetValue(2), 20);
    EXPECT_FALSE(copie.HasKey(3));

    // And the other way: changing the copy leaves the source alone.
    TMappingCardinalInteger autre;
    autre.Assign(m);
    autre.SetValue(1, 100);
    EXPECT_EQ(m.GetValue(1), -1);
    EXPECT_EQ(ClesDe(m.Keys(false, false)), (std::vector<uint32_t>{1, 3}));
}

TEST(MappingCardinalInteger, KeysAreUnsignedAndValuesSignedInTheirOrders) {
    TMappingCardinalInteger m;
    m.Init(true);
    m.SetValue(0x80000000u, -5);
    m.SetValue(7, 3);
    m.SetValue(1, 3);
    // Compared as unsigned, 0x80000000 comes after 1 and 7; as a signed number it would be
    // negative and come first.
    EXPECT_EQ(m.PositionDeCle(0x80000000u), 2);
    EXPECT_EQ(m.PositionDeCle(4), -1);
    EXPECT_EQ(m.CleALaPosition(0, false), 1u);
    // By value: -5 first; equal values by key.
    EXPECT_EQ(m.CleALaPosition(0, true), 0x80000000u);
    EXPECT_EQ(m.CleALaPosition(1, true), 1u);
    EXPECT_EQ(m.ValeurALaPosition(2, true), 3);
    // Reversing turns the ties round as well: by value the keys run 0x80000000, 1, 7, so backwards
    // 7 precedes 1.
    EXPECT_EQ(ClesDe(m.Keys(true, true)), (std::vector<uint32_t>{7, 1, 0x80000000u}));

    uint32_t cle = 0;
    EXPECT_TRUE(m.HasValue(3, cle));
    EXPECT_EQ(cle, 1u);  // the smallest key with that value
    EXPECT_FALSE(m.HasValue(4));
    // An absent key reads as 0, just like a stored 0; TryGetValue tells them apart.
    EXPECT_EQ(m.GetValue(99), 0);
    int32_t v = 42;
    EXPECT_FALSE(m.TryGetValue(99, v));

    m.Clear();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_FALSE(m.HasValue(3));
    m.SetValue(5, 50);  // storage reused after Clear
    // The value order has to be rebuilt as well: a stale one would still lead to the old -5.
    EXPECT_EQ(m.ValeurALaPosition(0, true), 50);
}
