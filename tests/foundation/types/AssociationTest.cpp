/*
 * Checks the ordered association: keys kept sorted, an absent value that both answers for unknown
 * keys and removes a key when stored, entries reused after removal, and release of owned values.
 * TAssociationProprietaire records releases instead of freeing, so a test can read which
 * identifiers were released and how often. A random run compares the association with std::map,
 * and the last test covers several values held under one key.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "foundation/types/Association.h"

namespace orv {
namespace {

// Owns integers by address and records every release.
struct Objet {
    int Id;
};
class TAssociationProprietaire
    : public TAssociationBase<QString, Objet*, ComparerOrdinal, ComparerParAdresse> {
public:
    TAssociationProprietaire(bool indexParValeur, std::vector<int>& liberes)
        : TAssociationBase(nullptr, indexParValeur, true, true), m_liberes(liberes) {}
    // Vider must run here: once this destructor has returned, the base can no longer reach this
    // class's LibererValeur.
    ~TAssociationProprietaire() override { Vider(); }

protected:
    // Nothing is deleted, because the tests keep their Objet values on the stack.
    void LibererValeur(Objet*& valeur) override { m_liberes.push_back(valeur->Id); }

private:
    std::vector<int>& m_liberes;
};

TEST(Association, AbsentKeysGiveTheAbsentValueAndKeysAreCaseSensitive) {
    TAssociationStringCardinal a(0, false);
    EXPECT_EQ(a.GetValeur("jamais"), 0u);
    a.SetValeur("base", 1);
    a.SetValeur("Base", 2);
    EXPECT_EQ(a.GetValeur("base"), 1u);
    EXPECT_EQ(a.GetValeur("Base"), 2u);
    EXPECT_EQ(a.Nombre(), 2);

    a.SetValeur("base", 0);  // the absent value removes the key
    EXPECT_EQ(a.GetValeur("base"), 0u);
    EXPECT_EQ(a.Nombre(), 1);
    EXPECT_EQ(a.RetirerCle("absente"), 0);

    int racine = 0, autre = 0;
    // The absent value need not be null: here an unknown key gives &racine.
    TAssociationClasseClasse<const int*> classes(&racine);
    EXPECT_EQ(classes.GetValeur(&autre), &racine);
}

TEST(Association, FreedEntriesAreReusedLastFreedFirstAndKeysStaySorted) {
    TAssociationStringCardinal a(0, true);
    for (const char* cle : {"d", "b", "e", "a", "c"}) a.SetValeur(cle, 10);
    const int entreeB = a.EntreeDeCle("b");
    const int entreeE = a.EntreeDeCle("e");
    a.SetValeur("b", 0);
    a.SetValeur("e", 0);
    a.SetValeur("z", 5);  // takes e's entry, freed last
    a.SetValeur("0", 6);  // then b's
    EXPECT_EQ(a.EntreeDeCle("z"), entreeE);
    EXPECT_EQ(a.EntreeDeCle("0"), entreeB);
    EXPECT_EQ(a.NbEntrees(), 5);

    QStringList ordre;
    // Rank in key order is separate from entry number: "0" sits in b's old entry yet comes first.
    for (int i = 0; i < a.Nombre(); ++i) ordre << a.CleA(i);
    EXPECT_EQ(ordre, QStringList({"0", "a", "c", "d", "z"}));
}

TEST(Association, MatchesAMapUnderRandomChanges) {
    TAssociationStringCardinal a(0, true);
    std::map<QString, Cardinal> modele;
    uint32_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the fixed seed gives the same sequence in
        // every run. Only 97 possible keys for 3000 steps make replacements and removals frequent.
        x = x * 1103515245u + 12345u;
        const QString cle = QString::number((x >> 8) % 97);
        const Cardinal valeur = (x >> 20) % 5;  // 0 removes
        a.SetValeur(cle, valeur);
        if (valeur == 0)
            modele.erase(cle);
        else
            modele[cle] = valeur;
    }
    ASSERT_EQ(a.Nombre(), int(modele.size()));
    int i = 0;
    // Both sides order the keys as text, so "10" comes before "2".
    for (const auto& [cle, valeur] : modele) {
        EXPECT_EQ(a.CleA(i), cle);
        EXPECT_EQ(a.ValeurA(i++), valeur);
    }
    // The walk over distinct values gives each value once, in order.
    std::vector<Cardinal> vues;
    Cardinal v = 0;
    for (bool encore = a.PremiereValeur(v); encore; encore = a.ValeurSuivante(v)) vues.push_back(v);
    std::vector<Cardinal> attendues;
    for (const auto& [cle, valeur] : modele) attendues.push_back(valeur);
    std::sort(attendues.begin(), attendues.end());
    // std::unique drops only neighbouring duplicates, hence the sort before it.
    attendues.erase(std::unique(attendues.begin(), attendues.end()), attendues.end());
    EXPECT_EQ(vues, attendues);
}

TEST(Association, OwnedValueIsReleasedOnlyWhenItsLastKeyLeaves) {
    std::vector<int> liberes;
    Objet un{1}, deux{2};
    {
        TAssociationProprietaire a(true, liberes);
        a.SetValeur("x", &un);
        a.SetValeur("y", &un);
        a.SetValeur("z", &deux);
        a.SetValeur("x", nullptr);
        // y still holds un, so taking x away releases nothing.
        EXPECT_TRUE(liberes.empty());
        a.RetirerCle("y");
        EXPECT_EQ(liberes, std::vector<int>{1});

        a.SetValeur("z", &un);  // replacing does not release the previous value
        EXPECT_EQ(liberes, std::vector<int>{1});
        a.SetValeur("w", &un);
    }
    EXPECT_EQ(liberes, (std::vector<int>{1, 1}));  // the end releases "un" once
}

TEST(Association, OwningWithoutValueIndexReleasesEachValueOnceWhenEmptied) {
    std::vector<int> liberes;
    Objet un{1}, deux{2};
    TAssociationProprietaire a(false, liberes);
    a.SetValeur("x", &un);
    a.SetValeur("y", &deux);
    a.SetValeur("z", &un);
    // un sits under x and z but must be released once, even with no index by value to find its
    // other key.
    a.Vider();
    std::sort(liberes.begin(), liberes.end());
    EXPECT_EQ(liberes, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.Nombre(), 0);
    EXPECT_EQ(a.NbEntrees(), 0);
}

TEST(Association, PairsWithoutUniqueKeys) {
    TAssociationBase<QString, Cardinal, ComparerOrdinal, ComparerNumerique> a(0, true, false, false);
    a.SetAssocies("k", 3, true);
    a.SetAssocies("k", 1, true);
    a.SetAssocies("k", 3, true);  // already there
    EXPECT_EQ(a.Nombre(), 2);
    EXPECT_TRUE(a.GetAssocies("k", 1));
    // 3 was added first, but the pairs of one key are ordered by value.
    EXPECT_EQ(a.GetValeur("k"), 1u);  // the first in order
    a.SetAssocies("k", 1, false);
    EXPECT_FALSE(a.GetAssocies("k", 1));
    EXPECT_TRUE(a.GetAssocies("k", 3));
    a.SetAssocies("k", 7, true);
    a.SetAssocies("k", 0, true);  // the absent value removes every association of the key
    EXPECT_EQ(a.Nombre(), 0);
}

}  // namespace
}  // namespace orv
