/*
 * Checks the conversions between text and simple values: delimited fields, integers, booleans,
 * dates, week sets, bit fields, alignments, font styles and colours. The Decode functions work on
 * a text passed by reference and remove the field they read, so successive calls walk through a
 * line. They report failure by their result, whereas the StringTo functions either fall back on a
 * default value or raise EConvertError, depending on the type.
 */
#include <gtest/gtest.h>

#include <QString>

#include "foundation/runtime/Exception.h"
#include "foundation/types/ConversionChaine.h"

using namespace orv;

using C = TMethodesConversionChaine;

TEST(ConversionChaine, DecodeTexteYieldsFieldsOneAfterTheOther) {
    // Each call returns what precedes the separator and removes both from t. When no separator is
    // left, the rest is returned and t becomes empty.
    QString t = u"a;b;c"_qs;
    EXPECT_EQ(C::DecodeTexte(t, u";"), u"a");
    EXPECT_EQ(t, u"b;c");
    EXPECT_EQ(C::DecodeTexte(t, u";"), u"b");
    EXPECT_EQ(C::DecodeTexte(t, u";"), u"c");
    EXPECT_EQ(t, u"");

    // A partial match of the separator is part of the field.
    t = u"a:b::c"_qs;
    EXPECT_EQ(C::DecodeTexte(t, u"::"), u"a:b");
    EXPECT_EQ(t, u"c");

    // An empty separator answers the whole text and keeps it.
    t = u"a;b"_qs;
    // Since t never shrinks here, a caller that loops until the text is empty would not end with
    // an empty separator.
    EXPECT_EQ(C::DecodeTexte(t, u""), u"a;b");
    EXPECT_EQ(t, u"a;b");

    // The scan stops at a NUL character: what lies after it is not searched.
    t = QString::fromUtf16(u"ab\0c;d", 6);
    // The length 6 is given explicitly because the NUL would otherwise end the literal. The
    // separator lies behind the NUL, so the whole text is one field.
    EXPECT_EQ(C::DecodeTexte(t, u";"), QString::fromUtf16(u"ab\0c;d", 6));
    EXPECT_EQ(t, u"");
    t = QString::fromUtf16(u"x;y\0z", 5);
    // The separator comes before the NUL this time, so the split takes place and the remainder
    // keeps the NUL with what follows it.
    EXPECT_EQ(C::DecodeTexte(t, u";"), u"x");
    EXPECT_EQ(t, QString::fromUtf16(u"y\0z", 3));
}

TEST(ConversionChaine, TypedDecodersConsumeTheFieldAndAnswerWhetherItConverted) {
    // Each row gives the field, then the expected success and value for the signed and the
    // unsigned decoder. A leading space or plus sign is accepted, a trailing space is not.
    const struct {
        const char16_t* champ;
        bool entierOk;
        int32_t entier;
        bool cardinalOk;
        uint32_t cardinal;
    } cas[] = {
        {u"12", true, 12, true, 12},
        {u" +12", true, 12, true, 12},
        {u"12 ", false, 0, false, 0},
        {u"-5", true, -5, false, 0},
        {u"2147483647", true, 2147483647, true, 2147483647u},
        {u"-2147483648", true, INT32_MIN, false, 0},
        {u"2147483648", false, 0, true, 2147483648u},  // the whole unsigned range
        {u"4294967295", false, 0, true, 4294967295u},
        {u"4294967296", false, 0, false, 0},
        {u"99999999999999999999999", false, 0, false, 0},
        {u"", false, 0, false, 0},
        {u"12a", false, 0, false, 0},
        {u"-", false, 0, false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.champ).toStdString());
        QString t = QString::fromUtf16(c.champ).append(u";suite");
        // 77 is a marker: after a failed conversion the output variable must still hold it.
        int32_t i = 77;
        EXPECT_EQ(C::DecodeInteger(t, u";", i), c.entierOk);
        EXPECT_EQ(i, c.entierOk ? c.entier : 77);
        // The field is removed even when it does not convert, so the next call starts on "suite"
        // and not on the bad field again.
        EXPECT_EQ(t, u"suite");

        t = QString::fromUtf16(c.champ).append(u";suite");
        uint32_t n = 77;
        EXPECT_EQ(C::DecodeCardinal(t, u";", n), c.cardinalOk);
        EXPECT_EQ(n, c.cardinalOk ? c.cardinal : 77u);
        EXPECT_EQ(t, u"suite");
    }

    QString t = u"TRUE|0|False|oui|x"_qs;
    bool b = false;
    EXPECT_TRUE(C::DecodeBoolean(t, u"|", b) && b);
    EXPECT_TRUE(C::DecodeBoolean(t, u"|", b) && !b);
    // Set to true first, so that reading "False" has a visible effect.
    b = true;
    EXPECT_TRUE(C::DecodeBoolean(t, u"|", b) && !b);
    EXPECT_FALSE(C::DecodeBoolean(t, u"|", b));
    EXPECT_FALSE(b);
    QString s;
    // "oui" was refused but still consumed, which is why the next field read is "x".
    EXPECT_TRUE(C::DecodeString(t, u"|", s));
    EXPECT_EQ(s, u"x");
    EXPECT_EQ(t, u"");
}

TEST(ConversionChaine, BooleansAndCardinalsHaveTheirTextForms) {
    EXPECT_EQ(C::StrBoolean(true), u"vrai");
    EXPECT_EQ(C::BooleanToString(false), u"faux");
    for (const char16_t* vrai : {u"1", u"true", u"TRUE", u"Vrai", u"vrai"})
        EXPECT_TRUE(C::StringToBoolean(vrai));
    // There is no error result here: an unknown word counts as false, and so does "vrai " because
    // the trailing space is not trimmed.
    for (const char16_t* faux : {u"0", u"", u"faux", u"oui", u"2", u"vrai "})
        EXPECT_FALSE(C::StringToBoolean(faux));

    // The second argument is a minimum width filled with zeros: 7 becomes "07", while 123 is not
    // cut to two digits.
    EXPECT_EQ(C::CardinalToString(7, 2), u"07");
    EXPECT_EQ(C::CardinalToString(123, 2), u"123");
    EXPECT_EQ(C::StrCardinal(0, 0), u"0");
    // Every Cardinal comes back from its text.
    EXPECT_EQ(C::StringToCardinal(C::CardinalToString(4000000000u)), 4000000000u);
    EXPECT_EQ(C::StringToCardinal(u"0042"), 42u);
    // Bad text gives 0, which a caller cannot tell from a real "0"; DecodeCardinal does report the
    // failure.
    for (const char16_t* mauvais : {u"", u"abc", u"-5", u"4294967296", u"1.5"})
        EXPECT_EQ(C::StringToCardinal(mauvais), 0u) << QString::fromUtf16(mauvais).toStdString();
}

TEST(ConversionChaine, DatesWithAnOptionalTimeRoundTrip) {
    const TDateTime mars = EncodeDate(2013, 3, 5);
    const TDateTime apresMidi = mars + EncodeTime(14, 30, 0, 0);
    // A time of midnight is left out even when the time is asked for, so the text is the date
    // alone.
    EXPECT_EQ(C::TDateTimeToString(mars, true), u"05/03/2013");
    EXPECT_EQ(C::TDateTimeToString(apresMidi, true), u"05/03/2013 14:30:00");
    EXPECT_EQ(C::TDateTimeToString(apresMidi, false), u"05/03/2013");
    // Year 5 lies before day zero of TDateTime, so the day number is negative and
    // ComposerDateHeure joins date and time, where a plain sum is enough for apresMidi.
    EXPECT_EQ(C::TDateTimeToString(ComposerDateHeure(EncodeDate(5, 1, 2), EncodeTime(1, 2, 3, 0)), true),
              u"02/01/05 01:02:03");

    EXPECT_DOUBLE_EQ(C::StringToTDateTime(u"05.03.2013 14:30:00", true), apresMidi);
    EXPECT_DOUBLE_EQ(C::StringToTDateTime(u"05/03/2013 14:30:00", false), mars);
    EXPECT_DOUBLE_EQ(C::StringToTDateTime(u"5/3/2013", true), mars);
    // Missing minutes and seconds count as zero.
    EXPECT_DOUBLE_EQ(C::StringToTDateTime(u"05/03/2013 14", true), mars + EncodeTime(14, 0, 0, 0));
    EXPECT_DOUBLE_EQ(C::StringToTDateTime(C::TDateTimeToString(apresMidi, true), true), apresMidi);
    // Before 30 December 1899 the time of day still counts forward.
    const TDateTime ancien = C::StringToTDateTime(u"01/01/1800 06:00:00", true);
    // A negative date keeps its time as a fraction going away from zero: 06:00 on day -10 is
    // -10.25. A plain sum would give -9.75, which reads as 18:00 on day -9.
    EXPECT_EQ(C::TDateTimeToString(ancien, true), u"01/01/1800 06:00:00");

    // "05/13/2013" is refused, not read as month then day, and an hour of 25 does not carry over
    // into the next day.
    for (const char16_t* mauvais : {u"31/02/2013", u"", u"texte", u"05/03/2013 25:00:00", u"05/13/2013"})
        EXPECT_THROW(C::StringToTDateTime(mauvais, true), EConvertError)
            << QString::fromUtf16(mauvais).toStdString();
}

TEST(ConversionChaine, WeekSetsAndBitFieldsAreStringsOfZerosAndOnes) {
    TypeDomaine d;
    d.AjouterSemaine(1);
    d.AjouterSemaine(3);
    d.AjouterSemaine(52);
    const QString texte = C::TypeDomaineToString(d);
    // Week n is the character at index n - 1: "101" covers weeks 1 to 3, 48 zeros cover weeks 4 to
    // 51, and the last 1 is week 52.
    EXPECT_EQ(texte, QStringLiteral("101") + QString(48, u'0') + QStringLiteral("1"));
    EXPECT_EQ(C::StringToTypeDomaine(texte), d);
    EXPECT_EQ(C::TypeDomaineToString(cDomaineVide), QString(52, u'0'));

    // A short text leaves the missing weeks out; characters past 52 are ignored.
    TypeDomaine court;
    court.AjouterSemaine(2);
    EXPECT_EQ(C::StringToTypeDomaine(u"01"), court);
    EXPECT_EQ(C::StringToTypeDomaine(QString(60, u'1')), cDomainePlein);
    // A character other than 1 leaves its week out without raising, so only week 2 is set here.
    EXPECT_EQ(C::StringToTypeDomaine(u"x1X"), court);

    EXPECT_EQ(C::TypeChampsDeBitsToString({}), u"");
    EXPECT_EQ(C::TypeChampsDeBitsToString({true, false, false, true}), u"1001");
}

TEST(ConversionChaine, AlignmentsFontStylesAndColoursHaveTheirNames) {
    EXPECT_EQ(C::TAlignmentToString(TAlignment::taCenter), u"taCenter");
    EXPECT_EQ(C::TAlignmentToString(TAlignment::taRightJustify), u"taRightJustify");
    // 7 is none of the named alignments and falls back on taLeftJustify, as does a name written in
    // the wrong case when reading.
    EXPECT_EQ(C::TAlignmentToString(TAlignment(7)), u"taLeftJustify");
    EXPECT_EQ(C::StringToTAlignment(u"taRightJustify"), TAlignment::taRightJustify);
    EXPECT_EQ(C::StringToTAlignment(u"taCenter"), TAlignment::taCenter);
    EXPECT_EQ(C::StringToTAlignment(u"tacenter"), TAlignment::taLeftJustify);

    using enum TFontStyle;
    // The names come out in a fixed order with no separator, whatever the order in which the set
    // was filled.
    EXPECT_EQ(C::TFontStylesToString({fsUnderline, fsBold}), u"fsBoldfsUnderline");
    EXPECT_EQ(C::TFontStylesToString({}), u"");
    EXPECT_EQ(C::StringToTFontStyles(u"fsBoldfsUnderline"), TFontStyles({fsBold, fsUnderline}));
    // The names are looked for inside the text, so brackets, commas and order do not matter, but
    // case does.
    EXPECT_EQ(C::StringToTFontStyles(u"[fsStrikeOut, fsItalic]"), TFontStyles({fsItalic, fsStrikeOut}));
    EXPECT_TRUE(C::StringToTFontStyles(u"fsbold").EstVide());

    // TColor keeps red in its low byte, while the text puts red first: 0x0080FF has red FF, green
    // 80 and blue 00, hence "#FF8000".
    const TColor rouge = 0x0000FF, orange = 0x0080FF;
    EXPECT_EQ(C::TColorToString(rouge), u"#FF0000");
    EXPECT_EQ(C::StringToTColor(u"#FF0000"), rouge);
    EXPECT_EQ(C::TColorToString(orange), u"#FF8000");
    EXPECT_EQ(C::StringToTColor(u"#ff8000"), orange);
    EXPECT_EQ(C::StringToTColor(C::TColorToString(0x123456)), 0x123456);
    EXPECT_EQ(C::TColorToString(TColor(0xFF00000F)), u"#0F0000");  // the high byte is no colour
    // The last two have six characters after the '#', so a check on length alone would let the
    // space or the sign through.
    for (const char16_t* mauvais : {u"#GG0000", u"#FF 000", u"#-10000"})
        EXPECT_THROW(C::StringToTColor(mauvais), EConvertError) << QString::fromUtf16(mauvais).toStdString();
}
