#include "foundation/types/BinaryFormatter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

namespace orv {

namespace {
template <class T>
void VersLE(T v, uint8_t* o) {
    using U = std::make_unsigned_t<T>;
    U u = U(v);
    for (size_t i = 0; i < sizeof(T); ++i) o[i] = uint8_t(u >> (8 * i));
}
template <class T>
T DepuisLE(const uint8_t* o) {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= U(U(o[i]) << (8 * i));
    return T(u);
}

int32_t Somme(int32_t a, int32_t b) {
    return a < 0 || b < 0 ? -1 : a + b;
}

bool EstUtf8(const TEncoding* encodage) {
    static const TEncoding* const utf8 = TEncoding::UTF8();
    return encodage == utf8;
}

// Whether every unit is below 0x80; a word of four units at a time.
bool EstAscii(const char16_t* p, qsizetype n) {
    uint64_t tout = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t x;
        std::memcpy(&x, p + i, 8);
        tout |= x;
    }
    for (; i < n; ++i) tout |= p[i];
    return (tout & 0xFF80FF80FF80FF80u) == 0;
}

// Whether every byte is below 0x80; eight at a time.
bool EstAscii(const char* p, qsizetype n) {
    uint64_t tout = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, p + i, 8);
        tout |= x;
    }
    for (; i < n; ++i) tout |= uint8_t(p[i]);
    return (tout & 0x8080808080808080u) == 0;
}

// Bytes of the text in UTF-8; -1 when it holds a lone surrogate, whose treatment is
// left to the encoding object.
int64_t TailleUtf8(QStringView t) {
    if (EstAscii(t.utf16(), t.size())) return t.size();
    const char16_t* p = t.utf16();
    const char16_t* fin = p + t.size();
    int64_t n = 0;
    while (p < fin) {
        char16_t c = *p++;
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (!QChar::isSurrogate(c))
            n += 3;
        else if (QChar::isHighSurrogate(c) && p < fin && QChar::isLowSurrogate(*p))
            ++p, n += 4;
        else
            return -1;
    }
    return n;
}

// Text that TailleUtf8 accepted, in its n bytes.
void EncoderUtf8(QStringView t, int64_t n, char* o) {
    const char16_t* p = t.utf16();
    const char16_t* fin = p + t.size();
    if (n == t.size()) {  // ASCII
        for (qsizetype i = 0; i < t.size(); ++i) o[i] = char(p[i]);
        return;
    }
    while (p < fin) {
        char32_t c = *p++;
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
}

// An empty text read: not null, as every encoding decodes no bytes, but without the
// storage a decoder would allocate for it (most optional fields of a record are empty).
// It holds no counted storage, so copies of it cost no more than a pointer.
const QString& TexteVideLu() {
    static const QString vide(0, Qt::Uninitialized);
    return vide;
}

// v = TexteVideLu(), without the library's assignment: most texts of a record are empty,
// and a copy of a text without counted storage is a copy of its pointers.
void AffecterTexteVideLu(QString& v) {
    QString vide(TexteVideLu());
    v.swap(vide);
}

// Units of UTF-8 made only of ASCII and two-byte sequences (the accented letters of
// the Latin scripts), or -1 for anything else: longer sequences, and bytes that are no
// valid UTF-8, whose replacement is the encoding object's.
qsizetype UnitesLatinUtf8(const uint8_t* o, int32_t n) {
    qsizetype unites = 0;
    for (int32_t i = 0; i < n; ++unites) {
        const uint8_t c = o[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (o[i + 1] & 0xC0) == 0x80) {
            i += 2;
        } else {
            return -1;
        }
    }
    return unites;
}

// Text that UnitesLatinUtf8 measured, into new storage of its exact size.
QString DecoderLatinUtf8(const uint8_t* o, int32_t n, qsizetype AUnites) {
    QString v(AUnites, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(v.data());
    for (int32_t i = 0; i < n;) {
        const uint8_t c = o[i];
        if (c < 0x80) {
            *d++ = c;
            ++i;
        } else {
            *d++ = char16_t(((c & 0x1F) << 6) | (o[i + 1] & 0x3F));
            i += 2;
        }
    }
    return v;
}

// UTF-8 that is not all ASCII: the Latin scripts' accented letters decode here, anything
// else goes to the encoding object.
[[gnu::noinline]] void DecoderUtf8NonAscii(const char* o, int32_t n, QString& v) {
    const auto* u = reinterpret_cast<const uint8_t*>(o);
    if (const qsizetype unites = UnitesLatinUtf8(u, n); unites >= 0)
        v = DecoderLatinUtf8(u, n, unites);
    else
        v = TEncoding::UTF8()->GetString(QByteArrayView(o, n));
}

// ASCII widened into v's own storage, which holds at least n units.
[[gnu::noinline]] void ElargirAsciiEnPlace(const char* o, int32_t n, QString& v) {
    v.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(v.data());
    for (int32_t i = 0; i < n; ++i) d[i] = char16_t(uint8_t(o[i]));
}

// ASCII widens in place when the string has storage of its own large enough, else
// into new storage of the exact size (a string read to be stored is never grown
// later); so do the Latin scripts' accented letters; anything else goes to the
// encoding object. Only the usual case, ASCII into new storage, stays inline.
inline void DecoderUtf8(const char* o, int32_t n, QString& v) {
    if (!EstAscii(o, n)) [[unlikely]]
        return DecoderUtf8NonAscii(o, n, v);
    if (v.isDetached() && v.capacity() >= n) [[unlikely]]
        return ElargirAsciiEnPlace(o, n, v);
    v = QString::fromLatin1(o, n);  // ASCII is the same text in Latin-1
}
}  // namespace

int32_t TBinaryFormatter::WriteRaw(const void* tampon, int32_t n) {
    if (n <= 0) return 0;
    TStream* s = GetStream();
    if (TMemoryStream* m = s->Memoire()) return int32_t(m->Ecrire(tampon, n));
    if (s->Write(tampon, n) == n) return n;
    if (GetRaiseOnError()) ErreurEcriture();
    return -1;
}

int32_t TBinaryFormatter::ReadRaw(void* tampon, int32_t n) {
    if (n <= 0) return 0;
    TStream* s = GetStream();
    if (TMemoryStream* m = s->Memoire(); m ? m->Lire(tampon, n) == n : s->Read(tampon, n) == n) return n;
    if (GetRaiseOnError()) ErreurLecture();
    return -1;
}

bool TBinaryFormatter::TransfertDirect() {
    return typeid(*this) == typeid(TBinaryFormatter);
}

int32_t TBinaryFormatter::EcrireOctets(const void* tampon, int32_t n) {
    if (TMemoryStream* m = Direct()) return int32_t(m->Ecrire(tampon, n));
    return WriteBuffer(tampon, n);
}

// Straight from the memory stream when ReadRaw is this class's own (see TransfertDirect):
// the runs of bytes of records read field by field come this way.
int32_t TBinaryFormatter::ReadBuffer(void* tampon, int32_t n) {
    if (TMemoryStream* m = Direct(); m && n > 0)
        if (const char* o = m->Prendre(n)) {
            std::memcpy(tampon, o, size_t(n));
            return n;
        }
    return ReadRaw(tampon, n);
}

int32_t TBinaryFormatter::LireOctets(void* tampon, int32_t n) {
    if (TMemoryStream* m = Direct())
        if (const char* o = m->Prendre(n)) {
            std::memcpy(tampon, o, size_t(n));
            return n;
        }
    return ReadBuffer(tampon, n);
}

TMemoryStream* TBinaryFormatter::EvaluerDirect() {
    FDirect = TransfertDirect() ? GetStream()->Memoire() : nullptr;
    FDirectConnu = true;
    m_lectureEnPlace = FDirect;  // LireEnPlace is then FDirect's Prendre
    EncodageChange();
    return FDirect;
}

void TBinaryFormatter::EncodageChange() {
    // ReadString is then LireTexteUtf8EnPlace on FDirect, before its out-of-line path.
    m_texteUtf8EnPlace = FDirect && EstUtf8(GetEncoding()) ? FDirect : nullptr;
}

const char* TBinaryFormatter::LireEnPlaceHorsDirect(int32_t n) {
    TMemoryStream* m = FDirectConnu ? nullptr : EvaluerDirect();
    return m ? m->Prendre(n) : nullptr;
}

template <class U>
int32_t TBinaryFormatter::EcrireParTampon(U v) {
    if (!FDirectConnu && EvaluerDirect()) return EcrireValeur(v);
    uint8_t o[sizeof(U)];
    VersLE(v, o);
    return WriteBuffer(o, sizeof(U));
}
template <class U>
int32_t TBinaryFormatter::LireParTampon(U& v) {
    if (!FDirectConnu && EvaluerDirect()) return LireValeur(v);
    uint8_t o[sizeof(U)];
    int32_t r = ReadBuffer(o, sizeof(U));
    if (r >= 0) v = DepuisLE<U>(o);
    return r;
}
template int32_t TBinaryFormatter::EcrireParTampon(uint8_t);
template int32_t TBinaryFormatter::EcrireParTampon(uint16_t);
template int32_t TBinaryFormatter::EcrireParTampon(uint32_t);
template int32_t TBinaryFormatter::EcrireParTampon(uint64_t);
template int32_t TBinaryFormatter::LireParTampon(uint8_t&);
template int32_t TBinaryFormatter::LireParTampon(uint16_t&);
template int32_t TBinaryFormatter::LireParTampon(uint32_t&);
template int32_t TBinaryFormatter::LireParTampon(uint64_t&);

int32_t TBinaryFormatter::WriteExtended(double v) {
    uint8_t o[10];
    DoubleVersExtended80(v, o);
    return EcrireOctets(o, 10);
}
int32_t TBinaryFormatter::ReadExtended(double& v) {
    uint8_t o[10];
    int32_t r = LireOctets(o, 10);
    if (r >= 0) v = Extended80VersDouble(o);
    return r;
}
int32_t TBinaryFormatter::WriteDateTime(TDateTime v) {
    return WriteDouble(v);
}
int32_t TBinaryFormatter::ReadDateTime(TDateTime& v) {
    return ReadDouble(v);
}

int32_t TBinaryFormatter::WriteGUID(const TGUID& v) {
    auto o = v.Octets();
    return EcrireOctets(o.data(), 16);
}
int32_t TBinaryFormatter::ReadGUID(TGUID& v) {
    uint8_t o[16];
    int32_t r = LireOctets(o, 16);
    if (r >= 0) v = TGUID::DepuisOctets(o);
    return r;
}

int32_t TBinaryFormatter::WriteString(const QString& v) {
    // UTF-8 is encoded in place, without an intermediate byte array.
    if (TMemoryStream* m = Direct(); m && EstUtf8(GetEncoding())) {
        int64_t n = TailleUtf8(v);
        if (n >= 0 && n <= INT32_MAX - 4) {
            char* o = m->Place(4 + n);
            TMemoryStream::StockerLE(o, uint32_t(n));
            EncoderUtf8(v, n, o + 4);
            m->Avancer(4 + n);
            return int32_t(4 + n);
        }
    }
    QByteArray octets = GetEncoding()->GetBytes(v);
    uint8_t n[4];
    VersLE<int32_t>(int32_t(octets.size()), n);
    if (WriteRaw(n, 4) < 0) return -1;
    if (octets.isEmpty()) return 4;
    if (WriteRaw(octets.constData(), int32_t(octets.size())) < 0) return -1;
    return 4 + int32_t(octets.size());
}

int32_t TBinaryFormatter::LireOctetsDimensionnes(QByteArray& octets) {
    uint8_t o[4];
    if (ReadRaw(o, 4) < 0) return -1;
    int32_t n = DepuisLE<int32_t>(o);
    if (n <= 0) return 4;
    TStream* s = GetStream();
    if (n > s->Reste()) ErreurLecture();  // a size that cannot fit is never allocated
    octets.resize(n);
    s->ReadBuffer(octets.data(), n);
    return 4 + n;
}

int32_t LireTexteUtf8EnPlace(TMemoryStream& AFlux, QString& v) {
    uint32_t u;
    if (!AFlux.LireLE(u)) [[unlikely]]
        return -1;
    int32_t n = int32_t(u);
    if (n <= 0) {
        AffecterTexteVideLu(v);
        return 4;
    }
    const char* o = AFlux.Prendre(n);
    if (!o) [[unlikely]]
        ErreurLecture();  // a size that cannot fit is never allocated
    DecoderUtf8(o, n, v);
    return 4 + n;
}

int32_t TBinaryFormatter::ReadString(QString& v) {
    // UTF-8 is decoded straight from the memory stream; anything else goes out of line,
    // so that this usual read saves few registers.
    if (TMemoryStream* m = Direct(); m && EstUtf8(GetEncoding())) [[likely]]
        if (const int32_t r = LireTexteUtf8EnPlace(*m, v); r >= 0) [[likely]]
            return r;
    return LireTexteParOctets(v);
}

int32_t TBinaryFormatter::LireTexteParOctets(QString& v) {
    QByteArray octets;
    int32_t r = LireOctetsDimensionnes(octets);
    if (r < 0) return r;
    v = octets.isEmpty() ? TexteVideLu() : GetEncoding()->GetString(QByteArrayView(octets));
    return r;
}

int32_t TBinaryFormatter::WriteStream(TStream& stream) {
    int64_t taille = stream.Size();
    uint8_t n[4];
    VersLE<int32_t>(int32_t(taille), n);
    if (WriteRaw(n, 4) < 0) return -1;
    if (taille <= 0) return 4;
    // The body goes through WriteRaw so that a short write follows the failure rule
    // (EWriteError when raising, else -1), as for a string.
    if (TMemoryStream* m = stream.Memoire()) {
        if (WriteRaw(m->Memory(), int32_t(taille)) < 0) return -1;
    } else {
        stream.SetPosition(0);
        char tampon[65536];
        for (int64_t reste = taille; reste > 0;) {
            const int32_t morceau = int32_t(std::min<int64_t>(reste, sizeof tampon));
            stream.ReadBuffer(tampon, morceau);
            if (WriteRaw(tampon, morceau) < 0) return -1;
            reste -= morceau;
        }
    }
    return 4 + int32_t(taille);
}

int32_t TBinaryFormatter::ReadStream(TStream& stream) {
    uint8_t o[4];
    if (ReadRaw(o, 4) < 0) return -1;
    int32_t n = DepuisLE<int32_t>(o);
    if (n <= 0) return 4;
    // Room for the whole run at once (a base image runs to megabytes), never for more than
    // the source holds.
    if (TMemoryStream* m = stream.Memoire(); m && n <= GetStream()->Reste())
        m->ReserverCapacite(m->Position() + n);
    stream.CopyFrom(*GetStream(), n);  // EReadError when the source is short
    return 4 + n;
}

int64_t TBinaryFormatter::TailleMinimale(const TypeDesc& t) {
    switch (t.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
        case TTypeKind::tkInt64:
            return t.Taille;
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkUString:
        case TTypeKind::tkDynArray:
        case TTypeKind::tkClassRef:
            return 4;
        case TTypeKind::tkSet:
            return t.TailleEnsemble();
        case TTypeKind::tkFloat:
            switch (t.FloatType) {
                case TFloatType::ftSingle:
                    return 4;
                case TFloatType::ftDouble:
                    return 8;
                case TFloatType::ftExtended:
                    return 10;
                default:
                    return 0;
            }
        case TTypeKind::tkArray:
            return t.NombreElements * TailleMinimale(*t.TypeElement());
        case TTypeKind::tkRecord: {
            int64_t total = 0;
            for (const TChampDesc& c : t.Champs) total += TailleMinimale(*c.TypeChamp());
            return total;
        }
        default:
            return 0;
    }
}

namespace {
// Bits below Min in the first byte and above Max in the last byte.
bool BitsHorsBornes(const TypeDesc& t, const uint8_t* o) {
    int32_t n = t.TailleEnsemble();
    uint8_t bas = uint8_t((1u << (t.MinValue % 8)) - 1);
    uint8_t haut = uint8_t(0xFFu << (t.MaxValue % 8 + 1));
    return (o[0] & bas) != 0 || (o[n - 1] & haut) != 0;
}

// An element written as its single byte (a byte, a signed byte, an ANSI character).
bool ElementOctet(const TypeDesc& e) {
    return !e.Ops.Serialiser && e.Taille == 1 &&
           (e.Kind == TTypeKind::tkInteger || e.Kind == TTypeKind::tkChar);
}

bool OrdinalSigne(TOrdType o) {
    return o == TOrdType::otSByte || o == TOrdType::otSWord || o == TOrdType::otSLong;
}
}  // namespace

int32_t TBinaryFormatter::Write(const void* valeur, const TypeDesc* t) {
    if (!t) return TCustomFormatter::Write(valeur, t);
    switch (t->Kind) {
        case TTypeKind::tkEnumeration: {
            uint32_t ordinal = OrdinalSigne(t->OrdType) ? 0 : uint32_t(t->LireOrdinal(valeur));
            if (GetRaiseOnError() && (ordinal < uint32_t(t->MinValue) || ordinal > uint32_t(t->MaxValue)))
                throw ERangeError(RTLConsts_SWriteError);
            return WriteLongWord(ordinal);
        }
        case TTypeKind::tkSet: {
            uint8_t o[32];
            t->LireOctetsEnsemble(valeur, o);
            if (GetRaiseOnError() && BitsHorsBornes(*t, o)) throw ERangeError(RTLConsts_SWriteError);
            return WriteBuffer(o, t->TailleEnsemble());
        }
        case TTypeKind::tkDynArray: {
            const TypeDesc* e = t->TypeElement();
            if (!e) throw Exception(BinaryFormatter_RS_ElementsSansTypes, {t->Nom});
            int64_t n = t->Longueur(valeur);
            int32_t total = WriteLongInt(int32_t(n));
            // Bytes (TBytes above all) go in one run where that is the same bytes as one by one.
            if (ElementOctet(*e) && OctetsEnUnBloc() && n > 0)
                return Somme(total, WriteBuffer(t->AccesElement(const_cast<void*>(valeur), 0), int32_t(n)));
            // Every element, even after one that failed: the count announces them all. A
            // record goes as its descriptor writes it (a week set as its image), as it does
            // outside an array.
            for (int64_t i = 0; i < n; ++i) {
                const void* element = t->AccesElement(const_cast<void*>(valeur), i);
                total = Somme(total, e->Kind == TTypeKind::tkRecord ? SerialiserValeur(*this, *e, element)
                                                                    : Write(element, e));
            }
            return total;
        }
        case TTypeKind::tkArray: {
            // Exactly its elements, no count: the size is the type's.
            const TypeDesc* e = t->TypeElement();
            if (!e) return WriteRaw(valeur, int32_t(t->Taille32));
            if (ElementOctet(*e) && OctetsEnUnBloc()) return WriteBuffer(valeur, int32_t(t->NombreElements));
            int32_t total = 0;
            for (int64_t i = 0; i < t->NombreElements; ++i)
                total =
                    Somme(total, SerialiserValeur(*this, *e, t->AccesElement(const_cast<void*>(valeur), i)));
            return total;
        }
        case TTypeKind::tkInterface:
            // The object behind the reference, as its descriptor writes it.
            if (t->Ops.Serialiser) return t->Ops.Serialiser(*this, valeur);
            return TCustomFormatter::Write(valeur, t);
        default:
            return TCustomFormatter::Write(valeur, t);
    }
}

int32_t TBinaryFormatter::Read(void* valeur, const TypeDesc* t) {
    if (!t) return TCustomFormatter::Read(valeur, t);
    switch (t->Kind) {
        case TTypeKind::tkEnumeration: {
            uint32_t ordinal = 0;
            int32_t r = ReadLongWord(ordinal);
            if (r > 0 && (ordinal < uint32_t(t->MinValue) || ordinal > uint32_t(t->MaxValue)))
                throw ERangeError(RTLConsts_SReadError);
            if (r >= 0 && !OrdinalSigne(t->OrdType)) t->EcrireOrdinal(valeur, ordinal);
            return r;
        }
        case TTypeKind::tkSet: {
            uint8_t o[32];
            int32_t r = ReadBuffer(o, t->TailleEnsemble());
            if (r > 0 && BitsHorsBornes(*t, o)) throw ERangeError(RTLConsts_SReadError);
            if (r >= 0) t->EcrireOctetsEnsemble(valeur, o);
            return r;
        }
        case TTypeKind::tkDynArray: {
            const TypeDesc* e = t->TypeElement();
            if (!e) throw Exception(BinaryFormatter_RS_ElementsSansTypes, {t->Nom});
            int32_t n = 0;
            int32_t total = ReadLongInt(n);
            if (total < 0) return -1;  // never sized from a count that was not read
            if (n < 0) throw ERangeError(SysConst_SRangeError);
            // Each element takes at least the fewest bytes this formatter can leave for it
            // (one at the least; a byte with its size, five): a count the stream cannot
            // hold is a read error, not an allocation.
            const int64_t parElement = std::max<int64_t>(TailleMinimale(*e), 1);
            if (int64_t(n) * parElement > GetStream()->Reste()) ErreurLecture();
            t->Redimensionner(valeur, n);
            if (ElementOctet(*e) && OctetsEnUnBloc() && n > 0)
                return Somme(total, ReadBuffer(t->AccesElement(valeur, 0), n));
            // Every element, even after one that failed: a sized element that fails is
            // skipped by its size, so the next one, and the value after the array, start
            // at the right place.
            for (int32_t i = 0; i < n; ++i) {
                void* element = t->AccesElement(valeur, i);
                total = Somme(total, e->Kind == TTypeKind::tkRecord ? DeserialiserValeur(*this, *e, element)
                                                                    : Read(element, e));
            }
            return total;
        }
        case TTypeKind::tkArray: {
            const TypeDesc* e = t->TypeElement();
            if (!e) return ReadRaw(valeur, int32_t(t->Taille32));
            if (ElementOctet(*e) && OctetsEnUnBloc()) return ReadBuffer(valeur, int32_t(t->NombreElements));
            int32_t total = 0;
            for (int64_t i = 0; i < t->NombreElements; ++i)
                total = Somme(total, DeserialiserValeur(*this, *e, t->AccesElement(valeur, i)));
            return total;
        }
        case TTypeKind::tkInterface:
            if (t->Ops.Deserialiser) return t->Ops.Deserialiser(*this, valeur);
            return TCustomFormatter::Read(valeur, t);
        default:
            return TCustomFormatter::Read(valeur, t);
    }
}

// ---------------------------------------------------------------------------
// TBinaryFormatterWithSize

TStream* TBinaryFormatterWithSize::GetStream() {
    return FProfondeur == 0 ? TCustomFormatter::GetStream() : FBlocs[size_t(FProfondeur - 1)].get();
}

int32_t TBinaryFormatterWithSize::WriteBuffer(const void* tampon, int32_t n) {
    uint8_t o[4];
    VersLE<int32_t>(n, o);
    if (WriteRaw(o, 4) < 0) return -1;
    if (WriteRaw(tampon, n) < 0) return -1;
    return 4 + n;
}

int32_t TBinaryFormatterWithSize::ReadBuffer(void* tampon, int32_t n) {
    uint8_t o[4];
    if (ReadRaw(o, 4) < 0) return -1;
    int32_t s = DepuisLE<int32_t>(o);
    if (s == n) return ReadRaw(tampon, n) < 0 ? -1 : 4 + n;
    if (GetRaiseOnError()) ErreurLecture();
    // Skip what was stored, never past the end nor backwards.
    TStream* stream = GetStream();
    stream->Seek(std::clamp<int64_t>(s, 0, stream->Reste()), TSeekOrigin::soCurrent);
    return -1;
}

TMemoryStream& TBinaryFormatterWithSize::Bloc(int32_t niveau) {
    if (size_t(niveau) >= FBlocs.size()) FBlocs.push_back(std::make_unique<TMemoryStream>());
    TMemoryStream& b = *FBlocs[size_t(niveau)];
    b.Clear();
    return b;
}

int32_t TBinaryFormatterWithSize::WriteBeginBlock() {
    Bloc(FProfondeur);
    ++FProfondeur;
    return 0;
}

int32_t TBinaryFormatterWithSize::WriteEndBlock() {
    if (FProfondeur == 0) return -1;
    TMemoryStream& b = *FBlocs[size_t(FProfondeur - 1)];
    --FProfondeur;
    return WriteStream(b);
}

int32_t TBinaryFormatterWithSize::ReadBeginBlock() {
    TMemoryStream& b = Bloc(FProfondeur);
    int32_t r = ReadStream(b);
    b.SetPosition(0);
    if (r != -1) ++FProfondeur;
    return r;
}

int32_t TBinaryFormatterWithSize::ReadEndBlock() {
    if (FProfondeur == 0) return -1;
    --FProfondeur;
    return 0;
}

int64_t TBinaryFormatterWithSize::TailleMinimale(const TypeDesc& t) {
    switch (t.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
        case TTypeKind::tkInt64:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet:
        case TTypeKind::tkFloat: {
            // A sized value whose stored size does not match is skipped by that size,
            // which may be 0: it can take no more than its 4-byte size.
            const int64_t valeur = TBinaryFormatter::TailleMinimale(t);
            return valeur > 0 ? 4 : 0;
        }
        default:  // strings and counts carry their own size; arrays and records add up
            return TBinaryFormatter::TailleMinimale(t);
    }
}

}  // namespace orv
