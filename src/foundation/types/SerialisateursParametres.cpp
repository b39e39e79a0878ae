/*
 * Moves call parameters between three forms: the C++ value described by a TypeDesc, a native
 * memory layout, and the stream. Serialisers are built from type descriptors or read from a
 * stream; each handles the native form of one kind of value, and containers hold such values along
 * with the containers of their fields or elements. Composites go through those inner containers,
 * copying then writing, or reading then copying. Transfer plans carry values between the C++ and
 * native forms, and direct reading plans fill a C++ record straight from the stream where that
 * gives the same result. Layouts and plans are cached, so changing a description must drop them.
 * Small converters from old to new numbers close the code.
 */
#include "foundation/types/SerialisateursParametres.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>

namespace orv {

namespace {

// Rounds n up to the next multiple of a by integer division: 13 with a = 8 gives 20 / 8 * 8 = 16,
// and 16 stays 16. An alignment of 0 or 1 leaves n as it is, which also avoids a division by zero.
int64_t Aligner(int64_t n, int64_t a) {
    return a <= 1 ? n : (n + a - 1) / a * a;
}

// Sizes and counts read from a peer: never negative, and what they make stays within
// what one value may take here.
constexpr int64_t cTailleNativeMax = std::numeric_limits<int32_t>::max();

int32_t LireTaille(IFormatter* f) {
    // Starting from 0 means that a read that delivers nothing counts as an empty size rather than
    // as an undefined one.
    int32_t n = 0;
    f->ReadLongInt(n);
    if (n < 0) ErreurLecture();
    return n;
}

void VerifierTailleNative(int64_t taille) {
    // The size comes in as 64 bits so that callers can multiply a stride by a count first and have
    // the product judged here. What passes also fits the int32_t casts made later when buffers are
    // written and read.
    if (taille < 0 || taille > cTailleNativeMax) ErreurLecture();
}

// A count of elements read from the stream, each taking at least `tailleMin` bytes.
void VerifierNombre(IFormatter* f, int64_t nombre, int64_t tailleMin) {
    if (nombre < 0) ErreurLecture();
    // Checked before any allocation, so a large count followed by few bytes fails at once. With
    // 4-byte elements, a count of 1,000,000 and 100 bytes left, 4,000,000 exceeds 100 and the read
    // error is raised. Elements whose minimum is 0 are counted as one byte, so the count is still
    // bounded by what remains in the stream.
    if (nombre > 0 && nombre * std::max<int64_t>(tailleMin, 1) > f->GetStream()->Reste()) ErreurLecture();
}

// Takes hold of a newly made serialiser at once, so that it is freed if a later step throws or
// gives up and returns null.
Ref<ISerialisateurParametre> Garder(TSerialisateurParametre* s) {
    return Ref<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(s));
}

}  // namespace

TStockageValeur::TStockageValeur(int64_t ATaille) : FTaille(ATaille) {
    VerifierTailleNative(ATaille);
    // At least one byte is allocated, so the address is usable even for a value of size 0. The
    // block is aligned for any standard scalar type, because the kind of value it will hold is not
    // known here.
    const size_t n = size_t(std::max<int64_t>(ATaille, 1));
    FOctets.reset(static_cast<char*>(::operator new(n, std::align_val_t(alignof(std::max_align_t)))));
    std::memset(FOctets.get(), 0, n);  // every byte, padding included
}

// Memory obtained with an explicit alignment must be given back with the same alignment; the plain
// delete would not match the allocation in the constructor.
void TStockageValeur::Liberer::operator()(char* p) const {
    ::operator delete(p, std::align_val_t(alignof(std::max_align_t)));
}

// Null comes back both for a null reference and for an implementation that does not derive from
// TSerialisateurParametre. Callers treat the two alike: such a field has no native form and is
// skipped, or the operation is refused.
TSerialisateurParametre* SerialisateurNatif(ISerialisateurParametre* ASerialisateur) {
    return dynamic_cast<TSerialisateurParametre*>(ASerialisateur);
}

// ---------------------------------------------------------------------------
// Base

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* AConteneur, bool AProprietaire) {
    // Resets the value and leaves the container object itself in place. Composite serialisers
    // override this to release their inner containers first, then come back here for their own
    // value.
    if (AConteneur && AConteneur->AdresseValeur()) Finaliser(AConteneur->AdresseValeur(), AProprietaire);
}

void TSerialisateurParametre::TracerInfoInvocation(IFormatter* f, TypeClasseFormatSerialisation) {
    BlocTrace(f, u"Classe"_qs, [&] { f->WriteString(ClassName()); });
}

// The container keeps a counted reference on its serialiser, since the destructor still needs it
// to destroy the value. The storage is sized from TailleNative and zeroed, then the serialiser
// builds the value in place; Construire and Detruire must stay paired on that address.
TConteneurParametreValeur::TConteneurParametreValeur(QString ANom, TSerialisateurParametre* ASerialisateur)
    : TConteneurParametre(std::move(ANom)),
      FGarde(Garder(ASerialisateur)),
      FSerialisateur(ASerialisateur),
      FValeur(ASerialisateur->TailleNative()) {
    FAdresseValeur = FValeur.Adresse();
    FSerialisateur->Construire(FAdresseValeur);
}

TConteneurParametreValeur::~TConteneurParametreValeur() {
    // Destroyed as not owned: objects the value points to are not freed here. Freeing them is
    // asked for through LibererConteneur with AProprietaire set, before the container goes.
    FSerialisateur->Detruire(FAdresseValeur, false);
}

// ---------------------------------------------------------------------------
// Raw

TConteneurParametre* TSerialisateurParametreRaw::CreerConteneur(TGestionnaireConteneurs&,
                                                                const QString& ANom) {
    return new TConteneurParametreRaw(ANom, this);
}

void TSerialisateurParametreRaw::Copier(const void* ASource, void* ADestination, bool) {
    // The test is needed because memcpy must not be given overlapping blocks, and a value may be
    // copied onto itself.
    if (ASource != ADestination) std::memcpy(ADestination, ASource, size_t(FTaille));
}

void TSerialisateurParametreRaw::Finaliser(void* AAdresse, bool) {
    std::memset(AAdresse, 0, size_t(FTaille));
}

void TSerialisateurParametreRaw::Ecrire(TConteneurParametre* AConteneur, IFormatter* f, bool) {
    f->WriteBuffer(AConteneur->AdresseValeur(), FTaille);
}

void TSerialisateurParametreRaw::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool) {
    f->ReadBuffer(AConteneur->AdresseValeur(), FTaille);
}

void TSerialisateurParametreRaw::Serialiser(IFormatter* f, TypeClasseFormatSerialisation) {
    f->WriteLongInt(FTaille);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
    // The size is part of the byte counts stored in cached plans, so they are dropped as soon as
    // it may have changed.
    FTaille = LireTaille(f);
    OublierPlans();
}

void TSerialisateurParametreRaw::TracerInfoInvocation(IFormatter* f, TypeClasseFormatSerialisation format) {
    TSerialisateurParametre::TracerInfoInvocation(f, format);
    BlocTrace(f, u"Taille"_qs, [&] { f->WriteLongInt(FTaille); });
}

// ---------------------------------------------------------------------------
// Strings

TConteneurParametre* TSerialisateurParametreString::CreerConteneur(TGestionnaireConteneurs&,
                                                                   const QString& ANom) {
    return new TConteneurParametreString(ANom, this);
}

// Copies by assignment, not as bytes: QString shares its data by a reference count that a memcpy
// would bypass. Both addresses must therefore already hold a live string made by Construire.
void TSerialisateurParametreString::Copier(const void* ASource, void* ADestination, bool) {
    *static_cast<QString*>(ADestination) = *static_cast<const QString*>(ASource);
}

// Leaves an empty but live string behind, so the slot can be assigned or read into again.
// Detruire, by contrast, ends the string's life, and the memory then needs Construire before any
// further use.
void TSerialisateurParametreString::Finaliser(void* AAdresse, bool) {
    *static_cast<QString*>(AAdresse) = QString();
}

void TSerialisateurParametreString::Ecrire(TConteneurParametre* AConteneur, IFormatter* f, bool) {
    f->WriteString(*static_cast<const QString*>(AConteneur->AdresseValeur()));
}

void TSerialisateurParametreString::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool) {
    auto* s = static_cast<QString*>(AConteneur->AdresseValeur());
    // Cleared first so that text from an earlier use of the container cannot remain if the read
    // leaves the string untouched.
    s->clear();
    f->ReadString(*s);
}

void TSerialisateurParametreString::Construire(void* AAdresse) {
    new (AAdresse) QString();
}

void TSerialisateurParametreString::Detruire(void* AAdresse, bool) {
    static_cast<QString*>(AAdresse)->~QString();
}

// ---------------------------------------------------------------------------
// Interfaces

TConteneurParametre* TSerialisateurParametreInterface::CreerConteneur(TGestionnaireConteneurs&,
                                                                      const QString& ANom) {
    return new TConteneurParametreInterface(ANom, this);
}

// Assigning the reference keeps the counts right on both sides: the new object gains a holder and
// the old one loses one. Ownership is thus carried by the count, which is why the last argument is
// ignored here and in Finaliser.
void TSerialisateurParametreInterface::Copier(const void* ASource, void* ADestination, bool) {
    *static_cast<Ref<IInterface>*>(ADestination) = *static_cast<const Ref<IInterface>*>(ASource);
}

void TSerialisateurParametreInterface::Finaliser(void* AAdresse, bool) {
    *static_cast<Ref<IInterface>*>(AAdresse) = nullptr;
}

void TSerialisateurParametreInterface::Ecrire(TConteneurParametre* AConteneur, IFormatter* f, bool AEnPlace) {
    IInterface* valeur = static_cast<const Ref<IInterface>*>(AConteneur->AdresseValeur())->get();
    // In place, the content of the object is written on its own for a reader that already holds
    // the object; otherwise it is written as an object the reader has to create. Lire must be
    // called with the same choice, or it would interpret the bytes wrongly.
    if (AEnPlace)
        SerialiserObjet(TFSComplet::Format(), valeur, f);
    else
        f->WriteObject(valeur, TFSComplet::Format());
}

void TSerialisateurParametreInterface::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool AEnPlace) {
    auto* valeur = static_cast<Ref<IInterface>*>(AConteneur->AdresseValeur());
    if (AEnPlace) {
        // Fills the object already in the slot; the reference itself does not change, so other
        // holders of that object see the new content.
        DeserialiserObjet(TFSComplet::Format(), valeur->get(), f);
        return;
    }
    Ref<IInterface> lu = f->ReadObject(TFSComplet::Format());
    if (!lu) {
        *valeur = nullptr;
        return;
    }
    void* intf = nullptr;
    // The object read is accepted if it answers the declared interface. The slot receives the
    // general IInterface reference, not the pointer just obtained, since the native form of an
    // interface parameter is a Ref<IInterface>. An object that does not answer leaves the slot as
    // it was.
    if (lu->queryInterface(FGuidInterface, &intf) == S_OK && intf) {
        lu->release();  // the answer's own reference; `lu` still holds the object
        *valeur = lu;
    }
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* f, TypeClasseFormatSerialisation) {
    f->WriteGUID(FGuidInterface);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
    f->ReadGUID(FGuidInterface);
}

void TSerialisateurParametreInterface::TracerInfoInvocation(IFormatter* f,
                                                            TypeClasseFormatSerialisation format) {
    TSerialisateurParametre::TracerInfoInvocation(f, format);
    BlocTrace(f, u"Guid"_qs, [&] { f->WriteGUID(FGuidInterface); });
}

void TSerialisateurParametreInterface::Construire(void* AAdresse) {
    new (AAdresse) Ref<IInterface>();
}

void TSerialisateurParametreInterface::Detruire(void* AAdresse, bool) {
    static_cast<Ref<IInterface>*>(AAdresse)->~Ref<IInterface>();
}

// ---------------------------------------------------------------------------
// Objects

TConteneurParametre* TSerialisateurParametreObject::CreerConteneur(TGestionnaireConteneurs&,
                                                                   const QString& ANom) {
    return new TConteneurParametreObjet(ANom, this);
}

// Copies the pointer, not the object, so both slots then name the same one. With ownership, the
// destination's former object is freed first, except when it is the source object itself: freeing
// that would leave both slots pointing at a dead object.
void TSerialisateurParametreObject::Copier(const void* ASource, void* ADestination, bool AProprietaire) {
    auto* source = *static_cast<TObjetInterfacable* const*>(ASource);
    auto*& destination = *static_cast<TObjetInterfacable**>(ADestination);
    if (destination && destination != source && AProprietaire) TObjetInterfacable::Liberer(destination);
    destination = source;
}

void TSerialisateurParametreObject::Finaliser(void* AAdresse, bool AProprietaire) {
    auto*& objet = *static_cast<TObjetInterfacable**>(AAdresse);
    // Ownership decides whether the object is freed, but the slot is set to null in both cases, so
    // that finalising it again has nothing left to free.
    if (AProprietaire) TObjetInterfacable::Liberer(objet);
    objet = nullptr;
}

void TSerialisateurParametreObject::Ecrire(TConteneurParametre* AConteneur, IFormatter* f, bool AEnPlace) {
    TObjetInterfacable* objet = *static_cast<TObjetInterfacable* const*>(AConteneur->AdresseValeur());
    if (AEnPlace)
        SerialiserObjet(TFSComplet::Format(), objet, f);
    else
        f->WriteObjectInstance(objet, TFSComplet::Format());
}

void TSerialisateurParametreObject::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool AEnPlace) {
    auto*& objet = *static_cast<TObjetInterfacable**>(AConteneur->AdresseValeur());
    if (AEnPlace)
        DeserialiserObjet(TFSComplet::Format(), objet, f);
    else
        objet = f->ReadObjectInstance(TFSComplet::Format()).release();
}

// ---------------------------------------------------------------------------
// Records

TInfoParametreServiceInvocable* TSerialisateurParametreRecord::SousParametre(const QString& ANom) {
    return FInfoChamps.GetParametre(ANom);
}

void TSerialisateurParametreRecord::EnregistrerSousParametres(TInfosParametresParNomComplet& ADictionnaire) {
    FInfoChamps.Enregistrer(ADictionnaire);
}

namespace {

// The bytes of a value whose native form is also its stream form, read and written
// whole: a raw value, or a fixed array of raw values without gaps. 0 otherwise.
int64_t OctetsDirects(TSerialisateurParametre* s) {
    // A raw value has no structure, so its native bytes are its stream bytes.
    if (auto* raw = dynamic_cast<TSerialisateurParametreRaw*>(s)) return raw->Taille();
    auto* fixe = dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(s);
    if (!fixe) return 0;
    // A fixed array qualifies if its elements are raw and their stride equals their size. Five
    // elements of 4 bytes at a stride of 4 give 20 bytes; at a larger stride the gaps would end up
    // in the stream, so the answer is 0 and the elements go one by one.
    TSerialisateurParametreRaw* e = fixe->ElementRaw();
    if (!e || e->Taille() <= 0 || Aligner(e->TailleNative(), e->AlignementNatif()) != e->Taille()) return 0;
    return int64_t(e->Taille()) * std::max(fixe->NombreElements(), 0);
}

}  // namespace

// Works out the native offsets once and keeps them until the description changes. Each field
// starts at the next multiple of its alignment, and the total is rounded up to the largest one so
// that records can follow each other in an array. Sizes 1 and 4 with alignments 1 and 4 give
// offsets 0 and 4, a size of 8 and an alignment of 4. The stream steps are prepared in the same
// pass.
const std::vector<TSerialisateurParametreRecord::TChampNatif>& TSerialisateurParametreRecord::Disposition() {
    if (FDispositionFaite) return FDisposition;
    FDisposition.clear();
    int64_t decalage = 0, alignement = 1;
    for (int32_t i = 0; i < FInfoChamps.NombreParametres(); ++i) {
        TSerialisateurParametre* s = SerialisateurNatif(FInfoChamps.GetIemeParametre(i)->Serialisateur.get());
        if (s) {
            const int64_t a = s->AlignementNatif();
            decalage = Aligner(decalage, a);
            alignement = std::max(alignement, a);
        }
        // A field without a serialiser still gets an entry, of no size, so that indices here stay
        // those of FInfoChamps and of the field containers.
        FDisposition.push_back({s, decalage});
        if (s) decalage += s->TailleNative();
        // Checked after each field rather than at the end, which keeps the running offset small
        // enough for the next addition.
        VerifierTailleNative(decalage);
    }
    FTailleNative = Aligner(decalage, alignement);
    FAlignementNatif = alignement;
    FEtapesFlux.clear();
    // Turns the fields into stream steps: Champ below 0 stands for a run of bytes, otherwise it is
    // the index of a field that goes through its container. Runs merge when they touch: 4 bytes at
    // 0 and 4 at 4 become one run of 8. A byte at 0 followed by 4 bytes at 4 stays two runs, since
    // the padding between them must not reach the stream.
    for (size_t i = 0; i < FDisposition.size(); ++i) {
        const TChampNatif& c = FDisposition[i];
        if (!c.Serialisateur) continue;
        const int64_t octets = OctetsDirects(c.Serialisateur);
        if (octets > 0 && !FEtapesFlux.empty() && FEtapesFlux.back().Champ < 0 &&
            FEtapesFlux.back().Decalage + FEtapesFlux.back().Octets == c.Decalage)
            FEtapesFlux.back().Octets += octets;
        else if (octets > 0)
            FEtapesFlux.push_back({-1, c.Decalage, octets});
        else
            FEtapesFlux.push_back({int32_t(i), c.Decalage, 0});
    }
    // Set last, so that an exception on the way leaves the layout marked as not done and the next
    // call starts again from an empty list.
    FDispositionFaite = true;
    return FDisposition;
}

int64_t TSerialisateurParametreRecord::DecalageNatif(int32_t AIndice) {
    // at() raises std::out_of_range for an index outside the fields, where a plain subscript would
    // be undefined.
    return Disposition().at(size_t(AIndice)).Decalage;
}

int64_t TSerialisateurParametreRecord::TailleNative() {
    Disposition();
    return FTailleNative;
}

int64_t TSerialisateurParametreRecord::AlignementNatif() {
    Disposition();
    return FAlignementNatif;
}

void TSerialisateurParametreRecord::Construire(void* AAdresse) {
    // Builds the fields in place at their native offsets. Padding is not touched; it keeps the
    // zeros that the storage was given at allocation.
    for (const TChampNatif& c : Disposition())
        if (c.Serialisateur) c.Serialisateur->Construire(static_cast<char*>(AAdresse) + c.Decalage);
}

void TSerialisateurParametreRecord::Detruire(void* AAdresse, bool AProprietaire) {
    for (const TChampNatif& c : Disposition())
        if (c.Serialisateur)
            c.Serialisateur->Detruire(static_cast<char*>(AAdresse) + c.Decalage, AProprietaire);
}

int64_t TSerialisateurParametreRecord::TailleMinimaleFlux() {
    // The sum of the fields' own minimums. Arrays of records pass it to VerifierNombre to judge a
    // count before allocating, so it must not exceed what a record can really take in the stream,
    // or valid data would be refused.
    int64_t total = 0;
    for (const TChampNatif& c : Disposition())
        if (c.Serialisateur) total += c.Serialisateur->TailleMinimaleFlux();
    return total;
}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(TGestionnaireConteneurs& AGestionnaire,
                                                                   const QString& ANom) {
    auto* c = new TConteneurParametreRecord(ANom, this);
    // One container per field, in field order and for fields without a serialiser too: the other
    // methods find the container of field i at index i.
    for (int32_t i = 0; i < FInfoChamps.NombreParametres(); ++i)
        c->FConteneursChamps.push_back(AGestionnaire.GetOrCreate(FInfoChamps.GetIemeParametre(i)));
    return c;
}

void TSerialisateurParametreRecord::LibererConteneur(TConteneurParametre* AConteneur, bool AProprietaire) {
    auto* c = static_cast<TConteneurParametreRecord*>(AConteneur);
    // The inner containers hold copies made while writing or reading, so they are released as well
    // as the record's own value. The fields come first; the base method then finalises the record
    // through its layout.
    for (size_t i = 0; i < c->FConteneursChamps.size(); ++i)
        if (auto* s = FInfoChamps.GetIemeParametre(int32_t(i))->Serialisateur.get())
            s->LibererConteneur(c->FConteneursChamps[i], AProprietaire);
    TSerialisateurParametre::LibererConteneur(AConteneur, AProprietaire);
}

void TSerialisateurParametreRecord::AvantAppel(void* AFrame, int32_t ATailleFrame,
                                               TConteneurParametre* AConteneur) {
    auto* c = static_cast<TConteneurParametreRecord*>(AConteneur);
    // The same frame goes to each field, so that kinds with work to do around a call are reached
    // inside a record too. ApresAppel makes the same walk once the call is over.
    for (size_t i = 0; i < c->FConteneursChamps.size(); ++i)
        if (auto* s = FInfoChamps.GetIemeParametre(int32_t(i))->Serialisateur.get())
            s->AvantAppel(AFrame, ATailleFrame, c->FConteneursChamps[i]);
}

void TSerialisateurParametreRecord::ApresAppel(void* AFrame, int32_t ATailleFrame,
                                               TConteneurParametre* AConteneur) {
    auto* c = static_cast<TConteneurParametreRecord*>(AConteneur);
    for (size_t i = 0; i < c->FConteneursChamps.size(); ++i)
        if (auto* s = FInfoChamps.GetIemeParametre(int32_t(i))->Serialisateur.get())
            s->ApresAppel(AFrame, ATailleFrame, c->FConteneursChamps[i]);
}

void TSerialisateurParametreRecord::Copier(const void* ASource, void* ADestination, bool AProprietaire) {
    // Copies field by field because strings, references and blocks need their own assignment.
    // Padding bytes are left alone, so two equal records may still differ when compared as bytes.
    for (const TChampNatif& c : Disposition())
        if (c.Serialisateur)
            c.Serialisateur->Copier(static_cast<const char*>(ASource) + c.Decalage,
                                    static_cast<char*>(ADestination) + c.Decalage, AProprietaire);
}

void TSerialisateurParametreRecord::Finaliser(void* AAdresse, bool AProprietaire) {
    for (const TChampNatif& c : Disposition())
        if (c.Serialisateur)
            c.Serialisateur->Finaliser(static_cast<char*>(AAdresse) + c.Decalage, AProprietaire);
}

void TSerialisateurParametreRecord::Ecrire(TConteneurParametre* AConteneur, IFormatter* f, bool AEnPlace) {
    auto* c = static_cast<TConteneurParametreRecord*>(AConteneur);
    // Called for its effect as much as for its result: it fills FEtapesFlux, which the loop below
    // relies on.
    const auto& champs = Disposition();
    const char* record = static_cast<const char*>(AConteneur->AdresseValeur());
    for (const TEtapeFlux& e : FEtapesFlux) {
        if (e.Champ < 0) {
            f->WriteBuffer(record + e.Decalage, int32_t(e.Octets));
            continue;
        }
        TSerialisateurParametre* s = champs[size_t(e.Champ)].Serialisateur;
        TConteneurParametre* champ = c->FConteneursChamps[size_t(e.Champ)];
        // The field is copied into its container because serialisers write from a container. The
        // copy is made as not owner: the object pointers left in the container from an earlier
        // call belong to the record they came from and must not be freed here.
        s->Copier(record + e.Decalage, champ->AdresseValeur(), false);
        s->Ecrire(champ, f, AEnPlace);
    }
}

void TSerialisateurParametreRecord::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool AEnPlace) {
    auto* c = static_cast<TConteneurParametreRecord*>(AConteneur);
    const auto& champs = Disposition();
    char* record = static_cast<char*>(AConteneur->AdresseValeur());
    for (const TEtapeFlux& e : FEtapesFlux) {
        if (e.Champ < 0) {
            f->ReadBuffer(record + e.Decalage, int32_t(e.Octets));
            continue;
        }
        TSerialisateurParametre* s = champs[size_t(e.Champ)].Serialisateur;
        TConteneurParametre* champ = c->FConteneursChamps[size_t(e.Champ)];
        // The reverse of Ecrire: the field is read into its container first, then copied to its
        // place in the record. The steps are the same list in the same order, which is what keeps
        // the two methods in agreement on the stream.
        s->Lire(champ, f, AEnPlace);
        s->Copier(champ->AdresseValeur(), record + e.Decalage, false);
    }
}

void TSerialisateurParametreRecord::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    f->WriteLongInt(FTaille);
    FInfoChamps.Serialiser(f, format);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    FTaille = LireTaille(f);
    // The layout and the plans both come from the fields about to be read, so both are dropped;
    // the next call to Disposition rebuilds the layout. FTaille is the size given by the
    // description and is kept apart from FTailleNative, which is worked out here.
    FDispositionFaite = false;
    OublierPlans();
    FInfoChamps.Deserialiser(f, format);
}

void TSerialisateurParametreRecord::TracerInfoInvocation(IFormatter* f,
                                                         TypeClasseFormatSerialisation format) {
    TSerialisateurParametre::TracerInfoInvocation(f, format);
    BlocTrace(f, u"Taille"_qs, [&] { f->WriteLongInt(FTaille); });
    BlocTrace(f, u"InfoChamps"_qs, [&] { FInfoChamps.TracerInfoInvocation(f, format); });
}

// ---------------------------------------------------------------------------
// Arrays

TSerialisateurParametreTableau::TSerialisateurParametreTableau(bool ALibererAZero)
    : TSerialisateurParametre(ALibererAZero), FInfoElements(CreerPossede<TInfoParametreServiceInvocable>()) {
    FInfoElements->Nom = u"Elements"_qs;
}

TInfoParametreServiceInvocable* TSerialisateurParametreTableau::SousParametre(const QString& ANom) {
    const qsizetype point = ANom.indexOf(u'.');
    // The first part of the name stands for the elements and is dropped: "Elements.Adresse.Ville"
    // looks up "Adresse.Ville" in the element description. A name without a dot gives the element
    // description itself, whatever the name is.
    return point < 0 ? FInfoElements.get() : FInfoElements->SousParametre(ANom.mid(point + 1));
}

void TSerialisateurParametreTableau::EnregistrerSousParametres(TInfosParametresParNomComplet& ADictionnaire) {
    FInfoElements->Enregistrer(ADictionnaire);
}

TConteneurParametre* TSerialisateurParametreTableau::ConteneurElement(TConteneurParametre* AConteneur) {
    return static_cast<TConteneurParametreTableau*>(AConteneur)->FConteneurElement;
}

void TSerialisateurParametreTableau::LibererConteneur(TConteneurParametre* AConteneur, bool AProprietaire) {
    // The element container keeps the last element that went through it, so it is released before
    // the array's own value.
    if (auto* s = FInfoElements->Serialisateur.get())
        s->LibererConteneur(ConteneurElement(AConteneur), AProprietaire);
    TSerialisateurParametre::LibererConteneur(AConteneur, AProprietaire);
}

void TSerialisateurParametreTableau::AvantAppel(void* AFrame, int32_t ATailleFrame,
                                                TConteneurParametre* AConteneur) {
    if (auto* s = FInfoElements->Serialisateur.get())
        s->AvantAppel(AFrame, ATailleFrame, ConteneurElement(AConteneur));
}

void TSerialisateurParametreTableau::ApresAppel(void* AFrame, int32_t ATailleFrame,
                                                TConteneurParametre* AConteneur) {
    if (auto* s = FInfoElements->Serialisateur.get())
        s->ApresAppel(AFrame, ATailleFrame, ConteneurElement(AConteneur));
}

void TSerialisateurParametreTableau::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    FInfoElements->Serialiser(f, format);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    FInfoElements->Deserialiser(f, format);
    // No reset of the cached element is needed here: ActualiserElement notices by itself that the
    // serialiser is another one.
    OublierPlans();
}

void TSerialisateurParametreTableau::TracerInfoInvocation(IFormatter* f,
                                                          TypeClasseFormatSerialisation format) {
    TSerialisateurParametre::TracerInfoInvocation(f, format);
    BlocTrace(f, u"SousParametreElements"_qs, [&] { FInfoElements->TracerInfoInvocation(f, format); });
}

void TSerialisateurParametreTableau::ActualiserElement() {
    ISerialisateurParametre* source = FInfoElements->Serialisateur.get();
    // Keeps the results of two dynamic casts that would otherwise be repeated for each element.
    // The source pointer serves as the key, so replacing the element serialiser refreshes both at
    // the next use.
    if (source == FElementSource) return;
    FElementSource = source;
    FElementNatif = SerialisateurNatif(source);
    FElementRaw = dynamic_cast<TSerialisateurParametreRaw*>(FElementNatif);
}

TSerialisateurParametre& TSerialisateurParametreTableau::Element() {
    ActualiserElement();
    TSerialisateurParametre* s = FElementNatif;
    // Raising here lets the callers use the element without a test: those that must cope with a
    // missing serialiser look it up with SerialisateurNatif instead.
    if (!s) throw EInvalidOperation(QStringLiteral("%1 : éléments sans sérialisateur").arg(ClassName()));
    return *s;
}

int64_t TSerialisateurParametreTableau::PasElement() {
    TSerialisateurParametre& e = Element();
    // The distance between two elements, not their size: an element of 5 bytes aligned on 4 takes
    // 8, so that the next one is aligned too.
    return Aligner(e.TailleNative(), e.AlignementNatif());
}

void TSerialisateurParametreTableau::EcrireElement(void* AElement, TConteneurParametre* AConteneurElement,
                                                   IFormatter* f, bool AEnPlace) {
    // One container serves for all the elements in turn, so what it holds is valid until the next
    // element. Copying as not owner keeps the previous element's object alive; it still belongs to
    // the array.
    Element().Copier(AElement, AConteneurElement->AdresseValeur(), false);
    Element().Ecrire(AConteneurElement, f, AEnPlace);
}

void TSerialisateurParametreTableau::LireElement(void* AElement, TConteneurParametre* AConteneurElement,
                                                 IFormatter* f, bool AEnPlace) {
    Element().Lire(AConteneurElement, f, AEnPlace);
    Element().Copier(AConteneurElement->AdresseValeur(), AElement, false);
}

namespace {
// Makes an array container of the wanted kind and attaches the container for its elements,
// obtained from the manager by the element description. The array methods reach it through
// ConteneurElement, so it has to be set before the container is used.
template <class C>
C* NouveauConteneurTableau(TSerialisateurParametreTableau* s, TGestionnaireConteneurs& g,
                           const QString& nom) {
    auto* c = new C(nom, s);
    c->FConteneurElement = g.GetOrCreate(&s->InfoElements());
    return c;
}
}  // namespace

// ---------------------------------------------------------------------------
// Dynamic arrays

TConteneurParametre* TSerialisateurParametreTableauDynamique::CreerConteneur(
    TGestionnaireConteneurs& AGestionnaire, const QString& ANom) {
    return NouveauConteneurTableau<TConteneurParametreTableauDynamique>(this, AGestionnaire, ANom);
}

TBlocTableauDynamique* TSerialisateurParametreTableauDynamique::NouveauBloc(int32_t ANombre) {
    // An empty array is a null pointer, not a block with a count of 0; the other methods rely on
    // this and test the pointer.
    if (ANombre <= 0) return nullptr;
    const int64_t pas = PasElement();
    // Header and elements share one allocation: three elements at a stride of 8 take
    // DecalageElements + 24 bytes. The product is made in 64 bits and checked before the
    // allocation.
    const int64_t taille = TBlocTableauDynamique::DecalageElements + pas * ANombre;
    VerifierTailleNative(taille);
    void* memoire = ::operator new(size_t(taille), std::align_val_t(alignof(std::max_align_t)));
    // Zeroed before the elements are built, so whatever their Construire leaves alone, padding
    // included, has a known value. The count of 1 set below belongs to the caller, who must put
    // the block in a slot or release it.
    std::memset(memoire, 0, size_t(taille));
    auto* bloc = static_cast<TBlocTableauDynamique*>(memoire);
    bloc->Compteur = 1;
    bloc->Nombre = ANombre;
    for (int32_t i = 0; i < ANombre; ++i) Element().Construire(bloc->Element(i, pas));
    return bloc;
}

void TSerialisateurParametreTableauDynamique::LibererBloc(TBlocTableauDynamique* ABloc, bool AProprietaire) {
    // A negative count marks a block that is not counted: it is neither changed nor freed here,
    // and Copier does not count it either.
    if (!ABloc || ABloc->Compteur < 0) return;
    // The elements are destroyed when the last holder lets go; until then other slots still use
    // them. Their number comes from the block itself, so no outside length has to be kept in step.
    if (--ABloc->Compteur > 0) return;
    const int64_t pas = PasElement();
    for (int32_t i = 0; i < ABloc->Nombre; ++i) Element().Detruire(ABloc->Element(i, pas), AProprietaire);
    ::operator delete(ABloc, std::align_val_t(alignof(std::max_align_t)));
}

void TSerialisateurParametreTableauDynamique::Copier(const void* ASource, void* ADestination,
                                                     bool AProprietaire) {
    TBlocTableauDynamique* source = *static_cast<TBlocTableauDynamique* const*>(ASource);
    auto*& destination = *static_cast<TBlocTableauDynamique**>(ADestination);
    if (source && source->Compteur >= 0) ++source->Compteur;  // first, so that copying onto itself holds
    LibererBloc(destination, AProprietaire);
    // The two slots now share one block: elements are not duplicated, and a change made through
    // one is seen through the other.
    destination = source;
}

void TSerialisateurParametreTableauDynamique::Finaliser(void* AAdresse, bool AProprietaire) {
    auto*& bloc = *static_cast<TBlocTableauDynamique**>(AAdresse);
    LibererBloc(bloc, AProprietaire);
    bloc = nullptr;
}

void TSerialisateurParametreTableauDynamique::Ecrire(TConteneurParametre* AConteneur, IFormatter* f,
                                                     bool AEnPlace) {
    TBlocTableauDynamique* bloc = *static_cast<TBlocTableauDynamique* const*>(AConteneur->AdresseValeur());
    // A null block is written as a count of 0 and nothing else, which Lire turns back into a null
    // pointer.
    const int32_t n = bloc ? bloc->Nombre : 0;
    f->WriteLongInt(n);
    if (n == 0) return;
    const int64_t pas = PasElement();
    TConteneurParametre* element = ConteneurElement(AConteneur);
    for (int32_t i = 0; i < n; ++i) EcrireElement(bloc->Element(i, pas), element, f, AEnPlace);
}

void TSerialisateurParametreTableauDynamique::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool) {
    auto*& bloc = *static_cast<TBlocTableauDynamique**>(AConteneur->AdresseValeur());
    LibererBloc(bloc, false);
    // Set to null before anything is read, so that a failure on the count leaves an empty array
    // and not a pointer to a block already released.
    bloc = nullptr;
    int32_t n = 0;
    f->ReadLongInt(n);
    if (n == 0) return;
    VerifierNombre(f, n, Element().TailleMinimaleFlux());
    // The new block goes into the slot before its elements are read: if one of them fails, the
    // container still holds the block and frees it with its own value. The elements are read as
    // new objects, never in place, since a fresh block holds none to fill.
    bloc = NouveauBloc(n);
    const int64_t pas = PasElement();
    TConteneurParametre* element = ConteneurElement(AConteneur);
    for (int32_t i = 0; i < n; ++i) LireElement(bloc->Element(i, pas), element, f, false);
}

// ---------------------------------------------------------------------------
// Open arrays

TConteneurParametreTableauOuvert::~TConteneurParametreTableauOuvert() {
    // Destroys the stored elements while their memory still exists; the storage member on its own
    // would free the bytes without running Detruire.
    RemplacerStockage(0);
}

void TConteneurParametreTableauOuvert::RemplacerStockage(int32_t ANombre) {
    auto* s = static_cast<TSerialisateurParametreTableauOuvert*>(FSerialisateur);
    TSerialisateurParametre* element = SerialisateurNatif(s->InfoElements().Serialisateur.get());
    // Without a native element serialiser there is no stride and no way to build anything, so the
    // storage is left as it is.
    if (!element) return;
    const int64_t pas = Aligner(element->TailleNative(), element->AlignementNatif());
    for (int32_t i = 0; i < FNombreStockes; ++i)
        element->Detruire(static_cast<char*>(FStockage.Adresse()) + i * pas, false);
    // The count follows what is really built. It is 0 while the old elements are gone and the new
    // ones are not ready, so if the allocation raises, the destructor does not destroy elements
    // twice. It takes its new value once they have all been built.
    FNombreStockes = 0;
    FStockage = TStockageValeur(pas * ANombre);
    for (int32_t i = 0; i < ANombre; ++i)
        element->Construire(static_cast<char*>(FStockage.Adresse()) + i * pas);
    FNombreStockes = ANombre;
}

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneur(
    TGestionnaireConteneurs& AGestionnaire, const QString& ANom) {
    return NouveauConteneurTableau<TConteneurParametreTableauOuvert>(this, AGestionnaire, ANom);
}

// Copies the pointer and the highest index, not the elements. The copy is valid as long as the
// memory it points to, whether that is the caller's or a container's storage.
void TSerialisateurParametreTableauOuvert::Copier(const void* ASource, void* ADestination, bool) {
    *static_cast<TypeTableauOuvert*>(ADestination) = *static_cast<const TypeTableauOuvert*>(ASource);
}

void TSerialisateurParametreTableauOuvert::Finaliser(void* AAdresse, bool AProprietaire) {
    // An open array does not own its memory, so nothing is released without ownership. With it,
    // the elements are finalised in place, while the pointer and the bound stay as they are. The
    // loop includes TailleMoinsUn because it is an index, not a count.
    if (!AProprietaire) return;
    const auto* t = static_cast<const TypeTableauOuvert*>(AAdresse);
    if (!t->PtrValeurs) return;
    const int64_t pas = PasElement();
    for (int32_t i = 0; i <= t->TailleMoinsUn; ++i)
        Element().Finaliser(static_cast<char*>(t->PtrValeurs) + i * pas, true);
}

void TSerialisateurParametreTableauOuvert::Ecrire(TConteneurParametre* AConteneur, IFormatter* f,
                                                  bool AEnPlace) {
    const auto* t = static_cast<const TypeTableauOuvert*>(AConteneur->AdresseValeur());
    // The stream carries the highest index, not the count: three elements are written as 2 and an
    // empty array as -1. A null pointer counts as empty whatever its bound says.
    const int32_t tmu = t->PtrValeurs ? t->TailleMoinsUn : -1;
    f->WriteLongInt(tmu);
    if (tmu < 0) return;
    const int64_t pas = PasElement();
    TConteneurParametre* element = ConteneurElement(AConteneur);
    for (int32_t i = 0; i <= tmu; ++i)
        EcrireElement(static_cast<char*>(t->PtrValeurs) + i * pas, element, f, AEnPlace);
}

void TSerialisateurParametreTableauOuvert::Lire(TConteneurParametre* AConteneur, IFormatter* f, bool) {
    auto* c = static_cast<TConteneurParametreTableauOuvert*>(AConteneur);
    int32_t tmu = -1;
    f->ReadLongInt(tmu);
    // -1 is the empty array; anything lower cannot come from Ecrire and is a read error.
    if (tmu < -1) ErreurLecture();
    const int32_t n = tmu + 1;
    VerifierNombre(f, n, Element().TailleMinimaleFlux());
    c->RemplacerStockage(n);
    const int64_t pas = PasElement();
    TConteneurParametre* element = ConteneurElement(AConteneur);
    for (int32_t i = 0; i < n; ++i)
        LireElement(static_cast<char*>(c->FStockage.Adresse()) + i * pas, element, f, false);
    auto* t = static_cast<TypeTableauOuvert*>(AConteneur->AdresseValeur());
    // The value points into the container's own storage, so it is valid until the next read
    // replaces that storage or the container is destroyed. The two members are set last, once the
    // elements have been read.
    t->PtrValeurs = c->FStockage.Adresse();
    t->TailleMoinsUn = tmu;
}

// ---------------------------------------------------------------------------
// Fixed-size arrays

TConteneurParametre* TSerialisateurParametreTableauTailleFixe::CreerConteneur(
    TGestionnaireConteneurs& AGestionnaire, const QString& ANom) {
    return NouveauConteneurTableau<TConteneurParametreTableauTailleFixe>(this, AGestionnaire, ANom);
}

int32_t TSerialisateurParametreTableauTailleFixe::Taille() {
    TSerialisateurParametre* e = SerialisateurNatif(FInfoElements->Serialisateur.get());
    // Counts the elements' described sizes without gaps, unlike the native size, which uses the
    // stride.
    return e ? e->Taille() * FNombreElements : 0;
}

void TSerialisateurParametreTableauTailleFixe::Copier(const void* ASource, void* ADestination,
                                                      bool AProprietaire) {
    const int64_t pas = PasElement();
    // Raw elements need no assignment of their own, so the block is copied whole, gaps included.
    // The test on the addresses is there because memcpy does not allow overlap.
    if (ElementRaw()) {
        if (ASource != ADestination) std::memcpy(ADestination, ASource, size_t(pas * FNombreElements));
        return;
    }
    for (int32_t i = 0; i < FNombreElements; ++i)
        Element().Copier(static_cast<const char*>(ASource) + i * pas,
                         static_cast<char*>(ADestination) + i * pas, AProprietaire);
}

void TSerialisateurParametreTableauTailleFixe::Finaliser(void* AAdresse, bool AProprietaire) {
    const int64_t pas = PasElement();
    for (int32_t i = 0; i < FNombreElements; ++i)
        Element().Finaliser(static_cast<char*>(AAdresse) + i * pas, AProprietaire);
}

void TSerialisateurParametreTableauTailleFixe::Construire(void* AAdresse) {
    const int64_t pas = PasElement();
    // The elements lie in the value itself, not behind a pointer as in a dynamic array, so they
    // are built and destroyed along with it.
    for (int32_t i = 0; i < FNombreElements; ++i)
        Element().Construire(static_cast<char*>(AAdresse) + i * pas);
}

void TSerialisateurParametreTableauTailleFixe::Detruire(void* AAdresse, bool AProprietaire) {
    const int64_t pas = PasElement();
    for (int32_t i = 0; i < FNombreElements; ++i)
        Element().Detruire(static_cast<char*>(AAdresse) + i * pas, AProprietaire);
}

void TSerialisateurParametreTableauTailleFixe::Ecrire(TConteneurParametre* AConteneur, IFormatter* f,
                                                      bool AEnPlace) {
    const int64_t pas = PasElement();
    TConteneurParametre* element = ConteneurElement(AConteneur);
    // No count is written: it belongs to the description, which both sides share. AEnPlace is
    // passed on when reading too, since the elements of a fixed array stay where they are and may
    // hold objects to fill.
    for (int32_t i = 0; i < FNombreElements; ++i)
        EcrireElement(static_cast<char*>(AConteneur->AdresseValeur()) + i * pas, element, f, AEnPlace);
}

void TSerialisateurParametreTableauTailleFixe::Lire(TConteneurParametre* AConteneur, IFormatter* f,
                                                    bool AEnPlace) {
    const int64_t pas = PasElement();
    TConteneurParametre* element = ConteneurElement(AConteneur);
    for (int32_t i = 0; i < FNombreElements; ++i)
        LireElement(static_cast<char*>(AConteneur->AdresseValeur()) + i * pas, element, f, AEnPlace);
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter* f,
                                                          TypeClasseFormatSerialisation format) {
    TSerialisateurParametreTableau::Serialiser(f, format);
    f->WriteLongInt(FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter* f,
                                                            TypeClasseFormatSerialisation format) {
    TSerialisateurParametreTableau::Deserialiser(f, format);
    FNombreElements = LireTaille(f);
    // The element description must be read before this test, as it gives the stride. Checking the
    // total once here keeps the products of stride and count made by the other methods within the
    // accepted size.
    if (auto* e = SerialisateurNatif(FInfoElements->Serialisateur.get()))
        VerifierTailleNative(Aligner(e->TailleNative(), e->AlignementNatif()) * FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::TracerInfoInvocation(IFormatter* f,
                                                                    TypeClasseFormatSerialisation format) {
    TSerialisateurParametreTableau::TracerInfoInvocation(f, format);
    BlocTrace(f, u"NombreElements"_qs, [&] { f->WriteLongInt(FNombreElements); });
}

// ---------------------------------------------------------------------------
// From type information

int32_t TailleEnsemble(const TypeDesc* ATypeInfo) {
    const int64_t min = ATypeInfo->MinValue, max = ATypeInfo->MaxValue;
    // Counts the bytes from the one holding Min to the one holding Max, because the bits keep
    // their position within whole bytes. For 10 to 20, the first byte starts at 8 and (20 - 8 + 8)
    // / 8 = 2 bytes, bits 8 to 23. For 0 to 6, 14 / 8 = 1.
    return int32_t((max - (min / 8) * 8 + 8) / 8);
}

TypeInfoEnregistrement InfoEnregistrement(const TypeDesc* ATypeInfo) {
    TypeInfoEnregistrement info;
    for (const TChampDesc& c : ATypeInfo->Champs) {
        const int32_t offset = int32_t(c.Offset32);
        // The size of an entry is known when the next offset is, so each field closes the one
        // before it. An offset that gives the previous entry no valid size shows that fields
        // overlap.
        if (!info.InfoChamps.empty() && !info.InfoChamps.back().CalculerTaille(offset)) {
            // A variant part: from the first entry at or past this offset to the end.
            size_t premier = info.InfoChamps.size() - 1;
            while (premier > 0 && info.InfoChamps[premier - 1].Offset >= offset) --premier;
            // Offsets 0, 4, 8, then 4 again, in a record of 12 bytes: the walk back stops at the
            // second entry, which leaves the field at 0 and one block from 4. The call after the
            // loop then gives that block its 8 bytes. The fields that remain are inside the block,
            // hence the break.
            info.InfoChamps.resize(premier);
            info.InfoChamps.push_back({nullptr, offset, 0, u"PartieVariable"_qs + ATypeInfo->Nom});
            break;
        }
        info.InfoChamps.push_back({c.TypeChamp(), offset, 0, c.Nom});
    }
    info.TailleTotale = int32_t(ATypeInfo->Taille32);
    if (!info.InfoChamps.empty()) info.InfoChamps.back().CalculerTaille(info.TailleTotale);
    return info;
}

namespace {

Ref<ISerialisateurParametre> Raw(int32_t taille) {
    return Garder(Creer<TSerialisateurParametreRaw>(taille, true));
}

int32_t TailleOrdinal(const TypeDesc* t) {
    if (t->Kind == TTypeKind::tkEnumeration) {
        // An enumeration takes the fewest bytes that hold its ordinals, whatever the
        // C++ storage of the enum.
        if (t->MinValue >= 0 && t->MaxValue <= 0xFF) return 1;
        // Ordinals 0 to 300 take 2 bytes. A negative minimum leads to 4 whatever the maximum,
        // since the two shorter forms are kept for ranges that start at 0 or above.
        if (t->MinValue >= 0 && t->MaxValue <= 0xFFFF) return 2;
        return 4;
    }
    switch (t->OrdType) {
        case TOrdType::otSByte:
        case TOrdType::otUByte:
            return 1;
        case TOrdType::otSWord:
        case TOrdType::otUWord:
            return 2;
        default:
            return 4;
    }
}

int32_t TailleFlottant(TFloatType ft) {
    switch (ft) {
        case TFloatType::ftSingle:
            return 4;
        case TFloatType::ftExtended:
            // Ten bytes for a value that C++ holds as a double: TransfererRaw converts it, and
            // CopieDirecte excludes it from plain copies.
            return 10;
        default:
            return 8;  // double, comp, currency
    }
}

// Gives the array's element description its full name and serialiser; false when the
// elements have no serialiser.
bool DecrireElements(TSerialisateurParametreTableau* tableau, const QString& nom, const TypeDesc* element,
                     const TDeclarateurClasses& declarer) {
    TInfoParametreServiceInvocable& info = tableau->InfoElements();
    // The full name matches the path SousParametre understands, so that the field Code of the
    // elements of Lignes is named "Lignes.Elements.Code".
    info.NomComplet = nom + u".Elements"_qs;
    info.SetSerialisateur(SerialisateurParametreAuto(info.NomComplet, element, declarer));
    return bool(info.Serialisateur);
}

Ref<ISerialisateurParametre> SerialisateurRecord(const QString& nom, const TypeDesc* t,
                                                 const TDeclarateurClasses& declarer) {
    const TypeInfoEnregistrement info = InfoEnregistrement(t);
    // A record described without its fields (moved by its own operations) is one block.
    if (info.InfoChamps.empty()) return info.TailleTotale > 0 ? Raw(info.TailleTotale) : nullptr;
    auto* s = Creer<TSerialisateurParametreRecord>(true);
    // Holds the serialiser while its fields are described: the calls below recurse and may raise.
    Ref<ISerialisateurParametre> garde = Garder(s);
    s->SetTaille(info.TailleTotale);
    s->InfoChamps().SetNombreParametres(int32_t(info.InfoChamps.size()));
    for (size_t i = 0; i < info.InfoChamps.size(); ++i) {
        const TypeInfoChampEnregistement& champ = info.InfoChamps[i];
        TInfoParametreServiceInvocable* p = s->InfoChamps().GetIemeParametre(int32_t(i));
        p->Nom = champ.Nom;
        p->NomComplet = nom + u'.' + champ.Nom;
        p->Decalage = champ.Offset;
        // An entry without a type, such as the variant part, becomes a raw block of its computed
        // size. A field whose type is not supported keeps a null serialiser and the record is
        // still returned, whereas an array in that case gives null as a whole.
        p->SetSerialisateur(champ.PtrInfoChamp
                                ? SerialisateurParametreAuto(p->NomComplet, champ.PtrInfoChamp, declarer)
                                : Raw(champ.Taille));
    }
    return garde;
}

}  // namespace

// Chooses the serialiser by the kind of type and recurses through arrays and records, extending
// the full name on the way. Null is the answer for a missing type or an unsupported kind, and
// callers have to expect it.
Ref<ISerialisateurParametre> SerialisateurParametreAuto(const QString& ANom, const TypeDesc* t,
                                                        const TDeclarateurClasses& ADeclarer) {
    if (!t) return nullptr;
    switch (t->Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkWChar:
            return Raw(TailleOrdinal(t));
        case TTypeKind::tkFloat:
            return Raw(TailleFlottant(t->FloatType));
        case TTypeKind::tkSet:
            return Raw(TailleEnsemble(t));
        case TTypeKind::tkClass:
            // Reports each class met on the way, including those inside records and arrays, since
            // the same callback is passed down. An empty callback is allowed.
            if (ADeclarer) ADeclarer(t);
            return Garder(Creer<TSerialisateurParametreObject>(true));
        case TTypeKind::tkWString:
            return Garder(Creer<TSerialisateurParametreWideString>(true));
        case TTypeKind::tkArray: {
            const TypeDesc* element = t->TypeElement();
            // An array that does not describe its elements can only be moved as one block of its
            // 32-bit size.
            if (!element) return Raw(int32_t(t->Taille32));
            auto* s = Creer<TSerialisateurParametreTableauTailleFixe>(int32_t(t->NombreElements), true);
            Ref<ISerialisateurParametre> garde = Garder(s);
            // When the elements have no serialiser, null is returned and garde frees the array
            // serialiser on the way out.
            return DecrireElements(s, ANom, element, ADeclarer) ? garde : nullptr;
        }
        case TTypeKind::tkRecord:
            return SerialisateurRecord(ANom, t, ADeclarer);
        case TTypeKind::tkInterface:
            return Garder(Creer<TSerialisateurParametreInterface>(t->IID, true));
        case TTypeKind::tkInt64:
            return Raw(8);
        case TTypeKind::tkDynArray: {
            auto* s = Creer<TSerialisateurParametreTableauDynamique>(true);
            Ref<ISerialisateurParametre> garde = Garder(s);
            return DecrireElements(s, ANom, t->TypeElement(), ADeclarer) ? garde : nullptr;
        }
        case TTypeKind::tkUString:
            return Garder(Creer<TSerialisateurParametreString>(true));
        default:
            return nullptr;
    }
}

Ref<ISerialisateurParametre> SerialisateurParametreTableauOuvertAuto(const QString& ANom,
                                                                     const TypeDesc* AElementTypeInfo,
                                                                     const TDeclarateurClasses& ADeclarer) {
    // An open array has no descriptor of its own, so the caller gives the type of the elements and
    // this builds the array around it.
    auto* s = Creer<TSerialisateurParametreTableauOuvert>(true);
    Ref<ISerialisateurParametre> garde = Garder(s);
    return DecrireElements(s, ANom, AElementTypeInfo, ADeclarer) ? garde : nullptr;
}

namespace {
bool FormeTypeeCommeSerialisateur(const TypeDesc* t, int32_t profondeur) {
    // Types are finite trees; the bound only guards a descriptor that names itself.
    if (!t || profondeur > 32) return false;
    // A wire form of its own (a week set, an integer set, a short string) is not the
    // form the serialiser builds from the descriptor's kind; interfaces excepted, whose
    // operation is the object form both write.
    if (t->Ops.Serialiser && t->Kind != TTypeKind::tkInterface) return false;
    switch (t->Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkInt64:
        case TTypeKind::tkUString:
        case TTypeKind::tkSet:  // both (Max div 8) - (Min div 8) + 1 bytes
        case TTypeKind::tkInterface:
            return true;
        case TTypeKind::tkClass:  // an object parameter; the type-driven path knows no field of one
            // True for an object passed as the parameter itself; within a record or an array the
            // depth is above 0 and the answer is false.
            return profondeur == 0;
        case TTypeKind::tkFloat:  // the formatter writes no Comp nor Currency
            return t->FloatType != TFloatType::ftComp && t->FloatType != TFloatType::ftCurr;
        case TTypeKind::tkArray:
        case TTypeKind::tkDynArray:
            return FormeTypeeCommeSerialisateur(t->TypeElement(), profondeur + 1);
        case TTypeKind::tkRecord: {
            // Field by field on both sides, unless the serialiser makes one raw block of
            // a variant part or of a record described without fields.
            if (t->Champs.empty()) return false;
            for (size_t i = 0; i < t->Champs.size(); ++i) {
                const TChampDesc& c = t->Champs[i];
                // Offsets must strictly increase. An equal or lower one means overlapping fields,
                // which InfoEnregistrement merges into a raw block, so the two forms would differ.
                if (i > 0 && c.Offset32 <= t->Champs[i - 1].Offset32) return false;
                if (!FormeTypeeCommeSerialisateur(c.TypeChamp(), profondeur + 1)) return false;
            }
            return true;
        }
        default:  // enumerations and Booleans (4 bytes by type), characters, the rest
            return false;
    }
}
}  // namespace

// Tells whether writing a value by its type gives the same bytes as writing it through its
// serialiser. One doubtful part is enough for false: a record of an integer and a string
// qualifies, and the same record with an enumeration added does not.
bool FormeTypeeCommeSerialisateur(const TypeDesc* ATypeInfo) {
    return FormeTypeeCommeSerialisateur(ATypeInfo, 0);
}

// ---------------------------------------------------------------------------
// Typed values and native forms

namespace {

void VersOctets(uint64_t v, uint8_t* o, int32_t n) {
    // Lowest byte first: 0x0102 on 2 bytes gives 02 then 01. Past the eighth byte the highest one
    // is repeated, because shifting a 64-bit value by 64 or more is undefined.
    for (int32_t i = 0; i < n; ++i) o[i] = uint8_t(v >> (8 * std::min(i, 7)));
}

uint64_t DepuisOctets(const uint8_t* o, int32_t n) {
    uint64_t v = 0;
    // Bytes past the eighth are ignored, as they would not fit the result. No sign is applied
    // here; the caller extends it when the type is signed.
    for (int32_t i = 0; i < n && i < 8; ++i) v |= uint64_t(o[i]) << (8 * i);
    return v;
}

// A raw value and its C++ value, in either direction.
// Whether a record's C++ storage differs from its 32-bit layout, at any depth.
bool DispositionRaw32Differente(const TypeDesc& t, void* valeur) {
    if (t.Kind == TTypeKind::tkArray) {
        // One element is enough to judge an array, since the others have the same type. A count of
        // 0 is ruled out first, so element 0 is not asked for when it does not exist.
        const TypeDesc* e = t.TypeElement();
        return e && t.AccesElement && t.NombreElements > 0 &&
               (e->Taille != e->Taille32 || DispositionRaw32Differente(*e, t.AccesElement(valeur, 0)));
    }
    if (t.Kind != TTypeKind::tkRecord) return false;
    if (t.Taille != t.Taille32) return true;
    for (const TChampDesc& c : t.Champs) {
        char* v = static_cast<char*>(c.Dans(valeur));
        // Compares where the field really lies in C++ with its 32-bit offset. An integer after one
        // byte in a packed record is at 1 in the layout but usually at 4 in C++, so the image
        // cannot be copied as it stands.
        if (v - static_cast<char*>(valeur) != int64_t(c.Offset32)) return true;
        if (c.TypeChamp() && DispositionRaw32Differente(*c.TypeChamp(), v)) return true;
    }
    return false;
}

// Moves one raw value between its C++ storage and the n native bytes at o; versNatif gives the
// direction. Ordinals go through the descriptor because the C++ storage may be wider than the
// native one, as with an enumeration stored as an int and sent as one byte.
void TransfererRaw(const TypeDesc& t, void* valeur, uint8_t* o, int32_t n, bool versNatif) {
    switch (t.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
        case TTypeKind::tkEnumeration: {
            if (versNatif) return VersOctets(uint64_t(t.LireOrdinal(valeur)), o, n);
            uint64_t v = DepuisOctets(o, n);
            const bool signe = t.OrdType == TOrdType::otSByte || t.OrdType == TOrdType::otSWord ||
                               t.OrdType == TOrdType::otSLong;
            // A negative value on fewer than 8 bytes needs its high bits set again. The single
            // byte 0xFE is read as 254; its bit 7 is set, so the bits from 8 up are filled and the
            // value becomes -2. Unsigned types skip this and keep 254.
            if (signe && n < 8 && (v >> (8 * n - 1) & 1)) v |= ~uint64_t(0) << (8 * n);  // sign extension
            return t.EcrireOrdinal(valeur, int64_t(v));
        }
        case TTypeKind::tkSet:
            return versNatif ? t.LireOctetsEnsemble(valeur, o) : t.EcrireOctetsEnsemble(valeur, o);
        case TTypeKind::tkFloat:
            if (t.FloatType == TFloatType::ftExtended) {
                auto* e = static_cast<Extended*>(valeur);
                return versNatif ? DoubleVersExtended80(e->Valeur, o)
                                 : void(e->Valeur = Extended80VersDouble(o));
            }
            if (t.FloatType == TFloatType::ftSingle) {
                auto* f = static_cast<float*>(valeur);
                return versNatif ? VersOctets(std::bit_cast<uint32_t>(*f), o, 4)
                                 : void(*f = std::bit_cast<float>(uint32_t(DepuisOctets(o, 4))));
            }
            [[fallthrough]];  // double, currency and comp: 64 bits
        case TTypeKind::tkInt64: {
            uint64_t bits;
            if (versNatif) {
                // Copied as bits, so the kinds that fall through from above need no arithmetic
                // conversion and keep their exact value.
                std::memcpy(&bits, valeur, 8);
                return VersOctets(bits, o, n);
            }
            bits = DepuisOctets(o, 8);
            std::memcpy(valeur, &bits, 8);
            return;
        }
        case TTypeKind::tkRecord:
            // A record whose C++ storage has padding the 32-bit layout lacks (a packed net
            // record) moves field by field at the layout's offsets.
            if (!t.Champs.empty() && DispositionRaw32Differente(t, valeur)) {
                for (const TChampDesc& c : t.Champs) {
                    const TypeDesc* ct = c.TypeChamp();
                    // Stops at the first field that would pass the end of the n native bytes, or
                    // that has no type to move it by.
                    if (!ct || int64_t(c.Offset32) + ct->Taille32 > n) break;
                    TransfererRaw(*ct, c.Dans(valeur), o + c.Offset32, int32_t(ct->Taille32), versNatif);
                }
                return;
            }
            [[fallthrough]];
        default:  // a value moved as its bytes (a record without fields, a variant part)
            // The shorter of the two sizes is copied, so that neither the native block nor the C++
            // value is overrun when they differ.
            if (versNatif)
                std::memcpy(o, valeur, size_t(std::min<int64_t>(n, t.Taille)));
            else
                std::memcpy(valeur, o, size_t(std::min<int64_t>(n, t.Taille)));
    }
}

// Whether a raw value of n native bytes is its C++ storage as it stands (little-endian
// integers, enumerations and characters of the same width, Single, Double, Currency, Comp).
bool CopieDirecte(const TypeDesc& t, int32_t n) {
    // A direct copy gives the same bytes as VersOctets only where integers are stored lowest byte
    // first, so a build for another byte order must stop here.
    static_assert(std::endian::native == std::endian::little);
    // A different width rules out the copy: an enumeration that takes 4 bytes in C++ and 1 in
    // native form has to go through its ordinal.
    if (n <= 0 || t.Taille != uint32_t(n)) return false;
    switch (t.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkInt64:
            return true;
        case TTypeKind::tkFloat:
            return t.FloatType != TFloatType::ftExtended;
        default:
            return false;
    }
}

}  // namespace

// Builds the plan for a type on first request and keeps it with the serialiser. The mutex covers
// both search and construction, so concurrent callers get the same plan. The shared pointer keeps
// a plan in use alive even if OublierPlans empties the cache meanwhile. A null type gives a plan
// without steps.
std::shared_ptr<const TPlanTransfert> TSerialisateurParametre::PlanTransfert(const TypeDesc* AType) {
    std::lock_guard verrou(FMutexPlans);
    for (const auto& [type, plan] : FPlans)
        if (type == AType) return plan;
    auto plan = std::make_shared<TPlanTransfert>();
    if (AType) {
        // Offsets come from the descriptor's field accessors, which only add to the
        // address they are given: a zeroed block of the type's size serves as the value.
        TStockageValeur modele(AType->Taille);
        char* base = static_cast<char*>(modele.Adresse());
        plan->Ajouter(this, AType, base, base, 0);
    }
    FPlans.emplace_back(AType, plan);
    return plan;
}

void TSerialisateurParametre::OublierPlans() {
    // Must be called whenever the description changes, since cached steps contain sizes and
    // offsets taken from the former one.
    std::lock_guard verrou(FMutexPlans);
    FPlans.clear();
}

std::shared_ptr<const TPlanTransfert> TPlanTransfert::Construire(ISerialisateurParametre* ASerialisateur,
                                                                 const TypeDesc* ATypeInfo) {
    if (TSerialisateurParametre* s = SerialisateurNatif(ASerialisateur)) return s->PlanTransfert(ATypeInfo);
    // One empty plan is shared by all calls with a serialiser that has no native form; applying it
    // moves nothing.
    static const auto vide = std::make_shared<const TPlanTransfert>();
    return vide;
}

// Tries to build a plan that reads a record from the stream straight into the C++ value. It starts
// from the transfer plan, maps native bytes to value bytes, then follows the stream steps and asks
// where their bytes end up. Null comes back as soon as one point cannot be shown to match reading
// through the native form, so a null plan is a normal answer.
std::shared_ptr<const TPlanLectureDirecte> TPlanLectureDirecte::Construire(
    ISerialisateurParametre* ASerialisateur, const TypeDesc* ATypeInfo) {
    auto* r = dynamic_cast<TSerialisateurParametreRecord*>(SerialisateurNatif(ASerialisateur));
    if (!r || !ATypeInfo) return nullptr;
    const auto& champs = r->Disposition();
    const std::shared_ptr<const TPlanTransfert> transfert = r->PlanTransfert(ATypeInfo);
    const int64_t tailleNative = r->TailleNative();
    const int64_t tailleValeur = int64_t(ATypeInfo->Taille);
    if (!transfert || transfert->FEtapes.empty() || tailleNative <= 0 || tailleValeur <= 0) return nullptr;

    // For each native byte, the value byte it lands in (-1: none); the fields assigned
    // by their serialiser, by native offset. Every value byte is written once at most.
    std::vector<int64_t> carte(size_t(tailleNative), -1);
    std::vector<bool> ecrit(size_t(tailleValeur), false);
    std::vector<const TPlanTransfert::TEtape*> affectations;
    // Refuses a range that leaves the value or covers a byte already taken: with two writers for
    // one byte, the result would depend on the order, and the stream order may not be the transfer
    // order.
    auto marquer = [&](int64_t dv, int64_t n) {
        if (dv < 0 || n <= 0 || dv + n > tailleValeur) return false;
        for (int64_t i = 0; i < n; ++i) {
            if (ecrit[size_t(dv + i)]) return false;
            ecrit[size_t(dv + i)] = true;
        }
        return true;
    };
    for (const TPlanTransfert::TEtape& e : transfert->FEtapes) {
        int64_t n = e.Taille;
        switch (e.Genre) {
            case TPlanTransfert::TEtape::Raw:
                // A record without fields moves as its bytes.
                if (!e.Type || e.Type->Kind != TTypeKind::tkRecord || !e.Type->Champs.empty() ||
                    int64_t(e.Type->Taille) != e.Taille)
                    return nullptr;
                [[fallthrough]];
            case TPlanTransfert::TEtape::Octets:
                if (e.DecalageNatif < 0 || e.DecalageNatif + n > tailleNative ||
                    !marquer(e.DecalageValeur, n))
                    return nullptr;
                for (int64_t i = 0; i < n; ++i) {
                    // A native byte that goes to two places cannot be served by a single read from
                    // the stream.
                    if (carte[size_t(e.DecalageNatif + i)] >= 0) return nullptr;
                    carte[size_t(e.DecalageNatif + i)] = e.DecalageValeur + i;
                }
                break;
            case TPlanTransfert::TEtape::Affectation:
                affectations.push_back(&e);
                break;
            // Dynamic arrays and refused interfaces have no direct form, so their presence rules
            // out the whole plan.
            default:
                return nullptr;
        }
    }

    auto plan = std::make_shared<TPlanLectureDirecte>();
    int64_t octetsLus = 0;
    size_t affectationsLues = 0;
    // Native bytes [debut, fin) cut where they stop following each other in the value;
    // ADepuisChamp: copied out of the field's container read at debut.
    auto ajouterOctets = [&](int64_t debut, int64_t fin, int32_t AChamp) {
        // Cuts the range where the destination jumps. If native bytes 0 to 3 go to 0 to 3 and
        // bytes 4 to 7 go to 8 to 11, the range from 0 to 8 gives two steps of 4 bytes, one to 0
        // and one to 8. A byte without a destination fails the range, as its stream byte would
        // have nowhere to go.
        for (int64_t i = debut; i < fin;) {
            if (i < 0 || i >= tailleNative || carte[size_t(i)] < 0) return false;
            int64_t j = i + 1;
            while (j < fin && j < tailleNative && carte[size_t(j)] == carte[size_t(i)] + (j - i)) ++j;
            if (AChamp < 0 && !plan->FEtapes.empty() && plan->FEtapes.back().Genre == TEtape::Flux &&
                plan->FEtapes.back().DecalageValeur + plan->FEtapes.back().Octets == carte[size_t(i)])
                plan->FEtapes.back().Octets += j - i;  // one read for runs that meet in the value
            else if (AChamp < 0)
                plan->FEtapes.push_back({TEtape::Flux, -1, carte[size_t(i)], 0, j - i, nullptr});
            else
                plan->FEtapes.push_back(
                    {TEtape::CopieChamp, AChamp, carte[size_t(i)], i - debut, j - i, nullptr});
            octetsLus += j - i;
            i = j;
        }
        return true;
    };
    // Follows the steps in the order Ecrire uses, because the stream can only be consumed in the
    // order it was written.
    for (const TSerialisateurParametreRecord::TEtapeFlux& e : r->FEtapesFlux) {
        if (e.Champ < 0) {
            if (!ajouterOctets(e.Decalage, e.Decalage + e.Octets, -1)) return nullptr;
            continue;
        }
        TSerialisateurParametre* s = champs[size_t(e.Champ)].Serialisateur;
        // The serialiser is compared as well as the offset: a nested record that begins with a
        // string shares its offset with that string, and the string's assignment must not be taken
        // for the record's.
        auto a = std::find_if(affectations.begin(), affectations.end(), [&](const TPlanTransfert::TEtape* x) {
            return x->DecalageNatif == e.Decalage && x->Serialisateur == s;
        });
        if (a != affectations.end()) {
            // The string serialisers themselves only clear and read: a descendant is called.
            const bool texte = typeid(*s) == typeid(TSerialisateurParametreString) ||
                               typeid(*s) == typeid(TSerialisateurParametreWideString);
            plan->FEtapes.push_back(
                {texte ? TEtape::Texte : TEtape::Affectation, e.Champ, (*a)->DecalageValeur, 0, 0, s});
            ++affectationsLues;
            continue;
        }
        // A record field whose stream form is only runs of its native bytes is read as
        // those runs, when they all land in the value.
        if (auto* sr = dynamic_cast<TSerialisateurParametreRecord*>(s)) {
            // Ensures that the nested record's stream steps exist before they are examined. An
            // empty list is not accepted as runs, so such a record goes on to the next cases.
            sr->Disposition();
            bool runs = !sr->FEtapesFlux.empty();
            for (const auto& x : sr->FEtapesFlux) {
                runs = x.Champ < 0;  // a field of its own (a string) is no run
                for (int64_t i = e.Decalage + x.Decalage; runs && i < e.Decalage + x.Decalage + x.Octets; ++i)
                    runs = i >= 0 && i < tailleNative && carte[size_t(i)] >= 0;
                if (!runs) break;
            }
            if (runs) {
                // The result can be ignored: the loop above has just checked that the bytes of
                // these runs lie in the native form and have a destination.
                for (const auto& x : sr->FEtapesFlux)
                    ajouterOctets(e.Decalage + x.Decalage, e.Decalage + x.Decalage + x.Octets, -1);
                continue;
            }
        }
        // A record field holding managed data: read by its own plan into the value's
        // field, when that field is the record the whole value's plan moves it to.
        if (auto* sr = dynamic_cast<TSerialisateurParametreRecord*>(s);
            sr && e.Champ < int32_t(ATypeInfo->Champs.size())) {
            const TChampDesc& champ = ATypeInfo->Champs[size_t(e.Champ)];
            const int64_t fin = e.Decalage + sr->TailleNative();
            // The nested plan is tried by recursion, and a null one simply leads to the container
            // route below. Its range must first fit in the outer native form, since the count that
            // follows indexes carte with it.
            if (auto sous = fin <= tailleNative ? Construire(sr, champ.TypeChamp()) : nullptr) {
                TStockageValeur modele(ATypeInfo->Taille);
                char* base = static_cast<char*>(modele.Adresse());
                const int64_t dv = static_cast<char*>(champ.Dans(base)) - base;
                // The record's own plan moves what the whole value's plan moves in its bytes.
                for (int64_t i = e.Decalage; i < fin; ++i) octetsLus += carte[size_t(i)] >= 0;
                // The nested plan takes over the assignments that fall inside its range, so they
                // are counted as read; otherwise the final check would reject a complete plan.
                affectationsLues +=
                    size_t(std::count_if(affectations.begin(), affectations.end(), [&](const auto* x) {
                        return x->DecalageNatif >= e.Decalage && x->DecalageNatif < fin;
                    }));
                plan->FEtapes.push_back({TEtape::SousRecord, e.Champ, dv, 0, 0, sr, std::move(sous)});
                continue;
            }
        }
        // A field the plan moves as its bytes: read into its container, then copied.
        plan->FEtapes.push_back({TEtape::LireChamp, e.Champ, 0, 0, 0, s});
        if (!ajouterOctets(e.Decalage, e.Decalage + s->TailleNative(), e.Champ)) return nullptr;
    }
    // Everything the transfer plan moves must come from the stream, or the value would
    // keep bytes the usual path overwrites.
    int64_t octetsCartes = 0;
    for (int64_t v : carte) octetsCartes += v >= 0;
    // If the transfer plan maps 12 bytes and the steps above read 8 of them, 4 would keep old
    // content, so the plan is dropped. Assignments are compared by number in the same way.
    if (octetsLus != octetsCartes || affectationsLues != affectations.size()) return nullptr;
    return plan;
}

// Runs the steps in stream order. The value must already be a live C++ object, because strings are
// cleared and assigned in place, and the container must be a record container made for the same
// description, since steps index its field containers.
void TPlanLectureDirecte::Lire(IFormatter* f, void* AValeur, TConteneurParametre* AConteneur) const {
    char* valeur = static_cast<char*>(AValeur);
    auto& champs = static_cast<TConteneurParametreRecord*>(AConteneur)->FConteneursChamps;
    for (const TEtape& e : FEtapes) {
        switch (e.Genre) {
            case TEtape::Flux:
                // Where the bytes lie in memory, they are copied without a call through the formatter.
                if (const char* o = f->LireEnPlaceDirect(int32_t(e.Octets)))
                    std::memcpy(valeur + e.DecalageValeur, o, size_t(e.Octets));
                else
                    f->ReadBuffer(valeur + e.DecalageValeur, int32_t(e.Octets));
                break;
            case TEtape::Affectation: {
                TConteneurParametre* champ = champs[size_t(e.Champ)];
                // The value still goes through the field's container, because these serialisers
                // read into one; the copy then assigns it to the C++ field.
                e.Serialisateur->Lire(champ, f, false);
                e.Serialisateur->Copier(champ->AdresseValeur(), valeur + e.DecalageValeur, false);
                break;
            }
            case TEtape::Texte: {
                auto* texte = reinterpret_cast<QString*>(valeur + e.DecalageValeur);
                texte->clear();
                f->ReadStringDirect(*texte);
                break;
            }
            case TEtape::LireChamp:
                e.Serialisateur->Lire(champs[size_t(e.Champ)], f, false);
                break;
            case TEtape::CopieChamp:
                std::memcpy(
                    valeur + e.DecalageValeur,
                    static_cast<const char*>(champs[size_t(e.Champ)]->AdresseValeur()) + e.DecalageChamp,
                    size_t(e.Octets));
                break;
            case TEtape::SousRecord:
                // The nested plan works relative to its own record, so it receives the address of
                // that field and the field's container, whose inner containers it will index in
                // turn.
                e.SousPlan->Lire(f, valeur + e.DecalageValeur, champs[size_t(e.Champ)]);
                break;
        }
    }
}

// Moves the stream past one value without building it. This works when the plan consists of byte
// runs, texts and nested records of the same sort; a step that needs a serialiser gives false. On
// false the stream may already have passed the earlier steps.
bool TPlanLectureDirecte::Passer(TMemoryStream& AFlux) const {
    for (const TEtape& e : FEtapes) {
        switch (e.Genre) {
            case TEtape::Flux:
                if (!AFlux.Prendre(e.Octets)) return false;
                break;
            case TEtape::Texte: {
                // A text is a 32-bit length, lowest byte first, followed by that many bytes.
                uint32_t n;
                if (!AFlux.LireLE(n)) return false;
                // A count of zero or below is the empty text, with no bytes.
                if (int32_t(n) > 0 && !AFlux.Prendre(int32_t(n))) return false;
                break;
            }
            case TEtape::SousRecord:
                if (!e.SousPlan->Passer(AFlux)) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

void TPlanTransfert::AjouterEtape(TEtape AEtape) {
    if (AEtape.Genre == TEtape::Octets) {
        // Empty copies are dropped, so they do not come between two runs that could merge.
        if (AEtape.Taille <= 0) return;
        // Bytes that follow bytes on both sides are copied at once.
        if (!FEtapes.empty()) {
            TEtape& d = FEtapes.back();
            if (d.Genre == TEtape::Octets && d.DecalageValeur + d.Taille == AEtape.DecalageValeur &&
                d.DecalageNatif + d.Taille == AEtape.DecalageNatif) {
                // Both sides must continue. After 4 bytes from native 0 to value 0, a step from 4
                // to 4 extends the copy to 8 bytes. A step from native 4 to value 8 stays apart,
                // as a gap in the value must not be overwritten.
                d.Taille += AEtape.Taille;
                return;
            }
        }
    }
    FEtapes.push_back(std::move(AEtape));
}

// The steps of the value at `valeur` (inside the model value starting at `base`), whose
// native form is at `dn` in the native form of the plan's value.
void TPlanTransfert::Ajouter(TSerialisateurParametre* s, const TypeDesc* t, char* base, char* valeur,
                             int64_t dn) {
    // Without a native serialiser or a type there is no step, so that part of the value is left as
    // it is by the transfer.
    if (!s || !t) return;
    const int64_t dv = valeur - base;
    if (auto* r = dynamic_cast<TSerialisateurParametreRecord*>(s)) {
        // Fields in the descriptor's order; a variant part stands at its first field.
        TListeInfoParametresServiceInvocable& champs = r->InfoChamps();
        // The shorter list sets the limit: a variant part replaces several fields of the
        // descriptor by one entry, and it is the last.
        const int32_t n = std::min<int32_t>(champs.NombreParametres(), int32_t(t->Champs.size()));
        for (int32_t i = 0; i < n; ++i) {
            const TChampDesc& c = t->Champs[size_t(i)];
            TInfoParametreServiceInvocable* info = champs.GetIemeParametre(i);
            TSerialisateurParametre* champ = SerialisateurNatif(info->Serialisateur.get());
            char* v = static_cast<char*>(c.Dans(valeur));
            const int64_t dnc = dn + r->DecalageNatif(i);
            // A last raw field whose name is not the C++ field's is taken for the variant part.
            // The length is limited to what remains of the C++ record: with 16 bytes in the record
            // and the field at 8, at most 8 are copied even if the raw block is longer.
            if (i == n - 1 && champ && info->Nom != c.Nom &&
                dynamic_cast<TSerialisateurParametreRaw*>(champ)) {
                // From this field to the end of the C++ record, as bytes.
                AjouterEtape({TEtape::Octets, nullptr, nullptr, v - base, dnc,
                              std::min<int64_t>(champ->Taille(), int64_t(t->Taille) - (v - valeur))});
                continue;
            }
            Ajouter(champ, c.TypeChamp(), base, v, dnc);
        }
        return;
    }
    if (auto* raw = dynamic_cast<TSerialisateurParametreRaw*>(s)) {
        AjouterRaw(t, base, valeur, dn, raw->Taille());
        return;
    }
    if (dynamic_cast<TSerialisateurParametreInterface*>(s) && t->IID != IInterface::IID) {
        // The refusal is a step and not an immediate error, so a plan can be built and cached for
        // such a type; the exception is raised when the step is applied.
        AjouterEtape({TEtape::Refus, t, nullptr, dv, dn, 0});
        return;
    }
    if (dynamic_cast<TSerialisateurParametreString*>(s) ||
        dynamic_cast<TSerialisateurParametreInterface*>(s) ||
        dynamic_cast<TSerialisateurParametreObject*>(s)) {
        // These kinds own or share something beyond their bytes, so the serialiser's Copier moves
        // them. This works because the C++ value and the native form hold the same thing at that
        // address.
        AjouterEtape({TEtape::Affectation, nullptr, s, dv, dn, 0});
        return;
    }
    auto* tableau = dynamic_cast<TSerialisateurParametreTableau*>(s);
    const TypeDesc* e = t->TypeElement();
    if (!tableau || !e || !t->AccesElement) return;
    TSerialisateurParametre* element = SerialisateurNatif(tableau->InfoElements().Serialisateur.get());
    if (!element) return;
    // The same stride as PasElement gives, worked out here from an element serialiser already
    // known to exist.
    const int64_t pas = Aligner(element->TailleNative(), element->AlignementNatif());
    if (auto* fixe = dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(s)) {
        // A fixed array is unrolled into steps for its elements, limited to the smaller of the two
        // counts. Elements that follow each other without gaps on both sides merge again into one
        // copy.
        const int64_t n = std::min<int64_t>(fixe->NombreElements(), t->NombreElements);
        for (int64_t k = 0; k < n; ++k)
            Ajouter(element, e, base, static_cast<char*>(t->AccesElement(valeur, k)), dn + k * pas);
        return;
    }
    // The number of elements is not known until there is a value, so the step keeps a separate
    // plan for one element and runs it for each. In this kind of step Taille holds the native
    // stride, not a byte count.
    if (auto* dynamique = dynamic_cast<TSerialisateurParametreTableauDynamique*>(s))
        AjouterEtape({TEtape::TableauDynamique, t, dynamique, dv, dn, pas, element->PlanTransfert(e)});
}

void TPlanTransfert::AjouterRaw(const TypeDesc* t, char* base, char* valeur, int64_t dn, int64_t n) {
    const int64_t dv = valeur - base;
    // Three cases, from cheapest to slowest: a plain copy when both storages are the same, a
    // recursion into the fields of a record, and otherwise a conversion made each time the plan
    // runs. A field that would pass the end of the n raw bytes gets no step.
    if (CopieDirecte(*t, int32_t(n))) {
        AjouterEtape({TEtape::Octets, nullptr, nullptr, dv, dn, n});
    } else if (t->Kind == TTypeKind::tkRecord && !t->Champs.empty()) {
        // A packed record's raw image puts its fields at their 32-bit offsets, which are
        // not the C++ ones as soon as a field is misaligned: one step per field, worked
        // out once here (contiguous ones merge into one copy).
        for (const TChampDesc& c : t->Champs)
            if (const TypeDesc* tc = c.TypeChamp(); tc && int64_t(c.Offset32) + tc->Taille32 <= n)
                AjouterRaw(tc, base, static_cast<char*>(c.Dans(valeur)), dn + c.Offset32, tc->Taille32);
    } else {
        AjouterEtape({TEtape::Raw, t, nullptr, dv, dn, n});
    }
}

// Runs the steps in either direction, with v the C++ value and o the native form. One walk for
// both keeps writing and reading symmetrical: a step that is right one way uses the same offsets
// the other way.
void TPlanTransfert::Appliquer(char* v, char* o, bool versNatif) const {
    for (const TEtape& e : FEtapes) {
        char* valeur = v + e.DecalageValeur;
        char* natif = o + e.DecalageNatif;
        switch (e.Genre) {
            case TEtape::Octets:
                if (versNatif)
                    std::memcpy(natif, valeur, size_t(e.Taille));
                else
                    std::memcpy(valeur, natif, size_t(e.Taille));
                break;
            case TEtape::Raw:
                TransfererRaw(*e.Type, valeur, reinterpret_cast<uint8_t*>(natif), int32_t(e.Taille),
                              versNatif);
                break;
            case TEtape::Affectation:
                // Copier takes the source first. Both sides must be live, and the copy is made as
                // not owner, so object pointers it overwrites are not freed.
                e.Serialisateur->Copier(versNatif ? valeur : natif, versNatif ? natif : valeur, false);
                break;
            case TEtape::TableauDynamique: {
                auto* dynamique = static_cast<TSerialisateurParametreTableauDynamique*>(e.Serialisateur);
                auto*& bloc = *reinterpret_cast<TBlocTableauDynamique**>(natif);
                if (versNatif) {
                    // The new block is made before the old one is released, so a failure during
                    // the allocation leaves the native slot as it was. Finaliser then empties the
                    // slot, which takes over the new block's count of 1.
                    TBlocTableauDynamique* nouveau =
                        dynamique->NouveauBloc(int32_t(e.Type->Longueur(valeur)));
                    dynamique->Finaliser(natif, false);
                    bloc = nouveau;
                } else {
                    // A null block stands for an empty array, so the C++ array is brought down to
                    // 0 elements instead of keeping its old ones.
                    e.Type->Redimensionner(valeur, bloc ? bloc->Nombre : 0);
                }
                // Both sides now have the same length. The test on bloc covers the empty array,
                // for which there is no block to read a count from.
                for (int32_t i = 0; bloc && i < bloc->Nombre; ++i)
                    e.Elements->Appliquer(static_cast<char*>(e.Type->AccesElement(valeur, i)),
                                          static_cast<char*>(bloc->Element(i, e.Taille)), versNatif);
                break;
            }
            case TEtape::Refus:
                throw EInvalidOperation(
                    QStringLiteral("%1 : référence d'interface sans forme générique").arg(e.Type->Nom));
        }
    }
}

void TPlanTransfert::VersNatif(const void* AValeur, void* ANatif) const {
    // Appliquer takes both sides as writable because it serves both directions; the flag decides
    // which side receives the data.
    Appliquer(static_cast<char*>(const_cast<void*>(AValeur)), static_cast<char*>(ANatif), true);
}

void TPlanTransfert::DepuisNatif(const void* ANatif, void* AValeur) const {
    Appliquer(static_cast<char*>(AValeur), static_cast<char*>(const_cast<void*>(ANatif)), false);
}

void VersFormeNative(ISerialisateurParametre* ASerialisateur, const TypeDesc* ATypeInfo, const void* AValeur,
                     void* ANatif) {
    // The plan is cached by the serialiser, so repeated calls for the same type do not work out
    // the offsets again.
    TPlanTransfert::Construire(ASerialisateur, ATypeInfo)->VersNatif(AValeur, ANatif);
}

void DepuisFormeNative(ISerialisateurParametre* ASerialisateur, const TypeDesc* ATypeInfo, const void* ANatif,
                       void* AValeur) {
    TPlanTransfert::Construire(ASerialisateur, ATypeInfo)->DepuisNatif(ANatif, AValeur);
}

void DeclarerMetaInfosSerialisateurs() {
    // The list type is written out so that the addresses are taken as pointers to the common class
    // reference; the cast below then requires each entry to be a TClasseSerialisable. A class
    // added to the list must meet that condition.
    for (const TClasse* c : std::initializer_list<const TClasse*>{
             &TSerialisateurParametreRaw::ClassType(), &TSerialisateurParametreString::ClassType(),
             &TSerialisateurParametreWideString::ClassType(), &TSerialisateurParametreInterface::ClassType(),
             &TSerialisateurParametreObject::ClassType(), &TSerialisateurParametreRecord::ClassType(),
             &TSerialisateurParametreTableauDynamique::ClassType(),
             &TSerialisateurParametreTableauOuvert::ClassType(),
             &TSerialisateurParametreTableauTailleFixe::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
}

// ---------------------------------------------------------------------------
// Converters

void TTranslateurCardinal::AjouterTranslation(uint32_t AAncienneValeur, uint32_t ANouvelleValeur) {
    // Tested first because insert would silently replace the former translation; a repeated old
    // value is an error instead.
    if (FTranslations.contains(AAncienneValeur))
        throw EListError(SerialisateursParametres_RS_DoublonsNonAutorises);
    FTranslations.insert(AAncienneValeur, ANouvelleValeur);
}

uint32_t TTranslateurCardinal::Translater(uint32_t AAncienneValeur) {
    // 0 translates to 0 without a lookup, and an unknown value also gives 0. With 5 registered as
    // 12, 5 gives 12 and 6 gives 0, so a caller cannot tell an unknown value from a zero one by
    // the result.
    return AAncienneValeur == 0 ? 0 : FTranslations.value(AAncienneValeur, 0);
}

void TDictionnaireConvertisseurs::AjouterTranslateur(const QString& ANom,
                                                     Possede<TObjetInterfacable> ATranslateur) {
    if (FConvertisseurs.contains(ANom)) throw EListError(SerialisateursParametres_RS_DoublonsNonAutorises);
    // The raw pointer is taken before the move, because ATranslateur no longer gives access to the
    // object afterwards; the dictionary then keeps it alive.
    TObjetInterfacable* objet = ATranslateur.get();
    FConvertisseurs.insert(ANom, std::shared_ptr<TObjetInterfacable>(std::move(ATranslateur)));
    // Converters with work to do after reading are noted by name as they are added, which fixes
    // the order in which TraiterPostLecture runs them.
    if (Supports<IConvertisseurPostLecture>(static_cast<IInterface*>(objet)))
        FListeConvertisseursPostLecture.Append(ANom);
}

void TDictionnaireConvertisseurs::AjouterTranslateurCardinal(const QString& ANom) {
    AjouterTranslateur(ANom, CreerPossede<TTranslateurCardinal>());
}

TObjetInterfacable* TDictionnaireConvertisseurs::Get(const QString& ANom) const {
    const auto it = FConvertisseurs.constFind(ANom);
    // Gives null for an unknown name, where Trouver raises. The dictionary keeps ownership, so the
    // pointer must not be freed by the caller.
    return it == FConvertisseurs.constEnd() ? nullptr : it->get();
}

TObjetInterfacable* TDictionnaireConvertisseurs::Trouver(const QString& ANom) const {
    TObjetInterfacable* objet = Get(ANom);
    if (!objet) throw EListError(SerialisateursParametres_RS_ElementIntrouvable);
    return objet;
}

void TDictionnaireConvertisseurs::AjouterTranslation(const QString& ANom, uint32_t AAncienneValeur,
                                                     uint32_t ANouvelleValeur) {
    // An unknown name raises through Trouver, but a converter of another kind is passed over
    // without error and the translation is not recorded.
    if (Ref<ITranslateurCardinal> t = Supports<ITranslateurCardinal>(static_cast<IInterface*>(Trouver(ANom))))
        t->AjouterTranslation(AAncienneValeur, ANouvelleValeur);
}

uint32_t TDictionnaireConvertisseurs::Translater(const QString& ANom, uint32_t AAncienneValeur) const {
    if (Ref<ITranslateurCardinal> t = Supports<ITranslateurCardinal>(static_cast<IInterface*>(Trouver(ANom))))
        return t->Translater(AAncienneValeur);
    // Reached when the named converter does not translate cardinals; the answer is then the same 0
    // as for an unknown value.
    return 0;
}

void TDictionnaireConvertisseurs::TraiterPostLecture() {
    for (const QString& nom : FListeConvertisseursPostLecture) {
        TObjetInterfacable* objet = Get(nom);
        if (!objet) continue;
        try {
            if (Ref<IConvertisseurPostLecture> c =
                    Supports<IConvertisseurPostLecture>(static_cast<IInterface*>(objet)))
                c->TraiterPostLecture();
        } catch (const std::bad_alloc&) {
            // Running out of memory is not the failure of one converter, so it is passed on and
            // the remaining converters do not run.
            throw;
        } catch (...) {
            // One converter's failure does not keep the others from running.
        }
    }
}

}  // namespace orv
