// The sort key of a resource in the lists the display texts produce: a colour first,
// then texts compared without case in the French collation.
#pragma once

#include <cstdint>

#include "foundation/runtime/ListeString.h"

namespace orv {

struct TypeTriRessource {
    uint32_t Numero = 0;  // the resource
    int32_t Couleur = 0;  // first sort value
    // The further sort texts, in order; every key of one sort holds as many.
    TypeListeString ValeurTri;
};

class TComparerRessource {
public:
    // Negative, 0 or positive: the colours as signed integers, then text after text of
    // A, case ignored.
    static int Compare(const TypeTriRessource& A, const TypeTriRessource& B);
    bool operator()(const TypeTriRessource& A, const TypeTriRessource& B) const { return Compare(A, B) < 0; }
};

}  // namespace orv
