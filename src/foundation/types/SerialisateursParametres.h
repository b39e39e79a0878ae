// Parameter serialisers: one per kind of value (raw bytes, string, interface, object,
// record, dynamic, open and fixed-size arrays). A serialiser knows the value's size in
// a call frame of the 32-bit layout (what the descriptions sent to clients
// publish), how to copy and release a value, how to make a container holding one, and
// how to write and read it with a formatter. `SerialisateurParametreAuto` builds the
// serialiser of a type from its descriptor (TypeDesc.h). Serialisers are serialisable
// objects: the server sends them to clients inside the descriptions of its services.
//
// In-memory form of the values the serialisers handle (their "call frame" form): it is
// the serialisers' own, so that a serialiser received from a peer handles values
// without knowing any C++ type:
//   raw       the bytes as they travel (little-endian; an Extended as its 10 bytes)
//   string    a QString (wide strings too)
//   interface a Ref<IInterface>
//   object    a TObjetInterfacable* (owned or not, as each operation's flag says)
//   record    each field's value at its native offset (see TailleNative)
//   dynamic   a pointer to a counted block TBlocTableauDynamique, nullptr when empty
//   open      a TypeTableauOuvert (address of the first element, count minus one)
//   fixed     the elements one after the other
// Storage starts zeroed and is constructed by the serialiser (Construire) and destroyed
// by it (Detruire); every container does both for the value it holds.
//
// The Part also holds the converter dictionary that reading an older base uses.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/runtime/ListeString.h"
#include "foundation/types/Proxies.h"

namespace orv {

ORV_RESOURCESTRING(SerialisateursParametres_RS_DoublonsNonAutorises, u"Doublons non autorisés");
ORV_RESOURCESTRING(SerialisateursParametres_RS_ElementIntrouvable, u"Élément introuvable");

// Bytes for one value in native form, zeroed, aligned for any value kind.
class TStockageValeur {
public:
    TStockageValeur() = default;
    explicit TStockageValeur(int64_t ATaille);
    void* Adresse() const { return FOctets.get(); }
    int64_t Taille() const { return FTaille; }

private:
    struct Liberer {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Liberer> FOctets;
    int64_t FTaille = 0;
};

// The two-word form of an open-array argument.
struct TypeTableauOuvert {
    void* PtrValeurs = nullptr;
    int32_t TailleMoinsUn = -1;  // element count minus one; -1 for an empty array
};

// The shared block of a dynamic array: a reference count, an element count, then the
// elements (native form) from ElementsDecalage. A negative count marks a block that is
// never freed.
struct TBlocTableauDynamique {
    int32_t Compteur;
    int32_t Nombre;
    static constexpr int64_t DecalageElements = 16;
    void* Element(int64_t AIndice, int64_t APas) {
        return reinterpret_cast<char*>(this) + DecalageElements + AIndice * APas;
    }
};

// ---------------------------------------------------------------------------
// Serialisers

class TPlanTransfert;

class TSerialisateurParametre : public TObjetSerialisable,
                                public virtual ISerialisateurParametre,
                                public virtual IFSTraceInfoInvocation {
    ORV_CLASSE(TSerialisateurParametre, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, ISerialisateurParametre, IFSTraceInfoInvocation)
public:
    explicit TSerialisateurParametre(bool ALibererAZero = true) : TObjetSerialisable(ALibererAZero) {}

    TInfoParametreServiceInvocable* SousParametre(const QString&) override { return nullptr; }
    void EnregistrerSousParametres(TInfosParametresParNomComplet&) override {}
    void ResoudreReferences(TInfosParametresParNomComplet&) override {}
    // Finaliser of the container's value with the same flag.
    void LibererConteneur(TConteneurParametre* AConteneur, bool AProprietaire) override;
    void AvantAppel(void*, int32_t, TConteneurParametre*) override {}
    void ApresAppel(void*, int32_t, TConteneurParametre*) override {}
    // A block "Classe" with the class name.
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // Native form: bytes and alignment of one value, construction in zeroed storage and
    // destruction (Detruire releases as Finaliser with the flag, then ends the value).
    virtual int64_t TailleNative() = 0;
    virtual int64_t AlignementNatif() { return alignof(void*); }
    virtual void Construire(void*) {}
    virtual void Detruire(void* AAdresse, bool AProprietaire) { Finaliser(AAdresse, AProprietaire); }
    // Fewest bytes a value takes in a stream (bounds the counts read from one).
    virtual int64_t TailleMinimaleFlux() { return 1; }

    // The plan that moves C++ values of AType to and from this serialiser's native form,
    // worked out on the first demand for that type and kept until the serialiser's
    // description is read again.
    std::shared_ptr<const TPlanTransfert> PlanTransfert(const TypeDesc* AType);

protected:
    void OublierPlans();

private:
    std::mutex FMutexPlans;
    std::vector<std::pair<const TypeDesc*, std::shared_ptr<const TPlanTransfert>>> FPlans;
};

// The serialiser behind an interface reference, nullptr when it is none of ours.
TSerialisateurParametre* SerialisateurNatif(ISerialisateurParametre* ASerialisateur);

// FTaille bytes moved as they are.
class TSerialisateurParametreRaw : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreRaw, TSerialisateurParametre)
public:
    explicit TSerialisateurParametreRaw(bool ALibererAZero = true) : TSerialisateurParametre(ALibererAZero) {}
    TSerialisateurParametreRaw(int32_t ATaille, bool ALibererAZero)
        : TSerialisateurParametreRaw(ALibererAZero) {
        FTaille = ATaille;
    }

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return FTaille; }

    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int64_t TailleNative() override { return FTaille; }
    int64_t AlignementNatif() override { return 1; }
    int64_t TailleMinimaleFlux() override { return FTaille; }

private:
    int32_t FTaille = 0;
};

class TSerialisateurParametreString : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreString, TSerialisateurParametre)
public:
    explicit TSerialisateurParametreString(bool ALibererAZero = true)
        : TSerialisateurParametre(ALibererAZero) {}

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return 4; }

    int64_t TailleNative() override { return sizeof(QString); }
    void Construire(void* AAdresse) override;
    void Detruire(void* AAdresse, bool AProprietaire) override;
    int64_t TailleMinimaleFlux() override { return 4; }
};

// Wide strings are UTF-16 like every string here: the conversions are the identity.
class TSerialisateurParametreWideString : public TSerialisateurParametreString {
    ORV_CLASSE(TSerialisateurParametreWideString, TSerialisateurParametreString)
public:
    using TSerialisateurParametreString::TSerialisateurParametreString;
};

class TSerialisateurParametreInterface : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreInterface, TSerialisateurParametre)
public:
    explicit TSerialisateurParametreInterface(bool ALibererAZero = true)
        : TSerialisateurParametre(ALibererAZero) {}
    TSerialisateurParametreInterface(const TGUID& AGuid, bool ALibererAZero)
        : TSerialisateurParametreInterface(ALibererAZero) {
        FGuidInterface = AGuid;
    }

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    // Not in place: the object with its class name (nil allowed); in place: the held
    // object's content, nothing for nil.
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    // In place: the content into the held object, when there is one. Otherwise a whole
    // object: nil is kept as nil, an object without the interface leaves the value alone.
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return 4; }

    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int64_t TailleNative() override { return sizeof(Ref<IInterface>); }
    void Construire(void* AAdresse) override;
    void Detruire(void* AAdresse, bool AProprietaire) override;
    int64_t TailleMinimaleFlux() override { return 0; }  // in place, nil takes nothing
    const TGUID& GuidInterface() const { return FGuidInterface; }

private:
    TGUID FGuidInterface;
};

class TSerialisateurParametreObject : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreObject, TSerialisateurParametre)
public:
    explicit TSerialisateurParametreObject(bool ALibererAZero = true)
        : TSerialisateurParametre(ALibererAZero) {}

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    // When the destination holds another object, frees it if owner; then assigns.
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return 4; }

    int64_t TailleNative() override { return sizeof(TObjetInterfacable*); }
    int64_t TailleMinimaleFlux() override { return 0; }
};

class TSerialisateurParametreRecord : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreRecord, TSerialisateurParametre)
    friend class TPlanLectureDirecte;

public:
    explicit TSerialisateurParametreRecord(bool ALibererAZero = true)
        : TSerialisateurParametre(ALibererAZero) {}

    TInfoParametreServiceInvocable* SousParametre(const QString& ANom) override;
    void EnregistrerSousParametres(TInfosParametresParNomComplet& ADictionnaire) override;
    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void LibererConteneur(TConteneurParametre* AConteneur, bool AProprietaire) override;
    void AvantAppel(void* AFrame, int32_t ATailleFrame, TConteneurParametre* AConteneur) override;
    void ApresAppel(void* AFrame, int32_t ATailleFrame, TConteneurParametre* AConteneur) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return FTaille; }

    // FTaille (32-bit), then the field descriptions.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // Fields laid out in order, each on its own alignment.
    int64_t TailleNative() override;
    int64_t AlignementNatif() override;
    void Construire(void* AAdresse) override;
    void Detruire(void* AAdresse, bool AProprietaire) override;
    int64_t TailleMinimaleFlux() override;

    void SetTaille(int32_t ATaille) { FTaille = ATaille; }
    TListeInfoParametresServiceInvocable& InfoChamps() { return FInfoChamps; }
    // Native offset of field i; valid until the fields change.
    int64_t DecalageNatif(int32_t AIndice);

private:
    // Each field's serialiser (nullptr for a field without one) and native offset.
    struct TChampNatif {
        TSerialisateurParametre* Serialisateur;
        int64_t Decalage;
    };
    const std::vector<TChampNatif>& Disposition();
    // On the stream, fields whose native bytes are their stream form follow one another
    // as runs of bytes; the others go through their serialiser.
    struct TEtapeFlux {
        int32_t Champ;  // -1 for a run of bytes
        int64_t Decalage;
        int64_t Octets;
    };
    std::vector<TEtapeFlux> FEtapesFlux;

    int32_t FTaille = 0;
    TListeInfoParametresServiceInvocable FInfoChamps;
    std::vector<TChampNatif> FDisposition;
    int64_t FTailleNative = 0;
    int64_t FAlignementNatif = 1;
    bool FDispositionFaite = false;
};

// Base of the three array kinds: FInfoElements describes the elements ("Elements").
class TSerialisateurParametreTableau : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreTableau, TSerialisateurParametre)
public:
    explicit TSerialisateurParametreTableau(bool ALibererAZero = true);

    // Without "." the elements' description; otherwise its sub-parameter of what
    // follows the first ".".
    TInfoParametreServiceInvocable* SousParametre(const QString& ANom) override;
    void EnregistrerSousParametres(TInfosParametresParNomComplet& ADictionnaire) override;
    void LibererConteneur(TConteneurParametre* AConteneur, bool AProprietaire) override;
    void AvantAppel(void* AFrame, int32_t ATailleFrame, TConteneurParametre* AConteneur) override;
    void ApresAppel(void* AFrame, int32_t ATailleFrame, TConteneurParametre* AConteneur) override;

    // FInfoElements.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    virtual TConteneurParametre* ConteneurElement(TConteneurParametre* AConteneur);
    TInfoParametreServiceInvocable& InfoElements() { return *FInfoElements; }
    // The elements' serialiser when they are moved as their bytes; nullptr otherwise.
    TSerialisateurParametreRaw* ElementRaw() {
        ActualiserElement();
        return FElementRaw;
    }

protected:
    // The elements' serialiser; EInvalidOperation when the description has none.
    TSerialisateurParametre& Element();
    int64_t PasElement();  // native bytes from one element to the next
    void EcrireElement(void* AElement, TConteneurParametre* AConteneurElement, IFormatter* AFormatter,
                       bool AEnPlace);
    void LireElement(void* AElement, TConteneurParametre* AConteneurElement, IFormatter* AFormatter,
                     bool AEnPlace);

    Possede<TInfoParametreServiceInvocable> FInfoElements;

private:
    // The native serialiser of the elements, found once per serialiser they hold.
    void ActualiserElement();
    ISerialisateurParametre* FElementSource = nullptr;
    TSerialisateurParametre* FElementNatif = nullptr;
    TSerialisateurParametreRaw* FElementRaw = nullptr;
};

class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
    ORV_CLASSE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)
public:
    using TSerialisateurParametreTableau::TSerialisateurParametreTableau;

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    // Shares the source block (its count plus one), then releases the destination's.
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    // The element count (32-bit), then every element.
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    // Releases the held block, then reads into a new one (nil for no element).
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return 4; }

    int64_t TailleNative() override { return sizeof(TBlocTableauDynamique*); }
    int64_t TailleMinimaleFlux() override { return 4; }

    // A new block of ANombre constructed elements, count 1 (nullptr for 0).
    TBlocTableauDynamique* NouveauBloc(int32_t ANombre);
    // Lowers the block's count; at zero its elements are released with the flag and it
    // is freed.
    void LibererBloc(TBlocTableauDynamique* ABloc, bool AProprietaire);
};

class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
    ORV_CLASSE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)
public:
    using TSerialisateurParametreTableau::TSerialisateurParametreTableau;

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    // Only when owner: the elements are released.
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    // TailleMoinsUn (32-bit), then the elements.
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    // Into the container's own storage, which the value then points at.
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override { return 8; }

    int64_t TailleNative() override { return sizeof(TypeTableauOuvert); }
    int64_t TailleMinimaleFlux() override { return 4; }
};

class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
    ORV_CLASSE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)
public:
    explicit TSerialisateurParametreTableauTailleFixe(bool ALibererAZero = true)
        : TSerialisateurParametreTableau(ALibererAZero) {}
    TSerialisateurParametreTableauTailleFixe(int32_t ANombreElements, bool ALibererAZero)
        : TSerialisateurParametreTableau(ALibererAZero), FNombreElements(ANombreElements) {}

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    // FNombreElements elements, no count.
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    int32_t Taille() override;  // the element's Taille times FNombreElements

    // FInfoElements, then FNombreElements (32-bit).
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int64_t TailleNative() override { return PasElement() * FNombreElements; }
    int64_t AlignementNatif() override { return Element().AlignementNatif(); }
    void Construire(void* AAdresse) override;
    void Detruire(void* AAdresse, bool AProprietaire) override;
    int64_t TailleMinimaleFlux() override { return Element().TailleMinimaleFlux() * FNombreElements; }
    int32_t NombreElements() const { return FNombreElements; }

private:
    int32_t FNombreElements = 0;
};

// ---------------------------------------------------------------------------
// Containers: one value in native form. Each owns its storage and ends the value it
// holds when it goes (without freeing objects held by reference).

class TConteneurParametreValeur : public TConteneurParametre {
public:
    TConteneurParametreValeur(QString ANom, TSerialisateurParametre* ASerialisateur);
    ~TConteneurParametreValeur() override;

protected:
    Ref<ISerialisateurParametre> FGarde;  // the serialiser lives as long as its containers
    TSerialisateurParametre* FSerialisateur;
    TStockageValeur FValeur;
};
using TConteneurParametreRaw = TConteneurParametreValeur;
using TConteneurParametreInterface = TConteneurParametreValeur;
using TConteneurParametreObjet = TConteneurParametreValeur;
using TConteneurParametreString = TConteneurParametreValeur;
using TConteneurParametreWideString = TConteneurParametreValeur;

class TConteneurParametreRecord : public TConteneurParametreValeur {
public:
    using TConteneurParametreValeur::TConteneurParametreValeur;
    std::vector<TConteneurParametre*> FConteneursChamps;  // field order; owned by the manager
};

class TConteneurParametreTableau : public TConteneurParametreValeur {
public:
    using TConteneurParametreValeur::TConteneurParametreValeur;
    TConteneurParametre* FConteneurElement = nullptr;  // owned by the manager
};
using TConteneurParametreTableauDynamique = TConteneurParametreTableau;
using TConteneurParametreTableauTailleFixe = TConteneurParametreTableau;

class TConteneurParametreTableauOuvert : public TConteneurParametreTableau {
public:
    using TConteneurParametreTableau::TConteneurParametreTableau;
    ~TConteneurParametreTableauOuvert() override;
    // Ends the elements read so far and makes room for ANombre new ones.
    void RemplacerStockage(int32_t ANombre);

    TStockageValeur FStockage;  // the elements read
    int32_t FNombreStockes = 0;
};

// ---------------------------------------------------------------------------
// Serialisers from type information

// Receives the descriptor of every class a class-typed value mentions.
using TDeclarateurClasses = std::function<void(const TypeDesc* AClasse)>;

// The serialiser of a type, or nil for a kind without one. ANom is the full name of the
// described value: descriptions of fields and elements are named from it.
Ref<ISerialisateurParametre> SerialisateurParametreAuto(const QString& ANom, const TypeDesc* ATypeInfo,
                                                        const TDeclarateurClasses& ADeclarer = {});
// The serialiser of an open-array parameter whose elements have that type.
Ref<ISerialisateurParametre> SerialisateurParametreTableauOuvertAuto(
    const QString& ANom, const TypeDesc* AElementTypeInfo, const TDeclarateurClasses& ADeclarer = {});

// Whether a value of the type, written and read by its type (SerialiserValeur and the
// formatters' type-driven operations), takes the bytes of the serialiser that
// SerialisateurParametreAuto gives the type. False for enumerations and Booleans (4
// bytes by type, their ordinal's size by serialiser), characters, types with a wire
// form of their own (week sets, short strings), and anything that holds one.
bool FormeTypeeCommeSerialisateur(const TypeDesc* ATypeInfo);

struct TypeInfoChampEnregistement {
    const TypeDesc* PtrInfoChamp = nullptr;  // nullptr: no type information
    int32_t Offset = 0;
    int32_t Taille = 0;
    QString Nom;
    // Taille becomes AOffsetSuivant - Offset; whether it is positive.
    bool CalculerTaille(int32_t AOffsetSuivant) {
        Taille = AOffsetSuivant - Offset;
        return Taille > 0;
    }
};

struct TypeInfoEnregistrement {
    int32_t TailleTotale = 0;
    std::vector<TypeInfoChampEnregistement> InfoChamps;
};

// The fields of a record type in the 32-bit layout. A field that starts at or
// before the previous one opens a variant part: from there to the end of the record is
// one field without type information named "PartieVariable" + the type's name.
TypeInfoEnregistrement InfoEnregistrement(const TypeDesc* ATypeInfo);

// Bytes of a set type: (Max - (Min div 8) * 8 + 8) div 8.
int32_t TailleEnsemble(const TypeDesc* ATypeInfo);

// ---------------------------------------------------------------------------
// Typed values and native forms
//
// A C++ value reaches its bytes one way only: the serialiser that
// SerialisateurParametreAuto built for its descriptor owns the byte form, over its
// native form; a typed value is moved into that native form (or out of it) by a plan,
// then the serialiser writes (or has read) it. The plan is worked out once per
// serialiser and descriptor: every field's step (bytes copied as they stand, an ordinal,
// float or set converted to its little-endian bytes, an Extended to its 10 bytes, a
// string or reference assigned, a dynamic array rebuilt) is chosen then, so moving a
// value looks at neither the descriptor nor the serialiser's class again. Nested
// records and fixed arrays are laid flat into their parent's steps, and bytes that
// follow bytes on both sides are copied at once.
class TPlanTransfert {
public:
    // Interface references other than Ref<IInterface> have no generic form:
    // EInvalidOperation when such a value is moved.
    void VersNatif(const void* AValeur, void* ANatif) const;
    void DepuisNatif(const void* ANatif, void* AValeur) const;

    // The plan of ATypeInfo for ASerialisateur; the serialiser's kept one when it is
    // ours. A serialiser or type that cannot move values gives an empty plan. The plan
    // points into the serialiser: it serves while the serialiser lives.
    static std::shared_ptr<const TPlanTransfert> Construire(ISerialisateurParametre* ASerialisateur,
                                                            const TypeDesc* ATypeInfo);

    struct TEtape {
        enum TGenre : uint8_t { Octets, Raw, Affectation, TableauDynamique, Refus };
        TGenre Genre;
        const TypeDesc* Type;                    // Raw, TableauDynamique, Refus
        TSerialisateurParametre* Serialisateur;  // Affectation, TableauDynamique
        int64_t DecalageValeur;
        int64_t DecalageNatif;
        int64_t Taille;  // Octets: bytes copied; Raw: native bytes; TableauDynamique: native step
        std::shared_ptr<const TPlanTransfert> Elements = nullptr;  // TableauDynamique
    };

private:
    friend class TSerialisateurParametre;
    friend class TPlanLectureDirecte;
    void Ajouter(TSerialisateurParametre* s, const TypeDesc* t, char* base, char* valeur,
                 int64_t decalageNatif);
    // A value moved by a raw serialiser of n native bytes; a record field by field.
    void AjouterRaw(const TypeDesc* t, char* base, char* valeur, int64_t decalageNatif, int64_t n);
    void AjouterEtape(TEtape AEtape);
    void Appliquer(char* AValeur, char* ANatif, bool AVersNatif) const;

    std::vector<TEtape> FEtapes;
};

// A record serialiser's stream form read straight into a C++ value of the type the plan
// was made for, as the serialiser's Lire followed by the transfer plan's DepuisNatif
// would leave it: runs of bytes go to the value's fields, other fields through their
// serialiser and the record container's field containers.
class TPlanLectureDirecte {
public:
    // Nil when the value cannot be read this way (not a record serialiser, or a field the
    // transfer plan converts or leaves out). Serves while the serialiser lives.
    static std::shared_ptr<const TPlanLectureDirecte> Construire(ISerialisateurParametre* ASerialisateur,
                                                                 const TypeDesc* ATypeInfo);
    // AConteneur: a container of the serialiser, whose field containers are used.
    void Lire(IFormatter* AFormatter, void* AValeur, TConteneurParametre* AConteneur) const;
    // The value's stream form passed over without reading it, to find where the next one
    // starts: runs of bytes skipped, texts by their byte count. False, the position then
    // anywhere, when the stream is short or a step must be read by its serialiser. True
    // tells that the plan reads only runs of bytes and texts (a signed 32-bit byte count,
    // then the bytes), which every binary formatter reads alike.
    bool Passer(TMemoryStream& AFlux) const;

private:
    struct TEtape {
        // Flux: bytes of the stream; Affectation: the field read, then assigned to the
        // value; Texte: a string read straight into the value's field, as the plain
        // string serialiser's Affectation leaves it; LireChamp: the field read into its
        // container, whose bytes CopieChamp copies; SousRecord: a record field read
        // straight into the value's field by its own plan.
        enum TGenre : uint8_t { Flux, Affectation, Texte, LireChamp, CopieChamp, SousRecord };
        TGenre Genre;
        int32_t Champ;
        int64_t DecalageValeur;
        int64_t DecalageChamp;
        int64_t Octets;
        TSerialisateurParametre* Serialisateur;
        std::shared_ptr<const TPlanLectureDirecte> SousPlan = nullptr;  // SousRecord
    };
    std::vector<TEtape> FEtapes;
};

// The plan of ASerialisateur for ATypeInfo (TPlanTransfert::Construire).
inline std::shared_ptr<const TPlanTransfert> PlanTransfert(ISerialisateurParametre* ASerialisateur,
                                                           const TypeDesc* ATypeInfo) {
    return TPlanTransfert::Construire(ASerialisateur, ATypeInfo);
}

// One value through the plan of ASerialisateur for ATypeInfo; callers that move many
// values keep the plan instead.
void VersFormeNative(ISerialisateurParametre* ASerialisateur, const TypeDesc* ATypeInfo, const void* AValeur,
                     void* ANatif);
void DepuisFormeNative(ISerialisateurParametre* ASerialisateur, const TypeDesc* ATypeInfo, const void* ANatif,
                       void* AValeur);

// Declares every serialiser class to the meta-information registry, so that serialisers
// can be read back by class name.
void DeclarerMetaInfosSerialisateurs();

// ---------------------------------------------------------------------------
// Converters used while reading a base written by an older version

struct IConvertisseurPostLecture : virtual IInterface {
    ORV_INTERFACE_ID("{6A3B7C8F-2DAA-4215-9293-DA0BCF316013}");
    virtual void TraiterPostLecture() = 0;
};

struct ITranslateurCardinal : virtual IInterface {
    ORV_INTERFACE_ID("{358A3FD6-F4DD-4D9A-AE31-524E338B13A7}");
    // An old value already present raises EListError.
    virtual void AjouterTranslation(uint32_t AAncienneValeur, uint32_t ANouvelleValeur) = 0;
    // 0 for 0 and for an old value without pair.
    virtual uint32_t Translater(uint32_t AAncienneValeur) = 0;
};

class TTranslateurCardinal : public TObjetInterfacable, public virtual ITranslateurCardinal {
    ORV_INTERFACES(TObjetInterfacable, ITranslateurCardinal)
public:
    explicit TTranslateurCardinal(bool ALibererAZero = false) : TObjetInterfacable(ALibererAZero) {}
    void AjouterTranslation(uint32_t AAncienneValeur, uint32_t ANouvelleValeur) override;
    uint32_t Translater(uint32_t AAncienneValeur) override;

private:
    QHash<uint32_t, uint32_t> FTranslations;
};

// Converters by name; owns them.
class TDictionnaireConvertisseurs {
public:
    // A name already present raises EListError. A converter offering
    // IConvertisseurPostLecture is also queued for TraiterPostLecture.
    void AjouterTranslateur(const QString& ANom, Possede<TObjetInterfacable> ATranslateur);
    void AjouterTranslateurCardinal(const QString& ANom);
    TObjetInterfacable* Get(const QString& ANom) const;  // nullptr when none
    // A name without converter raises EListError; a converter without
    // ITranslateurCardinal ignores the pair (and Translater answers 0).
    void AjouterTranslation(const QString& ANom, uint32_t AAncienneValeur, uint32_t ANouvelleValeur);
    uint32_t Translater(const QString& ANom, uint32_t AAncienneValeur) const;
    // Runs the post-read converters in the order they were added; an exception of one
    // is dropped and the next runs.
    void TraiterPostLecture();

private:
    TObjetInterfacable* Trouver(const QString& ANom) const;
    QHash<QString, std::shared_ptr<TObjetInterfacable>> FConvertisseurs;
    TypeListeString FListeConvertisseursPostLecture;
};

}  // namespace orv
