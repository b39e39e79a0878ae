// Memberships of students in resources by period: the periods around a school year, the
// resources of a student by genre and over a period, the students of a resource, and the
// references that keep students and resources while a membership names them.
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "model/planning/RelationRessourceEleve.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

using GenreRE = TypeGenreRessource;

// GoogleTest builds this fixture anew for each test, so records added by one test are not seen by
// the next. The helpers return the number given by AjouterArticle, and the tests compare the
// answers of the relation table with those numbers; 0 stands for no relation found.
class RelationsRessourceEleve : public ::testing::Test {
protected:
    // The genre goes to the initialiser, before the name is set, so the record starts out as one
    // of that genre.
    uint32_t Ressource(GenreRE genre, const QString& nom) {
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, genre);
        r.Nom = nom;
        return ressources->AjouterArticle(r);
    }
    uint32_t Eleve(const QString& nom) {
        TypeEleve e;
        eleves->InitialiserArticle(&e);
        e.Nom = nom;
        return eleves->AjouterArticle(e);
    }
    // A date left at 0 leaves that side of the membership open. Exceptions from AjouterArticle
    // pass straight through, which the tests of refused references rely on.
    uint32_t Relation(uint32_t eleve, GenreRE genre, uint32_t ressource, TDateTime entree = 0,
                      TDateTime sortie = 0) {
        TypeRelationRessourceEleve r;
        relations->InitialiserArticle(&r);
        r.NumeroEleve = eleve;
        r.GenreRessource = genre;
        r.NumeroRessource = ressource;
        r.DateEntree = entree;
        r.DateSortie = sortie;
        return relations->AjouterArticle(r);
    }

    // Must stay declared before the three pointers: members are initialised in declaration order,
    // and each pointer is obtained from b. Only the relation table is named here, yet the student
    // and resource tables it refers to come from the same base.
    test::TBaseReferences b{{"TXiRelationRessourceEleve"}};
    TXiRelationRessourceEleve* relations = b.Table<TXiRelationRessourceEleve>();
    TXiEleve* eleves = b.Table<TXiEleve>();
    TXiRessource* ressources = b.Table<TXiRessource>();
};

// The result is midnight of that day, counted in days, so adding 0.5 gives noon and adding 10
// gives the same hour ten days later.
TDateTime Le(int annee, int mois, int jour) {
    return EncodeDate(annee, mois, jour);
}

}  // namespace

TEST_F(RelationsRessourceEleve, ASchoolYearMembershipHoldsFromTheFirstOfSeptemberToTheThirtiethOfJune) {
    const uint32_t eleve = Eleve("Martin");
    const uint32_t classe = Ressource(GenreRE::Classe, "6A");
    const uint32_t annee = Relation(eleve, GenreRE::Classe, classe, Le(2025, 9, 1), Le(2026, 6, 30));

    // attendu is the number of the relation expected to be in force, or 0 when there should be
    // none.
    struct Cas {
        const char* quoi;
        TDateTime date;
        uint32_t attendu;
    };
    // Both bounds belong to the membership: 1 September and 30 June find it, while the day before
    // and the day after give 0. The noon case, start + 0.5, checks that a time of day does not
    // disturb the comparison.
    for (const Cas& c : {Cas{"31 August", Le(2025, 8, 31), 0}, Cas{"1 September", Le(2025, 9, 1), annee},
                         Cas{"1 September at noon", Le(2025, 9, 1) + 0.5, annee},
                         Cas{"30 June", Le(2026, 6, 30), annee}, Cas{"1 July", Le(2026, 7, 1), 0}}) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(relations->RelationEnVigueurALaDate(eleve, classe, c.date), c.attendu);
    }

    // Here 0 is an open side: as debut it means no lower limit, as fin no upper limit.
    struct Periode {
        const char* quoi;
        TDateTime debut, fin;
        bool prise;
    };
    // One shared day is enough: 1 August to 1 September meets the membership only on its first day
    // and is still taken. A period starting on 1 July 2026 misses it by one day, since the last
    // day is 30 June.
    const Periode periodes[] = {
        {"from the following 1 July on", Le(2026, 7, 1), 0, false},
        {"1 to 15 August, before its start", Le(2025, 8, 1), Le(2025, 8, 15), false},
        {"1 August to 1 September", Le(2025, 8, 1), Le(2025, 9, 1), true},
        {"in the middle of the year", Le(2026, 1, 10), Le(2026, 1, 20), true},
        {"from the start of time", 0, Le(2025, 8, 1), false},
        {"all of time", 0, 0, true},
    };
    for (const Periode& p : periodes) {
        SCOPED_TRACE(p.quoi);
        // The set holds resource numbers, so the class is looked for here and not the relation
        // number used in the loop above.
        EXPECT_EQ(relations->RessourcesDEleveSurPeriode(eleve, p.debut, p.fin).Contains(classe), p.prise);
    }
}

TEST_F(RelationsRessourceEleve, AMembershipWithoutDatesHoldsAtEveryDateAndOverEveryPeriod) {
    const uint32_t eleve = Eleve("Martin");
    const uint32_t option = Ressource(GenreRE::Option, "Latin");
    const uint32_t r = Relation(eleve, GenreRE::Option, option);
    // TDateTime(0) is spelled out because the elements of the braced list must share one type for
    // the loop to deduce it.
    for (TDateTime d : {TDateTime(0), Le(1990, 1, 1), Le(2030, 12, 31)}) {
        EXPECT_EQ(relations->RelationEnVigueurALaDate(eleve, option, d), r);
        EXPECT_TRUE(relations->RessourcesDEleveSurPeriode(eleve, d, 0).Contains(option));
        // For d = 0 this is the closed period from 0 to 10, whereas the line above passes 0 as the
        // end and so leaves the period open.
        EXPECT_TRUE(relations->RessourcesDEleveSurPeriode(eleve, d, d + 10).Contains(option));
    }
    EXPECT_EQ(relations->ProchaineRelationApresDate(eleve, option, 0), 0u);  // an open start never comes next
    EXPECT_EQ(relations->DerniereDateEntree(eleve, option), 0.0);
    EXPECT_EQ(relations->DerniereDateSortie(eleve, option), 0.0);
}

// Three separate stays in one group: 1 September to 20 December, 5 January to 15 February, and 1
// March to 30 June. The gaps between them let the test tell a stay in force from the next one to
// come.
TEST_F(RelationsRessourceEleve, SuccessivePeriodsGiveTheNextOneAndTheLatestDates) {
    const uint32_t eleve = Eleve("Martin");
    const uint32_t td = Ressource(GenreRE::TD, "TD1");
    // Added out of date order: the answers follow the dates, not the numbers.
    const uint32_t printemps = Relation(eleve, GenreRE::TD, td, Le(2026, 3, 1), Le(2026, 6, 30));
    const uint32_t automne = Relation(eleve, GenreRE::TD, td, Le(2025, 9, 1), Le(2025, 12, 20));
    const uint32_t hiver = Relation(eleve, GenreRE::TD, td, Le(2026, 1, 5), Le(2026, 2, 15));

    // All three stays start after 1 August, and the earliest start wins, though that stay was
    // added second.
    EXPECT_EQ(relations->ProchaineRelationApresDate(eleve, td, Le(2025, 8, 1)), automne);
    EXPECT_EQ(relations->ProchaineRelationApresDate(eleve, td, Le(2025, 9, 1)), hiver);  // strictly after
    // On 10 January the winter stay has been running since the 5th, so it no longer counts as next
    // and the answer moves on to 1 March.
    EXPECT_EQ(relations->ProchaineRelationApresDate(eleve, td, Le(2026, 1, 10)), printemps);
    EXPECT_EQ(relations->ProchaineRelationApresDate(eleve, td, Le(2026, 3, 1)), 0u);
    EXPECT_EQ(relations->RelationEnVigueurALaDate(eleve, td, Le(2025, 12, 25)), 0u);  // between two stays
    EXPECT_EQ(relations->RelationEnVigueurALaDate(eleve, td, Le(2026, 2, 1)), hiver);
    EXPECT_EQ(relations->DerniereDateEntree(eleve, td), Le(2026, 3, 1));
    EXPECT_EQ(relations->DerniereDateSortie(eleve, td), Le(2026, 6, 30));
    // Unlike the lookups by date, this list keeps the order in which the relations were added.
    EXPECT_EQ(relations->RelationsDEleveDansRessource(eleve, td),
              (std::vector<uint32_t>{printemps, automne, hiver}));

    // An open end is 0, never the latest.
    Relation(eleve, GenreRE::TD, td, Le(2026, 9, 1), 0);
    EXPECT_EQ(relations->DerniereDateSortie(eleve, td), Le(2026, 6, 30));
    // The latest start and the latest end are sought independently and may come from different
    // memberships: here the start is 1 September 2026, later than the latest end, 30 June 2026.
    EXPECT_EQ(relations->DerniereDateEntree(eleve, td), Le(2026, 9, 1));
}

// The one walk an insertion makes answers what the three lookups answer: periods touching,
// apart, open at either end, two starting on the same day, and another student's beside them.
TEST_F(RelationsRessourceEleve, TheWalkAroundADateAnswersAsTheThreeLookups) {
    const uint32_t eleve = Eleve("Martin"), autre = Eleve("Petit");
    const uint32_t td = Ressource(GenreRE::TD, "TD1");
    // Origin for the offsets below, so that each stay and each tested date reads as a number of
    // days.
    const TDateTime P = Le(2025, 9, 1);
    // In days from P, this student's stays run up to 9, from 10 to 20, from 40 to 60, from 40 to
    // 45, and from 100 on. That leaves gaps from 21 to 39 and from 61 to 99.
    Relation(eleve, GenreRE::TD, td, P + 40, P + 60);
    Relation(eleve, GenreRE::TD, td, 0, P + 9);
    Relation(eleve, GenreRE::TD, td, P + 10, P + 20);
    Relation(eleve, GenreRE::TD, td, P + 40, P + 45);  // overlapping: the first met wins
    Relation(eleve, GenreRE::TD, td, P + 100, 0);
    // This stay lies inside the first student's gap, so at P + 27 a walk that failed to stop at
    // the student would report a relation where the lookup gives 0.
    Relation(autre, GenreRE::TD, td, P + 25, P + 30);
    for (const TDateTime d :
         {TDateTime(0), P, P + 9, P + 10, P + 15, P + 21, P + 27, P + 40, P + 61, P + 100, P + 200}) {
        SCOPED_TRACE(d == 0 ? -1.0 : d - P);  // days after the first, -1 for date 0
        // One call returns the relation in force on the date, the one in force the day before and
        // the next to start. At P + 21, for instance, nothing is in force, the day before still
        // falls in the stay from 10 to 20, and the next start is P + 40.
        const auto autour = relations->RelationsAutourDeDate(eleve, td, d);
        EXPECT_EQ(autour.EnVigueur, relations->RelationEnVigueurALaDate(eleve, td, d));
        // Date 0 has no day before it, so 0 is expected there instead of a lookup at -1, which the
        // stay with an open start could otherwise confuse.
        EXPECT_EQ(autour.Veille, d == 0 ? 0 : relations->RelationEnVigueurALaDate(eleve, td, d - 1));
        EXPECT_EQ(autour.Suivante, relations->ProchaineRelationApresDate(eleve, td, d));
    }
    EXPECT_EQ(relations->RelationsAutourDeDate(autre, td, P + 31).Veille,
              relations->RelationEnVigueurALaDate(autre, td, P + 30));
    // Without this check the comparison above would also pass if both sides were 0. P + 30 is the
    // last day of the other student's stay, so the day before P + 31 must find it.
    EXPECT_NE(relations->RelationsAutourDeDate(autre, td, P + 31).Veille, 0u);
}

TEST_F(RelationsRessourceEleve, AStudentsResourcesComeByGenreAndAResourcesStudentsByItsOwnGenre) {
    const uint32_t martin = Eleve("Martin");
    const uint32_t petit = Eleve("Petit");
    const uint32_t classe = Ressource(GenreRE::Classe, "6A");
    const uint32_t td = Ressource(GenreRE::TD, "TD1");
    const uint32_t option = Ressource(GenreRE::Option, "Latin");
    const uint32_t groupe = Ressource(GenreRE::Groupe, "Chorale");

    Relation(martin, GenreRE::Option, option);
    // Two successive stays in the same class: the lists of resources and of students must still
    // name each of them once, while the list of relations counts both.
    Relation(martin, GenreRE::Classe, classe, Le(2025, 9, 1), Le(2025, 12, 31));
    Relation(martin, GenreRE::Classe, classe, Le(2026, 1, 1), 0);
    Relation(martin, GenreRE::TD, td);
    Relation(martin, GenreRE::Groupe, groupe);
    Relation(petit, GenreRE::Classe, classe);
    // A relation whose genre is not its resource's: the students of the resource are
    // sought under the resource's own genre.
    Relation(petit, GenreRE::Option, td);

    std::vector<uint32_t> toutes{classe, td, option, groupe};
    // Vectors compare element by element, so the expected numbers are put in the ascending order
    // of the answer.
    std::sort(toutes.begin(), toutes.end());
    EXPECT_EQ(relations->RessourcesDEleve(martin), toutes);
    // The ordinary group is left out: only classes, TD and options belong in this list.
    std::vector<uint32_t> scolaires{classe, td, option};
    std::sort(scolaires.begin(), scolaires.end());
    EXPECT_EQ(relations->ClassesTDEtOptionsDEleve(martin), scolaires);
    EXPECT_EQ(relations->ClassesDEleve(martin), TypeEnsembleCardinal({classe}));
    EXPECT_EQ(relations->TDDEleve(martin), TypeEnsembleCardinal({td}));
    EXPECT_EQ(relations->OptionsDEleve(martin), TypeEnsembleCardinal({option}));
    // From the student's side the genre written in the relation decides, so TD1 appears among
    // Petit's options although the resource itself is a TD.
    EXPECT_EQ(relations->OptionsDEleve(petit), TypeEnsembleCardinal({td}));
    EXPECT_EQ(relations->ElevesDeRessource(classe), TypeEnsembleCardinal({martin, petit}));
    EXPECT_EQ(relations->ElevesDeRessource(td), TypeEnsembleCardinal({martin}));
    EXPECT_EQ(relations->RelationsDEleve(petit).size(), 2u);
    // Martin's two stays and Petit's one are counted separately here, where ElevesDeRessource
    // gives only two students.
    EXPECT_EQ(relations->RelationsDeRessource(classe).size(), 3u);
    EXPECT_TRUE(relations->RessourcesDEleve(Eleve("Roux")).empty());
}

TEST_F(RelationsRessourceEleve, ANewMembershipIsInAClassAndNamesAStudentAndAResourceThatStay) {
    TypeRelationRessourceEleve r;
    // Values the initialiser must replace are set first, so the checks below prove a reset and not
    // merely the defaults of a new record.
    r.GenreRessource = GenreRE::Salle;
    r.DateEntree = 3;
    relations->InitialiserArticle(&r);
    EXPECT_EQ(r.GenreRessource, GenreRE::Classe);
    EXPECT_EQ(r.DateEntree, 0.0);

    const uint32_t eleve = Eleve("Martin");
    const uint32_t classe = Ressource(GenreRE::Classe, "6A");
    // Neither end may be 0: a membership has no notion of an absent student or resource.
    EXPECT_THROW(Relation(0, GenreRE::Classe, classe), EExceptionReferencementInvalide);
    EXPECT_THROW(Relation(eleve, GenreRE::Classe, 0), EExceptionReferencementInvalide);
    // Only one student has been added, so the following number names nobody.
    EXPECT_THROW(Relation(eleve + 1, GenreRE::Classe, classe), EExceptionReferencementInvalide);
    const uint32_t n = Relation(eleve, GenreRE::Classe, classe);

    EXPECT_THROW(eleves->SupprimerArticle(eleve), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(ressources->SupprimerArticle(classe), EExceptionReferencementArticleSurSuppression);
    // The membership has to go first: both deletions refused above succeed once it no longer names
    // the student and the class.
    relations->SupprimerArticle(n);
    EXPECT_NO_THROW(eleves->SupprimerArticle(eleve));
    EXPECT_NO_THROW(ressources->SupprimerArticle(classe));
}
