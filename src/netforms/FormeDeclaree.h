// A plain table's net form from one declaration. A record and its net record are two
// structs whose fields have their own names and order; the correspondence beside the net
// record pairs them, field by field; the table a reference names is the one the record
// declares for its field (ORV_REFERENCES, xi/ReferencesDeclarees.h):
//
//   template <> struct TCorrespondance<TypeStage, TypeNetStage> {
//       static constexpr auto Champs = Liste(
//           Copie(&TypeStage::Ident, &TypeNetStage::Ident),
//           Reference<&TypeStage::NumeroEtudiant>(&TypeNetStage::NumeroEtudiant, cPeutEtreZero),
//           Copie(&TypeStage::Sujet, &TypeNetStage::Sujet));
//       static TDescriptionSQLDeclaree SQL();  // optional: the SQL table's names and widths
//   };
//   ORV_FORME_DECLAREE(TNetStage, TypeStage, TypeNetStage);
//
// Both conversions, the tables the read looks up (DeclarerLecture), the SQL column kinds,
// foreign-key targets and the SQL row all follow from it. A form with conversion logic of
// its own derives from TFormeDeclaree and overrides what it must, or stays hand-written.
#pragma once

#include <QString>
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/schema/BaseXiOV.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LotImageNet.h"
#include "netforms/NetXiOV.h"
#include "xi/ReferencesDeclarees.h"

namespace orv {

// The correspondence of record A and net record N: specialised beside N, with a static
// constexpr Champs (a Liste of entries that covers every field of N once) and optionally
// a static SQL().
template <class A, class N>
struct TCorrespondance;

namespace forme {

template <class M>
struct TMembre;
template <class C, class T>
struct TMembre<T C::*> {
    using Classe = C;
    using Type = T;
};

// A field reached through members M..., from the record of the first. A member and the
// rest of the path, not a std::tuple walked by std::apply: one small function per step is
// all a path costs to compile.
template <class... M>
struct TChemin;
template <class P>
struct TChemin<P> {
    P Membre;

    using TRacine = typename TMembre<P>::Classe;
    using TFeuille = typename TMembre<P>::Type;

    template <class R>
    constexpr auto& operator()(R& ARecord) const {
        return ARecord.*Membre;
    }
};
template <class P, class... Q>
struct TChemin<P, Q...> {
    P Membre;
    TChemin<Q...> Suite;

    using TRacine = typename TMembre<P>::Classe;
    using TFeuille = typename TChemin<Q...>::TFeuille;

    template <class R>
    constexpr auto& operator()(R& ARecord) const {
        return Suite(ARecord.*Membre);
    }
};

template <class P>
constexpr auto EnChemin(P AChemin) {
    if constexpr (std::is_member_object_pointer_v<P>)
        return TChemin<P>{AChemin};
    else
        return AChemin;
}

// The byte offset of the field AChemin reaches in record R.
template <class R, class C>
uint32_t DecalageDe(const C& AChemin) {
    static const R modele{};
    return uint32_t(reinterpret_cast<const char*>(&AChemin(modele)) - reinterpret_cast<const char*>(&modele));
}

// --- entries ---

template <class CA, class CN>
struct TCopie {
    CA Article;
    CN Net;
};

// How a reference reads, as NumeroDepuisIdent and IdentDepuisNumero take it.
struct TOptionsReference {
    bool ZeroManquant = false;  // a zero reference is reported like a missing one
    bool AvecDefaut = false;    // a missing one reads 0 without error
};

template <class X, class CA, class CN>
struct TRef {
    CA Article;
    CN Net;
    TOptionsReference Options;   // on read
    TOptionsReference Ecriture;  // on write
};

template <class CA, class CN>
struct TImbrique {
    CA Article;
    CN Net;
};

// One value of a genre and the table a reference of that genre names.
template <auto V, class X>
struct TGenreTable {
    static constexpr auto Valeur = V;
    using TTable = X;
};

// A reference whose table the record's field Genre chooses among G...
template <class CG, class CA, class CN, class... G>
struct TRefSelon {
    CG Genre;
    CA Article;
    CN Net;
    TOptionsReference Options;
};

// A table the read looks values up in besides those the references name.
template <class X>
struct TConsulte {
    using TTable = X;
};

template <class T>
struct EstEntree : std::false_type {};
template <class CA, class CN>
struct EstEntree<TCopie<CA, CN>> : std::true_type {};
template <class X, class CA, class CN>
struct EstEntree<TRef<X, CA, CN>> : std::true_type {};
template <class CG, class CA, class CN, class... G>
struct EstEntree<TRefSelon<CG, CA, CN, G...>> : std::true_type {};
template <class CA, class CN>
struct EstEntree<TImbrique<CA, CN>> : std::true_type {};
template <class X>
struct EstEntree<TConsulte<X>> : std::true_type {};

// What one walk over the entries keeps from record to record: the referenced tables, in
// the order the walk meets the references (the same each time).
struct TEtatConversion {
    std::vector<TTableReferencee> Tables;
    bool Trouvees = false;
};

// One walk: AVersArticle converts ANet into AArticle (moving texts when ADeplacer), else
// AArticle into ANet.
struct TParcours {
    TBaseXiOV* Base;
    TEtatConversion& Etat;
    size_t Rang = 0;  // of the next reference
    Ref<IResultat>& Erreur;
    TXiClientServeur_* Appelante;
    uint64_t Serie;

    // Inline, as it runs for each reference of each record; finding the table, on the
    // first walk only, stays out of the way.
    template <class X>
    [[gnu::always_inline]] TTableReferencee& Table() {
        if (!Etat.Trouvees) [[unlikely]]
            Trouver(Base ? Base->template Objet<X>() : nullptr);
        return Etat.Tables[Rang++];
    }

private:
    [[gnu::noinline]] void Trouver(TXiClientServeur_* ATable) { Etat.Tables.emplace_back(ATable); }
};

}  // namespace forme

// --- declaring the entries ---

inline constexpr forme::TOptionsReference cPeutEtreZero{false, false};
inline constexpr forme::TOptionsReference cRequise{true, false};
// A missing reference, or a zero one, reads 0 and reports nothing.
inline constexpr forme::TOptionsReference cSansErreur{false, true};
// cRequise, with a missing one read 0 without error: as cSansErreur, written separately
// where the form said so, since the two resolve the same.
inline constexpr forme::TOptionsReference cRequiseSansErreur{true, true};

template <class P, class... M>
constexpr forme::TChemin<P, M...> Chemin(P AMembre, M... ASuite) {
    if constexpr (sizeof...(M) == 0)
        return {AMembre};
    else
        return {AMembre, Chemin(ASuite...)};
}

template <class CA, class CN>
constexpr auto Copie(CA AArticle, CN ANet) {
    return forme::TCopie<decltype(forme::EnChemin(AArticle)), decltype(forme::EnChemin(ANet))>{
        forme::EnChemin(AArticle), forme::EnChemin(ANet)};
}

namespace forme {
template <class X, class CA, class CN>
constexpr auto FaireReference(CA AArticle, CN ANet, TOptionsReference ALecture, TOptionsReference AEcriture) {
    return TRef<X, decltype(EnChemin(AArticle)), decltype(EnChemin(ANet))>{EnChemin(AArticle), EnChemin(ANet),
                                                                           ALecture, AEcriture};
}
// Whether the record path C starts from declares references.
template <class C>
constexpr bool DeclareSesReferences() {
    if constexpr (requires { typename C::TRacine; })
        return !std::is_same_v<typename TReferencesDe<typename C::TRacine>::TListe, TReferences<>>;
    else
        return false;
}
}  // namespace forme

// Reference<TXiY>(&A::Champ, &N::Champ, options), naming the table here: only for a
// record that declares no references (a test's own); a record that declares them is
// read by Reference<&A::Champ> below, so that the table is written once.
template <class X, class CA, class CN>
constexpr auto Reference(CA AArticle, CN ANet, forme::TOptionsReference AOptions) {
    static_assert(!forme::DeclareSesReferences<decltype(forme::EnChemin(AArticle))>(),
                  "the record declares its references: Reference<&A::Champ>(&N::Champ, ...)");
    return forme::FaireReference<X>(AArticle, ANet, AOptions, AOptions);
}
// A reference read with ALecture and written with AEcriture: a form that lets a missing
// row read 0 but reports one it would write.
template <class X, class CA, class CN>
constexpr auto Reference(CA AArticle, CN ANet, forme::TOptionsReference ALecture,
                         forme::TOptionsReference AEcriture) {
    static_assert(!forme::DeclareSesReferences<decltype(forme::EnChemin(AArticle))>(),
                  "the record declares its references: Reference<&A::Champ>(&N::Champ, ...)");
    return forme::FaireReference<X>(AArticle, ANet, ALecture, AEcriture);
}

// Reference<&A::Champ>(&N::Champ, options): a reference to the table that record A
// declares for that field (ORV_REFERENCES); Reference<&A::Sous, &S::Champ>(…) reaches the
// field through sub-record Sous, whose own declaration names the table.
namespace forme {
template <auto... M>
constexpr auto CheminDe() {
    if constexpr (sizeof...(M) == 1)
        return EnChemin(M...);
    else
        return Chemin(M...);
}
template <auto... M>
struct TDernier;
template <auto M>
struct TDernier<M> {
    using TTable = TTableReferenceePar<M>;
};
template <auto M, auto N, auto... S>
struct TDernier<M, N, S...> : TDernier<N, S...> {};
template <auto... M>
using TTableDeclaree = typename TDernier<M...>::TTable;
}  // namespace forme

template <auto M, auto... S, class CN>
constexpr auto Reference(CN ANet, forme::TOptionsReference AOptions) {
    using X = forme::TTableDeclaree<M, S...>;
    static_assert(!std::is_void_v<X>, "the record declares no reference on this field (ORV_REFERENCES)");
    return forme::FaireReference<X>(forme::CheminDe<M, S...>(), ANet, AOptions, AOptions);
}
template <auto M, auto... S, class CN>
constexpr auto Reference(CN ANet, forme::TOptionsReference ALecture, forme::TOptionsReference AEcriture) {
    using X = forme::TTableDeclaree<M, S...>;
    static_assert(!std::is_void_v<X>, "the record declares no reference on this field (ORV_REFERENCES)");
    return forme::FaireReference<X>(forme::CheminDe<M, S...>(), ANet, ALecture, AEcriture);
}

// Genre<V, TXiY>(): where the genre is V, the reference names a row of TXiY.
template <auto V, class X>
constexpr forme::TGenreTable<V, X> Genre() {
    return {};
}

// A reference to the table that the record's field AGenre names, by the genres G...
// (Genre<V, TXiY>); a genre none of them names reads and writes 0, with no error. The
// genre is read from the record: on read, its entry comes before this one.
template <class... G, class CG, class CA, class CN>
constexpr auto ReferenceSelon(CG AGenre, CA AArticle, CN ANet, forme::TOptionsReference AOptions, G...) {
    return forme::TRefSelon<decltype(forme::EnChemin(AGenre)), decltype(forme::EnChemin(AArticle)),
                            decltype(forme::EnChemin(ANet)), G...>{
        forme::EnChemin(AGenre), forme::EnChemin(AArticle), forme::EnChemin(ANet), AOptions};
}

template <class CA, class CN>
constexpr auto Imbrique(CA AArticle, CN ANet) {
    return forme::TImbrique<decltype(forme::EnChemin(AArticle)), decltype(forme::EnChemin(ANet))>{
        forme::EnChemin(AArticle), forme::EnChemin(ANet)};
}

template <class X>
constexpr forme::TConsulte<X> Consulte() {
    return {};
}

// A net field with no counterpart in the record: written AValeur, passed over on read
// (a flag the record no longer keeps).
namespace forme {
template <class CN, class V>
struct TConstante {
    CN Net;
    V Valeur;
};
template <class CN, class V>
struct EstEntree<TConstante<CN, V>> : std::true_type {};
}  // namespace forme

template <class CN, class V>
constexpr auto Constante(CN ANet, V AValeur) {
    return forme::TConstante<decltype(forme::EnChemin(ANet)), V>{forme::EnChemin(ANet), AValeur};
}

// A field whose net form is of another type: AVersArticle and AVersNet (plain functions,
// value in, value out) convert it each way (a set that travels as the list of its members).
namespace forme {
template <auto AVersArticle, auto AVersNet, class CA, class CN>
struct TConvertit {
    static constexpr auto VersArticle = AVersArticle;
    static constexpr auto VersNet = AVersNet;
    CA Article;
    CN Net;
};
template <auto VA, auto VN, class CA, class CN>
struct EstEntree<TConvertit<VA, VN, CA, CN>> : std::true_type {};
template <class T>
struct EstConvertit : std::false_type {};
template <auto VA, auto VN, class CA, class CN>
struct EstConvertit<TConvertit<VA, VN, CA, CN>> : std::true_type {};
}  // namespace forme

template <auto AVersArticle, auto AVersNet, class CA, class CN>
constexpr auto Convertit(CA AArticle, CN ANet) {
    return forme::TConvertit<AVersArticle, AVersNet, decltype(forme::EnChemin(AArticle)),
                             decltype(forme::EnChemin(ANet))>{forme::EnChemin(AArticle),
                                                              forme::EnChemin(ANet)};
}

// --- the list of entries ---

namespace forme {
// A list of entries derives from one of these per entry, so that reaching the I-th is one
// overload match; a std::tuple's constructors and std::apply cost more to compile than
// the walks themselves.
template <size_t I, class E>
struct TEntreeListe {
    E Entree;
};
template <class S, class... E>
struct TListe;
template <size_t... I, class... E>
struct TListe<std::index_sequence<I...>, E...> : TEntreeListe<I, E>... {
    // AFaire(entry) for each entry, in order.
    template <class F>
    constexpr void PourChacune(F&& AFaire) const {
        (AFaire(static_cast<const TEntreeListe<I, E>&>(*this).Entree), ...);
    }
};
template <class... E>
using TListeDe = TListe<std::make_index_sequence<sizeof...(E)>, E...>;

template <size_t I, class E>
constexpr const E& EntreeDe(const TEntreeListe<I, E>& AListe) {
    return AListe.Entree;
}

template <size_t... I, class... E, size_t... J, class... F>
constexpr auto JoindreDeux(const TListe<std::index_sequence<I...>, E...>& AUne,
                           const TListe<std::index_sequence<J...>, F...>& AAutre) {
    return TListeDe<E..., F...>{{EntreeDe<I>(AUne)}..., {EntreeDe<J>(AAutre)}...};
}
}  // namespace forme

template <class... E>
constexpr forme::TListeDe<E...> Liste(E... AEntrees) {
    static_assert((forme::EstEntree<E>::value && ...),
                  "an entry is a Copie, Reference, ReferenceSelon, Imbrique, Consulte or Constante");
    return {{AEntrees}...};
}

// The entries of the lists one after the other.
template <class L, class L2, class... M>
constexpr auto Joindre(const L& APremiere, const L2& ASeconde, const M&... ASuite) {
    if constexpr (sizeof...(M) == 0)
        return forme::JoindreDeux(APremiere, ASeconde);
    else
        return Joindre(forme::JoindreDeux(APremiere, ASeconde), ASuite...);
}

// Ignore(&N::Champ): a Constante of the field type's empty (value-initialised) value: for
// a field a layout keeps for its size alone, written as zeros, or one an older layout
// carried that reading drops.
template <class CN>
constexpr auto Ignore(CN ANet) {
    using T = typename decltype(forme::EnChemin(ANet))::TFeuille;
    return Constante(ANet, T{});
}

// --- the SQL table: names, widths and not-null as data; kinds and targets derived ---

namespace forme {

// One column: the net field it shows and how its value is written.
struct TColonneDeclaree {
    const char16_t* Nom;
    uint32_t Decalage;        // of the net field in the net record
    TypeColonneSQLNet Genre;  // Cardinal turns Reference where a reference lands
    int32_t Taille = 0;       // Chaine only
    bool NonNul = false;
    void (*Remplir)(TStructureChamp& AChamp, const void* AValeur, void (*ATexte)()) = nullptr;
    void (*Texte)() = nullptr;  // the text function of a column shown as text, erased
    bool NombreSeul = false;    // stays Cardinal where a reference lands (0 is 0, not NULL)
    // A column shown as text of a field of at most 8 bytes, each of them part of its
    // value: the text depends on those bytes alone, and a script keeps each value's.
    uint8_t OctetsTexte = 0;
    bool SansBorne = false;   // Chaine: a QString field, which the base does not bound
    bool VideEnNull = false;  // Chaine: an empty text is NULL (TStructureChampChaine::SetVideEnNull)
};

template <class T>
constexpr TypeColonneSQLNet GenreDeType() {
    if constexpr (std::is_same_v<T, QString> || requires(const T& t) { t.VersChaine(); })
        return TypeColonneSQLNet::Chaine;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return TypeColonneSQLNet::Cardinal;
    else if constexpr (std::is_same_v<T, int32_t>)
        return TypeColonneSQLNet::Integer;
    else if constexpr (std::is_same_v<T, int64_t>)
        return TypeColonneSQLNet::Int64;
    else if constexpr (std::is_same_v<T, double>)
        return TypeColonneSQLNet::Double;
    else if constexpr (std::is_same_v<T, bool>)
        return TypeColonneSQLNet::Booleen;
    else if constexpr (std::is_same_v<T, TypeDomaine>)
        return TypeColonneSQLNet::Domaine;
    else if constexpr (std::is_same_v<T, TypeEnsembleInteger>)
        return TypeColonneSQLNet::EnsembleInteger;
    else
        static_assert(sizeof(T) == 0, "no SQL column kind for this field's type: show it as text");
}

template <class T>
void RemplirValeur(TStructureChamp& AChamp, const void* AValeur, void (*)()) {
    if constexpr (requires(const T& t) { t.VersChaine(); })  // a short string of a fixed capacity
        AChamp.SetValeur(static_cast<const T*>(AValeur)->VersChaine());
    else
        AChamp.SetValeur(*static_cast<const T*>(AValeur));
}

template <class T, class F>
void RemplirTexte(TStructureChamp& AChamp, const void* AValeur, void (*ATexte)()) {
    AChamp.SetValeur(QString(reinterpret_cast<F>(ATexte)(*static_cast<const T*>(AValeur))));
}

}  // namespace forme

// The SQL table of a declared form. The foreign keys name their column; the table each
// points at is the one the column's reference names.
struct TDescriptionSQLDeclaree {
    struct TCle {
        const char16_t* Nom;
        const char16_t* Colonne;
    };
    const char16_t* Table;
    std::vector<forme::TColonneDeclaree> Colonnes;
    std::vector<TCle> ClesEtrangeres = {};
    std::vector<TIndexSQLNet> Index = {};
    QString ClePrimaire = {};
};

// A column of net field AChamp (a member or a Chemin from the net record N), of the kind
// its type gives (a short string is a Chaine of its text): a date (TDateTime is a double)
// and a colour (TColor an int32_t) say so.
template <class N, class C>
forme::TColonneDeclaree Colonne(const char16_t* ANom, C AChamp, int32_t ATaille = 0, bool ANonNul = false) {
    const auto chemin = forme::EnChemin(AChamp);
    using T = std::remove_cvref_t<decltype(chemin(std::declval<N&>()))>;
    forme::TColonneDeclaree c{ANom,
                              forme::DecalageDe<N>(chemin),
                              forme::GenreDeType<T>(),
                              ATaille,
                              ANonNul,
                              &forme::RemplirValeur<T>,
                              nullptr};
    // A short string is bounded by its capacity; a QString by nothing.
    c.SansBorne = std::is_same_v<T, QString>;
    return c;
}
// The same for an optional identifier under a unique index: no identifier is NULL, not
// an empty text, so that rows without one do not collide.
template <class N, class C>
forme::TColonneDeclaree ColonneVideEnNull(const char16_t* ANom, C AChamp, int32_t ATaille) {
    forme::TColonneDeclaree c = Colonne<N>(ANom, AChamp, ATaille);
    c.VideEnNull = true;
    return c;
}
template <class N, class C>
forme::TColonneDeclaree ColonneDate(const char16_t* ANom, C AChamp, bool ANonNul = false) {
    forme::TColonneDeclaree c = Colonne<N>(ANom, AChamp, 0, ANonNul);
    c.Genre = TypeColonneSQLNet::Date;
    return c;
}
template <class N, class C>
forme::TColonneDeclaree ColonneCouleur(const char16_t* ANom, C AChamp, bool ANonNul = false) {
    forme::TColonneDeclaree c = Colonne<N>(ANom, AChamp, 0, ANonNul);
    c.Genre = TypeColonneSQLNet::Couleur;
    return c;
}
// A number column on a reference that the SQL table shows as a plain Cardinal: a missing
// row is 0 there, not NULL.
template <class N, class C>
forme::TColonneDeclaree ColonneNombre(const char16_t* ANom, C AChamp, bool ANonNul = false) {
    forme::TColonneDeclaree c = Colonne<N>(ANom, AChamp, 0, ANonNul);
    c.NombreSeul = true;
    return c;
}
// A column of ATaille characters holding ATexte of the field (an enumeration's text).
template <class N, class C, class R, class P>
forme::TColonneDeclaree ColonneTexte(const char16_t* ANom, C AChamp, int32_t ATaille, R (*ATexte)(P),
                                     bool ANonNul = false) {
    const auto chemin = forme::EnChemin(AChamp);
    using T = std::remove_cvref_t<decltype(chemin(std::declval<N&>()))>;
    forme::TColonneDeclaree c{
        ANom,    forme::DecalageDe<N>(chemin),      TypeColonneSQLNet::Chaine,           ATaille,
        ANonNul, &forme::RemplirTexte<T, R (*)(P)>, reinterpret_cast<void (*)()>(ATexte)};
    if constexpr (sizeof(T) <= 8 && (std::has_unique_object_representations_v<T> || std::is_same_v<T, bool>))
        c.OctetsTexte = uint8_t(sizeof(T));
    return c;
}

// --- an array field's columns ---

namespace forme {
// The permanent name APrefixe followed by ARang, for a column a declaration makes up.
const char16_t* NomColonneIndexee(const char16_t* APrefixe, int32_t ARang);
}  // namespace forme

// One column per element of the array net field AChamp, named APrefixe1, APrefixe2, … in
// the array's order, of the kind its element type gives.
template <class N, class C>
std::vector<forme::TColonneDeclaree> ColonnesTableau(const char16_t* APrefixe, C AChamp) {
    const auto chemin = forme::EnChemin(AChamp);
    using T = std::remove_cvref_t<decltype(chemin(std::declval<N&>()))>;
    using E = std::remove_cvref_t<decltype(std::declval<T&>()[0])>;
    const uint32_t debut = forme::DecalageDe<N>(chemin);
    std::vector<forme::TColonneDeclaree> r;
    for (size_t k = 0; k < std::tuple_size_v<T>; ++k)
        r.push_back({forme::NomColonneIndexee(APrefixe, int32_t(k + 1)), debut + uint32_t(k * sizeof(E)),
                     forme::GenreDeType<E>(), 0, false, &forme::RemplirValeur<E>, nullptr});
    return r;
}

namespace forme {

// --- the walks over a correspondence ---

template <class T>
struct EstCopie : std::false_type {};
template <class CA, class CN>
struct EstCopie<TCopie<CA, CN>> : std::true_type {};
template <class T>
struct EstRef : std::false_type {};
template <class X, class CA, class CN>
struct EstRef<TRef<X, CA, CN>> : std::true_type {
    using Table = X;
};
template <class T>
struct EstRefSelon : std::false_type {};
template <class CG, class CA, class CN, class... G>
struct EstRefSelon<TRefSelon<CG, CA, CN, G...>> : std::true_type {
    // Each genre's table, in the walk's order, and the number of the one AGenre names
    // (the first where several would); none: 0.
    template <class P, class V>
    static uint32_t Resoudre(P& AParcours, const V& AGenre, uint32_t AValeur,
                             const TOptionsReference& AOptions, bool AVersArticle) {
        uint32_t r = 0;
        bool trouve = false;
        (
            [&] {
                // Every genre's table is met on every walk, so the walk keeps its order.
                TTableReferencee& t = AParcours.template Table<typename G::TTable>();
                if (trouve || AGenre != G::Valeur) return;
                trouve = true;
                r = AVersArticle
                        ? NumeroDepuisIdent(t, AParcours.Serie, AValeur, AOptions.ZeroManquant, 0,
                                            AOptions.AvecDefaut, AParcours.Erreur, AParcours.Appelante)
                        : IdentDepuisNumero(t.Table(), AValeur, AOptions.ZeroManquant, 0, AOptions.AvecDefaut,
                                            AParcours.Erreur, AParcours.Appelante);
            }(),
            ...);
        return r;
    }
    template <class B>
    static void Tables(B& ABase, std::vector<const void*>& ATables) {
        (
            [&] {
                const void* t = ABase.template Objet<typename G::TTable>();
                if (t && std::find(ATables.begin(), ATables.end(), t) == ATables.end()) ATables.push_back(t);
            }(),
            ...);
    }
};
template <class T>
struct EstImbrique : std::false_type {};
template <class CA, class CN>
struct EstImbrique<TImbrique<CA, CN>> : std::true_type {};
template <class T>
struct EstConstante : std::false_type {};
template <class CN, class V>
struct EstConstante<TConstante<CN, V>> : std::true_type {};

template <class A, class N>
constexpr const auto& ChampsDe() {
    return TCorrespondance<A, N>::Champs;
}

// Each entry of a correspondence as a constant of its own: the conversions walk these, so
// that the paths and options fold into the code instead of being read for each record.
template <class A, class N, size_t I>
inline constexpr auto cEntree = EntreeDe<I>(TCorrespondance<A, N>::Champs);

template <class A, class N, class F, size_t... I, class... E>
[[gnu::always_inline]] inline void PourChaqueEntree(F& AFaire,
                                                    const TListe<std::index_sequence<I...>, E...>&) {
    (AFaire(cEntree<A, N, I>), ...);
}
template <class A, class N, class F>
[[gnu::always_inline]] inline void PourChaqueEntree(F&& AFaire) {
    PourChaqueEntree<A, N>(AFaire, TCorrespondance<A, N>::Champs);
}

template <class D, class S>
void Affecter(D& ADestination, S&& ASource) {
    // A short string of an older form is read into a text, or into a short string of
    // another kind.
    if constexpr (std::is_same_v<D, QString> && requires { ASource.VersChaine(); })
        ADestination = ASource.VersChaine();
    else if constexpr (!std::is_assignable_v<D&, S&&> && requires { D(ASource.VersChaine()); })
        ADestination = D(ASource.VersChaine());
    else if constexpr (std::is_class_v<D>)
        ADestination = std::forward<S>(ASource);
    else
        ADestination = static_cast<D>(ASource);
}

// ANet into AArticle; texts moved out of ANet when ADeplacer.
template <bool ADeplacer, class A, class N, class NR>
void ConvertirVersArticle(TParcours& AParcours, NR& ANet, A& AArticle) {
    PourChaqueEntree<A, N>([&](const auto& AEntree) {
        using E = std::remove_cvref_t<decltype(AEntree)>;
        if constexpr (EstCopie<E>::value) {
            if constexpr (ADeplacer)
                Affecter(AEntree.Article(AArticle), std::move(AEntree.Net(ANet)));
            else
                Affecter(AEntree.Article(AArticle), AEntree.Net(ANet));
        } else if constexpr (EstRef<E>::value) {
            TTableReferencee& t = AParcours.template Table<typename EstRef<E>::Table>();
            AEntree.Article(AArticle) =
                NumeroDepuisIdent(t, AParcours.Serie, AEntree.Net(ANet), AEntree.Options.ZeroManquant, 0,
                                  AEntree.Options.AvecDefaut, AParcours.Erreur, AParcours.Appelante);
        } else if constexpr (EstRefSelon<E>::value) {
            AEntree.Article(AArticle) = EstRefSelon<E>::Resoudre(AParcours, AEntree.Genre(AArticle),
                                                                 AEntree.Net(ANet), AEntree.Options, true);
        } else if constexpr (EstImbrique<E>::value) {
            using SA = std::remove_cvref_t<decltype(AEntree.Article(AArticle))>;
            using SN = std::remove_cvref_t<decltype(AEntree.Net(ANet))>;
            ConvertirVersArticle<ADeplacer, SA, SN>(AParcours, AEntree.Net(ANet), AEntree.Article(AArticle));
        } else if constexpr (EstConvertit<E>::value) {
            AEntree.Article(AArticle) = E::VersArticle(AEntree.Net(ANet));
        }
    });
    // A rule of the record's own on read, once its fields are in.
    if constexpr (requires { TCorrespondance<A, N>::ApresLecture(AArticle); })
        TCorrespondance<A, N>::ApresLecture(AArticle);
}

template <class A, class N>
void ConvertirVersNet(TParcours& AParcours, const A& AArticle, N& ANet) {
    PourChaqueEntree<A, N>([&](const auto& AEntree) {
        using E = std::remove_cvref_t<decltype(AEntree)>;
        if constexpr (EstCopie<E>::value) {
            Affecter(AEntree.Net(ANet), AEntree.Article(AArticle));
        } else if constexpr (EstRef<E>::value) {
            TTableReferencee& t = AParcours.template Table<typename EstRef<E>::Table>();
            AEntree.Net(ANet) =
                IdentDepuisNumero(t.Table(), AEntree.Article(AArticle), AEntree.Ecriture.ZeroManquant, 0,
                                  AEntree.Ecriture.AvecDefaut, AParcours.Erreur, AParcours.Appelante);
        } else if constexpr (EstRefSelon<E>::value) {
            AEntree.Net(ANet) = EstRefSelon<E>::Resoudre(AParcours, AEntree.Genre(AArticle),
                                                         AEntree.Article(AArticle), AEntree.Options, false);
        } else if constexpr (EstImbrique<E>::value) {
            using SA = std::remove_cvref_t<decltype(AEntree.Article(AArticle))>;
            using SN = std::remove_cvref_t<decltype(AEntree.Net(ANet))>;
            ConvertirVersNet<SA, SN>(AParcours, AEntree.Article(AArticle), AEntree.Net(ANet));
        } else if constexpr (EstConstante<E>::value) {
            AEntree.Net(ANet) = AEntree.Valeur;
        } else if constexpr (EstConvertit<E>::value) {
            AEntree.Net(ANet) = E::VersNet(AEntree.Article(AArticle));
        }
    });
}

// The tables the entries name (references and consulted tables), each once, for the read;
// a consulted parameter block goes with the blocks, as Consulter puts it.
template <class A, class N>
void TablesConsultees(TBaseXiOV& ABase, TDeclarationLecture& ALecture) {
    std::vector<const void*>& tables = ALecture.Tables;
    ChampsDe<A, N>().PourChacune([&](const auto& AEntree) {
        using E = std::remove_cvref_t<decltype(AEntree)>;
        const void* t = nullptr;
        if constexpr (EstRef<E>::value) {
            t = ABase.template Objet<typename EstRef<E>::Table>();
        } else if constexpr (EstRefSelon<E>::value) {
            EstRefSelon<E>::Tables(ABase, tables);
        } else if constexpr (EstImbrique<E>::value) {
            using SA = std::remove_cvref_t<decltype(AEntree.Article(std::declval<A&>()))>;
            using SN = std::remove_cvref_t<decltype(AEntree.Net(std::declval<N&>()))>;
            TablesConsultees<SA, SN>(ABase, ALecture);
        } else if constexpr (requires { typename E::TTable; }) {
            using X = typename E::TTable;
            if constexpr (std::is_base_of_v<TParametresBase, X>) {
                if (const void* b = ABase.template Objet<X>();
                    b && std::find(ALecture.Blocs.begin(), ALecture.Blocs.end(), b) == ALecture.Blocs.end())
                    ALecture.Blocs.push_back(b);
            } else {
                t = ABase.template Objet<X>();
            }
        }
        if (t && std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    });
}

// What the entries of a net record cover, and which references land where.
struct TPlage {
    uint32_t Debut, Fin;  // bytes of the net record
};
struct TReferenceDeclaree {
    uint32_t Decalage;  // of the net field
    QString Table;      // the referenced table's class name
    bool ZeroManquant;
};

template <class A, class N>
void Couvrir(uint32_t ABase, std::vector<TPlage>& APlages, std::vector<TReferenceDeclaree>& AReferences) {
    ChampsDe<A, N>().PourChacune([&](const auto& AEntree) {
        using E = std::remove_cvref_t<decltype(AEntree)>;
        if constexpr (EstCopie<E>::value || EstRef<E>::value || EstRefSelon<E>::value ||
                      EstImbrique<E>::value || EstConstante<E>::value || EstConvertit<E>::value) {
            using SN = std::remove_cvref_t<decltype(AEntree.Net(std::declval<N&>()))>;
            const uint32_t debut = ABase + DecalageDe<N>(AEntree.Net);
            if constexpr (EstImbrique<E>::value) {
                using SA = std::remove_cvref_t<decltype(AEntree.Article(std::declval<A&>()))>;
                Couvrir<SA, SN>(debut, APlages, AReferences);
            } else {
                APlages.push_back({debut, debut + uint32_t(sizeof(SN))});
            }
            if constexpr (EstRef<E>::value)
                AReferences.push_back(
                    {debut, ClasseDe<typename EstRef<E>::Table>().NomClasse(), AEntree.Options.ZeroManquant});
            else if constexpr (EstRefSelon<E>::value)  // no one table: no foreign key
                AReferences.push_back({debut, QString(), AEntree.Options.ZeroManquant});
        }
    });
}

// The fields of net record type AType (at AModele) none of APlages covers or more than one
// covers, named by their path; empty when each is covered once.
QStringList ChampsMalCouverts(const TypeDesc* AType, const void* AModele, const std::vector<TPlage>& APlages);

// The description of the SQL table from the declared one and the references that land on
// its columns: a Cardinal column a reference lands on is a Reference, and a foreign key
// points at the table its column's reference names.
TDescriptionSQLNet DescriptionSQL(const TDescriptionSQLDeclaree& ADeclaree,
                                  const std::vector<TReferenceDeclaree>& AReferences);

// The SQL row from a net record at ANet.
void RemplirLigneSQLDeclaree(const TDescriptionSQLDeclaree& ADeclaree, TDictionnaireStructureChamp& AChamps,
                             const void* ANet);

}  // namespace forme

// Raises EInvalidOperation, naming the fields, when the correspondence of A and N does not
// cover every field of N exactly once.
template <class A, class N>
void VerifierCorrespondance() {
    static const N modele{};
    std::vector<forme::TPlage> plages;
    std::vector<forme::TReferenceDeclaree> references;
    forme::Couvrir<A, N>(0, plages, references);
    const QStringList fautes = forme::ChampsMalCouverts(TypeInfo<N>(), &modele, plages);
    if (!fautes.isEmpty())
        throw EInvalidOperation(u"Correspondance de "_qs + TypeInfo<N>()->Nom + u" : "_qs +
                                fautes.join(u", "_qs));
}

// The SQL table that TCorrespondance<A, N>::SQL() declares, and its row from a net record
// N at ANet: for the declared form, and for an older form that describes the current
// form's table.
template <class A, class N>
const TDescriptionSQLNet& DescriptionSQLDe() {
    static const TDescriptionSQLNet d = [] {
        std::vector<forme::TPlage> plages;
        std::vector<forme::TReferenceDeclaree> references;
        forme::Couvrir<A, N>(0, plages, references);
        return forme::DescriptionSQL(TCorrespondance<A, N>::SQL(), references);
    }();
    return d;
}
template <class A, class N>
const TDescriptionSQLDeclaree& DeclarationSQLDe() {
    static const TDescriptionSQLDeclaree d = TCorrespondance<A, N>::SQL();
    return d;
}
template <class A, class N>
void RemplirLigneSQLDe(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    forme::RemplirLigneSQLDeclaree(DeclarationSQLDe<A, N>(), AChamps, ANet);
}
// For a form whose SQL row is the declared one alone (TNetXiOV::LigneSQLDeclaree).
template <class A, class N>
const TDescriptionSQLDeclaree* LigneSQLDeclareeDe() {
    if constexpr (requires { TCorrespondance<A, N>::SQL(); })
        return &DeclarationSQLDe<A, N>();
    else
        return nullptr;
}

// --- reading on several threads ---

// How a declared form's records are read on several threads (TNetXi::CreerLotArticlesNet),
// where its correspondence says so with `static constexpr TLectureParallele Parallele`.
// Only for a table whose read changes nothing beyond it: its references are looked up
// and its hooks are its indexes.
enum class TLectureParallele : uint8_t {
    Image,  // raw images (LotImageNet); the article starts as the table's empty one
    // By the form's read plan (LotPlanNet), texts moved out of the record read. The
    // declaration sets every field of the record, which then needs no empty article first.
    Plan,
};

namespace forme {
template <class A, class N>
concept AvecLectureParallele = requires {
    { TCorrespondance<A, N>::Parallele } -> std::convertible_to<TLectureParallele>;
};
template <class A, class N>
constexpr bool LectureParPlan() {
    if constexpr (AvecLectureParallele<A, N>)
        return TCorrespondance<A, N>::Parallele == TLectureParallele::Plan;
    else
        return false;
}
}  // namespace forme

// The form of a plain table: everything from TCorrespondance<A, N>. ACourante: the form
// the base is written in; an older one only reads.
template <class A, class N, bool ACourante = true>
class TFormeDeclaree;

namespace forme {

// One walk of a form over AEtat, the tables it keeps (the form's own, or one reading
// thread's), from ANet into AArticle (texts moved out of ANet when ADeplacer) or back.
// Every declared form converts through these.
[[gnu::always_inline]] inline TParcours Parcourir(TBaseXiOV* ABase, TEtatConversion& AEtat,
                                                  TXiClientServeur_* ATable, Ref<IResultat>& AErreur) {
    // A walk cut short by an exception leaves the tables to be found again.
    if (!AEtat.Trouvees) AEtat.Tables.clear();
    return {ABase, AEtat, 0, AErreur, ATable, TPorteeResolutionsIdents::SerieCourante()};
}
template <bool ADeplacer, class A, class N, class NR>
[[gnu::always_inline]] inline void LireDeclare(TBaseXiOV* ABase, TEtatConversion& AEtat,
                                               TXiClientServeur_* ATable, NR& ANet, A& AArticle,
                                               Ref<IResultat>& AErreur) {
    TParcours p = Parcourir(ABase, AEtat, ATable, AErreur);
    ConvertirVersArticle<ADeplacer, A, N>(p, ANet, AArticle);
    AEtat.Trouvees = true;
}
template <class A, class N>
[[gnu::always_inline]] inline void EcrireDeclare(TBaseXiOV* ABase, TEtatConversion& AEtat,
                                                 TXiClientServeur_* ATable, const A& AArticle, N& ANet,
                                                 Ref<IResultat>& AErreur) {
    TParcours p = Parcourir(ABase, AEtat, ATable, AErreur);
    ConvertirVersNet<A, N>(p, AArticle, ANet);
    AEtat.Trouvees = true;
}

// What the current and the older forms share: reading and the SQL table.
template <class A, class N, bool ACourante>
class TFormeDeclareeLue : public TNetXiOVForme<A, N, ACourante> {
public:
    using TNetXiOVForme<A, N, ACourante>::TNetXiOVForme;
    using TArticleDeclare = A;
    using TNetDeclare = N;

    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        TBaseXiOV* base = this->BaseOV();
        if (!base) return false;
        TablesConsultees<A, N>(*base, ALecture);
        return true;
    }
    void ConvertirNetEnArticle(const N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool) override {
        LireDeclare<false, A, N>(this->BaseOV(), FEtat, this->Table(), ANet, AArticle, AErreur);
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override {
        if constexpr (requires { TCorrespondance<A, N>::SQL(); }) {
            return DeclarerTableSQLNet(DescriptionSQLDe<A, N>(), AStructures, ATable);
        } else {
            return TNetXiOVForme<A, N, ACourante>::DeclarerStructureSQL(AStructures, ATable);
        }
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override {
        if constexpr (requires { TCorrespondance<A, N>::SQL(); })
            RemplirLigneSQLDe<A, N>(AChamps, ANet);
        else
            TNetXiOVForme<A, N, ACourante>::RemplirLigneSQL(AChamps, ANet);
    }

    bool LectureSansEffetExterieur() const override {
        if constexpr (AvecLectureParallele<A, N>)
            return true;
        else
            return TNetXiOVForme<A, N, ACourante>::LectureSansEffetExterieur();
    }

protected:
    void PreparerArticleLu(void* ARecord) override {
        if constexpr (!LectureParPlan<A, N>()) TNetXiOVForme<A, N, ACourante>::PreparerArticleLu(ARecord);
    }
    // Each thread's walks keep tables of their own, so nothing of the form is written.
    std::unique_ptr<TLotArticlesNet> CreerLotArticlesNet() override {
        if constexpr (!AvecLectureParallele<A, N>) {
            return nullptr;
        } else if constexpr (LectureParPlan<A, N>()) {
            return LotPlanNet<N, A, TEtatConversion>(
                *this, [this](TEtatConversion& AEtat, N& ANet, A& AArticle, Ref<IResultat>& AErreur) {
                    LireDeclare<true, A, N>(this->BaseOV(), AEtat, this->Table(), ANet, AArticle, AErreur);
                });
        } else {
            return LotImageNet<N, A, TEtatConversion>(
                *this, [this](TEtatConversion& AEtat, const N& ANet, A& AArticle, Ref<IResultat>& AErreur) {
                    LireDeclare<false, A, N>(this->BaseOV(), AEtat, this->Table(), ANet, AArticle, AErreur);
                });
        }
    }
    TEtatConversion FEtat;
};

}  // namespace forme

template <class A, class N>
class TFormeDeclaree<A, N, true> : public forme::TFormeDeclareeLue<A, N, true> {
public:
    using forme::TFormeDeclareeLue<A, N, true>::TFormeDeclareeLue;

    void ConvertirArticleEnNet(const A& AArticle, N& ANet, Ref<IResultat>& AErreur, uint32_t, bool) override {
        forme::EcrireDeclare<A, N>(this->BaseOV(), this->FEtat, this->Table(), AArticle, ANet, AErreur);
    }

protected:
    // The record read straight gives its texts up.
    void ConvertirNetLuEnArticle(N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool) override {
        forme::LireDeclare<true, A, N>(this->BaseOV(), this->FEtat, this->Table(), ANet, AArticle, AErreur);
    }
};

template <class A, class N>
class TFormeDeclaree<A, N, false> : public forme::TFormeDeclareeLue<A, N, false> {
public:
    using forme::TFormeDeclareeLue<A, N, false>::TFormeDeclareeLue;
};

// A plain table's form whose read ends with a conversion of its own, APas, on the record read
// (moved to the current time grid, say), whichever way the record came in.
template <class A, class N, void (*APas)(TNetXiOV&, A&)>
class TFormeDeclareePuis : public TFormeDeclaree<A, N> {
public:
    using TFormeDeclaree<A, N>::TFormeDeclaree;
    void ConvertirNetEnArticle(const N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        TFormeDeclaree<A, N>::ConvertirNetEnArticle(ANet, AArticle, AErreur, AMode);
        APas(*this, AArticle);
    }

protected:
    void ConvertirNetLuEnArticle(N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        TFormeDeclaree<A, N>::ConvertirNetLuEnArticle(ANet, AArticle, AErreur, AMode);
        APas(*this, AArticle);
    }
};

// Checks F's correspondence (VerifierCorrespondance) where its family declares it.
template <class F>
void VerifierFormeDeclaree() {
    VerifierCorrespondance<typename F::TArticleDeclare, typename F::TNetDeclare>();
}

// Declares net form F under ATag, introduced at AVersion, with no older form; its
// correspondence is checked first.
template <class F>
void DeclarerFormeDeclaree(const QString& ATag, const char* AVersion) {
    VerifierFormeDeclaree<F>();
    DeclarerFormeNetTableOV(ATag, [ATag, AVersion](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<F>(ATag, AVersion);
    });
}

// In the body of a final current form of A and N that keeps the declared SQL row and the
// declared write (it may add to the read): the SQL script writes its rows by the plan of
// that row, from one net record it does not clear between rows. Leaves the body public.
#define ORV_LIGNE_ET_ECRITURE_DECLAREES(A, N)                                 \
public:                                                                       \
    const ::orv::TDescriptionSQLDeclaree* LigneSQLDeclaree() const override { \
        return ::orv::LigneSQLDeclareeDe<A, N>();                             \
    }                                                                         \
                                                                              \
protected:                                                                    \
    bool ConversionCouvreLeNet() const override {                             \
        return true;                                                          \
    }                                                                         \
                                                                              \
public:

// The named class of a plain table's form, and of an older form that only reads.
// Final and with no filler of their own, these forms' SQL rows are the declared ones.
#define ORV_FORME_DECLAREE(NOM, A, N)                      \
    class NOM final : public ::orv::TFormeDeclaree<A, N> { \
        ORV_CLASSE(NOM, TNetXiOV)                          \
        ORV_LIGNE_ET_ECRITURE_DECLAREES(A, N)              \
        using ::orv::TFormeDeclaree<A, N>::TFormeDeclaree; \
    }
#define ORV_FORME_DECLAREE_ANCIENNE(NOM, A, N)                                    \
    class NOM final : public ::orv::TFormeDeclaree<A, N, false> {                 \
        ORV_CLASSE(NOM, TNetXiOV)                                                 \
                                                                                  \
    public:                                                                       \
        using ::orv::TFormeDeclaree<A, N, false>::TFormeDeclaree;                 \
        const ::orv::TDescriptionSQLDeclaree* LigneSQLDeclaree() const override { \
            return ::orv::LigneSQLDeclareeDe<A, N>();                             \
        }                                                                         \
    }

// --- a genre read from its low byte; a number column shown as a reference ---

namespace forme {
template <class C>
struct TOctetBas {
    C Chemin;
    template <class R>
    constexpr int32_t operator()(R& ARecord) const {
        return int32_t(Chemin(ARecord)) & 0xFF;
    }
};
}  // namespace forme

// OctetBas(&A::Genre), as ReferenceSelon's genre: the low byte of the genre field, where
// the upper bytes are not the genre's (a genre written wider than its values).
template <class C>
constexpr auto OctetBas(C AChemin) {
    return forme::TOctetBas<decltype(forme::EnChemin(AChemin))>{forme::EnChemin(AChemin)};
}

// An ident kept as it stands, not resolved, that the SQL table still shows as a reference
// (NULL for 0), with no foreign key.
template <class N, class C>
forme::TColonneDeclaree ColonneReference(const char16_t* ANom, C AChamp, bool ANonNul = false) {
    forme::TColonneDeclaree c = Colonne<N>(ANom, AChamp, 0, ANonNul);
    c.Genre = TypeColonneSQLNet::Reference;
    return c;
}

// --- a common-product table's form from its declaration ---

// The form of a plain table common to the maker's products, on their base (with no SQL
// table of the planning's): both conversions and the read declaration from
// TCorrespondance<A, N>. The tables its references name are the planning base's; a base
// of another kind has none, and a reference not 0 is then reported missing.
template <class A, class N>
class TFormeDeclareeCommune : public TNetXiCommunProduitsType<A, N> {
public:
    using TArticleDeclare = A;
    using TNetDeclare = N;

    TFormeDeclareeCommune(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                          const QString& ATag, Ref<ISignalModificationNetXi> ASignal,
                          const QByteArray& AVersion)
        : TNetXiCommunProduitsType<A, N>(ANetBase, ABase, ATable, ATag, std::move(ASignal), AVersion),
          FBaseOV(dynamic_cast<TBaseXiOV*>(ABase)) {}

    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        if (FBaseOV) forme::TablesConsultees<A, N>(*FBaseOV, ALecture);
        return true;
    }
    void ConvertirNetEnArticle(const N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool) override {
        forme::LireDeclare<false, A, N>(FBaseOV, FEtat, this->Table(), ANet, AArticle, AErreur);
    }
    void ConvertirArticleEnNet(const A& AArticle, N& ANet, Ref<IResultat>& AErreur, uint32_t, bool) override {
        forme::EcrireDeclare<A, N>(FBaseOV, FEtat, this->Table(), AArticle, ANet, AErreur);
    }

private:
    TBaseXiOV* FBaseOV;  // the base's when it is the planning's, not owned
    forme::TEtatConversion FEtat;
};

#define ORV_FORME_DECLAREE_COMMUNE(NOM, A, N)                            \
    class NOM final : public ::orv::TFormeDeclareeCommune<A, N> {        \
        ORV_CLASSE(NOM, TNetXiCommunProduits)                            \
                                                                         \
    public:                                                              \
        using ::orv::TFormeDeclareeCommune<A, N>::TFormeDeclareeCommune; \
                                                                         \
    protected:                                                           \
        bool ConversionCouvreLeNet() const override { return true; }     \
    }

}  // namespace orv
