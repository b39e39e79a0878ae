// The web publication settings: a tree addressed by (parent ident, name, number), typed
// reads that give the empty value of their kind, and the rights of the web spaces.
#include <gtest/gtest.h>

#include "model/planning/PublicationSurInternet.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

using V = TypeHttpVariable;

// Builds a settings tree in a fresh base for each test, then reads it back by address, by kind, as
// lists and as rights. Nodes carry two handles: children name their parent by ident, while
// deletion, ListeFils and search results work with row numbers. Noeud returns idents, and Numero
// converts them wherever a call or a comparison needs the number.
class PublicationSurInternet : public ::testing::Test {
protected:
    // The new node's ident.
    uint32_t Noeud(uint32_t pere, const QString& nom, V type, uint32_t indice = 0,
                   const QString& valeur = {}) {
        TypePublicationSurInternet p;
        p.IdentPere = pere;
        p.Nom = nom;
        p.TypeVariable = type;
        p.Indice = indice;
        p.Valeur = valeur;
        // AjouterArticle gives a row number; it is turned into the ident because that is what a
        // child stores in IdentPere.
        return table->IdentParNumero(table->AjouterArticle(p));
    }
    uint32_t Numero(uint32_t ident) { return table->NumeroParIdent(ident); }
    // A space is a category at the top of the tree, parent 0, told apart from the others by its
    // enum value used as the node's number.
    uint32_t Espace(TypeHttpEspace e) { return Noeud(0, "Espace", V::TypeHttpCategorie, uint32_t(e)); }

    // Must stay declared before table: members are initialised in declaration order, and table is
    // fetched from b.
    test::TBaseReferences b{{"TXiPublicationSurInternet"}};
    TXiPublicationSurInternet* table = b.Table<TXiPublicationSurInternet>();
};

}  // namespace

TEST_F(PublicationSurInternet, NodesAreUniqueByParentNameAndNumberUnderAnExistingParent) {
    const uint32_t profs = Espace(TypeHttpEspace::HttpEspace_Enseignants);
    const uint32_t etudiants = Espace(TypeHttpEspace::HttpEspace_Etudiants);
    // Collides with the teachers' space, whose number is 0, although the name is in lower case:
    // names compare without case.
    EXPECT_THROW(Noeud(0, "espace", V::TypeHttpCategorie, 0), EExceptionCreationImpossible);
    EXPECT_NO_THROW(Noeud(profs, "Couleur", V::TypeHttpColor, 1));
    EXPECT_NO_THROW(Noeud(profs, "Couleur", V::TypeHttpColor, 2));
    EXPECT_NO_THROW(Noeud(etudiants, "Couleur", V::TypeHttpColor, 1));
    // The kind is not part of the key, so a string cannot sit beside the colour of the same
    // parent, name and number.
    EXPECT_THROW(Noeud(profs, "Couleur", V::TypeHttpString, 1), EExceptionCreationImpossible);
    // The parent is named by ident, and must be a node.
    EXPECT_THROW(Noeud(4242, "Orpheline", V::TypeHttpBoolean), EExceptionReferencementInvalide);
    // Two colours still name this space as their parent, so its deletion is refused.
    EXPECT_THROW(table->SupprimerArticle(Numero(profs)), EExceptionReferencementArticleSurSuppression);
    // Two spaces and three colours: the refused additions left no row behind.
    EXPECT_EQ(table->NombreArticles(), 5);

    // The search answers with a row number, and with 0 when nothing matches.
    EXPECT_EQ(table->ChercherVariable(0, "Espace", 1), Numero(etudiants));
    EXPECT_EQ(table->ChercherVariable(profs, "", 0), Numero(profs));  // the parent itself
    // With an empty name the parent itself is the answer, and parent 0 is no node.
    EXPECT_EQ(table->ChercherVariable(0, "", 0), 0u);
    EXPECT_EQ(table->ChercherVariable(profs, "Couleur", 3), 0u);
}

TEST_F(PublicationSurInternet, TypedReadsGiveTheEmptyValueForAnotherKindOrAMissingNode) {
    const uint32_t e = Espace(TypeHttpEspace::HttpEspace_Enseignants);
    Noeud(e, "Nombre", V::TypeHttpCardinal, 0, "4294967297");  // low 32 bits
    Noeud(e, "Negatif", V::TypeHttpCardinal, 0, "-3");
    Noeud(e, "Actif", V::TypeHttpBoolean, 0, "TRUE");
    Noeud(e, "Texte", V::TypeHttpString, 0, "12");
    Noeud(e, "Semaines", V::TypeHttpDomaine, 0, "0110");
    Noeud(e, "Ensemble", V::TypeHttpEnsemble, 0, "[2,5..7,80,81]");

    // 4294967297 is 2^32 + 1, so the low 32 bits leave 1.
    EXPECT_EQ(table->GetValeurCardinal(e, "Nombre", 0), 1u);
    // A negative text reads as 0 and does not wrap round to 4294967293.
    EXPECT_EQ(table->GetValeurCardinal(e, "Negatif", 0), 0u);
    EXPECT_TRUE(table->GetValeurBooleen(e, "Actif", 0));
    EXPECT_EQ(table->GetValeurTexte(V::TypeHttpString, e, "Texte", 0), "12");
    EXPECT_TRUE(table->GetValeurDomaine(e, "Semaines", 0) == THttpChaine::StringToTypeDomaine(u"0110"));
    // Guards the line before it: two empty domains would also compare equal.
    EXPECT_FALSE(table->GetValeurDomaine(e, "Semaines", 0) == TypeDomaine());
    const TypeEnsembleHttp ens = table->GetValeurEnsemble(e, "Ensemble", 0);
    for (int i : {2, 5, 6, 7, 80}) EXPECT_TRUE(ens.Contient(i)) << i;
    // 81 is written in the text but does not enter the set, while 80 does; 4 and 8 check both ends
    // of the range 5..7.
    for (int i : {0, 1, 3, 4, 8, 81}) EXPECT_FALSE(ens.Contient(i)) << i;

    // Another kind, or no such node: the empty value, never an error.
    EXPECT_EQ(table->GetValeurCardinal(e, "Texte", 0), 0u);
    EXPECT_FALSE(table->GetValeurBooleen(e, "Nombre", 0));
    // The kind asked for must be the node's own: the text "12" is not handed out as a cardinal.
    EXPECT_TRUE(table->GetValeurTexte(V::TypeHttpCardinal, e, "Texte", 0).isEmpty());
    EXPECT_TRUE(table->GetValeurDomaine(e, "Actif", 0) == TypeDomaine());
    EXPECT_TRUE(table->GetValeurEnsemble(e, "Manque", 0) == TypeEnsembleHttp());
    // The number is part of the address, so number 1 does not fall back on the node numbered 0.
    EXPECT_EQ(table->GetValeurCardinal(e, "Nombre", 1), 0u);
    EXPECT_EQ(table->GetValeurCardinal(999, "Nombre", 0), 0u);
}

TEST_F(PublicationSurInternet, ListsOfVariablesRecurseOneLevelOnly) {
    const uint32_t racine = Noeud(0, "Racine", V::TypeHttpCategorie);
    // B number 2 is created before A and B number 1, so that creation order differs from name
    // order and the two list methods can be told apart.
    const uint32_t b2 = Noeud(racine, "B", V::TypeHttpCategorie, 2);
    const uint32_t a = Noeud(racine, "A", V::TypeHttpCategorie);
    const uint32_t b1 = Noeud(racine, "B", V::TypeHttpCategorie, 1);
    const uint32_t bSousA = Noeud(a, "B", V::TypeHttpCategorie, 7);
    const uint32_t cSousA = Noeud(a, "C", V::TypeHttpString);
    const uint32_t bSousB1 = Noeud(b1, "B", V::TypeHttpString, 3);
    Noeud(bSousA, "B", V::TypeHttpString);  // a great-grandchild: never listed
    Noeud(0, "B", V::TypeHttpString);       // under another parent

    struct Cas {
        const char* nom;
        uint32_t indice;
        bool recursif;
        std::vector<uint32_t> idents;
    };
    // An empty name or a number 0 filters nothing. Rows come by name then number, each child
    // followed by its own children. The name filter applies at both levels, the number filter to
    // the direct children alone: for "B", 1, recursive, b2 is dropped, yet bSousA with number 7
    // and bSousB1 with number 3 are kept.
    const Cas cas[] = {
        {"", 0, false, {a, b1, b2}},
        {"B", 0, false, {b1, b2}},
        {"B", 2, false, {b2}},
        {"B", 0, true, {bSousA, b1, bSousB1, b2}},
        {"B", 1, true, {bSousA, b1, bSousB1}},  // children walked but not kept still lead further
        {"", 0, true, {a, bSousA, cSousA, b1, bSousB1, b2}},
        {"Z", 0, true, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + "/" + std::to_string(c.indice) + (c.recursif ? "/r" : ""));
        // The stray 99 shows that the list is replaced, not appended to; it stays expected
        // nowhere, even when nothing matches.
        std::vector<uint32_t> numeros{99};
        table->ListeVariables(racine, c.nom, c.indice, c.recursif, numeros);
        std::vector<uint32_t> idents;
        for (uint32_t n : numeros) idents.push_back(table->IdentParNumero(n));
        EXPECT_EQ(idents, c.idents);
    }

    std::vector<uint32_t> fils;
    for (uint32_t n : table->ListeFils(Numero(racine))) fils.push_back(table->IdentParNumero(n));
    EXPECT_EQ(fils, (std::vector<uint32_t>{b2, a, b1}));  // number order
    EXPECT_TRUE(table->ListeFils(Numero(cSousA)).empty());
    // An unknown row number gives an empty list, as a node without children does.
    EXPECT_TRUE(table->ListeFils(99).empty());
}

TEST_F(PublicationSurInternet, SpacesAndTheTimetableTabsHoldTheWebUsersRights) {
    const uint32_t profs = Espace(TypeHttpEspace::HttpEspace_Enseignants);
    Noeud(profs, "AutoriserCreationCours", V::TypeHttpBoolean, 0, "1");
    Noeud(profs, "AutoriserSuppressionCours", V::TypeHttpBoolean, 0, "true");
    Noeud(profs, "AutoriserModificationCours", V::TypeHttpBoolean, 0, "0");
    Noeud(profs, "AutoriserReservationSalle", V::TypeHttpString, 0, "1");  // not a Boolean
    Noeud(profs, "LongueurMotDePasse", V::TypeHttpCardinal, 0, "8");
    const uint32_t resa = Noeud(profs, "ReservationDeSalle", V::TypeHttpCategorie);
    Noeud(resa, "AutoriserSaisieInvalide", V::TypeHttpBoolean, 0, "1");
    Noeud(resa, "AutoriserJourFerieInvalide", V::TypeHttpBoolean, 0, "1");

    // The timetable publication keeps the rights in the tab of the teachers; its public
    // holidays right stays on the space itself.
    const uint32_t tarquo = Espace(TypeHttpEspace::HttpEspace_Tarquo);
    // Contradicts the teachers' tab below on purpose: the expected creation right is true, so a
    // read from the space itself would show.
    Noeud(tarquo, "AutoriserCreationCours", V::TypeHttpBoolean, 0, "0");
    const uint32_t ongletSalles =
        Noeud(tarquo, "Onglet", V::TypeHttpCategorie, uint32_t(TypeHttpOngletInternet::OngletInternetSalles));
    const uint32_t ongletProfs = Noeud(tarquo, "Onglet", V::TypeHttpCategorie,
                                       uint32_t(TypeHttpOngletInternet::OngletInternetEnseignants));
    Noeud(ongletProfs, "AutoriserCreationCours", V::TypeHttpBoolean, 0, "1");
    const uint32_t resaOnglet = Noeud(ongletProfs, "ReservationDeSalle", V::TypeHttpCategorie);
    Noeud(resaOnglet, "AutoriserSaisieInvalide", V::TypeHttpBoolean, 0, "1");
    // This category holds the public holidays right alone; the invalid entry right sits in the
    // category of the same name under the tab.
    const uint32_t resaTarquo = Noeud(tarquo, "ReservationDeSalle", V::TypeHttpCategorie);
    Noeud(resaTarquo, "AutoriserJourFerieInvalide", V::TypeHttpBoolean, 0, "1");

    // A space whose "Espace" node is a variable is no space.
    Noeud(0, "Espace", V::TypeHttpBoolean, uint32_t(TypeHttpEspace::HttpEspace_Invites), "1");
    // An absent space has ident 0, which is also the parent of top nodes; without a guard, this
    // row would grant the right to the guests.
    Noeud(0, "AutoriserCreationCours", V::TypeHttpBoolean, 0, "1");  // never read at the top

    using E = TypeHttpEspace;
    using R = TypeHttpRessourceInternet;
    EXPECT_EQ(table->IdentEspace(E::HttpEspace_Enseignants), profs);
    EXPECT_EQ(table->IdentEspace(E::HttpEspace_Invites), 0u);
    // Outside the timetable publication the resource does not matter: the space itself is
    // returned.
    EXPECT_EQ(table->IdentEspaceOuOnglet(E::HttpEspace_Enseignants, R::RessourceInternetSalles), profs);
    EXPECT_EQ(table->IdentEspaceOuOnglet(E::HttpEspace_Tarquo, R::RessourceInternetSalles), ongletSalles);
    EXPECT_EQ(table->IdentEspaceOuOnglet(E::HttpEspace_Tarquo, R::RessourceInternetTD), ongletProfs);
    // A resource with no tab in the tree gives 0, not the space as a fallback.
    EXPECT_EQ(table->IdentEspaceOuOnglet(E::HttpEspace_Tarquo, R::RessourceInternetEtudiants), 0u);

    struct Cas {
        E espace;
        bool creation, suppression, modification, reservation, saisieInvalide, jourFerie;
    };
    // The teachers lack the reservation right because its node is a string. In the timetable
    // publication deletion and modification have no node, hence false. The guests have a node of
    // the wrong kind and the students none, so both get false throughout.
    for (const Cas& c : {Cas{E::HttpEspace_Enseignants, true, true, false, false, true, true},
                         Cas{E::HttpEspace_Tarquo, true, false, false, false, true, true},
                         Cas{E::HttpEspace_Invites, false, false, false, false, false, false},
                         Cas{E::HttpEspace_Etudiants, false, false, false, false, false, false}}) {
        SCOPED_TRACE(int(c.espace));
        EXPECT_EQ(table->GetAutoriserCreationCours(c.espace), c.creation);
        EXPECT_EQ(table->GetAutoriserSuppressionCours(c.espace), c.suppression);
        EXPECT_EQ(table->GetAutoriserModificationCours(c.espace), c.modification);
        EXPECT_EQ(table->GetAutoriserReservationSalle(c.espace), c.reservation);
        EXPECT_EQ(table->GetAutoriserSaisieInvalide(c.espace), c.saisieInvalide);
        EXPECT_EQ(table->GetAutoriserJourFerieInvalide(c.espace), c.jourFerie);
    }
    // The call names no space; the 8 comes from the teachers' space, the one place where this tree
    // holds the length.
    EXPECT_EQ(table->GetLongueurMotDePasse(), 8u);
}
