// The binary formatter: the byte encoding of every value on the wire and in base
// files (little-endian integers, IEEE floats, 80-bit Extended, strings as a signed
// 32-bit byte count then the encoded bytes). TBinaryFormatterWithSize puts the size
// in front of every fixed-size value and nests sized blocks.
//
// Every length or count read is checked against what remains of the stream before
// anything is allocated: a count that cannot fit is a read error.
#pragma once

#include <bit>
#include <memory>
#include <vector>

#include "foundation/types/Formatter.h"

namespace orv {

ORV_RESOURCESTRING(BinaryFormatter_RS_ElementsSansTypes,
                   u"Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution");

struct IBinaryFormatter : virtual IFormatter {
    ORV_INTERFACE_ID("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");
    // The size of the stream as 4 bytes, then the whole stream from its start; a short
    // write raises EWriteError or answers -1, as raise-on-error says.
    virtual int32_t WriteStream(TStream& stream) = 0;
    // Appends a sized run of bytes to `stream` at its position.
    virtual int32_t ReadStream(TStream& stream) = 0;
};

class TBinaryFormatter : public TCustomFormatter, public virtual IBinaryFormatter {
    ORV_CLASSE(TBinaryFormatter, TCustomFormatter)
    ORV_INTERFACES(TCustomFormatter, IBinaryFormatter)
public:
    using TCustomFormatter::TCustomFormatter;

    // Fixed-size values: straight into a memory stream when nothing in between is
    // changed by a descendant (see TransfertDirect), else through WriteBuffer/ReadBuffer.
    int32_t WriteBoolean(bool v) override { return EcrireValeur<uint8_t>(v ? 1 : 0); }
    int32_t ReadBoolean(bool& v) override {
        uint8_t o = 0;
        int32_t r = LireValeur(o);
        if (r >= 0) v = o != 0;
        return r;
    }
    int32_t WriteChar(char16_t v) override { return EcrireValeur<uint16_t>(v); }
    int32_t ReadChar(char16_t& v) override { return LireValeurDe<uint16_t>(v); }
    int32_t WriteShortInt(int8_t v) override { return EcrireValeur(uint8_t(v)); }
    int32_t ReadShortInt(int8_t& v) override { return LireValeurDe<uint8_t>(v); }
    int32_t WriteSmallInt(int16_t v) override { return EcrireValeur(uint16_t(v)); }
    int32_t ReadSmallInt(int16_t& v) override { return LireValeurDe<uint16_t>(v); }
    int32_t WriteInteger(int32_t v) override { return EcrireValeur(uint32_t(v)); }
    int32_t ReadInteger(int32_t& v) override { return LireValeurDe<uint32_t>(v); }
    int32_t WriteInt64(int64_t v) override { return EcrireValeur(uint64_t(v)); }
    int32_t ReadInt64(int64_t& v) override { return LireValeurDe<uint64_t>(v); }
    int32_t WriteByte(uint8_t v) override { return EcrireValeur(v); }
    int32_t ReadByte(uint8_t& v) override { return LireValeur(v); }
    int32_t WriteWord(uint16_t v) override { return EcrireValeur(v); }
    int32_t ReadWord(uint16_t& v) override { return LireValeur(v); }
    int32_t WriteCardinal(uint32_t v) override { return EcrireValeur(v); }
    int32_t ReadCardinal(uint32_t& v) override { return LireValeur(v); }
    int32_t WriteSingle(float v) override { return EcrireValeur(std::bit_cast<uint32_t>(v)); }
    int32_t ReadSingle(float& v) override { return LireValeurDe<uint32_t>(v); }
    int32_t WriteDouble(double v) override { return EcrireValeur(std::bit_cast<uint64_t>(v)); }
    int32_t ReadDouble(double& v) override { return LireValeurDe<uint64_t>(v); }
    int32_t WriteExtended(double v) override;
    int32_t ReadExtended(double& v) override;
    int32_t WriteDateTime(TDateTime v) override;
    int32_t ReadDateTime(TDateTime& v) override;
    int32_t WriteString(const QString& v) override;
    int32_t ReadString(QString& v) override;
    int32_t WriteGUID(const TGUID& v) override;
    int32_t ReadGUID(TGUID& v) override;
    int32_t WriteBuffer(const void* tampon, int32_t n) override { return WriteRaw(tampon, n); }
    int32_t ReadBuffer(void* tampon, int32_t n) override;
    // Enumerations, sets and dynamic arrays; the other kinds as the base does.
    int32_t Write(const void* valeur, const TypeDesc* typeInfo) override;
    int32_t Read(void* valeur, const TypeDesc* typeInfo) override;
    int32_t WriteBeginBlock() override { return 0; }
    int32_t ReadBeginBlock() override { return 0; }
    int32_t WriteEndBlock() override { return 0; }
    int32_t ReadEndBlock() override { return 0; }

    // The bytes themselves, no size: n, or -1 / EWriteError, EReadError when short.
    virtual int32_t WriteRaw(const void* tampon, int32_t n);
    virtual int32_t ReadRaw(void* tampon, int32_t n);
    int32_t WriteStream(TStream& stream) override;
    int32_t ReadStream(TStream& stream) override;
    const char* LireEnPlace(int32_t n) override {
        if (TMemoryStream* m = FDirect) [[likely]]
            return m->Prendre(n);
        return LireEnPlaceHorsDirect(n);
    }

protected:
    // Fewest bytes a value of this type takes here; bounds the counts read.
    virtual int64_t TailleMinimale(const TypeDesc& t);
    // Whether fixed-size values and strings may go straight to the memory stream,
    // passing over WriteBuffer, ReadBuffer, WriteRaw, ReadRaw, GetStream and (through
    // IFormatter::LireEnPlaceDirect and ReadStringDirect) LireEnPlace and ReadString. True for
    // this class itself only, so that a descendant that changes any of them is always
    // called; a descendant that changes none of them may answer true for its own
    // exact type. Asked once, at the first transfer: a class answering true makes no
    // transfer from its constructor, where its descendants' overrides are not yet in
    // place.
    virtual bool TransfertDirect();
    void EncodageChange() override;

private:
    // The memory stream for the fast path, or nullptr (also before the first transfer,
    // whose general path decides).
    TMemoryStream* Direct() {
        if (FDirectConnu) [[likely]]
            return FDirect;
        return EvaluerDirect();
    }
    TMemoryStream* EvaluerDirect();
    // LireEnPlace before the first transfer, or without the fast path.
    const char* LireEnPlaceHorsDirect(int32_t n);

    template <class U>
    int32_t EcrireValeur(U v) {
        if (TMemoryStream* m = FDirect) [[likely]] {
            m->EcrireLE(v);
            return int32_t(sizeof(U));
        }
        return EcrireParTampon(v);
    }
    template <class U>
    int32_t LireValeur(U& v) {
        if (TMemoryStream* m = FDirect; m && m->LireLE(v)) [[likely]]
            return int32_t(sizeof(U));
        return LireParTampon(v);  // also the short reads: -1 or EReadError as usual
    }
    // Reads a U and stores its bits into v (same size) when the read succeeded.
    template <class U, class T>
    int32_t LireValeurDe(T& v) {
        static_assert(sizeof(T) == sizeof(U));
        U u;
        int32_t r = LireValeur(u);
        if (r >= 0) v = std::bit_cast<T>(u);
        return r;
    }
    // n bytes, straight or through WriteBuffer / ReadBuffer.
    int32_t EcrireOctets(const void* tampon, int32_t n);
    int32_t LireOctets(void* tampon, int32_t n);
    // The general path, through WriteBuffer and ReadBuffer; on the first transfer,
    // the fast one when it applies.
    template <class U>
    int32_t EcrireParTampon(U v);
    template <class U>
    int32_t LireParTampon(U& v);

    // Whether n one-byte values take n bytes here, so that an array of them may go as one
    // run: not where every fixed-size value carries its size in front (HeaderSize).
    bool OctetsEnUnBloc() { return HeaderSize() == 0; }
    // Reads a sized run of bytes (as ReadStream) into `octets`.
    int32_t LireOctetsDimensionnes(QByteArray& octets);
    // ReadString off its usual path: the text's bytes, then the encoding object.
    [[gnu::noinline]] int32_t LireTexteParOctets(QString& v);

    TMemoryStream* FDirect = nullptr;
    bool FDirectConnu = false;
};

class TBinaryFormatterWithSize : public TBinaryFormatter {
    ORV_CLASSE(TBinaryFormatterWithSize, TBinaryFormatter)
public:
    using TBinaryFormatter::TBinaryFormatter;

    TStream* GetStream() override;
    int32_t HeaderSize() override { return 4; }
    // The size as 4 bytes, then the bytes.
    int32_t WriteBuffer(const void* tampon, int32_t n) override;
    // A stored size other than n: EReadError, or (not raising) the stored bytes are
    // skipped and the answer is -1, so that the next value starts at the right place.
    int32_t ReadBuffer(void* tampon, int32_t n) override;
    int32_t WriteBeginBlock() override;
    int32_t ReadBeginBlock() override;
    int32_t WriteEndBlock() override;
    int32_t ReadEndBlock() override;

    int32_t Profondeur() const { return FProfondeur; }

protected:
    int64_t TailleMinimale(const TypeDesc& t) override;

private:
    TMemoryStream& Bloc(int32_t niveau);                 // made on first use, emptied on reuse
    std::vector<std::unique_ptr<TMemoryStream>> FBlocs;  // one per nesting level
    int32_t FProfondeur = 0;                             // 0 outside any block
};

}  // namespace orv
