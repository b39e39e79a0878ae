// The typed layer of record tables: for a record type T, its article class TArticle<T>,
// keys declared in code (TCle), whose comparisons the compiler resolves, the typed index
// TIndexComparaison<T, Cle> and the typed table operations TXiTypee<T>.
//
//   using CleMatiere = TCle<Champ<&TypeCours::Matiere>, Desc<&TypeCours::Duree>>;
//   auto* index = table.CreerIndex<CleMatiere>(false);
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Locale.h"
#include "xi/ComparaisonsIndex.h"
#include "xi/IndexComparaison.h"
#include "xi/IndexComparaisonChamps.h"
#include "xi/IndexComparaisonImpl.h"
#include "xi/Xi.h"

namespace orv {

// The article class of record type T: header, then the record at its natural alignment.
// A record with managed fields (QString, QByteArray, dynamic arrays) lives as a C++
// object: built in place, copied by assignment, destroyed when its article goes; any
// other record moves as bytes.
template <class T>
struct TArticle : TArticleXi_ {
    static_assert(alignof(T) <= 16, "records are aligned on 16 bytes at most");
    static_assert(std::is_trivially_copyable_v<T> ||
                      (std::is_default_constructible_v<T> && std::is_copy_constructible_v<T> &&
                       std::is_copy_assignable_v<T>),
                  "records with managed fields are default-constructible and copyable");

    static constexpr bool kChampsGeres = !std::is_trivially_copyable_v<T>;

    static constexpr uint32_t kOffsetContenu =
        uint32_t((sizeof(TArticleXi_) + alignof(T) - 1) / alignof(T) * alignof(T));

    static void DecrireArticle(TypeDescriptionArticle& d) {
        if constexpr (AvecTypeDesc<T>) d.TypeInfo = ::orv::TypeInfo<T>();
        d.AFinaliser = kChampsGeres;
        d.DestructeurNecessaire = false;
        d.OffsetContenu = kOffsetContenu;
        d.TailleContenu = uint32_t(sizeof(T));
        if constexpr (kChampsGeres) {
            d.Copier = [](const void* source, void* destination) {
                *static_cast<T*>(destination) = *static_cast<const T*>(source);
            };
            d.Reinitialiser = [](void* record, bool vider) {
                static_cast<T*>(record)->~T();
                if (vider) ::new (record) T{};
            };
            d.Construire = [](void* record, const void* source) {
                if (source)
                    ::new (record) T(*static_cast<const T*>(source));
                else
                    ::new (record) T{};
            };
        } else {
            d.Copier = [](const void* source, void* destination) {
                std::memcpy(destination, source, sizeof(T));
            };
            d.Reinitialiser = [](void* record, bool vider) {
                if (vider) std::memset(record, 0, sizeof(T));
            };
        }
    }
    static TypeDescriptionArticle Description() {
        TypeDescriptionArticle d;
        DecrireArticle(d);
        return d;
    }
    static T& Contenu(TArticleXi_* a) {
        return *reinterpret_cast<T*>(reinterpret_cast<char*>(a) + kOffsetContenu);
    }
    static const T& Contenu(const TArticleXi_* a) {
        return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(a) + kOffsetContenu);
    }
};

// Comparison of one field value: -1, 0 or 1, the order of the fields named at run time
// (InfosChamps). Value types with their own order declare an overload found by
// argument-dependent lookup. Texts compare in the French collation, case ignored.
inline int32_t ComparerValeurs(const QString& a, const QString& b) {
    return AnsiCompareText(a, b);
}
inline int32_t ComparerValeurs(const QByteArray& a, const QByteArray& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
template <class E>
int32_t ComparerValeurs(const QList<E>& a, const QList<E>& b);
template <class E>
int32_t ComparerValeurs(const std::vector<E>& a, const std::vector<E>& b);

template <class V>
int32_t ComparerValeurs(const V& a, const V& b) {
    if constexpr (std::is_array_v<V>) {
        for (size_t i = 0; i < std::extent_v<V>; ++i)
            if (const int32_t c = ComparerValeurs(a[i], b[i])) return c;
        return 0;
    } else if constexpr (requires { a < b; }) {
        return a < b ? -1 : (b < a ? 1 : 0);
    } else {
        // Records without an order of their own: field by field, as their descriptor says.
        return ComparerValeurs(*TypeInfo<V>(), &a, &b);
    }
}

// Dynamic arrays: element by element, then the shorter first.
template <class A>
int32_t ComparerSequences(const A& a, const A& b) {
    const auto n = a.size() < b.size() ? a.size() : b.size();
    for (decltype(a.size()) i = 0; i < n; ++i)
        if (const int32_t c = ComparerValeurs(a[i], b[i])) return c;
    return a.size() < b.size() ? -1 : (b.size() < a.size() ? 1 : 0);
}
template <class E>
int32_t ComparerValeurs(const QList<E>& a, const QList<E>& b) {
    return ComparerSequences(a, b);
}
template <class E>
int32_t ComparerValeurs(const std::vector<E>& a, const std::vector<E>& b) {
    return ComparerSequences(a, b);
}

// Arrays indexed by an enumeration compare element by element.
template <class E, class V>
int32_t ComparerValeurs(const TTableauEnum<E, V>& a, const TTableauEnum<E, V>& b) {
    return ComparerValeurs(a.Valeurs, b.Valeurs);
}

// One key field, ascending (Champ) or descending (Desc; for a Boolean, True first).
template <auto Membre, bool Inverse = false>
struct Champ {
    template <class T>
    static int32_t Comparer(const T& a, const T& b) {
        const int32_t c = ComparerValeurs(a.*Membre, b.*Membre);
        return Inverse ? -c : c;
    }
    // An ascending text field orders its keys by sort prefix first.
    template <class T>
    static constexpr bool APrefixe =
        !Inverse && std::is_same_v<std::remove_cvref_t<decltype(std::declval<const T&>().*Membre)>, QString>;
    template <class T>
    static uint64_t Prefixe(const T& r) {
        return PrefixeTri(r.*Membre);
    }
    template <class T>
    static uint64_t PrefixeSuite(const T& r) {
        return PrefixeTriSuite(r.*Membre);
    }
    // A field of integers gives its key an unsigned code of BitsCode bits in the field's
    // order (see TCle::Code); BitsCode is 0 for any other field.
    template <class T>
    using TypeChamp = std::remove_cvref_t<decltype(std::declval<const T&>().*Membre)>;
    template <class T>
    static constexpr uint32_t BitsCode = std::is_same_v<TypeChamp<T>, bool> ? 1
                                         : std::is_integral_v<TypeChamp<T>>
                                             ? uint32_t(8 * sizeof(TypeChamp<T>))
                                             : 0;
    template <class T>
    static uint64_t Code(const T& r) {
        using V = TypeChamp<T>;
        constexpr uint32_t bits = BitsCode<T>;
        constexpr uint64_t masque = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
        uint64_t c;
        if constexpr (std::is_same_v<V, bool>)
            c = r.*Membre ? 1 : 0;
        else if constexpr (std::is_signed_v<V>)  // the sign bit flipped: negative values first
            c = uint64_t(std::make_unsigned_t<V>(r.*Membre)) ^ (uint64_t(1) << (bits - 1));
        else
            c = uint64_t(r.*Membre);
        return Inverse ? ~c & masque : c;
    }
    // The field's description among the top-level fields of T's descriptions.
    template <class T>
    static const TInfoChamp* InfoChamp(const TInfosChamps* infos) {
        if (!infos) return nullptr;
        alignas(T) static char zone[sizeof(T)];
        const T* r = reinterpret_cast<const T*>(zone);
        const int32_t offset = int32_t(reinterpret_cast<const char*>(&(r->*Membre)) - zone);
        for (const TInfoChamp* c : infos->GetListeChamps())
            if (!c->FParent && c->FOffset == offset) return c;
        return nullptr;
    }
};
template <auto Membre>
using Desc = Champ<Membre, true>;

// The bits of the code that a key field F gives records of T (Champ::BitsCode); 0 for a
// field of other values, or one of a kind of its own that gives none.
template <class F, class T>
inline constexpr uint32_t kBitsCodeChamp = [] {
    if constexpr (requires { F::template BitsCode<T>; })
        return uint32_t(F::template BitsCode<T>);
    else
        return uint32_t(0);
}();

// A key of fields declared in code, compared in order; nbChamps > 0 compares only the
// leading nbChamps fields.
template <class... Champs>
struct TCle {
    static constexpr int32_t NbChamps = int32_t(sizeof...(Champs));
    // The key's fields among T's descriptions; empty when one is not found.
    template <class T>
    static std::vector<const TInfoChamp*> InfosChamps(const TInfosChamps* infos) {
        std::vector<const TInfoChamp*> r{Champs::template InfoChamp<T>(infos)...};
        for (const TInfoChamp* c : r)
            if (!c) return {};
        return r;
    }
    using Premier = std::tuple_element_t<0, std::tuple<Champs...>>;
    // Keys whose first field has a sort prefix have that prefix.
    template <class T>
    static constexpr bool APrefixe = Premier::template APrefixe<T>;
    template <class T>
    static uint64_t Prefixe(const T& r) {
        return Premier::Prefixe(r);
    }
    // Whether the first field also gives the suite of its prefix (PrefixeTriSuite).
    template <class T>
    static constexpr bool ASuite = requires(const T& r) {
        Premier::template PrefixeSuite<T>(r);
    };
    template <class T>
    static uint64_t PrefixeSuite(const T& r) {
        return Premier::template PrefixeSuite<T>(r);
    }
    // Keys of integer fields that fit in 64 bits order their records as one unsigned code:
    // the fields' codes side by side, the first highest. Two records compare on all their
    // fields as their codes do.
    template <class T>
    static constexpr bool ACode = ((kBitsCodeChamp<Champs, T> > 0) && ...) &&
                                  (kBitsCodeChamp<Champs, T> + ...) <= 64;
    template <class T>
    static uint64_t Code(const T& r) {
        uint64_t c = 0;
        ((c = Decaler<kBitsCodeChamp<Champs, T>>(c) | Champs::Code(r)), ...);
        return c;
    }
    template <uint32_t Bits>
    static uint64_t Decaler(uint64_t c) {
        if constexpr (Bits >= 64)
            return 0;  // the only field: nothing before it
        else
            return c << Bits;
    }
    template <class T>
    static int32_t Comparer(const T& a, const T& b, int32_t nbChamps) {
        int32_t r = 0, i = 0;
        ((r == 0 && (nbChamps <= 0 || i++ < nbChamps) ? (r = Champs::Comparer(a, b), 0) : 0), ...);
        return r;
    }
};

// A key of T as the index's comparison over record addresses, resolved at compile time:
// the index algorithms are compiled for each key declared in code with its comparison
// inline (searches, appends and the sort of pending entries alike).
template <class T, class Cle>
struct TComparaisonDirecte {
    static constexpr bool kPrefixe = Cle::template APrefixe<T>;
    int32_t operator()(const void* a, const void* b, int32_t nbChamps) const {
        return Cle::Comparer(*static_cast<const T*>(a), *static_cast<const T*>(b), nbChamps);
    }
    // 0, none, for a key whose first field gives no prefix.
    uint64_t Prefixe(const void* r) const {
        if constexpr (kPrefixe)
            return Cle::Prefixe(*static_cast<const T*>(r));
        else
            return (void)r, 0;
    }
    uint64_t PrefixeSuite(const void* r) const {
        if constexpr (kPrefixe && Cle::template ASuite<T>)
            return Cle::template PrefixeSuite<T>(*static_cast<const T*>(r));
        else
            return (void)r, 0;
    }
    // A key of integer fields: the code its records sort by (TCle::Code).
    static constexpr bool kCode = Cle::template ACode<T>;
    uint64_t Code(const void* r) const { return Cle::template Code<T>(*static_cast<const T*>(r)); }
};

// Declaration routine of a Boolean field of T: in the index (unique or not) when the
// field is True and left out when False; reversed when inverse.
template <auto Membre>
struct TDeclChampBooleen {
    template <int32_t ValFaux, int32_t ValVrai, class R>
    static int32_t Decl(const void*, const void* record) {
        return static_cast<const R*>(record)->*Membre ? ValVrai : ValFaux;
    }
};
template <class R, auto Membre>
TypeDeclaration DeclIndexParChampBooleen(bool unique, bool inverse) {
    using D = TDeclChampBooleen<Membre>;
    constexpr int32_t H = cDeclHorsIndex, U = cDeclCleUnique, N = cDeclCleNonUnique;
    if (unique) return {inverse ? &D::template Decl<U, H, R> : &D::template Decl<H, U, R>, nullptr};
    return {inverse ? &D::template Decl<N, H, R> : &D::template Decl<H, N, R>, nullptr};
}

// The typed index. With a key declared in code (Cle) the index compares inline
// (TComparaisonDirecte); with Cle = void the comparison is chosen at run time (keys from
// field names, or a routine).
template <class T, class Cle>
struct TBaseIndexComparaison {
    using Type = TIndexComparaisonImpl<TComparaisonDirecte<T, Cle>>;
};
template <class T>
struct TBaseIndexComparaison<T, void> {
    using Type = TIndexComparaisonChamps;
};
template <class T, class Cle = void>
class TIndexComparaison : public TBaseIndexComparaison<T, Cle>::Type {
    using Base = typename TBaseIndexComparaison<T, Cle>::Type;
    ORV_CLASSE(TIndexComparaison, Base)

public:
    using Base::Base;
    // A key declared in code knows its fields when T has a descriptor.
    TIndexComparaison(TXi* xi, std::unique_ptr<TObjetIndex> objetPossede,
                      TypeDeclaration declaration) requires(!std::is_void_v<Cle>)
        : Base(xi, std::move(objetPossede), declaration) {
        if constexpr (AvecTypeDesc<T>) this->FChamps = Cle::template InfosChamps<T>(xi->GetInfosChamps());
    }
    using Base::ChercherPremier;
    using Base::ListeNumeros;
    using Base::ListeNumerosCle;
    using Base::NombreCle;
    using Base::Position;

    uint32_t ChercherPremier(const T& cle, int32_t nbChamps = 0) {
        return Base::ChercherPremier(&cle, nbChamps);
    }
    int32_t NombreCle(const T& cle, int32_t nbChamps = 0) { return Base::NombreCle(&cle, nbChamps); }
    std::vector<uint32_t> ListeNumerosCle(const T& cle, int32_t nbChamps = 0) {
        std::vector<uint32_t> r;
        Base::ListeNumerosCle(&cle, nbChamps, r);
        return r;
    }
    int32_t Position(const T& cle, int32_t nbChamps, bool& egal) {
        return Base::Position(&cle, nbChamps, egal);
    }
    std::vector<uint32_t> ListeNumeros() {
        std::vector<uint32_t> r;
        Base::ListeNumeros(r);
        return r;
    }
};

// Typed walk: the walk with the current article's record (the empty article once the
// number is not live).
template <class T>
struct TypeParcoursIndexType : TypeParcoursIndex {
    const T& Article() const {
        return TArticle<T>::Contenu(Xi->GetPointeurArticle(Numero, TModeArticleAbsent::Vide));
    }
};

// Typed operations of a table of T over a table base (TXi, or a derived table class).
template <class T, class TBase = TXi>
class TXiTypee : public TBase {
    ORV_CLASSE(TXiTypee, TBase)
public:
    using TArticleType = TArticle<T>;

    TXiTypee() : TBase(TArticleType::Description()) {}

    using TBase::EssayerLireArticle;
    using TBase::Inserer;
    using TBase::Modifier;

    uint32_t Inserer(const T& record) { return TBase::Inserer(&record); }
    bool Modifier(uint32_t n, const T& record) { return TBase::Modifier(n, &record); }
    // Copies article n; raises EExceptionArticleInexistant when n is not live.
    void LireArticle(uint32_t n, T& record) const { record = Contenu(n, TModeArticleAbsent::Exception); }
    bool EssayerLireArticle(uint32_t n, T& record) const { return TBase::EssayerLireArticle(n, &record); }
    // The stored record n, read-only; when not live, what the mode says.
    const T* GetPointeurArticle(uint32_t n, TModeArticleAbsent mode) const {
        const TArticleXi_* a = TBase::GetPointeurArticle(n, mode);
        return a ? &TArticleType::Contenu(a) : nullptr;
    }
    const T* GetPointeurArticleExistant(uint32_t n) const {
        return GetPointeurArticle(n, TModeArticleAbsent::Exception);
    }
    bool TrouverPointeurArticle(uint32_t n, const T*& pointeur) const {
        pointeur = GetPointeurArticle(n, TModeArticleAbsent::Nul);
        return pointeur != nullptr;
    }

    void InitialiserArticle(void* record) override { RemplirValeursParDefaut(*static_cast<T*>(record)); }
    // Defaults of a new article: a fresh record (all zero) unless a table says otherwise.
    virtual void RemplirValeursParDefaut(T& record) {
        if constexpr (TArticleType::kChampsGeres)
            record = T{};
        else
            std::memset(static_cast<void*>(&record), 0, sizeof(T));
    }

    // An index on a key declared in code, created while the table is empty.
    template <class Cle>
    TIndexComparaison<T, Cle>* CreerIndex(bool unique) {
        return this->template CreerHook<TIndexComparaison<T, Cle>>(nullptr, DeclIndexSansFiltre(unique));
    }
    // The same with a declaration routine (a filter) and the object it uses, if any.
    template <class Cle>
    TIndexComparaison<T, Cle>* CreerIndex(TypeDeclaration declaration,
                                          std::unique_ptr<TObjetIndex> objetPossede = nullptr) {
        return this->template CreerHook<TIndexComparaison<T, Cle>>(std::move(objetPossede), declaration);
    }
    // An index on fields named at run time ("a", "a.b", "t[V1]"; "!" before a name sorts
    // that field descending). Raises EExceptionErreurCreationIndex naming a field that
    // does not exist or has no order; nothing is created then.
    TIndexComparaison<T>* CreerIndex(bool unique, const QStringList& noms) {
        return CreerIndex(noms, DeclIndexSansFiltre(unique));
    }
    TIndexComparaison<T>* CreerIndex(const QStringList& noms, TypeDeclaration declaration,
                                     std::unique_ptr<TObjetIndex> objetPossede = nullptr) {
        auto comparateur = TIndexComparaisonChamps::Comparateur(this, noms);
        return this->template CreerHook<TIndexComparaison<T>>(std::move(objetPossede), declaration,
                                                              std::move(comparateur));
    }

private:
    const T& Contenu(uint32_t n, TModeArticleAbsent mode) const {
        return TArticleType::Contenu(TBase::GetPointeurArticle(n, mode));
    }
};

}  // namespace orv
