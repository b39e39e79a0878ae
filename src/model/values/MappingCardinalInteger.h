// Map from Cardinal to Integer with value semantics, used by the print utilities:
// copies and iterators keep the contents they were made from (see TMapping). Keys
// compare as unsigned numbers, values as signed ones; an absent key reads 0.
#pragma once

#include "foundation/types/Mapping.h"

namespace orv {

struct TTraitsMappingCardinalInteger {
    static int ComparerCles(uint32_t a, uint32_t b) { return ComparerOrdinaux(a, b); }
    static int ComparerValeurs(int32_t a, int32_t b) { return ComparerOrdinaux(a, b); }
    static int32_t ValeurAbsente() { return 0; }
};

struct TMappingCardinalInteger : TMapping<uint32_t, int32_t, TTraitsMappingCardinalInteger> {
    // Position of the key in key order, -1 when absent.
    int32_t PositionDeCle(uint32_t ACle) const { return IndexOf(ACle); }
    // At a position of the key order, or of the value order with AParValeur (on a map
    // that keeps it); EListError outside 0..Count-1.
    uint32_t CleALaPosition(int32_t AIndice, bool AParValeur) const {
        return KeyOfIndex(AIndice, AParValeur);
    }
    int32_t ValeurALaPosition(int32_t AIndice, bool AParValeur) const {
        return ValueOfIndex(AIndice, AParValeur);
    }
};

}  // namespace orv
