// TypeEnsembleDateTime: the sorted set of moments (days since 30 December 1899, the time
// of day as the fraction). The sorted-set template over TDateTime: the same operations,
// growth, copy-on-write and position conventions as the cardinal sets, ordered as numbers.
#pragma once

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EnsembleCardinal.h"

namespace orv {

using TypeEnsembleDateTime = TypeEnsembleTrie<TDateTime>;

}  // namespace orv
