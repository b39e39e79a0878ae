/*
 * Checks calendar arithmetic for a school year described by its first date: relative and ISO week
 * numbers, months counted from that date, week ranges per month, and French texts. Most cases
 * share P, a Monday, as the start of week 1. Dates are day counts with the time of day as
 * fraction, so adding 7 moves one week. Month 1 is the month of the first date, and month numbers
 * can run past December into the next year.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/MethodesCalendrier.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

using C = TMethodesCalendrier;
const TDateTime P = EncodeDate(2012, 9, 3);  // Monday, first day of week 1

}  // namespace

// The week is the day offset divided by 7, rounded down, plus 1, and the day is the remainder from
// 0 to 6. An offset of -8 gives -2 + 1 = -1 and day 6; rounding toward zero would give week 0. The
// added half day checks that the time does not matter.
TEST(Calendrier, RelativeWeeksCountFromTheFirstDate) {
    struct Cas {
        int ecart, semaine, jour;
    } cas[] = {{0, 1, 0}, {6, 1, 6}, {7, 2, 0}, {-1, 0, 6}, {-7, 0, 0}, {-8, -1, 6}, {357, 52, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecart);
        EXPECT_EQ(C::NumeroSemaine(P + c.ecart + 0.5, P, false), c.semaine);
        // Start values outside the expected results show that both outputs are really written.
        int s = 99, j = 99;
        C::DateEnSemaineEtJour(P + c.ecart + 0.5, P, s, j);
        EXPECT_EQ(s, c.semaine);
        EXPECT_EQ(j, c.jour);
    }
}

TEST(Calendrier, CalendarWeeksAreIso8601) {
    EXPECT_EQ(C::NumeroSemaine(P, 0, true), 36);
    // An ISO week belongs to the year holding its Thursday: Monday 31 December 2012 is in week 1
    // of 2013, and Friday 1 January 2021 in week 53 of 2020.
    EXPECT_EQ(C::NumeroSemaine(EncodeDate(2012, 12, 31), P, true), 1);
    EXPECT_EQ(C::NumeroSemaine(EncodeDate(2021, 1, 1), P, true), 53);
    EXPECT_EQ(C::NumeroSemaineEnChaine(18, P, true), u"1"_s);  // week of 31 December 2012
    EXPECT_EQ(C::NumeroSemaineEnChaine(18, P, false), u"18"_s);
}

TEST(Calendrier, NearestMondayAndNearestWeekBounds) {
    const TDateTime jeudi = EncodeDate(2012, 9, 6), vendredi = EncodeDate(2012, 9, 7);
    // Thursday is three days after its Monday and goes back; Friday is four days after and goes
    // forward. The fraction 0.3 must vanish from the result.
    EXPECT_EQ(C::LundiLePlusProche(jeudi + 0.3), P);
    EXPECT_EQ(C::LundiLePlusProche(vendredi), P + 7);
    EXPECT_EQ(C::LundiLePlusProche(P), P);
    EXPECT_EQ(C::LundiLePlusProche(P - 1), P);  // Sunday
    const TDateTime mercredi = EncodeDate(2012, 9, 5);
    // The first argument numbers the weekday that opens the week, with 1 for Sunday and 2 for
    // Monday. The previous Sunday is three days away and the next one four, so the earlier date
    // wins.
    EXPECT_EQ(C::PremierJourSemaineLePlusProche(1, mercredi), P - 1);  // Sunday before
    EXPECT_EQ(C::DernierJourSemaineLePlusProche(2, mercredi), P - 1);  // Sunday ends a Monday week
    EXPECT_EQ(C::DernierJourSemaineLePlusProche(2, vendredi), P + 6);
}

TEST(Calendrier, DefaultSchoolYearStartsOnTheMondayNearestFirstSeptember) {
    // A date in March belongs to the year begun the previous September, while 20 August already
    // gives the coming one. The start is a Monday near 1 September: Tuesday and Wednesday go back,
    // but Thursday goes forward, unlike in LundiLePlusProche.
    EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2013, 3, 15)), EncodeDate(2012, 9, 3));
    EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2013, 8, 20)), EncodeDate(2013, 9, 2));
    EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2014, 10, 1)),
              EncodeDate(2014, 9, 1));  // Monday
    EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2015, 9, 1)),
              EncodeDate(2015, 8, 31));  // Tuesday
    EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2010, 9, 1)),
              EncodeDate(2010, 8, 30));  // Wednesday
    EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2016, 9, 1)),
              EncodeDate(2016, 9, 5));  // Thursday
    // The label follows the calendar year of the date, so 1 January 2013 gives 2013-2014 and not
    // the school year then running.
    EXPECT_EQ(C::StrAnneeScolaire(EncodeDate(2013, 1, 1)), u"2013-2014"_s);
    EXPECT_EQ(C::StrAnneeScolaire(EncodeDate(2013, 12, 31)), u"2013-2014"_s);
}

TEST(Calendrier, RelativeMonthsWrapIntoTheNextYear) {
    int a, m, premier, dernier;
    // Month 13 is September again, cut to the days before the anniversary of the first date: 1 and
    // 2 September 2013. When the year starts on the 1st nothing remains, and the last day is 0.
    C::AnalyserMois(13, P, a, m, premier, dernier);
    EXPECT_EQ((std::array{a, m, premier, dernier}), (std::array{2013, 9, 1, 2}));
    C::AnalyserMois(1, P, a, m, premier, dernier);
    EXPECT_EQ((std::array{a, m, premier, dernier}), (std::array{2012, 9, 3, 30}));
    C::AnalyserMois(6, P, a, m, premier, dernier);
    EXPECT_EQ((std::array{a, m, premier, dernier}), (std::array{2013, 2, 1, 28}));
    C::AnalyserMois(13, EncodeDate(2012, 9, 1), a, m, premier, dernier);
    EXPECT_EQ(dernier, 0);
    EXPECT_EQ(C::GetNumeroMoisAbsolu(5, P), 1);
    EXPECT_EQ(C::NumeroDuMoisDeRang(P, 5), 1);
    EXPECT_EQ(C::NumeroDuMoisDeRang(P, 1), 9);
    EXPECT_EQ(C::PremierJourDuMois(P, 1, false), EncodeDate(2012, 9, 1));
    // With true the answer goes back to the Monday of the week holding the 1st. 1 September 2012
    // is a Saturday, hence 27 August; 1 October is already a Monday and stays.
    EXPECT_EQ(C::PremierJourDuMois(P, 1, true), EncodeDate(2012, 8, 27));
    EXPECT_EQ(C::PremierJourDuMois(P, 2, true), EncodeDate(2012, 10, 1));
    EXPECT_EQ(C::PremierJourDuMois(P, 5, false), EncodeDate(2013, 1, 1));
    EXPECT_EQ(C::NombreJours(2012, 2), 29);
    EXPECT_EQ(C::NombreJours(1900, 2), 28);
    EXPECT_EQ(C::NombreJours(2000, 2), 29);
}

TEST(Calendrier, WeeksOfAMonthAreCappedAt52OnlyWhenAsked) {
    int debut, fin;
    C::CalculerSemainesDuMoisNumero(1, P, debut, fin, true);
    EXPECT_EQ(debut, 1);
    EXPECT_EQ(fin, 4);
    C::CalculerSemainesDuMoisNumero(5, P, debut, fin, true);  // January 2013
    EXPECT_EQ(debut, 18);
    EXPECT_EQ(fin, 22);
    // Day 364 gives 364 / 7 + 1 = 53. The cap lowers the end to 52 and leaves the start at 48.
    const TDateTime longue = EncodeDate(2014, 9, 1);  // August 2015 ends on day 364
    C::CalculerSemainesDuMoisNumero(12, longue, debut, fin, false);
    EXPECT_EQ(fin, 53);
    C::CalculerSemainesDuMoisNumero(12, longue, debut, fin, true);
    EXPECT_EQ(debut, 48);
    EXPECT_EQ(fin, 52);
}

// Week 9 has three days in October and four in November, so October covers weeks 5 to 8 and
// November starts at 9. By the same count week 18, with a single day in December, opens January.
TEST(Calendrier, AWeekBelongsToTheMonthHoldingFourOfItsDays) {
    struct Cas {
        int semaine, debut, fin, mois, rang;
    } cas[] = {
        {1, 1, 4, 9, 1},     // 3-9 September
        {5, 5, 8, 10, 2},    // 1-7 October; October ends on a Wednesday, week 9 goes to November
        {9, 9, 13, 11, 3},   // 29 October - 4 November
        {13, 9, 13, 11, 3},  // 26 November - 2 December stays in November
        {18, 18, 22, 1, 5},  // 31 December - 6 January
        {52, 48, 52, 8, 12},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.semaine);
        int debut, fin, mois, rang;
        C::CalculerSemainesEtMoisPourLaSemaineNumero(c.semaine, P, debut, fin, mois, rang);
        EXPECT_EQ((std::array{debut, fin, mois, rang}), (std::array{c.debut, c.fin, c.mois, c.rang}));
    }
}

TEST(Calendrier, DateTextsUseTheShortDateFormat) {
    EXPECT_EQ(C::ChaineEnDate(u"03/09/2012"), P);
    EXPECT_EQ(C::ChaineEnDate(u"pas une date"), -1.0);
    // A well-formed text naming a day that does not exist gets the same -1 as plain words.
    EXPECT_EQ(C::ChaineEnDate(u"30/02/2013"), -1.0);
    EXPECT_EQ(C::PlusXSemainesEnChaine(P, 17), u"31/12/2012"_s);
    EXPECT_EQ(C::PlusXSemainesEnChaine(P, -1), u"27/08/2012"_s);
}

TEST(Calendrier, MonthAndDayNamesAreFrench) {
    // The first flag chooses the full name or the abbreviation, the second a capital initial. A
    // month outside the year gives an empty string rather than an error.
    EXPECT_EQ(C::StrNumeroMoisEnFrancais(8, true, true), u"Août"_s);
    EXPECT_EQ(C::StrNumeroMoisEnFrancais(2, false, false), u"févr."_s);
    EXPECT_EQ(C::StrNumeroMoisEnFrancais(13, true, false), QString());
    EXPECT_EQ(C::JourDelphiToStr(1, true), u"dimanche"_s);
    EXPECT_EQ(C::JourDelphiToStr(2, false), u"lun."_s);
    EXPECT_EQ(C::ConvertirLeMoisEnFrancais(u"05 03 2013", true, true), u"05 Mars 2013"_s);
    // The month is the second word; the words around it are kept unchanged, and the year may be
    // absent.
    EXPECT_EQ(C::ConvertirLeMoisEnFrancais(u"mardi 12 2013", false, false), u"mardi déc. 2013"_s);
    EXPECT_EQ(C::ConvertirLeMoisEnFrancais(u"05 3", true, false), u"05 mars"_s);
}

TEST(Calendrier, ConvertirLeMoisEnFrancaisRefusesAMissingOrBadMonth) {
    // The cases are a month that is not a number, a text without separators, months 13 and 0, and
    // a one-digit month followed by a year.
    for (const char16_t* mauvais : {u"05 xx 2013", u"05032013", u"05 13 2013", u"05 00 2013", u"5 3 2013"}) {
        SCOPED_TRACE(QString::fromUtf16(mauvais).toStdString());
        EXPECT_THROW(C::ConvertirLeMoisEnFrancais(mauvais, true, false), EConvertError);
    }
}
