/*
 * Converts typed values to text and back. Writers build a string and hand it to the virtual
 * EcrireTexte; readers take one from the virtual LireTexte, parse it and answer LireTexte's count.
 * A derived class that reads must supply LireTexte, since the one here gives no text. Enumerations
 * travel by name, and other described types go through TCustomFormatter's dispatch, which comes
 * back to the typed methods. TFormateurTexte adds the indentation and line end in EcrireTexte, so
 * block beginnings and ends must be called in pairs.
 */
#include "foundation/types/FormateurTexte.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"

namespace orv {

namespace {

// The server's settings with "." as decimal separator: text formatters write numbers
// the same way whatever the user's settings.
const TFormatSettings& ReglagesPoint() {
    // Made once, at the first call, and kept: formatters hold a reference to it, and later changes
    // of the server's settings do not reach it.
    static const TFormatSettings r = [] {
        TFormatSettings s = FormatSettings();
        s.DecimalSeparator = u'.';
        return s;
    }();
    return r;
}

}  // namespace

// ---- TCustomFormateurTexte ------------------------------------------------------

TCustomFormateurTexte::TCustomFormateurTexte(const TEncoding* encoding, bool raiseOnError, TStream* stream,
                                             bool ownsStream, const QString& enTete, IInterface* conteneur)
    : TCustomFormatter(encoding, raiseOnError, stream, ownsStream, conteneur),
      FEnTete(enTete),
      FFormat(ReglagesPoint()) {}

// The count is in encoded bytes, header included, not in characters: "é" in UTF-8 counts 2.
int32_t TCustomFormateurTexte::EcrireTexte(const QString& texte) {
    // Leaves before the header test, so an empty first text does not bring the header out either.
    if (texte.isEmpty()) return 0;
    TStream* flux = GetStream();
    // The test is on the position, not the size: a stream moved back to 0 gets the header again.
    const QString complet = flux->Position() == 0 ? FEnTete + texte : texte;
    const QByteArray octets = GetEncoding()->GetBytes(complet);
    const int64_t ecrits = flux->Write(octets.constData(), octets.size());
    if (ecrits != octets.size()) {
        if (GetRaiseOnError()) ErreurEcriture();
        return -1;
    }
    return int32_t(ecrits);
}

// Leaves the text untouched: a caller's fresh string stays empty, which the boolean, character and
// number readers refuse by raising.
int32_t TCustomFormateurTexte::LireTexte(QString& texte) {
    (void)texte;
    return 0;
}

int32_t TCustomFormateurTexte::WriteBoolean(bool v) {
    return EcrireTexte(v ? QStringLiteral("true") : QStringLiteral("false"));
}

// The comparison is exact, case included: "True" raises, and the variable keeps its value.
int32_t TCustomFormateurTexte::ReadBoolean(bool& v) {
    QString t;
    const int32_t r = LireTexte(t);
    if (t == u"true")
        v = true;
    else if (t == u"false")
        v = false;
    else
        throw EConvertError(FormateurTexte_RS_BooleenIncorrect, {t});
    return r;
}

int32_t TCustomFormateurTexte::WriteChar(char16_t v) {
    return EcrireTexte(QString(QChar(v)));
}

int32_t TCustomFormateurTexte::ReadChar(char16_t& v) {
    QString t;
    const int32_t r = LireTexte(t);
    // The size counts UTF-16 units, so a character that needs a surrogate pair is refused, as is
    // an empty text.
    if (t.size() != 1) throw EConvertError(FormateurTexte_RS_NombreCaracteres, {t});
    v = t[0].unicode();
    return r;
}

// Parses in 64 bits, then checks the bounds of the narrower type: "300" read for 0..255 parses,
// then raises the overflow; "12a" raises the invalid integer.
int64_t TCustomFormateurTexte::EntierDeTexte(const QString& texte, int64_t min, int64_t max) {
    bool ok = false;
    const qlonglong n = texte.toLongLong(&ok, 10);
    if (!ok) {
        // Digits only, but too many for 64 bits: an overflow rather than a bad text.
        bool chiffres = !texte.isEmpty();
        for (qsizetype i = (texte.startsWith(u'-') || texte.startsWith(u'+')) ? 1 : 0; i < texte.size(); ++i)
            chiffres = chiffres && texte[i].isDigit();
        // A lone "-" passes the loop with no character tested; the size test sends it to the
        // invalid integer error.
        if (chiffres && texte.size() > 1) throw EConvertError(SysConst_SIntOverflow);
        throw EConvertError(SysConst_SInvalidInteger, {texte});
    }
    if (n < min || n > max) throw EConvertError(SysConst_SIntOverflow);
    return n;
}

// The bounds come from T itself, so the narrowing cast cannot change the number. On a raise the
// variable keeps its value.
template <class T>
int32_t TCustomFormateurTexte::LireEntier(T& v) {
    QString t;
    const int32_t r = LireTexte(t);
    if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, uint8_t>)
        v = T(EntierDeTexte(t, 0, int64_t(std::numeric_limits<T>::max())));
    else
        v = T(EntierDeTexte(t, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    return r;
}

// The body of the template is in this file while the header's inline readers call it from other
// units: each integer type they use needs its line here.
template int32_t TCustomFormateurTexte::LireEntier(int8_t&);
template int32_t TCustomFormateurTexte::LireEntier(int16_t&);
template int32_t TCustomFormateurTexte::LireEntier(int32_t&);
template int32_t TCustomFormateurTexte::LireEntier(int64_t&);
template int32_t TCustomFormateurTexte::LireEntier(uint8_t&);
template int32_t TCustomFormateurTexte::LireEntier(uint16_t&);
template int32_t TCustomFormateurTexte::LireEntier(uint32_t&);

// Takes 15 rounded digits and a power of ten from the "%.14e" form, then places the point itself.
// 1234.5 gives digits "12345" and exponent 3: four digits before the point, the rest after.
QString TCustomFormateurTexte::TexteReel(double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero compares equal too, and loses its sign.
    if (v == 0) return QStringLiteral("0");
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.14e", v);  // [-]d.dddddddddddddde[+-]x
    const QString brut = QString::fromLatin1(tampon);
    const bool negatif = brut.startsWith(u'-');
    const qsizetype e = brut.indexOf(u'e');
    QString chiffres = brut.mid(negatif ? 1 : 0, e - (negatif ? 1 : 0)).remove(u'.');
    const int exposant = brut.mid(e + 1).toInt();
    while (chiffres.size() > 1 && chiffres.endsWith(u'0')) chiffres.chop(1);
    QString r;
    // Uses the exponent after rounding: 999999999999999.9 rounds up to 1E15 and takes this form,
    // while 0.00001 (exponent -5) stays plain.
    if (exposant >= 15 || exposant < -5) {
        r = chiffres.left(1);
        if (chiffres.size() > 1) r += u'.' + chiffres.mid(1);
        r += u'E' + QString::number(exposant);
    } else if (exposant < 0) {
        // 0.05 has exponent -2, hence one zero between the point and the "5".
        r = QStringLiteral("0.") + QString(-exposant - 1, u'0') + chiffres;
    } else {
        // Puts back the integer zeros stripped above: 1200 is down to "12" with exponent 3, and
        // gets two zeros.
        if (chiffres.size() <= exposant + 1) chiffres += QString(exposant + 1 - chiffres.size(), u'0');
        r = chiffres.left(exposant + 1);
        if (chiffres.size() > exposant + 1) r += u'.' + chiffres.mid(exposant + 1);
    }
    return negatif ? u'-' + r : r;
}

// Parses in the C locale, to match the "." that TexteReel writes, whatever the user's locale.
int32_t TCustomFormateurTexte::LireReel(double& v) {
    QString t;
    const int32_t r = LireTexte(t);
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok) throw EConvertError(SysConst_SInvalidFloat, {t});
    v = d;
    return r;
}

// WriteSingle widens to double, so 0.1f is written 0.100000001490116; narrowing here gives the
// same float back.
int32_t TCustomFormateurTexte::ReadSingle(float& v) {
    double d = 0;
    const int32_t r = LireReel(d);
    v = float(d);
    return r;
}

// "nn" is the minutes, "mm" being the month. Fractions of a second are not written, and
// ReadDateTime sets them to 0.
int32_t TCustomFormateurTexte::WriteDateTime(TDateTime v) {
    return EcrireTexte(FormatDateTime(u"yyyy'-'mm'-'dd'T'hh':'nn':'ss", v, FFormat));
}

// Needs exactly the asked digits in a row once the first is found: for two digits, "03" gives 3
// but "3-" raises. The position ends just after the last digit, ready for the next call.
int TCustomFormateurTexte::ExtraireNombre(const QString& texte, qsizetype& position, int chiffres) {
    while (position < texte.size() && !texte[position].isDigit()) ++position;
    int n = 0;
    for (int i = 0; i < chiffres; ++i) {
        if (position >= texte.size() || !texte[position].isDigit())
            throw EConvertError(FormateurTexte_RS_MauvaisFormat);
        n = n * 10 + texte[position].digitValue();
        ++position;
    }
    return n;
}

int32_t TCustomFormateurTexte::ReadDateTime(TDateTime& v) {
    QString t;
    const int32_t r = LireTexte(t);
    qsizetype p = 0;
    // The six calls share the position, so they stay separate statements in text order; as
    // arguments of one call their order would not be fixed.
    const int annee = ExtraireNombre(t, p, 4);
    const int mois = ExtraireNombre(t, p, 2);
    const int jour = ExtraireNombre(t, p, 2);
    const int heure = ExtraireNombre(t, p, 2);
    const int minute = ExtraireNombre(t, p, 2);
    const int seconde = ExtraireNombre(t, p, 2);
    v = ComposerDateHeure(EncodeDate(annee, mois, jour), EncodeTime(heure, minute, seconde, 0));
    return r;
}

int32_t TCustomFormateurTexte::ReadGUID(TGUID& v) {
    QString t;
    const int32_t r = LireTexte(t);
    const std::optional<TGUID> g = TGUID::TryParse(t);
    if (!g) throw EConvertError(FormateurTexte_RS_GuidIncorrect, {t});
    v = *g;
    return r;
}

int32_t TCustomFormateurTexte::Write(const void* valeur, const TypeDesc* typeInfo) {
    if (typeInfo && typeInfo->Kind == TTypeKind::tkEnumeration && typeInfo->LireOrdinal) {
        const int64_t ordinal = typeInfo->LireOrdinal(valeur);
        // Checked before the name is asked for, so NomEnum only sees ordinals of the type.
        if (ordinal < typeInfo->MinValue || ordinal > typeInfo->MaxValue)
            throw ERangeError(RTLConsts_SWriteError);
        return EcrireTexte(typeInfo->NomEnum(ordinal));
    }
    return TCustomFormatter::Write(valeur, typeInfo);
}

int32_t TCustomFormateurTexte::Read(void* valeur, const TypeDesc* typeInfo) {
    if (typeInfo && typeInfo->Kind == TTypeKind::tkEnumeration && typeInfo->EcrireOrdinal) {
        QString t;
        const int32_t r = LireTexte(t);
        const int64_t ordinal = typeInfo->OrdinalEnum(t);
        // A negative ordinal stands for an unknown name; the destination is not touched then.
        if (ordinal < 0) throw ERangeError(RTLConsts_SReadError);
        typeInfo->EcrireOrdinal(valeur, ordinal);
        return r;
    }
    return TCustomFormatter::Read(valeur, typeInfo);
}

// ---- TFormateurTexte ------------------------------------------------------------

TFormateurTexte::TFormateurTexte(const TEncoding* encoding, bool raiseOnError, TStream* stream,
                                 bool ownsStream, const QString& enTete, const QString& indentation)
    : TCustomFormateurTexte(encoding, raiseOnError, stream, ownsStream, enTete, nullptr),
      FIndentation(indentation) {}

// The base never sees an empty text here, so an empty string still makes a line. With a unit of
// two spaces at depth one, "5" is written as 5 bytes in UTF-8.
int32_t TFormateurTexte::EcrireTexte(const QString& texte) {
    return TCustomFormateurTexte::EcrireTexte(FIndentationCourante + texte + QStringLiteral("\r\n"));
}

int32_t TFormateurTexte::WriteBeginBlock(const QString& nom) {
    // The name goes out before the indentation grows, so it stands at the outer depth. The
    // indentation grows even when the write answers -1, which keeps the later WriteEndBlock in
    // balance.
    const int32_t r = nom.isEmpty() ? 0 : EcrireTexte(nom);
    FIndentationCourante += FIndentation;
    return r;
}

// Removes one unit by its length; at depth zero there is nothing left to remove and the
// indentation stays empty.
void TFormateurTexte::Desindenter() {
    FIndentationCourante.chop(FIndentation.size());
}

int32_t TFormateurTexte::WriteEndBlock() {
    Desindenter();
    return 0;
}

int32_t TFormateurTexte::ReadBeginBlock() {
    FIndentationCourante += FIndentation;
    return 0;
}

int32_t TFormateurTexte::ReadEndBlock() {
    Desindenter();
    return 0;
}

}  // namespace orv
