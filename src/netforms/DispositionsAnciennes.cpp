/*
 * Converts between the raw bytes of older records and maps of named values, driven by layout
 * tables. A form with a size is read whole and each field is picked at its offset; a form of size
 * 0 is read field by field, so the order of its list is the order of the bytes. Encoding follows
 * the same two paths in reverse, and the field size function serves both directions. The layouts
 * at the end are built once on first use and shared by reference.
 */
#include "netforms/DispositionsAnciennes.h"

#include "foundation/runtime/Exception.h"
#include "foundation/types/ChaineCourte.h"
#include "foundation/types/Formatter.h"
#include "platform/CodePage.h"

namespace orv {

namespace {

using G = TypeChampDisposition;

// A size of zero or less reads nothing; a count other than the one asked for goes to
// ErreurLecture.
void LireExactDisposition(IFormatter* AFormatter, void* ATampon, int32_t ATaille) {
    if (ATaille > 0 && AFormatter->ReadBuffer(ATampon, ATaille) != ATaille) ErreurLecture();
}

// Lowest byte first: the bytes 34 12 (hex) give 0x12, then 0x1234. The cast to uint8_t keeps a
// byte of 80 or more from spreading its sign over the higher bits.
uint64_t LireLEDisposition(const char* p, int32_t n) {
    uint64_t v = 0;
    for (int32_t i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(p[i]);
    return v;
}

// Bits above n bytes are dropped. A negative number, sign-extended to 64 bits by the caller,
// therefore keeps its two's complement form: -1 on 4 bytes is FF FF FF FF.
void EcrireLEDisposition(char* p, uint64_t v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) p[i] = char(v >> (8 * i));
}

QVariant DecoderChampDisposition(const TChampDisposition& c, const char* p) {
    switch (c.Genre) {
        case G::cdBooleen:
            return QVariant(p[0] != 0);
        case G::cdOctet:
            return QVariant(qint64(uint8_t(p[0])));
        case G::cdMot:
            return QVariant(qint64(uint16_t(LireLEDisposition(p, 2))));
        case G::cdEntier:
            // The passage through int32_t restores the sign: FF FF FF FF reads as -1 here and as
            // 4294967295 for a cdCardinal.
            return QVariant(qint64(int32_t(LireLEDisposition(p, 4))));
        case G::cdCardinal:
            return QVariant(qint64(uint32_t(LireLEDisposition(p, 4))));
        case G::cdChaineCourteAnsi: {
            // A damaged length reads no further than the capacity.
            const int32_t n = std::min<int32_t>(uint8_t(p[0]), c.Capacite);
            return QVariant(DepuisAnsi(QByteArrayView(p + 1, n)));
        }
        case G::cdChaineCourte: {
            // The length counts UTF-16 units, not bytes, and is held to the capacity so that the
            // loop stays within the field. Unit i lies at byte 2 + 2 * i.
            const int32_t n = std::min<int32_t>(int32_t(LireLEDisposition(p, 2)), c.Capacite);
            QString s(n, Qt::Uninitialized);
            for (int32_t i = 0; i < n; ++i) s[i] = QChar(char16_t(LireLEDisposition(p + 2 + 2 * i, 2)));
            return QVariant(s);
        }
        case G::cdRemplissage:
            break;
    }
    return {};
}

void EncoderChampDisposition(const TChampDisposition& c, const QVariant& v, char* p) {
    switch (c.Genre) {
        case G::cdBooleen:
            p[0] = v.toBool() ? 1 : 0;
            break;
        case G::cdOctet:
            p[0] = char(v.toLongLong());
            break;
        case G::cdMot:
            EcrireLEDisposition(p, uint64_t(v.toLongLong()), 2);
            break;
        case G::cdEntier:
        case G::cdCardinal:
            EcrireLEDisposition(p, uint64_t(v.toLongLong()), 4);
            break;
        case G::cdChaineCourteAnsi: {
            // The cut comes after the conversion, since the capacity counts Windows-1252 bytes.
            // The bytes after the text are left as they were, which is zero in the buffers
            // EncoderDisposition prepares.
            const QByteArray a = VersAnsi(v.toString()).left(c.Capacite);
            p[0] = char(a.size());
            std::copy(a.begin(), a.end(), p + 1);
            break;
        }
        case G::cdChaineCourte: {
            const QString s = v.toString().left(c.Capacite);
            EcrireLEDisposition(p, uint64_t(s.size()), 2);
            for (qsizetype i = 0; i < s.size(); ++i) EcrireLEDisposition(p + 2 + 2 * i, s[i].unicode(), 2);
            break;
        }
        case G::cdRemplissage:
            break;
    }
}

}  // namespace

// The length prefix is included: a capacity of 6 takes 7 bytes in Windows-1252 and 14 in UTF-16.
// Sequence forms advance by this size, so it must match exactly what the decoder and encoder
// touch.
int32_t TailleChampDisposition(const TChampDisposition& AChamp) {
    switch (AChamp.Genre) {
        case G::cdBooleen:
        case G::cdOctet:
            return 1;
        case G::cdMot:
            return 2;
        case G::cdEntier:
        case G::cdCardinal:
            return 4;
        case G::cdChaineCourteAnsi:
            return 1 + AChamp.Capacite;
        case G::cdChaineCourte:
            return 2 + 2 * AChamp.Capacite;
        case G::cdRemplissage:
            return AChamp.Capacite;
    }
    return 0;
}

QVariantMap DecoderDisposition(const TDispositionForme& AForme, const QByteArray& AOctets) {
    QVariantMap r;
    for (const TChampDisposition& c : AForme.Champs) {
        if (c.Genre == G::cdRemplissage) continue;
        // Each decoded field must end within the bytes given: a flag at offset 17 needs at least
        // 18 bytes. Filler is passed over before this test.
        if (c.Decalage + TailleChampDisposition(c) > AOctets.size()) ErreurLecture();
        r.insert(QString::fromUtf16(c.Nom), DecoderChampDisposition(c, AOctets.constData() + c.Decalage));
    }
    return r;
}

QVariantMap LireDisposition(const TDispositionForme& AForme, IFormatter* AFormatter) {
    // The whole buffer is consumed even where no field covers it, which leaves the formatter at
    // the start of whatever follows the record.
    if (AForme.Taille > 0) {
        QByteArray tampon(AForme.Taille, '\0');
        LireExactDisposition(AFormatter, tampon.data(), AForme.Taille);
        return DecoderDisposition(AForme, tampon);
    }
    QVariantMap r;
    for (const TChampDisposition& c : AForme.Champs) {
        QByteArray tampon(TailleChampDisposition(c), '\0');
        // Filler is read as well, though its value is not kept: without that, the next field would
        // start too early.
        LireExactDisposition(AFormatter, tampon.data(), int32_t(tampon.size()));
        if (c.Genre != G::cdRemplissage)
            r.insert(QString::fromUtf16(c.Nom), DecoderChampDisposition(c, tampon.constData()));
    }
    return r;
}

QByteArray EncoderDisposition(const TDispositionForme& AForme, const QVariantMap& AValeurs) {
    if (AForme.Taille > 0) {
        // Starting from zeros settles the gaps between fields and the filler. A name absent from
        // the map gives an invalid QVariant, which converts to false, 0 or an empty text.
        QByteArray r(AForme.Taille, '\0');
        for (const TChampDisposition& c : AForme.Champs)
            EncoderChampDisposition(c, AValeurs.value(QString::fromUtf16(c.Nom)), r.data() + c.Decalage);
        return r;
    }
    QByteArray r;
    for (const TChampDisposition& c : AForme.Champs) {
        QByteArray champ(TailleChampDisposition(c), '\0');
        EncoderChampDisposition(c, AValeurs.value(QString::fromUtf16(c.Nom)), champ.data());
        r += champ;
    }
    return r;
}

const TDispositionForme& DispositionSiteAvant7() {
    // Each field starts on a multiple of 4, so a one-byte field is followed by three bytes that no
    // entry names. The last integer starts at 32 and ends the buffer at 36.
    static const TDispositionForme d{u"SITAvant7",
                                     36,
                                     {{u"ACTIVATION", G::cdOctet, 0},
                                      {u"PAUSE1ACTIVATION", G::cdBooleen, 4},
                                      {u"PAUSE1POSITION", G::cdEntier, 8},
                                      {u"PAUSE2ACTIVATION", G::cdBooleen, 12},
                                      {u"PAUSE2POSITION", G::cdEntier, 16},
                                      {u"PAUSE3ACTIVATION", G::cdBooleen, 20},
                                      {u"PAUSE3POSITION", G::cdEntier, 24},
                                      {u"MAXCHANGEMENTPROF", G::cdEntier, 28},
                                      {u"MAXCHANGEMENTELEVES", G::cdEntier, 32}}};
    return d;
}

const TDispositionForme& DispositionStatutProfesseurAvant8() {
    // Size 0 makes this a sequence: the offsets are not used, and moving an entry would change
    // which bytes it receives. The whole takes 1 + 8 * 4 = 33 bytes.
    static const TDispositionForme d{u"STPRAvant8",
                                     0,
                                     {{u"MONTANTSANNUELS", G::cdBooleen, 0},
                                      {u"ENTETEFICHIER", G::cdEntier, 0},
                                      {u"NBMOISPARDEFAUT", G::cdEntier, 0},
                                      {u"T3MIN", G::cdEntier, 0},
                                      {u"CYCLET1", G::cdEntier, 0},
                                      {u"SEUILHSS", G::cdEntier, 0},
                                      {u"MAXHSS", G::cdEntier, 0},
                                      {u"SEUILHSA", G::cdEntier, 0},
                                      {u"MAXHSA", G::cdEntier, 0}}};
    return d;
}

const TDispositionForme& DispositionLibelleHeureAvant8() {
    // The label takes bytes 0 to 6, its length byte included, hence the flags at 7 and 8.
    static const TDispositionForme d{u"LIBHAvant8",
                                     9,
                                     {{u"LIBELLE", G::cdChaineCourteAnsi, 0, 6},
                                      {u"ECRAN", G::cdBooleen, 7},
                                      {u"IMPRESSION", G::cdBooleen, 8}}};
    return d;
}

const TDispositionForme& DispositionLibelleHeureAvant10() {
    static const TDispositionForme d{u"LIBHAvant10",
                                     16,
                                     {{u"LIBELLE", G::cdChaineCourte, 0, 6},
                                      {u"ECRAN", G::cdBooleen, 14},
                                      {u"IMPRESSION", G::cdBooleen, 15}}};
    return d;
}

const TDispositionForme& DispositionLibelleHeure() {
    // The first 16 bytes are laid out as in the preceding form; the two planning flags are added
    // after them.
    static const TDispositionForme d{u"LIBH",
                                     18,
                                     {{u"LIBELLE", G::cdChaineCourte, 0, 6},
                                      {u"ECRAN", G::cdBooleen, 14},
                                      {u"IMPRESSION", G::cdBooleen, 15},
                                      {u"ECRANPLANNING", G::cdBooleen, 16},
                                      {u"IMPRESSIONPLANNING", G::cdBooleen, 17}}};
    return d;
}

}  // namespace orv
