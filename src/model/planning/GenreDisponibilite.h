// The two kinds of a range of places that courses and resources hold: a wish, or an
// availability.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDesc.h"

namespace orv {

enum class TypeGenreDisponibilite : uint8_t { GRVoeu = 0, GRDisponibilite = 1 };
ORV_ENUMERATION(TypeGenreDisponibilite, "GRVoeu", "GRDisponibilite");

}  // namespace orv
