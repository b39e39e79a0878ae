/*
 * Turns a format text and its typed arguments into one string. Format walks the text from left to
 * right, copying literal runs and reading each specifier's index, alignment, width and precision
 * before its type letter; one running argument counter serves both the values and "*". The number
 * helpers print with a point, then put in the French separators, and padding comes last. A missing
 * or mismatched argument leaves by exception, so the partial result is lost.
 */
#include "foundation/runtime/Format.h"

#include <cmath>
#include <cstdio>

#include "foundation/runtime/Exception.h"

namespace orv {

namespace {

[[noreturn]] void FormatIncorrect(QStringView fmt) {
    throw EConvertError(SysConst_SInvalidFormat, {fmt});
}
[[noreturn]] void ArgumentManquant(QStringView fmt) {
    throw EConvertError(SysConst_SArgumentMissing, {fmt});
}

// Inserts the thousands separator into the integer digits of a number text.
QString GrouperMilliers(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right: in "1234567" a separator goes before index 1 (6 digits left) and
        // index 4 (3 left). The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0) out += SeparateurMilliers;
        out += digits[i];
    }
    return out;
}

// Fixed notation with `prec` decimals, decimal comma, optional thousands grouping.
QString TexteFixe(long double v, int prec, bool milliers) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*Lf", prec, v);
    QString s = QString::fromLatin1(buf);
    bool neg = s.startsWith(u'-');
    // The sign must go before grouping, or "-123" would get a separator right after its minus.
    if (neg) s.remove(0, 1);
    // snprintf takes its decimal point from the C locale, so this search needs a locale that
    // writes '.'.
    qsizetype dot = s.indexOf(u'.');
    QString ent = dot < 0 ? s : s.left(dot);
    QString dec = dot < 0 ? QString() : s.mid(dot + 1);
    if (milliers) ent = GrouperMilliers(ent);
    QString r = ent;
    if (!dec.isEmpty()) r += SeparateurDecimal + dec;
    // "-0,00" stays signed only when something non-zero shows.
    bool toutZero = true;
    for (QChar c : s)
        if (c.isDigit() && c != u'0') toutZero = false;
    if (neg && !toutZero) r.prepend(u'-');
    return r;
}

// Scientific notation: d,ddd...E+ddd with `prec` significant digits (at least 3 exponent digits).
QString TexteScientifique(long double v, int prec) {
    if (prec < 1) prec = 1;
    if (prec > 18) prec = 18;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*LE", prec - 1, v);
    QString s = QString::fromLatin1(buf);
    qsizetype e = s.indexOf(u'E');
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    QChar sign = exp[0];
    QString digits = exp.mid(1);
    while (digits.size() < 3) digits.prepend(u'0');
    mant.replace(u'.', SeparateurDecimal);
    return mant + u'E' + sign + digits;
}

// General notation: shortest text with at most `prec` significant digits.
QString TexteGeneral(long double v, int prec) {
    if (prec < 1 || prec > 18) prec = 15;
    if (v == 0) return QStringLiteral("0");
    if (std::isnan(double(v))) return QStringLiteral("NAN");
    if (std::isinf(double(v))) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*LE", prec - 1, v);
    QString s = QString::fromLatin1(buf);
    qsizetype epos = s.indexOf(u'E');
    // The exponent is read after rounding: 9.999 at 3 digits prints as 1.00E+01, so `exp` is 1 and
    // one decimal is kept, giving "10" once zeros are stripped. Values too large or too small stay
    // scientific: 1234567 at 3 digits gives "1,23E6".
    int exp = s.mid(epos + 1).toInt();
    if (exp >= prec || exp < -5) {
        QString mant = s.left(epos);
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0')) mant.chop(1);
            if (mant.endsWith(u'.')) mant.chop(1);
        }
        mant.replace(u'.', SeparateurDecimal);
        return mant + u'E' + QString::number(exp);
    }
    int decimals = std::max(0, prec - 1 - exp);
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, v);
    QString f = QString::fromLatin1(buf);
    // Zeros are stripped only when there is a point, otherwise 100 would become 1.
    if (f.contains(u'.')) {
        while (f.endsWith(u'0')) f.chop(1);
        if (f.endsWith(u'.')) f.chop(1);
    }
    f.replace(u'.', SeparateurDecimal);
    return f;
}

// `width` is a minimum: longer text is not cut, and the -1 of an absent width adds nothing.
QString Pad(QString s, int width, bool gauche) {
    if (width > s.size()) {
        QString fill(width - s.size(), u' ');
        s = gauche ? s + fill : fill + s;
    }
    return s;
}

}  // namespace

QString Format(QStringView fmt, std::initializer_list<FormatArg> args) {
    return Format(fmt, args.begin(), args.size());
}

QString Format(QStringView fmt, const FormatArg* args, size_t count) {
    QString out;
    // Room for the texts given, so that a long value does not make the result grow twice.
    qsizetype taille = fmt.size() + 16;
    for (size_t k = 0; k < count; ++k) taille += args[k].asStr().size();
    out.reserve(taille);
    size_t next = 0;
    const qsizetype n = fmt.size();
    qsizetype i = 0;

    auto argAt = [&](size_t k) -> const FormatArg& {
        if (k >= count) ArgumentManquant(fmt);
        return args[k];
    };
    // A number or "*" (taken from the arguments); -1 when absent.
    auto lireNombre = [&]() -> int {
        if (i < n && fmt[i] == u'*') {
            ++i;
            // "*" uses up an argument before the value does: "%*d" with 5 and 42 reads 5 as the
            // width, then puts three spaces before 42.
            const FormatArg& a = argAt(next++);
            if (a.kind() != FormatArg::Kind::Int32 && a.kind() != FormatArg::Kind::Int64)
                FormatIncorrect(fmt);
            return int(a.asInt());
        }
        if (i >= n || !fmt[i].isDigit()) return -1;
        int v = 0;
        while (i < n && fmt[i].isDigit()) {
            v = v * 10 + (fmt[i].unicode() - u'0');
            // Checked at each digit so that `v` cannot overflow int; 100000 is the largest number
            // accepted.
            if (v > 100000) FormatIncorrect(fmt);
            ++i;
        }
        return v;
    };

    while (i < n) {
        // The text up to the next specifier goes in at once.
        if (fmt[i] != u'%') {
            const qsizetype debut = i;
            while (i < n && fmt[i] != u'%') ++i;
            out += fmt.sliced(debut, i - debut);
            continue;
        }
        ++i;
        if (i >= n) FormatIncorrect(fmt);
        if (fmt[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // [index ":"]
        int num = lireNombre();
        // Only the colon tells an index from a width. "%1:5d" sets `next` to 1 and reads the width
        // 5 afterwards; "%5d" keeps 5 as the width, and a "-" may then no longer follow.
        if (num >= 0 && i < n && fmt[i] == u':') {
            next = size_t(num);
            ++i;
            num = -1;
        }
        bool gauche = false;
        if (num < 0 && i < n && fmt[i] == u'-') {
            gauche = true;
            ++i;
        }
        int width = num >= 0 ? num : lireNombre();
        // -1 marks an absent precision: f, n and m then use 2 decimals, e and g use 15 digits, and
        // the other types ignore it. A bare "." counts as 0.
        int prec = -1;
        if (i < n && fmt[i] == u'.') {
            ++i;
            prec = lireNombre();
            if (prec < 0) prec = 0;
        }
        if (i >= n) FormatIncorrect(fmt);
        const char16_t type = QChar(fmt[i]).toLower().unicode();
        ++i;
        const FormatArg& a = argAt(next++);
        const bool entier = a.kind() == FormatArg::Kind::Int32 || a.kind() == FormatArg::Kind::Int64;
        QString s;
        switch (type) {
            case u'd':
            case u'u': {
                if (!entier) FormatIncorrect(fmt);
                int64_t v = a.asInt();
                bool neg = false;
                QString digits;
                if (type == u'u') {
                    // An Int32 is cut to its own 32 bits first, so -1 gives 4294967295 rather than
                    // the 64-bit 18446744073709551615.
                    uint64_t u = a.kind() == FormatArg::Kind::Int32 ? uint64_t(uint32_t(v)) : uint64_t(v);
                    digits = QString::number(u);
                } else {
                    neg = v < 0;
                    // Negating as unsigned also covers the smallest int64_t, whose magnitude no
                    // int64_t can hold.
                    digits = QString::number(neg ? uint64_t(0) - uint64_t(v) : uint64_t(v));
                }
                // Precision is a minimum number of digits, sign not counted: -42 with "%.5d" gives
                // "-00042".
                if (prec > digits.size()) digits.prepend(QString(prec - digits.size(), u'0'));
                s = neg ? u'-' + digits : digits;
                break;
            }
            case u'x': {
                if (!entier) FormatIncorrect(fmt);
                uint64_t u =
                    a.kind() == FormatArg::Kind::Int32 ? uint64_t(uint32_t(a.asInt())) : uint64_t(a.asInt());
                s = QString::number(u, 16).toUpper();
                if (prec > s.size()) s.prepend(QString(prec - s.size(), u'0'));
                break;
            }
            case u'e':
            case u'f':
            case u'g':
            case u'n':
            case u'm': {
                // Integers are not converted: an int given to "%f" raises.
                if (a.kind() != FormatArg::Kind::Float) FormatIncorrect(fmt);
                long double v = a.asFloat();
                if (type == u'e')
                    s = TexteScientifique(v, prec < 0 ? 15 : prec);
                else if (type == u'f')
                    s = TexteFixe(v, prec < 0 ? 2 : std::min(prec, 18), false);
                else if (type == u'n')
                    s = TexteFixe(v, prec < 0 ? 2 : std::min(prec, 18), true);
                else if (type == u'g')
                    s = TexteGeneral(v, prec < 0 ? 15 : prec);
                else
                    s = TexteFixe(v, prec < 0 ? 2 : std::min(prec, 18), true) + QStringLiteral(" €");
                break;
            }
            case u'p': {
                if (a.kind() != FormatArg::Kind::Ptr) FormatIncorrect(fmt);
                // Zero-filled to 8 digits; a larger address keeps all its digits.
                s = QString::number(uint64_t(a.asInt()), 16).toUpper().rightJustified(8, u'0');
                break;
            }
            case u's': {
                if (a.kind() != FormatArg::Kind::Str && a.kind() != FormatArg::Kind::Char)
                    FormatIncorrect(fmt);
                s = a.asStr();
                // For text the precision is a maximum: "%.3s" cuts "abcdef" to "abc".
                if (prec >= 0 && prec < s.size()) s.truncate(prec);
                break;
            }
            default:
                FormatIncorrect(fmt);
        }
        // The width applies to the finished text, sign and currency included.
        out += Pad(std::move(s), width, gauche);
    }
    return out;
}

}  // namespace orv
