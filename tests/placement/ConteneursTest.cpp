#include <gtest/gtest.h>

#include <vector>

#include "placement/engine/Conteneurs.h"

namespace orv {
namespace {

TEST(ConteneursMoteur, AListGrowsToEightThenByHalf) {
    TypeListeInteger l;
    l.Append(1);
    EXPECT_EQ(l.Capacity(), 8);
    for (int32_t i = 2; i <= 9; ++i) l.Append(i);
    EXPECT_EQ(l.Capacity(), 12);
    EXPECT_EQ(l.IndexOf(42, 0), ~l.Count());
}

TEST(ConteneursMoteur, AddToKeepsOneKeyPerValueInCallOrderAndSignedKeyOrder) {
    TMappingInt64ListeInteger m;
    m.Init(false);
    m.AddTo(3, 7);
    m.AddTo(-5, 1);
    m.AddTo(0, 4);
    m.AddTo(3, 2);
    EXPECT_EQ(m.Count(), 3);
    std::vector<int64_t> cles;
    for (int64_t k : m.Keys(false, false)) cles.push_back(k);
    EXPECT_EQ(cles, (std::vector<int64_t>{-5, 0, 3}));
    EXPECT_EQ(m.GetItems(3), (TDynArray<int32_t>{7, 2}));
    EXPECT_TRUE(m.Contains(3, 2));
    EXPECT_FALSE(m.Contains(3, 4));
    EXPECT_FALSE(m.Contains(9, 7));
    EXPECT_TRUE(m.GetItems(9).isEmpty());
}

// A mapping refilled at every coordinate: after Clear it holds only the new lists, in the
// storage of the old ones, while a copy made before keeps what it had.
TEST(ConteneursMoteur, AddToAfterClearStartsFreshListsInTheOldStorage) {
    TMappingCardinalListeCardinal m;
    m.Init(false);
    for (uint32_t i = 0; i < 20; ++i) m.AddTo(1, i);
    m.AddTo(2, 5);
    {
        const TMappingCardinalListeCardinal copie = m;
        m.Clear();
        m.AddTo(7, 3);
        EXPECT_EQ(copie.GetItems(1).size(), 20);
        EXPECT_EQ(copie.GetItems(2), (TDynArray<uint32_t>{5}));
    }
    m.Clear();
    m.AddTo(7, 3);
    m.AddTo(7, 4);
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetItems(7), (TDynArray<uint32_t>{3, 4}));
    EXPECT_TRUE(m.GetItems(1).isEmpty());
    EXPECT_GE(m.GetValue(7).Capacity(), 20);
}

}  // namespace
}  // namespace orv
