/*
 * Converts simple values to text and back, keeping no state between calls. Composite texts are
 * read through DecodeTexte, which cuts one field off the front of the caller's own string, so the
 * order of the calls is the order of the fields. The typed Decode operations sit directly on it,
 * and the date parser reaches it through NombreSuivant, which turns a failed field into 0.
 * Unsigned numbers are read by LireCardinal, which writes its output only on success; the decoders
 * rely on that to leave the caller's value alone.
 */
#include "foundation/types/ConversionChaine.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// As TryStrToInt, over the whole unsigned 32-bit range: leading blanks, an optional
// "+", then decimal digits to the end.
bool LireCardinal(QStringView texte, uint32_t& valeur) {
    qsizetype i = 0;
    while (i < texte.size() && (texte[i] == u' ' || texte[i] == u'\t')) ++i;
    if (i < texte.size() && texte[i] == u'+') ++i;
    // Catches an empty text, blanks alone and a lone "+", which would otherwise skip the digit
    // loop and read as 0.
    if (i >= texte.size()) return false;
    uint64_t v = 0;
    for (; i < texte.size(); ++i) {
        if (!EstChiffre(texte[i])) return false;
        v = v * 10 + (texte[i].unicode() - u'0');
        // Tested after each digit, so v stays below 2^32 before the next multiplication and the
        // 64-bit sum cannot wrap, however long the text is.
        if (v > std::numeric_limits<uint32_t>::max()) return false;
    }
    valeur = uint32_t(v);
    return true;
}

QString DeuxChiffres(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

// The next field read as an unsigned number; 0 when missing or invalid.
int NombreSuivant(QString& texte, QStringView separateur) {
    uint32_t v = 0;
    TMethodesConversionChaine::DecodeCardinal(texte, separateur, v);
    // The cap keeps a large field positive: 4294967295 cast straight to int would become -1.
    return int(std::min<uint32_t>(v, uint32_t(std::numeric_limits<int>::max())));
}

// The index is the ordinal of TFontStyle: both font style conversions cast it to the enum, so the
// order here must follow the enum's.
constexpr std::array<const char16_t*, 4> cNomsStyles = {u"fsBold", u"fsItalic", u"fsUnderline",
                                                        u"fsStrikeOut"};

}  // namespace

QString TMethodesConversionChaine::StrBoolean(bool AValeur) {
    return AValeur ? QStringLiteral("vrai") : QStringLiteral("faux");
}

bool TMethodesConversionChaine::StringToBoolean(QStringView AValeur) {
    return AValeur == u"1" || AValeur.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
           AValeur.compare(u"VRAI", Qt::CaseInsensitive) == 0;
}

QString TMethodesConversionChaine::StrCardinal(uint32_t AValeur, int ALongueur) {
    return QString::number(AValeur).rightJustified(ALongueur, u'0');
}

uint32_t TMethodesConversionChaine::StringToCardinal(QStringView AValeur) {
    uint32_t v = 0;
    return LireCardinal(AValeur, v) ? v : 0;
}

QString TMethodesConversionChaine::TDateTimeToString(TDateTime AValeur, bool AAvecHeure) {
    int a, m, j;
    DecodeDate(AValeur, a, m, j);
    // Padding widens but does not cut, so a four-digit year passes through whole while day 3
    // becomes "03".
    QString r = DeuxChiffres(j) + u'/' + DeuxChiffres(m) + u'/' + DeuxChiffres(a);
    if (AAvecHeure) {
        int h, n, s, ms;
        DecodeTime(AValeur, h, n, s, ms);
        if (h != 0 || n != 0 || s != 0 || ms != 0)
            r += u' ' + DeuxChiffres(h) + u':' + DeuxChiffres(n) + u':' + DeuxChiffres(s);
    }
    return r;
}

TDateTime TMethodesConversionChaine::StringToTDateTime(QStringView AValeur, bool AAvecHeure) {
    QString reste = AValeur.toString();
    // The first space parts date from time, and the second call stops at the next space, so any
    // further text is ignored.
    QString date = DecodeTexte(reste, u" ");
    QString heure = DecodeTexte(reste, u" ");

    const QChar sep = FormatSettings().DateSeparator;
    // Brings the accepted separators down to one, so that a mixed text such as "03.04/2024" splits
    // with the same three calls.
    date.replace(u'.', sep).replace(u'/', sep);
    const QString separateur(sep);
    const int jour = NombreSuivant(date, separateur);
    const int mois = NombreSuivant(date, separateur);
    const int annee = NombreSuivant(date, separateur);

    int h = 0, n = 0, s = 0;
    if (AAvecHeure && !heure.isEmpty()) {
        h = NombreSuivant(heure, u":");
        n = NombreSuivant(heure, u":");
        s = NombreSuivant(heure, u":");
    }
    return ComposerDateHeure(EncodeDate(annee, mois, jour), EncodeTime(h, n, s, 0));
}

QString TMethodesConversionChaine::TypeDomaineToString(TypeDomaine AValeur) {
    QString r(52, u'0');
    for (unsigned i = 1; i <= 52; ++i)
        if (AValeur.Contient(i)) r[i - 1] = u'1';
    return r;
}

TypeDomaine TMethodesConversionChaine::StringToTypeDomaine(QStringView AValeur) {
    TypeDomaine d;
    // Characters after the 52nd are ignored, which keeps the week number passed on within 1 to 52.
    const qsizetype n = std::min<qsizetype>(AValeur.size(), 52);
    for (qsizetype i = 0; i < n; ++i)
        if (AValeur[i] == u'1') d.AjouterSemaine(unsigned(i + 1));
    return d;
}

QString TMethodesConversionChaine::TypeChampsDeBitsToString(const TypeChampsDeBits& AValeur) {
    QString r;
    r.reserve(qsizetype(AValeur.size()));
    for (bool b : AValeur) r += b ? u'1' : u'0';
    return r;
}

QString TMethodesConversionChaine::TAlignmentToString(TAlignment AValeur) {
    switch (AValeur) {
        case TAlignment::taCenter:
            return QStringLiteral("taCenter");
        case TAlignment::taRightJustify:
            return QStringLiteral("taRightJustify");
        default:
            return QStringLiteral("taLeftJustify");
    }
}

TAlignment TMethodesConversionChaine::StringToTAlignment(QStringView AValeur) {
    if (AValeur == u"taCenter") return TAlignment::taCenter;
    if (AValeur == u"taRightJustify") return TAlignment::taRightJustify;
    return TAlignment::taLeftJustify;
}

QString TMethodesConversionChaine::TFontStylesToString(TFontStyles AValeur) {
    QString r;
    for (size_t i = 0; i < cNomsStyles.size(); ++i)
        if (AValeur.Contient(TFontStyle(i))) r += QStringView(cNomsStyles[i]);
    return r;
}

TFontStyles TMethodesConversionChaine::StringToTFontStyles(QStringView AValeur) {
    TFontStyles r;
    // Searches for each name anywhere in the text, so the order of the names and whatever stands
    // between them do not matter.
    for (size_t i = 0; i < cNomsStyles.size(); ++i)
        if (AValeur.contains(QStringView(cNomsStyles[i]))) r.Inclure(TFontStyle(i));
    return r;
}

QString TMethodesConversionChaine::TColorToString(TColor AValeur) {
    const uint32_t c = uint32_t(AValeur);
    // Byte 0 is red, so the bytes are written from the lowest up: 0x00FF8000 gives 00, 80, FF,
    // hence "#0080FF".
    auto octet = [c](int rang) {
        return QString::number((c >> (8 * rang)) & 0xFF, 16).rightJustified(2, u'0');
    };
    return (u'#' + octet(0) + octet(1) + octet(2)).toUpper();
}

TColor TMethodesConversionChaine::StringToTColor(QStringView AValeur) {
    QString s = AValeur.toString();
    if (const qsizetype p = s.indexOf(u'#'); p >= 0) s.remove(p, 1);
    // Written red, green, blue; the value holds blue, green, red from the high byte down.
    const QString chiffres = QStringLiteral("00") + s.mid(4, 2) + s.mid(2, 2) + s.mid(0, 2);
    // Checked character by character because toUInt tolerates whitespace around a number. For
    // "#0080FF" the digits are "00FF8000"; a pair absent from the text adds nothing, so "#12"
    // gives "0012", red alone.
    bool ok = std::all_of(chiffres.cbegin(), chiffres.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    const uint32_t v = ok ? chiffres.toUInt(&ok, 16) : 0;
    if (!ok) throw EConvertError(LoadResString(SysConst_SInvalidInteger), {u'$' + chiffres});
    return TColor(v);
}

QString TMethodesConversionChaine::DecodeTexte(QString& ATexteADecoder, QStringView ASeparateur) {
    // Nothing is consumed here, so a caller looping until the text is empty would not finish with
    // an empty separator.
    if (ASeparateur.isEmpty()) return ATexteADecoder;
    // The scan ends at the first NUL character, as for a C string.
    const QStringView texte = QStringView(ATexteADecoder).left(ATexteADecoder.indexOf(QChar(0)));
    const qsizetype p = texte.indexOf(ASeparateur);
    // Without a separator the whole text is the last field, including anything after a NUL
    // character.
    if (p < 0) return std::exchange(ATexteADecoder, QString());
    // The field is copied before the removal changes the string. "a;;b" gives "a", then an empty
    // field, then "b".
    QString champ = ATexteADecoder.left(p);
    ATexteADecoder.remove(0, p + ASeparateur.size());
    return champ;
}

bool TMethodesConversionChaine::DecodeInteger(QString& ATexteADecoder, QStringView ASeparateur,
                                              int32_t& AInteger) {
    // Parsed into a local so that AInteger keeps its value when the field is not a number; the
    // field is consumed all the same.
    int v = 0;
    if (!TryStrToInt(DecodeTexte(ATexteADecoder, ASeparateur), v)) return false;
    AInteger = v;
    return true;
}

bool TMethodesConversionChaine::DecodeCardinal(QString& ATexteADecoder, QStringView ASeparateur,
                                               uint32_t& ACardinal) {
    return LireCardinal(DecodeTexte(ATexteADecoder, ASeparateur), ACardinal);
}

bool TMethodesConversionChaine::DecodeString(QString& ATexteADecoder, QStringView ASeparateur,
                                             QString& AString) {
    AString = DecodeTexte(ATexteADecoder, ASeparateur);
    return true;
}

bool TMethodesConversionChaine::DecodeBoolean(QString& ATexteADecoder, QStringView ASeparateur,
                                              bool& ABoolean) {
    const QString champ = DecodeTexte(ATexteADecoder, ASeparateur);
    if (champ == u"1" || champ.compare(u"true", Qt::CaseInsensitive) == 0) {
        ABoolean = true;
        return true;
    }
    if (champ == u"0" || champ.compare(u"false", Qt::CaseInsensitive) == 0) {
        ABoolean = false;
        return true;
    }
    return false;
}

}  // namespace orv
