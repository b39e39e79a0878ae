// Older forms of records and parameter blocks, kept as data: each is a list of fields
// with their kind and, for a form read as one raw buffer, their offset in it. The
// readers of the net forms decode through these tables, and the tests' fixture writer
// encodes old-form bytes from the same tables, so the two cannot drift apart.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <vector>

namespace orv {

struct IFormatter;

enum class TypeChampDisposition : uint8_t {
    cdBooleen,           // 1 byte, 0 or 1 (any non-zero reads as True)
    cdOctet,             // 1 byte, unsigned
    cdMot,               // 2 bytes, unsigned
    cdEntier,            // 4 bytes, signed
    cdCardinal,          // 4 bytes, unsigned
    cdChaineCourteAnsi,  // 1 length byte then Capacite bytes in Windows-1252
    cdChaineCourte,      // 2 length bytes then Capacite UTF-16 units
    cdRemplissage,       // bytes skipped
};

struct TChampDisposition {
    const char16_t* Nom;
    TypeChampDisposition Genre;
    int32_t Decalage;      // in the buffer (forms read as a buffer); unused for a sequence
    int32_t Capacite = 0;  // short strings: characters; filler: bytes
};

// A form read as one buffer of Taille bytes (Taille 0: a sequence of values read one
// after the other with the formatter).
struct TDispositionForme {
    const char16_t* Nom;
    int32_t Taille;
    std::vector<TChampDisposition> Champs;
};

// Bytes of one field of the layout.
int32_t TailleChampDisposition(const TChampDisposition& AChamp);

// The form's bytes read from AFormatter, decoded by field name (Booleans as bool, short
// strings as QString, numbers as qint64). A short read raises the formatter's error.
QVariantMap LireDisposition(const TDispositionForme& AForme, IFormatter* AFormatter);
// The values decoded from AOctets, which hold the whole buffer of a buffer form.
QVariantMap DecoderDisposition(const TDispositionForme& AForme, const QByteArray& AOctets);
// The bytes of AValeurs in that form (missing values as zeros): what an older version
// wrote. Used by the tests' fixture writer.
QByteArray EncoderDisposition(const TDispositionForme& AForme, const QVariantMap& AValeurs);

// --- The older forms of the parameter blocks ---

// "SIT" of bases older than 7.0.0: no name, a 36-byte buffer.
const TDispositionForme& DispositionSiteAvant7();
// "STPR" of bases older than 8.0.0: a flag, then the eight values of the current form.
const TDispositionForme& DispositionStatutProfesseurAvant8();
// One hour label of "LIBH": before 8.0.0 (9 bytes), from 8.0.0 before 10.0.0 (16 bytes),
// and the current form (18 bytes).
const TDispositionForme& DispositionLibelleHeureAvant8();
const TDispositionForme& DispositionLibelleHeureAvant10();
const TDispositionForme& DispositionLibelleHeure();

}  // namespace orv
