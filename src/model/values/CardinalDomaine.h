// A record number paired with a set of weeks, and the sorted set of such pairs: how the
// course-resource relations give each relation with its weeks, and the course queries
// the courses of a resource with theirs.
#pragma once

#include <cstdint>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

__extension__ typedef unsigned __int128 TypeCle128;  // g++ and clang both have it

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
    // The number first, then the week-set comparison (ComparerDomaines negative: the
    // masked images compared, both below 2^53), as one 128-bit key: the sets' merges
    // compare elements that interleave unpredictably, and a key compares without a branch.
    constexpr TypeCle128 Cle() const {
        return TypeCle128(Numero) << 64 | (uint64_t(Domaine.Image()) & TypeDomaine::cMasque);
    }
    friend constexpr bool operator<(const TypeCardinalDomaine& a, const TypeCardinalDomaine& b) {
        return a.Cle() < b.Cle();
    }
};
static_assert(std::is_trivially_copyable_v<TypeCardinalDomaine>);

using TypeEnsembleCardinalDomaine = TypeEnsembleTrie<TypeCardinalDomaine>;

}  // namespace orv
