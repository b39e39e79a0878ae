// The web space a member of staff may use.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDesc.h"

namespace orv {

enum class TypeEspacePointNet : uint8_t { EPN_Aucun = 0, EPN_Secretariat = 1, EPN_Appariteur = 2 };
ORV_ENUMERATION(TypeEspacePointNet, "EPN_Aucun", "EPN_Secretariat", "EPN_Appariteur");

}  // namespace orv
