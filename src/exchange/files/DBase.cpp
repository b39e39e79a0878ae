/*
 * Builds a dBASE table in memory and hands it over as a stream. A file object holds the 32-byte
 * header, the field descriptors and one record buffer. Adding a field widens that record and gives
 * the field its offset; the typed setters then format a value as text and place it there, padded
 * with blanks. The fields have to be declared before the start, because the header and descriptors
 * are written then. After that each record is cleared, filled and appended, and the end rewrites
 * the header with the final record count. The export class at the bottom drives this sequence and
 * gives the file up once finished.
 */
#include "exchange/files/DBase.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

namespace {

// Indexed by TypeGenreChampDBase, so the order must follow that enumeration, as must
// kLibellesGenre in GetDescription.
constexpr char kLettresGenre[] = {'D', 'L', 'M', 'C', 'N'};
constexpr uint32_t kTailleEntete = 32;

uint32_t LireU32(const TypeOctetsDBase32& A, int AOffset) {
    return qFromLittleEndian<uint32_t>(A.data() + AOffset);
}
uint16_t LireU16(const TypeOctetsDBase32& A, int AOffset) {
    return qFromLittleEndian<uint16_t>(A.data() + AOffset);
}

// A short write is turned into an exception here, so callers can treat a return as proof that the
// whole block went out.
void EcrireTout(QIODevice& AStream, const void* AOctets, qint64 ATaille) {
    if (AStream.write(static_cast<const char*>(AOctets), ATaille) != ATaille)
        throw EWriteError(QStringLiteral("Erreur d'écriture du fichier dBASE : %s"), {AStream.errorString()});
}

// Digits written straight into a buffer, zero-padded to ALargeur.
char* Chiffres(char* ACurseur, int AValeur, int ALargeur) {
    // Filled from the right, so 7 on a width of 2 gives "07"; a value too large for the width
    // loses its leading digits. No terminator is written, and the returned end lets calls be
    // nested to chain several numbers.
    for (int i = ALargeur - 1; i >= 0; --i) {
        ACurseur[i] = char('0' + AValeur % 10);
        AValeur /= 10;
    }
    return ACurseur + ALargeur;
}

// The 17 significant digits of AValeur (finite, not negative) into AChiffres, correctly rounded, as
// std::to_chars writes them in scientific notation with 16 decimals; answers the decimal
// exponent of the first digit. From 1e-6 to 1e17, where nearly every value falls, they
// come exactly from the double's integer mantissa in 128-bit arithmetic, several times
// faster than the general conversion used elsewhere.
__extension__ typedef unsigned __int128 TypeEntier128;  // g++ and clang both have it

// 10^0 to 10^19, the last power of ten that fits in 64 bits. The multiplication after the final
// entry wraps, which is defined for unsigned numbers, and its result is not used.
constexpr std::array<uint64_t, 20> kPuissancesDix = [] {
    std::array<uint64_t, 20> r{};
    uint64_t p = 1;
    for (uint64_t& x : r) {
        x = p;
        p *= 10;
    }
    return r;
}();

// Looks for the scale 10^p that brings the value to an integer of 17 digits. For 1000 the first
// guess is exponent 2, so p is 14 and N is 10^17, one digit too many; the exponent becomes 3, p is
// 13, and N is 10^16, giving "1" followed by sixteen zeros.
int DixSeptChiffres(double AValeur, char* AChiffres) {
    const uint64_t bits = std::bit_cast<uint64_t>(AValeur);
    const int exposantBinaire = int((bits >> 52) & 0x7FF);
    // A zero exponent field means zero or a subnormal, which have no implicit leading bit; they go
    // to the general conversion below.
    if (exposantBinaire != 0) {
        // Puts back the implicit leading bit, which the double does not store, to get the full
        // 53-bit mantissa.
        const TypeEntier128 mantisse = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
        const int k = exposantBinaire - 1075;  // AValeur = mantisse * 2^k
        constexpr uint64_t kDixPuissance16 = 10000000000000000ull;
        // A first guess of the decimal exponent, at most one too small or too large.
        int exposant = ((exposantBinaire - 1023) * 78913) >> 18;
        // The guess can be corrected and retried; when no attempt settles, the general conversion
        // takes over.
        for (int essai = 0; essai < 3; ++essai) {
            const int p = 16 - exposant;  // N = AValeur * 10^p rounded has 17 digits
            // Bounds that keep the arithmetic exact: 10^22 is below 2^74, so its product with a
            // 53-bit mantissa stays below 2^127. Above p = 22 the product could overflow, and a
            // negative p would need a division. 1e-6 gives p = 22 and still passes; 1e-7 gives 23
            // and leaves the loop.
            if (p < 0 || p > 22 || k > 10 || k < -100) break;
            // 10^p in at most two factors that each hold in 64 bits.
            TypeEntier128 a = mantisse * kPuissancesDix[std::min(p, 19)];
            if (p > 19) a *= kPuissancesDix[p - 19];
            TypeEntier128 n = a;
            if (k >= 0) {
                n <<= k;
            } else {
                // Half to even, as the correctly rounded conversion does.
                const int s = -k;
                n = a >> s;
                const TypeEntier128 reste = a & ((TypeEntier128(1) << s) - 1);
                const TypeEntier128 moitie = TypeEntier128(1) << (s - 1);
                if (reste > moitie || (reste == moitie && (n & 1))) ++n;
            }
            // Tested after rounding, so a value rounded up to 10^17 is also caught and recomputed
            // one exponent higher. Merely adjusting the exponent would leave N with the wrong
            // number of digits.
            if (n < kDixPuissance16) {
                --exposant;
            } else if (n >= TypeEntier128(kDixPuissance16) * 10) {
                ++exposant;
            } else {
                uint64_t q = uint64_t(n);
                for (int i = 16; i >= 0; --i) {
                    AChiffres[i] = char('0' + q % 10);
                    q /= 10;
                }
                return exposant;
            }
        }
    }
    // General path. The text has the form d.dddddddddddddddde-07: the first digit, a point to
    // skip, then sixteen digits up to the "e".
    char tampon[32];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, AValeur, std::chars_format::scientific, 16);
    const char* e = std::find(tampon, r.ptr, 'e');
    int exposant = 0;
    // from_chars accepts a minus sign but not a plus sign, so a plus is stepped over.
    std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exposant);
    AChiffres[0] = tampon[0];
    std::copy(static_cast<const char*>(tampon) + 2, e, AChiffres + 1);
    return exposant;
}

}  // namespace

// --- TEncodageDBase ---

TEncodageDBase::TEncodageDBase() : FEncodage(TEncoding::GetEncoding(CP_DOS_850)) {}

int TEncodageDBase::CharToBytes(const QChar* AChars, int ACharCount, char* ABytes, int AByteCount) const {
    return int(FEncodage->GetBytesDans(QStringView(AChars, ACharCount), ABytes, AByteCount));
}

int TEncodageDBase::BytesToChars(const char* ABytes, int AByteCount, QChar* AChars, int ACharCount) const {
    const QString s = FEncodage->GetString(QByteArrayView(ABytes, AByteCount));
    // Characters beyond the caller's buffer are dropped; the answer is the number really copied.
    const int n = std::min(int(s.size()), ACharCount);
    std::copy_n(s.constData(), n, AChars);
    return n;
}

// --- Fields ---

TInfoChampDBase::TInfoChampDBase(const QString& ANom, const QString& ADescription, uint32_t APosition,
                                 uint8_t ADecimales, uint8_t ALargeur, TypeGenreChampDBase AGenre)
    : TObjetInterfacable(false), Position(APosition), Nom(ANom), Description(ADescription) {
    // Cut after the conversion, so the limit counts bytes. The name takes at most offsets 0 to 9
    // and cannot reach the kind letter at 11.
    const QByteArray nom = VersAnsi(ANom).left(10);
    std::memcpy(Descripteur.data(), nom.constData(), size_t(nom.size()));
    Descripteur[11] = uint8_t(kLettresGenre[AGenre]);
    Descripteur[16] = ALargeur;
    Descripteur[17] = ADecimales;
}

TInfoChampDBase::TInfoChampDBase(const TypeOctetsDBase32& ADescripteur, uint32_t APosition)
    : TObjetInterfacable(false), Position(APosition), Descripteur(ADescripteur) {
    const char* nom = reinterpret_cast<const char*>(Descripteur.data());
    // A name of ten bytes has no zero within that range, so the length search is bounded.
    Nom = DepuisAnsi(QByteArrayView(nom, qsizetype(strnlen(nom, 10))));
}

void TChampDBaseDate::SetDate(TDateTime AValeur) {
    // Written as a negation so that NaN is also treated as no date. The empty text leaves the
    // field blank.
    if (!(AValeur > 0)) {
        Fichier->EcrireValeur(*this, {}, true);
        return;
    }
    int a = 0, m = 0, j = 0;
    DecodeDate(AValeur, a, m, j);
    char texte[8];
    Chiffres(Chiffres(Chiffres(texte, a, 4), m, 2), j, 2);
    Fichier->EcrireOctets(*this, texte, 8);
}

void TChampDBaseDate::SetDateHeure(TDateTime AValeur) {
    int a = 0, m = 0, j = 0, h = 0, n = 0, s = 0, z = 0;
    DecodeDate(AValeur, a, m, j);
    DecodeTime(AValeur, h, n, s, z);
    // Year 4, month, day, hour, minute and second 2 each, milliseconds 3: 17 characters.
    // EcrireOctets cuts at the field's width, so a field of 8 receives just the date.
    char texte[17];
    char* c = Chiffres(Chiffres(Chiffres(texte, a, 4), m, 2), j, 2);
    Chiffres(Chiffres(Chiffres(Chiffres(c, h, 2), n, 2), s, 2), z, 3);
    Fichier->EcrireOctets(*this, texte, 17);
}

void TChampDBaseBool::SetValeur(bool AValeur) {
    Fichier->EcrireOctets(*this, AValeur ? "T" : "F", 1);
}

void TChampDBaseChaine::SetValeur(const QString& AValeur, bool ACp850) {
    Fichier->EcrireValeur(*this, AValeur, ACp850);
}

// Answers the length of the text, which has no terminator. For 9.996 with 2 decimals, three digits
// are kept, "999", and the next one, 6, rounds up; the carry runs off the front and gives "1000"
// with two digits before the point, hence "10.00".
int TChampDBaseNum::FormaterNombre(double AValeur, int ADecimales, char (&ATexte)[kTailleNombreMax]) {
    const auto copier = [&](std::string_view s) {
        std::memcpy(ATexte, s.data(), s.size());
        return int(s.size());
    };
    if (std::isnan(AValeur)) return copier("NAN");
    if (std::isinf(AValeur)) return copier(AValeur < 0 ? "-INF" : "INF");
    constexpr int kPrecision = 15;
    // Bounds the fixed form to 36 characters: a sign, 15 integer digits or 16 after a carry, the
    // point and 18 decimals. kTailleNombreMax has to hold that, since nothing checks the buffer
    // while writing.
    const int decimales = std::clamp(ADecimales, 0, 18);
    // 17 significant digits hold the double; they are then rounded in decimal, half away
    // from zero, to at most 15 significant digits as the fixed-point formatting does.
    // Everything happens in small arrays: a record of numbers allocates nothing. One
    // place in front for a carry that adds a digit.
    char chiffresTampon[1 + 17];
    char* chiffres = chiffresTampon + 1;
    int nbChiffres = 17;
    const int exposant = DixSeptChiffres(std::fabs(AValeur), chiffres);
    int entiers = exposant + 1;  // digits before the point
    // Decided before rounding: 999999999999999.5 has 15 integer digits, so it stays in fixed form
    // even though the carry gives it a sixteenth.
    const bool exponentiel = entiers > kPrecision;
    // Number of leading digits that survive. 1234.5 with 2 decimals keeps 6, printed "1234.50";
    // 0.006 keeps 0, yet its first digit still decides the rounding and gives "0.01".
    const int garder = exponentiel ? kPrecision : std::min(kPrecision, entiers + decimales);
    // The first significant digit lies more than one place beyond the last decimal, so nothing can
    // round up: 0.0004 with 2 decimals gives "0.00".
    if (garder < 0) {
        nbChiffres = 0;
    } else {
        const bool monter = garder < nbChiffres && chiffres[garder] >= '5';
        nbChiffres = std::min(nbChiffres, garder);
        // The carry turns trailing nines into zeros and stops at the first other digit.
        if (monter) {
            int i = garder - 1;
            while (i >= 0 && chiffres[i] == '9') chiffres[i--] = '0';
            if (i >= 0) {
                chiffres[i] = char(chiffres[i] + 1);
            } else {
                *--chiffres = '1';
                // The carry went past the front, into the spare place of the buffer. The number
                // gains an integer digit; in exponential form the last digit is dropped again to
                // stay at 15.
                ++nbChiffres;
                ++entiers;
                if (exponentiel) --nbChiffres;
            }
        }
    }
    // True for an empty range too, so a negative value that rounds to nothing is written "0.00"
    // and not "-0.00".
    const bool nul = std::all_of(chiffres, chiffres + nbChiffres, [](char c) { return c == '0'; });
    char* d = ATexte;
    if (AValeur < 0 && !nul) *d++ = '-';
    // Rank 0 is the first kept digit.
    const auto a = [&](int rang) { return rang >= 0 && rang < nbChiffres ? chiffres[rang] : '0'; };
    if (exponentiel) {
        // d.dddddddddddddd then the exponent, at least two digits: "1.00000000000000E+20".
        *d++ = a(0);
        *d++ = '.';
        for (int k = 1; k < kPrecision; ++k) *d++ = a(k);
        const int puissance = entiers - 1;
        *d++ = 'E';
        *d++ = puissance < 0 ? '-' : '+';
        const int valeur = std::abs(puissance);
        d = Chiffres(d, valeur, valeur >= 100 ? 3 : 2);
        return int(d - ATexte);
    }
    // The point comes after rank entiers - 1.
    if (entiers <= 0) {
        *d++ = '0';
    } else {
        for (int k = 0; k < entiers; ++k) *d++ = a(k);
    }
    if (decimales > 0) {
        *d++ = '.';
        // When entiers is negative the first ranks are negative too and give the zeros after the
        // point; ranks past the kept digits give the zeros at the end.
        for (int k = 0; k < decimales; ++k) *d++ = a(entiers + k);
    }
    return int(d - ATexte);
}

void TChampDBaseNum::SetValeur(double AValeur) {
    char texte[kTailleNombreMax];
    const int taille = FormaterNombre(AValeur, Decimales(), texte);
    Fichier->EcrireOctetsADroite(*this, texte, taille);
}

// --- TFichierDBase_ ---

TFichierDBase_::TFichierDBase_(const QString& ANom) : TObjetInterfacable(true), FNom(ANom) {
    Entete[0] = 0x03;
    Entete[1] = 0x5F;
    Entete[2] = 0x04;
    Entete[3] = 0x1C;
    // The header size starts at 34: these 32 bytes plus the two-byte terminator that EcrireEntete
    // writes after the descriptors. AjouterChamp adds 32 for each field.
    qToLittleEndian<uint16_t>(uint16_t(kTailleEntete + 2), Entete.data() + 8);
    // A record starts with one byte that belongs to no field, the deletion mark, blank for a live
    // record. The first field therefore lies at offset 1.
    qToLittleEndian<uint16_t>(1, Entete.data() + 10);
    Enregistrement = QByteArray(1, ' ');
}

uint32_t TFichierDBase_::NombreEnregistrements() const {
    return LireU32(Entete, 4);
}

uint16_t TFichierDBase_::LongueurEnregistrement() const {
    return LireU16(Entete, 10);
}

TInfoChampDBase* TFichierDBase_::CreerChamp(const QString& ANom, TypeGenreChampDBase AGenre, int ALargeur,
                                            int ADecimales, const QString& ADescription) {
    // The descriptor has one byte for the width; without the clamp 300 would wrap to 44 instead of
    // becoming 255.
    const uint8_t largeur = uint8_t(std::clamp(ALargeur, 0, 255));
    const uint8_t decimales = uint8_t(std::clamp(ADecimales, 0, 255));
    // The current record length is the new field's offset, so it must be read before AjouterChamp
    // enlarges it. After a first field of width 8 at offset 1, the next one starts at 9.
    const uint32_t position = LongueurEnregistrement();
    Possede<TInfoChampDBase> champ;
    switch (AGenre) {
        case gcdDate:
            champ.reset(Creer<TChampDBaseDate>(ANom, ADescription, position, largeur));
            break;
        case gcdBool:
            champ.reset(Creer<TChampDBaseBool>(ANom, ADescription, position, largeur));
            break;
        case gcdMemo:
            champ.reset(Creer<TChampDBaseMemo>(ANom, ADescription, position, largeur));
            break;
        case gcdChaine:
            champ.reset(Creer<TChampDBaseChaine>(ANom, ADescription, position, largeur));
            break;
        case gcdNum:
            champ.reset(Creer<TChampDBaseNum>(ANom, ADescription, position, decimales, largeur));
            break;
    }
    // Taken before the move; the file then owns the field, and the answered pointer is just a view
    // of it.
    TInfoChampDBase* r = champ.get();
    AjouterChamp(std::move(champ));
    return r;
}

void TFichierDBase_::AjouterChamp(Possede<TInfoChampDBase> AChamp) {
    // Both sizes are computed in 32 bits and checked before anything changes, so a refused field
    // leaves the header, the record and the list in agreement. The header's 16-bit size allows
    // 2046 fields: 34 + 32 * 2046 = 65506.
    const uint32_t entete = LireU16(Entete, 8) + 32u;
    const uint32_t longueur = uint32_t(LongueurEnregistrement()) + AChamp->Largeur();
    if (entete > 0xFFFF || longueur > 0xFFFF)
        throw EDBError(QStringLiteral("Trop de champs pour une table dBASE : %s"), {AChamp->Nom});
    AChamp->Fichier = this;
    qToLittleEndian<uint16_t>(uint16_t(entete), Entete.data() + 8);
    qToLittleEndian<uint16_t>(uint16_t(longueur), Entete.data() + 10);
    Enregistrement.resize(qsizetype(longueur), ' ');
    Champs.push_back(std::move(AChamp));
}

void TFichierDBase_::EcrireEntete(QIODevice& AStream) {
    // The record count in these bytes is provisional; TerminerFichier writes them again at the
    // end.
    EcrireTout(AStream, Entete.data(), kTailleEntete);
    for (const auto& c : Champs) EcrireTout(AStream, c->Descripteur.data(), 32);
    EcrireTout(AStream, Terminateur.data(), 2);
}

void TFichierDBase_::ViderEnregistrement() {
    // Blanks the deletion mark as well as the fields. Without this call between records, a field
    // that is not set again would repeat its previous value.
    Enregistrement.fill(' ');
}

void TFichierDBase_::EcrireEnregistrement(QIODevice& AStream) {
    EcrireTout(AStream, Enregistrement.constData(), Enregistrement.size());
    // Counted after the write, so a record whose write failed does not enter the total.
    qToLittleEndian<uint32_t>(NombreEnregistrements() + 1, Entete.data() + 4);
}

void TFichierDBase_::TerminerFichier(QIODevice& AStream) {
    // The end-of-file mark goes after the last record, so it must be written before the seek. The
    // stream has to allow seeking, and is left just after the rewritten header, not at its end.
    EcrireTout(AStream, "\x1A", 1);
    if (!AStream.seek(0))
        throw EWriteError(QStringLiteral("Erreur d'écriture du fichier dBASE : %s"), {AStream.errorString()});
    EcrireTout(AStream, Entete.data(), kTailleEntete);
}

void TFichierDBase_::AccederValeur(TInfoChampDBase& AChamp, bool AEcrire, QString& ATexte, bool ACp850) {
    if (AEcrire)
        EcrireValeur(AChamp, ATexte, ACp850);
    else
        ATexte = LireValeur(AChamp, ACp850);
}

void TFichierDBase_::EcrireValeur(TInfoChampDBase& AChamp, QStringView ATexte, bool ACp850) {
    const qsizetype largeur = AChamp.Largeur();
    // Computed on each call, because adding a field may move the record buffer.
    char* cible = Enregistrement.data() + AChamp.Position;
    QString ligatures;
    // Code page 850 has no such ligatures. They are expanded before the cut since each one grows
    // by a character: "cœur" in a width of 4 becomes "coeu". The local string must outlive the
    // view that now points to it.
    if (ACp850 && (ATexte.contains(u'Œ') || ATexte.contains(u'œ'))) {
        ligatures = ATexte.toString().replace(u'Œ', u"OE"_qs).replace(u'œ', u"oe"_qs);
        ATexte = ligatures;
    }
    // Only the first width characters can reach the field; the rest of it is spaces.
    const QStringView utile = ATexte.left(largeur);
    // Counts a cut only if something remains of the lost part after Rogner, so surplus blanks are
    // not reported as truncation.
    if (ATexte.size() > largeur && !Rogner(ATexte.mid(largeur)).isEmpty()) ++AChamp.TextesCoupes;
    const TEncoding& e = ACp850 ? Encodage.Encodage() : *TEncoding::ANSI();
    const qsizetype n = e.GetBytesDans(utile, cible, largeur);
    // The encoder writes "?" for a character it cannot map: more of them than the text had
    // means a character was lost.
    if (std::count(cible, cible + n, '?') > utile.count(u'?')) ++AChamp.TextesHorsCodePage;
    // The buffer is reused from record to record, so the rest of the field must be overwritten.
    std::memset(cible + n, ' ', size_t(largeur - n));
}

// For text already in bytes, such as dates and numbers: no encoding, and a cut here is not counted
// in TextesCoupes.
void TFichierDBase_::EcrireOctets(TInfoChampDBase& AChamp, const char* AOctets, qsizetype ATaille) {
    const qsizetype largeur = AChamp.Largeur();
    const qsizetype n = std::min(largeur, ATaille);
    char* cible = Enregistrement.data() + AChamp.Position;
    std::memcpy(cible, AOctets, size_t(n));
    std::memset(cible + n, ' ', size_t(largeur - n));
}

void TFichierDBase_::EcrireOctetsADroite(TInfoChampDBase& AChamp, const char* AOctets, qsizetype ATaille) {
    const qsizetype largeur = AChamp.Largeur();
    // A text that fills the field needs no padding, and EcrireOctets limits the copy to the width.
    if (ATaille >= largeur) {
        EcrireOctets(AChamp, AOctets, ATaille);
        return;
    }
    char* cible = Enregistrement.data() + AChamp.Position;
    std::memset(cible, ' ', size_t(largeur - ATaille));
    std::memcpy(cible + (largeur - ATaille), AOctets, size_t(ATaille));
}

QString TFichierDBase_::LireValeur(const TInfoChampDBase& AChamp, bool ACp850) const {
    const QByteArrayView octets(Enregistrement.constData() + AChamp.Position, AChamp.Largeur());
    QString texte = ACp850 ? Encodage.Encodage().GetString(octets) : DepuisAnsi(octets);
    const TypeGenreChampDBase genre = AChamp.GetGenre();
    // Trailing blanks and control characters are padding for these kinds whatever the option says;
    // for a memo they are kept unless SupprimerEspacesEnLecture is set.
    if (SupprimerEspacesEnLecture || genre == gcdDate || genre == gcdBool || genre == gcdNum) {
        qsizetype fin = texte.size();
        while (fin > 0 && texte[fin - 1].unicode() < 33) --fin;
        texte.truncate(fin);
    }
    // Text fields also lose their leading blanks, independently of the option.
    if (genre == gcdChaine) texte = texte.trimmed();
    return texte;
}

// --- TFichierDBase ---

void TFichierDBase::Commencer() {
    Flux = std::make_unique<QBuffer>();
    Flux->open(QIODevice::ReadWrite);
    EcrireEntete(*Flux);
}

QString TFichierDBase::GetDescription() {
    static const char16_t* const kLibellesGenre[] = {u"Date", u"Boolean", u"Mémo", u"Chaîne de Caractère",
                                                     u"Numérique"};
    // The table: the file name without its extension and up to its first "_".
    QString table = FNom;
    // The last point marks the extension, and everything through the first "_" is dropped:
    // "X_CLIENTS.dbf" gives "CLIENTS". Without "_", indexOf answers -1 and the whole name stays.
    const qsizetype point = table.lastIndexOf(u'.');
    if (point >= 0) table.truncate(point);
    table = table.mid(table.indexOf(u'_') + 1);
    const auto ligne = [](const QString& a, const QString& b, const QString& c, const QString& d) {
        return a + QStringLiteral("; ") + b + QStringLiteral("; ") + c + QStringLiteral("; ") + d +
               QStringLiteral("\r\n");
    };
    // The first row carries the table name and the column titles; the field rows leave the first
    // column empty.
    QString r = ligne(table, QStringLiteral("Nom"), QStringLiteral("Genre"), QStringLiteral("Description"));
    for (const auto& c : Champs)
        r += ligne({}, c->Nom, QString::fromUtf16(kLibellesGenre[c->GetGenre()]), c->Description);
    return r;
}

// --- TExportDBase ---

TExportDBase::TExportDBase(const QString& ANomFichier)
    : TObjetInterfacable(true), FFichier(Creer<TFichierDBase>(ANomFichier)) {}

// The export no longer holds its file after Terminer, so a later call that needs it ends in this
// exception.
TFichierDBase& TExportDBase::Fichier() {
    if (!FFichier) throw EDBError(QStringLiteral("La table dBASE a déjà été terminée"));
    return *FFichier;
}

// Starts the file on first need, so a caller may go straight from declaring fields to records.
// Terminer uses it too: an export without records still yields a header and an end mark.
TFichierDBase& TExportDBase::FichierCommence() {
    TFichierDBase& f = Fichier();
    if (!f.EstCommence()) f.Commencer();
    return f;
}

Ref<IChampExportDate> TExportDBase::AjouterChampDate(const QString& ANom, uint8_t ALargeur,
                                                     const QString& ADescription) {
    // The cast relies on the switch in CreerChamp, which makes a TChampDBaseDate for gcdDate; the
    // kind and the class must be changed together here and in the three methods below.
    return Ref<IChampExportDate>(
        static_cast<TChampDBaseDate*>(Fichier().CreerChamp(ANom, gcdDate, ALargeur, 0, ADescription)));
}

Ref<IChampExportBool> TExportDBase::AjouterChampBool(const QString& ANom, uint8_t ALargeur,
                                                     const QString& ADescription) {
    return Ref<IChampExportBool>(
        static_cast<TChampDBaseBool*>(Fichier().CreerChamp(ANom, gcdBool, ALargeur, 0, ADescription)));
}

Ref<IChampExportChaine> TExportDBase::AjouterChampChaine(const QString& ANom, uint8_t ALargeur,
                                                         const QString& ADescription) {
    return Ref<IChampExportChaine>(
        static_cast<TChampDBaseChaine*>(Fichier().CreerChamp(ANom, gcdChaine, ALargeur, 0, ADescription)));
}

Ref<IChampExportNum> TExportDBase::AjouterChampNum(const QString& ANom, uint8_t ALargeur, uint8_t ADecimales,
                                                   const QString& ADescription) {
    return Ref<IChampExportNum>(
        static_cast<TChampDBaseNum*>(Fichier().CreerChamp(ANom, gcdNum, ALargeur, ADecimales, ADescription)));
}

bool TExportDBase::Commencer() {
    Fichier().Commencer();
    return true;
}

void TExportDBase::NouvelEnregistrement() {
    FichierCommence().ViderEnregistrement();
}

void TExportDBase::EcrireEnregistrement() {
    TFichierDBase& f = FichierCommence();
    // The record is appended at the stream's current position, so nothing may move it between two
    // records.
    f.EcrireEnregistrement(*f.GetFlux());
}

void TExportDBase::Terminer(Ref<IFluxImportExport>& AFlux) {
    TFichierDBase& f = FichierCommence();
    f.TerminerFichier(*f.GetFlux());
    // The caller's reference is taken before the export drops its own; in the other order get()
    // would have nothing left to give.
    AFlux = Ref<IFluxImportExport>(FFichier.get());
    FFichier = nullptr;
}

Ref<IExportTable> CreerExportDBase(const QString& ANomFichier) {
    return Ref<IExportTable>(Creer<TExportDBase>(ANomFichier));
}

}  // namespace orv
