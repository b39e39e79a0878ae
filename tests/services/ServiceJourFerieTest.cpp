// The public-holiday service on a generated planning in service: merges, cuts and clips as
// one table of date cases, the refusals, and the change of the year's first date, which
// keeps only the holidays of the new year through this service.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/reference/Calendrier.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// Lays down known holidays, runs one operation of the public-holiday service and compares the
// table's content with the expected day ranges. Poser writes the starting rows directly into the
// table, the service changes them, and Plages reads them back sorted by first day. Refused calls
// are checked the same way, against the ranges that were there before. The last test reaches the
// holidays through another service, the one that moves the planning's first date.
struct Plage {
    // Both days belong to the range, so a single day has Debut equal to Fin.
    TDateTime Debut, Fin;
    friend bool operator==(const Plage&, const Plage&) = default;
    // Lets a failed comparison print dates: 5 to 20 February 2013 appears as 5/2/2013-20/2/2013.
    friend std::ostream& operator<<(std::ostream& os, const Plage& p) {
        int a, m, j, a2, m2, j2;
        DecodeDate(p.Debut, a, m, j);
        DecodeDate(p.Fin, a2, m2, j2);
        return os << j << '/' << m << '/' << a << '-' << j2 << '/' << m2 << '/' << a2;
    }
};

// Day first, then month. The default year is 2013, so in the cases a year from J(1, 9, 2012) to
// J(30, 6) runs from September 2012 to June 2013.
TDateTime J(int AJour, int AMois, int AAnnee = 2013) {
    return EncodeDate(AAnnee, AMois, AJour);
}

class ServiceJourFerieTest : public testing::Test {
protected:
    // Holidays that the generated planning may bring would mix with the expected ranges, so the
    // table is emptied first.
    ServiceJourFerieTest() {
        for (const uint32_t n : Table->ListeNumeros()) Table->SupprimerArticle(n);
    }
    // Writes straight to the table, without the service, so that the ranges are stored exactly as
    // given and nothing is merged beforehand. Earlier rows go first, which makes each call a fresh
    // start.
    void Poser(const std::vector<Plage>& APlages) {
        for (const uint32_t n : Table->ListeNumeros()) Table->SupprimerArticle(n);
        for (const Plage& p : APlages) {
            TypeJourFerie j;
            // Gives the row its initial values before the two dates are set, so that no other
            // field is left undefined.
            Table->InitialiserArticle(&j);
            j.DateDebut = p.Debut;
            j.DateFin = p.Fin;
            Table->AjouterArticle(j);
        }
    }
    // The holidays by first day.
    std::vector<Plage> Plages() const {
        std::vector<Plage> r;
        for (const uint32_t n : Table->ListeNumeros()) {
            const TypeJourFerie& j = *Table->GetPointeurArticleExistant(n);
            r.push_back({j.DateDebut, j.DateFin});
        }
        // Without the sort the result would follow the order of the row numbers. Expected lists
        // must therefore be written by first day, as in the clipping case, where 28 June was laid
        // down before 1 November 2012 but is expected last.
        std::sort(r.begin(), r.end(), [](const Plage& a, const Plage& b) { return a.Debut < b.Debut; });
        return r;
    }

    test::TPlanningServicesCours S;
    TXiJourFerie* Table = S.Base().ObjetRequis<TXiJourFerie>();
    Ref<IServiceJourFerie> Jours = ServiceDeLaBaseRequis<IServiceJourFerie>(*S.Liste());
};

// Bounds are inclusive throughout. Removing 10 to 12 February from 5 to 20 leaves 5 to 9 and 13 to
// 20. Keeping 1 September 2012 to 30 June 2013 turns 28 June to 5 July into 28 to 30 June, and
// drops 10 to 20 July entirely.
TEST_F(ServiceJourFerieTest, AddingMergesWhatTouchesRemovingCutsAndKeepingTheYearClips) {
    enum class Op { Ajouter, SupprimerPeriode, SupprimerHorsDates };
    struct Cas {
        const char* Nom;
        std::vector<Plage> Avant;
        Op Operation;
        Plage Argument;
        std::vector<Plage> Apres;
    };
    // Each case gives its name, the holidays before, the operation, the operation's range, and the
    // holidays after in order of first day.
    const Cas cas[] = {
        {"a day between two holidays joins them",
         {{J(1, 5), J(1, 5)}, {J(3, 5), J(5, 5)}},
         Op::Ajouter,
         {J(2, 5), J(2, 5)},
         {{J(1, 5), J(5, 5)}}},
        {"four free days are not bridged",
         {{J(1, 5), J(5, 5)}},
         Op::Ajouter,
         {J(10, 5), J(10, 5)},
         {{J(1, 5), J(5, 5)}, {J(10, 5), J(10, 5)}}},
        {"the day after the end is taken in",
         {{J(1, 5), J(5, 5)}},
         Op::Ajouter,
         {J(6, 5), J(8, 5)},
         {{J(1, 5), J(8, 5)}}},
        {"a range overlapping two holidays takes both in",
         {{J(1, 5), J(5, 5)}, {J(9, 5), J(12, 5)}, {J(20, 5), J(21, 5)}},
         Op::Ajouter,
         {J(4, 5), J(10, 5)},
         {{J(1, 5), J(12, 5)}, {J(20, 5), J(21, 5)}}},
        {"a range strictly inside splits the holiday",
         {{J(5, 2), J(20, 2)}},
         Op::SupprimerPeriode,
         {J(10, 2), J(12, 2)},
         {{J(5, 2), J(9, 2)}, {J(13, 2), J(20, 2)}}},
        {"exactly the holiday deletes it",
         {{J(5, 2), J(20, 2)}, {J(1, 3), J(2, 3)}},
         Op::SupprimerPeriode,
         {J(5, 2), J(20, 2)},
         {{J(1, 3), J(2, 3)}}},
        {"the holiday's start cut",
         {{J(5, 2), J(20, 2)}},
         Op::SupprimerPeriode,
         {J(1, 2), J(7, 2)},
         {{J(8, 2), J(20, 2)}}},
        {"the holiday's end cut",
         {{J(5, 2), J(20, 2)}},
         Op::SupprimerPeriode,
         {J(15, 2), J(25, 2)},
         {{J(5, 2), J(14, 2)}}},
        {"holidays astride the year's ends clipped, those outside deleted",
         {{J(25, 8, 2012), J(3, 9, 2012)},
          {J(28, 6), J(5, 7)},
          {J(10, 7), J(20, 7)},
          {J(1, 11, 2012), J(1, 11, 2012)}},
         Op::SupprimerHorsDates,
         {J(1, 9, 2012), J(30, 6)},
         {{J(1, 9, 2012), J(3, 9, 2012)}, {J(1, 11, 2012), J(1, 11, 2012)}, {J(28, 6), J(30, 6)}}},
        {"a holiday starting on the last day keeps that day",
         {{J(30, 6), J(2, 7)}},
         Op::SupprimerHorsDates,
         {J(1, 9, 2012), J(30, 6)},
         {{J(30, 6), J(30, 6)}}},
        {"a holiday over the whole year becomes the year",
         {{J(1, 8, 2012), J(1, 8, 2013)}},
         Op::SupprimerHorsDates,
         {J(1, 9, 2012), J(30, 6)},
         {{J(1, 9, 2012), J(30, 6)}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Empties the table as well, so no case depends on the one before it.
        Poser(c.Avant);
        switch (c.Operation) {
            case Op::Ajouter: {
                TNumero<TXiJourFerie> cree;
                Jours->Ajouter(c.Argument.Debut, c.Argument.Fin, cree);
                // Must be fatal, because the row is dereferenced next.
                ASSERT_TRUE(Table->ArticleExiste(cree));
                const TypeJourFerie& j = *Table->GetPointeurArticleExistant(cree);
                // The number returned is that of the row that finally holds the added days, which
                // a merge can make wider than the request: adding 2 May between 1 May and 3 to 5
                // May returns a row from 1 to 5 May.
                EXPECT_LE(j.DateDebut, c.Argument.Debut);
                EXPECT_GE(j.DateFin, c.Argument.Fin);
                break;
            }
            case Op::SupprimerPeriode:
                Jours->SupprimerPeriode(c.Argument.Debut, c.Argument.Fin);
                break;
            case Op::SupprimerHorsDates:
                Jours->SupprimerHorsDates(c.Argument.Debut, c.Argument.Fin);
                break;
        }
        EXPECT_EQ(Plages(), c.Apres);
    }
}

// Three kinds of failure must leave the holidays as they were: a range that ends before it starts,
// a number without a row, and a user who may only consult.
TEST_F(ServiceJourFerieTest, AReversedRangeAMissingHolidayAndAConsultantChangeNothing) {
    const std::vector<Plage> avant{{J(5, 2), J(20, 2)}};
    Poser(avant);
    // Starts at 7 so that the 0 expected below can only come from the refused call clearing it.
    TNumero<TXiJourFerie> cree = 7;
    EXPECT_EQ(MessageRefus([&] { Jours->Ajouter(J(12, 2), J(10, 2), cree); }),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_EQ(cree, 0u);
    EXPECT_FALSE(MessageRefus([&] { Jours->SupprimerPeriode(J(12, 2), J(10, 2)); }).isEmpty());
    EXPECT_FALSE(MessageRefus([&] { Jours->SupprimerHorsDates(J(12, 2), J(10, 2)); }).isEmpty());
    EXPECT_EQ(Plages(), avant);
    EXPECT_THROW(Jours->Supprimer(987654), EExceptionArticleInexistant);
    EXPECT_THROW(Jours->Supprimer(0), EExceptionArticleInexistant);

    test::TBaseUtilisateursEssai utilisateurs;
    // Connected only now, since the refusals above concern the arguments. The calls that follow
    // have valid ones, so the refusal is about rights.
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Jours->Ajouter(J(1, 3), J(1, 3), cree); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Jours->Supprimer(Table->ListeNumeros().front()); }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(Plages(), avant);
}

// Relative to the new first date, the holiday from -20 to -10 is deleted, the one from -2 to +3 is
// cut to 0 to +3, and the one from +30 to +31 stays whole.
TEST_F(ServiceJourFerieTest, ANewFirstDateKeepsOnlyTheHolidaysOfTheNewYear) {
    auto* temps = S.Base().ObjetRequis<TParametresTemps>();
    // Every date here is counted from the planning's own first date, two weeks later, so the test
    // does not depend on the year the planning was generated for.
    const TDateTime premiere = temps->PremiereDate() + 14;
    Poser({{premiere - 20, premiere - 10}, {premiere - 2, premiere + 3}, {premiere + 30, premiere + 31}});
    ServiceDeLaBaseRequis<IServiceParametresTemps>(*S.Liste())->ModifierPremiereDate(premiere, 2);
    // The expected ranges are built from this date, so comparing them makes no sense unless the
    // change took place.
    ASSERT_EQ(temps->PremiereDate(), premiere);
    EXPECT_EQ(Plages(), (std::vector<Plage>{{premiere, premiere + 3}, {premiere + 30, premiere + 31}}));
}

}  // namespace
}  // namespace orv
