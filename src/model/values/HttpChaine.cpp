/*
 * Turns values into the texts exchanged with the web front end and back again, each conversion
 * being a static method that works on its arguments alone, apart from the locale's separators read
 * from FormatSettings. Numbers, years and run bounds are written by one digit writer that fills a
 * local buffer from its end. Sets of cardinals are read into a vector of values first and only
 * then put into the set, and the small front-end set is read through that same path before its own
 * fallback. Alignments, font styles and the 52-character week form are handed on to
 * TMethodesConversionChaine.
 */
#include "model/values/HttpChaine.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// A bracketed or ranged text never makes a set larger than this: the texts come from
// the web, and "[0..4294967295]" must not take the server's memory.
constexpr uint64_t cValeursMaxParTexte = 1u << 20;

// Largest value a small set holds when read from a text (not its capacity, 87).
constexpr uint32_t cMaxLuEnsembleHttp = 80;

// Decimal digits of AValeur, written backwards from AFin; answers the first character.
char16_t* ChiffresDecimaux(uint64_t AValeur, char16_t* AFin) {
    // The test comes after the first digit, so 0 gives "0" and not an empty text.
    do {
        *--AFin = char16_t(u'0' + AValeur % 10);
        AValeur /= 10;
    } while (AValeur != 0);
    return AFin;
}

// Ten characters are enough for the largest value, 4294967295.
void AjouterNombre(QString& ATexte, uint32_t AValeur) {
    char16_t tampon[10];
    char16_t* fin = tampon + 10;
    char16_t* debut = ChiffresDecimaux(AValeur, fin);
    ATexte.append(reinterpret_cast<const QChar*>(debut), fin - debut);
}

// Pads on the left with zeros placed before the sign: 5 negative with ATaille 4 has the two
// characters "-5", so two zeros go in front and the result is "00-5". The buffer holds the 20
// digits of the largest 64-bit value and a sign.
QString NombreComplete(uint64_t AValeurAbsolue, bool ANegatif, uint32_t ATaille) {
    char16_t tampon[21];
    char16_t* fin = tampon + 21;
    char16_t* debut = ChiffresDecimaux(AValeurAbsolue, fin);
    if (ANegatif) *--debut = u'-';
    const qsizetype longueur = fin - debut;
    // ATaille is a minimum width: a longer number is written whole, never cut.
    if (qsizetype(ATaille) <= longueur) return QString(reinterpret_cast<const QChar*>(debut), longueur);
    QString r(qsizetype(ATaille) - longueur, u'0');
    r.append(reinterpret_cast<const QChar*>(debut), longueur);
    return r;
}

// A non-negative 32-bit decimal number and nothing else.
bool LireNombreDecimal(QStringView ATexte, uint32_t& AValeur) {
    // Ten characters at most keep v below 10000000000, so the sum cannot overflow 64 bits before
    // the range test. Leading zeros count towards the ten.
    if (ATexte.isEmpty() || ATexte.size() > 10) return false;
    uint64_t v = 0;
    for (QChar c : ATexte) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > std::numeric_limits<uint32_t>::max()) return false;
    AValeur = uint32_t(v);
    return true;
}

// Reads "[items]" into AValeurs; false at the first unreadable item, the values read
// before it kept.
bool LireCrochets(QStringView AContenu, std::vector<uint32_t>& AValeurs) {
    // "[]" is a valid empty set, whereas an empty item among others is not: "[1,]" keeps 1 and
    // then fails on the empty last item.
    if (AContenu.isEmpty()) return true;
    uint64_t total = 0;
    for (QStringView item : AContenu.tokenize(u',')) {
        const qsizetype pp = item.indexOf(u"..");
        uint32_t a = 0, b = 0;
        if (pp < 0) {
            if (!LireNombreDecimal(item, a)) return false;
            AValeurs.push_back(a);
            ++total;
        } else {
            if (!LireNombreDecimal(item.left(pp), a) || !LireNombreDecimal(item.mid(pp + 2), b)) return false;
            // A reversed range such as "5..2" is skipped without being a fault, and the test also
            // keeps the unsigned subtraction below from wrapping.
            if (b < a) continue;
            total += uint64_t(b) - a + 1;
            // The size is tested before the range is expanded, so "0..4294967295" is refused
            // without a single value being stored.
            if (total > cValeursMaxParTexte) return false;
            // The counter has 64 bits because b may be 4294967295: a 32-bit one would wrap to 0
            // and the loop would never end.
            for (uint64_t v = a; v <= b; ++v) AValeurs.push_back(uint32_t(v));
        }
        if (total > cValeursMaxParTexte) return false;
    }
    return true;
}

// Appends "a" or "a..b" (a run of two or more) after a "," unless first.
void AjouterSuite(QString& ATexte, uint32_t ADebut, uint32_t AFin, bool& APremier) {
    if (!APremier) ATexte += u',';
    APremier = false;
    AjouterNombre(ATexte, ADebut);
    if (AFin > ADebut) {
        ATexte += u"..";
        AjouterNombre(ATexte, AFin);
    }
}

// The piece of AReste before the first ASeparateur (all of it when none); AReste keeps
// what follows. The view form of DecodageInformation, for readers that copy nothing.
QStringView PieceSuivante(QStringView& AReste, QChar ASeparateur) {
    qsizetype p = 0;
    while (p < AReste.size() && AReste[p] != ASeparateur) ++p;
    const QStringView piece = AReste.left(p);
    AReste = p < AReste.size() ? AReste.mid(p + 1) : QStringView();
    return piece;
}

// AValeur is written only on success. Texts the short path cannot take, such as signed or longer
// ones, go to the general reader, and a negative result is refused.
bool LireEntierNonNegatif(QStringView ATexte, int& AValeur) {
    // Plain short digit runs, nearly every date part, need not the general reading.
    if (!ATexte.isEmpty() && ATexte.size() <= 9) {
        // Nine digits at most, so the largest value here, 999999999, fits an int.
        int v = 0;
        qsizetype i = 0;
        for (; i < ATexte.size() && ATexte[i] >= u'0' && ATexte[i] <= u'9'; ++i)
            v = v * 10 + (ATexte[i].unicode() - u'0');
        if (i == ATexte.size()) {
            AValeur = v;
            return true;
        }
    }
    int64_t v = 0;
    if (!TryStrToIntBits(ATexte, 32, v) || v < 0) return false;
    AValeur = int(v);
    return true;
}

// One or two digits without a leading zero, as the short week form needs; ASemaine must stay below
// 100.
char16_t* ChiffresSemaine(char16_t* ASortie, int ASemaine) {
    if (ASemaine >= 10) *ASortie++ = char16_t(u'0' + ASemaine / 10);
    *ASortie++ = char16_t(u'0' + ASemaine % 10);
    return ASortie;
}

// Advances the caller's pointer by exactly two characters. Only the last two digits of AValeur are
// written, and it must not be negative.
void EcrireDeuxChiffres(char16_t*& ASortie, int AValeur) {
    *ASortie++ = char16_t(u'0' + AValeur / 10 % 10);
    *ASortie++ = char16_t(u'0' + AValeur % 10);
}

}  // namespace

// --- Pieces

QString THttpChaine::DecodageInformation(QString& ATexteADecoder, QStringView ASeparateur) {
    // An empty separator is excluded by hand, because indexOf would find it at position 0 and the
    // text would never get shorter.
    const qsizetype p = ASeparateur.isEmpty() ? -1 : ATexteADecoder.indexOf(ASeparateur);
    // The remainder becomes empty here, and also when the separator ends the text: with ";" both
    // "a" and "a;" give "a" and leave nothing, so a caller cannot tell the two apart.
    if (p < 0) return std::exchange(ATexteADecoder, QString());
    QString piece = ATexteADecoder.left(p);
    ATexteADecoder.remove(0, p + ASeparateur.size());
    return piece;
}

bool THttpChaine::DecoderCardinal(QString& ATexteADecoder, QStringView ASeparateur, uint32_t& ACardinal) {
    int64_t v = 0;
    // Read on 64 bits so that the upper half of the unsigned range is not taken for an overflow. A
    // value outside 0 to 4294967295 fails here, unlike in StringToCardinal, which keeps its low
    // bits.
    if (!TryStrToIntBits(DecodageInformation(ATexteADecoder, ASeparateur), 64, v)) return false;
    if (v < 0 || v > int64_t(std::numeric_limits<uint32_t>::max())) return false;
    ACardinal = uint32_t(v);
    return true;
}

bool THttpChaine::DecoderInteger(QString& ATexteADecoder, QStringView ASeparateur, int32_t& AInteger) {
    int64_t v = 0;
    if (!TryStrToIntBits(DecodageInformation(ATexteADecoder, ASeparateur), 32, v)) return false;
    AInteger = int32_t(v);
    return true;
}

// Any text is a valid string, so the answer is true even when nothing is left and AString becomes
// empty.
bool THttpChaine::DecoderString(QString& ATexteADecoder, QStringView ASeparateur, QString& AString) {
    AString = DecodageInformation(ATexteADecoder, ASeparateur);
    return true;
}

// --- Scalars

bool THttpChaine::StringToBoolean(QStringView AValeur) {
    // Blanks are not removed, so " 1" is false.
    return AValeur == u"1" || AValeur.compare(u"TRUE", Qt::CaseInsensitive) == 0;
}

QString THttpChaine::BooleanToString(bool AValeur) {
    return AValeur ? QStringLiteral("true") : QStringLiteral("false");
}

QString THttpChaine::CardinalToString(uint32_t AValeur, uint32_t ATaille) {
    return NombreComplete(AValeur, false, ATaille);
}

QString THttpChaine::IntegerToString(int32_t AValeur, uint32_t ATaille) {
    // The sign counts in the width and the zeros go before it, as the front end pads.
    const uint64_t absolu = AValeur < 0 ? uint64_t(-int64_t(AValeur)) : uint64_t(AValeur);
    // The negation is done on 64 bits, since -2147483648 has no positive counterpart on 32.
    return NombreComplete(absolu, AValeur < 0, ATaille);
}

uint32_t THttpChaine::StringToCardinal(QStringView AValeur) {
    int64_t v = 0;
    if (!TryStrToIntBits(AValeur, 64, v) || v < 0) return 0;
    // Values too large wrap instead of failing: 4294967297 gives 1.
    return uint32_t(uint64_t(v));
}

int32_t THttpChaine::StringToInteger(QStringView AValeur) {
    int64_t v = 0;
    if (!TryStrToIntBits(AValeur, 64, v)) return 0;
    // The low 32 bits are taken as signed: 4294967295 gives -1 and 2147483648 gives -2147483648.
    return int32_t(uint32_t(uint64_t(v)));
}

// Lets to_chars round the value to 15 significant digits in scientific form, then takes the digits
// and the exponent apart and places the comma by hand, so the result does not depend on any
// locale.
QString THttpChaine::DoubleToString(double AValeur) {
    if (std::isnan(AValeur)) return QStringLiteral("NAN");
    if (std::isinf(AValeur)) return AValeur > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also compares equal to 0 and loses its sign here.
    if (AValeur == 0) return QStringLiteral("0");
    char tampon[40];
    // One digit before the point and 14 after it make the 15 significant digits. The rounding
    // hides binary noise: 0.1 + 0.2 leaves the single digit 3 and is written "0,3".
    const auto res =
        std::to_chars(tampon, tampon + sizeof tampon, AValeur, std::chars_format::scientific, 14);
    // "-d.dddddddddddddde+XX": the digits without the point, trailing zeros dropped.
    const char* p = tampon;
    const bool negatif = *p == '-';
    if (negatif) ++p;
    const char* e = static_cast<const char*>(std::memchr(p, 'e', size_t(res.ptr - p)));
    std::string chiffres;
    for (const char* c = p; c < e; ++c)
        if (*c != '.') chiffres += *c;
    while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
    int exposant = 0;
    // from_chars accepts no plus sign, so the sign is skipped here and applied on the next line.
    std::from_chars(e + 2, res.ptr, exposant);  // after the exponent's sign
    if (e[1] == '-') exposant = -exposant;

    std::string r = negatif ? "-" : "";
    const int n = int(chiffres.size());
    // The exponent is the one after rounding: 999999999999999.9 rounds up to 1 with exponent 15
    // and is therefore written "1E15".
    if (exposant >= -4 && exposant < 15) {
        // For 0.0015 the digits are "15" and the exponent -3: "0,", then two zeros, then the
        // digits give "0,0015".
        if (exposant < 0) {
            r += "0,";
            r.append(size_t(-exposant - 1), '0');
            r += chiffres;
        } else if (n <= exposant + 1) {
            // A whole number gets back the zeros dropped above: 1500 has the digits "15" and
            // exponent 3, so two zeros are added.
            r += chiffres;
            r.append(size_t(exposant + 1 - n), '0');
        } else {
            // The comma falls inside the digits: 12.5 has "125" and exponent 1, giving "12" before
            // it and "5" after.
            r.append(chiffres, 0, size_t(exposant + 1));
            r += ',';
            r.append(chiffres, size_t(exposant + 1), std::string::npos);
        }
    } else {
        r += chiffres[0];
        if (n > 1) {
            r += ',';
            r.append(chiffres, 1, std::string::npos);
        }
        r += 'E';
        r += std::to_string(exposant);
    }
    return QString::fromLatin1(r.data(), qsizetype(r.size()));
}

// Builds a copy in the notation of from_chars while checking each character, so forms that
// function would accept by itself, such as "inf" or a decimal point, are refused.
double THttpChaine::StringToDouble(QStringView AValeur) {
    QStringView t = AValeur.trimmed();
    if (t.isEmpty() || t.size() > 64) return 0;
    // Sign, digits, "," digits, exponent: checked here, converted by from_chars.
    std::string s;
    s.reserve(size_t(t.size()));
    qsizetype i = 0;
    bool chiffre = false;
    if (t[i] == u'-' || t[i] == u'+') s += char(t[i++].unicode());
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, chiffre = true) s += char(t[i].unicode());
    if (i < t.size() && t[i] == u',') {
        // from_chars knows only the point as decimal separator.
        s += '.';
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, chiffre = true)
            s += char(t[i].unicode());
    }
    // One digit on either side of the comma is enough: ",5" and "5," are both read, a lone "," or
    // "-" gives 0.
    if (!chiffre) return 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        s += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) s += char(t[i++].unicode());
        const qsizetype debutExposant = i;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) s += char(t[i].unicode());
        if (i == debutExposant) return 0;
    }
    // The whole text must have been used: "1.5" stops at the point and gives 0, not 1.
    if (i != t.size()) return 0;
    // from_chars refuses a leading plus sign. The copy holds at least one digit here, so s[0]
    // exists.
    const char* debut = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0;
    const auto res = std::from_chars(debut, s.data() + s.size(), v);
    // A number too large for a double, such as "1E400", is reported as out of range and gives 0.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return 0;
    return v;
}

QString THttpChaine::FormaterNombre(QStringView AChaine) {
    QString r = AChaine.toString();
    const QChar separateur = FormatSettings().DecimalSeparator;
    // Each separator is replaced without parsing the number, so a text with both a "." and a ","
    // ends up with two decimal separators.
    for (QChar& c : r)
        if (c == u'.' || c == u',') c = separateur;
    return r;
}

// --- Date-times

QString THttpChaine::TDateTimeToString(TDateTime ADate, bool AAvecHeure) {
    int annee, mois, jour;
    DecodeDate(ADate, annee, mois, jour);
    char16_t tampon[32];
    char16_t* s = tampon;
    EcrireDeuxChiffres(s, jour);
    *s++ = u'/';
    EcrireDeuxChiffres(s, mois);
    *s++ = u'/';
    if (annee < 0) {
        *s++ = u'-';
        annee = -annee;
    }
    // The year is padded to two digits and not to four: 5 is written "05" and 812 stays "812".
    if (annee < 10) *s++ = u'0';
    char16_t chiffres[12];
    char16_t* debut = ChiffresDecimaux(uint64_t(annee), chiffres + 12);
    s = std::copy(debut, chiffres + 12, s);
    if (AAvecHeure) {
        int h, n, sec, ms;
        DecodeTime(ADate, h, n, sec, ms);
        // Only hours, minutes and seconds are tested, so a time less than one second after
        // midnight is written as a date alone.
        if (h != 0 || n != 0 || sec != 0) {
            *s++ = u' ';
            EcrireDeuxChiffres(s, h);
            *s++ = u':';
            EcrireDeuxChiffres(s, n);
            *s++ = u':';
            EcrireDeuxChiffres(s, sec);
        }
    }
    return QString(reinterpret_cast<const QChar*>(tampon), s - tampon);
}

TDateTime THttpChaine::StringToTDateTime(QStringView ADate, bool AAvecHeure) {
    if (ADate.isEmpty()) return 0;
    QStringView reste = ADate;
    // The text is cut at single blanks: a leading blank leaves an empty date and gives 0, two
    // blanks before the time leave it empty and so midnight, and whatever follows the second piece
    // is ignored.
    QStringView date = PieceSuivante(reste, QChar(u' '));
    QStringView heure = PieceSuivante(reste, QChar(u' '));

    // "." and "/" stand for the locale's date separator, which is one of them.
    const QChar separateurLocale = FormatSettings().DateSeparator;
    const auto estSeparateur = [separateurLocale](QChar c) {
        return c == u'.' || c == u'/' || c == separateurLocale;
    };
    // Each call takes the next part off the front of date, so the calls must run in the order day,
    // month, year. Text after a third separator is not looked at.
    const auto partieDate = [&](int& AValeur) {
        qsizetype p = 0;
        while (p < date.size() && !estSeparateur(date[p])) ++p;
        const QStringView piece = date.left(p);
        date = p < date.size() ? date.mid(p + 1) : QStringView();
        return LireEntierNonNegatif(piece, AValeur);
    };
    int jour = 0, mois = 0, annee = 0;
    if (!partieDate(jour) || !partieDate(mois) || !partieDate(annee)) return 0;

    int h = 0, n = 0, s = 0;
    if (AAvecHeure) {
        // Stops when the time text is used up, leaving the remaining parts at 0: "8:30" reads as
        // 8:30:00.
        for (int* partie : {&h, &n, &s}) {
            if (heure.isEmpty()) break;
            if (!LireEntierNonNegatif(PieceSuivante(heure, QChar(u':')), *partie)) return 0;
        }
    }
    TDateTime jourDate = 0, temps = 0;
    if (!TryEncodeDate(annee, mois, jour, jourDate) || !TryEncodeTime(h, n, s, 0, temps)) return 0;
    return ComposerDateHeure(jourDate, temps);
}

// --- Display values

QString THttpChaine::TColorToString(TColor ACouleur) {
    // System colours have no value of their own on the web: the usual face colour.
    constexpr TColor cCouleurSysteme = 0xF0F0F0;
    return TMethodesConversionChaine::TColorToString(ACouleur < 0 ? cCouleurSysteme : ACouleur);
}

TColor THttpChaine::StringToTColor(QStringView ACouleur) {
    QString s = ACouleur.toString();
    // Only the first "#" is removed, wherever it stands, and a text without one is read as well.
    if (const qsizetype p = s.indexOf(u'#'); p >= 0) s.remove(p, 1);
    // Written red, green, blue; the value holds blue, green, red from the high byte down.
    const QString chiffres = s.mid(4, 2) + s.mid(2, 2) + s.mid(0, 2);
    // The digits are checked one by one because toUInt also tolerates blanks around a number.
    bool ok = chiffres.size() == 6 && std::all_of(chiffres.cbegin(), chiffres.cend(), [](QChar c) {
                  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
              });
    const uint32_t v = ok ? chiffres.toUInt(&ok, 16) : 0;
    // The message shows the digits after reordering, so they may differ from the text received:
    // "#12345" is reported as "$0053412".
    if (!ok) throw EConvertError(LoadResString(SysConst_SInvalidInteger), {QStringLiteral("$00") + chiffres});
    return TColor(v);
}

QString THttpChaine::TAlignmentToString(TAlignment AValeur) {
    return TMethodesConversionChaine::TAlignmentToString(AValeur);
}

TAlignment THttpChaine::StringToTAlignment(QStringView AValeur) {
    return TMethodesConversionChaine::StringToTAlignment(AValeur);
}

QString THttpChaine::TFontStylesToString(TFontStyles AValeur) {
    return TMethodesConversionChaine::TFontStylesToString(AValeur);
}

TFontStyles THttpChaine::StringToTFontStyles(QStringView AValeur) {
    return TMethodesConversionChaine::StringToTFontStyles(AValeur);
}

// --- Week sets

QString THttpChaine::TypeDomaineToString(TypeDomaine ADomaine) {
    return TMethodesConversionChaine::TypeDomaineToString(ADomaine);
}

TypeDomaine THttpChaine::StringToTypeDomaine(QStringView AValeur) {
    return TMethodesConversionChaine::StringToTypeDomaine(AValeur);
}

QString THttpChaine::TypeDomaineToStringCourte(TypeDomaine ADomaine) {
    // TypeDomaine::ToString's form, written run by run from the bits without a text per week.
    uint64_t bits = uint64_t(ADomaine.Image()) & TypeDomaine::cMasque;
    char16_t tampon[160];  // at most 26 single weeks of two digits and their commas
    char16_t* s = tampon;
    *s++ = u'[';
    while (bits != 0) {
        // Takes the lowest run of set bits on each turn. For weeks 1, 2, 3 and 5 the bits are
        // 101110: the run starts at 1, has three ones and ends at 3, then 5 is left alone, giving
        // "[1..3,5]".
        const int debut = std::countr_zero(bits);
        const int fin = debut + std::countr_one(bits >> debut) - 1;
        // Clears the bits up to and including fin, which makes each turn remove one run and the
        // loop end.
        bits &= fin >= 63 ? 0 : ~((uint64_t(2) << fin) - 1);
        // Only the opening bracket has been written when s is at tampon + 1, so the first run gets
        // no comma.
        if (s != tampon + 1) *s++ = u',';
        s = ChiffresSemaine(s, debut);
        if (fin > debut) {
            *s++ = u'.';
            *s++ = u'.';
            s = ChiffresSemaine(s, fin);
        }
    }
    *s++ = u']';
    return QString(reinterpret_cast<const QChar*>(tampon), s - tampon);
}

TypeDomaine THttpChaine::StringCourteToTypeDomaine(QStringView AValeur) {
    TypeDomaine d;
    (void)d.FromString(AValeur);
    return d;
}

// --- Sets of cardinals

QString THttpChaine::EnsembleCardinalToString(const TypeEnsembleCardinal& AEnsemble) {
    QString r;
    r.reserve(2 + qsizetype(AEnsemble.Count()) * 4);
    r += u'[';
    bool premier = true;
    const int32_t n = AEnsemble.Count();
    int32_t i = 0;
    // Relies on the set giving its values in ascending order by position. The inner loop leaves i
    // on the last element of the run, and the step after it moves to the next run.
    while (i < n) {
        const uint32_t debut = AEnsemble.GetVal(i);
        uint32_t fin = debut;
        // The test against the largest value keeps fin + 1 from wrapping to 0.
        while (i + 1 < n && fin != std::numeric_limits<uint32_t>::max() &&
               AEnsemble.GetVal(i + 1) == fin + 1) {
            ++fin;
            ++i;
        }
        ++i;
        AjouterSuite(r, debut, fin, premier);
    }
    r += u']';
    return r;
}

bool THttpChaine::StringToEnsembleCardinal(QStringView AChaine, TypeEnsembleCardinal& AEnsemble) {
    // Cleared before reading, so no earlier element survives, even when the text is faulty.
    AEnsemble.Clear();
    std::vector<uint32_t> valeurs;
    bool lu = true;
    // Both brackets are needed: "[1,2" is taken as a bit string, where the "1" at position 1 gives
    // the value 1, and the answer is true.
    if (AChaine.size() >= 2 && AChaine.front() == u'[' && AChaine.back() == u']') {
        lu = LireCrochets(AChaine.mid(1, AChaine.size() - 2), valeurs);
    } else {
        for (qsizetype i = 0; i < AChaine.size(); ++i)
            if (AChaine[i] == u'1') valeurs.push_back(uint32_t(i));
    }
    // The front end writes its sets in ascending order: such values are appended as they
    // come, and only others are sorted.
    if (std::adjacent_find(valeurs.begin(), valeurs.end(), std::greater_equal<uint32_t>()) == valeurs.end()) {
        AEnsemble.Grow(int32_t(valeurs.size()));
        for (const uint32_t v : valeurs) AEnsemble.Add(v);
    } else {
        AEnsemble.Assign(valeurs);
    }
    return lu;
}

// --- The front end's small set

QString THttpChaine::TypeEnsembleToString(const TypeEnsembleHttp& AEnsemble, int32_t ANombre) {
    QString r(u'[');
    bool premier = true;
    bool ouverte = false;
    uint32_t debut = 0;
    // With the elements 2, 3 and 5, ANombre 5 gives "[2..3]" because 5 is still open at the end,
    // while ANombre 6 gives "[2..3,5]".
    for (int32_t e = 1; e <= ANombre; ++e) {
        if (AEnsemble.Contient(e)) {  // false above 87
            if (!ouverte) debut = uint32_t(e);
            ouverte = true;
        } else if (ouverte) {
            AjouterSuite(r, debut, uint32_t(e - 1), premier);
            ouverte = false;
        }
    }
    r += u']';
    return r;
}

TypeEnsembleHttp THttpChaine::StringToTypeEnsemble(QStringView AChaine, int32_t ANombre) {
    TypeEnsembleHttp r;
    TypeEnsembleCardinal lu;
    // ANombre plays no part when this reading succeeds; it limits only the fallback below.
    if (StringToEnsembleCardinal(AChaine, lu)) {
        for (int32_t i = 0; i < lu.Count(); ++i) {
            const uint32_t v = lu.GetVal(i);
            if (v > cMaxLuEnsembleHttp) break;  // sorted
            r.Inclure(v);
        }
        return r;
    }
    // Reached only for a faulty bracketed text, since a bit string always reads true. The bracket
    // itself takes position 1: "[1,x]" with ANombre 2 or more gives element 2. A negative ANombre
    // counts as 0.
    const qsizetype n = std::min<qsizetype>(AChaine.size(), std::max<int32_t>(ANombre, 0));
    for (qsizetype i = 1; i <= n; ++i)
        if (AChaine[i - 1] == u'1') r.Inclure(i);
    return r;
}

QString THttpChaine::SetOfToString(const void* AValeur, const TypeDesc* ATypeInfo) {
    if (!AValeur || !ATypeInfo || ATypeInfo->Kind != TTypeKind::tkSet || !ATypeInfo->LireOctetsEnsemble)
        return QString();
    const int32_t taille = ATypeInfo->TailleEnsemble();
    // The local buffer has 8 bytes, so a wider set must be turned away before its bytes are read.
    if (taille <= 0 || taille > 8) return QString();
    uint8_t octets[8] = {};
    ATypeInfo->LireOctetsEnsemble(AValeur, octets);
    uint64_t v = 0;
    // Runs from the last byte to the first so that the first ends up lowest: the bytes 0 and 1
    // give 256.
    for (int32_t i = taille - 1; i >= 0; --i) v = (v << 8) | octets[i];
    return NombreComplete(v, false, 0);
}

}  // namespace orv
