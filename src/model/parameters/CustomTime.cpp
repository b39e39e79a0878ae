/*
 * Converts durations between minutes, centihours, seconds and fractions of a day, and writes or
 * reads them as text. Nothing is stored between calls, but the decimal separator is read from the
 * locale settings at each use, so decimal texts depend on them. The writers work on the absolute
 * value in 64 bits, split it into hours and a rest below one hour, and put the "-" in front last.
 * The text readers mirror this: they gather digits, ignore other characters and look for a "-"
 * anywhere. The field checks at the end rewrite the typed text in place.
 */
#include "model/parameters/CustomTime.h"

#include <cmath>
#include <cstdlib>

#include "foundation/runtime/Assertions.h"
#include "platform/Locale.h"

namespace orv {

namespace {

QString DeuxChiffres(int64_t AValeur) {
    return QStringLiteral("%1").arg(AValeur, 2, 10, QChar(u'0'));
}

// The digits of a text as a number, anything else ignored; 0 without digits.
int64_t Chiffres(QStringView ATexte) {
    // Once n has nine significant digits the rest are dropped, which keeps the callers' products
    // by 60 or 100 within int64_t.
    int64_t n = 0;
    for (QChar c : ATexte)
        if (c.isDigit() && n < 100000000) n = n * 10 + (c.unicode() - u'0');
    return n;
}

// A blank goes in wherever the digits still to come are a multiple of three: 1234567 gives "1 234
// 567". AValeur must not be negative, as a "-" would be counted as a digit.
QString GrouperParMilliers(int64_t AValeur) {
    QString chiffres = QString::number(AValeur), out;
    const qsizetype n = chiffres.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u' ';
        out += chiffres[i];
    }
    return out;
}

// A number drawn with a picture (see FormaterHeure).
QString DessinerNombre(int64_t ANombre, QStringView AImage) {
    // Digits leave n from the right while the text grows to the left. 125 with "00" takes 5, then
    // 2, and the closing loop adds the 1 left over: "125"; 5 with "00" gives "05".
    QString out;
    int64_t n = ANombre;
    const auto chiffre = [&n]() {
        const QChar c(u'0' + int(n % 10));
        n /= 10;
        return c;
    };
    for (qsizetype i = AImage.size() - 1; i >= 0; --i) {
        const QChar c = AImage[i];
        if (c == u'0') {
            out.prepend(chiffre());
        } else if (c == u'#') {
            if (n == 0)
                out.prepend(u' ');
            else
                out.prepend(chiffre());
        } else if (c == u'*') {
            // Moving i to the leftmost "*" skips the other stars and whatever stands between them,
            // so 0 drawn with "*" gives an empty text.
            if (n != 0)
                out.prepend(chiffre());
            else
                i = AImage.indexOf(u'*');  // on left of the first "*"
        } else if (c == u'[') {
        } else if (c == u']') {
            // When digits remain, the part between the brackets is drawn like the rest and the
            // brackets themselves write nothing.
            if (n != 0) continue;
            int profondeur = 1;
            // The depth lets optional parts nest. A part with no opening bracket runs off the left
            // end, leaving i at 0 after the correction below, and the outer loop then stops.
            while (--i >= 0 && profondeur > 0) {
                if (AImage[i] == u']')
                    ++profondeur;
                else if (AImage[i] == u'[')
                    --profondeur;
            }
            ++i;  // the loop's own step passes the "["
        } else {
            out.prepend(c);
        }
    }
    while (n != 0) out.prepend(chiffre());
    return out;
}

}  // namespace

QChar TCustomTime::SeparateurCentiemes() {
    return FormatSettings().DecimalSeparator;
}

// With "h" as the hour character this is ".", which is how StringToMinute comes to read "9.30" as
// 570.
QChar TCustomTime::SeparateurHeureEtranger() {
    return CaractereHeure == u'h' ? QChar(u'.') : QChar(u'h');
}

// From 24 hours on AMinutes is not looked at: 24:30 gives 1.0 just as 24:00 does.
TDateTime TCustomTime::EncoderHeures(uint16_t AHeures, uint16_t AMinutes) {
    if (AHeures > 23) return 1.0;
    return EncodeTime(AHeures, AMinutes, 0, 0);
}

// The remainder by 60 can't reach 60, so the encoding doesn't raise for the minutes. 570 gives
// 9:30, and 1440 gives 24 hours, hence 1.0.
TDateTime TCustomTime::MinutesEnDateTime(int32_t AMinutes) {
    ORV_REQUIRE(0 <= AMinutes);
    return EncoderHeures(uint16_t(AMinutes / 60), uint16_t(AMinutes % 60));
}

// Seconds are dropped, not rounded: 9:30:59 gives 570.
int32_t TCustomTime::DateTimeEnMinutes(TDateTime ADateTime) {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(ADateTime, h, m, s, ms);
    return h * 60 + m;
}

// Whole hours are converted apart, so only the rest is rounded, by adding half the divisor: 133
// gives 60 + (33 * 60 + 50) / 100 = 80. The absolute value is taken in 64 bits because the lowest
// int32_t has no positive counterpart.
int32_t TCustomTime::CentihourToMinute(int32_t ACentihours) {
    const int64_t a = std::llabs(int64_t(ACentihours));
    const int64_t m = a / 100 * 60 + (a % 100 * 60 + 50) / 100;
    return int32_t(ACentihours < 0 ? -m : m);
}

// 20 minutes give (2000 + 30) / 60 = 33. A centihour is only 0.6 minute, so CentihourToMinute
// finds the same minutes again; the other way round loses precision, 1 centihour becoming 1 minute
// and then 2 centihours.
int32_t TCustomTime::MinuteToCentihour(int32_t AMinutes) {
    const int64_t a = std::llabs(int64_t(AMinutes));
    const int64_t c = a / 60 * 100 + (a % 60 * 100 + 30) / 60;
    return int32_t(AMinutes < 0 ? -c : c);
}

// The result is already rounded to hundredths: 20 minutes give 0.33.
double TCustomTime::MinuteToHour(int32_t AMinutes) {
    return MinuteToCentihour(AMinutes) / 100.0;
}

// The sign is added apart because a zero hour can't carry it: -30 gives "-0h30".
QString TCustomTime::MinuteToString(int32_t AMinutes) {
    const int64_t a = std::llabs(int64_t(AMinutes));
    QString s = QString::number(a / 60) + CaractereHeure + DeuxChiffres(a % 60);
    if (AMinutes < 0) s.prepend(u'-');
    return s;
}

int32_t TCustomTime::StringToMinute(QStringView AChaine) {
    qsizetype pos = AChaine.indexOf(CaractereHeure, 0, Qt::CaseInsensitive);
    if (pos < 0) pos = AChaine.indexOf(SeparateurHeureEtranger());
    int64_t minutes;
    // A separator in first place counts as none, so "h30" is 30 minutes. Digits after the
    // separator are a plain number of minutes: "9h5" is 545, not 9h50.
    if (pos < 1) {
        minutes = Chiffres(AChaine);
    } else {
        minutes = Chiffres(AChaine.left(pos)) * 60 + Chiffres(AChaine.mid(pos + 1));
    }
    return int32_t(AChaine.contains(u'-') ? -minutes : minutes);
}

int32_t TCustomTime::StringToCentihour(QStringView AChaine) {
    const qsizetype pos = AChaine.indexOf(SeparateurCentiemes());
    int64_t c;
    if (pos < 0) {
        c = Chiffres(AChaine) * 100;
    } else {
        // The decimals are hundredths: "5" is 50, a third decimal is dropped.
        QString decimales;
        for (QChar ch : AChaine.mid(pos + 1))
            if (ch.isDigit() && decimales.size() < 2) decimales += ch;
        while (decimales.size() < 2) decimales += u'0';
        // An empty left part counts as 0 hours, so a text that starts with the separator and "5"
        // gives 50.
        c = Chiffres(AChaine.left(pos)) * 100 + decimales.toInt();
    }
    return int32_t(AChaine.contains(u'-') ? -c : c);
}

QString TCustomTime::CentihourToString(int32_t ACentihours, bool AMinimiser) {
    const int64_t a = std::llabs(int64_t(ACentihours));
    QString s = QString::number(a / 100);
    const int64_t centiemes = a % 100;
    if (!AMinimiser) {
        s += SeparateurCentiemes() + DeuxChiffres(centiemes);
    } else if (centiemes != 0) {
        QString d = DeuxChiffres(centiemes);
        // Removing one zero is enough, since 00 was excluded above: 150 ends in "5", while 105
        // keeps "05".
        if (d.endsWith(u'0')) d.chop(1);
        s += SeparateurCentiemes() + d;
    }
    if (ACentihours < 0) s.prepend(u'-');
    return s;
}

QString TCustomTime::HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat, QChar ACarSepar) {
    const int64_t a = std::llabs(int64_t(AHeureCentieme));
    const int64_t heures = a / 100;
    const int64_t centiemes = a % 100;
    QString s = QString::number(heures);
    if (AFormat)
        s += AEnCentiemes ? SeparateurCentiemes() : (ACarSepar.isNull() ? CaractereHeure : ACarSepar);
    // No carry into the hours is needed: the largest rest, 99, gives (5940 + 50) / 100 = 59
    // minutes.
    const int64_t partie = AEnCentiemes ? centiemes : (centiemes * 60 + 50) / 100;
    s += DeuxChiffres(partie);
    const bool zeroEnMinutes = !AEnCentiemes && heures == 0 && partie == 0;
    if (AHeureCentieme < 0 && !zeroEnMinutes) s.prepend(u'-');
    return s;
}

// Minutes survive the detour through centihours: 20 becomes 33, which HeureEnChaine rounds back to
// "0h20".
QString TCustomTime::DureeEnChaineSelonFormat(int32_t ADuree, bool ADureeEnCentieme, bool AFormatCentieme) {
    return HeureEnChaine(ADureeEnCentieme ? ADuree : MinuteToCentihour(ADuree), AFormatCentieme, true);
}

void TCustomTime::TempsEnChaine(int64_t ASecondes, const QString& ARemplissage, bool AEnCentiemes,
                                bool AAvecMn, QString& AChaine, QChar ACaracHeure, bool AAvecSepMilliers) {
    const int64_t a = ASecondes < 0 ? -ASecondes : ASecondes;
    int64_t heures = a / 3600;
    const int64_t reste = a % 3600;
    int64_t partie;
    if (AEnCentiemes) {
        // Rounding can fill the hour: 3599 seconds give 361700 / 3600 = 100 hundredths, which must
        // become one more hour.
        partie = (reste * 100 + 1800) / 3600;
        if (partie == 100) ++heures, partie = 0;
    } else {
        partie = reste / 60;
        // Exactly 30 seconds stay down: 90 seconds give 1 minute, 91 give 2. 3599 reaches 60
        // minutes and is carried to "1h00".
        if (reste % 60 > 30) ++partie;
        if (partie == 60) ++heures, partie = 0;
    }
    QString s = AAvecSepMilliers ? GrouperParMilliers(heures) : QString::number(heures);
    // Tested after the carry, so 9 h 59 min 45 s becomes 10 hours and gets no fill.
    if (heures < 10) s.prepend(ARemplissage);
    if (AEnCentiemes) {
        s += SeparateurCentiemes() + DeuxChiffres(partie);
    } else {
        s += ACaracHeure + DeuxChiffres(partie);
        if (AAvecMn) s += TexteMinutes();
    }
    if (ASecondes < 0) s.prepend(u'-');
    AChaine = s;
}

// Minutes are cut here, unlike in TempsEnChaine: 3599 seconds are 0 hours 59 in hours and minutes.
// Only the hundredths are rounded, with a carry into the hours, and they are drawn with
// AStrFormatM.
QString TCustomTime::FormaterHeure(int64_t ASecondes, TypeFormatHeure AFormat, const QString& ASeparateur,
                                   const QString& AStrFormatH, const QString& AStrFormatM,
                                   const QString& AStrFormatS) {
    const int64_t a = ASecondes < 0 ? -ASecondes : ASecondes;
    int64_t heures = a / 3600;
    const int64_t reste = a % 3600;
    QString s;
    switch (AFormat) {
        case TypeFormatHeure::FH_HeuresMinutesSecondes:
            s = DessinerNombre(heures, AStrFormatH) + ASeparateur + DessinerNombre(reste / 60, AStrFormatM) +
                ASeparateur + DessinerNombre(reste % 60, AStrFormatS);
            break;
        case TypeFormatHeure::FH_HeuresMinutes:
            s = DessinerNombre(heures, AStrFormatH) + ASeparateur + DessinerNombre(reste / 60, AStrFormatM);
            break;
        case TypeFormatHeure::FH_CentiemesHeures: {
            int64_t centiemes = (reste * 100 + 1800) / 3600;
            if (centiemes == 100) ++heures, centiemes = 0;
            s = DessinerNombre(heures, AStrFormatH) +
                (ASeparateur.isEmpty() ? QStringLiteral(",") : ASeparateur) +
                DessinerNombre(centiemes, AStrFormatM);
            break;
        }
    }
    if (ASecondes < 0) s.prepend(u'-');
    return s;
}

QString TCustomTime::DureePlaceEnChaine(bool AEnHeure, int32_t APlacesHeure, int32_t ANbPlaces) {
    if (APlacesHeure < 1) return QString();
    const int64_t k = APlacesHeure;
    // 36 / k is the length of a thousandth of a place in tenths of a second. With 4 places an
    // hour, 6000 gives 6000 * 9 / 10 = 5400 seconds, written "01h30" because of the "0" fill.
    if (AEnHeure) {
        // In 64 bits the product always fits; the 32-bit form divided first when it would not.
        const int64_t produit = int64_t(ANbPlaces) * (36 / k);
        const int64_t secondes =
            produit > INT32_MAX || produit < INT32_MIN ? int64_t(ANbPlaces / 10) * (36 / k) : produit / 10;
        QString s;
        TempsEnChaine(secondes, QStringLiteral("0"), false, false, s);
        return s;
    }
    // An hour is k * 1000 thousandths of a place and a hundredth of an hour is k * 10. With k = 4,
    // 6000 leaves 1 hour and 2000, which is 50 hundredths.
    const int64_t a = std::llabs(int64_t(ANbPlaces));
    int64_t heures = a / (k * 1000);
    const int64_t r = a % (k * 1000);
    int64_t centiemes = r / (k * 10);
    // k * 5 is half a hundredth; an exact half stays down. The carry below handles 99 rounded up
    // to 100.
    if (r % (k * 10) > k * 5) ++centiemes;
    if (centiemes == 100) ++heures, centiemes = 0;
    QString s = QString::number(heures) + SeparateurCentiemes() + DeuxChiffres(centiemes);
    if (ANbPlaces < 0) s.prepend(u'-');
    return s;
}

// Rounding to milliseconds comes before the cut to minutes, since a difference of day fractions
// may fall just short of a whole minute and would lose one.
int64_t TCustomTime::DifferenceDateTime(TDateTime AD1, TDateTime AD2) {
    const double ecart = std::fabs(AD1 - AD2);
    return int64_t(std::llround(ecart * MSecsParJour) / 60000);
}

bool TCustomTime::ValideTime(QString& AChaine, QChar AAbreviationHeure) {
    if (AChaine.size() != 5) return false;
    // All changes are made on a copy, so a refused text is left as it was typed.
    QString t = AChaine;
    if (t[2].toLower() != AAbreviationHeure.toLower()) return false;
    const auto blanc = [](QChar c) { return c == u' '; };
    const auto chiffre = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (blanc(t[0]) && blanc(t[1]) && blanc(t[3]) && blanc(t[4])) return false;
    // A lone hour digit typed on the left moves to the units: "9 h3 " becomes " 9h3 ". This must
    // precede the zero filling of t[1], which would otherwise make it 90.
    if (chiffre(t[0]) && blanc(t[1])) {
        t[1] = t[0];
        t[0] = u' ';
    } else if (!blanc(t[0]) && !(t[0] >= u'0' && t[0] <= u'2') && t[1] != u'0') {
        return false;
    }
    if (!blanc(t[0]) && !chiffre(t[0])) return false;
    // Only the tens of the hours may stay blank in the result: "  h 5" becomes " 0h05".
    if (blanc(t[1])) t[1] = u'0';
    if (!chiffre(t[1]) || (t[0] == u'2' && t[1] > u'3')) return false;
    if (blanc(t[3])) t[3] = u'0';
    if (!(t[3] >= u'0' && t[3] <= u'5')) return false;
    if (blanc(t[4])) t[4] = u'0';
    if (!chiffre(t[4])) return false;
    AChaine = t;
    return true;
}

// The third character is not looked at, so a field holding only its hour letter is emptied too,
// and an already empty text gives true.
bool TCustomTime::EmptyTime(QString& AChaine) {
    const auto blanc = [&AChaine](qsizetype i) { return i >= AChaine.size() || AChaine[i] == u' '; };
    if (!(blanc(0) && blanc(1) && blanc(3) && blanc(4))) return false;
    AChaine.clear();
    return true;
}

}  // namespace orv
