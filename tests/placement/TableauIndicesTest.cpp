/*
 * Checks a growable array of unsigned indices, used both as a sorted set and as a plain list in
 * insertion order, and its binary form. Capacity moves in whole multiples of a step given at
 * construction. Searches report positions counted from 1, whereas GetElement0 counts from 0. The
 * serialisation tests write through one formatter and load its bytes into a second one, so reading
 * depends on the bytes alone.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "placement/model/TableauIndices.h"

using namespace orv;

namespace {

std::vector<uint32_t> EntreesTableauIndices(const TTableauIndices& t) {
    const TCardinalDynArray a = t.VersTableau();
    return std::vector<uint32_t>(a.begin(), a.end());
}

QByteArray EcrireTableauIndices(TTableauIndices& t) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObjectInstance(&t, TFSComplet::Format());
    return w.GetStream()->Memoire()->Donnees();
}

}  // namespace

TEST(TableauIndices, SortedInsertionSearchesAndGrowthBySteps) {
    TTableauIndices t(false, 4);
    EXPECT_TRUE(t.AjouterTrie(30));
    EXPECT_TRUE(t.AjouterTrie(10));
    EXPECT_TRUE(t.AjouterTrie(20));
    EXPECT_FALSE(t.AjouterTrie(20));
    EXPECT_EQ(t.Nombre(), 3);
    EXPECT_EQ(t.Capacite(), 4);
    // 10 is already there and is skipped; 5 and 40 bring the count to 5, which needs a second step
    // of 4, hence a capacity of 8.
    t.AjouterTries(std::vector<uint32_t>{5, 40, 10});
    EXPECT_EQ(EntreesTableauIndices(t), (std::vector<uint32_t>{5, 10, 20, 30, 40}));
    EXPECT_EQ(t.Capacite(), 8);

    int32_t pos = 0;
    EXPECT_TRUE(t.ChercherTrie(20, pos));
    EXPECT_EQ(pos, 3);
    // On a miss, pos receives the place where the value would go: 25 belongs before 30, at
    // position 4.
    EXPECT_FALSE(t.ChercherTrie(25, pos));
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(t.PositionTriee(41), 6);  // past the end
    EXPECT_EQ(t.GetElement0(0), 5u);

    TTableauIndices u(false, 4);
    for (uint32_t n : {7u, 3u, 7u, 9u, 3u}) u.Ajouter(n);
    EXPECT_TRUE(u.IndiceDe(9, pos));
    EXPECT_EQ(pos, 4);
    EXPECT_FALSE(u.IndiceDe(1, pos));
    // The first occurrence of a value stays and the order is kept: 7, 3, 7, 9, 3 becomes 7, 3, 9.
    u.SupprimerDoublons();
    EXPECT_EQ(EntreesTableauIndices(u), (std::vector<uint32_t>{7, 3, 9}));

    // Concatenating with itself doubles the entries; the capacity grows by whole steps.
    u.Concatener(u);
    EXPECT_EQ(EntreesTableauIndices(u), (std::vector<uint32_t>{7, 3, 9, 7, 3, 9}));
    EXPECT_EQ(u.Capacite(), 8);
    t.Copier(u);
    EXPECT_EQ(EntreesTableauIndices(t), EntreesTableauIndices(u));
    EXPECT_EQ(t.Capacite(), u.Capacite());
    // Emptying also gives the storage back, so the capacity falls to 0 and not to one step.
    t.Vider();
    EXPECT_EQ(t.Nombre(), 0);
    EXPECT_EQ(t.Capacite(), 0);
}

TEST(TableauIndices, ThirtySevenEntriesWithStepSixteenReadBackWithCapacityFortyEight) {
    TTableauIndices t(false, 16);
    // The values fall from 1000 to 964, so a reader that sorted them would be caught.
    for (uint32_t n = 0; n < 37; ++n) t.Ajouter(1000 - n);
    const QByteArray octets = EcrireTableauIndices(t);

    // The reader makes the array by its class name, through the class's instantiator.
    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(octets);
    Possede<TObjetInterfacable> lu = r.ReadObjectInstance(TFSComplet::Format());
    auto* b = dynamic_cast<TTableauIndices*>(lu.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(EntreesTableauIndices(*b), EntreesTableauIndices(t));
    EXPECT_EQ(b->Pas(), 16);
    // 37 entries need three steps of 16. The body carries no capacity, so the reader works this
    // out from the count.
    EXPECT_EQ(b->Capacite(), 48);
}

TEST(TableauIndices, BodyIsTheCountThenEachEntry) {
    TTableauIndices t;
    t.Ajouter(0x01020304);
    t.Ajouter(5);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    t.Serialiser(&w, TFSComplet::Format());
    // Integers are four bytes, low byte first; neither step nor capacity is written.
    EXPECT_EQ(w.GetStream()->Memoire()->Donnees(), QByteArray::fromHex("02000000"
                                                                       "04030201"
                                                                       "05000000"));

    // A step found 0 becomes 16 when reading.
    TTableauIndices z(false, 0);
    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
    z.Deserialiser(&r, TFSComplet::Format());
    EXPECT_EQ(EntreesTableauIndices(z), (std::vector<uint32_t>{0x01020304, 5}));
    EXPECT_EQ(z.Capacite(), 16);
}

TEST(TableauIndices, ReadingRefusesCountsTheStreamCannotHold) {
    // Two entries follow the count. A negative count, one entry too many and a huge number must
    // all be refused.
    for (int32_t nombre : {-1, 3, 1000000}) {
        TBinaryFormatter w(TEncoding::UTF8(), true);
        w.WriteInteger(nombre);
        w.WriteCardinal(1);
        w.WriteCardinal(2);
        TBinaryFormatter r(TEncoding::UTF8(), true);
        r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
        TTableauIndices t;
        t.Ajouter(9);
        EXPECT_THROW(t.Deserialiser(&r, TFSComplet::Format()), EReadError) << nombre;
        // The 9 added before the failed read is gone too: a refused read leaves the array empty,
        // not with its old content.
        EXPECT_EQ(t.Nombre(), 0);
    }
}
