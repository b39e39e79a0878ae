// Cancellations of courses and the resources they concern: the references that keep a
// cancellation's snapshot consistent, and the lists by course, reason and resource.
#include <gtest/gtest.h>

#include "model/planning/AnnulationCours.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Builds the smallest set of records that a cancellation can refer to: a subject, a weighting, a
// typology, two courses, two rooms and a reason. The constructor body runs after the member
// initialisers, so the table pointers declared at the bottom are already usable in it.
class AnnulationsCours : public ::testing::Test {
protected:
    AnnulationsCours() {
        TypeMatiere m;
        b.Table<TXiMatiere>()->InitialiserArticle(&m);
        m.Libelle = QStringLiteral("Physique");
        matiere = b.Table<TXiMatiere>()->AjouterArticle(m);
        TypePonderation p{0, 60, 60};
        ponderation = b.Table<TXiPonderation>()->AjouterArticle(p);
        TypeTypologieCours t;
        b.Table<TXiTypologieCours>()->InitialiserArticle(&t);
        t.Nom = QStringLiteral("Aucun");
        typologie = b.Table<TXiTypologieCours>()->AjouterArticle(t);
        // Both defaults are registered before a course is initialised and added; the course record
        // itself is given nothing but its subject.
        b.Table<TXiPonderation>()->SetPonderationParDefaut(ponderation);
        b.Table<TXiTypologieCours>()->SetTypologieParDefaut(typologie);
        TypeCours c;
        cours->InitialiserArticle(&c);
        c.NumeroMatiere = matiere;
        coursAnnule = cours->AjouterArticle(c);
        // The same record is added twice, so the two courses differ by their number alone.
        autreCours = cours->AjouterArticle(c);
        // "Salle B" is created first and gets the lower number, so an order by number can be told
        // from an order by name.
        for (const char* nom : {"Salle B", "Salle A"}) {
            TypeRessource r;
            b.Table<TXiRessource>()->InitialiserArticleDeGenre(r, TypeGenreRessource::Salle);
            r.Nom = QString::fromUtf8(nom);
            salles.push_back(b.Table<TXiRessource>()->AjouterArticle(r));
        }
        TypeMotifAnnulation motif;
        motif.Libelle = QStringLiteral("Grève");
        greve = b.Table<TXiMotifAnnulation>()->AjouterArticle(motif);
    }
    // Gives a record that would be accepted as it stands, with its three mandatory references
    // filled in but not yet added. Tests damage or complete this copy before adding it.
    TypeAnnulationCours Nouvelle(uint32_t numeroCours) {
        TypeAnnulationCours a;
        annulations->InitialiserArticle(&a);
        a.NumeroCours = numeroCours;
        a.NumeroMatiere = matiere;
        a.NumeroPonderation = ponderation;
        a.NumeroTypologie = typologie;
        return a;
    }
    // A reason of 0 means that the cancellation has none, which is allowed.
    uint32_t Annuler(uint32_t numeroCours, uint32_t motif = 0) {
        TypeAnnulationCours a = Nouvelle(numeroCours);
        a.NumeroMotifAnnulation = motif;
        return annulations->AjouterArticle(a);
    }
    // Links a cancellation to a resource and returns the number of the link, not of the resource.
    // The lists of this table answer with link numbers as well.
    uint32_t Concerner(uint32_t annulation, uint32_t ressource) {
        TypeRelationAnnulationCoursRessource r;
        r.NumeroAnnulationCours = annulation;
        r.NumeroRessource = ressource;
        return relations->AjouterArticle(r);
    }

    // Must stay above the table pointers, whose initialisers call it.
    test::TBaseReferences b{{"TXiAnnulationCours", "TXiRelationAnnulationCoursRessource"}};
    TXiAnnulationCours* annulations = b.Table<TXiAnnulationCours>();
    TXiRelationAnnulationCoursRessource* relations = b.Table<TXiRelationAnnulationCoursRessource>();
    TXiCours* cours = b.Table<TXiCours>();
    uint32_t matiere = 0, ponderation = 0, typologie = 0, coursAnnule = 0, autreCours = 0, greve = 0;
    std::vector<uint32_t> salles;
};

}  // namespace

TEST_F(AnnulationsCours, ACancellationNamesItsQualificationsAndMayOutliveItsCourse) {
    // The subject, weighting and typology are mandatory; the course, reason, site and
    // author are not.
    struct Cas {
        const char* nom;
        // The lambdas capture nothing, so they convert to a plain function pointer. Each one
        // spoils a single reference of an otherwise valid record, which ties the refusal to that
        // reference.
        void (*changer)(TypeAnnulationCours&);
    };
    const Cas refuses[] = {
        {"sans matière", [](TypeAnnulationCours& a) { a.NumeroMatiere = 0; }},
        {"sans pondération", [](TypeAnnulationCours& a) { a.NumeroPonderation = 0; }},
        {"sans typologie", [](TypeAnnulationCours& a) { a.NumeroTypologie = 0; }},
        {"cours absent", [](TypeAnnulationCours& a) { a.NumeroCours = 99; }},
        {"motif absent", [](TypeAnnulationCours& a) { a.NumeroMotifAnnulation = 99; }},
        {"site absent", [](TypeAnnulationCours& a) { a.NumeroSite = 99; }},
        {"auteur absent",
         [](TypeAnnulationCours& a) {
             // The kind has to be set with the number: it says in which table the author is looked
             // up, here the resources, where 99 does not exist.
             a.GenreModifiant = TypeGenreModifiant::dmRessource;
             a.Modifiant = 99;
         }},
    };
    for (const Cas& c : refuses) {
        SCOPED_TRACE(c.nom);
        TypeAnnulationCours a = Nouvelle(coursAnnule);
        c.changer(a);
        EXPECT_THROW(annulations->AjouterArticle(a), EExceptionReferencementInvalide);
    }
    // A refused record leaves nothing behind in the table.
    EXPECT_EQ(annulations->NombreArticles(), 0);

    // Course 0 is accepted, whereas the unknown course 99 was refused above: an optional reference
    // may be empty but not dangling.
    TypeAnnulationCours a = Nouvelle(0);
    a.GenreModifiant = TypeGenreModifiant::dmRessource;
    a.Modifiant = salles[0];
    EXPECT_NE(annulations->AjouterArticle(a), 0u);

    // While a cancellation names the course, its reason or its weighting, they stay.
    const uint32_t annulation = Annuler(coursAnnule, greve);
    EXPECT_THROW(cours->SupprimerArticle(coursAnnule), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiMotifAnnulation>()->SupprimerArticle(greve),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiPonderation>()->SupprimerArticle(ponderation),
                 EExceptionReferencementArticleSurSuppression);
    // A resource that wrote a cancellation stays; the others may go.
    EXPECT_THROW(b.Table<TXiRessource>()->SupprimerArticle(salles[0]),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_NO_THROW(b.Table<TXiRessource>()->SupprimerArticle(salles[1]));

    TypeAnnulationCours lue;
    annulations->LireArticle(annulation, lue);
    // Emptying the reference frees the course, and the cancellation lives on without it.
    lue.NumeroCours = 0;
    annulations->ModifierArticle(annulation, lue);
    EXPECT_NO_THROW(cours->SupprimerArticle(coursAnnule));
}

TEST_F(AnnulationsCours, CancellationsAreListedByCourseReasonAndResource) {
    const uint32_t a1 = Annuler(coursAnnule, greve);
    const uint32_t a2 = Annuler(autreCours);
    const uint32_t a3 = Annuler(coursAnnule);
    // The value 42 put in beforehand must be gone afterwards: a listing replaces the vector's
    // contents instead of appending to them.
    std::vector<uint32_t> l{42};
    annulations->ListerAnnulationsDuCours(coursAnnule, l);
    EXPECT_EQ(l, (std::vector<uint32_t>{a1, a3}));
    annulations->ListerAnnulationsDuMotif(greve, l);
    EXPECT_EQ(l, (std::vector<uint32_t>{a1}));
    // Asking for reason 0 lists the cancellations that have no reason, here a2 and a3.
    annulations->ListerAnnulationsDuMotif(0, l);
    EXPECT_EQ(l, (std::vector<uint32_t>{a2, a3}));
    // An unknown course gives an empty list, and the previous result is cleared.
    annulations->ListerAnnulationsDuCours(99, l);
    EXPECT_TRUE(l.empty());

    const uint32_t r1b = Concerner(a1, salles[0]);  // "Salle B", the lower number
    const uint32_t r2 = Concerner(a2, salles[1]);
    const uint32_t r1a = Concerner(a1, salles[1]);
    const uint32_t r1bBis = Concerner(a1, salles[0]);  // not unique
    relations->ListerRessourcesDeAnnulation(a1, l);
    // Ordered by the number of the resource, then by that of the link: both links to "Salle B"
    // come before the one to "Salle A", though r1a was created before r1bBis. By name, r1a would
    // lead.
    EXPECT_EQ(l, (std::vector<uint32_t>{r1b, r1bBis, r1a}));
    relations->ListerAnnulationsDeRessource(salles[1], l);
    // r2 precedes r1a although it belongs to the later cancellation a2, so this list does not
    // follow the cancellation numbers.
    EXPECT_EQ(l, (std::vector<uint32_t>{r2, r1a}));
    relations->ListerRessourcesDeAnnulation(a3, l);
    EXPECT_TRUE(l.empty());

    // Both ends are mandatory, and a cancellation with resources stays.
    EXPECT_THROW(Concerner(0, salles[0]), EExceptionReferencementInvalide);
    EXPECT_THROW(Concerner(a3, 0), EExceptionReferencementInvalide);
    // The link r2 names a2 and therefore blocks its deletion.
    EXPECT_THROW(annulations->SupprimerArticle(a2), EExceptionReferencementArticleSurSuppression);
}
