// A reader of the lines of a text held in a stream. The whole stream is decoded once, on
// first need: a byte-order mark chooses UTF-8 or UTF-16 (either order), otherwise the
// fallback encoding applies. Lines end at CR LF, a lone CR or a lone LF; a final line
// break adds no empty line and a character of code 0 ends the text.
#pragma once

#include <QIODevice>
#include <QStringList>

#include "platform/CodePage.h"

namespace orv {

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
    int NumeroLigne() const { return FCurseur; }  // lines read
    QIODevice* Stream() const { return FStream; }

    // Cuts a decoded text into lines by the rules above.
    static QStringList DecouperLignes(QStringView ATexte);

private:
    const QStringList& Lignes();

    // Rembobiner forgets the lines, but the bytes last decoded are kept beside them: a
    // source rewinds several times before it imports, and the same bytes would decode to
    // the same lines.
    bool FLignesChargees = false;
    QByteArray FOctetsDecodes;
    QStringList FLignesDecodees;
    int FCurseur = 0;
    QIODevice* FStream;
    TEncoding* FDefaultEncoding;
};

}  // namespace orv
