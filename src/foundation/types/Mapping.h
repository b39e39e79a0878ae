// Associative maps with unique keys, and the per-type registries of comparers,
// serialisers and text forms.
//
// TMapping is a value type. Pairs sit in `Assocs` and never move; `IndexParCle` (and,
// with the reverse lookup, `IndexParValeur`) hold slot numbers in order, so that an
// insertion shifts integers only. A deleted pair's slot is pushed on `Trous` and
// reused last-freed first. Copying a map shares its arrays; whatever changes an
// array first takes its own copy (QList's copy on write), so a copy, and an iterator,
// keep the state they were made from. Arrays grow by 10 places at a time.
//
// Invariant: NbAssocs - NbAssocsIndexees freed slots, held by the first that many
// entries of Trous.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/Exception.h"
#include "foundation/types/AttributsType.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

template <class K, class V>
struct TAssocMapping {
    K Cle;
    V Valeur;
};

// Walks one order of a map as it was when the iterator was made. In a range-for loop
// it gives the keys (TIterateurMappingClef) or the values (TITerateurMappingValeur).
template <class K, class V>
class TIterateurMapping {
public:
    TIterateurMapping(const QList<TAssocMapping<K, V>>& AAssocs, const QList<int32_t>& AIndex, int32_t ACount,
                      bool AReverse)
        : FAssocs(AAssocs), FIndex(AIndex), FReverse(AReverse) {
        FIndexCourant = AReverse ? ACount : -1;
        FLimIndex = AReverse ? 0 : ACount - 1;
    }
    bool MoveNext() {
        if (FIndexCourant == FLimIndex) return false;
        FIndexCourant += FReverse ? -1 : 1;
        return true;
    }

protected:
    const TAssocMapping<K, V>& Courant() const { return FAssocs.at(FIndex.at(FIndexCourant)); }

    QList<TAssocMapping<K, V>> FAssocs;
    QList<int32_t> FIndex;
    int32_t FIndexCourant;
    int32_t FLimIndex;
    bool FReverse;

public:
    // Range-for support over MoveNext / GetCurrent.
    template <class It>
    struct Parcours {
        It* FIterateur;
        bool FFin;
        auto operator*() const { return FIterateur->GetCurrent(); }
        Parcours& operator++() {
            FFin = !FIterateur->MoveNext();
            return *this;
        }
        bool operator!=(const Parcours& o) const { return FFin != o.FFin; }
    };
};

template <class K, class V>
class TIterateurMappingClef : public TIterateurMapping<K, V> {
public:
    using TIterateurMapping<K, V>::TIterateurMapping;
    TIterateurMappingClef& GetEnumerator() { return *this; }
    K GetCurrent() const { return this->Courant().Cle; }
    auto begin() {
        return typename TIterateurMapping<K, V>::template Parcours<TIterateurMappingClef>{this,
                                                                                          !this->MoveNext()};
    }
    auto end() {
        return typename TIterateurMapping<K, V>::template Parcours<TIterateurMappingClef>{this, true};
    }
};

template <class K, class V>
class TITerateurMappingValeur : public TIterateurMapping<K, V> {
public:
    using TIterateurMapping<K, V>::TIterateurMapping;
    TITerateurMappingValeur& GetEnumerator() { return *this; }
    V GetCurrent() const { return this->Courant().Valeur; }
    auto begin() {
        return typename TIterateurMapping<K, V>::template Parcours<TITerateurMappingValeur>{
            this, !this->MoveNext()};
    }
    auto end() {
        return typename TIterateurMapping<K, V>::template Parcours<TITerateurMappingValeur>{this, true};
    }
};

// The map template. Traits give:
//   static int ComparerCles(const K&, const K&);      -1, 0, 1
//   static int ComparerValeurs(const V&, const V&);   -1, 0, 1
//   static V ValeurAbsente();                         answered for a missing key
template <class K, class V, class Traits>
struct TMapping {
    using TAssoc = TAssocMapping<K, V>;

    QList<TAssoc> Assocs;           // the pairs; slots never move
    QList<int32_t> Trous;           // freed slots, as a stack
    QList<int32_t> IndexParCle;     // slots by key; the first NbAssocsIndexees are valid
    QList<int32_t> IndexParValeur;  // slots by value then key, with AvecLookupInverse
    int32_t NbAssocs = 0;           // slots used so far, live or freed
    int32_t NbAssocsIndexees = 0;   // live pairs
    bool AvecLookupInverse = false;

    void Init(bool AAvecLookupInverse) {
        AvecLookupInverse = AAvecLookupInverse;
        Clear();
    }
    // Empties the map; the storage keeps its capacity.
    void Clear() {
        NbAssocs = 0;
        NbAssocsIndexees = 0;
        Trous.clear();
    }
    void Assign(const TMapping& ASource) { *this = ASource; }

    void SetValue(const K& ACle, const V& AValeur) {
        int32_t p;
        if (!ChercherCle(ACle, p)) {
            const int32_t slot = PrendreSlot();
            Assocs.data()[slot] = TAssoc{ACle, AValeur};
            if (AvecLookupInverse) Inserer(IndexParValeur, PositionValeur(AValeur, ACle), slot);
            Inserer(IndexParCle, p, slot);
            ++NbAssocsIndexees;
            return;
        }
        const int32_t slot = IndexParCle.at(p);
        if (AvecLookupInverse) {
            const TAssoc& a = Assocs.at(slot);
            const int32_t q = PositionValeur(a.Valeur, a.Cle);
            Enlever(IndexParValeur, q, NbAssocsIndexees);
            Inserer(IndexParValeur, PositionValeur(AValeur, ACle, NbAssocsIndexees - 1), slot,
                    NbAssocsIndexees - 1);
        }
        Assocs.data()[slot].Valeur = AValeur;
    }

    // The value when absent for a missing key (which is not added).
    V GetValue(const K& ACle) const {
        int32_t p;
        return ChercherCle(ACle, p) ? Assocs.at(IndexParCle.at(p)).Valeur : Traits::ValeurAbsente();
    }
    bool TryGetValue(const K& ACle, V& AValeur) const {
        int32_t p;
        if (!ChercherCle(ACle, p)) return false;
        AValeur = Assocs.at(IndexParCle.at(p)).Valeur;
        return true;
    }
    // Nothing when the key is absent.
    void DelKey(const K& ACle) {
        int32_t p;
        if (!ChercherCle(ACle, p)) return;
        const int32_t slot = IndexParCle.at(p);
        if (AvecLookupInverse) {
            const TAssoc& a = Assocs.at(slot);
            Enlever(IndexParValeur, PositionValeur(a.Valeur, a.Cle), NbAssocsIndexees);
        }
        Enlever(IndexParCle, p, NbAssocsIndexees);
        --NbAssocsIndexees;
        Assocs.data()[slot].Valeur = Traits::ValeurAbsente();  // the key stays until reuse
        const int32_t nbTrous = NbAssocs - NbAssocsIndexees;
        if (Trous.size() < nbTrous) Trous.resize(Trous.size() + 10);
        Trous.data()[nbTrous - 1] = slot;
    }
    bool HasKey(const K& ACle) const {
        int32_t p;
        return ChercherCle(ACle, p);
    }
    // Position in key order; -1 when absent.
    int32_t IndexOf(const K& ACle) const {
        int32_t p;
        return ChercherCle(ACle, p) ? p : -1;
    }
    // Searches the value order; false when the map keeps none.
    bool HasValue(const V& AValeur, K& ACle) const {
        if (!AvecLookupInverse) return false;
        int32_t bas = 0, haut = NbAssocsIndexees;
        while (bas < haut) {
            const int32_t m = (bas + haut) / 2;
            if (Traits::ComparerValeurs(Assocs.at(IndexParValeur.at(m)).Valeur, AValeur) < 0)
                bas = m + 1;
            else
                haut = m;
        }
        if (bas >= NbAssocsIndexees) return false;
        const TAssoc& a = Assocs.at(IndexParValeur.at(bas));
        if (Traits::ComparerValeurs(a.Valeur, AValeur) != 0) return false;
        ACle = a.Cle;
        return true;
    }
    bool HasValue(const V& AValeur) const {
        K cle{};
        return HasValue(AValeur, cle);
    }
    int32_t Count() const { return NbAssocsIndexees; }

    // The pair at a position of the value order (when AParValeur and the map keeps
    // it) or of the key order. EListError outside 0..Count-1.
    K KeyOfIndex(int32_t AIndice, bool AParValeur) const { return APosition(AIndice, AParValeur).Cle; }
    V ValueOfIndex(int32_t AIndice, bool AParValeur) const { return APosition(AIndice, AParValeur).Valeur; }

    TIterateurMappingClef<K, V> Keys(bool ATriParValeur, bool AReverse) const {
        return {Assocs, Ordre(ATriParValeur), NbAssocsIndexees, AReverse};
    }
    TITerateurMappingValeur<K, V> Values(bool ATriParValeur, bool AReverse) const {
        return {Assocs, Ordre(ATriParValeur), NbAssocsIndexees, AReverse};
    }

private:
    const QList<int32_t>& Ordre(bool AParValeur) const {
        return AParValeur && AvecLookupInverse ? IndexParValeur : IndexParCle;
    }
    const TAssoc& APosition(int32_t AIndice, bool AParValeur) const {
        if (AIndice < 0 || AIndice >= NbAssocsIndexees)
            throw EListError(RTLConsts_SListIndexError, {AIndice});
        return Assocs.at(Ordre(AParValeur).at(AIndice));
    }

    // Lower bound of the key: whether it is present, and its position or the one
    // where it would go.
    bool ChercherCle(const K& ACle, int32_t& APosition) const {
        const int32_t* index = IndexParCle.constData();
        const TAssoc* assocs = Assocs.constData();
        int32_t bas = 0, haut = NbAssocsIndexees;
        while (bas < haut) {
            const int32_t m = (bas + haut) / 2;
            if (Traits::ComparerCles(assocs[index[m]].Cle, ACle) < 0)
                bas = m + 1;
            else
                haut = m;
        }
        APosition = bas;
        return bas < NbAssocsIndexees && Traits::ComparerCles(assocs[index[bas]].Cle, ACle) == 0;
    }
    // Position of (value, key) in the value order among its first `n` entries.
    int32_t PositionValeur(const V& AValeur, const K& ACle, int32_t n = -1) const {
        if (n < 0) n = NbAssocsIndexees;
        int32_t bas = 0, haut = n;
        while (bas < haut) {
            const int32_t m = (bas + haut) / 2;
            const TAssoc& a = Assocs.at(IndexParValeur.at(m));
            int c = Traits::ComparerValeurs(a.Valeur, AValeur);
            if (c == 0) c = Traits::ComparerCles(a.Cle, ACle);
            if (c < 0)
                bas = m + 1;
            else
                haut = m;
        }
        return bas;
    }
    int32_t PrendreSlot() {
        if (NbAssocs > NbAssocsIndexees) return Trous.at(NbAssocs - NbAssocsIndexees - 1);
        if (NbAssocs >= Assocs.size()) Assocs.resize(Assocs.size() + 10);
        return NbAssocs++;
    }
    // Inserts at `p` among the first `n` entries (default: the live pairs).
    void Inserer(QList<int32_t>& AIndex, int32_t p, int32_t slot, int32_t n = -1) {
        if (n < 0) n = NbAssocsIndexees;
        if (AIndex.size() <= n) AIndex.resize(AIndex.size() + 10);
        int32_t* d = AIndex.data();
        std::copy_backward(d + p, d + n, d + n + 1);
        d[p] = slot;
    }
    void Enlever(QList<int32_t>& AIndex, int32_t p, int32_t n) {
        int32_t* d = AIndex.data();
        std::copy(d + p + 1, d + n, d + p);
    }
};

// ---------------------------------------------------------------------------
// The instances

template <class T>
int ComparerOrdinaux(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

struct TTraitsMappingStringObject {
    static int ComparerCles(const QString& a, const QString& b) {
        const int c = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    static int ComparerValeurs(void*, void*) { return -1; }  // no value order
    static void* ValeurAbsente() { return nullptr; }
};
// String (ordinal order, case counts) to object reference; nil when absent.
using TMappingStringObject = TMapping<QString, void*, TTraitsMappingStringObject>;

struct TTraitsMappingIntegerInteger {
    static int ComparerCles(int32_t a, int32_t b) { return ComparerOrdinaux(a, b); }
    static int ComparerValeurs(int32_t a, int32_t b) { return ComparerOrdinaux(a, b); }
    static int32_t ValeurAbsente() { return 0; }
};
using TMappingIntegerInteger = TMapping<int32_t, int32_t, TTraitsMappingIntegerInteger>;

struct TTraitsMappingCardinalCardinal {
    static int ComparerCles(uint32_t a, uint32_t b) { return ComparerOrdinaux(a, b); }
    static int ComparerValeurs(uint32_t a, uint32_t b) { return ComparerOrdinaux(a, b); }
    static uint32_t ValeurAbsente() { return 0; }
};
using TMappingCardinalCardinal = TMapping<uint32_t, uint32_t, TTraitsMappingCardinalCardinal>;

enum TypeEtatCours : uint8_t { EnEchec, Impose, TjsPose, Pose, APoser, NonPlacable };

// Where a course stands in a placement.
struct TypeInfosPositionCours {
    int32_t Place = 0;
    TypeEtatCours Etat = EnEchec;
    TypeDomaine Domaine;
    bool operator==(const TypeInfosPositionCours&) const = default;
};

struct TTraitsMappingCardinalInfosPositionCours {
    static int ComparerCles(uint32_t a, uint32_t b) { return ComparerOrdinaux(a, b); }
    static int ComparerValeurs(const TypeInfosPositionCours&, const TypeInfosPositionCours&) { return -1; }
    static TypeInfosPositionCours ValeurAbsente() { return {}; }
};
using TMappingCardinalInfosPositionCours =
    TMapping<uint32_t, TypeInfosPositionCours, TTraitsMappingCardinalInfosPositionCours>;

// ---------------------------------------------------------------------------
// Per-type registries

// One class-wide dictionary from descriptor to entry per registry. An entry, nil
// included, is computed once by Derive::CalculerInfo and kept; Derive::EntreesInitiales
// gives the entries present before any lookup. Main thread.
template <class T, class Derive>
class TSingletonInfosGlobales : public TClasseNonInstanciable {
public:
    static T GetInfo(const TypeDesc* ATypeInfo, int32_t ATaille) {
        QHash<const TypeDesc*, T>& d = Dictionnaire();
        auto it = d.constFind(ATypeInfo);
        if (it != d.constEnd()) return *it;
        const T info = Derive::CalculerInfo(ATypeInfo, ATaille);
        d.insert(ATypeInfo, info);
        return info;
    }
    static QHash<const TypeDesc*, T> EntreesInitiales() { return {}; }

private:
    static QHash<const TypeDesc*, T>& Dictionnaire() {
        static QHash<const TypeDesc*, T> d = Derive::EntreesInitiales();
        return d;
    }
};

// Serialisation routines: the type's DefaultSerializer, else by kind.
class TInfosGlobalesSerialiseurs : public TSingletonInfosGlobales<TSerialiseur_, TInfosGlobalesSerialiseurs> {
public:
    static TSerialiseur_ CalculerInfo(const TypeDesc* ATypeInfo, int32_t ATaille);
    static QHash<const TypeDesc*, TSerialiseur_> EntreesInitiales();
};

// Text-representation classes: the type's DefaultStringRepr only.
class TInfosGlobalesStringRepr
    : public TSingletonInfosGlobales<TClassStringReprDecl, TInfosGlobalesStringRepr> {
public:
    static TClassStringReprDecl CalculerInfo(const TypeDesc* ATypeInfo, int32_t ATaille);
};

// Comparison routines: the type's DefaultComparer, else by kind and size in bytes.
class TInfosGlobalesComparateurs : public TSingletonInfosGlobales<TComparateur_, TInfosGlobalesComparateurs> {
public:
    static TComparateur_ CalculerInfo(const TypeDesc* ATypeInfo, int32_t ATaille);
    static QHash<const TypeDesc*, TComparateur_> EntreesInitiales();
};

}  // namespace orv
