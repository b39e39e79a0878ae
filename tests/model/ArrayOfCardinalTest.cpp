/*
 * Checks a growable array of unsigned numbers whose two options decide whether duplicates are
 * accepted and whether the array keeps itself sorted. The options steer the rest: where an
 * addition lands, whether changes by position are accepted and whether a search can be binary.
 * Searches answer both a success flag and a position, which stays meaningful on a miss. The tests
 * compare whole contents through a small copying helper, and end with parameters and a binary
 * round trip that must bring back the options with the numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "model/values/ArrayOfCardinal.h"

using namespace orv;

namespace orv::test_array_cardinal {

std::vector<uint32_t> Contenu(const TArrayOfCardinal& a) {
    std::vector<uint32_t> r;
    a.VersTableau(r);
    return r;
}

}  // namespace orv::test_array_cardinal

using namespace orv::test_array_cardinal;

TEST(ArrayOfCardinal, TheTwoNumberListsAddAsTheirOptionsSay) {
    struct Cas {
        const char* Nom;
        bool Doublons, Trie;
        std::vector<int32_t> Positions;  // answers of Ajouter (5, 3, 5)
        std::vector<uint32_t> Contenu;
    };
    // In the sorted set, 5 goes to 0, then 3 goes to 0 and pushes 5 to 1, and the second 5 is not
    // stored but answers the position 1 of the one present. With duplicates allowed it is stored,
    // at 1, in front of its equal.
    const Cas cas[] = {
        {"sorted set", false, true, {0, 0, 1}, {3, 5}},
        {"plain list", true, false, {0, 1, 2}, {5, 3, 5}},
        {"sorted with duplicates", true, true, {0, 0, 1}, {3, 5, 5}},
    };
    for (const Cas& c : cas) {
        TArrayOfNumero a(c.Doublons, c.Trie);
        std::vector<int32_t> positions;
        for (uint32_t v : {5u, 3u, 5u}) positions.push_back(a.Ajouter(v));
        EXPECT_EQ(positions, c.Positions) << c.Nom;
        EXPECT_EQ(Contenu(a), c.Contenu) << c.Nom;
    }

    TArrayOfNumero liste(true, false);
    for (uint32_t v : {5u, 3u, 5u}) liste.Ajouter(v);
    // Every occurrence goes, so [5, 3, 5] becomes [3]; the answer says whether anything was
    // removed.
    EXPECT_TRUE(liste.RetirerValeur(5));
    EXPECT_EQ(Contenu(liste), std::vector<uint32_t>{3});
    EXPECT_FALSE(liste.RetirerValeur(5));

    TArrayOfNumero sept(true, false);
    for (int i = 0; i < 3; ++i) sept.Ajouter(7);
    // The second argument limits how many occurrences leave, and the answer is the number removed:
    // two of the three.
    EXPECT_EQ(sept.Retirer(7, 2), 2);
    EXPECT_EQ(Contenu(sept), std::vector<uint32_t>{7});

    // Numbers order as unsigned values.
    TArrayOfNumero grands(false, true);
    // Compared as signed values, 0x80000000 and 0xFFFFFFFF would be negative and come before 1.
    for (uint32_t v : {0xFFFFFFFFu, 1u, 0x80000000u}) grands.Ajouter(v);
    EXPECT_EQ(Contenu(grands), (std::vector<uint32_t>{1, 0x80000000u, 0xFFFFFFFFu}));
}

// An empty array reserves nothing. The first addition takes the capacity to 100, which is filled
// exactly, and the 101st number takes it to 200.
TEST(ArrayOfCardinal, CapacityGrowsByAHundredAtATime) {
    TArrayOfNumero a(true, false);
    EXPECT_EQ(a.GetTaille(), 0);
    for (uint32_t i = 0; i < 100; ++i) a.Ajouter(i);
    EXPECT_EQ(a.GetTaille(), 100);
    a.Ajouter(100);
    EXPECT_EQ(a.GetTaille(), 200);
    EXPECT_EQ(a.GetNombreElements(), 101);
}

// On a miss, the position tells where the search stopped: the count when going forward, -1 when
// going backward, and in a sorted array the place where the number would be inserted. For instance
// 5 in [2, 4, 4, 9, 9] answers 3, just before the first 9.
TEST(ArrayOfCardinal, SearchesAnswerWhereTheNumberIsOrWhereTheyStopped) {
    struct Cas {
        const char* Nom;
        bool Trie;  // sorted through the array's own order: binary search
        uint32_t Valeur;
        int32_t Depart;
        bool VersLaFin;
        bool Trouve;
        int32_t Position;
    };
    // Unsorted [4, 9, 4, 2, 9]; sorted [2, 4, 4, 9, 9].
    const Cas cas[] = {
        {"absent forward", false, 7, 2, true, false, 5},
        {"absent backward", false, 7, 2, false, false, -1},
        {"start at the count", false, 4, 5, true, false, 5},
        {"start below 0", false, 4, -1, false, false, -1},
        {"first at or after the start", false, 4, 1, true, true, 2},
        {"last at or before the start", false, 9, 3, false, true, 1},
        {"sorted, first of equals", true, 4, 0, true, true, 1},
        {"sorted, last of equals", true, 9, 4, false, true, 4},
        {"sorted, absent gives the insertion place", true, 5, 0, true, false, 3},
        {"sorted, past every element", true, 10, 1, true, false, 5},
        {"sorted, before every element backward", true, 1, 4, false, false, -1},
    };
    for (const Cas& c : cas) {
        TArrayOfNumero a(true, false);
        for (uint32_t v : {4u, 9u, 4u, 2u, 9u}) a.Ajouter(v);
        // Sorting with the array's own mode and parameter is what makes the binary search apply,
        // even though this array does not keep itself sorted.
        if (c.Trie) a.Trier(a.ModeComparaison(), a.ParamComparaison());
        // A value that no case expects, so a search that left the position untouched would be
        // noticed.
        int32_t position = 1234;
        EXPECT_EQ(a.ChercherSelonTri(c.Valeur, position, c.Depart, c.VersLaFin), c.Trouve) << c.Nom;
        EXPECT_EQ(position, c.Position) << c.Nom;
    }

    // Another mode than the array's own sort is searched linearly: descending here.
    TArrayOfNumero a(false, true);
    for (uint32_t v : {1u, 2u, 3u}) a.Ajouter(v);
    int32_t position = 0;
    // A binary search in descending order would look at 2 in [1, 2, 3], turn left to find 3 and
    // miss it.
    EXPECT_TRUE(a.Chercher(3, 1, nullptr, position, 0, true));
    EXPECT_EQ(position, 2);
}

TEST(ArrayOfCardinal, PositionsOutsideTheArrayAndKeptSortedArraysChangeNothing) {
    TArrayOfNumero liste(true, false);
    for (uint32_t v : {1u, 2u}) liste.Ajouter(v);
    // Reading outside gives 0, which a caller cannot tell from a stored 0.
    EXPECT_EQ(liste.GetElement(-1), 0u);
    EXPECT_EQ(liste.GetElement(2), 0u);
    liste.Inserer(3, 2);  // the count appends
    liste.Inserer(9, 4);  // beyond: nothing
    liste.SetElement(5, 9);
    EXPECT_EQ(Contenu(liste), (std::vector<uint32_t>{1, 2, 3}));
    // The element is taken out and put back at its final position: 1 leaves [1, 2, 3] and ends at
    // index 2, the others moving down by one.
    liste.DeplacerElement(0, 2);
    EXPECT_EQ(Contenu(liste), (std::vector<uint32_t>{2, 3, 1}));
    liste.DeplacerElement(0, 3);  // a target past the end moves nothing
    EXPECT_EQ(Contenu(liste), (std::vector<uint32_t>{2, 3, 1}));

    // A kept-sorted array refuses every change by position, moves included: no number
    // leaves on the way and the order holds.
    TArrayOfNumero trie(false, true);
    for (uint32_t v : {3u, 1u, 2u}) trie.Ajouter(v);
    trie.SetElement(0, 9);
    trie.Inserer(0, 0);
    trie.DeplacerElement(0, 2);
    EXPECT_EQ(Contenu(trie), (std::vector<uint32_t>{1, 2, 3}));
    int32_t position = 0;
    EXPECT_TRUE(trie.ChercherSelonTri(3, position, 0, true));
    EXPECT_EQ(position, 2);
}

TEST(ArrayOfCardinal, TheEnumeratorWalksInPositionOrder) {
    TArrayOfNumero a(true, false);
    // MoveNext comes before the first GetCurrent, and on an empty array it answers false straight
    // away.
    EXPECT_FALSE(a.GetEnumerator()->MoveNext());
    for (uint32_t v : {8u, 6u, 7u}) a.Ajouter(v);
    std::vector<uint32_t> vus;
    for (auto it = a.GetEnumerator(); it->MoveNext();) vus.push_back(it->GetCurrent());
    EXPECT_EQ(vus, (std::vector<uint32_t>{8, 6, 7}));
}

TEST(ArrayOfCardinal, FromAnArrayReplacesTheContents) {
    TArrayOfNumero liste(true, false);
    liste.Ajouter(1);
    const std::vector<uint32_t> valeurs{9, 4, 6};
    liste.DepuisTableau(valeurs);
    EXPECT_EQ(Contenu(liste), valeurs);
    // The capacity becomes the exact number of values, not a multiple of the growth step.
    EXPECT_EQ(liste.GetTaille(), 3);
    EXPECT_FALSE(liste.Trie());

    // Given out of order, a kept-sorted array sorts them so its searches stay right.
    TArrayOfNumero trie(false, true);
    trie.DepuisTableau(valeurs);
    EXPECT_EQ(Contenu(trie), (std::vector<uint32_t>{4, 6, 9}));
    // The answer 1 shows that the search for the place worked on sorted contents: 5 goes between 4
    // and 6.
    EXPECT_EQ(trie.Ajouter(5), 1);
    EXPECT_EQ(Contenu(trie), (std::vector<uint32_t>{4, 5, 6, 9}));
}

TEST(ArrayOfCardinal, ParametersOfAnotherTypeAreRefused) {
    TArrayOfNumero a(true, false);
    a.Ajouter(4);
    Possede<TParametreString> texte(Creer<TParametreString>(QStringLiteral("p"), false));
    // Both parameters have the same name, so the refusal depends on their type alone.
    EXPECT_THROW(a.AjouterParametre(texte.get()), EInvalidCast);
    Possede<TParametreCardinal> nombre(Creer<TParametreCardinal>(QStringLiteral("p"), false));
    nombre->SetValeur(11);
    EXPECT_EQ(a.AjouterParametre(nombre.get()), 1);
    // Copies the element into the parameter, replacing the 11 it held; the array keeps its own 11.
    a.ElementVersParametre(0, nombre.get());
    EXPECT_EQ(nombre->GetValeur(), 4u);
    EXPECT_EQ(Contenu(a), (std::vector<uint32_t>{4, 11}));
}

TEST(ArrayOfCardinal, RoundTripsAsItsOwnClass) {
    TArrayOfNumero a(false, true);
    for (uint32_t v : {30u, 10u, 0xFFFFFFFFu}) a.Ajouter(v);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObjectInstance(&a, TFSComplet::Format());

    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
    // The object is read back through its base type, so the cast below checks that the stream
    // recorded the actual class.
    Possede<TObjetInterfacable> lu = r.ReadObjectInstance(TFSComplet::Format());
    auto* b = dynamic_cast<TArrayOfNumero*>(lu.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Contenu(*b), (std::vector<uint32_t>{10, 30, 0xFFFFFFFFu}));
    EXPECT_TRUE(b->ToujoursTrie());
    EXPECT_FALSE(b->DoublonsAutorises());
    // The restored options are put to work: 30 is already at position 1, so that position is
    // answered and the count stays at 3.
    EXPECT_EQ(b->Ajouter(30), 1);
    EXPECT_EQ(b->GetNombreElements(), 3);
}
