// Curricula and modules: their uniqueness on name and code, their default owner, the
// links that put modules into curricula, the curricula assigned to resources by
// calendar period, and the list of placements the placement engine fills.
#include <gtest/gtest.h>

#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RessourceCursus.h"
#include "model/planning/TypesParcours.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Drives the planning tables through two fixtures, each owning a reference database from which it
// takes its table pointers. Helpers fill a row, append it and return its number, and the tests
// pass those numbers on to build links and assignments. A refused operation shows up as an
// exception whose type tells the cause: a duplicate, a number that refers to nothing, or a row
// still referred to. List results are compared in exact order, so rows are often appended in an
// order unlike the expected one. The growing list of placements is tested alone, without a
// database.
class CursusEtModules : public ::testing::Test {
protected:
    uint32_t AjouterCursus(const QString& libelle, const QString& code) {
        TypeCursus c;
        // The helpers leave the owner alone, so the owner that the ownership test reads back was
        // filled in by the table's own calls.
        cursus->InitialiserArticle(&c);
        c.Libelle = libelle;
        c.Code = code;
        return cursus->AjouterArticle(c);
    }
    uint32_t AjouterModule(const QString& libelle, const QString& code) {
        TypeModule m;
        modules->InitialiserArticle(&m);
        m.Libelle = libelle;
        m.Code = code;
        return modules->AjouterArticle(m);
    }
    // Returns the link's number; a pair already linked, or a number with no row behind it, ends in
    // an exception instead.
    uint32_t Lier(uint32_t c, uint32_t m) {
        TypeRelationCursusModule r;
        r.NumeroCursus = c;
        r.NumeroModule = m;
        return liens->AjouterArticle(r);
    }
    uint32_t Ressource(const QString& nom) {
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Groupe);
        r.Nom = nom;
        return ressources->AjouterArticle(r);
    }
    uint32_t Calendrier(const QString& libelle) {
        TypeCalendrier c;
        calendriers->InitialiserArticle(&c);
        c.Libelle = libelle;
        return calendriers->AjouterArticle(c);
    }
    uint32_t Assigner(uint32_t ressource, uint32_t c, uint32_t calendrier, uint32_t periode) {
        TypeRessourceCursus a;
        ressourcesCursus->InitialiserArticle(&a);
        a.NumeroRessource = ressource;
        a.NumeroCursus = c;
        a.NumeroCalendrier = calendrier;
        a.PeriodeCalendrier = periode;
        return ressourcesCursus->AjouterArticle(a);
    }

    // Must stay above the table pointers: members are initialised in declaration order, and the
    // initialisers below call b.Table. The names passed are those of the two linking tables, but
    // the tables they refer to can be fetched from b as well.
    test::TBaseReferences b{{"TXiRelationCursusModule", "TXiRessourceCursus"}};
    TXiCursus* cursus = b.Table<TXiCursus>();
    TXiModule* modules = b.Table<TXiModule>();
    TXiRelationCursusModule* liens = b.Table<TXiRelationCursusModule>();
    TXiRessourceCursus* ressourcesCursus = b.Table<TXiRessourceCursus>();
    TXiRessource* ressources = b.Table<TXiRessource>();
    TXiCalendrier* calendriers = b.Table<TXiCalendrier>();
};

}  // namespace

TEST_F(CursusEtModules, CurriculaAndModulesAreUniqueOnNameAndCodeTogether) {
    struct Cas {
        const char* quoi;
        const char* libelle;
        const char* code;
        bool accepte;
    };
    // The order matters, as a case is judged against the rows accepted before it: the second is
    // refused only because the first is already there.
    const Cas cas[] = {
        {"first", "Licence de chimie", "L1C", true},
        {"same name and code, other case", "LICENCE DE CHIMIE", "l1c", false},
        {"same code, other name", "Licence de physique", "L1C", true},
        {"same name, other code", "Licence de chimie", "L2C", true},
        {"no name, no code", "", "", true},
        {"no name, no code again", "", "", false},
    };
    // The same rules hold for both tables.
    for (const Cas& c : cas) {
        // Adds the case's description to a failure message, since the expectations are shared by
        // the whole loop.
        SCOPED_TRACE(c.quoi);
        const QString libelle = QString::fromUtf8(c.libelle), code = QString::fromUtf8(c.code);
        if (c.accepte) {
            EXPECT_NE(AjouterCursus(libelle, code), 0u);
            EXPECT_NE(AjouterModule(libelle, code), 0u);
        } else {
            EXPECT_THROW(AjouterCursus(libelle, code), EExceptionCreationImpossible);
            EXPECT_THROW(AjouterModule(libelle, code), EExceptionCreationImpossible);
        }
    }
    // Four of the six cases are accepted, and a refusal uses up no number: 1 is chimie/L1C, 2
    // physique/L1C, 3 chimie/L2C and 4 the empty pair. Sorted on code and then name, that gives 4,
    // 1, 2, 3.
    EXPECT_EQ(cursus->NombreArticles(), 4);
    EXPECT_EQ(modules->NombreArticles(), 4);
    // The second key sorts on the code first.
    EXPECT_EQ(cursus->CleCodeLibelle()->ListeNumeros(), (std::vector<uint32_t>{4, 1, 2, 3}));

    // A rename onto another's name and code is refused.
    TypeCursus c;
    // Row 2 already has code L1C, so taking row 1's name is enough to collide with it; the
    // different case does not help.
    cursus->LireArticle(2, c);
    c.Libelle = "licence de CHIMIE";
    EXPECT_THROW(cursus->ModifierArticle(2, c), EExceptionModificationImpossible);
}

TEST_F(CursusEtModules, NewCurriculaAndModulesBelongToTheConnectedUsersCopy) {
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
    TypeCopieUtilisateur u;
    // The connected user is matched to a copy through this field, but the owner stored in new rows
    // is the copy's own row number, not 4.
    u.NoOriginal = 4;
    const uint32_t copie = copies->AjouterArticle(u);
    b.Connecte->Numero = 4;

    const uint32_t c = AjouterCursus("Master", "M1");
    const uint32_t m = AjouterModule("Analyse", "AN");
    EXPECT_EQ(cursus->GetPointeurArticleExistant(c)->Proprietaire, copie);
    EXPECT_EQ(modules->GetPointeurArticleExistant(m)->Proprietaire, copie);
    EXPECT_EQ(cursus->GetCursusDuProprietaire(copie), (std::vector<uint32_t>{c}));
    EXPECT_EQ(modules->GetModulesDuProprietaire(copie), (std::vector<uint32_t>{m}));

    // Nobody's copy connected: owned by nobody, which is valid.
    b.Connecte->Numero = 5;
    const uint32_t sansProprietaire = AjouterCursus("Licence", "L1");
    EXPECT_EQ(cursus->GetPointeurArticleExistant(sansProprietaire)->Proprietaire, 0u);
    // Owner 0 can be queried like another owner, and the curriculum owned by the copy stays out of
    // the result.
    EXPECT_EQ(cursus->GetCursusDuProprietaire(0), (std::vector<uint32_t>{sansProprietaire}));

    // An owner stays while it owns something.
    EXPECT_THROW(copies->SupprimerArticle(copie), EExceptionReferencementArticleSurSuppression);
}

TEST_F(CursusEtModules, AModuleOccursOnceInACurriculumAndBothStayWhileLinked) {
    const uint32_t licence = AjouterCursus("Licence", "L");
    const uint32_t master = AjouterCursus("Master", "M");
    const uint32_t algebre = AjouterModule("Algèbre", "ALG");
    const uint32_t analyse = AjouterModule("Analyse", "AN");

    // Analyse is linked first although Algèbre has the lower module number. Sorting by module must
    // therefore give l2 before l1, which link order would not.
    const uint32_t l1 = Lier(licence, analyse);
    const uint32_t l2 = Lier(licence, algebre);
    const uint32_t l3 = Lier(master, analyse);
    EXPECT_THROW(Lier(licence, analyse), EExceptionCreationImpossible);
    // 0 does not mean "none" in a link: it is refused just like the unknown number 99.
    EXPECT_THROW(Lier(licence, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(Lier(99, analyse), EExceptionReferencementInvalide);

    // In the order of the other number, whatever the order of the links.
    EXPECT_EQ(liens->GetRelationsDuCursus(licence), (std::vector<uint32_t>{l2, l1}));
    EXPECT_EQ(liens->GetModulesDuCursus(licence), (std::vector<uint32_t>{algebre, analyse}));
    EXPECT_EQ(liens->GetRelationsDuModule(analyse), (std::vector<uint32_t>{l1, l3}));
    EXPECT_EQ(liens->GetCursusDuModule(analyse), (std::vector<uint32_t>{licence, master}));
    // An unknown curriculum gives an empty list, not an exception.
    EXPECT_TRUE(liens->GetModulesDuCursus(99).empty());

    // A link holds both of its ends: l3 keeps the master, l2 keeps the algebra module.
    EXPECT_THROW(cursus->SupprimerArticle(master), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(modules->SupprimerArticle(algebre), EExceptionReferencementArticleSurSuppression);
    // This was the master's only link, so the curriculum can go afterwards, even though its former
    // module is still linked to the licence.
    liens->SupprimerArticle(l3);
    EXPECT_NO_THROW(cursus->SupprimerArticle(master));
}

TEST_F(CursusEtModules, AResourceFollowsACurriculumOncePerPeriod) {
    const uint32_t licence = AjouterCursus("Licence", "L");
    const uint32_t master = AjouterCursus("Master", "M");
    const uint32_t groupe = Ressource("G1");
    const uint32_t autre = Ressource("G2");
    const uint32_t semestres = Calendrier("Semestres");
    const uint32_t trimestres = Calendrier("Trimestres");

    // Period 1 is appended before period 0, so that lists sorted by period and lists in number
    // order give different results below.
    const uint32_t p1 = Assigner(groupe, licence, semestres, 1);
    const uint32_t annee = Assigner(groupe, licence, semestres, 0);
    // The calendar is not part of the uniqueness rule: resource, curriculum and period 1 are
    // already taken by p1, so another calendar does not make the row new.
    EXPECT_THROW(Assigner(groupe, licence, trimestres, 1), EExceptionCreationImpossible);  // same period
    const uint32_t p2 = Assigner(groupe, master, semestres, 2);
    // Calendar 0 is accepted as no calendar, whereas curriculum 0 and the unknown calendar 99 are
    // refused just below.
    const uint32_t sansCalendrier = Assigner(autre, master, 0, 0);
    EXPECT_THROW(Assigner(groupe, 0, semestres, 3), EExceptionReferencementInvalide);
    EXPECT_THROW(Assigner(99, licence, semestres, 3), EExceptionReferencementInvalide);
    EXPECT_THROW(Assigner(groupe, licence, 99, 3), EExceptionReferencementInvalide);

    EXPECT_EQ(ressourcesCursus->ChercherRessourceCursus(groupe, licence, 1), p1);
    EXPECT_EQ(ressourcesCursus->ChercherRessourceCursus(groupe, licence, 2), 0u);
    // What comes back are assignment numbers, not curriculum numbers. The one for period 0
    // precedes p1 although it was appended later.
    EXPECT_EQ(ressourcesCursus->GetCursusDeRessource(groupe), (std::vector<uint32_t>{annee, p1, p2}));
    EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDeRessourceEtCursus(groupe, licence),
              (std::vector<uint32_t>{annee, p1}));
    EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDuCalendrier(semestres),
              (std::vector<uint32_t>{p1, annee, p2}));
    EXPECT_EQ(ressourcesCursus->GetRessourcesCursusDuCursus(master),
              (std::vector<uint32_t>{p2, sansCalendrier}));
    // The refused attempts left nothing behind: the group counts p1, annee and p2, and the
    // trimestres calendar, named only in a refused row, counts 0.
    EXPECT_EQ(ressourcesCursus->NombreCursusDeRessource(groupe), 3);
    EXPECT_EQ(ressourcesCursus->NombreRessourcesCursusDuCalendrier(semestres), 3);
    EXPECT_EQ(ressourcesCursus->NombreRessourcesCursusDuCalendrier(trimestres), 0);
    EXPECT_EQ(ressourcesCursus->NombreRessourcesCursusDuCursus(licence), 2);

    EXPECT_THROW(calendriers->SupprimerArticle(semestres), EExceptionReferencementArticleSurSuppression);
    // One assignment is enough to hold a resource, even one without a calendar.
    EXPECT_THROW(ressources->SupprimerArticle(autre), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(cursus->SupprimerArticle(master), EExceptionReferencementArticleSurSuppression);
}

TEST_F(CursusEtModules, TheCurriculumOfAResourceForAPeriodIsThatOfItsLowestNumberedAssignment) {
    const uint32_t licence = AjouterCursus("Licence", "L");
    const uint32_t master = AjouterCursus("Master", "M");
    const uint32_t groupe = Ressource("G1");
    const uint32_t voisin = Ressource("G2");
    const uint32_t semestres = Calendrier("Semestres");
    const uint32_t trimestres = Calendrier("Trimestres");
    // With no assignment at all, the answer is 0 and not an exception.
    EXPECT_EQ(ressourcesCursus->CursusDeRessourcePourPeriode(groupe, semestres, 1), 0u);

    Assigner(voisin, licence, semestres, 1);  // another resource's, met nowhere
    // Two curricula may share a period, as the curriculum is part of the key. Master is assigned
    // first but has the higher curriculum number, so getting master back shows that the assignment
    // number decides.
    Assigner(groupe, master, semestres, 1);
    Assigner(groupe, licence, semestres, 1);
    Assigner(groupe, licence, trimestres, 2);
    EXPECT_EQ(ressourcesCursus->CursusDeRessourcePourPeriode(groupe, semestres, 1), master);
    EXPECT_EQ(ressourcesCursus->CursusDeRessourcePourPeriode(groupe, trimestres, 2), licence);
    // Calendar and period must match together: the group has period 1 in semestres and period 2 in
    // trimestres, but neither of the crossed pairs.
    EXPECT_EQ(ressourcesCursus->CursusDeRessourcePourPeriode(groupe, trimestres, 1), 0u);
    EXPECT_EQ(ressourcesCursus->CursusDeRessourcePourPeriode(groupe, semestres, 2), 0u);
    EXPECT_EQ(ressourcesCursus->CursusDeRessourcePourPeriode(voisin, semestres, 1), licence);
}

TEST(ListeNumerosEtDomaines, GrowsByTenUpToThirtyItemsThenByAHundred) {
    TypeListeNumerosEtDomaines liste{};
    EXPECT_EQ(liste.Capacite(), 0);
    EXPECT_EQ(liste.NbItems(), 0);

    TypeDomaine semaines;
    semaines.AjouterIntervalle(3, 4);
    // The capacity after each append, for the first 131 appends.
    for (int32_t i = 1; i <= 131; ++i) {
        // Odd appends carry weeks 3 to 4 and even ones an empty domain, so the checks on items 0
        // and 1 can tell whether a domain went to the wrong item.
        liste.Ajouter(uint32_t(i), i % 2 ? semaines : TypeDomaine(), i * 2);
        // The capacity moves only when an append finds the list full: the 11th takes it from 10 to
        // 20, the 31st from 30 to 130, the 131st from 130 to 230.
        const int32_t attendue = i <= 10 ? 10 : i <= 20 ? 20 : i <= 30 ? 30 : i <= 130 ? 130 : 230;
        ASSERT_EQ(liste.Capacite(), attendue) << "after append " << i;
        ASSERT_EQ(liste.NbItems(), i);
    }

    // Cut down to the items, in the order appended, duplicates and all.
    liste.Ajouter(5, semaines, 10);
    // Reading the items changes the list itself: its capacity drops from 230 to the 132 items
    // held.
    const TDynArray<TypeNumeroEtDomaine> items = liste.Items();
    ASSERT_EQ(items.size(), 132);
    EXPECT_EQ(liste.Capacite(), 132);
    EXPECT_EQ(items[0].Numero, 1u);
    EXPECT_EQ(items[0].Domaine, semaines);
    EXPECT_EQ(items[0].NbOccurrences, 2);
    EXPECT_EQ(items[1].Domaine, TypeDomaine());
    EXPECT_EQ(items[4].Numero, items[131].Numero);
    // The next append grows from the cut capacity.
    liste.Ajouter(7, semaines, 1);
    // The list was exactly full at 132, above the range of small steps, so it grows by 100.
    EXPECT_EQ(liste.Capacite(), 232);
    EXPECT_EQ(items.size(), 132);  // what was handed out does not change

    liste.Clear();
    EXPECT_EQ(liste.Capacite(), 0);
    EXPECT_EQ(liste.NbItems(), 0);
    // Clearing also resets the growth: the first append allots 10 again, not 100.
    liste.Ajouter(1, semaines, 1);
    EXPECT_EQ(liste.Capacite(), 10);
}

namespace {

class CoursDeCursus : public ::testing::Test {
protected:
    // Puts a subject, a default weighting and a default typology in place before a test adds a
    // course. A default is designated by row number, so the row is appended first, inside the
    // argument. The body can use b because members are initialised before it runs.
    CoursDeCursus() {
        TypeMatiere m;
        b.Table<TXiMatiere>()->InitialiserArticle(&m);
        m.Libelle = QStringLiteral("Chimie");
        b.Table<TXiMatiere>()->AjouterArticle(m);
        TypePonderation p{0, 60, 60};
        b.Table<TXiPonderation>()->SetPonderationParDefaut(b.Table<TXiPonderation>()->AjouterArticle(p));
        TypeTypologieCours t;
        b.Table<TXiTypologieCours>()->InitialiserArticle(&t);
        t.Nom = QStringLiteral("Aucun");
        b.Table<TXiTypologieCours>()->SetTypologieParDefaut(b.Table<TXiTypologieCours>()->AjouterArticle(t));
    }
    // Nothing is set beyond the initial values, and two such courses are both accepted, so they
    // differ by number alone.
    uint32_t Cours() {
        TypeCours c;
        cours->InitialiserArticle(&c);
        return cours->AjouterArticle(c);
    }
    // The code is not set here, so curricula must be given different names to pass the uniqueness
    // rule on name and code.
    uint32_t Cursus(const QString& libelle) {
        TypeCursus c;
        cursus->InitialiserArticle(&c);
        c.Libelle = libelle;
        return cursus->AjouterArticle(c);
    }
    uint32_t Lier(uint32_t c, uint32_t k) {
        TypeRelationCoursCursus r;
        r.NumeroCours = c;
        r.NumeroCursus = k;
        return liens->AjouterArticle(r);
    }

    // Declared first for the same reason as in the other fixture: the pointers below are fetched
    // from it.
    test::TBaseReferences b{{"TXiRelationCoursCursus"}};
    TXiRelationCoursCursus* liens = b.Table<TXiRelationCoursCursus>();
    TXiCours* cours = b.Table<TXiCours>();
    TXiCursus* cursus = b.Table<TXiCursus>();
};

}  // namespace

TEST_F(CoursDeCursus, ACourseIsAttachedOnceToACurriculumAndBothStayWhileAttached) {
    const uint32_t c1 = Cours();
    const uint32_t c2 = Cours();
    // Master is created and linked ahead of Licence, so the expected list, master then licence,
    // cannot come from sorting by name.
    const uint32_t master = Cursus("Master");
    const uint32_t licence = Cursus("Licence");

    const uint32_t a = Lier(c1, master);
    const uint32_t b1 = Lier(c1, licence);
    const uint32_t b2 = Lier(c2, licence);
    // Only the pair is unique: c1 already has two curricula and the licence two courses, but c1
    // with the master exists as link a.
    EXPECT_THROW(Lier(c1, master), EExceptionCreationImpossible);
    EXPECT_THROW(Lier(0, master), EExceptionReferencementInvalide);
    EXPECT_THROW(Lier(c1, 99), EExceptionReferencementInvalide);

    EXPECT_EQ(liens->ChercherRelation(c1, licence), b1);
    // The second course is attached to the licence alone; 0 stands for no such link.
    EXPECT_EQ(liens->ChercherRelation(c2, master), 0u);
    EXPECT_EQ(liens->GetRelationsDuCours(c1), (std::vector<uint32_t>{a, b1}));
    EXPECT_EQ(liens->GetRelationsDuCursus(licence), (std::vector<uint32_t>{b1, b2}));
    // In link-number order, not curriculum order.
    EXPECT_EQ(liens->GetCursusDuCours(c1), (std::vector<uint32_t>{master, licence}));
    EXPECT_TRUE(liens->GetCursusDuCours(99).empty());

    EXPECT_THROW(cours->SupprimerArticle(c2), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(cursus->SupprimerArticle(master), EExceptionReferencementArticleSurSuppression);
    // b2 was the only link of the second course, which can then be deleted while the licence stays
    // attached to the first.
    liens->SupprimerArticle(b2);
    EXPECT_NO_THROW(cours->SupprimerArticle(c2));
}
