// The classification of elements of every kind in sub-families: the element's number is
// checked in the table of its genre, and the lists walk the keys by family, sub-family,
// element and genre.
#include <gtest/gtest.h>

#include "model/planning/Eleve.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/Ressource.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

using GFC = TypeGenreFamilles;

// Classifies students, subjects and a teacher in two families, then checks which relations are
// accepted, what they lock and how they are listed. A relation holds an element number together
// with a genre, and the genre picks the table where that number must exist. Each table numbers its
// own rows from 1, so the same number names a student, a subject and a teacher at once, and the
// tests lean on that overlap.
class ClassementsFamille : public ::testing::Test {
protected:
    ClassementsFamille() {
        // Teachers are not among this family's genres, yet a later case files one here: the
        // relation table does not compare the genre with this set.
        niveaux = Famille("Niveaux", {GFC::GF_Eleves, GFC::GF_Matieres});
        options = Famille("Options", {GFC::GF_Eleves});
        l1 = SousFamille(niveaux, "L1");
        l2 = SousFamille(niveaux, "L2");
        latin = SousFamille(options, "Latin");
        anglais = Matiere("Anglais");
        chimie = Matiere("Chimie");
        lea = Eleve("Durand", "Léa");
        hugo = Eleve("Bernard", "Hugo");
        TypeRessource r;
        r.Genre = TypeGenreRessource::Professeur;
        ressources->InitialiserArticle(&r);
        r.Nom = "Martin";
        martin = ressources->AjouterArticle(r);
    }
    uint32_t Famille(const QString& nom, TypeGenresFamilles genres) {
        TypeFamille f;
        familles->InitialiserArticle(&f);
        f.Nom = nom;
        f.Genres = genres;
        return familles->AjouterArticle(f);
    }
    uint32_t SousFamille(uint32_t famille, const QString& nom) {
        TypeSousFamille s;
        s.NumeroFamille = famille;
        s.Nom = nom;
        return sousFamilles->AjouterArticle(s);
    }
    uint32_t Matiere(const QString& libelle) {
        TypeMatiere m;
        matieres->InitialiserArticle(&m);
        m.Libelle = libelle;
        return matieres->AjouterArticle(m);
    }
    uint32_t Eleve(const QString& nom, const QString& prenom) {
        TypeEleve e;
        eleves->InitialiserArticle(&e);
        e.Nom = nom;
        e.Prenom = prenom;
        return eleves->AjouterArticle(e);
    }
    // Makes no check of its own, so a refusal seen by a test comes from the relation table.
    uint32_t Classer(uint32_t element, GFC genre, uint32_t famille, uint32_t sousFamille) {
        TypeRelationFamille r;
        relations->InitialiserArticle(&r);
        r.NumeroElement = element;
        r.GenreFamille = genre;
        r.NumeroFamille = famille;
        r.NumeroSousFamille = sousFamille;
        return relations->AjouterArticle(r);
    }

    // Asks for the relation table alone; the tables it refers to are then fetched from the same
    // base.
    test::TBaseReferences b{{"TXiRelationFamille"}};
    TXiRelationFamille* relations = b.Table<TXiRelationFamille>();
    TXiFamille* familles = b.Table<TXiFamille>();
    TXiSousFamille* sousFamilles = b.Table<TXiSousFamille>();
    TXiMatiere* matieres = b.Table<TXiMatiere>();
    TXiEleve* eleves = b.Table<TXiEleve>();
    TXiRessource* ressources = b.Table<TXiRessource>();
    uint32_t niveaux = 0, options = 0, l1 = 0, l2 = 0, latin = 0;
    uint32_t anglais = 0, chimie = 0, lea = 0, hugo = 0, martin = 0;
};

}  // namespace

TEST_F(ClassementsFamille, TheElementIsLookedUpInTheTableOfItsGenre) {
    // The cases below use bare numbers, so these assertions stop the test if the numbering ever
    // differs: 1 is Léa and Anglais, 2 is Hugo and Chimie.
    ASSERT_EQ(hugo, 2u);
    ASSERT_EQ(chimie, 2u);
    eleves->SupprimerArticle(hugo);  // number 2 is now a subject only

    enum Issue { Accepte, Refuse, EnDouble };
    struct Cas {
        const char* quoi;
        uint32_t element;
        GFC genre;
        uint32_t famille, sousFamille;
        Issue issue;
    };
    // The cases share one table and run in order: the duplicate needs the row added just before
    // it. The key joins element, genre, family and sub-family, so changing the genre or the
    // sub-family alone gives a new row. Zero is refused for the element, the family and the
    // sub-family, like a number without a row.
    const Cas cas[] = {
        {"a student", 1, GFC::GF_Eleves, niveaux, l1, Accepte},
        {"the same again", 1, GFC::GF_Eleves, niveaux, l1, EnDouble},
        {"the same element in another sub-family", 1, GFC::GF_Eleves, niveaux, l2, Accepte},
        {"a subject under the same number", 1, GFC::GF_Matieres, niveaux, l1, Accepte},
        {"a teacher in the resources", 1, GFC::GF_Professeurs, niveaux, l1, Accepte},
        {"a subject but not a student", 2, GFC::GF_Eleves, niveaux, l1, Refuse},
        {"the subject itself", 2, GFC::GF_Matieres, niveaux, l1, Accepte},
        {"no room 2", 2, GFC::GF_Salles, niveaux, l1, Refuse},
        {"no course", 1, GFC::GF_Cours, niveaux, l1, Refuse},
        {"no curriculum", 1, GFC::GF_Cursus, niveaux, l1, Refuse},
        {"no module", 1, GFC::GF_Modules, niveaux, l1, Refuse},
        {"no element", 0, GFC::GF_Eleves, niveaux, l1, Refuse},
        {"no sub-family", 1, GFC::GF_Eleves, options, 0, Refuse},
        {"no family", 1, GFC::GF_Eleves, 0, latin, Refuse},
        {"a missing sub-family", 1, GFC::GF_Eleves, options, 99, Refuse},
        // Whether the sub-family is of that family is the services' business.
        {"a sub-family of another family", 1, GFC::GF_Eleves, options, l2, Accepte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Taken afresh for each case, since the accepted ones leave their row in the table.
        const int32_t avant = relations->NombreArticles();
        switch (c.issue) {
            case Accepte:
                EXPECT_NO_THROW(Classer(c.element, c.genre, c.famille, c.sousFamille));
                EXPECT_EQ(relations->NombreArticles(), avant + 1);
                break;
            case Refuse:
                // A reference that leads nowhere raises a different exception from a duplicate
                // key, and neither adds a row.
                EXPECT_THROW(Classer(c.element, c.genre, c.famille, c.sousFamille),
                             EExceptionReferencementInvalide);
                EXPECT_EQ(relations->NombreArticles(), avant);
                break;
            case EnDouble:
                EXPECT_THROW(Classer(c.element, c.genre, c.famille, c.sousFamille),
                             EExceptionCreationImpossible);
                EXPECT_EQ(relations->NombreArticles(), avant);
                break;
        }
    }
}

TEST_F(ClassementsFamille, AClassifiedElementItsFamilyAndItsSubFamilyStay) {
    const uint32_t r = Classer(lea, GFC::GF_Eleves, options, latin);
    // Three deletions are tried with one relation in place: the student and the sub-family are
    // held by it, while the subject, also number 1, is free because the genre is part of the
    // reference.
    EXPECT_THROW(eleves->SupprimerArticle(lea), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(sousFamilles->SupprimerArticle(latin), EExceptionReferencementArticleSurSuppression);
    // A subject under the same number is not classified.
    EXPECT_NO_THROW(matieres->SupprimerArticle(anglais));

    // Moving the row to another student frees the first.
    TypeRelationFamille ligne;
    // Reads the whole row first, so that the genre, the family and the sub-family are written back
    // unchanged.
    relations->LireArticle(r, ligne);
    ligne.NumeroElement = hugo;
    relations->ModifierArticle(r, ligne);
    // The lock follows the row's present content: Léa is released and Hugo is held from now on.
    EXPECT_NO_THROW(eleves->SupprimerArticle(lea));
    EXPECT_THROW(eleves->SupprimerArticle(hugo), EExceptionReferencementArticleSurSuppression);

    // Once the relation is gone nothing holds the student or the sub-family. The sub-family goes
    // before its family, whose number it carries.
    relations->SupprimerArticle(r);
    EXPECT_NO_THROW(eleves->SupprimerArticle(hugo));
    EXPECT_NO_THROW(sousFamilles->SupprimerArticle(latin));
    EXPECT_NO_THROW(familles->SupprimerArticle(options));
}

TEST_F(ClassementsFamille, ListsFollowTheirKeysAndSubFamiliesComeOnce) {
    // The rows are added out of key order, L2 before L1 and Latin in between, so that number
    // order, sub-family order and element order give different lists.
    const uint32_t r1 = Classer(lea, GFC::GF_Eleves, niveaux, l2);
    const uint32_t r2 = Classer(lea, GFC::GF_Eleves, options, latin);
    const uint32_t r3 = Classer(lea, GFC::GF_Eleves, niveaux, l1);
    const uint32_t r4 = Classer(anglais, GFC::GF_Matieres, niveaux, l1);
    const uint32_t r5 = Classer(hugo, GFC::GF_Eleves, niveaux, l1);
    const uint32_t r6 = Classer(lea, GFC::GF_Eleves, options, l1);  // l1 is of another family
    using V = std::vector<uint32_t>;

    // One element's rows come in number order, across families.
    EXPECT_EQ(relations->ListerRelationsDElement(lea, GFC::GF_Eleves), (V{r1, r2, r3, r6}));
    EXPECT_EQ(relations->ListerRelationsDElement(anglais, GFC::GF_Matieres), (V{r4}));
    EXPECT_EQ(relations->ListerRelationsDElement(lea, GFC::GF_Cours), V{});
    // L1 comes first with r3, r4 and r5, whatever their genre, then L2 with r1, although r1 is the
    // oldest row.
    EXPECT_EQ(relations->RelationsDeFamille(niveaux), (V{r3, r4, r5, r1}));  // by sub-family
    // The family is not looked at here, so r6 is listed even though it files L1 under the other
    // family.
    EXPECT_EQ(relations->RelationsDeSousFamille(l1), (V{r3, r4, r5, r6}));
    // Léa's r1 and r3 come before Hugo's r5; within one element the number decides, not the
    // sub-family, since r1 is in L2 and r3 in L1.
    EXPECT_EQ(relations->RelationsDeFamilleParGenre(niveaux, GFC::GF_Eleves), (V{r1, r3, r5}));  // by element
    EXPECT_EQ(relations->RelationsDeFamilleParGenre(niveaux, GFC::GF_Matieres), (V{r4}));
    EXPECT_EQ(relations->RelationsDeFamilleEtElement(niveaux, lea, GFC::GF_Eleves), (V{r1, r3}));
    // Hugo is classified, but not in this family: the list is empty and no error is raised.
    EXPECT_EQ(relations->RelationsDeFamilleEtElement(options, hugo, GFC::GF_Eleves), V{});

    // The rows r1, r2, r3 and r6 give L2, Latin, L1 and L1 again; the repeat is dropped and the
    // order of first appearance is kept, not the order of the sub-family numbers.
    EXPECT_EQ(relations->SousFamillesDElement(lea, GFC::GF_Eleves), (V{l2, latin, l1}));
    EXPECT_EQ(relations->SousFamillesDElement(anglais, GFC::GF_Matieres), (V{l1}));
    // The teacher shares number 1 with Léa and Anglais, but no relation carries that number with
    // his genre.
    EXPECT_EQ(relations->SousFamillesDElement(martin, GFC::GF_Professeurs), V{});
    EXPECT_EQ(relations->SousFamillesDElementDansFamille(niveaux, lea, GFC::GF_Eleves), (V{l2, l1}));
    // L1 appears through r6: the family is the one written in the relation, not the one the
    // sub-family belongs to.
    EXPECT_EQ(relations->SousFamillesDElementDansFamille(options, lea, GFC::GF_Eleves), (V{latin, l1}));
    EXPECT_EQ(relations->SousFamillesDElementDansFamille(options, hugo, GFC::GF_Eleves), V{});
}
