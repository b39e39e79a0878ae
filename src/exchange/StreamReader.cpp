#include "exchange/StreamReader.h"

namespace orv {

TTextStreamReader::TTextStreamReader(QIODevice* AStream, TEncoding* AEncodingSiPasBOM)
    : FStream(AStream), FDefaultEncoding(AEncodingSiPasBOM ? AEncodingSiPasBOM : TEncoding::ANSI()) {
    Rembobiner();
}

void TTextStreamReader::Rembobiner() {
    if (FStream) FStream->seek(0);
    FStrs.reset();
    FCurseur = 0;
}

QStringList TTextStreamReader::DecouperLignes(QStringView ATexte) {
    const qsizetype nul = ATexte.indexOf(QChar(0));
    if (nul >= 0) ATexte = ATexte.left(nul);
    QStringList r;
    qsizetype debut = 0;
    const qsizetype n = ATexte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = ATexte[i];
        if (c != u'\r' && c != u'\n') continue;
        r.append(ATexte.mid(debut, i - debut).toString());
        if (c == u'\r' && i + 1 < n && ATexte[i + 1] == u'\n') ++i;
        debut = i + 1;
    }
    if (debut < n) r.append(ATexte.mid(debut).toString());
    return r;
}

const QStringList& TTextStreamReader::Lignes() {
    if (!FStrs) {
        QByteArray octets;
        if (FStream) {
            FStream->seek(0);
            octets = FStream->readAll();
        }
        FStrs = DecouperLignes(DecoderTexte(octets, FDefaultEncoding));
    }
    return *FStrs;
}

QString TTextStreamReader::ReadLine() {
    const QStringList& l = Lignes();
    if (FCurseur >= l.size()) return {};
    return l[FCurseur++];
}

}  // namespace orv
