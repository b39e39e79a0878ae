// Resource queries: the parts and groups of a class, room groups and capacities, the
// resource that stands for another, and what a resource is made of.
#include <gtest/gtest.h>

#include <limits>

#include "model/queries/RequetesRessources.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

// Builds small sets of resources and links, then checks what the class, room and general resource
// queries answer about them. Each test creates its rows first, joins them with Lier or
// LierParties, and asks afterwards, so an expectation depends on the links made above it. Sets are
// turned into vectors here, and component lists in the fixture, so that content and order are
// compared at once. Unknown numbers are tried as well, because some queries answer zero or empty
// where others throw.
std::vector<uint32_t> VecteurRr(const TypeEnsembleCardinal& AEnsemble) {
    std::vector<uint32_t> v;
    for (uint32_t x : AEnsemble) v.push_back(x);
    return v;
}

using GRr = TypeGenreRessource;

struct RequetesRessources : test::FixtureRequetesRessources {
    RequetesRessources() {
        Salles = B->ObjetRequis<TRequetesSalles>();
        Classes = B->ObjetRequis<TRequetesClasses>();
        Requetes = B->ObjetRequis<TRequetesRessources>();
    }
    // The query fills its own array type through an out parameter; copying it into a vector keeps
    // the order found, which the component test relies on.
    std::vector<uint32_t> Composantes(uint32_t r, bool tous) {
        TCardinalDynArray a;
        Requetes->ListerComposantes(r, tous, a);
        return std::vector<uint32_t>(a.begin(), a.end());
    }
    TRequetesSalles* Salles;
    TRequetesClasses* Classes;
    TRequetesRessources* Requetes;
};

TEST_F(RequetesRessources, RoomCapacityAndGroups) {
    const uint32_t libre = Nouvelle(GRr::Salle, "Libre");  // head count 0
    const uint32_t petite =
        Modifier(Nouvelle(GRr::Salle, "Petite"), [](TypeRessource& r) { r.EffectifSaisi = 25; });
    // A head count of 0 means no limit, so the largest int32 comes back; an unknown room gives 0
    // instead.
    EXPECT_EQ(Salles->CapaciteSalle(libre), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Salles->CapaciteSalle(libre), 2147483647);
    EXPECT_EQ(Salles->CapaciteSalle(petite), 25);
    EXPECT_EQ(Salles->CapaciteSalle(99999), 0);

    const uint32_t groupe =
        Modifier(Nouvelle(GRr::Salle, "Bloc"), [](TypeRessource& r) { r.NombreSalles = 2; });
    // NombreSalles = 2 is what makes this room a group; petite keeps the initial value.
    EXPECT_TRUE(Salles->NumeroEstGroupeDeSalles(groupe));
    EXPECT_FALSE(Salles->NumeroEstGroupeDeSalles(petite));
    EXPECT_FALSE(Salles->NumeroEstGroupeDeSalles(99999));
    // A room related to itself is passed over, whichever relation comes first.
    Lier(petite, petite);
    Lier(groupe, petite);
    Lier(groupe, libre);
    Lier(groupe, groupe);
    const uint32_t prof = Nouvelle(GRr::Professeur, "Prof");
    Lier(prof, petite);  // a whole that is no room is no group
    // Petite now has three wholes: itself, groupe and prof. Skipping itself and the teacher leaves
    // groupe.
    EXPECT_EQ(Salles->GroupeDeSalle(petite), groupe);
    EXPECT_EQ(Salles->GroupeDeSalle(groupe), 0u);
    EXPECT_EQ(Salles->GroupeDeSalle(Nouvelle(GRr::Salle, "Seule")), 0u);
    EXPECT_EQ(Salles->GroupeDeSalle(prof), 0u);
    TypeEnsembleCardinal salles;
    Salles->SallesDuGroupe(groupe, salles);
    // Petite was linked before libre but comes second, so the order is not that of linking;
    // groupe's link to itself adds nothing.
    EXPECT_EQ(VecteurRr(salles), (std::vector<uint32_t>{libre, petite}));
    EXPECT_EQ(Composantes(groupe, false), (std::vector<uint32_t>{libre, petite}));

    EXPECT_EQ(Requetes->RessourceDeReference(petite), groupe);
    EXPECT_EQ(Requetes->RessourceDeReference(groupe), groupe);
}

TEST_F(RequetesRessources, PartsGroupsAndReferenceOfAClass) {
    const uint32_t classe = Nouvelle(GRr::Classe, "6A", 0x112233);
    const uint32_t td1 = NouvellePartie(classe, GRr::TD, "G1", "Moitie");
    const uint32_t td2 = NouvellePartie(classe, GRr::TD, "G2", "Moitie");
    const uint32_t option = NouvellePartie(classe, GRr::Option, "Latin", "");
    // Created without a class, unlike the parts above, so no resource stands for it further down.
    const uint32_t sansPartition = Nouvelle(GRr::Option, "Grec");
    const uint32_t groupe = Nouvelle(GRr::Groupe, "Chorale");
    Lier(groupe, classe);
    Lier(groupe, td1);

    TypeEnsembleCardinal parties;
    Classes->PartiesDeClasse(classe, parties);
    EXPECT_EQ(VecteurRr(parties), (std::vector<uint32_t>{td1, td2, option}));
    // The set still holds the three parts of the previous call; the option's absence shows that
    // the query replaces the content.
    Classes->TDDeClasse(classe, parties);
    EXPECT_EQ(VecteurRr(parties), (std::vector<uint32_t>{td1, td2}));
    Classes->PartiesDeClasse(groupe, parties);  // not a class
    EXPECT_EQ(parties.Count(), 0);

    EXPECT_EQ(VecteurRr(Classes->GroupesDeRessource(classe)), std::vector<uint32_t>{groupe});
    EXPECT_EQ(VecteurRr(Classes->GroupesDeRessource(td1)), std::vector<uint32_t>{groupe});
    EXPECT_EQ(Classes->GroupesDeRessource(groupe).Count(), 0);

    const uint32_t moitie = Partitions->ChercherPartition(classe, "Moitie");
    EXPECT_TRUE(Classes->NomPartieExisteDansPartition("G2", moitie));
    // Names are compared with case, and Latin fails because it lies outside this partition.
    EXPECT_FALSE(Classes->NomPartieExisteDansPartition("g2", moitie));
    EXPECT_FALSE(Classes->NomPartieExisteDansPartition("Latin", moitie));

    struct Cas {
        uint32_t Ressource, Reference;
    };
    // A part resolves to its class even when, like td1, it is in a group too. Classes and groups
    // stand for themselves; an option without a class gives 0.
    for (const Cas& c : {Cas{td1, classe}, Cas{option, classe}, Cas{sansPartition, 0}, Cas{classe, classe},
                         Cas{groupe, groupe}, Cas{99999, 0}})
        EXPECT_EQ(Requetes->RessourceDeReference(c.Ressource), c.Reference) << c.Ressource;

    EXPECT_EQ(Requetes->CouleurRessource(classe), 0x112233);
    EXPECT_EQ(Requetes->CouleurRessource(Nouvelle(GRr::Professeur, "P", 0x445566)), 0);

    EXPECT_EQ(VecteurRr(Requetes->RessourcesLiees(groupe)), (std::vector<uint32_t>{classe, td1}));
    EXPECT_EQ(Requetes->RelationsDeRessource(td1).Count(), 2);  // in its class and in the group
    TypeEnsembleCardinal relations;
    // Unknown numbers throw here, while RessourceDeReference answered 0 above.
    EXPECT_THROW(Requetes->RelationsDeRessourceEnPremier(99999, relations), EExceptionArticleInexistant);
    EXPECT_THROW(Requetes->RessourcesLiees(99999), EExceptionArticleInexistant);
}

TEST_F(RequetesRessources, ComponentsFollowLinksOfPartsOnlyWhenAsked) {
    const uint32_t a = Nouvelle(GRr::Classe, "A");
    const uint32_t b = Nouvelle(GRr::Classe, "B");
    const uint32_t a1 = NouvellePartie(a, GRr::TD, "A1", "Demi");
    const uint32_t a2 = NouvellePartie(a, GRr::TD, "A2", "Demi");
    const uint32_t b1 = NouvellePartie(b, GRr::TD, "B1", "Demi");
    const uint32_t salle = Nouvelle(GRr::Salle, "S");
    Lier(a, salle);
    LierParties(a1, b1);
    LierParties(a2, a1);  // stored the other way: found through the second key

    // The part first, then its partners.
    EXPECT_EQ(Composantes(a1, false), (std::vector<uint32_t>{a1, a2}));
    // b1 is in another class, so it needs tous. Its link has a1 as first key and is read before
    // the one where a1 comes second, hence b1 ahead of the older a2.
    EXPECT_EQ(Composantes(a1, true), (std::vector<uint32_t>{a1, b1, a2}));
    // A class: its parts and rooms; with every link, the parts of other classes linked to
    // it (none: part links join parts).
    EXPECT_EQ(Composantes(a, false), (std::vector<uint32_t>{a1, a2, salle}));
    const uint32_t groupe = Nouvelle(GRr::Groupe, "Gr");
    Lier(groupe, a);
    Lier(groupe, b1);
    // Members are listed as linked: a is not opened into a1 and a2.
    EXPECT_EQ(Composantes(groupe, false), (std::vector<uint32_t>{a, b1}));
    EXPECT_TRUE(Composantes(Nouvelle(GRr::Professeur, "P"), true).empty());
    EXPECT_TRUE(Composantes(99999, true).empty());
}

}  // namespace
}  // namespace orv
