/*
 * Tests dates held as floating-point numbers: the whole part counts days from 30 December 1899 and
 * the fraction is the time of day. Encoding, decoding, formatting and parsing are checked against
 * each other and against fixed values. Texts are expected in French. The last test covers values
 * outside years 1 to 9999.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <limits>

#include "foundation/runtime/DateHeure.h"

using namespace orv;
using namespace Qt::StringLiterals;

TEST(DateHeure, DatesCountDaysSinceTheEndOf1899) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_EQ(EncodeDate(2012, 9, 3), 41155.0);
    EXPECT_EQ(EncodeDate(2013, 3, 5), 41338.0);
    int a, m, j;
    DecodeDate(41338.75, a, m, j);
    EXPECT_EQ(QDate(a, m, j), QDate(2013, 3, 5));
    DecodeDate(-1.25, a, m, j);  // whole part truncated toward zero
    EXPECT_EQ(QDate(a, m, j), QDate(1899, 12, 29));
}

TEST(DateHeure, TimeOfDayOfNegativeDatesIsTheAbsoluteFraction) {
    int h, n, s, ms;
    // In -1.25 the day is -1 and the time is 0.25 of a day, 6 hours, not 18. Composing follows the
    // same rule: for a negative day the time is subtracted, so -1 and 0.25 give -1.25 and not
    // -0.75.
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
    DecodeTime(EncodeDate(2013, 3, 5) + EncodeTime(14, 7, 9, 5), h, n, s, ms);
    EXPECT_EQ(QTime(h, n, s, ms), QTime(14, 7, 9, 5));
    EXPECT_EQ(ComposerDateHeure(-1, 0.25), -1.25);
}

TEST(DateHeure, ImpossibleDatesAndTimesAreRefused) {
    TDateTime d;
    // 2013 is not a leap year and 2012 is. The Try form answers false where the plain form raises.
    EXPECT_FALSE(TryEncodeDate(2013, 2, 29, d));
    EXPECT_TRUE(TryEncodeDate(2012, 2, 29, d));
    EXPECT_FALSE(TryEncodeDate(2013, 13, 1, d));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, d));
    EXPECT_THROW(EncodeDate(2013, 4, 31), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateHeure, WeekdaysNumberFromSunday) {
    EXPECT_EQ(DayOfWeek(0), 7);  // 30 December 1899, a Saturday
    EXPECT_EQ(DayOfWeek(-1), 6);
    EXPECT_EQ(DayOfWeek(EncodeDate(2012, 9, 2)), 1);
    EXPECT_EQ(DayOfWeek(EncodeDate(2012, 9, 3) + 0.9), 2);
}

TEST(DateHeure, FormatDateTimeUnderstandsThePatternLanguage) {
    const TDateTime dt = EncodeDate(2013, 3, 5) + EncodeTime(14, 7, 9, 5);
    // The same mm means the month after a day and the minutes after hours. Quoted text is copied
    // as it stands, and a single z writes 5 milliseconds without padding where zzz writes 005.
    struct Cas {
        const char16_t* format;
        QString attendu;
    } cas[] = {
        {u"dd/mm/yy hh:nn:ss", u"05/03/13 14:07:09"_s},
        {u"hh:mm:ss:z", u"14:07:09:5"_s},
        {u"ddddd", u"05/03/2013"_s},
        {u"dddd d mmmm yyyy", u"mardi 5 mars 2013"_s},
        {u"ddd d mmm", u"mar. 5 mars"_s},
        {u"'le' d/m h'h'nn zzz", u"le 5/3 14h07 005"_s},
        {u"tt", u"14:07:09"_s},
        {u"c", u"05/03/2013 14:07:09"_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.format).toStdString());
        EXPECT_EQ(FormatDateTime(c.format, dt), c.attendu);
    }
    // At midnight exactly, the c format leaves the time out.
    EXPECT_EQ(FormatDateTime(u"c", EncodeDate(2013, 3, 5)), u"05/03/2013"_s);
    EXPECT_EQ(DateToStr(EncodeDate(2012, 9, 3)), u"03/09/2012"_s);
}

TEST(DateHeure, StrToDateReadsDayMonthYear) {
    EXPECT_EQ(StrToDate(u"05/03/2013"), EncodeDate(2013, 3, 5));
    // Spaces around the date are accepted. Two-digit years are placed in a century: 13 gives 2013
    // but 80 gives 1980. Without a year, the current one is used.
    EXPECT_EQ(StrToDate(u" 5/3/13 "), EncodeDate(2013, 3, 5));
    EXPECT_EQ(StrToDate(u"5/3/80"), EncodeDate(1980, 3, 5));
    EXPECT_EQ(StrToDate(u"05/03"), EncodeDate(QDate::currentDate().year(), 3, 5));
    for (const char16_t* mauvais : {u"", u"abc", u"31/02/2013", u"05-03-2013", u"1/2/3/4", u"05/03/2013x"}) {
        SCOPED_TRACE(QString::fromUtf16(mauvais).toStdString());
        TDateTime d;
        EXPECT_FALSE(TryStrToDate(mauvais, d));
        EXPECT_THROW(StrToDate(mauvais), EConvertError);
    }
    try {
        StrToDate(u"abc");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'abc' n'est pas une date correcte"_s);
    }
}

TEST(DateHeure, DatesOutOfRangeAreBroughtToTheNearestEnd) {
    // Not-a-number becomes day 0, while values that are too large or infinite stop at the nearest
    // limit, so later conversions to integers stay in range.
    EXPECT_EQ(JourEntier(std::nan("")), 0);
    EXPECT_EQ(JourEntier(1e300), JourEntier(EncodeDate(9999, 12, 31)));
    EXPECT_EQ(JourEntier(-1e300), JourEntier(EncodeDate(1, 1, 1)));
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", std::nan("")), u"30/12/1899 00:00"_s);
    EXPECT_EQ(FormatDateTime(u"dd mmmm yyyy", 1e300), u"31 décembre 9999"_s);
    EXPECT_EQ(DayOfWeek(std::numeric_limits<double>::infinity()), DayOfWeek(EncodeDate(9999, 12, 31)));
}
