// The serialisable array of week domains. The resource service gathers in it, place by
// place of the week, the weeks in which the rooms of a group are free.
//
// Domains compare through TMethodesTypeDomaine; the empty domain is the null element, and
// an out-of-range position reads as it and changes nothing.
#pragma once

#include "foundation/types/TableauxSerialisables.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TArrayOfDomaine : public TArrayDe<TypeDomaine, TMethodesTypeDomaine, TParametreDomaine> {
    ORV_CLASSE(TArrayOfDomaine, TCustomArray)
public:
    explicit TArrayOfDomaine(int32_t ATaille = 0, int32_t AIncrement = 100, bool ALibererAZero = false)
        : TArrayDe(ATaille, AIncrement, ALibererAZero) {}
};

}  // namespace orv
