/*
 * Checks values made of a week and a place in that week, the intervals between two of them, and
 * their conversion from and to dates and texts. The fixture prepares the time settings, then the
 * hour labels, and the factory binds the values it makes to both. Comparisons look only at week
 * and place, whereas stepping and reading a date or text go through the bound grid as it is at the
 * time of the call. A value without a grid can therefore be compared but not stepped or read.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/values/SemaineEtPlace.h"

using namespace orv;

namespace {

// Week 1 starts on Monday 8 January 2018, so Monday 12 March is in week 10. Working days
// are Monday to Friday, with 4 places a day over 2 hours (08h00, 08h30, 09h00, 09h30): a
// week of 20 places.
struct SemaineEtPlaceTest : ::testing::Test {
    // Bits 1 to 5 are Monday to Friday, and 5 days of 4 places give the 20 places per week that
    // the expected values count with. The labels are initialised last because they depend on the
    // places and hours per day.
    SemaineEtPlaceTest() {
        temps.SetPremiereDate(EncodeDate(2018, 1, 8));
        temps.JoursOuvres()->SetValeur(0b0111110);
        temps.SetPlacesParJour(4);
        temps.SetHeuresParJour(2);
        libelles.Initialiser();
    }
    // The call goes through the class, not an object, so the week cache outlives the fixture.
    // Emptying it keeps weeks worked out for this first date from reaching the next test.
    ~SemaineEtPlaceTest() override { TJourOV::ViderCacheSemaine(); }

    TypeSemaineEtPlace Valeur(int semaine, int32_t place) const {
        return factory.GetSemaineEtPlace(TypeIntervalleDomaineHebdomadaire(semaine), place);
    }
    TypeIntervalSemaineEtPlace Interval(int semaineDu, int32_t placeDu, int semaineAu,
                                        int32_t placeAu) const {
        return factory.GetIntervalSemaineEtPlace(TypeIntervalleDomaineHebdomadaire(semaineDu), placeDu,
                                                 TypeIntervalleDomaineHebdomadaire(semaineAu), placeAu);
    }

    // Declared first because the three members below take its address: it is built before them and
    // destroyed after them.
    TParametresTemps temps;
    TRequetesParametresTemps requetes{&temps};
    TParametresLibelleHeure libelles{&temps};
    TFactoryTypeSemaineEtPlace factory{&temps, &libelles, &requetes};
};

}  // namespace

TEST_F(SemaineEtPlaceTest, SteppingTurnsWeeksAtTheEndsOfTheWeek) {
    // 45 places are two weeks of 20 plus 5, so week 1 place 0 becomes week 3 place 5. Weeks are
    // not held within the year: one step past week 52 gives 53, one before week 1 gives 0.
    const struct {
        int semaine, place, pas, semaineAttendue, placeAttendue;
    } cas[] = {
        {3, 19, 1, 4, 0},   {4, 0, -1, 3, 19}, {1, 0, 45, 3, 5}, {3, 5, -45, 1, 0}, {3, 7, 0, 3, 7},
        {52, 19, 1, 53, 0}, {1, 0, -1, 0, 19}, {2, 3, 20, 3, 3}, {2, 3, -20, 1, 3},
    };
    for (const auto& c : cas) {
        TypeSemaineEtPlace v = Valeur(c.semaine, c.place);
        // The sign picks the method and the count is passed as a positive number, since both
        // methods ignore a negative one.
        if (c.pas >= 0)
            v.IncPlace(c.pas);
        else
            v.DecPlace(-c.pas);
        EXPECT_EQ(v, Valeur(c.semaineAttendue, c.placeAttendue))
            << c.semaine << "/" << c.place << " " << c.pas;
    }
    // A negative count moves nothing either way.
    TypeSemaineEtPlace v = Valeur(3, 7);
    v.IncPlace(-4);
    v.DecPlace(-4);
    EXPECT_EQ(v, Valeur(3, 7));
    // Counted from 0 at week 1 place 0: (2 - 1) * 20 + 3 = 23.
    EXPECT_EQ(Valeur(2, 3).EnPlaceAnnuele(), 23);
    EXPECT_EQ(Valeur(1, 0).EnPlaceAnnuele(), 0);
}

TEST_F(SemaineEtPlaceTest, ManyStepsAtOnceGoWhereAsManySingleStepsGo) {
    // Places outside the week too: only the week's last place (forward) or place 0 (back)
    // turns the week.
    for (int32_t depart : {-3, 0, 7, 19, 22})
        for (int32_t n = 0; n <= 50; ++n) {
            // From 22 forward the last place, 19, is never met, so the week stays 5 and the place
            // just grows. From -3 it takes 22 steps to reach 19, and the 23rd turns to week 6.
            // Going up to 50 steps makes the starts inside the week turn it at least twice.
            TypeSemaineEtPlace avant = Valeur(5, depart), arriere = Valeur(5, depart);
            TypeSemaineEtPlace avantUnParUn = avant, arriereUnParUn = arriere;
            avant.IncPlace(n);
            arriere.DecPlace(n);
            // Single steps are the reference: whatever shortcut a large count takes must end on
            // the same week and place.
            for (int32_t i = 0; i < n; ++i) {
                avantUnParUn.IncPlace(1);
                arriereUnParUn.DecPlace(1);
            }
            EXPECT_EQ(avant, avantUnParUn) << depart << " +" << n;
            EXPECT_EQ(arriere, arriereUnParUn) << depart << " -" << n;
        }
}

TEST_F(SemaineEtPlaceTest, ValuesOrderByWeekThenPlaceAndIgnoreTheirGrid) {
    EXPECT_LT(Valeur(3, 19), Valeur(4, 0));
    EXPECT_LT(Valeur(4, -1), Valeur(4, 0));     // places compare signed
    // Read as a signed byte, 200 would be -56 and sort before 52.
    EXPECT_GT(Valeur(200, 0), Valeur(52, 19));  // weeks compare unsigned
    EXPECT_LE(Valeur(4, 0), Valeur(4, 0));
    EXPECT_GE(Valeur(4, 1), Valeur(4, 0));
    TypeSemaineEtPlace libre;
    // Bound to no grid, yet equal to the factory's value, since equality leaves the grid out.
    libre.Initialize(4, 0, nullptr);
    EXPECT_EQ(libre, Valeur(4, 0));

    TypeIntervalSemaineEtPlace a = Interval(2, 3, 2, 9), b = a;
    b.AffecterParametres(nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Interval(2, 3, 2, 8));
    // Both ends count: 9 - 3 + 1 = 7, and an interval that starts and ends on the same place lasts
    // 1.
    EXPECT_EQ(a.DureeEnPlaces(), 7);
    EXPECT_EQ(Interval(2, 3, 2, 3).DureeEnPlaces(), 1);
    // Two places at the end of week 2, all 20 of week 3 and two at the start of week 4.
    EXPECT_EQ(Interval(2, 18, 4, 1).DureeEnPlaces(), 24);
}

TEST_F(SemaineEtPlaceTest, IntervalsIntersectOnASharedPlaceAndTouchOnlyEndToStart) {
    // Contiguous means that one interval starts on the place right after the other's end, so a
    // shared place rules it out. The turn of a week does not break contact, but the end of week 52
    // does: 52/19 and 53/0 do not touch.
    const struct {
        const char* nom;
        TypeIntervalSemaineEtPlace a, b;
        bool intersecte, contigu;
    } cas[] = {
        {"one shared place", Interval(2, 0, 2, 5), Interval(2, 5, 2, 9), true, false},
        {"end to start", Interval(2, 0, 2, 5), Interval(2, 6, 2, 9), false, true},
        {"start to end", Interval(2, 6, 2, 9), Interval(2, 0, 2, 5), false, true},
        {"across a week", Interval(2, 10, 2, 19), Interval(3, 0, 3, 2), false, true},
        {"a place apart", Interval(2, 0, 2, 5), Interval(2, 7, 2, 9), false, false},
        {"inside", Interval(2, 0, 3, 5), Interval(2, 7, 2, 9), true, false},
        {"ending the year", Interval(52, 10, 52, 19), Interval(53, 0, 53, 1), false, false},
        {"before one ending the year", Interval(52, 0, 52, 9), Interval(52, 10, 52, 19), false, true},
        {"ending the year, other first", Interval(52, 10, 52, 19), Interval(52, 0, 52, 9), false, true},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(TypeIntervalSemaineEtPlace::Intersects(c.a, c.b), c.intersecte) << c.nom;
        // Intersection must not depend on the order of the arguments. For contiguity the order is
        // covered by cases of their own.
        EXPECT_EQ(TypeIntervalSemaineEtPlace::Intersects(c.b, c.a), c.intersecte) << c.nom;
        EXPECT_EQ(TypeIntervalSemaineEtPlace::AreContiguous(c.a, c.b), c.contigu) << c.nom;
    }
    EXPECT_TRUE(Valeur(52, 19).EstDernierePlaceDeLAnnee());
    EXPECT_FALSE(Valeur(51, 19).EstDernierePlaceDeLAnnee());
    EXPECT_FALSE(Valeur(52, 18).EstDernierePlaceDeLAnnee());
}

TEST_F(SemaineEtPlaceTest, TheIntersectionTakesTheLaterStartAndTheEarlierEndUnchecked) {
    TypeIntervalSemaineEtPlace a = Interval(2, 0, 2, 12), b = Interval(2, 5, 3, 1);
    EXPECT_EQ(TypeIntervalSemaineEtPlace::GetIntersection(a, b), Interval(2, 5, 2, 12));
    EXPECT_EQ(TypeIntervalSemaineEtPlace::GetIntersection(b, a), Interval(2, 5, 2, 12));
    EXPECT_TRUE(a.FullyContains(Interval(2, 0, 2, 12)));
    EXPECT_TRUE(a.FullyContains(Interval(2, 3, 2, 4)));
    // b starts inside a but ends in week 3, and both ends have to lie within.
    EXPECT_FALSE(a.FullyContains(b));

    // The later start is 4/0 and the earlier end 2/3, so the result runs backwards. Callers have
    // to ask Intersects first or compare Du with Au.
    const TypeIntervalSemaineEtPlace disjointe =
        TypeIntervalSemaineEtPlace::GetIntersection(Interval(2, 0, 2, 3), Interval(4, 0, 4, 3));
    EXPECT_GT(disjointe.Du, disjointe.Au);

    // Equal starts take the second interval, its grid included; the factory binds its own.
    TypeIntervalSemaineEtPlace libre;
    // Starts where a starts but ends later, at 2/19, so the intersection equals a and only the
    // grid tells which interval the start came from.
    libre.Initialize(2, 0, 2, 19, nullptr);
    EXPECT_EQ(TypeIntervalSemaineEtPlace::GetIntersection(a, libre).FParametres, nullptr);
    const TypeIntervalSemaineEtPlace liee = factory.GetIntersectionIntervals(a, libre);
    EXPECT_EQ(liee, a);
    // The interval and each of its two ends hold a grid pointer of their own, so the factory has
    // to set all three.
    EXPECT_EQ(liee.FParametres, factory.ParametresSemaineEtPlace());
    EXPECT_EQ(liee.Du.Parametres, factory.ParametresSemaineEtPlace());
    EXPECT_EQ(liee.Au.Parametres, factory.ParametresSemaineEtPlace());
}

TEST_F(SemaineEtPlaceTest, ADateGivesItsWeekAndThePlaceOfTheWorkingDaysBegunBeforeIt) {
    const TDateTime mercrediSemaine3 = EncodeDate(2018, 1, 24);
    // The place is the number of working days begun before the moment, times 4. Wednesday at
    // midnight has two behind it, so 8; by 10:00 Wednesday itself has begun, so 12, Thursday's
    // first place. The week stops at 52 and further weeks go into the place: Tuesday of week 60 is
    // 8 weeks of 20 plus one day of 4, so 164.
    const struct {
        const char* nom;
        TDateTime date;
        int semaine, place;
    } cas[] = {
        {"the first date", EncodeDate(2018, 1, 8), 1, 0},
        {"Wednesday at midnight", mercrediSemaine3, 3, 8},
        {"Wednesday at 10:00: Thursday", mercrediSemaine3 + 10.0 / 24, 3, 12},
        {"Saturday: past the week's last place", EncodeDate(2018, 1, 27) + 0.4, 3, 20},
        {"10 days before the first date", EncodeDate(2017, 12, 29), 2, 0},
        {"in week 60: week 52, beyond the week", EncodeDate(2018, 1, 8) + 59 * 7 + 1, 52, 8 * 20 + 4},
        {"not a number", std::nan(""), 52, 0},
    };
    for (const auto& c : cas) {
        const TypeSemaineEtPlace v = factory.GetSemaineEtPlace(c.date);
        EXPECT_EQ(v.Semaine, c.semaine) << c.nom;
        EXPECT_EQ(v.Place, c.place) << c.nom;
        EXPECT_EQ(v.Parametres, factory.ParametresSemaineEtPlace()) << c.nom;
    }
    // Both ends follow the same rule as a single date, so the end at 10:00 on Wednesday also lands
    // on 12.
    const TypeIntervalSemaineEtPlace i =
        factory.GetIntervalSemaineEtPlace(mercrediSemaine3, mercrediSemaine3 + 10.0 / 24);
    EXPECT_EQ(i, Interval(3, 8, 3, 12));
    EXPECT_EQ(i.FParametres, factory.ParametresSemaineEtPlace());
}

TEST_F(SemaineEtPlaceTest, APlaceOutsideTheWeekNamesNoMomentAndSaysSo) {
    const TypeSemaineEtPlace horsSemaine = factory.GetSemaineEtPlace(EncodeDate(2018, 1, 8) + 59 * 7 + 1);
    ASSERT_EQ(horsSemaine.Place, 164);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has to
    // name the place and the valid range.
    try {
        horsSemaine.ToDateTime(H_Debut);
        ADD_FAILURE() << "a place beyond the week was read";
    } catch (const ERangeError& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("Semaine et place : la place 164 n'est pas dans la semaine (places 0 à 19)"));
    }
    // -1 and 20 are the nearest places on either side of 0 to 19. The factory accepts them, and
    // the error comes only when the value is read.
    for (int32_t place : {-1, 20, 164}) {
        EXPECT_THROW(Valeur(3, place).ToDateTime(H_Fin), ERangeError) << place;
        EXPECT_THROW(Valeur(3, place).ToString(true), ERangeError) << place;
        EXPECT_THROW(Interval(3, 0, 3, place).ToString(true, false, true), ERangeError) << place;
    }
    // A value bound to no grid cannot step or be read.
    TypeSemaineEtPlace libre;
    // Without a grid the error is EInvalidOperation, not ERangeError, so a caller can tell an
    // unbound value from a place outside the week.
    EXPECT_THROW(libre.IncPlace(1), EInvalidOperation);
    EXPECT_THROW(libre.ToDateTime(H_Debut), EInvalidOperation);
    // Called without arguments, the factory gives week 0, place 0, but bound to its grid, unlike
    // the default-built value above.
    const TypeSemaineEtPlace vierge = factory.GetSemaineEtPlace();
    EXPECT_EQ(vierge, Valeur(0, 0));
    EXPECT_EQ(vierge.Parametres, factory.ParametresSemaineEtPlace());
    EXPECT_EQ(factory.GetIntervalSemaineEtPlace(), Interval(0, 0, 0, 0));
}

TEST_F(SemaineEtPlaceTest, APlaceStartsAndEndsAtItsDayAndLabelsAsTheGridIsNow) {
    // Tuesday of week 10 is 13 March; place 7 is its fourth place, 9h30 to 10h00.
    const TypeSemaineEtPlace v = Valeur(10, 7);
    // Place 7 is 1 * 4 + 3, the second day's fourth place, and starts three half hours after 8h00.
    EXPECT_EQ(v.ToDateTime(H_Debut), EncodeDate(2018, 3, 13) + EncodeTime(9, 30, 0, 0));
    EXPECT_EQ(v.ToDateTime(H_Fin), EncodeDate(2018, 3, 13) + EncodeTime(10, 0, 0, 0));

    // Labels that are not a time of day put the moment at midnight.
    for (const char* libelle : {"", "midi", "25h00", "9h75"}) {
        libelles.SetHoraire(H_Debut, 3, QString::fromLatin1(libelle));
        EXPECT_EQ(v.ToDateTime(H_Debut), EncodeDate(2018, 3, 13)) << libelle;
    }
    // A leading blank and a one-digit hour are accepted. Only the start label changes, so the ends
    // read below are still at 10h00.
    libelles.SetHoraire(H_Debut, 3, QStringLiteral(" 7h05"));
    EXPECT_EQ(v.ToDateTime(H_Debut), EncodeDate(2018, 3, 13) + EncodeTime(7, 5, 0, 0));

    // The value built earlier follows changes of the grid.
    temps.JoursOuvres()->SetValeur(0b0111100);  // Tuesday to Friday
    EXPECT_EQ(v.ToDateTime(H_Fin), EncodeDate(2018, 3, 14) + EncodeTime(10, 0, 0, 0));
    temps.SetPremiereDate(EncodeDate(2018, 1, 15));
    EXPECT_EQ(v.ToDateTime(H_Fin), EncodeDate(2018, 3, 21) + EncodeTime(10, 0, 0, 0));
}

TEST_F(SemaineEtPlaceTest, TextsUseTheProgramsFrenchDatesWhateverTheProcessLocale) {
    // Keeps the default locale, which belongs to the whole process, so that it can be put back at
    // the end. English is set meanwhile to show that the French texts do not depend on it.
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    temps.SetPlacesParJour(20);
    temps.SetHeuresParJour(10);
    // Run again because the fixture made labels for 4 places a day and there are now 20. Ten hours
    // over 20 places keep the half-hour step from 8h00.
    libelles.Initialiser();
    // Monday 12 March 2018 is in week 10; its places are 0 to 19, Tuesday's 20 to 39.
    const TypeIntervalSemaineEtPlace lundi = Interval(10, 0, 10, 3), lundiMardi = Interval(10, 0, 10, 23);
    // With ignorerDuAu a single day is shortened to one date with two hours, while an interval
    // over two days keeps both dates. Minuscule lowers the first letter and jour adds the day's
    // short name. The two blanks after the second day name are part of the expected text.
    const struct {
        const TypeIntervalSemaineEtPlace* interval;
        bool ignorerDuAu, minuscule, jour;
        const char16_t* texte;
    } cas[] = {
        {&lundi, true, false, true, u"Lun. 12/03 de 8h00 à 10h00"},
        {&lundiMardi, true, false, true, u"Du Lun. 12/03 à 8h00 au Mar.  13/03 à 10h00"},
        {&lundi, false, false, true, u"Du Lun. 12/03 à 8h00 au Lun.  12/03 à 10h00"},
        {&lundi, true, false, false, u"Le 12/03 de 8h00 à 10h00"},
        {&lundiMardi, true, false, false, u"Du 12/03 à 8h00 au 13/03 à 10h00"},
        {&lundi, true, true, true, u"lun. 12/03 de 8h00 à 10h00"},
        {&lundiMardi, false, true, false, u"du 12/03 à 8h00 au 13/03 à 10h00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.interval->ToString(c.ignorerDuAu, c.minuscule, c.jour), QString::fromUtf16(c.texte));
    // Place 23 is Tuesday's fourth, so it starts at 9h30. A single place shows its start only, and
    // the argument adds the linking words.
    EXPECT_EQ(Valeur(10, 23).ToString(true), QStringLiteral("le 13/03 à 9h30"));
    EXPECT_EQ(Valeur(10, 23).ToString(false), QStringLiteral("13/03 9h30"));
    QLocale::setDefault(avant);
}
