// Walking the weeks of a week set, the engine's innermost loop.
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/types/TypeDomaine.h"

namespace orv {

// Calls AFaire(w) for every week w (1..52) of ADomaine, ascending.
template <class F>
void PourChaqueSemaine(TypeDomaine ADomaine, F&& AFaire) {
    for (uint64_t bits = uint64_t(ADomaine.Image()) & TypeDomaine::cMasque; bits; bits &= bits - 1)
        AFaire(int(std::countr_zero(bits)));
}

}  // namespace orv
