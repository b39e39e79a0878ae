// The modes of a whole-base verification, which a client names when it asks for one.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDesc.h"

namespace orv {

// Verify and repair; verify everything without repairing; verify without repairing and
// stop at the first finding.
enum class TypeGenreVerification : uint8_t { AvecReparation, AvecExtraction, AvecArret };
ORV_ENUMERATION(TypeGenreVerification, "AvecReparation", "AvecExtraction", "AvecArret");

}  // namespace orv
