// Iterators over the storage of the value-type sets and lists: each holds its own
// reference to the (copy-on-write) storage, so later changes of the container do not
// reach an iteration under way.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/DynArray.h"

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

}  // namespace orv
