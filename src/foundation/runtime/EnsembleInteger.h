// TypeEnsembleInteger: the set of signed 32-bit integers, for identifiers that may be
// negative. It is the sorted-set template of the cardinal sets over int32_t: the same
// operations, growth, copy-on-write and position conventions, with every comparison
// made in signed order (-1 before 0, -2147483648 first).
#pragma once

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"

namespace orv {

using TypeEnsembleInteger = TypeEnsembleTrie<int32_t>;

static_assert(std::is_same_v<TypeEnsembleInteger::TTableau, TIntegerDynArray>,
              "the set's storage is the integer dynamic array");

}  // namespace orv
