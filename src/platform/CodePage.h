// Text encodings: the "ANSI" code page (Windows-1252, whatever the process locale),
// the DOS Latin-1 code page 850 (dBASE files), 7-bit ASCII, UTF-8 and UTF-16 in both byte orders, and the
// byte-order-mark detection that chooses between them when text is read from a file or a stream.
//
// The standard encodings are shared process-wide objects that nobody frees; an
// encoding made by GetEncoding belongs to its caller.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

namespace orv {

// Code page numbers of the encodings we know.
inline constexpr int CP_WINDOWS_1252 = 1252;
inline constexpr int CP_DOS_850 = 850;
inline constexpr int CP_ASCII = 20127;
inline constexpr int CP_UTF8 = 65001;
inline constexpr int CP_UTF16LE = 1200;
inline constexpr int CP_UTF16BE = 1201;

class TEncoding {
public:
    virtual ~TEncoding() = default;

    // Text to bytes, without preamble. Characters the encoding cannot carry become '?'
    // (the ASCII encoding first drops accents where a close letter exists); in UTF-8 a
    // lone surrogate becomes EF BF BD wherever it stands.
    virtual QByteArray GetBytes(QStringView texte) const = 0;
    // The same into a caller's buffer: at most `capacite` bytes, answers how many were
    // written. Single-byte encodings write without allocating (fixed-width records).
    virtual qsizetype GetBytesDans(QStringView texte, char* octets, qsizetype capacite) const;
    // Bytes to text; bytes that do not decode become U+FFFD (UTF forms) or '?' (ASCII).
    // Leading mark bytes are text like any other (U+FEFF); DecoderTexte takes them as a mark.
    virtual QString GetString(QByteArrayView octets) const = 0;
    // The byte-order mark written before a text file in this encoding; empty when none.
    virtual QByteArray GetPreamble() const { return {}; }
    virtual int CodePage() const = 0;
    virtual QString EncodingName() const = 0;

    // The shared standard encodings.
    static TEncoding* ANSI();  // Windows-1252
    static TEncoding* ASCII();
    static TEncoding* UTF8();              // preamble EF BB BF
    static TEncoding* Unicode();           // UTF-16 little-endian, preamble FF FE
    static TEncoding* BigEndianUnicode();  // UTF-16 big-endian, preamble FE FF
    static TEncoding* Default() { return ANSI(); }

    static bool IsStandardEncoding(const TEncoding* encodage);

    // A new encoding object for a code page of the list above, owned by the caller;
    // nullptr for any other code page.
    static std::unique_ptr<TEncoding> GetEncoding(int codePage);
};

// The encoding announced by the byte-order mark at the start of `octets` (UTF-8,
// UTF-16 LE or BE), or `defaut` when there is none; answers the length of the mark
// (0 without one). `encodage` receives a shared or the caller's object, never a new one.
int DetecterEncodageBOM(QByteArrayView octets, TEncoding*& encodage, TEncoding* defaut);

// Decodes a whole buffer: a byte-order mark chooses the encoding and is skipped,
// otherwise `defaut` is used (ANSI when nullptr). `effectif`, when given, receives the
// encoding used.
QString DecoderTexte(QByteArrayView octets, TEncoding* defaut, TEncoding** effectif = nullptr);

// Short forms for the ANSI code page, used wherever 8-bit text is stored or exchanged.
QByteArray VersAnsi(QStringView texte);
QString DepuisAnsi(QByteArrayView octets);

}  // namespace orv
