// The sorted set of strings: the set template over QString. Strings are ordered by
// their UTF-16 code units, so case and accents matter ("A" and "a" are two elements)
// and a character beyond U+FFFF sorts by its first surrogate.
#pragma once

#include <QString>

#include "foundation/runtime/EnsembleCardinal.h"

namespace orv {

using TypeEnsembleString = TypeEnsembleTrie<QString>;

}  // namespace orv
