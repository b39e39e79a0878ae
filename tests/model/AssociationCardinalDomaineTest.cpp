/*
 * Checks a map from numbers to sets of weeks in which a key exists only while its set holds at
 * least one week. Adding, removing and setting weeks therefore also create and delete keys, and an
 * absent key reads as the empty set. The tests compare the whole map through a helper that walks
 * it from the first association to the last.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "model/values/AssociationCardinalDomaine.h"

using namespace orv;

namespace orv::test_assoc_domaine {

TypeDomaine Semaines(std::initializer_list<unsigned> semaines) {
    TypeDomaine d;
    for (unsigned s : semaines) d.AjouterSemaine(s);
    return d;
}

// The walk gives the keys in ascending order, whatever the order they were set in, so results can
// be compared with a plain list.
std::vector<std::pair<Cardinal, TypeDomaine>> Contenu(TAssociationCardinalDomaine& a) {
    std::vector<std::pair<Cardinal, TypeDomaine>> r;
    Cardinal cle = 0;
    TypeDomaine valeur;
    for (bool encore = a.PremiereAssociation(cle, valeur); encore;
         encore = a.AssociationSuivante(cle, valeur))
        r.emplace_back(cle, valeur);
    return r;
}

using Contenus = std::vector<std::pair<Cardinal, TypeDomaine>>;

}  // namespace orv::test_assoc_domaine

using namespace orv::test_assoc_domaine;

TEST(AssociationCardinalDomaine, AKeyLivesOnlyWhileItHasWeeks) {
    TAssociationCardinalDomaine a;
    EXPECT_EQ(a.GetValeur(3), TypeDomaine());
    a.SetValeur(3, TypeDomaine());  // the empty set on an absent key changes nothing
    EXPECT_EQ(a.NombreCles(), 0);

    EXPECT_EQ(a.AjouterDomaine(3, Semaines({1, 2})), Semaines({1, 2}));
    EXPECT_EQ(a.AjouterDomaine(3, Semaines({2, 52})), Semaines({1, 2, 52}));
    a.SetValeur(8, Semaines({10}));
    EXPECT_EQ(a.NombreCles(), 2);

    EXPECT_EQ(a.EnleverDomaine(3, Semaines({2})), Semaines({1, 52}));
    // Week 30 was not in the set: removing it has no effect, and losing the last weeks deletes the
    // key.
    EXPECT_EQ(a.EnleverDomaine(3, Semaines({1, 52, 30})), TypeDomaine());  // all its weeks
    EXPECT_EQ(a.NombreCles(), 1);
    EXPECT_EQ(Contenu(a), (Contenus{{8, Semaines({10})}}));

    // Bits beyond weeks 1..52 are not weeks: such a set is empty and never stored.
    a.SetValeur(9, TypeDomaine::DepuisImage(1));
    EXPECT_EQ(a.NombreCles(), 1);
    // Bits 63, 2 and 0 are set. Week n is bit n, so week 2 alone is kept and the other two bits
    // are dropped.
    a.SetValeur(9, TypeDomaine::DepuisImage(int64_t(0x8000000000000005)));
    EXPECT_EQ(a.GetValeur(9).Image(), Semaines({2}).Image());

    a.SetValeur(8, TypeDomaine());
    EXPECT_EQ(Contenu(a), (Contenus{{9, Semaines({2})}}));
}

TEST(AssociationCardinalDomaine, RemovingWeeksEverywhereDropsTheKeysLeftEmpty) {
    TAssociationCardinalDomaine a;
    a.SetValeur(0xFFFFFFFFu, Semaines({5}));
    a.SetValeur(1, Semaines({1, 5}));
    a.SetValeur(2, Semaines({5, 6}));
    a.SetValeur(3, Semaines({6}));
    a.SetValeur(4, Semaines({5}));

    // Key 1 keeps week 1; the other four keys lose all they had and disappear.
    a.EnleverDomainePartout(Semaines({5, 6}));
    EXPECT_EQ(Contenu(a), (Contenus{{1, Semaines({1})}}));

    // Slots freed by the removals are taken again.
    const int entrees = a.NbEntrees();
    // Four keys were deleted and four are added, so the number of entries does not grow while the
    // keys go from one to five.
    for (Cardinal k : {7u, 8u, 9u, 10u}) a.SetValeur(k, Semaines({k}));
    EXPECT_EQ(a.NbEntrees(), entrees);
    EXPECT_EQ(a.NombreCles(), 5);
}

TEST(AssociationCardinalDomaine, AnAssignedCopyIsIndependent) {
    TAssociationCardinalDomaine a, b;
    a.SetValeur(2, Semaines({2}));
    a.SetValeur(1, Semaines({1}));
    b.SetValeur(40, Semaines({40}));
    // The assignment replaces what b held, key 40 included, and later changes to a do not reach
    // it.
    b.Assigner(a);
    a.AjouterDomaine(1, Semaines({3}));
    a.SetValeur(6, Semaines({6}));
    EXPECT_EQ(Contenu(b), (Contenus{{1, Semaines({1})}, {2, Semaines({2})}}));
    // Assigning a map to itself must not empty it first.
    b.Assigner(b);
    EXPECT_EQ(b.NombreCles(), 2);
}
