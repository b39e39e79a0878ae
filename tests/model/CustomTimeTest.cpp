/*
 * Pins how TCustomTime converts between centihours (hundredths of an hour), minutes, seconds,
 * TDateTime values and the texts shown or typed for them. The functions are called on the class
 * itself with no fixture, so no test depends on another. The larger tests walk a table of inputs
 * and expected results and stream the input after the check, so that a failure names its row.
 * Signs, carries into the next hour and rounding are what the rows mostly probe.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "model/parameters/CustomTime.h"

using namespace orv;

TEST(CustomTime, ConvertsBetweenCentihoursAndMinutesToTheNearestUnit) {
    const struct {
        // 199 centihours are 119.4 minutes and give 119, while 1 is 0.6 and gives 1. The largest
        // value times 60 does not fit in 32 bits, so the calculation must not pass through such a
        // product.
        int32_t centiemes, minutes;
    } versMinutes[] = {
        {150, 90}, {-25, -15}, {1, 1}, {0, 0}, {199, 119}, {-100, -60}, {2147483647, 1288490188}};
    for (const auto& c : versMinutes)
        EXPECT_EQ(TCustomTime::CentihourToMinute(c.centiemes), c.minutes) << c.centiemes;
    // 1 minute is 1.67 centihours and gives 2, and -1 gives -2, where truncation would give 1 and
    // -1. The two directions are not exact inverses: 1 centihour gives 1 minute, which gives back
    // 2.
    const struct {
        int32_t minutes, centiemes;
    } versCentiemes[] = {{90, 150}, {1, 2}, {0, 0}, {-1, -2}, {59, 98}, {-45, -75}};
    for (const auto& c : versCentiemes)
        EXPECT_EQ(TCustomTime::MinuteToCentihour(c.minutes), c.centiemes) << c.minutes;
    EXPECT_DOUBLE_EQ(TCustomTime::MinuteToHour(90), 1.5);
}

TEST(CustomTime, EncodesTimesOfDayAndAWholeDayPastTheLastHour) {
    // A TDateTime counts days, so 24:00 is exactly 1.0, the end of the day rather than 0.
    EXPECT_EQ(TCustomTime::EncoderHeures(24, 0), 1.0);
    EXPECT_EQ(TCustomTime::EncoderHeures(23, 59), EncodeTime(23, 59, 0, 0));
    EXPECT_EQ(TCustomTime::MinutesEnDateTime(570), EncodeTime(9, 30, 0, 0));
    // The date is dropped and the 40 seconds are cut, not rounded, or the result would be 571.
    EXPECT_EQ(TCustomTime::DateTimeEnMinutes(EncodeDate(2013, 2, 7) + EncodeTime(9, 30, 40, 0)), 570);
    EXPECT_THROW(TCustomTime::EncoderHeures(10, 60), EConvertError);
}

TEST(CustomTime, WritesCentihoursWithTheDecimalComma) {
    // With minimiser, trailing zeros go, and the comma too when nothing follows it; the inner zero
    // of 1,05 stays. The sign has to be written apart from the hours: -5 / 100 is 0 and would lose
    // it.
    const struct {
        int32_t centiemes;
        bool minimiser;
        const char16_t* texte;
    } cas[] = {
        {150, true, u"1,5"},  {150, false, u"1,50"}, {100, true, u"1"},     {100, false, u"1,00"},
        {105, true, u"1,05"}, {-150, true, u"-1,5"}, {-5, false, u"-0,05"}, {0, true, u"0"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TCustomTime::CentihourToString(c.centiemes, c.minimiser), QString::fromUtf16(c.texte))
            << c.centiemes << " " << c.minimiser;
}

TEST(CustomTime, ReadsTextsBackIntoMinutesAndCentihours) {
    // A text without separator is minutes, and missing hours or minutes count as 0. Minutes are
    // not limited to 59: 2h75 is 120 + 75 = 195. The point separates hours from minutes, so 1.05
    // is 65 minutes and not 1.05 hours.
    const struct {
        const char16_t* texte;
        int32_t minutes;
    } minutes[] = {{u"1h05", 65}, {u"1H05", 65},  {u"1.05", 65}, {u"-0h30", -30}, {u"45", 45},
                   {u"h45", 45},  {u"2h75", 195}, {u"", 0},      {u"1h", 60}};
    for (const auto& c : minutes)
        EXPECT_EQ(TCustomTime::StringToMinute(QString::fromUtf16(c.texte)), c.minutes)
            << QString::fromUtf16(c.texte).toStdString();
    // A single decimal is tenths, so 1,5 is 150. Digits after the second are cut: 1,509 gives 150,
    // not 151.
    const struct {
        const char16_t* texte;
        int32_t centiemes;
    } centiemes[] = {{u"1,5", 150},    {u"1,50", 150}, {u"1,05", 105},
                     {u"-2,25", -225}, {u"3", 300},    {u"1,509", 150}};
    for (const auto& c : centiemes)
        EXPECT_EQ(TCustomTime::StringToCentihour(QString::fromUtf16(c.texte)), c.centiemes)
            << QString::fromUtf16(c.texte).toStdString();
    for (int32_t m : {0, 65, -30, 600, 1439})
        EXPECT_EQ(TCustomTime::StringToMinute(TCustomTime::MinuteToString(m)), m) << m;
}

TEST(CustomTime, WritesHoursInMinutesOrHundredths) {
    EXPECT_EQ(TCustomTime::MinuteToString(65), QStringLiteral("1h05"));
    EXPECT_EQ(TCustomTime::MinuteToString(-30), QStringLiteral("-0h30"));
    // The value is in centihours: 950 is 9.5 hours. The second argument asks for hundredths, the
    // third for the separator.
    EXPECT_EQ(TCustomTime::HeureEnChaine(950, false, true), QStringLiteral("9h30"));
    EXPECT_EQ(TCustomTime::HeureEnChaine(950, true, true), QStringLiteral("9,50"));
    EXPECT_EQ(TCustomTime::HeureEnChaine(950, false, false), QStringLiteral("930"));
    EXPECT_EQ(TCustomTime::HeureEnChaine(950, false, true, u':'), QStringLiteral("9:30"));
    EXPECT_EQ(TCustomTime::HeureEnChaine(-50, false, true), QStringLiteral("-0h30"));
    EXPECT_EQ(TCustomTime::DureeEnChaineSelonFormat(90, false, false), QStringLiteral("1h30"));
    EXPECT_EQ(TCustomTime::DureeEnChaineSelonFormat(90, false, true), QStringLiteral("1,50"));
    // The second argument gives the unit of the value, here centihours: 175 is 1.75 hours, or
    // 1h45.
    EXPECT_EQ(TCustomTime::DureeEnChaineSelonFormat(175, true, false), QStringLiteral("1h45"));
}

TEST(CustomTime, WritesDurationsInSeconds) {
    // The filler pads the hours to two characters and the sign goes before it, as in "- 1h30".
    // Rounding comes before the split into hours and minutes: 3599 seconds become 60 minutes and
    // are written 1h00, not 0h60.
    const struct {
        int64_t secondes;
        const char16_t* remplissage;
        bool centiemes, mn, milliers;
        const char16_t* texte;
    } cas[] = {
        {5400, u"0", false, false, false, u"01h30"},
        {5431, u"", false, false, false, u"1h31"},  // over 30 seconds make a minute
        {5430, u"", false, false, false, u"1h30"},
        {3599, u"", false, true, false, u"1h00mn"},
        {5400, u"", true, false, false, u"1,50"},
        {-5400, u" ", false, false, false, u"- 1h30"},
        {3600LL * 12345, u"", false, false, true, u"12 345h00"},
    };
    for (const auto& c : cas) {
        QString texte;
        TCustomTime::TempsEnChaine(c.secondes, QString::fromUtf16(c.remplissage), c.centiemes, c.mn, texte,
                                   TCustomTime::CaractereHeure, c.milliers);
        EXPECT_EQ(texte, QString::fromUtf16(c.texte)) << c.secondes;
    }
}

TEST(CustomTime, DrawsEachPartOfATimeWithItsPicture) {
    using F = TCustomTime::TypeFormatHeure;
    // 3723 seconds are 1 h 2 min 3 s; the format without seconds cuts the 3. For zero hours, ##
    // leaves two spaces while ** writes nothing and keeps the literal x.
    const struct {
        int64_t secondes;
        F format;
        const char16_t *separateur, *h, *m, *s, *texte;
    } cas[] = {
        {3723, F::FH_HeuresMinutesSecondes, u":", u"0", u"00", u"00", u"1:02:03"},
        {3723, F::FH_HeuresMinutes, u"h", u"00", u"00", u"00", u"01h02"},
        {5400, F::FH_CentiemesHeures, u"", u"0", u"00", u"00", u"1,50"},
        {123 * 3600, F::FH_HeuresMinutes, u":", u"0", u"00", u"00", u"123:00"},  // digits beyond the picture
        {7 * 3600, F::FH_HeuresMinutes, u":", u"##", u"00", u"00", u" 7:00"},
        {0, F::FH_HeuresMinutes, u":", u"##", u"00", u"00", u"  :00"},
        {0, F::FH_HeuresMinutes, u"", u"[0h]", u"00", u"00", u"00"},  // optional part dropped at 0
        {2 * 3600, F::FH_HeuresMinutes, u"", u"[0h]", u"00", u"00", u"2h00"},
        {0, F::FH_HeuresMinutes, u":", u"x**", u"00", u"00", u"x:00"},
        {45 * 3600, F::FH_HeuresMinutes, u":", u"x**", u"00", u"00", u"x45:00"},
        {-3723, F::FH_HeuresMinutesSecondes, u":", u"0", u"00", u"00", u"-1:02:03"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TCustomTime::FormaterHeure(c.secondes, c.format, QString::fromUtf16(c.separateur),
                                             QString::fromUtf16(c.h), QString::fromUtf16(c.m),
                                             QString::fromUtf16(c.s)),
                  QString::fromUtf16(c.texte))
            << QString::fromUtf16(c.h).toStdString() << " " << c.secondes;
}

TEST(CustomTime, WritesTheDurationOfPlacesOfTheGrid) {
    // Two places an hour: 1500 thousandths of a place are 45 minutes.
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(true, 2, 1500), QStringLiteral("00h45"));
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(true, 2, 3000), QStringLiteral("01h30"));
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(false, 2, 3000), QStringLiteral("1,50"));
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(false, 3, 1000), QStringLiteral("0,33"));
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(false, 3, 2000), QStringLiteral("0,67"));
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(false, 2, -3000), QStringLiteral("-1,50"));
    // 2999 thousandths at three places an hour are 0.9997 hour, so rounding carries into the
    // units.
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(false, 3, 2999), QStringLiteral("1,00"));
    // A product beyond 32 bits is divided first and still gives the right hours.
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(true, 1, 1000000000), QStringLiteral("1000000h00"));
    // Zero places an hour would mean a division by zero; the answer is an empty text.
    EXPECT_EQ(TCustomTime::DureePlaceEnChaine(true, 0, 1000), QString());
}

TEST(CustomTime, DifferenceOfTwoMomentsInWholeMinutes) {
    const TDateTime a = EncodeDate(2013, 2, 7) + EncodeTime(8, 30, 0, 0);
    const TDateTime b = EncodeDate(2013, 2, 8) + EncodeTime(9, 45, 59, 0);
    // The order of the moments does not matter, and the 59 seconds left over are dropped.
    EXPECT_EQ(TCustomTime::DifferenceDateTime(a, b), 1440 + 75);
    EXPECT_EQ(TCustomTime::DifferenceDateTime(b, a), 1440 + 75);
}

TEST(CustomTime, ValidatesAndNormalisesATypedTime) {
    // The typed text has five positions, blanks included, so "9h30" is refused for its length. A
    // lone hour digit moves right and a blank minute digit becomes 0. The text is rewritten in
    // place; after a refusal its content is not checked.
    const struct {
        const char16_t* saisie;
        bool valide;
        const char16_t* normalise;
    } cas[] = {
        {u"09h30", true, u"09h30"}, {u"9 h3 ", true, u" 9h30"}, {u"  h3 ", true, u" 0h30"},
        {u"23H59", true, u"23H59"}, {u"24h00", false, nullptr}, {u"09h60", false, nullptr},
        {u"  h  ", false, nullptr}, {u"09:30", false, nullptr}, {u"39h00", false, nullptr},
        {u"09h3x", false, nullptr}, {u"9h30", false, nullptr},
    };
    for (const auto& c : cas) {
        QString texte = QString::fromUtf16(c.saisie);
        EXPECT_EQ(TCustomTime::ValideTime(texte), c.valide) << QString::fromUtf16(c.saisie).toStdString();
        if (c.valide) {
            EXPECT_EQ(texte, QString::fromUtf16(c.normalise));
        }
    }
    // ValideTime refuses this blank entry as it would a wrong one; EmptyTime tells them apart and
    // clears the text.
    QString vide = QStringLiteral("  h  ");
    EXPECT_TRUE(TCustomTime::EmptyTime(vide));
    EXPECT_TRUE(vide.isEmpty());
    QString plein = QStringLiteral(" 9h30");
    EXPECT_FALSE(TCustomTime::EmptyTime(plein));
    EXPECT_EQ(plein, QStringLiteral(" 9h30"));
}
