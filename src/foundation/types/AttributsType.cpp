/*
 * Supplies three-way comparisons and two-way serialisation for simple values reached through
 * untyped pointers, and keeps the attributes that tie helpers to type descriptors. The caller must
 * pass the address of a value of the right type, since nothing here can check it. Serialisers let
 * the mode choose between a formatter read and write, and pass its result code back. Attributes
 * sit in one shared linked list: attaching copies one in at the head, and a lookup by descriptor
 * address returns a pointer into the list.
 */
#include "foundation/types/AttributsType.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <variant>

#include "foundation/types/Formatter.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace orv {

// ---------------------------------------------------------------------------
// Comparisons

namespace {

// Copying with memcpy lets A and B be unaligned. Two tests rather than a subtraction keep extremes
// right: for int32_t, -2147483648 against 1 gives -1, where a difference would overflow.
template <class T>
int Comparer(const void* A, const void* B) {
    T a, b;
    std::memcpy(&a, A, sizeof(T));
    std::memcpy(&b, B, sizeof(T));
    return a < b ? -1 : (b < a ? 1 : 0);
}

double LireDouble(const void* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// When either side is NaN, a >= b is false and the answer is -1, whichever side holds it.
int ComparerDoubles(double a, double b) {
    if (!(a >= b)) return -1;
    return a > b ? 1 : 0;
}

// Numbers months without gaps across years: December 2023 gives 2023 * 12 + 12 = 24288 and January
// 2024 gives 24289. The day drops out, so two dates in one month compare equal.
int MoisDe(double dt) {
    int annee, mois, jour;
    DecodeDate(dt, annee, mois, jour);
    return annee * 12 + mois;
}

}  // namespace

int TBaseComparer::ComparerAnsiChar(const void* A, const void* B) {
    return Comparer<uint8_t>(A, B);
}
int TBaseComparer::ComparerBoolean(const void* A, const void* B) {
    return Comparer<uint8_t>(A, B);
}
int TBaseComparer::ComparerByte(const void* A, const void* B) {
    return Comparer<uint8_t>(A, B);
}
int TBaseComparer::ComparerChar(const void* A, const void* B) {
    return Comparer<uint16_t>(A, B);
}
int TBaseComparer::ComparerWord(const void* A, const void* B) {
    return Comparer<uint16_t>(A, B);
}
int TBaseComparer::ComparerCardinal(const void* A, const void* B) {
    return Comparer<uint32_t>(A, B);
}
int TBaseComparer::ComparerInteger(const void* A, const void* B) {
    return Comparer<int32_t>(A, B);
}
int TBaseComparer::ComparerLongInt(const void* A, const void* B) {
    return Comparer<int32_t>(A, B);
}
int TBaseComparer::ComparerInt64(const void* A, const void* B) {
    return Comparer<int64_t>(A, B);
}
int TBaseComparer::ComparerDouble(const void* A, const void* B) {
    return ComparerDoubles(LireDouble(A), LireDouble(B));
}
int TBaseComparer::ComparerDate(const void* A, const void* B) {
    return ComparerDoubles(LireDouble(A), LireDouble(B));
}
int TBaseComparer::ComparerMois(const void* A, const void* B) {
    const int a = MoisDe(LireDouble(A)), b = MoisDe(LireDouble(B));
    return a < b ? -1 : (a > b ? 1 : 0);
}

int TBaseComparer::ComparerReal(const void* A, const void* B) {
    // Identical bits are settled first, because two equal infinities would subtract to NaN, fail
    // the tolerance test and come out as 1.
    if (std::memcmp(A, B, sizeof(double)) == 0) return 0;
    const double a = LireDouble(A), b = LireDouble(B);
    // The margin is relative to the smaller magnitude, with 1e-12 as its floor: 1000 against
    // 1000.0000000005 allows 1e-9, so a gap of 5e-10 counts as equal. Near zero the floor rules,
    // and 0 equals 5e-13.
    const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    if ((a > b ? a - b : b - a) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

int TBaseComparer::ComparerShortString(const void* A, const void* B) {
    return AnsiCompareStr(static_cast<const ShortString*>(A)->TexteBorne(),
                          static_cast<const ShortString*>(B)->TexteBorne());
}
int TBaseComparer::ComparerShortTexte(const void* A, const void* B) {
    return AnsiCompareText(static_cast<const ShortString*>(A)->TexteBorne(),
                           static_cast<const ShortString*>(B)->TexteBorne());
}
int TBaseComparer::ComparerString(const void* A, const void* B) {
    return AnsiCompareStr(*static_cast<const QString*>(A), *static_cast<const QString*>(B));
}
int TBaseComparer::ComparerTexte(const void* A, const void* B) {
    return AnsiCompareText(*static_cast<const QString*>(A), *static_cast<const QString*>(B));
}
// A and B point to the object references, not to the objects. Ordering is by address, so it can
// differ from one run to the next.
int TBaseComparer::ComparerTObject(const void* A, const void* B) {
    return Comparer<uintptr_t>(A, B);
}
int TBaseComparer::ComparerTGUID(const void* A, const void* B) {
    const int r = std::memcmp(A, B, sizeof(TGUID));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Serialisations

namespace {

// One formatter call each way on a value of type T.
template <class T, auto Ecrire, auto Lire>
int32_t Serialiser(TypeModeSerialisation AMode, void* AContenu, IFormatterTypesSimples& f) {
    // Only mDeserialise reads; another mode writes. The member pointers are template arguments, so
    // a formatter method whose signature does not fit T fails to compile.
    T& v = *static_cast<T*>(AContenu);
    return AMode == mDeserialise ? (f.*Lire)(v) : (f.*Ecrire)(v);
}

using F = IFormatterTypesSimples;

}  // namespace

int32_t TBaseSerialiseur::SerialiserBool(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<bool, &F::WriteBoolean, &F::ReadBoolean>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserChar(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<char16_t, &F::WriteChar, &F::ReadChar>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserShortInt(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<int8_t, &F::WriteShortInt, &F::ReadShortInt>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserSmallInt(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<int16_t, &F::WriteSmallInt, &F::ReadSmallInt>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserLongInt(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<int32_t, &F::WriteInteger, &F::ReadInteger>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserInteger(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<int32_t, &F::WriteLongInt, &F::ReadLongInt>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserInt64(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<int64_t, &F::WriteInt64, &F::ReadInt64>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserByte(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<uint8_t, &F::WriteByte, &F::ReadByte>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserWord(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<uint16_t, &F::WriteWord, &F::ReadWord>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserLongWord(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<uint32_t, &F::WriteCardinal, &F::ReadCardinal>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserCardinal(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<uint32_t, &F::WriteLongWord, &F::ReadLongWord>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserSingle(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<float, &F::WriteSingle, &F::ReadSingle>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserDouble(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<double, &F::WriteDouble, &F::ReadDouble>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserExtended(TypeModeSerialisation m, void* p, F& f) {
    // Extended holds a double: 10 bytes on the wire.
    return Serialiser<double, &F::WriteExtended, &F::ReadExtended>(m, &static_cast<Extended*>(p)->Valeur, f);
}
int32_t TBaseSerialiseur::SerialiserReal(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<double, &F::WriteReal, &F::ReadReal>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserTDateTime(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<TDateTime, &F::WriteDateTime, &F::ReadDateTime>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserString(TypeModeSerialisation m, void* p, F& f) {
    QString& s = *static_cast<QString*>(p);
    if (m != mDeserialise) return f.WriteString(s);
    // Cleared first so that nothing of the previous text is left when the read starts.
    s.clear();
    return f.ReadString(s);
}
int32_t TBaseSerialiseur::SerialiserShortString(TypeModeSerialisation m, void* p, F& f) {
    ShortString& s = *static_cast<ShortString*>(p);
    if (m != mDeserialise) return f.WriteString(s.TexteBorne());
    // Reads into a temporary, so a negative result leaves the caller's string as it was.
    QString texte;
    const int32_t r = f.ReadString(texte);
    if (r >= 0) s = texte;
    return r;
}
// The pointer p is the address of a class pointer: reading replaces that pointer, not the class it
// designates.
int32_t TBaseSerialiseur::SerialiserTClass(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<const TClasse*, &F::WriteClass, &F::ReadClass>(m, p, f);
}
int32_t TBaseSerialiseur::SerialiserGUID(TypeModeSerialisation m, void* p, F& f) {
    return Serialiser<TGUID, &F::WriteGUID, &F::ReadGUID>(m, p, f);
}

// Refuses whatever text it is given and leaves the destination untouched.
bool TStringReprDecl::FromStrinRepr(void*, QStringView) const {
    return false;
}

// ---------------------------------------------------------------------------
// Attributes attached to descriptors

namespace {

// A list that only grows, pushed without a lock: descriptors are built on first use,
// from whichever thread asks first.
struct Attribut {
    const TypeDesc* Type;
    std::variant<DefaultComparer, DefaultSerializer, DefaultStringRepr> Valeur;
    // Set before the node is published and left alone afterwards, which is what lets readers walk
    // without a lock.
    Attribut* Suivant = nullptr;
};

struct ListeAttributs {
    std::atomic<Attribut*> Tete{nullptr};
    ~ListeAttributs() {
        for (Attribut* a = Tete.load(); a;) {
            Attribut* suivant = a->Suivant;
            delete a;
            a = suivant;
        }
    }
};

// Being local, the list is built on the first call, so an attachment made while another file's
// statics are initialised finds it ready.
ListeAttributs& Attributs() {
    static ListeAttributs liste;
    return liste;
}

// Matches on descriptor address and attribute kind, and answers null when nothing fits. Attaching
// X then Y for one type gives the order Y, X, so the walk ends on X. The acquire load pairs with
// the release in Attacher, making the nodes' contents visible to this thread.
template <class A>
const A* Chercher(const TypeDesc* t) {
    const A* trouve = nullptr;
    // The oldest entry wins: walk to the end.
    for (const Attribut* a = Attributs().Tete.load(std::memory_order_acquire); a; a = a->Suivant)
        if (a->Type == t)
            if (const A* v = std::get_if<A>(&a->Valeur)) trouve = v;
    return trouve;
}

template <class A>
void Attacher(const TypeDesc* t, const A& attribut) {
    if (!t) return;
    auto* nouveau = new Attribut{t, attribut};
    ListeAttributs& l = Attributs();
    Attribut* tete = l.Tete.load(std::memory_order_relaxed);
    // A failed exchange reloads tete with the current head, so the link is set again before each
    // try; a spurious failure merely costs another turn. The release order publishes the node's
    // contents together with its address.
    do nouveau->Suivant = tete;
    while (
        !l.Tete.compare_exchange_weak(tete, nouveau, std::memory_order_release, std::memory_order_relaxed));
}

}  // namespace

void AttacherAttribut(const TypeDesc* t, const DefaultComparer& a) {
    Attacher(t, a);
}
void AttacherAttribut(const TypeDesc* t, const DefaultSerializer& a) {
    Attacher(t, a);
}
void AttacherAttribut(const TypeDesc* t, const DefaultStringRepr& a) {
    Attacher(t, a);
}
// Null when none was attached; otherwise the pointer stays valid as long as the list, since nodes
// are not removed before its destructor runs.
const DefaultComparer* AttributComparer(const TypeDesc* t) {
    return Chercher<DefaultComparer>(t);
}
const DefaultSerializer* AttributSerializer(const TypeDesc* t) {
    return Chercher<DefaultSerializer>(t);
}
const DefaultStringRepr* AttributStringRepr(const TypeDesc* t) {
    return Chercher<DefaultStringRepr>(t);
}

}  // namespace orv
