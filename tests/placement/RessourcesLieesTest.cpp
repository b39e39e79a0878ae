/*
 * Exercises two ways of following links between resources: listing them into an array, and walking
 * them with a callback that sees each one through the shared resource cursor. Both run on one
 * small graph that the fixture writes into the base, and table rows pair a start and its options
 * with the exact expected order. The walk starts from wherever the cursor stands, so the tests
 * position it first and check afterwards that it is back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "placement/ops/RessourcesLiees.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

using Genre = TypeGenreRessource;

// A degree group of two classes; the first has two tutorial groups, one of them linked to
// a tutorial group of the second, which also has an option; a teacher; a group of 3 rooms
// with two rooms, and a room in no group.
struct RessourcesLieesFixture : test::FixtureRequetesRessources {
    RessourcesLieesFixture() {
        G = Nouvelle(Genre::Groupe, "G");
        C1 = Nouvelle(Genre::Classe, "C1");
        C2 = Nouvelle(Genre::Classe, "C2");
        Lier(G, C1);
        Lier(G, C2);
        T1 = NouvellePartie(C1, Genre::TD, "T1", "P1");
        T2 = NouvellePartie(C1, Genre::TD, "T2", "P1");
        T3 = NouvellePartie(C2, Genre::TD, "T3", "P2");
        O = NouvellePartie(C2, Genre::Option, "O", "");
        // Only the T1 to T3 direction is recorded here; the walk test adds the reverse one to
        // close a loop.
        LierParties(T1, T3);
        Prof = Nouvelle(Genre::Professeur, "Prof");
        R = Modifier(Nouvelle(Genre::Salle, "R"), [](TypeRessource& r) { r.NombreSalles = 3; });
        S1 = Nouvelle(Genre::Salle, "S1");
        S2 = Nouvelle(Genre::Salle, "S2");
        Seule = Nouvelle(Genre::Salle, "Seule");
        Lier(R, S1);
        Lier(R, S2);
    }
    std::vector<uint32_t> Liste(uint32_t ARessource, uint8_t AOptions) {
        TCardinalDynArray liste{12345u};  // replaced, not appended to
        ListeRessourcesLiees(ARessource, AOptions, liste, B);
        return {liste.begin(), liste.end()};
    }
    uint32_t G, C1, C2, T1, T2, T3, O, Prof, R, S1, S2, Seule;
};

TEST_F(RessourcesLieesFixture, LinkedResourcesByGenreAndOptions) {
    struct Cas {
        const char* Nom;
        uint32_t Ressource;
        uint8_t Options;
        std::vector<uint32_t> Attendu;
    };
    // Options combine as bits. From T1, 1 alone changes nothing, while 3 (1 + 2) adds the linked
    // part T3. From S1, 4 brings in the room group and its other room; from R it takes 8 to list
    // the rooms. A part is preceded by its class, so T1 gives C1 first.
    const Cas cas[] = {
        {"missing", 999999, 15, {}},
        {"teacher", Prof, 15, {Prof}},
        {"group alone", G, 0, {G}},
        {"group with components", G, 1, {G, C1, T1, T2, C2, T3, O}},
        {"class", C1, 0, {C1, T1, T2}},
        {"part alone", T1, 0, {C1, T1}},
        {"part with components", T1, 1, {C1, T1}},
        {"part with linked parts", T1, 3, {C1, T1, T3}},
        {"option", O, 0, {C2, O}},
        {"room of a group", S1, 0, {S1}},
        {"room with its group", S1, 4, {R, S1, S2}},
        {"room group", R, 4, {R}},
        {"room group with its rooms", R, 8, {R, S1, S2}},
        {"room in no group", Seule, 15, {Seule}},
    };
    for (const Cas& c : cas) EXPECT_EQ(Liste(c.Ressource, c.Options), c.Attendu) << c.Nom;

    // The variant with two booleans must agree with the bit form: both true on T1 gives the same
    // list as options 3.
    TCardinalDynArray selon;
    ListeRessourcesLieesSelon(T1, true, true, selon, B);
    EXPECT_EQ(std::vector<uint32_t>(selon.begin(), selon.end()), (std::vector<uint32_t>{C1, T1, T3}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

struct VisitesTraitement {
    std::vector<uint32_t> Vues;
    uint32_t Arret = 0;  // answer True on this one
};

// The walk passes no resource number, so the callback reads it from the cursor. Returning true
// ends the walk, and that becomes the walk's own result.
bool NoterRessourceCourante(TBaseXiOV* ABase, void* AContexte) {
    auto* v = static_cast<VisitesTraitement*>(AContexte);
    const uint32_t n = ABase->ObjetRequis<TXiRessource>()->GestionCourant()->NumeroArticleCourant();
    v->Vues.push_back(n);
    return n == v->Arret;
}

TEST_F(RessourcesLieesFixture, WalkVisitsLinkedResourcesOnceAndPutsTheCursorBack) {
    TGestionCourant_* courant = Ressources->GestionCourant();
    ASSERT_NE(courant, nullptr);
    // A class linked to itself through its parts: T1 and T3 are linked both ways.
    LierParties(T3, T1);
    struct Cas {
        const char* Nom;
        uint32_t Depart;
        bool Composantes;
        uint8_t Flag;
        uint32_t Arret;
        bool Resultat;
        std::vector<uint32_t> Vues;
    };
    // An Arret of 0 matches none of the visited numbers, so those walks run to their end and
    // return false. In the stopping rows the resource that answers true is still recorded: G, C1,
    // T1 ends on T1.
    const Cas cas[] = {
        {"teacher", Prof, true, 0, 0, false, {Prof}},
        {"group alone", G, false, 0, 0, false, {G}},
        {"group", G, true, 0, 0, false, {G, C1, T1, T2, C2, T3, O}},
        {"class with links", C1, false, 1, 0, false, {C1, T1, T2}},
        {"part", T1, false, 0, 0, false, {C1, T1}},
        {"part with components and links", T1, true, 1, 0, false, {C1, T1, T3}},
        {"stops at the first", C1, true, 0, C1, true, {C1}},
        {"stops inside", G, true, 0, T1, true, {G, C1, T1}},
    };
    for (const Cas& c : cas) {
        courant->Acceder(c.Depart);
        VisitesTraitement v;
        v.Arret = c.Arret;
        EXPECT_EQ(TraiterRessource(c.Composantes, c.Flag, &NoterRessourceCourante, &v, B), c.Resultat)
            << c.Nom;
        EXPECT_EQ(v.Vues, c.Vues) << c.Nom;
        // The cursor must return to the start even when the callback cut the walk short.
        EXPECT_EQ(courant->NumeroArticleCourant(), c.Depart) << c.Nom;
    }

    // A walk started from a callback has its own visited set.
    courant->Acceder(C1);
    std::vector<uint32_t> interieures;
    int32_t exterieures = 0;
    // The outer walk sees C1, T1 and T2, and each visit starts an inner walk from that resource:
    // C1 gives three entries, T1 gives C1 and T1, T2 gives C1 and T2, hence seven. A shared
    // visited set would shorten the inner lists, and an inner walk that moved the cursor would
    // disturb the outer one.
    TraiterRessourceObjet(
        false, 0,
        [&](TBaseXiOV* ABase, void*) {
            ++exterieures;
            VisitesTraitement v;
            TraiterRessource(false, 0, &NoterRessourceCourante, &v, ABase);
            interieures.insert(interieures.end(), v.Vues.begin(), v.Vues.end());
            return false;
        },
        nullptr, B);
    EXPECT_EQ(exterieures, 3);
    EXPECT_EQ(interieures, (std::vector<uint32_t>{C1, T1, T2, C1, T1, C1, T2}));
}

}  // namespace
}  // namespace orv
