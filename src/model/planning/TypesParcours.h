// The explicit placements of a course as the placement engine collects them: a growable
// list of (number, week set, occurrence count) triples, appended in the order met, with
// neither sorting nor a test for duplicates.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

struct TypeNumeroEtDomaine {
    uint32_t Numero = 0;  // a place of the week grid
    TypeDomaine Domaine;
    int32_t NbOccurrences = 0;
};

// A zero-initialised list is empty. The array's length is the capacity; only the first
// FNbItems elements mean anything.
struct TypeListeNumerosEtDomaines {
    TDynArray<TypeNumeroEtDomaine> FItems;
    int32_t FNbItems = 0;

    // Capacity 0 and no item.
    void Clear();
    // Grows by 10 while the list holds fewer than 30 items, by 100 from then on.
    void Ajouter(uint32_t ANumero, const TypeDomaine& ADomaine, int32_t ANbOccurrences);
    // The capacity cut down to the items, and the array shared with the caller.
    TDynArray<TypeNumeroEtDomaine> Items();

    int32_t NbItems() const { return FNbItems; }
    int32_t Capacite() const { return int32_t(FItems.size()); }
};

}  // namespace orv
