// A record number paired with a set of weeks, and the sorted set of such pairs: how the
// course-resource relations give each relation with its weeks, and the course queries
// the courses of a resource with theirs.
#pragma once

#include <cstdint>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

struct TypeCardinalDomaine {
    uint32_t Numero = 0;
    TypeDomaine Domaine;

    void Init(uint32_t ANumero, TypeDomaine ADomaine) {
        Numero = ANumero;
        Domaine = ADomaine;
    }
    // Weeks 1 to 52 only: stray bits of the week set are not looked at.
    friend constexpr bool operator==(const TypeCardinalDomaine& a, const TypeCardinalDomaine& b) {
        return a.Numero == b.Numero && a.Domaine == b.Domaine;
    }
    friend constexpr bool operator!=(const TypeCardinalDomaine& a, const TypeCardinalDomaine& b) {
        return !(a == b);
    }
    // The number first, then the week-set comparison: one number with two week sets
    // makes two elements.
    friend constexpr bool operator<(const TypeCardinalDomaine& a, const TypeCardinalDomaine& b) {
        return a.Numero != b.Numero ? a.Numero < b.Numero : ComparerDomaines(a.Domaine, b.Domaine) < 0;
    }
};
static_assert(std::is_trivially_copyable_v<TypeCardinalDomaine>);

using TypeEnsembleCardinalDomaine = TypeEnsembleTrie<TypeCardinalDomaine>;

}  // namespace orv
