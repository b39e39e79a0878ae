/*
 * Turns typed values into little-endian bytes on a stream and back. Write and Read handle
 * enumerations, sets and dynamic arrays from their type description and leave other kinds to
 * TCustomFormatter. Fixed-size values pass through WriteBuffer and ReadBuffer, which
 * TBinaryFormatterWithSize redefines to put a size before each one, while strings and streams
 * carry their own size and use WriteRaw and ReadRaw directly. Methods return the bytes used, or -1
 * on a failure that was not raised. Blocks are memory streams stacked by depth, and GetStream
 * selects the one in use.
 */
#include "foundation/BinaryFormatter.h"

#include <bit>
#include <cstring>

namespace orv {

namespace {
// Shifts rather than a memory copy make the result independent of the machine's byte order: the
// 32-bit value 0x01020304 gives 04 03 02 01.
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
    // Each byte is widened to U before the shift; for a 64-bit value the last one moves by 56
    // bits, more than an int can take.
    for (size_t i = 0; i < sizeof(T); ++i) u |= U(U(o[i]) << (8 * i));
    return T(u);
}

// Goes through the formatter's WriteBuffer, so the sized variant adds its prefix here without any
// change to the typed methods.
template <class T>
int32_t EcrireEntier(TBinaryFormatter& f, T v) {
    uint8_t o[sizeof(T)];
    VersLE(v, o);
    return f.WriteBuffer(o, sizeof(T));
}
template <class T>
int32_t LireEntier(TBinaryFormatter& f, T& v) {
    uint8_t o[sizeof(T)];
    int32_t r = f.ReadBuffer(o, sizeof(T));
    // On failure the caller's variable keeps its former value; the typed readers built on this
    // follow the same rule.
    if (r >= 0) v = DepuisLE<T>(o);
    return r;
}

// Makes a failure stick while sizes are added up: 4 and 8 give 12, but 4 and -1 give -1.
int32_t Somme(int32_t a, int32_t b) {
    return a < 0 || b < 0 ? -1 : a + b;
}
}  // namespace

// Writes all n bytes or fails; a partial write is not reported as a shorter count. A size of zero
// or less writes nothing and counts as success with 0.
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
    // A memory stream is read directly, other streams through Read. In both cases anything short
    // of n bytes is a failure, and the buffer must not then be decoded.
    if (TMemoryStream* m = s->Memoire(); m ? m->Lire(tampon, n) == n : s->Read(tampon, n) == n) return n;
    if (GetRaiseOnError()) ErreurLecture();
    return -1;
}

int32_t TBinaryFormatter::WriteBoolean(bool v) {
    return EcrireEntier<uint8_t>(*this, v ? 1 : 0);
}
int32_t TBinaryFormatter::ReadBoolean(bool& v) {
    uint8_t o = 0;
    int32_t r = LireEntier(*this, o);
    // Any non-zero byte reads as true, although WriteBoolean stores only 0 or 1.
    if (r >= 0) v = o != 0;
    return r;
}
int32_t TBinaryFormatter::WriteChar(char16_t v) {
    return EcrireEntier<uint16_t>(*this, v);
}
int32_t TBinaryFormatter::ReadChar(char16_t& v) {
    uint16_t c = 0;
    int32_t r = LireEntier(*this, c);
    if (r >= 0) v = char16_t(c);
    return r;
}
int32_t TBinaryFormatter::WriteShortInt(int8_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadShortInt(int8_t& v) {
    return LireEntier(*this, v);
}
int32_t TBinaryFormatter::WriteSmallInt(int16_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadSmallInt(int16_t& v) {
    return LireEntier(*this, v);
}
int32_t TBinaryFormatter::WriteInteger(int32_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadInteger(int32_t& v) {
    return LireEntier(*this, v);
}
int32_t TBinaryFormatter::WriteInt64(int64_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadInt64(int64_t& v) {
    return LireEntier(*this, v);
}
int32_t TBinaryFormatter::WriteByte(uint8_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadByte(uint8_t& v) {
    return LireEntier(*this, v);
}
int32_t TBinaryFormatter::WriteWord(uint16_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadWord(uint16_t& v) {
    return LireEntier(*this, v);
}
int32_t TBinaryFormatter::WriteCardinal(uint32_t v) {
    return EcrireEntier(*this, v);
}
int32_t TBinaryFormatter::ReadCardinal(uint32_t& v) {
    return LireEntier(*this, v);
}

// The bit pattern travels as an integer, so the value comes back bit for bit and in the same byte
// order as the integers.
int32_t TBinaryFormatter::WriteSingle(float v) {
    return EcrireEntier(*this, std::bit_cast<uint32_t>(v));
}
int32_t TBinaryFormatter::ReadSingle(float& v) {
    uint32_t b = 0;
    int32_t r = LireEntier(*this, b);
    if (r >= 0) v = std::bit_cast<float>(b);
    return r;
}
int32_t TBinaryFormatter::WriteDouble(double v) {
    return EcrireEntier(*this, std::bit_cast<uint64_t>(v));
}
int32_t TBinaryFormatter::ReadDouble(double& v) {
    uint64_t b = 0;
    int32_t r = LireEntier(*this, b);
    if (r >= 0) v = std::bit_cast<double>(b);
    return r;
}
// Stored in the 10-byte extended format, but the value in memory is a double on both sides.
int32_t TBinaryFormatter::WriteExtended(double v) {
    uint8_t o[10];
    DoubleVersExtended80(v, o);
    return WriteBuffer(o, 10);
}
int32_t TBinaryFormatter::ReadExtended(double& v) {
    uint8_t o[10];
    int32_t r = ReadBuffer(o, 10);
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
    return WriteBuffer(o.data(), 16);
}
int32_t TBinaryFormatter::ReadGUID(TGUID& v) {
    uint8_t o[16];
    int32_t r = ReadBuffer(o, 16);
    if (r >= 0) v = TGUID::DepuisOctets(o);
    return r;
}

// The prefix counts encoded bytes, not characters. With one byte per character, "abc" is written
// as 03 00 00 00 and three bytes, and the result is 7. An empty string is the prefix alone, result
// 4.
int32_t TBinaryFormatter::WriteString(const QString& v) {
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
    // A size of zero or less means no content: only the prefix is consumed and the array stays
    // empty.
    if (n <= 0) return 4;
    TStream* s = GetStream();
    if (n > s->Reste()) ErreurLecture();  // a size that cannot fit is never allocated
    octets.resize(n);
    s->ReadBuffer(octets.data(), n);
    return 4 + n;
}

int32_t TBinaryFormatter::ReadString(QString& v) {
    QByteArray octets;
    int32_t r = LireOctetsDimensionnes(octets);
    if (r < 0) return r;
    v = GetEncoding()->GetString(QByteArrayView(octets));
    return r;
}

int32_t TBinaryFormatter::WriteStream(TStream& stream) {
    // The prefix holds the full size of the source, not what remains after its current position.
    int64_t taille = stream.Size();
    uint8_t n[4];
    VersLE<int32_t>(int32_t(taille), n);
    if (WriteRaw(n, 4) < 0) return -1;
    if (taille > 0) GetStream()->CopyFrom(stream, 0);
    return 4 + int32_t(taille);
}

int32_t TBinaryFormatter::ReadStream(TStream& stream) {
    uint8_t o[4];
    if (ReadRaw(o, 4) < 0) return -1;
    int32_t n = DepuisLE<int32_t>(o);
    // Nothing is copied for a size of zero or less, so the target stream is left as it was.
    if (n <= 0) return 4;
    stream.CopyFrom(*GetStream(), n);  // EReadError when the source is short
    return 4 + n;
}

// Gives a lower bound for the stored size of one value, used by Read to reject impossible array
// counts before allocating. Variable-length kinds count only their 4-byte prefix: a record with a
// 4-byte integer and a string gives 4 + 4 = 8. A kind with no known bound gives 0, which Read
// raises to 1.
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
            // 32 bytes hold 256 bits, one for each possible element of the largest set.
            uint8_t o[32];
            t->LireOctetsEnsemble(valeur, o);
            if (GetRaiseOnError() && BitsHorsBornes(*t, o)) throw ERangeError(RTLConsts_SWriteError);
            return WriteBuffer(o, t->TailleEnsemble());
        }
        case TTypeKind::tkDynArray: {
            const TypeDesc* e = t->TypeElement();
            if (!e) throw Exception(BinaryFormatter_RS_ElementsSansTypes, {t->Nom});
            int64_t n = t->Longueur(valeur);
            // The count comes first, then the elements through Write itself, so nested arrays work
            // the same way. In the plain format three 4-byte integers give 4 + 12 = 16. The first
            // failing element stops the loop and makes the total -1.
            int32_t total = WriteLongInt(int32_t(n));
            for (int64_t i = 0; i < n && total >= 0; ++i)
                total = Somme(total, Write(t->AccesElement(const_cast<void*>(valeur), i), e));
            return total;
        }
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
            // Unlike in Write, the bounds are checked whatever GetRaiseOnError says, and before
            // the variable is touched, since the value comes from the stream.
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
            // Each element takes at least one byte: a count the stream cannot hold is a
            // read error, not an allocation.
            if (int64_t(n) * std::max<int64_t>(TailleMinimale(*e), 1) > GetStream()->Reste()) ErreurLecture();
            // Reached only once the count is known to be plausible: 1000 integers of 4 bytes need
            // 4000 bytes and are refused above when only 100 remain. If an element fails later,
            // the array keeps this length and the result is -1.
            t->Redimensionner(valeur, n);
            for (int32_t i = 0; i < n && total >= 0; ++i)
                total = Somme(total, Read(t->AccesElement(valeur, i), e));
            return total;
        }
        default:
            return TCustomFormatter::Read(valeur, t);
    }
}

// ---------------------------------------------------------------------------
// TBinaryFormatterWithSize

TStream* TBinaryFormatterWithSize::GetStream() {
    // Depth 0 is the real stream; at depth d the block at index d - 1 is current. Since WriteRaw
    // and ReadRaw ask here each time, values inside a block go to its memory stream without
    // knowing it.
    return FProfondeur == 0 ? TCustomFormatter::GetStream() : FBlocs[size_t(FProfondeur - 1)].get();
}

// A 4-byte integer therefore takes 8 bytes, 04 00 00 00 and then the value, and the result counts
// the prefix too.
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
    // The stored size, not the expected one, decides how far to move: if 4 bytes were expected and
    // 8 were stored, 8 are skipped and the next read starts on the following prefix. The value
    // itself is still reported as -1.
    stream->Seek(std::clamp<int64_t>(s, 0, stream->Reste()), TSeekOrigin::soCurrent);
    return -1;
}

// Memory streams are kept and reused from one block to the next, so they are emptied here. The
// depth grows by one at a time, so adding a single stream is enough to reach a new level.
TMemoryStream& TBinaryFormatterWithSize::Bloc(int32_t niveau) {
    if (size_t(niveau) >= FBlocs.size()) FBlocs.push_back(std::make_unique<TMemoryStream>());
    TMemoryStream& b = *FBlocs[size_t(niveau)];
    b.Clear();
    return b;
}

int32_t TBinaryFormatterWithSize::WriteBeginBlock() {
    Bloc(FProfondeur);
    ++FProfondeur;
    // Nothing has reached the enclosing stream yet; the bytes are counted by WriteEndBlock, once
    // the size of the block is known.
    return 0;
}

int32_t TBinaryFormatterWithSize::WriteEndBlock() {
    if (FProfondeur == 0) return -1;
    TMemoryStream& b = *FBlocs[size_t(FProfondeur - 1)];
    // The depth must drop before WriteStream, which writes to GetStream(): the block then goes to
    // its enclosing stream instead of into itself.
    --FProfondeur;
    return WriteStream(b);
}

int32_t TBinaryFormatterWithSize::ReadBeginBlock() {
    TMemoryStream& b = Bloc(FProfondeur);
    // The whole block is copied from the enclosing stream while the depth is still unchanged, then
    // rewound for reading. On -1 the depth does not move, so no ReadEndBlock is due.
    int32_t r = ReadStream(b);
    b.SetPosition(0);
    if (r != -1) ++FProfondeur;
    return r;
}

int32_t TBinaryFormatterWithSize::ReadEndBlock() {
    if (FProfondeur == 0) return -1;
    // The enclosing stream already stands after the block, so whatever was left unread in it is
    // simply skipped.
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
            // Adds the prefix written by WriteBuffer: an enumeration needs 4 + 4 = 8 bytes. Kinds
            // left to the base keep a figure that may be too low, which is harmless for a minimum;
            // one too high would refuse valid arrays.
            return 4 + TBinaryFormatter::TailleMinimale(t);
        default:
            return TBinaryFormatter::TailleMinimale(t);
    }
}

}  // namespace orv
