// Formatters: the typed writer and reader over one stream behind every value that
// goes on the wire, into a base file or into a text journal, and the serialisable
// objects they move.
//
// Every operation answers the number of bytes moved, or -1 when the formatter does
// not raise on errors and the transfer failed: callers add the answers up and test
// only for -1. An object is written as its class descriptor's name ("NIL" for none)
// followed by its body, written by the object itself through the same formatter.
#pragma once

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/types/MetaInfo.h"
#include "foundation/types/TypeDesc.h"
#include "platform/CodePage.h"
#include "platform/GrandsBlocs.h"

namespace orv {

ORV_RESOURCESTRING(Formatter_RS_MetaInfoInconnue,
                   u"Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
ORV_RESOURCESTRING(Formatter_RS_EcritureImpossible, u"%s.Write () ne sait pas écrire une donnée de type %s");
ORV_RESOURCESTRING(Formatter_RS_LectureImpossible, u"%s.Read () ne sait pas lire une donnée de type %s");
ORV_RESOURCESTRING(Formatter_RS_ClasseInattendue,
                   u"La classe \"%s\" lue dans le flux n'est pas du type attendu (%s).");

// ---------------------------------------------------------------------------
// Streams

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TMemoryStream;

class TStream {
public:
    virtual ~TStream() = default;
    // Non-null for a memory stream: the formatters' fast path, without virtual calls.
    TMemoryStream* Memoire() const { return m_memoire; }
    // Bytes actually moved; fewer than asked at the end of the stream.
    virtual int64_t Read(void* tampon, int64_t n) = 0;
    virtual int64_t Write(const void* tampon, int64_t n) = 0;
    // The new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origine) = 0;
    virtual int64_t Size();
    virtual void SetSize(int64_t taille);

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    // Bytes left between the position and the end.
    int64_t Reste() { return Size() - Position(); }

    // Exactly n bytes, or EReadError / EWriteError.
    void ReadBuffer(void* tampon, int64_t n);
    void WriteBuffer(const void* tampon, int64_t n);
    // Copies n bytes from the source's position; n = 0 copies the whole source from its
    // start. A source that ends too early raises EReadError (checked before copying
    // when the source knows its size).
    int64_t CopyFrom(TStream& source, int64_t n);

protected:
    TMemoryStream* m_memoire = nullptr;
};

class TMemoryStream final : public TStream {
public:
    TMemoryStream() { m_memoire = this; }
    // A view of ATaille bytes kept by the caller, which outlive the stream: read in
    // place (several views may read the same bytes at once), copied on the first write.
    TMemoryStream(const char* AOctets, int64_t ATaille)
        : m_octets(const_cast<char*>(AOctets)), m_taille(ATaille), m_vue(true) {
        m_memoire = this;
    }
    ~TMemoryStream() override = default;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;
    int64_t Read(void* tampon, int64_t n) override { return Lire(tampon, n); }
    int64_t Write(const void* tampon, int64_t n) override { return Ecrire(tampon, n); }
    int64_t Seek(int64_t offset, TSeekOrigin origine) override;
    int64_t Size() override { return m_taille; }
    void SetSize(int64_t taille) override;

    void Clear();
    // Room for at least that many bytes; the content stays as it is.
    void ReserverCapacite(int64_t taille) { Reserver(taille); }
    const char* Memory() const { return m_octets; }
    QByteArray Donnees() const {  // a copy
        const char* d = Memory();
        return QByteArray(d, qsizetype(m_taille));
    }
    void Charger(const QByteArray& octets);  // replaces the content; position 0

    // Read and Write, inlined for the formatters.
    int64_t Lire(void* tampon, int64_t n) {
        int64_t lu = m_taille - m_position;
        if (n < lu) lu = n;
        if (lu <= 0) return 0;
        Copier(tampon, m_octets + m_position, lu);
        m_position += lu;
        return lu;
    }
    int64_t Ecrire(const void* tampon, int64_t n) {
        if (n <= 0) return 0;
        int64_t fin = m_position + n;
        if (fin > m_limiteEcriture) [[unlikely]]
            PreparerEcriture(fin);
        Copier(m_octets + m_position, tampon, n);
        m_position = fin;
        if (fin > m_taille) m_taille = fin;
        return n;
    }

    // Fixed-size values, little-endian, for the formatters' fast path. U is an
    // unsigned integer type.
    template <class U>
    void EcrireLE(U v) {
        int64_t fin = m_position + int64_t(sizeof(U));
        if (fin > m_limiteEcriture) [[unlikely]]
            PreparerEcriture(fin);
        StockerLE(m_octets + m_position, v);
        m_position = fin;
        if (fin > m_taille) m_taille = fin;
    }
    // False, with nothing moved, when fewer than sizeof(U) bytes remain.
    template <class U>
    bool LireLE(U& v) {
        if (m_taille - m_position < int64_t(sizeof(U))) return false;
        v = ChargerLE<U>(m_octets + m_position);
        m_position += int64_t(sizeof(U));
        return true;
    }
    // Room for n bytes at the position, to be filled in place then committed by
    // Avancer. The pointer holds until the stream is next changed.
    char* Place(int64_t n) {
        int64_t fin = m_position + n;
        if (fin > m_limiteEcriture) [[unlikely]]
            PreparerEcriture(fin);
        return m_octets + m_position;
    }
    void Avancer(int64_t n) {
        m_position += n;
        if (m_position > m_taille) m_taille = m_position;
    }
    // The next n bytes, passed over; nullptr, with nothing moved, when fewer remain.
    const char* Prendre(int64_t n) {
        if (n < 0 || m_taille - m_position < n) return nullptr;
        const char* p = m_octets + m_position;
        m_position += n;
        return p;
    }

    template <class U>
    static void StockerLE(char* d, U v) {
        if constexpr (std::endian::native != std::endian::little) v = OctetsInverses(v);
        std::memcpy(d, &v, sizeof(U));
    }
    template <class U>
    static U ChargerLE(const char* s) {
        U v;
        std::memcpy(&v, s, sizeof(U));
        if constexpr (std::endian::native != std::endian::little) v = OctetsInverses(v);
        return v;
    }

private:
    template <class U>
    static U OctetsInverses(U v) {
        U r = 0;
        for (size_t i = 0; i < sizeof(U); ++i) r = U((r << 8) | ((v >> (8 * i)) & 0xFF));
        return r;
    }
    static void Copier(void* d, const void* s, int64_t n) {
        switch (n) {  // fixed sizes compile to plain moves
            case 1:
                std::memcpy(d, s, 1);
                break;
            case 2:
                std::memcpy(d, s, 2);
                break;
            case 4:
                std::memcpy(d, s, 4);
                break;
            case 8:
                std::memcpy(d, s, 8);
                break;
            default:
                std::memcpy(d, s, size_t(n));
                break;
        }
    }
    // Room grows without clearing: a whole base file read here would be cleared only to be
    // overwritten. Bytes the content takes without a write (a larger size, a write past the
    // end) are cleared then, so that they read as zeros.
    template <class T>
    struct TAllocateurSansRemise : platform::TAllocateurGrandsBlocs<T> {
        template <class U>
        struct rebind {
            using other = TAllocateurSansRemise<U>;
        };
        TAllocateurSansRemise() = default;
        template <class U>
        TAllocateurSansRemise(const TAllocateurSansRemise<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... A>
        void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };
    void Reserver(int64_t taille);
    // Before a write ending at AFin past m_limiteEcriture: clears the bytes between the
    // end of the content and the position, makes room, and lets the writes that follow
    // go straight up to the capacity.
    void PreparerEcriture(int64_t AFin);
    // m_limiteEcriture as the position and the room now have it.
    void LimiterEcriture() { m_limiteEcriture = m_position <= m_taille ? m_capacite : -1; }
    // Capacity; the content is the first m_taille bytes. A whole base file may sit here.
    std::vector<char, TAllocateurSansRemise<char>> m_donnees;
    // The content: m_donnees' storage, or a view's bytes. Writable room: m_capacite bytes
    // (none in a view).
    char* m_octets = nullptr;
    int64_t m_capacite = 0;
    int64_t m_taille = 0;
    int64_t m_position = 0;
    // The end a write may reach with nothing to prepare: the capacity, where no byte between
    // the end of the content and the position is left to clear; -1 past the end of the
    // content after a seek. One test on the writes' usual path.
    int64_t m_limiteEcriture = 0;
    bool m_vue = false;
};

// ---------------------------------------------------------------------------
// Formatter interfaces

struct IFormatter;

// A text as the binary formatter stores it in UTF-8 (a signed 32-bit byte count, then
// the bytes), read from the memory stream where it lies: its size in the stream, or -1,
// nothing read, when the stream does not hold the count. Raises EReadError when the
// bytes counted are not all there.
int32_t LireTexteUtf8EnPlace(TMemoryStream& AFlux, QString& v);
class TCustomFormatSerialisation;
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

struct IFormatterTypesSimples : virtual IInterface {
    ORV_INTERFACE_ID("{19CEF9EA-8FAD-4D17-AABF-FB3AC0893777}");
    virtual int32_t WriteBoolean(bool v) = 0;
    virtual int32_t ReadBoolean(bool& v) = 0;
    virtual int32_t WriteChar(char16_t v) = 0;
    virtual int32_t ReadChar(char16_t& v) = 0;
    virtual int32_t WriteShortInt(int8_t v) = 0;
    virtual int32_t ReadShortInt(int8_t& v) = 0;
    virtual int32_t WriteSmallInt(int16_t v) = 0;
    virtual int32_t ReadSmallInt(int16_t& v) = 0;
    virtual int32_t WriteInteger(int32_t v) = 0;
    virtual int32_t ReadInteger(int32_t& v) = 0;
    virtual int32_t WriteInt64(int64_t v) = 0;
    virtual int32_t ReadInt64(int64_t& v) = 0;
    virtual int32_t WriteLongInt(int32_t v) = 0;  // WriteInteger
    virtual int32_t ReadLongInt(int32_t& v) = 0;
    virtual int32_t WriteByte(uint8_t v) = 0;
    virtual int32_t ReadByte(uint8_t& v) = 0;
    virtual int32_t WriteWord(uint16_t v) = 0;
    virtual int32_t ReadWord(uint16_t& v) = 0;
    virtual int32_t WriteCardinal(uint32_t v) = 0;
    virtual int32_t ReadCardinal(uint32_t& v) = 0;
    virtual int32_t WriteLongWord(uint32_t v) = 0;  // WriteCardinal
    virtual int32_t ReadLongWord(uint32_t& v) = 0;
    virtual int32_t WriteSingle(float v) = 0;
    virtual int32_t ReadSingle(float& v) = 0;
    virtual int32_t WriteDouble(double v) = 0;
    virtual int32_t ReadDouble(double& v) = 0;
    virtual int32_t WriteExtended(double v) = 0;  // 80 bits on the wire
    virtual int32_t ReadExtended(double& v) = 0;
    virtual int32_t WriteReal(double v) = 0;  // WriteDouble
    virtual int32_t ReadReal(double& v) = 0;
    virtual int32_t WriteDateTime(TDateTime v) = 0;
    virtual int32_t ReadDateTime(TDateTime& v) = 0;
    virtual int32_t WriteString(const QString& v) = 0;
    virtual int32_t ReadString(QString& v) = 0;
    virtual int32_t WriteClass(const TClasse* v) = 0;
    virtual int32_t ReadClass(const TClasse*& v) = 0;
    virtual int32_t WriteGUID(const TGUID& v) = 0;
    virtual int32_t ReadGUID(TGUID& v) = 0;
    virtual int32_t WriteBuffer(const void* tampon, int32_t n) = 0;
    virtual int32_t ReadBuffer(void* tampon, int32_t n) = 0;
    // The next n bytes read where they lie, and passed over, when the formatter reads a
    // memory stream without changing the bytes on the way; nullptr, with nothing read,
    // otherwise (ReadBuffer then serves). Valid until the stream next changes.
    virtual const char* LireEnPlace(int32_t n) {
        (void)n;
        return nullptr;
    }
    // A value described by its type descriptor.
    virtual int32_t Write(const void* valeur, const TypeDesc* typeInfo) = 0;
    virtual int32_t Read(void* valeur, const TypeDesc* typeInfo) = 0;
    virtual int32_t WriteBeginBlock() = 0;
    virtual int32_t ReadBeginBlock() = 0;
    virtual int32_t WriteEndBlock() = 0;
    virtual int32_t ReadEndBlock() = 0;
    virtual TStream* GetStream() = 0;
    virtual const TEncoding* GetEncoding() = 0;
    virtual void SetEncoding(const TEncoding* encoding) = 0;
    virtual bool GetRaiseOnError() = 0;
    virtual void SetRaiseOnError(bool raiseOnError) = 0;

    // Typed conveniences over Write and Read.
    template <class T>
    int32_t Ecrire(const T& valeur) {
        return Write(&valeur, TypeInfo<T>());
    }
    template <class T>
    int32_t Lire(T& valeur) {
        return Read(&valeur, TypeInfo<T>());
    }
};

struct IFormatter : virtual IFormatterTypesSimples {
    ORV_INTERFACE_ID("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");
    // Anything code using the formatter attaches (the connection an order came on...).
    virtual Ref<IInterface> GetContext() = 0;
    virtual void SetContext(const Ref<IInterface>& context) = 0;
    // The object's class name, then its body in the given format. The caller holds a
    // reference to the object.
    virtual int32_t WriteObject(IInterface* objet, TypeClasseFormatSerialisation format) = 0;
    // Reads a class name, creates an object of that class and reads its body. Only
    // classes deriving from `attendue` are created (nullptr: TObjetSerialisable);
    // another class raises EReadError. The object ends with its last reference.
    virtual Ref<IInterface> ReadObject(TypeClasseFormatSerialisation format,
                                       const TClasse* attendue = nullptr) = 0;
    virtual int32_t WriteObjectInstance(TObjetInterfacable* objet, TypeClasseFormatSerialisation format) = 0;
    // As ReadObject, for classes whose instances are not self-freeing: the caller
    // owns the object.
    virtual Possede<TObjetInterfacable> ReadObjectInstance(TypeClasseFormatSerialisation format,
                                                           const TClasse* attendue = nullptr) = 0;

    // LireEnPlace, the same answers, without a virtual call once the formatter has told
    // that it reads a memory stream as it lies: for readers that take record after record
    // this way, where the call through the interface costs as much as the read. Always
    // inlined: the compiler otherwise keeps it out of the large reads that call it.
    [[gnu::always_inline]] const char* LireEnPlaceDirect(int32_t n) {
        if (TMemoryStream* m = m_lectureEnPlace) [[likely]]
            return m->Prendre(n);
        return LireEnPlace(n);
    }
    // ReadString, the same answers, without a virtual call while the formatter reads its
    // texts as UTF-8 straight from a memory stream: for readers of text after text.
    [[gnu::always_inline]] int32_t ReadStringDirect(QString& v) {
        if (TMemoryStream* m = m_texteUtf8EnPlace) [[likely]]
            if (const int32_t r = LireTexteUtf8EnPlace(*m, v); r >= 0) return r;
        return ReadString(v);
    }

protected:
    // Set by an implementer whose LireEnPlace is this stream's Prendre, and stays so for
    // the formatter's life; nullptr otherwise.
    TMemoryStream* m_lectureEnPlace = nullptr;
    // Set by an implementer whose ReadString is LireTexteUtf8EnPlace on this stream while
    // the stream holds the 4 bytes of a size; nullptr otherwise.
    TMemoryStream* m_texteUtf8EnPlace = nullptr;
};

// The two transfer errors of every formatter.
[[noreturn]] void ErreurLecture();   // EReadError "Erreur de lecture du flux"
[[noreturn]] void ErreurEcriture();  // EWriteError "Erreur d'écriture dans le flux"

// ---------------------------------------------------------------------------
// Serialisation formats

struct IFSComplet : virtual IInterface {
    ORV_INTERFACE_ID("{F6766612-2D48-4121-A057-46E58AF0585A}");
    virtual void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
    virtual void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
};

// Only the object's elements (for a parameter, its value without its name).
struct IFSElements : virtual IInterface {
    ORV_INTERFACE_ID("{AAFF827C-3801-422D-9B48-C8EE525F3E50}");
    virtual void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
    virtual void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
};

// A serialisation format, used through its one process-wide instance.
class TCustomFormatSerialisation {
public:
    virtual ~TCustomFormatSerialisation() = default;
    virtual void Serialiser(IInterface* objet, IFormatter* formatter) const = 0;
    virtual void Deserialiser(IInterface* objet, IFormatter* formatter) const = 0;
};

class TFSComplet : public TCustomFormatSerialisation {
public:
    static TypeClasseFormatSerialisation Format();
    void Serialiser(IInterface* objet, IFormatter* formatter) const override;
    void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

class TFSElements : public TFSComplet {
public:
    static TypeClasseFormatSerialisation Format();
    void Serialiser(IInterface* objet, IFormatter* formatter) const override;
    void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// ---------------------------------------------------------------------------
// Serialisable objects

class TObjetSerialisable;

// Class reference of serialisable classes: the virtual constructor and the virtual
// class operations that declare a class to the registry.
class TClasseSerialisable : public TClasse {
public:
    using TClasse::TClasse;
    // A new instance (nullptr for an abstract class).
    virtual TObjetSerialisable* Create(bool libererAZero) const = 0;
    // Attaches the class's instantiators to its descriptor.
    virtual void DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) const;
    // The class's descriptor, with its instantiators declared on first use.
    Ref<IMetaInfoClasse> DeclarerMetaInfoClasse() const;
};

template <class T>
class TMetaclasseSerialisableDe : public TClasseSerialisable {
public:
    using TClasseSerialisable::TClasseSerialisable;
    TObjetSerialisable* Create(bool libererAZero) const override {
        if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, bool>)
            return nullptr;
        else
            return Creer<T>(libererAZero);
    }
};

// Base of every object that travels whole (results, parameters, orders, network
// data). A descendant declares itself with ORV_CLASSE(TMaClasse, TParent), has a
// constructor taking the self-freeing flag, and overrides Serialiser/Deserialiser.
class TObjetSerialisable : public TObjetInterfacable,
                           public virtual IFSComplet,
                           public virtual IAvecMetaInfoClasse {
    ORV_CLASSE_RACINE(TObjetSerialisable, TObjetInterfacable)
    ORV_INTERFACES(TObjetInterfacable, IFSComplet, IAvecMetaInfoClasse)
public:
    template <class C>
    using Metaclasse = TMetaclasseSerialisableDe<C>;

    explicit TObjetSerialisable(bool libererAZero) : TObjetInterfacable(libererAZero) {}
    void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
    void Deserialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

    const TClasseSerialisable& ClasseSerialisable() const {
        return static_cast<const TClasseSerialisable&>(GetClass());
    }
};

// The one-byte marker in front of some stored forms.
void EcrireMarqueur(IFormatter* formatter);
void IgnorerMarqueur(IFormatter* formatter);

// Moves an object's body, without its class name.
void SerialiserObjet(TypeClasseFormatSerialisation format, IInterface* objet, IFormatter* formatter);
void DeserialiserObjet(TypeClasseFormatSerialisation format, IInterface* objet, IFormatter* formatter);

struct IInstanciateurObjetSerialisable : virtual IInterface {
    ORV_INTERFACE_ID("{A664AAF8-770B-407F-A93F-BDA33DEF5137}");
    virtual TObjetSerialisable* Instancier(bool libererAZero) = 0;
};

class TInstanciateurObjetSerialisable : public TCustomInstanciateur,
                                        public virtual IInstanciateurObjetSerialisable {
    ORV_INTERFACES(TCustomInstanciateur, IInstanciateurObjetSerialisable)
public:
    explicit TInstanciateurObjetSerialisable(const TClasseSerialisable* classe)
        : TCustomInstanciateur(classe) {}
    TObjetInterfacable* CreerInstance() override { return Instancier(false); }
    TObjetSerialisable* Instancier(bool libererAZero) override {
        return static_cast<const TClasseSerialisable*>(FClasse)->Create(libererAZero);
    }
};

// ---------------------------------------------------------------------------
// The abstract formatter

class TCustomFormatter : public TObjetInterfacable, public virtual IFormatter {
    ORV_CLASSE_RACINE(TCustomFormatter, TObjetInterfacable)
    ORV_INTERFACES(TObjetInterfacable, IFormatter, IFormatterTypesSimples)
public:
    // A null stream gives the formatter a memory stream of its own. With a container,
    // the formatter's count lives on it; the formatter never frees itself at zero.
    TCustomFormatter(const TEncoding* encoding, bool raiseOnError, TStream* stream = nullptr,
                     bool ownsStream = false, IInterface* conteneur = nullptr);
    ~TCustomFormatter() override;

    TStream* GetStream() override { return FStream; }
    virtual int32_t WriteMetaInfo(IMetaInfo* metaInfo);
    // Reads a name; "NIL" gives nil, an unknown or ambiguous name raises.
    virtual int32_t ReadMetaInfo(Ref<IMetaInfo>& metaInfo);
    virtual int32_t HeaderSize() { return 0; }
    virtual int32_t TrailerSize() { return 0; }

    int32_t WriteClass(const TClasse* v) override;
    int32_t ReadClass(const TClasse*& v) override;
    int32_t Write(const void* valeur, const TypeDesc* typeInfo) override;
    int32_t Read(void* valeur, const TypeDesc* typeInfo) override;
    int32_t WriteBuffer(const void* tampon, int32_t n) override;
    int32_t ReadBuffer(void* tampon, int32_t n) override;

    int32_t WriteLongInt(int32_t v) final { return WriteInteger(v); }
    int32_t ReadLongInt(int32_t& v) final;
    int32_t WriteLongWord(uint32_t v) final { return WriteCardinal(v); }
    int32_t ReadLongWord(uint32_t& v) final;
    int32_t WriteReal(double v) final { return WriteDouble(v); }
    int32_t ReadReal(double& v) final;

    const TEncoding* GetEncoding() final { return FEncoding; }
    void SetEncoding(const TEncoding* encoding) final {
        FEncoding = encoding;
        EncodageChange();
    }
    bool GetRaiseOnError() final { return FRaiseOnError; }
    void SetRaiseOnError(bool raiseOnError) final { FRaiseOnError = raiseOnError; }
    Ref<IInterface> GetContext() final { return FContext; }
    void SetContext(const Ref<IInterface>& context) final { FContext = context; }

    int32_t WriteObject(IInterface* objet, TypeClasseFormatSerialisation format) override;
    Ref<IInterface> ReadObject(TypeClasseFormatSerialisation format,
                               const TClasse* attendue = nullptr) override;
    int32_t WriteObjectInstance(TObjetInterfacable* objet, TypeClasseFormatSerialisation format) override;
    Possede<TObjetInterfacable> ReadObjectInstance(TypeClasseFormatSerialisation format,
                                                   const TClasse* attendue = nullptr) override;

protected:
    // After SetEncoding, for a descendant whose transfers depend on the encoding.
    virtual void EncodageChange() {}
    // Unsupported kinds: "%s.Write () ne sait pas écrire une donnée de type %s".
    [[noreturn]] void ErreurTypeEcriture(const TypeDesc* typeInfo);
    [[noreturn]] void ErreurTypeLecture(const TypeDesc* typeInfo);

private:
    // Reads an object's name and creates it (under the registry lock), then reads its
    // body. The answer holds one reference to the object.
    Ref<IInterface> LireObjet(TypeClasseFormatSerialisation format, const TClasse* attendue,
                              TObjetInterfacable*& objet);

    bool FOwnsStream;
    bool FRaiseOnError;
    TStream* FStream;
    const TEncoding* FEncoding;
    Ref<IInterface> FContext;
};

}  // namespace orv
