/*
 * Checks a growable array whose elements are sets of weeks. Positions outside it are harmless:
 * they read as an empty set, and writes or moves that use them are ignored. An empty set is also a
 * legitimate element, which counts in the size and survives a binary round trip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "model/values/ArrayOfDomaine.h"

using namespace orv;

namespace orv::test_array_domaine {

TypeDomaine Semaines(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

}  // namespace orv::test_array_domaine

using namespace orv::test_array_domaine;

TEST(ArrayOfDomaine, MovingAnElementShiftsTheOthersAndOutsideReadsEmpty) {
    const TypeDomaine a = Semaines(1, 2), b = Semaines(5, 5), c = Semaines(10, 20);
    TArrayOfDomaine t;
    for (TypeDomaine d : {a, b, c}) t.AjouterElement(d);
    // [a, b, c] becomes [b, c, a]: the moved element ends at the target index and those in between
    // step back by one.
    t.DeplacerElement(0, 2);
    EXPECT_EQ(t.Elements(), (std::vector<TypeDomaine>{b, c, a}));
    t.DeplacerElement(1, 1);
    t.DeplacerElement(0, 3);  // outside: nothing moves, nothing is lost
    EXPECT_EQ(t.Elements(), (std::vector<TypeDomaine>{b, c, a}));

    for (int32_t i : {-1, 3}) {
        EXPECT_EQ(t.GetElement(i), TypeDomaine()) << i;
        EXPECT_TRUE(t.EstElementNul(i)) << i;
    }
    t.SetElement(3, a);  // ignored
    EXPECT_EQ(t.GetNombreElements(), 3);
    // Inside the array, an empty set is stored and the element counts as null without being
    // removed.
    t.SetElement(1, TypeDomaine());
    EXPECT_TRUE(t.EstElementNul(1));
}

TEST(ArrayOfDomaine, GrowsByItsIncrementAndRemovesEveryOccurrence) {
    TArrayOfDomaine t(0, 100);
    // Weeks run from 1 to 52 and start again at index 52, so week 1 occurs twice among the first
    // hundred elements.
    for (int i = 0; i < 100; ++i) t.AjouterElement(Semaines(i % 52 + 1, i % 52 + 1));
    EXPECT_EQ(t.GetTaille(), 100);  // grown once
    t.AjouterElement(Semaines(1, 1));
    EXPECT_EQ(t.GetTaille(), 200);

    TArrayOfDomaine autre;
    autre.AjouterElement(Semaines(1, 1));
    t.RetirerElementsDe(&autre);
    // 101 elements less the three equal to week 1 leave 98: one element in the other array removes
    // all its equals here.
    EXPECT_EQ(t.GetNombreElements(), 98);  // weeks 1 at 0 and 52, and the one added
    int32_t position = 0;
    EXPECT_FALSE(t.ChercherValeur(Semaines(1, 1), position, true, 0));
}

TEST(ArrayOfDomaine, RoundTripsAsItsOwnClass) {
    TArrayOfDomaine a;
    for (TypeDomaine d : {Semaines(3, 4), TypeDomaine(), Semaines(1, 52)}) a.AjouterElement(d);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObjectInstance(&a, TFSComplet::Format());

    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
    Possede<TObjetInterfacable> lu = r.ReadObjectInstance(TFSComplet::Format());
    auto* b = dynamic_cast<TArrayOfDomaine*>(lu.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Elements(), a.Elements());
}
