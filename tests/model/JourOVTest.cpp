#include <gtest/gtest.h>

#include "model/parameters/JourOV.h"

using namespace orv;

namespace {

// Bits of the days given.
TypeEnsembleJoursOV Jours(std::initializer_list<int> jours) {
    TypeEnsembleJoursOV e = 0;
    for (int j : jours) e |= TypeEnsembleJoursOV(1u << j);
    return e;
}

TJoursOuvres JoursOuvres(std::initializer_list<int> jours) {
    TJoursOuvres j;
    j.SetValeur(Jours(jours));
    return j;
}

}  // namespace

TEST(JourOV, DaysOfDatesCountFromMonday) {
    const TDateTime mercredi = EncodeDate(2026, 12, 9);
    EXPECT_EQ(TJourOV::JourOVDuJourDeDate(mercredi), 3);
    EXPECT_EQ(TJourOV::JourOVDuJourDeDate(EncodeDate(2026, 12, 13)), 7);
    EXPECT_EQ(TJourOV::JourOVDuJourDeDate(EncodeDate(2026, 12, 14) + 0.75), 1);
    EXPECT_EQ(TJourOV::IJourOVEnIJourOuvreDesLibrairies(1), 0);
    // Within the Monday-to-Sunday week of the date, its time of day kept.
    EXPECT_EQ(TJourOV::DateDuJourOVDeLaMemeSemaineQueDate(1, mercredi + 0.5), EncodeDate(2026, 12, 7) + 0.5);
    EXPECT_EQ(TJourOV::DateDuJourOVDeLaMemeSemaineQueDate(7, mercredi), EncodeDate(2026, 12, 13));
}

TEST(JourOV, DateOfADayInANumberedWeekFollowsTheFirstDateAskedFor) {
    TJourOV::ViderCacheSemaine();
    const TDateTime mercredi = EncodeDate(2026, 9, 2);
    // Friday of week 2: the Friday nine days after that Wednesday.
    EXPECT_EQ(TJourOV::DateDuJourOVEtDeLaSemaineNumero(5, 2, mercredi), mercredi + 9);
    EXPECT_EQ(TJourOV::DateDuJourOVEtDeLaSemaineNumero(1, 1, mercredi), mercredi - 2);
    // Another first date: the kept week is not reused.
    const TDateTime autre = EncodeDate(2027, 1, 4);
    EXPECT_EQ(TJourOV::DateDuJourOVEtDeLaSemaineNumero(5, 2, autre), EncodeDate(2027, 1, 15));
    EXPECT_EQ(TJourOV::DateDuJourOVEtDeLaSemaineNumero(5, 1, mercredi), mercredi + 2);
    TJourOV::ViderCacheSemaine();
}

TEST(JourOV, DayNames) {
    struct Cas {
        int jour;
        bool long_, majuscules, premiere;
        QString attendu;
    };
    const Cas cas[] = {
        {1, true, false, false, "lundi"},   {3, true, false, true, "Mercredi"},
        {7, false, false, true, "Dim."},    {7, false, true, false, "DIM."},
        {6, true, true, true, "SAMEDI"},    {2, false, false, false, "mar."},
        {0, true, false, false, QString()}, {8, false, true, false, QString()},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TJourOV::JourToStr(c.jour, c.long_, c.majuscules, c.premiere), c.attendu) << c.jour;
}

TEST(JourOV, MovingADayStaysWithinTheSevenDaysFromTheFirstDay) {
    struct Cas {
        int jour, delta, premier, attendu, applique;
    };
    const Cas cas[] = {
        {4, 5, 1, 7, 3},  {4, -5, 1, 1, -3}, {4, 0, 1, 4, 0}, {4, 2, 1, 6, 2},
        {3, -1, 3, 3, 0}, {3, 9, 3, 9, 6},   {2, 3, 3, 5, 3},
    };
    for (const Cas& c : cas) {
        int applique = 99;
        EXPECT_EQ(TJourOV::JourOVDecaleDeDeltaJoursMemeSemaine(c.jour, c.delta, c.premier, applique),
                  c.attendu)
            << c.jour << " " << c.delta << " " << c.premier;
        EXPECT_EQ(applique, c.applique) << c.jour << " " << c.delta << " " << c.premier;
    }
}

TEST(JourOV, SetsOfDays) {
    EXPECT_EQ(Jours({1, 2, 3, 4, 5, 6}), cLundiASamedi);
    EXPECT_EQ(cLundiASamedi, 126);
    EXPECT_EQ(TJourOV::CompterJours(cLundiASamedi), 6u);
    EXPECT_EQ(TJourOV::CompterJours(0xFF), 7u);  // bit 0 is no day
    EXPECT_EQ(TJourOV::ChercherLePremierJour(Jours({3, 6})), 3);
    EXPECT_EQ(TJourOV::ChercherLeDernierJour(Jours({3, 6})), 6);
    EXPECT_EQ(TJourOV::ChercherLePremierJour(0), 1);
    EXPECT_EQ(TJourOV::ChercherLeDernierJour(0), 1);
    EXPECT_EQ(TJourOV::EnsembleJoursOVEnCardinal(cLundiASamedi), 126u);
    EXPECT_EQ(TJourOV::CardinalEnEnsembleJoursOV(0x1237Eu), 0x7E);
}

TEST(JoursOuvres, ANewObjectWorksMondayToSaturday) {
    TJoursOuvres j;
    EXPECT_EQ(j.Valeur(), cLundiASamedi);
    EXPECT_EQ(j.Count(), 6);
    EXPECT_EQ(j.JoursEnChaine(), "lundi, mardi, mercredi, jeudi, vendredi, samedi");
    EXPECT_TRUE(j.EstUnJourOuvre(EncodeDate(2026, 12, 12)));   // a Saturday
    EXPECT_FALSE(j.EstUnJourOuvre(EncodeDate(2026, 12, 13)));  // a Sunday
    EXPECT_FALSE(j.EstUnJourOuvre(8));
    j.SetValeur(Jours({2, 4}));
    EXPECT_EQ(j.Count(), 2);
    EXPECT_EQ(j.JoursEnChaine(), "mardi, jeudi");
}

TEST(JoursOuvres, RanksOfTheGridAndDays) {
    const TJoursOuvres mardiSamedi = JoursOuvres({2, 3, 4, 5, 6});
    EXPECT_EQ(mardiSamedi.IJourDansLaGrilleEnIJourOV(0), 2);
    EXPECT_EQ(mardiSamedi.IJourDansLaGrilleEnIJourOV(4), 6);
    EXPECT_EQ(mardiSamedi.IJourDansLaGrilleEnIJourOV(5), 1);
    EXPECT_EQ(mardiSamedi.IJourDansLaGrilleEnIJourOV(-1), 1);
    EXPECT_EQ(mardiSamedi.RecupererLePremierJourOuvre(), 2);
    EXPECT_EQ(mardiSamedi.RecupererLeDernierJourOuvre(), 6);

    TJoursOuvres lundiSamedi;
    EXPECT_EQ(lundiSamedi.IJourOVEnIJourDansLaGrille(6, 1), 5);
    EXPECT_EQ(JoursOuvres({1, 2, 4, 5, 6}).IJourOVEnIJourDansLaGrille(6, 1), 4);
    // A day before the first day: the plain difference.
    EXPECT_EQ(lundiSamedi.IJourOVEnIJourDansLaGrille(2, 4), -2);

    const TJoursOuvres aucun = JoursOuvres({});
    EXPECT_EQ(aucun.Count(), 0);
    EXPECT_EQ(aucun.RecupererLePremierJourOuvre(), 1);
    EXPECT_EQ(aucun.RecupererLeDernierJourOuvre(), 1);
    for (int rang : {-1, 0, 3, 6}) EXPECT_EQ(aucun.IJourDansLaGrilleEnIJourOV(rang), 1);
    EXPECT_EQ(aucun.JoursEnChaine(), QString());
}

TEST(JoursOuvres, RangesOfDaysBecomeRangesOfGridRanks) {
    // Monday, Tuesday, Thursday, Friday: Wednesday and the weekend off.
    const TJoursOuvres j = JoursOuvres({1, 2, 4, 5});
    struct Cas {
        int debut, fin, premier;
        bool attendu;
        int32_t rangDebut, rangFin;
    };
    const Cas cas[] = {
        {1, 5, 1, true, 0, 3},     // the whole week
        {3, 3, 1, false, -1, -1},  // a lone day off
        {3, 5, 1, true, 2, 3},     // starts on a day off: moved to Thursday
        {2, 3, 1, true, 1, 1},     // ends on a day off: moved back to Tuesday
        {6, 7, 1, false, -1, -1},  // the weekend alone
        {0, 3, 1, false, -1, -1},  // outside the week
        {2, 8, 1, false, -1, -1},
    };
    for (const Cas& c : cas) {
        int32_t rangDebut = -1, rangFin = -1;
        EXPECT_EQ(j.PlageJoursOVToPlageJoursGrille(c.debut, c.fin, c.premier, rangFin, rangDebut), c.attendu)
            << c.debut << ".." << c.fin;
        if (c.attendu) {
            EXPECT_EQ(rangDebut, c.rangDebut) << c.debut << ".." << c.fin;
            EXPECT_EQ(rangFin, c.rangFin) << c.debut << ".." << c.fin;
        }
    }

    int32_t rangDebut = -1, rangFin = -1;
    // The first three days from Monday: Monday to Wednesday, ranks 0 to 1.
    EXPECT_TRUE(j.PlageJoursOVToPlageJoursGrille(3, true, 1, rangFin, rangDebut));
    EXPECT_EQ(rangDebut, 0);
    EXPECT_EQ(rangFin, 1);
    // The last three days of the week from Monday: Friday to Sunday, Friday alone.
    EXPECT_TRUE(j.PlageJoursOVToPlageJoursGrille(3, false, 1, rangFin, rangDebut));
    EXPECT_EQ(rangDebut, 3);
    EXPECT_EQ(rangFin, 3);
    EXPECT_FALSE(j.PlageJoursOVToPlageJoursGrille(0, true, 1, rangFin, rangDebut));
    // From Tuesday the last days run past Sunday: no wrapping, no range.
    EXPECT_FALSE(j.PlageJoursOVToPlageJoursGrille(2, false, 2, rangFin, rangDebut));
    // A week without working days never loops.
    EXPECT_FALSE(JoursOuvres({}).PlageJoursOVToPlageJoursGrille(1, 7, 1, rangFin, rangDebut));
}
