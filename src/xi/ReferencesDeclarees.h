// A record's references to the rows of other tables, declared once beside the record:
//
//   ORV_REFERENCES(TypeStage, ORV_VERS(NumeroEtudiant, TXiEleve), ORV_VERS_OU_ZERO(NumeroEntreprise,
//   TXiEntreprise)); ORV_REFERENCES(TypeEleve, ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite),
//   ORV_DANS(Adresse));
//
// ORV_VERS: the field holds the number of a row of that table. ORV_VERS_OU_ZERO: the same,
// or 0 for none. ORV_DANS: the field is a sub-record whose own declaration says what it
// refers to. ORV_VERS_SELON: the field numbers a row of one of the tables, which a genre
// field of the record chooses.
// The tables a table is made with, the references its rows are checked against, the net
// forms' look-ups and the SQL tables' foreign keys are read from here; a record that
// declares nothing refers to nothing.
#pragma once

#include <cstddef>
#include <type_traits>

namespace orv {

template <class... X>
struct TTypesReferences {};

template <class... E>
struct TReferences {};

// The references of record R: TListe, a TReferences of ORV_VERS, ORV_DANS and ORV_VERS_SELON,
// which ORV_REFERENCES declares beside R (found by argument-dependent lookup, as a
// record's descriptor is).
template <class R>
struct TReferencesDe {
    using TListe = TReferences<>;
};
template <class R>
requires requires(R* ARecord) {
    orvReferencesDe(ARecord);
}
struct TReferencesDe<R> {
    using TListe = decltype(orvReferencesDe(static_cast<R*>(nullptr)));
};

namespace references {

template <class P>
struct TMembre;
template <class C, class T>
struct TMembre<T C::*> {
    using Classe = C;
    using Type = T;
};

}  // namespace references

template <auto M, class X, bool Z = false>
struct Vers {
    static constexpr auto Membre = M;
    using TTable = X;
    static constexpr bool ZeroPermis = Z;  // 0 stands for no row
};

template <auto M>
struct Dans {
    static constexpr auto Membre = M;
    using TRecord = typename references::TMembre<decltype(M)>::Type;
};

template <auto M, class... X>
struct VersSelon {
    static constexpr auto Membre = M;
};

namespace references {

template <class L, class M>
struct TJoindre;
template <class... X, class... Y>
struct TJoindre<TTypesReferences<X...>, TTypesReferences<Y...>> {
    using Type = TTypesReferences<X..., Y...>;
};

template <class... L>
struct TJoindreTout {
    using Type = TTypesReferences<>;
};
template <class L, class... M>
struct TJoindreTout<L, M...> {
    using Type = typename TJoindre<L, typename TJoindreTout<M...>::Type>::Type;
};

template <class X, class L>
struct TContient;
template <class X, class... Y>
struct TContient<X, TTypesReferences<Y...>> : std::bool_constant<(std::is_same_v<X, Y> || ...)> {};

// Each type once, in the order of its first appearance.
template <class L, class Vus = TTypesReferences<>>
struct TUniques {
    using Type = Vus;
};
template <class X, class... Y, class... V>
struct TUniques<TTypesReferences<X, Y...>, TTypesReferences<V...>> {
    using Type =
        typename std::conditional_t<TContient<X, TTypesReferences<V...>>::value,
                                    TUniques<TTypesReferences<Y...>, TTypesReferences<V...>>,
                                    TUniques<TTypesReferences<Y...>, TTypesReferences<V..., X>>>::Type;
};

template <class R>
struct TTablesDe;

template <class E>
struct TTablesEntree;
template <auto M, class X, bool Z>
struct TTablesEntree<Vers<M, X, Z>> {
    using Type = TTypesReferences<X>;
};
template <auto M>
struct TTablesEntree<Dans<M>> {
    using Type = typename TTablesDe<typename Dans<M>::TRecord>::Type;
};
template <auto M, class... X>
struct TTablesEntree<VersSelon<M, X...>> {
    using Type = TTypesReferences<X...>;
};

template <class L>
struct TTablesListe;
template <class... E>
struct TTablesListe<TReferences<E...>> {
    using Type = typename TJoindreTout<typename TTablesEntree<E>::Type...>::Type;
};

template <class R>
struct TTablesDe {
    using Type = typename TTablesListe<typename TReferencesDe<R>::TListe>::Type;
};

// The table that field M (a member pointer) of its record refers to by ORV_VERS; void when
// the record declares no such reference.
template <auto M, class L>
struct TTableDuChamp {
    using Type = void;
};
template <class E>
struct TTableDeVers {
    using Type = typename E::TTable;
};
template <auto M, class E, class... F>
struct TTableDuChamp<M, TReferences<E, F...>> {
    static constexpr bool Ici = [] {
        if constexpr (requires { typename E::TTable; } &&
                      std::is_same_v<std::remove_cv_t<decltype(E::Membre)>, std::remove_cv_t<decltype(M)>>)
            return E::Membre == M;
        else
            return false;
    }();
    using Type = typename std::conditional_t<Ici, TTableDeVers<E>, TTableDuChamp<M, TReferences<F...>>>::Type;
};

}  // namespace references

// Every table record R refers to, each once, in the order of the declaration.
template <class R>
using TTablesReferenceesPar = typename references::TUniques<typename references::TTablesDe<R>::Type>::Type;

// The table field M (&Record::Champ) refers to, as its record declares it.
template <auto M>
using TTableReferenceePar = typename references::TTableDuChamp<
    M, typename TReferencesDe<typename references::TMembre<decltype(M)>::Classe>::TListe>::Type;

// At namespace scope, next to the record and after its ORV_RECORD.
#define ORV_REFERENCES(R, ...)                          \
    struct orvReferences_##R {                          \
        using Self = R;                                 \
        using TListe = ::orv::TReferences<__VA_ARGS__>; \
    };                                                  \
    orvReferences_##R::TListe orvReferencesDe(R*)
#define ORV_VERS(F, X) ::orv::Vers<&Self::F, X>
#define ORV_VERS_OU_ZERO(F, X) ::orv::Vers<&Self::F, X, true>
#define ORV_DANS(F) ::orv::Dans<&Self::F>
#define ORV_VERS_SELON(F, ...) ::orv::VersSelon<&Self::F, __VA_ARGS__>

}  // namespace orv
