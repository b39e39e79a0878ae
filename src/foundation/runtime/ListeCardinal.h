// Ordered lists of unsigned 32-bit numbers (article numbers, identifiers, positions)
// with value semantics: the object list's template over uint32_t, ordered as
// unsigned numbers, with the checked read GetValVerifie.
#pragma once

#include "foundation/runtime/ListeObjet.h"

namespace orv {

using TypeListeCardinal = TypeListeValeurs<uint32_t>;

}  // namespace orv
