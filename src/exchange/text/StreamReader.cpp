#include "exchange/text/StreamReader.h"

#include <QBuffer>

#include "foundation/runtime/Format.h"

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
            TEncoding* encodage = nullptr;
            const QString texte = DecoderTexte(octets, FDefaultEncoding, &encodage);
            FRaisonNonTexte = RaisonNonTexte(octets, texte, encodage ? *encodage : *FDefaultEncoding);
            FLignesDecodees = DecouperLignes(texte);
            FOctetsDecodes = std::move(octets);
        }
        FLignesChargees = true;
    }
    return FLignesDecodees;
}

QString TTextStreamReader::RaisonNonTexte(QByteArrayView AOctets, QStringView ATexte,
                                          const TEncoding& AEncodage) {
    const auto ligne = [&](qsizetype AIndex) { return int(ATexte.left(AIndex).count(u'\n')) + 1; };
    // A sequence that does not decode comes out as U+FFFD; one the file itself holds is text.
    const QByteArray remplacement = AEncodage.GetBytes(u"\uFFFD");
    const bool formeUTF = AEncodage.CodePage() == CP_UTF8 || AEncodage.CodePage() == CP_UTF16LE ||
                          AEncodage.CodePage() == CP_UTF16BE;
    const bool remplacementsAttendus = AOctets.indexOf(QByteArrayView(remplacement)) >= 0;
    for (qsizetype i = 0; i < ATexte.size(); ++i) {
        const char16_t c = ATexte[i].unicode();
        if (c == 0) return Format(LoadResString(StreamReader_RS_OctetNul), {ligne(i)});
        // Of the control characters, text holds tabs and line breaks only.
        const bool controle = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c < 0xA0);
        if (controle) return Format(LoadResString(StreamReader_RS_CaractereControle), {int(c), ligne(i)});
        if (c == 0xFFFD && formeUTF && !remplacementsAttendus)
            return Format(LoadResString(StreamReader_RS_SequenceInvalide),
                          {AEncodage.EncodingName(), ligne(i)});
    }
    return {};
}

void TTextStreamReader::AdopterDecodage(const QByteArray& AOctets, const QStringList& ALignes,
                                        const QString& ARaisonNonTexte) {
    FOctetsDecodes = AOctets;
    FLignesDecodees = ALignes;
    FRaisonNonTexte = ARaisonNonTexte;
    FLignesChargees = false;
}

QString TTextStreamReader::ReadLine() {
    const QStringList& l = Lignes();
    if (FCurseur >= l.size()) return {};
    return l[FCurseur++];
}

}  // namespace orv
