#include <gtest/gtest.h>

#include <vector>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "placement/engine/EvalRess.h"
#include "support/FixturePlacement.h"

namespace orv {
namespace {

TypeDomaine SemainesER(int32_t a, int32_t b) {
    TypeDomaine d;
    d.AjouterIntervalle(a, b);
    return d;
}

const TypePonderationsCalculateur cDefaut = TypePonderationsCalculateur::ParDefaut();

// One day of 8 places, cut at 4: two 4-place segments.
TEvalRess DeuxDemiJournees(TypeGenreRessource AGenre = TypeGenreRessource::Professeur) {
    TEvalRess e(1, 8, {4});
    e.Initialiser(AGenre);
    return e;
}

TEST(EvalRess, AFreeMorningGivesTheWorkedExampleValue) {
    TEvalRess e = DeuxDemiJournees();
    // h = 0, l = 3, u = 4, m = 2, o = 0: (0 + 4 - 16 - 0 - 100) x 30.
    EXPECT_EQ(e.ValeurDeLaPlace(0, 10, 2, cDefaut), -3360);
    EXPECT_EQ(e.ValeurDeLaPlace(4, 52, 2, cDefaut), -3360);
    // Slot 3 is odd and 2 is even, but the default weight of that penalty is 0.
    EXPECT_EQ(e.ValeurDeLaPlace(3, 1, 2, cDefaut), e.ValeurDeLaPlaceSansCache(3, 1, 2, cDefaut));
    TypePonderationsCalculateur p = cDefaut;
    p[DemiHeureStupide] = 7;
    EXPECT_EQ(e.ValeurDeLaPlace(1, 1, 2, p) - e.ValeurDeLaPlace(1, 1, 2, cDefaut), 700);
    EXPECT_EQ(e.ValeurDeLaPlace(2, 1, 2, p), e.ValeurDeLaPlace(2, 1, 2, cDefaut));
    EXPECT_EQ(e.ValeurDeLaPlace(1, 1, 3, p), e.ValeurDeLaPlace(1, 1, 3, cDefaut));
}

TEST(EvalRess, InitialiserCutsEveryDayIntoItsSegments) {
    TEvalRess e(3, 10, {3, 7});
    e.Initialiser(TypeGenreRessource::Classe);
    EXPECT_EQ(std::vector<int32_t>(e.Coupures().begin(), e.Coupures().end()),
              (std::vector<int32_t>{0, 3, 7, 10}));
    EXPECT_EQ(e.Nombre(), 30);
    const int32_t B[] = {0, 1, 2, 0, 1, 2, 3, 0, 1, 2};
    const int32_t C[] = {2, 1, 0, 3, 2, 1, 0, 2, 1, 0};
    for (int32_t jour = 0; jour < 3; ++jour)
        for (int32_t s = 0; s < 10; ++s) {
            const auto c = e.Compteurs(jour * 10 + s, 17);
            EXPECT_EQ(c.B, B[s]) << jour << " " << s;
            EXPECT_EQ(c.C, C[s]) << jour << " " << s;
            EXPECT_FALSE(c.D0 || c.D1);
        }
    // Cuts out of order or out of the day are ignored.
    TEvalRess f(1, 10, {6, 4, 10, 12});
    EXPECT_EQ(std::vector<int32_t>(f.Coupures().begin(), f.Coupures().end()),
              (std::vector<int32_t>{0, 6, 10}));
}

TEST(EvalRess, ACousinEndsTheFreeRunsAndSetsTheDistancesOfItsDay) {
    TEvalRess e = DeuxDemiJournees();
    e.AjouterCousin(5, 1, SemainesER(1, 1));
    struct {
        bool D0, D1;
        int A, B, C;
    } attendus[8] = {{false, true, 4, 0, 3}, {false, true, 3, 1, 2}, {false, true, 2, 2, 1},
                     {false, true, 1, 3, 0}, {false, true, 0, 0, 0}, {true, true, 0, 0, 0},
                     {true, false, 0, 0, 1}, {true, false, 1, 1, 0}};
    for (int32_t p = 0; p < 8; ++p) {
        const auto c = e.Compteurs(p, 1);
        EXPECT_EQ(c.D0, attendus[p].D0) << p;
        EXPECT_EQ(c.D1, attendus[p].D1) << p;
        EXPECT_EQ(c.A, attendus[p].A) << p;
        EXPECT_EQ(c.B, attendus[p].B) << p;
        EXPECT_EQ(c.C, attendus[p].C) << p;
        // The other weeks keep a free day.
        EXPECT_FALSE(e.Compteurs(p, 2).D0 || e.Compteurs(p, 2).D1);
    }
    // A course later that day: (g - 2 + 1) x T x 100 + (h² - u² - o²) x 30 with g = 3,
    // h = 1, l = 2, u = 4, o = 0.
    EXPECT_EQ(e.ValeurDeLaPlace(1, 1, 2, cDefaut), -2000 - 450);
    EXPECT_EQ(e.ValeurDeLaPlace(1, 2, 2, cDefaut), (1 + 1 - 16 - 100) * 30);
    // A course earlier that day: g x T x 100 + (m² - u² - o²) x 30 with g = 0, m = 1,
    // u = 2.
    EXPECT_EQ(e.ValeurDeLaPlace(6, 1, 1, cDefaut), (1 - 4) * 30);
}

TEST(EvalRess, APlaceBetweenTwoCoursesOfTheDayFillsAGap) {
    for (const auto genre : {TypeGenreRessource::Professeur, TypeGenreRessource::Classe}) {
        TEvalRess e = DeuxDemiJournees(genre);
        e.AjouterCousin(0, 1, SemainesER(3, 4));
        e.AjouterCousin(6, 1, SemainesER(3, 4));
        TypePonderationsCalculateur p = cDefaut;
        p[genre == TypeGenreRessource::Professeur ? TrouClasse : TrouProf] =
            -99;  // not this resource's weight
        for (int32_t place = 1; place <= 4; ++place) {
            EXPECT_EQ(e.ValeurDeLaPlace(place, 3, 2, p), 2000) << place;
            EXPECT_EQ(e.ValeurDeLaPlace(place, 4, 1, p), 1000) << place;
            EXPECT_NE(e.ValeurDeLaPlace(place, 5, 1, p), 1000) << place;
        }
    }
}

TEST(EvalRess, AnUnavailabilityBoundsTheRunsButIsNoCourse) {
    TEvalRess e(2, 8, {4});
    e.Initialiser(TypeGenreRessource::Professeur);
    // A course at the end of day 0: the places before it are 6 - p free places away.
    e.AjouterCousin(7, 1, SemainesER(1, 1));
    EXPECT_EQ(e.Compteurs(0, 1).A, 6);
    e.AjouterIndisponibilite(2, 3, SemainesER(1, 1));
    EXPECT_EQ(e.Compteurs(0, 1).A, 4);
    EXPECT_EQ(e.Compteurs(1, 1).A, 3);
    EXPECT_EQ(e.Compteurs(4, 1).A, 2);
    EXPECT_EQ(e.Compteurs(0, 1).C, 1);
    EXPECT_EQ(e.Compteurs(1, 1).C, 0);
    EXPECT_EQ(e.Compteurs(0, 2).A, 0);

    // Places 6 to 9: the end of day 0 and the start of day 1.
    e.AjouterIndisponibilite(6, 9, SemainesER(1, 1));
    for (int32_t p = 6; p <= 9; ++p) {
        EXPECT_EQ(e.Compteurs(p, 1).B, 0) << p;
        EXPECT_EQ(e.Compteurs(p, 1).C, 0) << p;
    }
    EXPECT_FALSE(e.Compteurs(8, 1).D0 || e.Compteurs(8, 1).D1);
    EXPECT_EQ(e.Compteurs(10, 1).B, 0);
    EXPECT_EQ(e.Compteurs(11, 1).B, 1);
    EXPECT_EQ(e.Compteurs(11, 1).C, 0);
    EXPECT_FALSE(e.Compteurs(11, 1).D0 || e.Compteurs(11, 1).D1);
    EXPECT_EQ(e.Compteurs(12, 1).B, 0);  // a new segment
    EXPECT_EQ(e.Compteurs(11, 2).B, 3);
    // With no course that day, the value reads only the runs: h = 1, l = 0, u = 2.
    EXPECT_EQ(e.ValeurDeLaPlace(11, 1, 1, cDefaut), (1 + 0 - 4 - 100) * 30);
}

struct CasBorne {
    const char* Nom;
    TypeGenrePonderationCalculateur Poids;
    int32_t Valeur;
    int32_t Attendu;
};

TEST(EvalRess, TheValueStaysWithinPlusOrMinus32766) {
    const CasBorne cas[] = {
        {"grouping far below", Regroupement, 1000000, -32766},
        {"grouping far above", Regroupement, -1000000, 32766},
        {"largest grouping weight", Regroupement, 2147483647, -32766},
        {"smallest grouping weight", Regroupement, -2147483647, 32766},
        {"just below the bound", Regroupement, -292, 32704},  // -112 x -292
        {"32767 is not let through", Regroupement, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TEvalRess e = DeuxDemiJournees();
        TypePonderationsCalculateur p = cDefaut;
        p[c.Poids] = c.Valeur;
        EXPECT_EQ(e.ValeurDeLaPlace(0, 1, 2, p), c.Attendu);
    }
    // 32767 exactly: a half-hour penalty of 327.67 per 100 cannot reach it, a gap can.
    TEvalRess e = DeuxDemiJournees();
    e.AjouterCousin(0, 1, SemainesER(1, 1));
    e.AjouterCousin(7, 1, SemainesER(1, 1));
    TypePonderationsCalculateur p = cDefaut;
    p[TrouProf] = -32767;  // -(1 x -32767 x 100)
    EXPECT_EQ(e.ValeurDeLaPlace(2, 1, 1, p), 32766);
    p[TrouProf] = 32767;
    EXPECT_EQ(e.ValeurDeLaPlace(2, 1, 1, p), -32766);
}

TEST(EvalRess, QuestionsOutsideTheWeekAnswerZero) {
    TEvalRess e = DeuxDemiJournees();
    EXPECT_EQ(e.ValeurDeLaPlace(-1, 1, 1, cDefaut), 0);
    EXPECT_EQ(e.ValeurDeLaPlace(8, 1, 1, cDefaut), 0);
    EXPECT_EQ(e.ValeurDeLaPlace(0, 0, 1, cDefaut), 0);
    EXPECT_EQ(e.ValeurDeLaPlace(0, 53, 1, cDefaut), 0);
    EXPECT_EQ(e.ValeurDeLaPlace(0, 1, 0, cDefaut), 0);
    EXPECT_EQ(e.ValeurDeLaPlace(0, 1, 9, cDefaut), 0);
    // Marks past the week are cut to it.
    e.AjouterCousin(6, 10, SemainesER(1, 1));
    e.AjouterIndisponibilite(-3, 0, SemainesER(1, 1));
    EXPECT_TRUE(e.Compteurs(7, 1).D0);
    EXPECT_EQ(e.Compteurs(1, 1).B, 0);
    TEvalRess vide(0, 0, {});
    vide.Initialiser(TypeGenreRessource::Salle);
    vide.AjouterCousin(0, 1, SemainesER(1, 1));
    EXPECT_EQ(vide.ValeurDeLaPlace(0, 1, 1, cDefaut), 0);
}

// Week 1 and week 2 read the same counters at place 2, but the course of 3 places spills
// over its run into the afternoon, whose run differs: an unavailability at place 6 in week
// 2 only. The cache must not hand week 2 the value of week 1.
TEST(EvalRess, TheCacheKeepsTheLastPlaceCountersInItsKey) {
    TEvalRess e = DeuxDemiJournees();
    e.AjouterIndisponibilite(6, 6, SemainesER(2, 2));
    ASSERT_EQ(e.Compteurs(2, 1).C, e.Compteurs(2, 2).C);
    ASSERT_EQ(e.Compteurs(2, 1).B, e.Compteurs(2, 2).B);
    // h = 2, l = 1, u = 4; week 1: m = 3, o = 4; week 2: m = 1, o = 2.
    EXPECT_EQ(e.ValeurDeLaPlace(2, 1, 3, cDefaut), (4 + 9 - 16 - 16 - 100) * 30);
    EXPECT_EQ(e.ValeurDeLaPlace(2, 2, 3, cDefaut), (4 + 1 - 16 - 4 - 100) * 30);
    // A change of weights is a new question too.
    TypePonderationsCalculateur p = cDefaut;
    p[Regroupement] = 1;
    EXPECT_EQ(e.ValeurDeLaPlace(2, 2, 3, p), 4 + 1 - 16 - 4 - 100);
}

// Every (place, week) asked in the order an evaluation asks them, on a resource with
// courses and unavailabilities over changing weeks: the cached answers are the computed ones.
TEST(EvalRess, CachedAnswersAreTheComputedOnesOverAWholeWeek) {
    TEvalRess e(5, 12, {5, 7});
    e.Initialiser(TypeGenreRessource::TD);
    e.AjouterCousin(2, 2, SemainesER(1, 20));
    e.AjouterCousin(9, 1, SemainesER(10, 30));
    e.AjouterCousin(14, 3, SemainesER(5, 52));
    e.AjouterCousin(20, 2, SemainesER(1, 2));
    e.AjouterIndisponibilite(25, 30, SemainesER(3, 40));
    e.AjouterIndisponibilite(40, 41, SemainesER(15, 15));
    e.AjouterCousin(50, 4, SemainesER(26, 27));
    TypePonderationsCalculateur p = cDefaut;
    p[DemiHeureStupide] = -3;
    int32_t differents = 0, precedente = 0;
    for (int32_t duree = 1; duree <= 4; ++duree)
        for (int32_t place = 0; place + duree <= e.Nombre(); ++place)
            for (int32_t semaine = 1; semaine <= 52; ++semaine) {
                const int32_t v = e.ValeurDeLaPlace(place, semaine, duree, p);
                ASSERT_EQ(v, e.ValeurDeLaPlaceSansCache(place, semaine, duree, p))
                    << place << " " << semaine << " " << duree;
                differents += v != precedente;
                precedente = v;
            }
    EXPECT_GT(differents, 100);
}

TEST(EvalRess, TheGridComesFromTheTimeAndHalfBoardSettings) {
    test::TFixturePlacement f(3, 12);
    f.DemiPensionActive(5, 7);
    const TEvalRess d(f.Temps(), f.DemiPension());
    EXPECT_EQ(std::vector<int32_t>(d.Coupures().begin(), d.Coupures().end()),
              (std::vector<int32_t>{0, 5, 7, 12}));
    f.DemiPensionInactive(6);
    const TEvalRess e(f.Temps(), f.DemiPension());
    EXPECT_EQ(std::vector<int32_t>(e.Coupures().begin(), e.Coupures().end()),
              (std::vector<int32_t>{0, 6, 12}));
    EXPECT_EQ(e.Nombre(), 36);
}

}  // namespace
}  // namespace orv
