// The short-string capacities of the planning's net records beyond the common ones. In
// a net record a short string always takes its full size: the length, then every
// character slot, zero past the length (N + 1 bytes for ANSI, 2N + 2 for wide).
#pragma once

#include "foundation/types/ChaineCourte.h"

namespace orv {

using TypeChaineCourte13 = TypeChaineCourte<13>;
using TypeChaineCourte15 = TypeChaineCourte<15>;
using TypeChaineCourte160 = TypeChaineCourte<160>;
using TypeChaineCourte13Ansi = TypeChaineCourteAnsi<13>;
using TypeChaineCourte15Ansi = TypeChaineCourteAnsi<15>;
using TypeChaineCourte160Ansi = TypeChaineCourteAnsi<160>;

static_assert(sizeof(TypeChaineCourte13) == 28 && sizeof(TypeChaineCourte13Ansi) == 14);
static_assert(sizeof(TypeChaineCourte15) == 32 && sizeof(TypeChaineCourte15Ansi) == 16);
static_assert(sizeof(TypeChaineCourte160) == 322 && sizeof(TypeChaineCourte160Ansi) == 161);

}  // namespace orv
