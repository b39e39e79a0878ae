#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace orv {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined map to
// the C1 control of the same value, as the system conversion does, so that every byte
// survives a round trip.
constexpr std::array<char16_t, 32> kCp1252Haut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 850 bytes 0x80..0xFF (the lower half is ASCII).
constexpr std::array<char16_t, 128> kCp850Haut = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Walks the code points of a UTF-16 text; a lone surrogate counts as one code point.
template <class F>
void ParCodePoint(QStringView texte, F&& f) {
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texte[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(texte[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(c, texte[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(c));
        }
    }
}

char OctetCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (size_t i = 0; i < kCp1252Haut.size(); ++i)
        if (kCp1252Haut[i] == cp) return char(0x80 + i);
    return '?';
}

// The three conversions of a single-byte code page, from its two mappings.
template <class F>
QByteArray OctetsDe(QStringView texte, F&& octet) {
    QByteArray r;
    r.reserve(texte.size());
    ParCodePoint(texte, [&](char32_t cp) { r.append(octet(cp)); });
    return r;
}
template <class F>
qsizetype OctetsDans(QStringView texte, char* octets, qsizetype capacite, F&& octet) {
    qsizetype n = 0;
    ParCodePoint(texte, [&](char32_t cp) {
        if (n < capacite) octets[n++] = octet(cp);
    });
    return n;
}
template <class F>
QString CaracteresDe(QByteArrayView octets, F&& caractere) {
    QString r(octets.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < octets.size(); ++i) d[i] = caractere(uint8_t(octets[i]));
    return r;
}

class TEncodingAnsi final : public TEncoding {
public:
    QByteArray GetBytes(QStringView texte) const override { return OctetsDe(texte, OctetCp1252); }
    qsizetype GetBytesDans(QStringView texte, char* octets, qsizetype capacite) const override {
        return OctetsDans(texte, octets, capacite, OctetCp1252);
    }
    QString GetString(QByteArrayView octets) const override {
        return CaracteresDe(
            octets, [](uint8_t b) { return (b >= 0x80 && b < 0xA0) ? kCp1252Haut[b - 0x80] : char16_t(b); });
    }
    int CodePage() const override { return CP_WINDOWS_1252; }
    QString EncodingName() const override { return QStringLiteral("windows-1252"); }
};

// Code page 850 (DOS Latin-1). Characters it cannot carry become '?', as in the ANSI
// code page; the reverse table covers Latin-1 directly and the rest by a short scan.
class TEncodingCp850 final : public TEncoding {
public:
    TEncodingCp850() {
        for (size_t i = 0; i < kCp850Haut.size(); ++i)
            if (kCp850Haut[i] < 0x100) m_latin1[kCp850Haut[i]] = uint8_t(0x80 + i);
    }
    QByteArray GetBytes(QStringView texte) const override {
        return OctetsDe(texte, [this](char32_t cp) { return Octet(cp); });
    }
    // Latin-1 characters, nearly all of a text, straight from the table; the first other
    // one hands the rest to the code-point walk.
    qsizetype GetBytesDans(QStringView texte, char* octets, qsizetype capacite) const override {
        const char16_t* c = texte.utf16();
        const qsizetype taille = texte.size();
        qsizetype n = 0;
        for (; n < taille && n < capacite && c[n] < 0x100; ++n)
            octets[n] = c[n] < 0x80 ? char(c[n]) : m_latin1[c[n]] ? char(m_latin1[c[n]]) : '?';
        if (n == taille || n == capacite) return n;
        return n + OctetsDans(texte.sliced(n), octets + n, capacite - n,
                              [this](char32_t cp) { return Octet(cp); });
    }
    QString GetString(QByteArrayView octets) const override {
        return CaracteresDe(octets, [](uint8_t b) { return b >= 0x80 ? kCp850Haut[b - 0x80] : char16_t(b); });
    }
    int CodePage() const override { return CP_DOS_850; }
    QString EncodingName() const override { return QStringLiteral("ibm850"); }

private:
    char Octet(char32_t cp) const {
        if (cp < 0x80) return char(cp);
        if (cp < 0x100) return m_latin1[cp] ? char(m_latin1[cp]) : '?';
        for (size_t i = 0; i < kCp850Haut.size(); ++i)
            if (kCp850Haut[i] == cp) return char(0x80 + i);
        return '?';
    }

    std::array<uint8_t, 256> m_latin1{};  // 0: not in the code page
};

class TEncodingAscii final : public TEncoding {
public:
    // Accented letters keep their base letter (the first unit of their canonical
    // decomposition) where it is ASCII; anything else becomes '?'.
    QByteArray GetBytes(QStringView texte) const override {
        QByteArray r;
        r.reserve(texte.size());
        ParCodePoint(texte, [&](char32_t cp) {
            if (cp < 0x80) {
                r.append(char(cp));
                return;
            }
            const QString d = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
            const char16_t base = d.isEmpty() ? 0 : d[0].unicode();
            r.append(base > 0 && base < 0x80 && d.size() > 1 ? char(base) : '?');
        });
        return r;
    }
    QString GetString(QByteArrayView octets) const override {
        QString r(octets.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < octets.size(); ++i) {
            const uint8_t b = uint8_t(octets[i]);
            r[i] = QChar(b < 0x80 ? char16_t(b) : u'?');
        }
        return r;
    }
    int CodePage() const override { return CP_ASCII; }
    QString EncodingName() const override { return QStringLiteral("us-ascii"); }
};

class TEncodingUtf8 final : public TEncoding {
public:
    // Stateless both ways: each call is a whole text. A lone surrogate becomes EF BF BD
    // wherever it stands (a stateful encoder would hold one at the end for a next call
    // that never comes), and a leading U+FEFF is a character of the text, not a mark
    // to drop: the mark is dealt with where files are read (DecoderTexte).
    QByteArray GetBytes(QStringView texte) const override {
        QStringEncoder enc(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        return enc.encode(texte);
    }
    QString GetString(QByteArrayView octets) const override {
        QStringDecoder dec(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return dec.decode(octets);
    }
    QByteArray GetPreamble() const override { return QByteArray("\xEF\xBB\xBF", 3); }
    int CodePage() const override { return CP_UTF8; }
    QString EncodingName() const override { return QStringLiteral("utf-8"); }
};

class TEncodingUtf16 final : public TEncoding {
public:
    explicit TEncodingUtf16(bool grosBoutiste) : m_grosBoutiste(grosBoutiste) {}

    QByteArray GetBytes(QStringView texte) const override {
        QByteArray r(texte.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const char16_t c = texte[i].unicode();
            const char fort = char(c >> 8), faible = char(c & 0xFF);
            r[2 * i] = m_grosBoutiste ? fort : faible;
            r[2 * i + 1] = m_grosBoutiste ? faible : fort;
        }
        return r;
    }
    // A trailing odd byte cannot be a character: it comes back as U+FFFD.
    QString GetString(QByteArrayView octets) const override {
        const qsizetype n = octets.size() / 2;
        QString r(n + (octets.size() % 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i) {
            const uint8_t a = uint8_t(octets[2 * i]), b = uint8_t(octets[2 * i + 1]);
            r[i] = QChar(m_grosBoutiste ? char16_t((a << 8) | b) : char16_t((b << 8) | a));
        }
        if (octets.size() % 2) r[n] = QChar(QChar::ReplacementCharacter);
        return r;
    }
    QByteArray GetPreamble() const override {
        return m_grosBoutiste ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    }
    int CodePage() const override { return m_grosBoutiste ? CP_UTF16BE : CP_UTF16LE; }
    QString EncodingName() const override {
        return m_grosBoutiste ? QStringLiteral("utf-16be") : QStringLiteral("utf-16le");
    }

private:
    bool m_grosBoutiste;
};

// The shared objects live for the whole process (never destroyed, so that encodings
// stay usable from destructors of other statics).
TEncodingAnsi& Ansi() {
    static auto* e = new TEncodingAnsi;
    return *e;
}
TEncodingAscii& Ascii() {
    static auto* e = new TEncodingAscii;
    return *e;
}
TEncodingUtf8& Utf8() {
    static auto* e = new TEncodingUtf8;
    return *e;
}
TEncodingUtf16& Utf16LE() {
    static auto* e = new TEncodingUtf16(false);
    return *e;
}
TEncodingUtf16& Utf16BE() {
    static auto* e = new TEncodingUtf16(true);
    return *e;
}

}  // namespace

TEncoding* TEncoding::ANSI() {
    return &Ansi();
}
TEncoding* TEncoding::ASCII() {
    return &Ascii();
}
TEncoding* TEncoding::UTF8() {
    return &Utf8();
}
TEncoding* TEncoding::Unicode() {
    return &Utf16LE();
}
TEncoding* TEncoding::BigEndianUnicode() {
    return &Utf16BE();
}

qsizetype TEncoding::GetBytesDans(QStringView texte, char* octets, qsizetype capacite) const {
    const QByteArray r = GetBytes(texte);
    const qsizetype n = std::min(capacite, r.size());
    std::memcpy(octets, r.constData(), size_t(n));
    return n;
}

bool TEncoding::IsStandardEncoding(const TEncoding* encodage) {
    return encodage == ANSI() || encodage == ASCII() || encodage == UTF8() || encodage == Unicode() ||
           encodage == BigEndianUnicode();
}

std::unique_ptr<TEncoding> TEncoding::GetEncoding(int codePage) {
    switch (codePage) {
        case CP_WINDOWS_1252:
            return std::make_unique<TEncodingAnsi>();
        case CP_ASCII:
            return std::make_unique<TEncodingAscii>();
        case CP_DOS_850:
            return std::make_unique<TEncodingCp850>();
        case CP_UTF8:
            return std::make_unique<TEncodingUtf8>();
        case CP_UTF16LE:
            return std::make_unique<TEncodingUtf16>(false);
        case CP_UTF16BE:
            return std::make_unique<TEncodingUtf16>(true);
        default:
            return nullptr;
    }
}

int DetecterEncodageBOM(QByteArrayView octets, TEncoding*& encodage, TEncoding* defaut) {
    for (TEncoding* e : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
        const QByteArray bom = e->GetPreamble();
        if (octets.startsWith(bom)) {
            encodage = e;
            return int(bom.size());
        }
    }
    encodage = defaut;
    return 0;
}

QString DecoderTexte(QByteArrayView octets, TEncoding* defaut, TEncoding** effectif) {
    TEncoding* e = nullptr;
    const int lg = DetecterEncodageBOM(octets, e, defaut ? defaut : TEncoding::ANSI());
    if (effectif) *effectif = e;
    return e->GetString(octets.sliced(lg));
}

QByteArray VersAnsi(QStringView texte) {
    return Ansi().GetBytes(texte);
}
QString DepuisAnsi(QByteArrayView octets) {
    return Ansi().GetString(octets);
}

}  // namespace orv
