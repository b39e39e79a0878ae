// A reader of the lines of a text held in a stream. The whole stream is decoded once, on
// first need: a byte-order mark chooses UTF-8 or UTF-16 (either order), otherwise the
// fallback encoding applies. Lines end at CR LF, a lone CR or a lone LF; a final line
// break adds no empty line and a character of code 0 ends the text.
#pragma once

#include <QIODevice>
#include <QStringList>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "platform/CodePage.h"

namespace orv {

ORV_RESOURCESTRING(StreamReader_RS_OctetNul,
                   u"Le fichier n'est pas un fichier texte : il contient un octet nul (ligne %d).");
ORV_RESOURCESTRING(
    StreamReader_RS_CaractereControle,
    u"Le fichier n'est pas un fichier texte : il contient le caractère de contrôle %d (ligne %d).");
ORV_RESOURCESTRING(StreamReader_RS_SequenceInvalide, u"Le fichier n'est pas du texte %s valide (ligne %d).");

// A file that is not text in its encoding; the message says why.
ORV_DECLARE_EXCEPTION(ETexteIllisible, EReadError);

class TTextStreamReader {
public:
    // The stream is not owned; no encoding means the ANSI code page. The reader starts rewound.
    TTextStreamReader(QIODevice* AStream, TEncoding* AEncodingSiPasBOM);

    // The next line, or an empty text once every line was read.
    QString ReadLine();
    // True when every line was read (EOF itself is the C library's macro).
    bool Eof() { return Lignes().size() <= FCurseur; }
    int GetNbLignes() { return int(Lignes().size()); }
    void Rembobiner();

    const QStringList& AllLines() { return Lignes(); }
    // The bytes last decoded; empty before the first decoding.
    const QByteArray& OctetsDecodes() const { return FOctetsDecodes; }
    // Takes a decoding another reader made of AOctets, so that reading the same bytes
    // decodes nothing again.
    void AdopterDecodage(const QByteArray& AOctets, const QStringList& ALignes,
                         const QString& ARaisonNonTexte);
    int NumeroLigne() const { return FCurseur; }  // lines read
    QIODevice* Stream() const { return FStream; }

    // Cuts a decoded text into lines by the rules above.
    static QStringList DecouperLignes(QStringView ATexte);
    // Why the stream is not text in the encoding it was read in (a NUL byte, a control
    // character other than tab and line breaks, a sequence that does not decode), with
    // the line; empty for text. Decodes the stream when not done yet.
    const QString& RaisonNonTexte() {
        Lignes();
        return FRaisonNonTexte;
    }
    // The same for a text decoded from AOctets with AEncodage.
    static QString RaisonNonTexte(QByteArrayView AOctets, QStringView ATexte, const TEncoding& AEncodage);

private:
    const QStringList& Lignes();

    // Rembobiner forgets the lines, but the bytes last decoded are kept beside them: a
    // source rewinds several times before it imports, and the same bytes would decode to
    // the same lines.
    bool FLignesChargees = false;
    QByteArray FOctetsDecodes;
    QStringList FLignesDecodees;
    QString FRaisonNonTexte;
    int FCurseur = 0;
    QIODevice* FStream;
    TEncoding* FDefaultEncoding;
};

}  // namespace orv
