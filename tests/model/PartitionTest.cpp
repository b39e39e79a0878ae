// Partitions of classes and the parts in them, links between parts, full-name labels, and
// the sort key of resources with its comparer.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/planning/Partition.h"
#include "model/planning/TriRessource.h"
#include "support/BaseReferences.h"
#include "support/FabriqueRessources.h"

using namespace orv;

namespace {

using Genre = TypeGenreRessource;

// GoogleTest builds a new fixture for each test, so every test starts with a base of its own. The
// helpers hand back the number given by AjouterArticle and let its exceptions through, which is
// what the EXPECT_THROW lines rely on.
class Partitions : public ::testing::Test {
protected:
    uint32_t Ressource(Genre genre, const QString& nom) {
        return test::AjouterRessource(ressources, genre, nom);
    }
    uint32_t Partition(uint32_t classe, const QString& nom) {
        TypePartition p;
        p.NumeroClasse = classe;
        p.Nom = nom;
        return partitions->AjouterArticle(p);
    }
    uint32_t Membre(uint32_t partie, uint32_t partition) {
        TypeRelationRessourcePartition m{0, partie, partition};
        return membres->AjouterArticle(m);
    }
    uint32_t Lien(uint32_t a, uint32_t b) {
        TypeLiensPartie l{0, a, b};
        return liens->AjouterArticle(l);
    }

    // Must stay above the table pointers: members are initialised in declaration order, and those
    // pointers are fetched from this base.
    test::TBaseReferences b{{"TXiPartition", "TXiRelationRessourcePartition", "TXiLiensPartie",
                             "TXiLibelleClasse", "TXiLibelleSalle"}};
    TXiRessource* ressources = b.Table<TXiRessource>();
    TXiPartition* partitions = b.Table<TXiPartition>();
    TXiRelationRessourcePartition* membres = b.Table<TXiRelationRessourcePartition>();
    TXiLiensPartie* liens = b.Table<TXiLiensPartie>();
};

}  // namespace

TEST_F(Partitions, AClassHasNamedPartitionsForTDPartsAndOneUnnamedOneForOptions) {
    const uint32_t classe = Ressource(Genre::Classe, "6A");
    const uint32_t autre = Ressource(Genre::Classe, "6B");
    const uint32_t langues = Partition(classe, "Langues");
    const uint32_t options = Partition(classe, "");
    const uint32_t groupes = Partition(classe, "Groupes");
    // Within a class a name is taken once, case ignored, and the empty name counts like the
    // others. Class 0 fails differently, as a reference that names no row.
    EXPECT_THROW(Partition(classe, ""), EExceptionCreationImpossible);
    EXPECT_THROW(Partition(classe, "LANGUES"), EExceptionCreationImpossible);
    EXPECT_THROW(Partition(0, "Langues"), EExceptionReferencementInvalide);
    // The empty name is free again here because uniqueness is per class.
    const uint32_t optionsAutre = Partition(autre, "");

    EXPECT_EQ(partitions->ChercherPartition(classe, "langues"), langues);
    EXPECT_EQ(partitions->ChercherPartition(classe, ""), options);
    EXPECT_EQ(partitions->ChercherPartition(autre, ""), optionsAutre);
    EXPECT_EQ(partitions->ChercherPartition(autre, "Langues"), 0u);
    // Sorted by name rather than by creation: the empty name comes first, then Groupes, then
    // Langues, although Langues was added first.
    EXPECT_EQ(partitions->GetPartitionsDeClasse(classe), (std::vector<uint32_t>{options, groupes, langues}));

    struct Cas {
        Genre genre;
        std::vector<uint32_t> attendu;
    };
    // The genre picks the partitions: TD gets the named ones, Option the unnamed one, and a genre
    // that cannot be a part gets an empty list instead of an error.
    for (const Cas& c : {Cas{Genre::TD, {groupes, langues}}, Cas{Genre::Option, {options}},
                         Cas{Genre::Classe, {}}, Cas{Genre::Salle, {}}}) {
        SCOPED_TRACE(int(c.genre));
        std::vector<uint32_t> liste{12345};  // cleared first
        partitions->ListerPartitionsDeClasse(classe, c.genre, liste);
        EXPECT_EQ(liste, c.attendu);
    }
    // The unnamed partition of 6B still refers to it, which is enough to block the deletion.
    EXPECT_THROW(ressources->SupprimerArticle(autre), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Partitions, APartIsInOnePartitionAtATimeAndKnowsItsClass) {
    const uint32_t classe = Ressource(Genre::Classe, "6A");
    const uint32_t langues = Partition(classe, "Langues");
    const uint32_t options = Partition(classe, "");
    const uint32_t anglais = Ressource(Genre::TD, "Anglais"), espagnol = Ressource(Genre::TD, "Espagnol");
    const uint32_t latin = Ressource(Genre::Option, "Latin");

    // A part without a membership answers 0 to both questions and does not throw. The end of this
    // test shows the contrasting case.
    EXPECT_EQ(membres->GetClasseDePartie(anglais), 0u);
    EXPECT_EQ(membres->GetPartitionDeRessource(anglais), 0u);
    // Entered in descending part number: listed ascending.
    Membre(espagnol, langues);
    const uint32_t adhesion = Membre(anglais, langues);
    // Refused although the target is another partition: the part alone is the unique key, not the
    // pair of part and partition.
    EXPECT_THROW(Membre(anglais, options), EExceptionCreationImpossible);
    Membre(latin, options);

    EXPECT_EQ(membres->ChercherRelationDeRessource(anglais), adhesion);
    EXPECT_EQ(membres->GetPartitionDeRessource(anglais), langues);
    // The class is not held in the membership row, which has just a part and a partition. It is
    // reached through the partition.
    EXPECT_EQ(membres->GetClasseDePartie(latin), classe);
    EXPECT_EQ(membres->ListerRessourcesDePartition(langues), (std::vector<uint32_t>{anglais, espagnol}));
    EXPECT_EQ(membres->ListerRelationsDePartition(options).size(), 1u);
    EXPECT_THROW(partitions->SupprimerArticle(langues), EExceptionReferencementArticleSurSuppression);

    // Leaving the first partition lets the part join another.
    membres->SupprimerArticle(adhesion);
    Membre(anglais, options);
    EXPECT_EQ(membres->GetPartitionDeRessource(anglais), options);

    // A membership left naming a partition that no longer exists (as an older base may hold).
    TypeRelationRessourcePartition m;
    // Reading the row first keeps its part, so that the partition number is the one thing that
    // changes.
    membres->LireArticle(membres->ChercherRelationDeRessource(latin), m);
    m.NumeroPartition = 999;
    // This write accepts 999 although no such partition was created, which is how the test obtains
    // a dangling reference.
    ASSERT_TRUE(membres->ModifierArticleSansControle(membres->ChercherRelationDeRessource(latin), &m));
    // A membership that leads nowhere raises, whereas a missing membership gives 0, so callers can
    // tell the two apart.
    EXPECT_THROW(membres->GetClasseDePartie(latin), EExceptionArticleInexistant);
}

TEST_F(Partitions, LinksBetweenPartsAreSearchedBothWaysAndPartnersListedOnce) {
    const uint32_t a = Ressource(Genre::TD, "A"), x = Ressource(Genre::TD, "X");
    const uint32_t y = Ressource(Genre::Option, "Y"), z = Ressource(Genre::TD, "Z");
    // Uniqueness covers the ordered pair: a second (a, x) is refused while (x, a) below is
    // accepted as a row of its own.
    const uint32_t ax = Lien(a, x);
    EXPECT_THROW(Lien(a, x), EExceptionCreationImpossible);
    const uint32_t xa = Lien(x, a);  // stored as written, though meant without direction
    Lien(z, a);
    Lien(a, y);
    Lien(x, z);

    EXPECT_EQ(liens->ChercherLienOrdonne(a, x), ax);
    // The ordered search misses (y, a) because the stored row is (a, y). The next line finds that
    // same row by trying both orders.
    EXPECT_EQ(liens->ChercherLienOrdonne(y, a), 0u);
    EXPECT_EQ(liens->ChercherLien(y, a), liens->ChercherLienOrdonne(a, y));
    // With both (a, x) and (x, a) stored, the row written in the order asked for wins.
    EXPECT_EQ(liens->ChercherLien(x, a), xa);
    // Both are partners of a, but links are not followed from one part to the next.
    EXPECT_EQ(liens->ChercherLien(y, z), 0u);
    // Partners are gathered from both sides of the links: x appears in two rows yet is listed
    // once, and the result is ascending although the link to z was entered before the one to y.
    EXPECT_EQ(liens->PartenairesDe(a), (std::vector<uint32_t>{x, y, z}));
    EXPECT_EQ(liens->PartenairesDe(y), std::vector<uint32_t>{a});
    EXPECT_TRUE(liens->PartenairesDe(Ressource(Genre::TD, "Seul")).empty());
}

TEST_F(Partitions, ClassesAndRoomsHaveOneFullNameLabelEach) {
    auto* libellesClasse = b.Table<TXiLibelleClasse>();
    auto* libellesSalle = b.Table<TXiLibelleSalle>();
    const uint32_t classe = Ressource(Genre::Classe, "L1");
    const uint32_t salle = Ressource(Genre::Salle, "A101");
    TypeLibelleClasse lc{0, classe, "Licence première année"};
    const uint32_t libelleClasse = libellesClasse->AjouterArticle(lc);
    TypeLibelleClasse doublon{0, classe, "Autre"};
    // The text differs, so it is the class number that collides.
    EXPECT_THROW(libellesClasse->AjouterArticle(doublon), EExceptionCreationImpossible);
    TypeLibelleSalle ls{0, salle, "Amphithéâtre Pasteur"};
    const uint32_t libelleSalle = libellesSalle->AjouterArticle(ls);

    EXPECT_EQ(libellesClasse->ChercherLibelleDeClasse(classe), libelleClasse);
    // Asking with a resource of the wrong kind gives 0, the same answer as for one that has no
    // label.
    EXPECT_EQ(libellesClasse->ChercherLibelleDeClasse(salle), 0u);
    EXPECT_EQ(libellesSalle->ChercherLibelleDeSalle(salle), libelleSalle);
    EXPECT_EQ(libellesSalle->ChercherLibelleDeSalle(classe), 0u);
    // The label row refers to the room and so holds it in place.
    EXPECT_THROW(ressources->SupprimerArticle(salle), EExceptionReferencementArticleSurSuppression);
}

TEST(ComparerRessource, ColoursDecideFirstThenTextsInFrenchOrderWithoutCase) {
    // The first field is 1 in every key built here, so the outcomes rest on the colour and the
    // texts.
    auto cle = [](int32_t couleur, std::initializer_list<QString> textes) {
        return TypeTriRessource{1, couleur, TypeListeString(textes)};
    };
    struct Cas {
        const char* quoi;
        TypeTriRessource a, b;
        int signe;
    };
    // The signed colour row also rules out comparing by subtraction: 2 - (-2147483647) is
    // 2147483649, which does not fit in 32 bits. In the row after it, "b" against "a" settles the
    // result before the second texts, which point the other way, are looked at.
    const Cas cas[] = {
        {"smaller colour first, texts ignored", cle(-5, {"z"}), cle(3, {"a"}), -1},
        {"colours compare signed", cle(2, {"a"}), cle(-2147483647, {"a"}), 1},
        {"same colour: first text", cle(0, {"b", "a"}), cle(0, {"a", "z"}), 1},
        {"first texts equal: second text", cle(0, {"a", "b"}), cle(0, {"A", "c"}), -1},
        {"case ignored", cle(7, {"Dupont", "MARIE"}), cle(7, {"DUPONT", "marie"}), 0},
        {"accented letter with its base letter", cle(0, {"élève"}), cle(0, {"fable"}), -1},
        {"no texts", cle(4, {}), cle(4, {}), 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int r = TComparerRessource::Compare(c.a, c.b);
        // Compare promises a sign and not a size, so the result is reduced first: 5 becomes 1 - 0
        // = 1 and -5 becomes 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.signe);
        // Swapping the arguments must flip the sign. An order that failed this could not be given
        // to a standard sort.
        const int inverse = TComparerRessource::Compare(c.b, c.a);
        EXPECT_EQ((inverse > 0) - (inverse < 0), -c.signe);
    }

    std::vector<TypeTriRessource> liste{cle(1, {"Zoé"}), cle(0, {"éric"}), cle(0, {"Emma"}),
                                        cle(0, {"Fanny"})};
    // Here the comparer serves as a less-than object. Zoé goes last by its colour 1, and the three
    // names of colour 0 are ordered by text.
    std::stable_sort(liste.begin(), liste.end(), TComparerRessource());
    QStringList ordre;
    for (const TypeTriRessource& t : liste) ordre << t.ValeurTri.GetVal(0);
    // Code-unit order would put "éric" after "Fanny".
    EXPECT_EQ(ordre, (QStringList{"Emma", "éric", "Fanny", "Zoé"}));
}
