// The storage of the value-type sets and lists, and its iterators: each iterator holds
// its own reference to the (copy-on-write) storage, so later changes of the container
// do not reach an iteration under way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"

namespace orv {

struct TFinIterationTableau {};

// Iterates over the elements present when it was made; holds its own reference
// to the storage, so later changes of the set do not reach it.
template <class T>
class TIterateurTableauFwd {
public:
    TIterateurTableauFwd(TDynArray<T> AItems, int32_t ALimIndex)
        : FItems(std::move(AItems)), FLimIndex(ALimIndex) {}
    bool MoveNext() const { return FIndexCourant != FLimIndex; }
    // Answers the element at the position, then advances.
    T GetCurrent() { return FItems.constData()[FIndexCourant++]; }

    TIterateurTableauFwd& begin() { return *this; }
    TFinIterationTableau end() const { return {}; }
    bool operator!=(TFinIterationTableau) const { return MoveNext(); }
    T operator*() { return GetCurrent(); }
    void operator++() {}

private:
    TDynArray<T> FItems;
    int32_t FLimIndex;
    int32_t FIndexCourant = 0;
};

// Iterates from the last element to the first; is its own enumerator.
template <class T>
class TIterateurTableauRev {
public:
    TIterateurTableauRev(TDynArray<T> AItems, int32_t AIndexCourant)
        : FItems(std::move(AItems)), FIndexCourant(AIndexCourant) {}
    bool MoveNext() {
        if (FIndexCourant == 0) return false;
        --FIndexCourant;
        return true;
    }
    T GetCurrent() const { return FItems.constData()[FIndexCourant]; }
    TIterateurTableauRev GetEnumerator() const { return *this; }

    TIterateurTableauRev begin() const { return *this; }
    TFinIterationTableau end() const { return {}; }
    bool operator!=(TFinIterationTableau) { return MoveNext(); }
    T operator*() const { return GetCurrent(); }
    void operator++() {}

private:
    TDynArray<T> FItems;
    int32_t FIndexCourant;
};

// The storage of the value-type lists and sets: elements 0..FCount-1 of an array
// whose length is the capacity, with the members that read it or only resize it.
template <class T>
class TStockageTableau {
public:
    using TElement = T;
    using TTableau = TDynArray<T>;

    using TFinIteration = TFinIterationTableau;
    using TIterateurFwd = TIterateurTableauFwd<T>;
    using TIterateurRev = TIterateurTableauRev<T>;

    int32_t Count() const { return FCount; }
    int32_t Capacity() const { return int32_t(FItems.size()); }

    void Init() {
        FCount = 0;
        FItems = TTableau();
    }
    void Clear() { FCount = 0; }

    TIterateurFwd GetEnumerator() const { return TIterateurFwd(FItems, FCount); }
    TIterateurFwd begin() const { return GetEnumerator(); }
    TFinIteration end() const { return {}; }
    TIterateurRev Rev() const { return TIterateurRev(FItems, FCount); }

    // Requires: 0 <= N < Count().
    T GetVal(int32_t N) const {
        ORV_REQUIRE(0 <= N && N < FCount);
        return FItems.constData()[N];
    }

    // A new array holding exactly the elements.
    TTableau Items() const { return FCount == 0 ? TTableau() : FItems.mid(0, FCount); }
    // The storage itself, shrunk to the count.
    TTableau _ItemsByRef() {
        if (FItems.size() > FCount) FItems.resize(FCount);
        return FItems;
    }

    // Same count and the same elements position by position.
    bool IsEqual(std::span<const T> AValeurs) const {
        return qsizetype(AValeurs.size()) == FCount &&
               std::equal(AValeurs.begin(), AValeurs.end(), FItems.constData());
    }
    bool IsEqual(std::initializer_list<T> AValeurs) const { return IsEqual(Ouvert(AValeurs)); }

    // Sets the capacity; the count follows when it is larger.
    void Grow(int32_t ALength) {
        ALength = std::max(ALength, 0);
        FItems.resize(ALength);
        if (ALength < FCount) FCount = ALength;
    }

protected:
    int32_t FCount = 0;  // number of elements
    TTableau FItems;     // elements 0..FCount-1; its length is the capacity

    static std::span<const T> Ouvert(std::initializer_list<T> l) { return {l.begin(), l.size()}; }
    int32_t Normaliser(int32_t APos) const { return APos < 0 ? APos + FCount : APos; }
    int32_t NormaliserApresFin(int32_t APos) const { return APos == 0 ? FCount : Normaliser(APos); }
    // The range ADebut up to before AApresFin, normalised and clipped to the elements;
    // empty when the first is not below the second.
    std::pair<int32_t, int32_t> Plage(int32_t ADebut, int32_t AApresFin) const {
        return {std::max(Normaliser(ADebut), 0), std::min(NormaliserApresFin(AApresFin), FCount)};
    }
    void VerifierPosition(int32_t APos) const {
        if (APos < 0 || APos >= FCount) throw EListError(RTLConsts_SListIndexError, {APos});
    }
    // The element at the normalised position; ERangeError outside the elements.
    T ValeurVerifiee(int32_t N) const {
        const int32_t p = Normaliser(N);
        if (p < 0 || p >= FCount) throw ERangeError(SysConst_SRangeError);
        return FItems.constData()[p];
    }
};

}  // namespace orv
