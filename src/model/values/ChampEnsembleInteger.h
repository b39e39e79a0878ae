// The descriptor of the sorted set of integers, so that a record may hold one as a field
// (the default places of a course template): compared, copied and told apart element by
// element, written as a 4-byte count followed by each element.
#pragma once

#include "foundation/runtime/EnsembleInteger.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

const TypeDesc& orvTypeDesc(TypeEnsembleInteger*);

}  // namespace orv
