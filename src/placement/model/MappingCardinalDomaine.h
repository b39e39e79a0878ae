// Article number to week set, sorted by number: the weeks an operation concerns, per
// resource or per course.
#pragma once

#include <cstdint>

#include "foundation/types/Mapping.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

struct TTraitsMappingCardinalDomaine {
    static int ComparerCles(uint32_t a, uint32_t b) { return ComparerOrdinaux(a, b); }
    static int ComparerValeurs(TypeDomaine a, TypeDomaine b) { return ComparerDomaines(a, b); }
    // A missing number has no week.
    static TypeDomaine ValeurAbsente() { return cDomaineVide; }
};

// Always initialised without the lookup by value in the engine.
using MappingCardinalDomaine = TMapping<uint32_t, TypeDomaine, TTraitsMappingCardinalDomaine>;

}  // namespace orv
