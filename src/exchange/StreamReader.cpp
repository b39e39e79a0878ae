#include "exchange/StreamReader.h"

#include <QBuffer>

namespace orv {

namespace {

// The stream's bytes from its start. A memory buffer open for reading in binary mode hands
// its bytes over shared, without a copy, and is left at its end as reading would leave it.
QByteArray LireTout(QIODevice& AStream) {
    AStream.seek(0);
    auto* tampon = qobject_cast<QBuffer*>(&AStream);
    if (tampon && tampon->isReadable() && !tampon->isTextModeEnabled()) {
        tampon->seek(tampon->size());
        return tampon->data();
    }
    return AStream.readAll();
}

}  // namespace

TTextStreamReader::TTextStreamReader(QIODevice* AStream, TEncoding* AEncodingSiPasBOM)
    : FStream(AStream), FDefaultEncoding(AEncodingSiPasBOM ? AEncodingSiPasBOM : TEncoding::ANSI()) {
    Rembobiner();
}

void TTextStreamReader::Rembobiner() {
    if (FStream) FStream->seek(0);
    FLignesChargees = false;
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
    if (!FLignesChargees) {
        QByteArray octets;
        if (FStream) octets = LireTout(*FStream);
        // Shared bytes are the same bytes; otherwise they are compared, far cheaper than
        // decoding and cutting them again.
        const bool memes = octets.size() == FOctetsDecodes.size() &&
                           (octets.constData() == FOctetsDecodes.constData() || octets == FOctetsDecodes);
        if (!memes) {
            FLignesDecodees = DecouperLignes(DecoderTexte(octets, FDefaultEncoding));
            FOctetsDecodes = std::move(octets);
        }
        FLignesChargees = true;
    }
    return FLignesDecodees;
}

QString TTextStreamReader::ReadLine() {
    const QStringList& l = Lignes();
    if (FCurseur >= l.size()) return {};
    return l[FCurseur++];
}

}  // namespace orv
