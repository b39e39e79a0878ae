/*
 * Checks a duration type that holds a number of days as a double, with NaN and the infinities as
 * possible values. Whole units are reached by scaling and rounding, which is why most tests
 * compare minutes and not raw doubles. Three formatters turn durations into text and back. Their
 * TryChaineEnDuree returns an error object, or null on success, so EXPECT_FALSE on its result
 * means that the text was read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/types/Duree.h"

using namespace orv;

namespace {

constexpr double InfiniDuree = std::numeric_limits<double>::infinity();

TypeDuree Minutes(double m) {
    // A day has 1440 minutes, so 90 minutes are stored as 0.0625.
    return TypeDuree(m / 1440);
}

TEST(Duree, ArithmeticComparisonAndDiv) {
    const TypeDuree a(1.5), b(0.5);
    EXPECT_EQ(a + b, 2.0);
    EXPECT_EQ(a - b, TypeDuree(1.0));
    EXPECT_EQ(-a, -1.5);
    EXPECT_EQ(a * 2.0, 3.0);
    EXPECT_EQ(2.0 * a, 3.0);
    EXPECT_DOUBLE_EQ(a / b, 3.0);
    EXPECT_EQ(a / 3.0, 0.5);
    EXPECT_EQ(3.0 / a, 2.0);
    EXPECT_DOUBLE_EQ(TDateTime(45000.25) + b, 45000.75);
    EXPECT_TRUE(b < a && a > b && a >= a && b <= 0.5 && 0.5 == b && 1.0 != a);
    EXPECT_EQ(Div(TypeDuree(7), TypeDuree(2)), 3);
    // Div rounds down and not towards zero: -7 / 2 is -3.5 and gives -4. With a zero divisor the
    // answer is PlusInfini, even for the negative dividend on the next line.
    EXPECT_EQ(Div(TypeDuree(-7), TypeDuree(2)), -4);
    EXPECT_EQ(Div(TypeDuree(-7), TypeDuree(0)), TMethodesMathematique::PlusInfini);
    TypeDuree c = a;
    c.Inc(b);
    c.Dec(TypeDuree(0.25));
    EXPECT_EQ(c, 1.75);
    EXPECT_TRUE(TypeDuree(InfiniDuree).EstInfinie());
    EXPECT_TRUE(TypeDuree(std::nan("")).EstNAN());
}

TEST(Duree, ComparerTakesIdenticalBytesAsEqualNaNIncluded) {
    const double nan = std::nan("");
    const double un = 1, deux = 2;
    // An ordinary == is false between two NaN values. Comparing the bytes first lets a NaN equal
    // itself, so an unchanged record does not look different.
    EXPECT_EQ(ComparerDurees(&nan, &nan), 0);
    EXPECT_EQ(ComparerDurees(&un, &deux), -1);
    EXPECT_EQ(ComparerDurees(&deux, &un), 1);
    EXPECT_EQ(ComparerDurees(&nan, &un), -1);
    EXPECT_EQ(TComparerDuree().GetComparateur(), &ComparerDurees);
    // The pointer only selects the description by its type. Generic code that goes through the
    // description must reach the same comparer.
    EXPECT_EQ(orvTypeDesc(static_cast<TypeDuree*>(nullptr)).Ops.Comparer, &ComparerDurees);
}

TEST(Duree, MinutesMoveToHundredthsOfAnHourAndBack) {
    struct Cas {
        int minutes, centiemes;
    };
    // One minute is 100 / 60, about 1.67 hundredths, rounded to the nearest: 1 gives 2, 3 gives 5,
    // 4 gives 6.67 and so 7. Going back, 2 hundredths are 1.2 minutes and round to 1. The step is
    // larger than one, so no two minutes share a value and the round trip loses nothing.
    for (Cas c : {Cas{0, 0}, Cas{1, 2}, Cas{2, 3}, Cas{3, 5}, Cas{4, 7}, Cas{5, 8}, Cas{6, 10}, Cas{60, 100},
                  Cas{90, 150}, Cas{-1, -2}, Cas{-3, -5}, Cas{1441, 2402}}) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(DureeEnCentiemesDHeure(Minutes(c.minutes)), c.centiemes);
        // The integer and the double argument are both tried, as they must lead to the same
        // minute.
        EXPECT_EQ(DureeVersEntier(CentiemesDHeureEnDuree(c.centiemes), 1440), c.minutes);
        EXPECT_EQ(DureeVersEntier(CentiemesDHeureEnDuree(double(c.centiemes)), 1440), c.minutes);
    }
    EXPECT_TRUE(VersGrilleCentiemes(TypeDuree(std::nan(""))).EstNAN());
    EXPECT_EQ(VersGrilleCentiemes(TypeDuree(400000)), 400000.0);  // beyond the range: unchanged
    // 1e10 days are 1.44e13 minutes, far beyond 32 bits, so the result is held at PlusInfini and
    // does not wrap.
    EXPECT_EQ(DureeVersEntier(TypeDuree(1e10), 1440), TMethodesMathematique::PlusInfini);
    EXPECT_EQ(EntierVersDuree(90, 1440), Minutes(90));
}

TEST(Duree, HoursAndMinutesText) {
    // The arguments are the hour separator, the minutes unit and the thousands separator. An empty
    // unit gives "1h30", where "min" gives "2h05min".
    const TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), u" "_qs);
    struct Cas {
        double minutes;
        const char16_t* texte;
    };
    // Minutes take two digits, the sign is followed by a space and hours are grouped by three.
    // 1250 × 60 minutes therefore read "1 250h00".
    for (Cas c : {Cas{90, u"1h30"}, Cas{-90, u"- 1h30"}, Cas{1250 * 60, u"1 250h00"}, Cas{5, u"0h05"},
                  Cas{1234567 * 60.0, u"1 234 567h00"}}) {
        EXPECT_EQ(f.DureeEnChaine(Minutes(c.minutes)), QString::fromUtf16(c.texte));
        TypeDuree relue;
        // What the formatter writes must be readable by the same formatter, thousands separators
        // and sign included.
        EXPECT_FALSE(f.TryChaineEnDuree(f.DureeEnChaine(Minutes(c.minutes)), relue)) << c.minutes;
        EXPECT_EQ(DureeVersEntier(relue, 1440), int32_t(c.minutes));
    }
    // NaN and infinity have no text in this format. The empty text they give does not read back,
    // since "" is an error in the test below.
    EXPECT_EQ(f.DureeEnChaine(TypeDuree(std::nan(""))), u"");
    EXPECT_EQ(f.DureeEnChaine(TypeDuree(InfiniDuree)), u"");

    const TFormateurDureeEnHeuresEtMinutes g(u"h"_qs, u"min"_qs, QString());
    EXPECT_EQ(g.DureeEnChaine(Minutes(125)), u"2h05min");
}

TEST(Duree, ReadingHoursAndMinutes) {
    const TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), u" "_qs);
    struct Cas {
        const char16_t* texte;
        double minutes;
    };
    // Spaces, parentheses and the case of the separator do not matter. A number alone counts as
    // minutes: "45" is 45 minutes and not 45 hours.
    for (Cas c : {Cas{u"1h30", 90}, Cas{u" ( - 1 H 30 ) ", -90}, Cas{u"45", 45}, Cas{u"2h", 120},
                  Cas{u"1 250h00", 75000}, Cas{u"+-3h", 180}}) {
        TypeDuree d;
        EXPECT_FALSE(f.TryChaineEnDuree(QStringView(c.texte), d))
            << QString::fromUtf16(c.texte).toStdString();
        EXPECT_EQ(DureeVersEntier(d, 1440), int32_t(c.minutes)) << QString::fromUtf16(c.texte).toStdString();
    }
    struct Erreur {
        const char16_t* texte;
        const char16_t* message;
    };
    const TFormateurDureeEnHeuresEtMinutes m(u"h"_qs, u"min"_qs, QString());
    // Minutes stop at 59 once hours are given, hence the refusal of 75. The thousands separator is
    // accepted in hours, as in "1 250h00", but not in a number alone.
    for (Erreur e : {
             Erreur{u"12h75",
                    u"Impossible de convertir en durée la chaîne \"12h75\". Nombre de minutes incorrect "
                    u"\"75\"."},
             Erreur{u"30 12h", u"Impossible de convertir en durée la chaîne \"30 12h\"."},
             Erreur{u"1h 2h", u"Impossible de convertir en durée la chaîne \"1h 2h\"."},
             Erreur{u"", u"Impossible de convertir en durée la chaîne \"\"."},
             Erreur{u"(1h) 30",
                    u"Impossible de convertir en durée la chaîne \"(1h) 30\". "
                    u"Caractère inattendu \"3\" après \"(1h) \"."},
             Erreur{u"1 250",
                    u"Impossible de convertir en durée la chaîne \"1 250\". "
                    u"Caractère inattendu \" \" après \"1\"."},
             Erreur{u"1hh30",
                    u"Impossible de convertir en durée la chaîne \"1hh30\". "
                    u"Séparateur horaire inconnu \"hh\" au lieu de \"h\"."},
         }) {
        // Starts at 1 so that the final check proves that a failure overwrites the result with
        // NaN.
        TypeDuree d(1);
        Ref<IErreur> erreur = f.TryChaineEnDuree(QStringView(e.texte), d);
        // ASSERT ends the test here, because the next line dereferences the error.
        ASSERT_TRUE(erreur) << QString::fromUtf16(e.texte).toStdString();
        EXPECT_EQ(erreur->GetMessage(), QString::fromUtf16(e.message));
        EXPECT_TRUE(d.EstNAN());
    }
    TypeDuree d;
    // The letters after a number are read as one unit, so "hmin" is reported whole and not split
    // into "h" and "min".
    Ref<IErreur> erreur = m.TryChaineEnDuree(u"3hmin", d);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(),
              u"Impossible de convertir en durée la chaîne \"3hmin\". Unité inconnue \"hmin\", "
              u"les unités connues sont \"h\" et \"min\".");
    EXPECT_FALSE(m.TryChaineEnDuree(u"1h20min", d));
    EXPECT_EQ(DureeVersEntier(d, 1440), 80);

    // The same bad text goes through the two other entry points: one raises, the other returns the
    // default it was given.
    EXPECT_THROW(f.ChaineEnDuree(u"12h75"), Exception);
    EXPECT_EQ(f.ChaineEnDureeDef(u"12h75", TypeDuree(2)), 2.0);
}

TEST(Duree, DecimalHoursText) {
    const TFormateurDureeEnNombreDecimalDHeures f;
    // Writing uses a comma and two decimals, while reading accepts either a comma or a point:
    // "2.25" is 2.25 × 60 = 135 minutes.
    EXPECT_EQ(f.DureeEnChaine(Minutes(90)), u"1,50");
    EXPECT_EQ(f.DureeEnChaine(TypeDuree(std::nan(""))), u"");
    TypeDuree d;
    EXPECT_FALSE(f.TryChaineEnDuree(u"1,5", d));
    EXPECT_EQ(DureeVersEntier(d, 1440), 90);
    EXPECT_FALSE(f.TryChaineEnDuree(u"2.25", d));
    EXPECT_EQ(DureeVersEntier(d, 1440), 135);
    EXPECT_TRUE(f.TryChaineEnDuree(u"deux", d));
    EXPECT_TRUE(d.EstNAN());
}

TEST(Duree, DebuggingText) {
    const TFormateurDureePourDebogage f;
    struct Cas {
        double jours;
        const char16_t* texte;
    };
    // The number of days comes first, then the same duration in units after "soit"; zero, NaN and
    // the infinities have no such second part. In the last case 3661.5 seconds are 1 hour, 1
    // minute, 1 second and 500 milliseconds.
    for (Cas c : {Cas{1.5, u"1.5 soit 1 jour 12 heures"}, Cas{std::nan(""), u"NAN"},
                  Cas{InfiniDuree, u"+ infini"}, Cas{-InfiniDuree, u"- infini"}, Cas{0, u"0"},
                  Cas{-2.0, u"-2 soit - 2 jours"}, Cas{1.0 / 1440, u"0.000694444444444444 soit 1 minute"},
                  Cas{(3600 + 61.5) / 86400.0,
                      u"0.0423784722222222 soit 1 heure 1 minute 1 seconde 500 milli-secondes"}}) {
        EXPECT_EQ(f.DureeEnChaine(TypeDuree(c.jours)), QString::fromUtf16(c.texte));
    }
    TypeDuree d;
    EXPECT_FALSE(f.TryChaineEnDuree(u"1.5 soit 1 jour 12 heures", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_FALSE(f.TryChaineEnDuree(u"- infini", d));
    EXPECT_EQ(d, -InfiniDuree);
    // NAN is a valid input here, so a NaN result does not show that reading failed. Only the
    // returned error does.
    EXPECT_FALSE(f.TryChaineEnDuree(u"NAN", d));
    EXPECT_TRUE(d.EstNAN());
    EXPECT_TRUE(f.TryChaineEnDuree(u"n'importe", d));
}

}  // namespace
