/*
 * Holds the common ground of serialisation: streams, formats and the base formatter. An object is
 * written as the name of its class, then its body, which the format obtains by asking the object
 * for the matching interface. Reading looks the name up, checks the class, creates the object and
 * lets the format fill it. Nothing written names the format, so both sides must use the same one.
 * The metainfo lock covers the lookup and creation, and is released before the body. Single values
 * go from their type description to the typed methods of derived formatters.
 */
#include "foundation/types/Formatter.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace orv {

// ---------------------------------------------------------------------------
// Streams

int64_t TStream::Size() {
    // Measures by going to the end and back, so the stream must allow seeking, and its position is
    // elsewhere for a moment.
    int64_t position = Position();
    int64_t taille = Seek(0, TSeekOrigin::soEnd);
    SetPosition(position);
    return taille;
}

// The default for streams that cannot change size; the others override it.
void TStream::SetSize(int64_t) {
    throw EStreamError(QStringLiteral("SetSize"));
}

// All or nothing for the caller: a short read raises, though the bytes that came are already in
// the buffer and consumed. A count of zero or less does nothing.
void TStream::ReadBuffer(void* tampon, int64_t n) {
    if (n > 0 && Read(tampon, n) != n) ErreurLecture();
}

void TStream::WriteBuffer(const void* tampon, int64_t n) {
    if (n > 0 && Write(tampon, n) != n) ErreurEcriture();
}

int64_t TStream::CopyFrom(TStream& source, int64_t n) {
    // Zero means the whole source from its start, not nothing: a caller whose computed count may
    // be 0 must test it first. Other counts start at the source's current position.
    if (n == 0) {
        source.SetPosition(0);
        n = source.Size();
    } else if (n > source.Reste()) {
        ErreurLecture();  // nothing is allocated for bytes that are not there
    }
    char tampon[65536];
    int64_t reste = n;
    while (reste > 0) {
        // Goes by pieces of at most 64 KB: 150000 bytes pass as 65536, 65536 and 18928.
        int64_t morceau = std::min<int64_t>(reste, sizeof tampon);
        source.ReadBuffer(tampon, morceau);
        WriteBuffer(tampon, morceau);
        reste -= morceau;
    }
    return n;
}

// Grows the storage to hold at least the asked size, without changing the content's size. It may
// move the bytes, so a pointer into them taken before the call must not be used after it.
void TMemoryStream::Reserver(int64_t taille) {
    if (taille <= m_capacite) return;
    if (m_vue) {
        // The viewed bytes are not ours to change: the content moves to own storage.
        std::vector<char, TAllocateurSansRemise<char>> propres(
            size_t(std::max<int64_t>({taille, m_taille, 256})));
        // Copies from the viewed bytes while m_octets still points to them; it is set to the new
        // storage below.
        std::memcpy(propres.data(), m_octets, size_t(m_taille));
        m_donnees = std::move(propres);
        m_vue = false;
    } else {
        // At least doubles, so that many small writes do not each copy the content: with 256 bytes
        // of storage, a need of 300 gives 512.
        m_donnees.resize(size_t(std::max<int64_t>({taille, int64_t(m_donnees.size()) * 2, 256})));
    }
    // The storage may have moved, so the pointer and capacity are taken again, and the write limit
    // after them. Methods here that change position, size or storage refresh that limit before
    // they end.
    m_octets = m_donnees.data();
    m_capacite = int64_t(m_donnees.size());
    LimiterEcriture();
}

// A position past the end is allowed and reserves nothing; the gap is cleared when a write is
// prepared there. One before the start becomes 0, and the answer is the position really taken.
int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origine) {
    switch (origine) {
        case TSeekOrigin::soBeginning:
            m_position = offset;
            break;
        case TSeekOrigin::soCurrent:
            m_position += offset;
            break;
        case TSeekOrigin::soEnd:
            m_position = Size() + offset;
            break;
    }
    if (m_position < 0) m_position = 0;
    LimiterEcriture();
    return m_position;
}

// Makes room for a write ending at AFin, without changing the size. With size 10, position 50 and
// AFin 60, it reserves 60 bytes and clears the 40 from 10 to 49.
void TMemoryStream::PreparerEcriture(int64_t AFin) {
    if (m_position > m_taille) {
        // The larger of the two, since the clearing below runs up to the position even if AFin is
        // before it. Reserving comes first because it may move the bytes.
        Reserver(std::max(AFin, m_position));
        std::memset(m_octets + m_taille, 0, size_t(m_position - m_taille));
    } else {
        Reserver(AFin);
    }
    // The bytes up to the position are cleared, or content: a write may go there as it is.
    m_limiteEcriture = m_capacite;
}

void TMemoryStream::SetSize(int64_t taille) {
    Reserver(taille);
    // Storage past the size can hold bytes from before a shrink or a Clear: going from 100 to 40,
    // then to 80, must show zeros from 40 to 79, not the old content.
    if (taille > m_taille) std::memset(m_octets + m_taille, 0, size_t(taille - m_taille));
    // A negative size counts as 0; the position is then brought back inside the content.
    m_taille = std::max<int64_t>(taille, 0);
    if (m_position > m_taille) m_position = m_taille;
    LimiterEcriture();
}

// Keeps the storage, so that refilling the stream need not allocate again.
void TMemoryStream::Clear() {
    m_taille = 0;
    m_position = 0;
    LimiterEcriture();
}

// Copies the bytes into own storage and drops any view. The capacity is then exactly the content's
// size, so the first write past the end has to grow it.
void TMemoryStream::Charger(const QByteArray& octets) {
    m_donnees.assign(octets.begin(), octets.end());
    m_vue = false;
    m_octets = m_donnees.data();
    m_capacite = int64_t(m_donnees.size());
    m_taille = octets.size();
    m_position = 0;
    LimiterEcriture();
}

void ErreurLecture() {
    throw EReadError(RTLConsts_SReadError);
}
void ErreurEcriture() {
    throw EWriteError(RTLConsts_SWriteError);
}

// ---------------------------------------------------------------------------
// Formats

TypeClasseFormatSerialisation TFSComplet::Format() {
    static const TFSComplet f;
    return &f;
}

// The last fallback of the other formats: an object without this interface writes nothing, without
// an error. Reading skips it the same way, so the two sides stay in step.
void TFSComplet::Serialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSComplet> o = Supports<IFSComplet>(objet)) o->Serialiser(formatter, this);
}

void TFSComplet::Deserialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSComplet> o = Supports<IFSComplet>(objet)) o->Deserialiser(formatter, this);
}

TypeClasseFormatSerialisation TFSElements::Format() {
    static const TFSElements f;
    return &f;
}

// Tries the interface for elements first, then the complete form; reading follows the same order,
// which it must to find the body that was written.
void TFSElements::Serialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSElements> o = Supports<IFSElements>(objet))
        o->Serialiser(formatter, this);
    else
        TFSComplet::Serialiser(objet, formatter);
}

void TFSElements::Deserialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSElements> o = Supports<IFSElements>(objet))
        o->Deserialiser(formatter, this);
    else
        TFSComplet::Deserialiser(objet, formatter);
}

// ---------------------------------------------------------------------------
// Serialisable objects

void TClasseSerialisable::DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) const {
    // The same kind of instantiator goes in under both interfaces, as two separate objects.
    metaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurObjetSerialisable>(this));
    metaInfo->AjouterExtension(IInstanciateurObjetSerialisable::IID,
                               Creer<TInstanciateurObjetSerialisable>(this));
}

Ref<IMetaInfoClasse> TClasseSerialisable::DeclarerMetaInfoClasse() const {
    // Held over both the test and the declaration, so that two threads cannot both find the
    // instantiators absent and declare them twice. WriteObject already holds this lock when it
    // arrives here, so one thread must be able to take it again.
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = TSingletonMetaInfo::GetMetaInfoClasse(this);
    if (!Supports<IInstanciateur>(mc)) DeclarerInstanciateurs(mc.get());
    return mc;
}

Ref<IMetaInfoClasse> TObjetSerialisable::GetMetaInfoClasse() {
    return ClasseSerialisable().DeclarerMetaInfoClasse();
}

// Takes the place of one boolean in the data; IgnorerMarqueur must be called at the same place in
// reading, and drops it whatever its value.
void EcrireMarqueur(IFormatter* formatter) {
    formatter->WriteBoolean(false);
}

void IgnorerMarqueur(IFormatter* formatter) {
    bool marqueur;
    formatter->ReadBoolean(marqueur);
}

// A null object leaves no trace in the data. The reader must have null at the same place, or it
// would take the bytes that follow for this object's body.
void SerialiserObjet(TypeClasseFormatSerialisation format, IInterface* objet, IFormatter* formatter) {
    if (objet) format->Serialiser(objet, formatter);
}

void DeserialiserObjet(TypeClasseFormatSerialisation format, IInterface* objet, IFormatter* formatter) {
    if (objet) format->Deserialiser(objet, formatter);
}

// ---------------------------------------------------------------------------
// TCustomFormatter

TCustomFormatter::TCustomFormatter(const TEncoding* encoding, bool raiseOnError, TStream* stream,
                                   bool ownsStream, IInterface* conteneur)
    : TObjetInterfacable(conteneur, false),
      FOwnsStream(ownsStream),
      FRaiseOnError(raiseOnError),
      FStream(stream),
      FEncoding(encoding ? encoding : TEncoding::UTF8()) {
    // A formatter given no stream makes its own and owns it, whatever the caller asked. A stream
    // passed without ownership must outlive the formatter's use of it.
    if (!FStream) {
        FStream = new TMemoryStream;
        FOwnsStream = true;
    }
}

TCustomFormatter::~TCustomFormatter() {
    if (FOwnsStream) delete FStream;
}

// Null is written as the name "NIL", which a real metainfo therefore cannot bear.
int32_t TCustomFormatter::WriteMetaInfo(IMetaInfo* metaInfo) {
    return WriteString(metaInfo ? metaInfo->GetNom() : QStringLiteral("NIL"));
}

int32_t TCustomFormatter::ReadMetaInfo(Ref<IMetaInfo>& metaInfo) {
    QString nom;
    int32_t r = ReadString(nom);
    if (nom == u"NIL") {
        metaInfo = nullptr;
        return r;
    }
    metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    // An unknown name raises instead of giving null, so callers can take null as a written "NIL".
    if (!metaInfo) throw Exception(Formatter_RS_MetaInfoInconnue, {nom});
    return r;
}

int32_t TCustomFormatter::WriteClass(const TClasse* v) {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = TSingletonMetaInfo::GetMetaInfoClasse(v);
    return WriteMetaInfo(mc.get());
}

// A name that is known but is not a class's gives null rather than an error.
int32_t TCustomFormatter::ReadClass(const TClasse*& v) {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfo> m;
    int32_t r = ReadMetaInfo(m);
    Ref<IMetaInfoClasse> mc = Supports<IMetaInfoClasse>(m);
    v = mc ? mc->GetClasse() : nullptr;
    return r;
}

// Reads into a local first, so the caller's variable changes only when the read succeeds; the two
// readers below do the same.
int32_t TCustomFormatter::ReadLongInt(int32_t& v) {
    int32_t x = 0;
    int32_t r = ReadInteger(x);
    if (r >= 0) v = x;
    return r;
}

int32_t TCustomFormatter::ReadLongWord(uint32_t& v) {
    uint32_t x = 0;
    int32_t r = ReadCardinal(x);
    if (r >= 0) v = x;
    return r;
}

int32_t TCustomFormatter::ReadReal(double& v) {
    double x = 0;
    int32_t r = ReadDouble(x);
    if (r >= 0) v = x;
    return r;
}

// Never returns, which is why Write can end on it without an answer. A missing type description is
// reported as the unknown kind.
void TCustomFormatter::ErreurTypeEcriture(const TypeDesc* typeInfo) {
    throw Exception(Formatter_RS_EcritureImpossible,
                    {ClassName(), NomTypeKind(typeInfo ? typeInfo->Kind : TTypeKind::tkUnknown)});
}

void TCustomFormatter::ErreurTypeLecture(const TypeDesc* typeInfo) {
    throw Exception(Formatter_RS_LectureImpossible,
                    {ClassName(), NomTypeKind(typeInfo ? typeInfo->Kind : TTypeKind::tkUnknown)});
}

// The description alone decides how the memory is read: the pointer must lead to exactly that
// type. An unsigned word, for example, is read as a uint16_t and goes to WriteWord. Kinds without
// a case here end in the error.
int32_t TCustomFormatter::Write(const void* valeur, const TypeDesc* t) {
    if (!t) ErreurTypeEcriture(t);
    switch (t->Kind) {
        case TTypeKind::tkInteger:
            switch (t->OrdType) {
                case TOrdType::otSByte:
                    return WriteShortInt(*static_cast<const int8_t*>(valeur));
                case TOrdType::otUByte:
                    return WriteByte(*static_cast<const uint8_t*>(valeur));
                case TOrdType::otSWord:
                    return WriteSmallInt(*static_cast<const int16_t*>(valeur));
                case TOrdType::otUWord:
                    return WriteWord(*static_cast<const uint16_t*>(valeur));
                case TOrdType::otSLong:
                    return WriteLongInt(*static_cast<const int32_t*>(valeur));
                case TOrdType::otULong:
                    return WriteLongWord(*static_cast<const uint32_t*>(valeur));
            }
            break;
        case TTypeKind::tkFloat:
            switch (t->FloatType) {
                case TFloatType::ftSingle:
                    return WriteSingle(*static_cast<const float*>(valeur));
                case TFloatType::ftDouble:
                    return WriteDouble(*static_cast<const double*>(valeur));
                case TFloatType::ftExtended:
                    return WriteExtended(static_cast<const Extended*>(valeur)->Valeur);
                case TFloatType::ftComp:
                case TFloatType::ftCurr:
                    // These two float types write nothing and answer 0; Read leaves their value as
                    // it was, so both sides agree.
                    return 0;
            }
            break;
        case TTypeKind::tkClassRef:
            return WriteClass(*static_cast<const TClasse* const*>(valeur));
        case TTypeKind::tkInt64:
            return WriteInt64(*static_cast<const int64_t*>(valeur));
        case TTypeKind::tkUString:
            return WriteString(*static_cast<const QString*>(valeur));
        default:
            break;
    }
    ErreurTypeEcriture(t);
}

// Mirrors Write case by case: a type added to one needs its counterpart in the other.
int32_t TCustomFormatter::Read(void* valeur, const TypeDesc* t) {
    if (!t) ErreurTypeLecture(t);
    switch (t->Kind) {
        case TTypeKind::tkInteger:
            switch (t->OrdType) {
                case TOrdType::otSByte:
                    return ReadShortInt(*static_cast<int8_t*>(valeur));
                case TOrdType::otUByte:
                    return ReadByte(*static_cast<uint8_t*>(valeur));
                case TOrdType::otSWord:
                    return ReadSmallInt(*static_cast<int16_t*>(valeur));
                case TOrdType::otUWord:
                    return ReadWord(*static_cast<uint16_t*>(valeur));
                case TOrdType::otSLong:
                    return ReadLongInt(*static_cast<int32_t*>(valeur));
                case TOrdType::otULong:
                    return ReadLongWord(*static_cast<uint32_t*>(valeur));
            }
            break;
        case TTypeKind::tkFloat:
            switch (t->FloatType) {
                case TFloatType::ftSingle:
                    return ReadSingle(*static_cast<float*>(valeur));
                case TFloatType::ftDouble:
                    return ReadDouble(*static_cast<double*>(valeur));
                case TFloatType::ftExtended:
                    return ReadExtended(static_cast<Extended*>(valeur)->Valeur);
                case TFloatType::ftComp:
                case TFloatType::ftCurr:
                    return 0;
            }
            break;
        case TTypeKind::tkClassRef:
            return ReadClass(*static_cast<const TClasse**>(valeur));
        case TTypeKind::tkInt64:
            return ReadInt64(*static_cast<int64_t*>(valeur));
        case TTypeKind::tkUString: {
            QString& s = *static_cast<QString*>(valeur);
            // Emptied first, since a ReadString that finds nothing may leave the string as it was,
            // and the old value would pass for the one read.
            s.clear();
            return ReadString(s);
        }
        default:
            break;
    }
    ErreurTypeLecture(t);
}

// Goes byte by byte through WriteByte, so the result has the derived formatter's form: a text
// formatter writes 10 and 255 as "10" and "255", and the total counts those encoded bytes, not n.
// After a failure the earlier bytes stay written.
int32_t TCustomFormatter::WriteBuffer(const void* tampon, int32_t n) {
    const uint8_t* o = static_cast<const uint8_t*>(tampon);
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t r = WriteByte(o[i]);
        if (r < 0) return -1;
        total += r;
    }
    return total;
}

// On a failure the bytes read before it are already in the buffer.
int32_t TCustomFormatter::ReadBuffer(void* tampon, int32_t n) {
    uint8_t* o = static_cast<uint8_t*>(tampon);
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t r = ReadByte(o[i]);
        if (r < 0) return -1;
        total += r;
    }
    return total;
}

int32_t TCustomFormatter::WriteObject(IInterface* objet, TypeClasseFormatSerialisation format) {
    if (!objet) return WriteMetaInfo(nullptr);
    Ref<IAvecMetaInfoClasse> avec = Supports<IAvecMetaInfoClasse>(objet);
    if (!avec) return 0;  // an object that cannot name its class is not written
    int32_t r;
    {
        // The block ends the lock before the body is written, since that runs the object's own
        // code and may write further objects.
        TVerrouMetaInfo verrou;
        Ref<IMetaInfoClasse> mc = avec->GetMetaInfoClasse();
        r = WriteMetaInfo(mc.get());
    }
    // Without a format only the class name is written. The answer counts that name alone, not the
    // body.
    if (format) format->Serialiser(objet, this);
    return r;
}

int32_t TCustomFormatter::WriteObjectInstance(TObjetInterfacable* objet,
                                              TypeClasseFormatSerialisation format) {
    if (!objet) return WriteMetaInfo(nullptr);
    return WriteObject(static_cast<IInterface*>(objet), format);
}

// Shared by ReadObject and ReadObjectInstance. It gives both a counted reference and the bare
// object, as the two callers settle the object's lifetime differently. Both are empty when the
// name was "NIL", when it belongs to no class and has no instantiator, or when no instance was
// made.
Ref<IInterface> TCustomFormatter::LireObjet(TypeClasseFormatSerialisation format, const TClasse* attendue,
                                            TObjetInterfacable*& objet) {
    objet = nullptr;
    // Without an expected class, anything deriving from TObjetSerialisable is accepted.
    if (!attendue) attendue = &TObjetSerialisable::ClassType();
    Ref<IInterface> intf;
    {
        TVerrouMetaInfo verrou;
        Ref<IMetaInfo> m;
        ReadMetaInfo(m);
        Ref<IInstanciateur> inst = Supports<IInstanciateur>(m);
        // A class written with its body but that cannot be made here (an exception, an
        // abstract class) fails the read, so that its body is never taken for what follows.
        if (!inst && Supports<IMetaInfoClasse>(m))
            throw EReadError(Formatter_RS_ClasseInattendue, {m->GetNom(), attendue->NomClasse()});
        if (!inst) return {};
        // Only classes the reader expects are created: a name read from a peer must
        // not make the server build any registered class it likes.
        Ref<IMetaInfoClasse> mc = Supports<IMetaInfoClasse>(m);
        // Tested before creation, so the constructor of a refused class never runs. A metainfo
        // that gives no class is refused too.
        if (mc && !(mc->GetClasse() && mc->GetClasse()->HeriteDe(attendue)))
            throw EReadError(Formatter_RS_ClasseInattendue, {m->GetNom(), attendue->NomClasse()});
        objet = inst->CreerInstance();
        if (!objet) return {};
        if (!mc) {  // a data type's instantiator: check what it made
            auto* s = dynamic_cast<TObjetSerialisable*>(objet);
            if (!s || !s->GetClass().HeriteDe(attendue)) {
                QString nom = m->GetNom();
                // No reference has been taken yet, so the object is ended directly.
                TObjetInterfacable::Liberer(objet);
                objet = nullptr;
                throw EReadError(Formatter_RS_ClasseInattendue, {nom, attendue->NomClasse()});
            }
        }
        // The first reference, which keeps a self-freeing object alive while its body is read.
        intf = Ref<IInterface>(static_cast<IInterface*>(objet));
    }
    try {
        if (format) format->Deserialiser(intf.get(), this);
    } catch (...) {
        // The reader never got the object: end it.
        bool libererAZero = objet->LibererAZero();
        intf.reset();  // ends a self-freeing object
        if (!libererAZero) TObjetInterfacable::Liberer(objet);
        objet = nullptr;
        throw;
    }
    return intf;
}

Ref<IInterface> TCustomFormatter::ReadObject(TypeClasseFormatSerialisation format, const TClasse* attendue) {
    TObjetInterfacable* objet;
    Ref<IInterface> intf = LireObjet(format, attendue, objet);
    // Done while the reference is still held, so the object does not end before the caller has it.
    if (objet && !objet->LibererAZero()) objet->LibererDesQuePossible();  // ends with its last reference
    return intf;
}

// Gives the caller sole ownership instead of a counted reference; the owner is empty when nothing
// was read.
Possede<TObjetInterfacable> TCustomFormatter::ReadObjectInstance(TypeClasseFormatSerialisation format,
                                                                 const TClasse* attendue) {
    TObjetInterfacable* objet;
    Ref<IInterface> intf = LireObjet(format, attendue, objet);
    intf.reset();  // instances made by the serialisable instantiator do not free themselves
    return Possede<TObjetInterfacable>(objet);
}

}  // namespace orv
