// Stand-in for the platform's encodings and the encoding helpers of the string
// functions, with their exact signatures, until those land on the main line; then this
// file goes and FluxTexte.cpp includes "platform/CodePage.h" and
// "foundation/FonctionsChaines.h" instead.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringView>

namespace orv {

// Pairs a Qt encoding with its byte order mark; GetBytes writes no mark, GetPreamble hands it out
// separately. The shared instances below are told apart by address, which decides whether
// LibererEncodage deletes.
class TEncoding {
public:
    explicit TEncoding(QStringConverter::Encoding e, QByteArray preambule) : m_e(e), m_preambule(preambule) {}
    virtual ~TEncoding() = default;
    virtual QByteArray GetBytes(QStringView texte) const {
        QStringEncoder enc(m_e, QStringConverter::Flag::Stateless);
        QByteArray b = enc.encode(texte);
        // Latin-1 gives one byte per UTF-16 unit, so index i means the same place in texte and in
        // b: "a€" becomes 61 3F.
        if (m_e == QStringConverter::Latin1) {
            for (qsizetype i = 0; i < texte.size(); ++i)
                if (texte[i].unicode() > 0xFF) b[i] = '?';
        }
        return b;
    }
    virtual QString GetString(QByteArrayView octets) const {
        QStringDecoder dec(m_e, QStringConverter::Flag::Stateless);
        return dec.decode(octets);
    }
    virtual QByteArray GetPreamble() const { return m_preambule; }

    // Has no preamble, so DetecterEncodage cannot recognise it and answers it only when it is
    // passed as defaut.
    static TEncoding* ANSI() {
        static TEncoding e(QStringConverter::Latin1, {});
        return &e;
    }
    static TEncoding* UTF8() {
        static TEncoding e(QStringConverter::Utf8, QByteArray("\xEF\xBB\xBF", 3));
        return &e;
    }
    static TEncoding* Unicode() {
        static TEncoding e(QStringConverter::Utf16LE, QByteArray("\xFF\xFE", 2));
        return &e;
    }
    static TEncoding* BigEndianUnicode() {
        static TEncoding e(QStringConverter::Utf16BE, QByteArray("\xFE\xFF", 2));
        return &e;
    }
    // Compares addresses, not contents: a separately built UTF-8 TEncoding is not standard.
    static bool IsStandardEncoding(const TEncoding* e) {
        return e == ANSI() || e == UTF8() || e == Unicode() || e == BigEndianUnicode();
    }

private:
    QStringConverter::Encoding m_e;
    QByteArray m_preambule;
};

// Deletes an encoding made by the caller but spares the shared statics; a null pointer is
// accepted.
inline void LibererEncodage(TEncoding*& encodage) {
    if (!TEncoding::IsStandardEncoding(encodage)) delete encodage;
    encodage = nullptr;
}

// Answers how many leading bytes to skip: EF BB BF 41 gives UTF8 and 3. Without a known mark, as
// with empty input, encodage becomes defaut and the answer is 0.
inline int DetecterEncodage(QByteArrayView octets, TEncoding*& encodage, TEncoding* defaut) {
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

// encodage must not be null. Characters it cannot hold come back replaced: under ANSI, "a€"
// returns as "a?".
inline QString ConvertirParEncodage(QStringView texte, const TEncoding* encodage) {
    return encodage->GetString(encodage->GetBytes(texte));
}

}  // namespace orv
