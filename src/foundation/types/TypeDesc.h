// Type descriptors: the one source of run-time type information of the server.
//
// Design, for a newcomer:
// - Every type that a formatter, a parameter serialiser, an option set, a field
//   comparator or a service proxy must handle has one `TypeDesc`: its kind (tkInteger,
//   tkRecord...), name, C++ size, and what
//   its kind needs: ordinal storage and bounds, enumeration names, float kind, set
//   bounds, record fields in order, element (and index) types of arrays. Per-type
//   operations (compare, copy, reset, text form, serialise) sit in `Ops`; unset ones
//   fall back on the generic, descriptor-driven routines at the bottom of this file.
// - `TypeInfo<T>()` finds the descriptor of T: the built-in types are declared here;
//   a user type is declared next to it, at namespace scope, with a macro:
//       ORV_ENUMERATION(TCouleur, "Rouge", "Vert", "Bleu");
//       ORV_RECORD(TPoint, ORV_CHAMP(X), ORV_CHAMP(Y));
//   The macros expand to an `orvTypeDesc(T*)` function found by argument-dependent
//   lookup; record fields are given by member pointer, so the compiler checks that the
//   field exists and that its type has a descriptor.
// - Wire forms never come from the C++ layout: values are read and written field by
//   field through the descriptors. Where peers expect the sizes and offsets of
//   the 32-bit layout (parameter descriptions of service methods), the
//   descriptor computes them as data (`Taille32`, `Alignement32`, `TChampDesc::Offset32`):
//   references take 4 bytes, Extended 10 bytes, fields aligned on min(size, 8).
// - Classes have a `TClasse` (class reference: name, parent, and for serialisable
//   classes their virtual constructor), declared in the class body with ORV_CLASSE;
//   the meta-information registry (MetaInfo.h) finds them by upper-case name.
// - Service interfaces get a `TInterfaceDesc`: methods in slot order with parameter
//   names and modes, types taken from the member-function signatures (ORV_INTERFACE).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Guid.h"
#include "foundation/runtime/Interface.h"

namespace orv {

struct IFormatterTypesSimples;
class TObjetInterfacable;
class TClasse;

// Kinds, in a fixed order: their ordinals never change.
enum class TTypeKind : uint8_t {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString,
    tkClassRef,
    tkPointer,
    tkProcedure
};
// "tkRecord" and so on.
const char* NomTypeKind(TTypeKind kind);

// Storage of an ordinal (integers, characters, enumerations).
enum class TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum class TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// An x87 80-bit Extended as the server holds it: a double (every finite double
// converts exactly to 80 bits and back). A type of its own so that descriptors know
// it takes 10 bytes in the 32-bit layout and 10 on the wire.
struct Extended {
    double Valeur = 0;
    constexpr Extended() = default;
    constexpr Extended(double v) : Valeur(v) {}
    constexpr operator double() const { return Valeur; }
};
// Explicit conversions to and from the 10 bytes (8-byte significand with its integer
// bit, then sign and 15-bit exponent, little-endian). A double converts exactly; an
// 80-bit value rounds to the nearest double (ties to even), overflowing to infinity.
void DoubleVersExtended80(double v, uint8_t out[10]);
double Extended80VersDouble(const uint8_t in[10]);

// Currency: 64-bit integer of ten-thousandths. Comp: 64-bit integer held as a float
// kind. The formatters write neither (they have no wire form).
struct Currency {
    int64_t Valeur = 0;  // in 1/10000
    constexpr bool operator==(const Currency&) const = default;
    constexpr auto operator<=>(const Currency&) const = default;
};
struct Comp {
    int64_t Valeur = 0;
    constexpr bool operator==(const Comp&) const = default;
    constexpr auto operator<=>(const Comp&) const = default;
};

struct TypeDesc;
using TypeRef = const TypeDesc* (*)();  // lazy, so descriptors may name each other

struct TTypeOps {
    int (*Comparer)(const void* a, const void* b) = nullptr;  // -1, 0, 1
    void (*Copier)(void* dst, const void* src) = nullptr;
    void (*Reinitialiser)(void* p) = nullptr;
    QString (*Texte)(const void* p) = nullptr;
    // Custom wire form; nullptr: the formatter's type-driven Write and Read (records:
    // field by field).
    int32_t (*Serialiser)(IFormatterTypesSimples& f, const void* p) = nullptr;
    int32_t (*Deserialiser)(IFormatterTypesSimples& f, void* p) = nullptr;
};

struct TChampDesc {
    QString Nom;
    TypeRef Type;
    void* (*Acces)(void* record);  // the field inside a C++ record
    uint32_t Offset32 = 0;         // offset in the 32-bit layout
    const TypeDesc* TypeChamp() const { return Type(); }
    const void* Dans(const void* record) const { return Acces(const_cast<void*>(record)); }
    void* Dans(void* record) const { return Acces(record); }
};

struct TypeDesc {
    TTypeKind Kind = TTypeKind::tkUnknown;
    QString Nom;
    uint32_t Taille = 0;        // C++ size of a value
    uint32_t Taille32 = 0;      // size in the 32-bit layout
    uint32_t Alignement32 = 1;  // alignment in the 32-bit layout

    // Ordinals (tkInteger, tkChar, tkWChar, tkEnumeration, tkInt64) and sets (bounds
    // of the element type).
    TOrdType OrdType = TOrdType::otSLong;
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    std::vector<QString> NomsEnum;  // enumerations: name of ordinal MinValue + i
    int64_t (*LireOrdinal)(const void* p) = nullptr;
    void (*EcrireOrdinal)(void* p, int64_t v) = nullptr;

    TFloatType FloatType = TFloatType::ftDouble;

    // tkSet: the value's bytes in the wire layout (see TEnsemble).
    void (*LireOctetsEnsemble)(const void* p, uint8_t* out) = nullptr;
    void (*EcrireOctetsEnsemble)(void* p, const uint8_t* in) = nullptr;

    // tkArray, tkDynArray, tkSet: element type; tkArray: index type (may be null).
    TypeRef Element = nullptr;
    TypeRef Index = nullptr;
    int64_t NombreElements = 0;  // tkArray
    int64_t (*Longueur)(const void* p) = nullptr;
    void (*Redimensionner)(void* p, int64_t n) = nullptr;  // tkDynArray
    void* (*AccesElement)(void* p, int64_t i) = nullptr;

    // tkRecord: fields in declaration order.
    std::vector<TChampDesc> Champs;

    // tkInterface: identifier of the interface.
    TGUID IID;
    // tkClass: the class of the objects referred to.
    const TClasse& (*Classe)() = nullptr;
    // tkInteger: the class name of the table whose row numbers the values are (a
    // TNumero); empty for any other number. Peers never see it: a row number is a
    // Cardinal to them, and only the serialiser this name leads to travels.
    QString NomClasseArticles;

    TTypeOps Ops;

    const TypeDesc* TypeElement() const { return Element ? Element() : nullptr; }
    // Bytes of a set value on the wire: (Max div 8) - (Min div 8) + 1.
    int32_t TailleEnsemble() const { return int32_t(MaxValue / 8 - MinValue / 8 + 1); }
    // Enumeration name of an ordinal; empty when outside the bounds.
    QString NomEnum(int64_t ordinal) const;
    // Ordinal of an enumeration name (any case); -1 when unknown.
    int64_t OrdinalEnum(QStringView nom) const;
    const TChampDesc* Champ(QStringView nom) const;  // any case; nullptr when absent
};

// Generic, descriptor-driven operations (they use Ops where set).
int ComparerValeurs(const TypeDesc& t, const void* a, const void* b);
void CopierValeur(const TypeDesc& t, void* dst, const void* src);
void ReinitialiserValeur(const TypeDesc& t, void* p);
QString TexteValeur(const TypeDesc& t, const void* p);
int32_t SerialiserValeur(IFormatterTypesSimples& f, const TypeDesc& t, const void* p);
int32_t DeserialiserValeur(IFormatterTypesSimples& f, const TypeDesc& t, void* p);

// ---------------------------------------------------------------------------
// Sets: `set of` an ordinal range Min..Max. The value holds exactly the wire bytes:
// element e is bit (e mod 8) of byte (e div 8) - (Min div 8), so that the bits below
// Min and above Max are the "stray" bits a reader must refuse.
template <int64_t Min, int64_t Max>
class TEnsembleOrdinal {
    static_assert(Min >= 0 && Max >= Min && Max <= 255, "a set holds ordinals 0..255");

public:
    static constexpr int64_t MinValue = Min;
    static constexpr int64_t MaxValue = Max;
    static constexpr size_t NombreOctets = size_t(Max / 8 - Min / 8 + 1);

    constexpr TEnsembleOrdinal() = default;
    constexpr TEnsembleOrdinal(std::initializer_list<int64_t> elements) {
        for (int64_t e : elements) Inclure(e);
    }
    constexpr bool Contient(int64_t e) const {
        return e >= Min && e <= Max && (m_octets[Octet(e)] >> (e % 8) & 1) != 0;
    }
    constexpr void Inclure(int64_t e) {
        if (e >= Min && e <= Max) m_octets[Octet(e)] |= uint8_t(1u << (e % 8));
    }
    constexpr void Exclure(int64_t e) {
        if (e >= Min && e <= Max) m_octets[Octet(e)] &= uint8_t(~(1u << (e % 8)));
    }
    constexpr bool EstVide() const {
        for (uint8_t o : m_octets)
            if (o) return false;
        return true;
    }
    const std::array<uint8_t, NombreOctets>& Octets() const { return m_octets; }
    std::array<uint8_t, NombreOctets>& Octets() { return m_octets; }
    constexpr bool operator==(const TEnsembleOrdinal&) const = default;

private:
    static constexpr size_t Octet(int64_t e) { return size_t(e / 8 - Min / 8); }
    std::array<uint8_t, NombreOctets> m_octets{};
};

// ---------------------------------------------------------------------------
// Enumerations: names given once next to the enum, bounds known at compile time so
// that sets of the enumeration know their size.
template <size_t N>
struct TInfoEnumeration {
    const char* Nom;
    std::array<const char*, N> Noms;
    static constexpr int64_t Nombre = int64_t(N);
};

template <class E>
concept EnumerationDeclaree = std::is_enum_v<E> && requires {
    orvInfoEnumeration(static_cast<E*>(nullptr));
};

template <class E>
requires EnumerationDeclaree<E>
inline constexpr auto InfoEnumeration = orvInfoEnumeration(static_cast<E*>(nullptr));

template <class E>
requires EnumerationDeclaree<E>
class TEnsemble : public TEnsembleOrdinal<0, InfoEnumeration<E>.Nombre - 1> {
    using Base = TEnsembleOrdinal<0, InfoEnumeration<E>.Nombre - 1>;

public:
    using TypeElement = E;
    constexpr TEnsemble() = default;
    constexpr TEnsemble(std::initializer_list<E> elements) {
        for (E e : elements) Inclure(e);
    }
    constexpr bool Contient(E e) const { return Base::Contient(int64_t(e)); }
    constexpr void Inclure(E e) { Base::Inclure(int64_t(e)); }
    constexpr void Exclure(E e) { Base::Exclure(int64_t(e)); }
};

// The name of AValeur as declared; a null text for a value out of range, which each
// caller shows its own way.
template <class E>
requires EnumerationDeclaree<E> QString NomValeurEnumeration(E AValeur) {
    constexpr auto info = InfoEnumeration<E>;
    const auto rang = int64_t(AValeur);
    return rang >= 0 && rang < info.Nombre ? QString::fromLatin1(info.Noms[size_t(rang)]) : QString();
}

// The names of the members of AEnsemble in value order, joined with ", "; "" for none.
template <class E>
QString NomsEnsembleEnumeration(const TEnsemble<E>& AEnsemble) {
    constexpr auto info = InfoEnumeration<E>;
    QString texte;
    for (int64_t i = 0; i < info.Nombre; ++i) {
        if (!AEnsemble.Contient(E(i))) continue;
        if (!texte.isEmpty()) texte += QStringLiteral(", ");
        texte += QString::fromLatin1(info.Noms[size_t(i)]);
    }
    return texte;
}

// ---------------------------------------------------------------------------
// Class references.

class TClasse;

// A published property as its class declares it (ORV_PROPRIETES_PUBLIEES below): what
// the lists of published properties, hence the parameters of network orders, are built
// from. Only names, types and indexes: values are reached through the class's own
// accessors.
struct TProprieteDeclaree {
    const char* Nom;
    TypeRef Type = nullptr;                // the descriptor; nullptr for a class-typed property
    const TClasse& (*Classe)() = nullptr;  // class-typed properties: their class
    int32_t Index = -1;                    // the index specifier; -1 when there is none
    bool Stocke = true;                    // false: the stored specifier is False
};
using TProprietesDeclarees = std::span<const TProprieteDeclaree>;

class TClasse {
public:
    TClasse(const char* nom, const TClasse* parent) : m_nom(QString::fromLatin1(nom)), m_parent(parent) {}
    TClasse(const TClasse&) = delete;
    TClasse& operator=(const TClasse&) = delete;
    virtual ~TClasse() = default;

    const QString& NomClasse() const { return m_nom; }
    const TClasse* Parent() const { return m_parent; }
    // True for this class and its descendants (InheritsFrom).
    bool HeriteDe(const TClasse* ancetre) const;

    // The published properties this class declares itself, in declaration order (its
    // ancestors' are theirs); empty for a class that declares none.
    TProprietesDeclarees ProprietesPropres() const {
        return m_proprietes ? m_proprietes() : TProprietesDeclarees{};
    }
    // Set once, by ORV_CLASSE, when the class declares published properties.
    void AttacherProprietes(TProprietesDeclarees (*proprietes)()) const { m_proprietes = proprietes; }

private:
    QString m_nom;
    const TClasse* m_parent;
    mutable TProprietesDeclarees (*m_proprietes)() = nullptr;
};

// The root class of every class reference, and the class of TObjetInterfacable.
const TClasse& ClasseTObject();
const TClasse& ClasseTObjetInterfacable();

// Names the root of class references as a parent: ORV_CLASSE_RACINE(TXi, TObject) for a
// hierarchy that starts from nothing of ours. No C++ class derives from it.
class TObject;

// True when T gave itself its class reference with ORV_CLASSE. A descendant that forgot
// would answer its parent's class and name; the places that make, register or look up
// objects by class refuse it at compile time.
template <class T>
concept ClasseDeclaree = std::is_same_v<T, TObject> || std::is_same_v<T, TObjetInterfacable> ||
    std::is_same_v<typename T::TClasseDeclaree, T>;

namespace detail {
// The parent named in ORV_CLASSE: a class template that only passes its arguments on
// between two declared classes may leave itself out; its nearest declared ancestor
// stands for it.
template <class T>
const TClasse& ClasseParente() {
    if constexpr (std::is_same_v<T, TObject>)
        return ClasseTObject();
    else if constexpr (std::is_same_v<T, TObjetInterfacable>)
        return ClasseTObjetInterfacable();
    else
        return T::ClassType();
}

// Hangs T's own published properties on its class reference. A class without
// ORV_PROPRIETES_PUBLIEES of its own (it would see its parent's) gets nothing.
template <class T>
void AttacherProprietesPubliees(const TClasse& c) {
    if constexpr (requires { typename T::TClasseProprietes; }) {
        if constexpr (std::is_same_v<typename T::TClasseProprietes, T>)
            c.AttacherProprietes(&T::ProprietesPubliees);
    }
}
}  // namespace detail

template <class T>
const TClasse& ClasseDe() {
    static_assert(ClasseDeclaree<T>, "the class does not declare itself with ORV_CLASSE");
    return detail::ClasseParente<T>();
}

// A class chooses the type of its class reference with a member template
// `template <class C> using Metaclasse = ...;`, inherited by its descendants (this is
// how virtual class operations and virtual constructors are carried). Default: TClasse.
template <class T>
struct TypeMetaclasse {
    using type = TClasse;
};
template <class T>
requires requires {
    typename T::template Metaclasse<T>;
}
struct TypeMetaclasse<T> {
    using type = typename T::template Metaclasse<T>;
};

}  // namespace orv

// In a class body: gives the class its class reference (name and parent).
// ORV_CLASSE_RACINE is for the first class of a hierarchy that has GetClass.
#define ORV_CLASSE_COMMUN(T, Parent)                                                                         \
public:                                                                                                      \
    using inherited = Parent;                                                                                \
    using TClasseDeclaree = T;                                                                               \
    static const ::orv::TClasse& ClassType() {                                                               \
        static const typename ::orv::TypeMetaclasse<T>::type c(#T, &::orv::detail::ClasseParente<Parent>()); \
        static const bool proprietes = (::orv::detail::AttacherProprietesPubliees<T>(c), true);              \
        (void)proprietes;                                                                                    \
        return c;                                                                                            \
    }

#define ORV_CLASSE_RACINE(T, Parent)                 \
    ORV_CLASSE_COMMUN(T, Parent)                     \
    virtual const ::orv::TClasse& GetClass() const { \
        return ClassType();                          \
    }                                                \
    QString ClassName() const {                      \
        return GetClass().NomClasse();               \
    }                                                \
                                                     \
private:

#define ORV_CLASSE(T, Parent)                         \
    ORV_CLASSE_COMMUN(T, Parent)                      \
    const ::orv::TClasse& GetClass() const override { \
        return ClassType();                           \
    }                                                 \
                                                      \
private:

namespace orv {

// ---------------------------------------------------------------------------
// Building descriptors.

namespace detail {
template <class T>
TTypeOps OpsParDefaut() {
    TTypeOps ops;
    if constexpr (std::is_copy_assignable_v<T>)
        ops.Copier = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
    if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>)
        ops.Reinitialiser = [](void* p) { *static_cast<T*>(p) = T{}; };
    if constexpr (requires(const T& a, const T& b) {
                      { a < b } -> std::convertible_to<bool>;
                  })
        ops.Comparer = [](const void* a, const void* b) {
            const T& x = *static_cast<const T*>(a);
            const T& y = *static_cast<const T*>(b);
            return x < y ? -1 : (y < x ? 1 : 0);
        };
    return ops;
}
void CalculerDisposition32(TypeDesc& d);  // record offsets, sizes, alignment
}  // namespace detail

template <class T>
TypeDesc DecrireOrdinal(TTypeKind kind, const char* nom, int64_t min, int64_t max) {
    TypeDesc d;
    d.Kind = kind;
    d.Nom = QString::fromLatin1(nom);
    d.Taille = sizeof(T);
    d.Taille32 = d.Alignement32 = sizeof(T);
    using S =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    if constexpr (sizeof(T) == 1) d.OrdType = std::is_signed_v<S> ? TOrdType::otSByte : TOrdType::otUByte;
    if constexpr (sizeof(T) == 2) d.OrdType = std::is_signed_v<S> ? TOrdType::otSWord : TOrdType::otUWord;
    if constexpr (sizeof(T) >= 4) d.OrdType = std::is_signed_v<S> ? TOrdType::otSLong : TOrdType::otULong;
    d.MinValue = min;
    d.MaxValue = max;
    d.LireOrdinal = [](const void* p) { return int64_t(*static_cast<const T*>(p)); };
    d.EcrireOrdinal = [](void* p, int64_t v) { *static_cast<T*>(p) = T(v); };
    d.Ops = detail::OpsParDefaut<T>();
    return d;
}

template <class T>
TypeDesc DecrireFlottant(const char* nom, TFloatType ft, uint32_t taille32) {
    TypeDesc d;
    d.Kind = TTypeKind::tkFloat;
    d.Nom = QString::fromLatin1(nom);
    d.Taille = sizeof(T);
    d.FloatType = ft;
    d.Taille32 = taille32;
    d.Alignement32 = taille32 >= 8 ? 8 : taille32;
    d.Ops = detail::OpsParDefaut<T>();
    return d;
}

// Built-in types.
const TypeDesc& orvTypeDesc(bool*);
const TypeDesc& orvTypeDesc(int8_t*);
const TypeDesc& orvTypeDesc(uint8_t*);
const TypeDesc& orvTypeDesc(int16_t*);
const TypeDesc& orvTypeDesc(uint16_t*);
const TypeDesc& orvTypeDesc(int32_t*);
const TypeDesc& orvTypeDesc(uint32_t*);
const TypeDesc& orvTypeDesc(int64_t*);
const TypeDesc& orvTypeDesc(uint64_t*);
const TypeDesc& orvTypeDesc(char16_t*);
const TypeDesc& orvTypeDesc(float*);
const TypeDesc& orvTypeDesc(double*);
const TypeDesc& orvTypeDesc(Extended*);
const TypeDesc& orvTypeDesc(Currency*);
const TypeDesc& orvTypeDesc(Comp*);
const TypeDesc& orvTypeDesc(QString*);
const TypeDesc& orvTypeDesc(QByteArray*);  // TBytes: dynamic array of Byte
const TypeDesc& orvTypeDesc(TGUID*);
const TypeDesc& orvTypeDesc(const TClasse**);  // a class reference
// TDateTime is a double in C++; this descriptor names it for those who need the name.
const TypeDesc& TypeInfoTDateTime();

template <class T>
struct TypeDescAuto;  // descriptors built for template types (sets, arrays, Ref<I>)

template <class T>
concept AvecTypeDesc = requires {
    orvTypeDesc(static_cast<T*>(nullptr));
}
|| requires {
    TypeDescAuto<T>::Get();
};

// The descriptor of T; a type without one does not compile.
template <class T>
requires AvecTypeDesc<T>
const TypeDesc* TypeInfo() {
    if constexpr (requires { orvTypeDesc(static_cast<T*>(nullptr)); })
        return &orvTypeDesc(static_cast<T*>(nullptr));
    else
        return &TypeDescAuto<T>::Get();
}

template <class E>
TypeDesc DecrireEnumeration() {
    constexpr auto& info = InfoEnumeration<E>;
    TypeDesc d = DecrireOrdinal<E>(TTypeKind::tkEnumeration, info.Nom, 0, info.Nombre - 1);
    // Ordinals from 0: unsigned storage whatever the C++ underlying type.
    d.OrdType = sizeof(E) == 1 ? TOrdType::otUByte : sizeof(E) == 2 ? TOrdType::otUWord : TOrdType::otULong;
    for (const char* n : info.Noms) d.NomsEnum.push_back(QString::fromLatin1(n));
    return d;
}

template <int64_t Min, int64_t Max>
struct TypeDescAuto<TEnsembleOrdinal<Min, Max>> {
    using T = TEnsembleOrdinal<Min, Max>;
    static TypeDesc Decrire(QString nom, TypeRef element) {
        TypeDesc d;
        d.Kind = TTypeKind::tkSet;
        d.Nom = std::move(nom);
        d.Taille = sizeof(T);
        d.Taille32 = T::NombreOctets <= 4 ? (T::NombreOctets == 3 ? 4 : uint32_t(T::NombreOctets))
                                          : uint32_t(T::NombreOctets);
        d.Alignement32 = d.Taille32 <= 4 ? d.Taille32 : 1;
        d.MinValue = Min;
        d.MaxValue = Max;
        d.Element = element;
        d.LireOctetsEnsemble = [](const void* p, uint8_t* out) {
            std::memcpy(out, static_cast<const T*>(p)->Octets().data(), T::NombreOctets);
        };
        d.EcrireOctetsEnsemble = [](void* p, const uint8_t* in) {
            std::memcpy(static_cast<T*>(p)->Octets().data(), in, T::NombreOctets);
        };
        d.Ops = detail::OpsParDefaut<T>();
        return d;
    }
    static const TypeDesc& Get() {
        static const TypeDesc d = Decrire(QStringLiteral("set of %1..%2").arg(Min).arg(Max), nullptr);
        return d;
    }
};

template <class E>
struct TypeDescAuto<TEnsemble<E>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            using Base = TEnsembleOrdinal<0, InfoEnumeration<E>.Nombre - 1>;
            TypeDesc r = TypeDescAuto<Base>::Decrire(
                QStringLiteral("set of ") + QString::fromLatin1(InfoEnumeration<E>.Nom),
                [] { return TypeInfo<E>(); });
            r.Ops = detail::OpsParDefaut<TEnsemble<E>>();
            return r;
        }();
        return d;
    }
};

namespace detail {
template <class A, class E>
TypeDesc DecrireTableauDynamique(const QString& nom) {
    TypeDesc d;
    d.Kind = TTypeKind::tkDynArray;
    d.Nom = nom;
    d.Taille = sizeof(A);
    d.Taille32 = d.Alignement32 = 4;
    d.Element = [] { return TypeInfo<E>(); };
    d.Longueur = [](const void* p) { return int64_t(static_cast<const A*>(p)->size()); };
    d.Redimensionner = [](void* p, int64_t n) { static_cast<A*>(p)->resize(typename A::size_type(n)); };
    d.AccesElement = [](void* p, int64_t i) -> void* { return static_cast<A*>(p)->data() + i; };
    d.Ops.Copier = [](void* dst, const void* src) { *static_cast<A*>(dst) = *static_cast<const A*>(src); };
    d.Ops.Reinitialiser = [](void* p) { static_cast<A*>(p)->clear(); };
    return d;
}
}  // namespace detail

template <class E>
requires AvecTypeDesc<E>
struct TypeDescAuto<QList<E>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = detail::DecrireTableauDynamique<QList<E>, E>(
            QStringLiteral("TArray<%1>").arg(TypeInfo<E>()->Nom));
        return d;
    }
};
template <class E>
requires AvecTypeDesc<E>
struct TypeDescAuto<std::vector<E>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = detail::DecrireTableauDynamique<std::vector<E>, E>(
            QStringLiteral("TArray<%1>").arg(TypeInfo<E>()->Nom));
        return d;
    }
};

template <class E, size_t N>
requires AvecTypeDesc<E>
struct TypeDescAuto<std::array<E, N>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            using A = std::array<E, N>;
            TypeDesc r;
            r.Kind = TTypeKind::tkArray;
            r.Nom = QStringLiteral("array[0..%1] of %2").arg(N - 1).arg(TypeInfo<E>()->Nom);
            r.Taille = sizeof(A);
            r.Element = [] { return TypeInfo<E>(); };
            r.NombreElements = int64_t(N);
            r.Taille32 = uint32_t(N) * TypeInfo<E>()->Taille32;
            r.Alignement32 = TypeInfo<E>()->Alignement32;
            r.Longueur = [](const void*) { return int64_t(N); };
            r.AccesElement = [](void* p, int64_t i) -> void* { return &(*static_cast<A*>(p))[size_t(i)]; };
            r.Ops = detail::OpsParDefaut<A>();
            r.Ops.Comparer = nullptr;  // element by element, through their descriptors
            return r;
        }();
        return d;
    }
};

// The object behind an interface value, in complete form with its class name ("NIL" for
// nil); the formatter must be a full IFormatter. An object read that lacks the
// interface gives nil.
int32_t SerialiserObjetInterface(IFormatterTypesSimples& f, IInterface* valeur);
int32_t DeserialiserObjetInterface(IFormatterTypesSimples& f, Ref<IInterface>& valeur);

// Interface references: 4 bytes in the 32-bit layout.
template <class I>
struct TypeDescAuto<Ref<I>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            TypeDesc r;
            r.Kind = TTypeKind::tkInterface;
            r.Nom = QStringLiteral("IInterface");
            if constexpr (requires { orvDescInterface(static_cast<I*>(nullptr)); })
                r.Nom = orvDescInterface(static_cast<I*>(nullptr)).Nom;
            r.IID = I::IID;
            r.Taille = sizeof(Ref<I>);
            r.Taille32 = r.Alignement32 = 4;
            r.Ops = detail::OpsParDefaut<Ref<I>>();
            // On the wire, the object behind the reference with its class name.
            r.Ops.Serialiser = [](IFormatterTypesSimples& f, const void* p) {
                const Ref<I>& v = *static_cast<const Ref<I>*>(p);
                return SerialiserObjetInterface(f, v ? static_cast<IInterface*>(v.get()) : nullptr);
            };
            r.Ops.Deserialiser = [](IFormatterTypesSimples& f, void* p) {
                Ref<IInterface> lu;
                const int32_t n = DeserialiserObjetInterface(f, lu);
                *static_cast<Ref<I>*>(p) = Supports<I>(lu);
                return n;
            };
            return r;
        }();
        return d;
    }
};

// Object references (a declared class of ours): 4 bytes in the 32-bit layout.
template <class C>
requires ClasseDeclaree<C> && std::is_base_of_v<TObjetInterfacable, C>
struct TypeDescAuto<C*> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            TypeDesc r;
            r.Kind = TTypeKind::tkClass;
            r.Nom = ClasseDe<C>().NomClasse();
            r.Classe = &ClasseDe<C>;
            r.Taille = sizeof(C*);
            r.Taille32 = r.Alignement32 = 4;
            r.Ops.Copier = [](void* dst, const void* src) {
                *static_cast<C**>(dst) = *static_cast<C* const*>(src);
            };
            r.Ops.Reinitialiser = [](void* p) { *static_cast<C**>(p) = nullptr; };
            return r;
        }();
        return d;
    }
};

template <class R>
TypeDesc DecrireRecord(const char* nom, std::initializer_list<TChampDesc> champs) {
    TypeDesc d;
    d.Kind = TTypeKind::tkRecord;
    d.Nom = QString::fromLatin1(nom);
    d.Taille = sizeof(R);
    d.Champs.assign(champs.begin(), champs.end());
    detail::CalculerDisposition32(d);
    d.Ops = detail::OpsParDefaut<R>();
    d.Ops.Comparer = nullptr;  // field by field, through their descriptors
    return d;
}

template <auto MembrePtr>
struct TChampTraits;
template <class R, class F, F R::*M>
struct TChampTraits<M> {
    using Record = R;
    using Type = F;
};

template <auto M>
TChampDesc DecrireChamp(const char* nom) {
    using F = typename TChampTraits<M>::Type;
    using R = typename TChampTraits<M>::Record;
    static_assert(AvecTypeDesc<F>, "the field's type has no descriptor");
    return TChampDesc{QString::fromLatin1(nom), [] { return TypeInfo<F>(); },
                      [](void* r) -> void* { return &(static_cast<R*>(r)->*M); }, 0};
}

// ---------------------------------------------------------------------------
// Service interfaces: methods in slot order, for the invocation proxies.
enum class TModeParametre : uint8_t { Valeur, Const, Var, Out };

// How the peer lays out a call: the numbers of the method tables follow from it.
enum class TConventionAppel : uint8_t { Register, Stdcall, Safecall };

struct TParametreDesc {
    QString Nom;
    TModeParametre Mode;
    TypeRef Type;                // of the elements for an open array
    bool TableauOuvert = false;  // std::span<const T>: a count then the elements
};

struct TMethodeDesc;
struct IFormatter;

// The call a service method runs for, opaque at this level: the call pipeline's context
// (TContexteAppel, model/interfaces/ContexteAppel.h), which this layer cannot name. Empty:
// no call, and a service that needs its caller then refuses to run.
class TPoigneeAppel {
public:
    constexpr TPoigneeAppel() = default;
    explicit constexpr TPoigneeAppel(const void* AAppel) : FAppel(AAppel) {}
    const void* Adresse() const { return FAppel; }
    explicit operator bool() const { return FAppel != nullptr; }

private:
    const void* FAppel = nullptr;  // not owned; outlives every frame given it
};

// The call this thread runs service methods for, for the frame's length: a descriptor call
// opens one around its method with the handle it was given, and so does whoever runs a
// service in process for a call (a local call, the server's own work). Frames nest, the
// innermost wins: an order run inside a synchronous wait opens its own above the waiting
// call's, which is the current one again once it ends. The one place a service reads its
// caller from; two pointer writes, no allocation.
class TCadreAppel {
public:
    explicit TCadreAppel(TPoigneeAppel AAppel) noexcept : FAppel(AAppel), FEnglobant(s_Dessus) {
        s_Dessus = this;
    }
    ~TCadreAppel() {
        if (s_Dessus == this) {
            s_Dessus = FEnglobant;
            return;
        }
        // Outlived by a frame opened after it (a scope kept past its caller's, a test's
        // fixture): unlinked where it is, so that none is left pointing at it.
        for (TCadreAppel* c = s_Dessus; c; c = c->FEnglobant)
            if (c->FEnglobant == this) {
                c->FEnglobant = FEnglobant;
                return;
            }
    }
    TCadreAppel(const TCadreAppel&) = delete;
    TCadreAppel& operator=(const TCadreAppel&) = delete;
    // The innermost frame's call; empty outside every frame.
    static TPoigneeAppel Courant() noexcept { return s_Dessus ? s_Dessus->FAppel : TPoigneeAppel(); }

private:
    TPoigneeAppel FAppel;
    TCadreAppel* FEnglobant;
    static inline thread_local TCadreAppel* s_Dessus = nullptr;
};

// The parameters of one call that travel in the form of their serialiser in the
// method's table rather than by their type: those whose form a service declared (a row
// number that travels as its row's identifier), and those whose type-driven bytes are
// not their serialiser's (a Boolean is 4 bytes by type, 1 in the table). Both ends hand
// those values to it instead of writing or reading them by their type. Indices count
// the parameters in declaration order; cIndiceResultat is the function result.
class TFormesDeclarees {
public:
    static constexpr int32_t cIndiceResultat = -1;
    virtual ~TFormesDeclarees() = default;
    virtual bool Declaree(int32_t indice) const = 0;
    // Where the call keeps the value of a parameter; every parameter of plain type is
    // bound before the first value is written or read (a declared form may read another
    // parameter's value).
    virtual void Lier(int32_t indice, const TypeDesc* type, void* valeur) = 0;
    // Requires: Declaree(indice) and the parameter bound.
    virtual void Lire(int32_t indice, IFormatter& f) = 0;
    virtual void Ecrire(int32_t indice, IFormatter& f) = 0;
    // An open array (never bound): its elements one at a time, by the elements'
    // serialiser, after the count the caller writes or reads. Requires: Declaree(indice).
    virtual void LireElement(int32_t indice, IFormatter& f, const TypeDesc* type, void* element) = 0;
    virtual void EcrireElement(int32_t indice, IFormatter& f, const TypeDesc* type, const void* element) = 0;
};

// Runs one method on `service` (queried for the method's interface): reads the value,
// const and var parameters from `requete` in declaration order, calls, then writes the
// answer in the order of the method's table: the var and out parameters from last to
// first; a stdcall result after them, a safecall result before them and its HResult
// (4 bytes, 0) last; a register result does not travel. Parameters that `formes`
// (nullable) declares travel in its form. The method runs in a frame of `appel`, the call
// it runs for (TCadreAppel). False when the service does not offer the interface.
using TExecuteurMethode = bool (*)(const TMethodeDesc& methode, IInterface* service, IFormatter& requete,
                                   IFormatter& reponse, TFormesDeclarees* formes, TPoigneeAppel appel);

struct TMethodeDesc {
    QString Nom;
    std::vector<TParametreDesc> Parametres;
    TypeRef Resultat = nullptr;            // nullptr for a procedure
    TExecuteurMethode Executer = nullptr;  // typed from the member-function pointer
    TConventionAppel Convention = TConventionAppel::Stdcall;
};

struct TInterfaceDesc {
    QString Nom;
    TGUID IID;
    const TInterfaceDesc* Parent = nullptr;  // methods of the parent come first in the slots
    std::vector<TMethodeDesc> Methodes;      // this interface's own, in slot order
    // Any case; searches the parents too. nullptr when absent.
    const TMethodeDesc* Methode(QStringView nom) const;
    // Slot of a method counting the parents' methods first; -1 when absent.
    int IndiceMethode(QStringView nom) const;
};

// Objects that travel as parameters: their class name then their content, read only
// when the class derives from the one expected (else EReadError). The reader owns
// what it reads.
void EcrireObjetParametre(IFormatter& f, TObjetInterfacable* objet);
TObjetInterfacable* LireObjetParametre(IFormatter& f, const TClasse& attendue);
void LibererObjetParametre(TObjetInterfacable* objet);
[[noreturn]] void ErreurLecture();  // EReadError "Erreur de lecture du flux"
// The count of an open array read from a peer: the element count, checked against
// what remains of the stream (EReadError).
int32_t LireNombreTableauOuvert(IFormatter& f);
// The HResult that closes a safecall answer: 0, the call went through (a failure
// travels as an exception).
void EcrireHResultNul(IFormatter& f);

namespace detail {
template <class T>
struct TTableauOuvert : std::false_type {};
template <class E>
struct TTableauOuvert<std::span<const E>> : std::true_type {
    using Element = E;
};

template <class T>
struct TObjetParametre : std::false_type {};
template <class C>
requires std::is_class_v<C> && ClasseDeclaree<C>
struct TObjetParametre<C*> : std::true_type {
    using Classe = C;
};

template <class A>
TParametreDesc DecrireParametre(const char* nom) {
    using T = std::remove_cvref_t<A>;
    QString n = QString::fromLatin1(nom);
    if constexpr (TTableauOuvert<T>::value) {
        using E = typename TTableauOuvert<T>::Element;
        static_assert(AvecTypeDesc<E>, "the open array's element type has no descriptor");
        static_assert(!std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                      "an open array is an input");
        return TParametreDesc{n, TModeParametre::Const, [] { return TypeInfo<E>(); }, true};
    } else {
        static_assert(AvecTypeDesc<T>, "the parameter's type has no descriptor");
        TModeParametre mode = TModeParametre::Valeur;
        if constexpr (std::is_reference_v<A> && std::is_const_v<std::remove_reference_t<A>>)
            mode = TModeParametre::Const;
        else if constexpr (std::is_lvalue_reference_v<A>) {
            mode = TModeParametre::Var;
            if (n.startsWith(u"out ")) {
                mode = TModeParametre::Out;
                n = n.mid(4);
            }
        }
        return TParametreDesc{n, mode, [] { return TypeInfo<T>(); }};
    }
}

template <class R, class C, class... Args, class... Noms>
TMethodeDesc DecrireMethodeSig(R (C::*)(Args...), const char* nom, Noms... noms) {
    static_assert(sizeof...(Args) == sizeof...(Noms), "one name per parameter");
    TMethodeDesc m;
    m.Nom = QString::fromLatin1(nom);
    (m.Parametres.push_back(DecrireParametre<Args>(noms)), ...);
    if constexpr (!std::is_void_v<R>) {
        static_assert(AvecTypeDesc<std::remove_cvref_t<R>>, "the result type has no descriptor");
        m.Resultat = [] { return TypeInfo<std::remove_cvref_t<R>>(); };
    }
    return m;
}

// One value of a parameter by its type (F is the formatter). The call path takes it only
// where these bytes are those of the parameter's serialiser in the method table (see
// FormeTypeeCommeSerialisateur); other values go by their serialiser, through the
// call's TFormesDeclarees.
template <class T, class F>
void EcrireParametre(F& f, const T& v) {
    if constexpr (TObjetParametre<T>::value)
        EcrireObjetParametre(f, v);
    else if constexpr (TTableauOuvert<T>::value) {
        using E = typename TTableauOuvert<T>::Element;
        f.WriteLongInt(int32_t(v.size()) - 1);  // count minus one, as the frame holds it
        for (const E& e : v) SerialiserValeur(f, *TypeInfo<E>(), &e);
    } else
        SerialiserValeur(f, *TypeInfo<T>(), &v);
}
// Reading an object gives a new one that the caller owns.
template <class T, class F>
void LireParametre(F& f, T& v) {
    if constexpr (TObjetParametre<T>::value) {
        using C = typename TObjetParametre<T>::Classe;
        TObjetInterfacable* lu = LireObjetParametre(f, ClasseDe<C>());
        v = lu ? dynamic_cast<C*>(lu) : nullptr;
        if (lu && !v) {
            LibererObjetParametre(lu);
            ErreurLecture();
        }
    } else
        DeserialiserValeur(f, *TypeInfo<T>(), &v);
}

// Where the executing side keeps each argument during a call: open arrays in a vector
// (the method sees a span of it), objects with the one read from the request, freed
// after the call.
template <class T>
struct TStockageArgument {
    T Valeur{};
    T& Argument() { return Valeur; }
    void Lier(TFormesDeclarees* formes, int32_t indice) {
        if (formes) formes->Lier(indice, TypeInfo<T>(), &Valeur);
    }
    template <class F>
    void Lire(F& f, TFormesDeclarees* formes = nullptr, int32_t indice = 0) {
        if (formes && formes->Declaree(indice))
            formes->Lire(indice, f);
        else
            LireParametre(f, Valeur);
    }
    template <class F>
    void Ecrire(F& f, TFormesDeclarees* formes = nullptr, int32_t indice = 0) {
        if (formes && formes->Declaree(indice))
            formes->Ecrire(indice, f);
        else
            EcrireParametre(f, Valeur);
    }
};
template <class E>
struct TStockageArgument<std::span<const E>> {
    std::vector<E> Valeurs;
    std::span<const E> Vue;
    std::span<const E>& Argument() { return Vue = std::span<const E>(Valeurs); }
    void Lier(TFormesDeclarees*, int32_t) {}  // open arrays and objects are never bound
    template <class F>
    void Lire(F& f, TFormesDeclarees* formes = nullptr, int32_t indice = 0) {
        Valeurs.resize(size_t(LireNombreTableauOuvert(f)));
        const bool parElements = formes && formes->Declaree(indice);
        for (E& e : Valeurs) {
            if (parElements)
                formes->LireElement(indice, f, TypeInfo<E>(), &e);
            else
                DeserialiserValeur(f, *TypeInfo<E>(), &e);
        }
    }
    template <class F>
    void Ecrire(F& f, TFormesDeclarees* = nullptr, int32_t = 0) {
        EcrireParametre(f, Argument());
    }
};
template <class C>
requires TObjetParametre<C*>::value struct TStockageArgument<C*> {
    C* Valeur = nullptr;
    C* Lu = nullptr;  // owned
    TStockageArgument() = default;
    TStockageArgument(const TStockageArgument&) = delete;
    // An object the method gave and that did not travel is freed too.
    ~TStockageArgument() {
        if (Valeur != Lu) LibererObjetParametre(Valeur);
        LibererObjetParametre(Lu);
    }
    C*& Argument() { return Valeur; }
    void Lier(TFormesDeclarees*, int32_t) {}
    template <class F>
    void Lire(F& f, TFormesDeclarees* = nullptr, int32_t = 0) {
        LireParametre(f, Lu);
        Valeur = Lu;
    }
    // An output object goes to the caller: written, then freed here.
    template <class F>
    void Ecrire(F& f, TFormesDeclarees* = nullptr, int32_t = 0) {
        EcrireParametre(f, Valeur);
        if (Valeur != Lu) LibererObjetParametre(Valeur);
        Valeur = nullptr;
    }
};

template <class C, class R, class... Args>
bool ExecuterSig(R (C::*fn)(Args...), const TMethodeDesc& m, IInterface* service, IFormatter& requete,
                 IFormatter& reponse, TFormesDeclarees* formes, TPoigneeAppel appel) {
    Ref<C> cible = Supports<C>(service);
    if (!cible) return false;
    // Around the reading too: a declared form may look a row up for the caller.
    const TCadreAppel cadre(appel);
    std::tuple<TStockageArgument<std::remove_cvref_t<Args>>...> valeurs;
    constexpr size_t N = sizeof...(Args);
    auto lier = [&]<size_t... I>(std::index_sequence<I...>) {
        (std::get<I>(valeurs).Lier(formes, int32_t(I)), ...);
    };
    if (formes) lier(std::make_index_sequence<N>{});
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((m.Parametres[I].Mode != TModeParametre::Out ? std::get<I>(valeurs).Lire(requete, formes, int32_t(I))
                                                      : void()),
         ...);
    }
    (std::make_index_sequence<N>{});
    auto ecrireSorties = [&]<size_t... I>(std::index_sequence<I...>) {
        ((m.Parametres[N - 1 - I].Mode == TModeParametre::Var ||
                  m.Parametres[N - 1 - I].Mode == TModeParametre::Out
              ? std::get<N - 1 - I>(valeurs).Ecrire(reponse, formes, int32_t(N - 1 - I))
              : void()),
         ...);
    };
    auto appeler = [&]() -> decltype(auto) {
        return std::apply([&](auto&... v) -> decltype(auto) { return (cible.get()->*fn)(v.Argument()...); },
                          valeurs);
    };
    if constexpr (std::is_void_v<R>) {
        appeler();
        ecrireSorties(std::make_index_sequence<N>{});
    } else {
        TStockageArgument<std::remove_cvref_t<R>> resultat;
        resultat.Lier(formes, TFormesDeclarees::cIndiceResultat);
        resultat.Argument() = appeler();
        if (m.Convention == TConventionAppel::Safecall)
            resultat.Ecrire(reponse, formes, TFormesDeclarees::cIndiceResultat);
        ecrireSorties(std::make_index_sequence<N>{});
        if (m.Convention == TConventionAppel::Stdcall)
            resultat.Ecrire(reponse, formes, TFormesDeclarees::cIndiceResultat);
    }
    if (m.Convention == TConventionAppel::Safecall) EcrireHResultNul(reponse);
    return true;
}

template <auto M>
bool ExecuterMethode(const TMethodeDesc& m, IInterface* service, IFormatter& requete, IFormatter& reponse,
                     TFormesDeclarees* formes, TPoigneeAppel appel) {
    return ExecuterSig(M, m, service, requete, reponse, formes, appel);
}
}  // namespace detail

// Parameter modes come from the signature: value, const reference (const), reference
// (var); a reference parameter whose name starts with "out " is an out parameter; a
// std::span<const T> is an open array. Methods are stdcall unless declared otherwise.
template <auto M, class... Noms>
TMethodeDesc DecrireMethode(TConventionAppel convention, const char* nom, Noms... noms) {
    TMethodeDesc m = detail::DecrireMethodeSig(M, nom, noms...);
    m.Executer = &detail::ExecuterMethode<M>;
    m.Convention = convention;
    return m;
}
template <auto M, class... Noms>
TMethodeDesc DecrireMethode(const char* nom, Noms... noms) {
    return DecrireMethode<M>(TConventionAppel::Stdcall, nom, noms...);
}

template <class I>
const TInterfaceDesc& DescInterface() {
    return orvDescInterface(static_cast<I*>(nullptr));
}

}  // namespace orv

// At namespace scope, next to the enum: its name and the names of its values in order.
#define ORV_ENUMERATION(E, ...)                                                    \
    constexpr const char* orvNomsEnumeration_##E[] = {__VA_ARGS__};                \
    constexpr auto orvInfoEnumeration(E*) {                                        \
        constexpr size_t n = sizeof(orvNomsEnumeration_##E) / sizeof(const char*); \
        ::orv::TInfoEnumeration<n> info{#E, {}};                                   \
        for (size_t i = 0; i < n; ++i) info.Noms[i] = orvNomsEnumeration_##E[i];   \
        return info;                                                               \
    }                                                                              \
    inline const ::orv::TypeDesc& orvTypeDesc(E*) {                                \
        static const ::orv::TypeDesc d = ::orv::DecrireEnumeration<E>();           \
        return d;                                                                  \
    }                                                                              \
    static_assert(true)

// At namespace scope, next to the record: its fields in order, by ORV_CHAMP(name).
#define ORV_RECORD(R, ...)                                                           \
    inline const ::orv::TypeDesc& orvTypeDesc(R*) {                                  \
        using Self = R;                                                              \
        static const ::orv::TypeDesc d = ::orv::DecrireRecord<R>(#R, {__VA_ARGS__}); \
        return d;                                                                    \
    }                                                                                \
    static_assert(true)
#define ORV_CHAMP(F) ::orv::DecrireChamp<&Self::F>(#F)

// At namespace scope, next to the interface: its parent's descriptor (or nullptr) and
// its methods in slot order, each by ORV_METHODE(name, "param1", "param2"...).
#define ORV_INTERFACE(I, Parent, ...)                                            \
    inline const ::orv::TInterfaceDesc& orvDescInterface(I*) {                   \
        using Self = I;                                                          \
        static const ::orv::TInterfaceDesc d{#I, I::IID, Parent, {__VA_ARGS__}}; \
        return d;                                                                \
    }                                                                            \
    static_assert(true)
#define ORV_METHODE(M, ...) ::orv::DecrireMethode<&Self::M>(#M __VA_OPT__(, ) __VA_ARGS__)
// The same, for a method of another calling convention (safecall, register).
#define ORV_METHODE_SAFECALL(M, ...) \
    ::orv::DecrireMethode<&Self::M>(::orv::TConventionAppel::Safecall, #M __VA_OPT__(, ) __VA_ARGS__)
#define ORV_METHODE_REGISTER(M, ...) \
    ::orv::DecrireMethode<&Self::M>(::orv::TConventionAppel::Register, #M __VA_OPT__(, ) __VA_ARGS__)

namespace orv {

// ---------------------------------------------------------------------------
// Published properties, declared beside ORV_CLASSE:
//     ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Nom, QString, 1), ORV_PROPRIETE(Objet, TMonObjet*, 2))
// A class-typed property is given as a pointer to its class, an interface-typed one as
// Ref<I>; any other type by its descriptor. The list of a class's published properties
// is its ancestors' then its own (TListeProprietesPubliees).
namespace detail {
template <class T>
struct TClassePointee {
    using type = void;
};
template <class C>
struct TClassePointee<C*> {
    using type = C;
};
}  // namespace detail

template <class T>
constexpr TProprieteDeclaree DeclarerPropriete(const char* nom, int32_t index, bool stocke = true) {
    using C = typename detail::TClassePointee<T>::type;
    if constexpr (!std::is_void_v<C>) {
        static_assert(ClasseDeclaree<C>, "a class-typed property names a declared class");
        return TProprieteDeclaree{nom, nullptr, &ClasseDe<C>, index, stocke};
    } else {
        static_assert(AvecTypeDesc<T>, "the property's type has no descriptor");
        return TProprieteDeclaree{nom, [] { return TypeInfo<T>(); }, nullptr, index, stocke};
    }
}
// A property of a type named by a descriptor of its own (TDateTime is a double in C++).
constexpr TProprieteDeclaree DeclarerProprieteDesc(const char* nom, TypeRef type, int32_t index,
                                                   bool stocke = true) {
    return TProprieteDeclaree{nom, type, nullptr, index, stocke};
}

}  // namespace orv

#define ORV_PROPRIETES_PUBLIEES(...)                                         \
public:                                                                      \
    using TClasseProprietes = TClasseDeclaree;                               \
    static ::orv::TProprietesDeclarees ProprietesPubliees() {                \
        static const ::orv::TProprieteDeclaree proprietes[] = {__VA_ARGS__}; \
        return proprietes;                                                   \
    }                                                                        \
                                                                             \
private:
// A property with its index specifier; ORV_PROPRIETE_SANS_INDEX for one without.
#define ORV_PROPRIETE(Nom, Type, Index) ::orv::DeclarerPropriete<Type>(#Nom, Index)
#define ORV_PROPRIETE_SANS_INDEX(Nom, Type) ::orv::DeclarerPropriete<Type>(#Nom, -1)
