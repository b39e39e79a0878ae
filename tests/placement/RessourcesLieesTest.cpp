#include <gtest/gtest.h>

#include <vector>

#include "placement/engine/RessourcesLiees.h"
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

    TCardinalDynArray selon;
    ListeRessourcesLieesSelon(T1, true, true, selon, B);
    EXPECT_EQ(std::vector<uint32_t>(selon.begin(), selon.end()), (std::vector<uint32_t>{C1, T1, T3}));
}

}  // namespace
}  // namespace orv
