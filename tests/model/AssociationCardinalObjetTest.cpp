#include <gtest/gtest.h>

#include <map>

#include "model/values/AssociationCardinalObjet.h"

using namespace orv;

namespace orv::test_assoc_objet {

// Objects that count their own ends, so a double free or a leak shows as a wrong count.
class TObjetSuivi : public TObjetInterfacable {
public:
    TObjetSuivi(int AId, std::map<int, int>& AFins) : TObjetInterfacable(false), FId(AId), FFins(AFins) {}
    ~TObjetSuivi() override { ++FFins[FId]; }

private:
    int FId;
    std::map<int, int>& FFins;
};

struct Suivi {
    std::map<int, int> Fins;
    TObjetSuivi* Nouveau(int AId) { return new TObjetSuivi(AId, Fins); }  // owned by the association
};

std::vector<Cardinal> Cles(TAssociationCardinalObjet& a) {
    std::vector<Cardinal> cles;
    Cardinal cle = 0;
    TObjetInterfacable* valeur = nullptr;
    for (bool encore = a.Premier(cle, valeur); encore; encore = a.Suivant(cle, valeur)) cles.push_back(cle);
    return cles;
}

}  // namespace orv::test_assoc_objet

using namespace orv::test_assoc_objet;

TEST(AssociationCardinalObjet, OwningAssociationFreesItsObjectsOnRemovalAndOnVider) {
    Suivi s;
    {
        TAssociationCardinalObjet a(true, false);
        a.SetValeur(5, s.Nouveau(5));
        a.SetValeur(5, nullptr);  // storing nil removes the key
        EXPECT_EQ(s.Fins, (std::map<int, int>{{5, 1}}));
        EXPECT_EQ(a.GetValeur(5), nullptr);
        EXPECT_EQ(a.Nombre(), 0);

        for (int i : {1, 2, 3}) a.SetValeur(Cardinal(i), s.Nouveau(i));
        EXPECT_EQ(a.SupprimerCle(2), 1);
        EXPECT_EQ(a.SupprimerCle(2), 0);
        a.Vider();
        EXPECT_EQ(s.Fins, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {5, 1}}));
        EXPECT_EQ(a.Nombre(), 0);

        a.SetValeur(9, s.Nouveau(9));  // freed by the association's end
    }
    EXPECT_EQ(s.Fins[9], 1);

    // Without ownership nothing is freed.
    TObjetSuivi garde(7, s.Fins);
    {
        TAssociationCardinalObjet a(false, false);
        a.SetValeur(1, &garde);
        a.SetValeur(1, nullptr);
        a.SetValeur(2, &garde);
    }
    EXPECT_EQ(s.Fins.count(7), 0u);
}

TEST(AssociationCardinalObjet, ReplacingAnObjectFreesItUnlessAnotherKeyStillHoldsIt) {
    Suivi s;
    {
        TAssociationCardinalObjet a(true, false);
        TObjetSuivi* un = s.Nouveau(1);
        a.SetValeur(4, un);
        a.SetValeur(4, un);  // the same object again: nothing leaves
        EXPECT_TRUE(s.Fins.empty());
        a.SetValeur(4, s.Nouveau(2));
        EXPECT_EQ(s.Fins, (std::map<int, int>{{1, 1}}));
    }
    EXPECT_EQ(s.Fins, (std::map<int, int>{{1, 1}, {2, 1}}));

    s.Fins.clear();
    {
        // Shared: one object under keys 1 and 2 goes when the last of them lets it go.
        TAssociationCardinalObjet a(true, true);
        TObjetSuivi* commun = s.Nouveau(10);
        a.SetValeur(1, commun);
        a.SetValeur(2, commun);
        a.SetValeur(1, s.Nouveau(11));
        EXPECT_TRUE(s.Fins.empty());
        EXPECT_EQ(a.GetValeur(2), commun);
        a.SetValeur(2, s.Nouveau(12));
        EXPECT_EQ(s.Fins, (std::map<int, int>{{10, 1}}));
        a.SetValeur(3, a.GetValeur(1));  // 11 now under keys 1 and 3
        a.SupprimerCle(1);
        EXPECT_EQ(s.Fins.count(11), 0u);
    }
    // Vider at the end frees each distinct object once.
    EXPECT_EQ(s.Fins, (std::map<int, int>{{10, 1}, {11, 1}, {12, 1}}));
}

TEST(AssociationCardinalObjet, RemovalsPreparedDuringAWalkAreCarriedOutAfterIt) {
    Suivi s;
    TAssociationCardinalObjet a(true, false);
    for (Cardinal k : {0xFFFFFFF0u, 3u, 1u, 2u, 4u}) a.SetValeur(k, s.Nouveau(int(k & 0xFF)));
    // Keys walk as unsigned numbers.
    EXPECT_EQ(Cles(a), (std::vector<Cardinal>{1, 2, 3, 4, 0xFFFFFFF0u}));

    TObjetInterfacable* autre = s.Nouveau(99);
    Cardinal cle = 0;
    TObjetInterfacable* valeur = nullptr;
    for (bool encore = a.Premier(cle, valeur); encore; encore = a.Suivant(cle, valeur)) {
        if (cle == 2) a.PreparerSuppression(cle, nullptr);  // the whole key
        if (cle == 4) a.PreparerSuppression(cle, valeur);   // that pair
        if (cle == 3) a.PreparerSuppression(cle, autre);    // a pair not stored
    }
    EXPECT_EQ(a.Nombre(), 5);  // nothing removed while walking
    EXPECT_EQ(a.ExecuterSuppressions(), 2);
    EXPECT_EQ(Cles(a), (std::vector<Cardinal>{1, 3, 0xFFFFFFF0u}));
    EXPECT_EQ(s.Fins, (std::map<int, int>{{2, 1}, {4, 1}}));
    EXPECT_EQ(a.ExecuterSuppressions(), 0);  // the list was emptied
    TObjetInterfacable::Liberer(autre);

    // A walk past its end stays ended, and an empty association has none.
    EXPECT_FALSE(a.Suivant(cle, valeur));
    a.Vider();
    EXPECT_FALSE(a.Premier(cle, valeur));
}

TEST(AssociationCardinalObjet, SeveralObjectsPerKeyWithoutUniqueKeys) {
    Suivi s;
    TObjetInterfacable* x = s.Nouveau(1);
    TObjetInterfacable* y = s.Nouveau(2);
    {
        TAssociationCardinalObjet a(nullptr, false, true, true);
        a.SetAssocies(8, x, true);
        a.SetAssocies(8, y, true);
        a.SetAssocies(9, x, true);
        EXPECT_TRUE(a.GetAssocies(8, y));
        EXPECT_EQ(a.Nombre(), 3);
        a.SetAssocies(8, x, false);  // x is still under 9
        EXPECT_FALSE(a.GetAssocies(8, x));
        EXPECT_TRUE(s.Fins.empty());

        a.PreparerSuppression(8, nullptr);
        a.PreparerSuppression(9, x);
        EXPECT_EQ(a.ExecuterSuppressions(), 2);
        EXPECT_EQ(s.Fins, (std::map<int, int>{{1, 1}, {2, 1}}));
    }
}
