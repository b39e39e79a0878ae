// The enumerations of the users base that the service interfaces and the rights share:
// the level of a usage profile and the kind of a user.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDesc.h"

namespace orv {

// The level of a usage profile (a user group).
enum TypeGenreAutorisation : uint8_t { GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult };
ORV_ENUMERATION(TypeGenreAutorisation, "GA_Admin", "GA_Modif", "GA_ModifRestreinte", "GA_Consult");

enum TypeGenreUtilisateur : uint8_t { GU_SuperUtilisateur, GU_Invite, GU_ENT, GU_SSO, GU_Standard };
ORV_ENUMERATION(TypeGenreUtilisateur, "GU_SuperUtilisateur", "GU_Invite", "GU_ENT", "GU_SSO", "GU_Standard");

// Where an online-service account stands.
enum TypeEtatVilmoth : uint8_t {
    EVM_DemandeCreation,
    EVM_EchecCreation,
    EVM_Normal,
    EVM_DemandeModification,
    EVM_EchecModification,
    EVM_Fantome,
    EVM_DemandeSuppression
};
ORV_ENUMERATION(TypeEtatVilmoth, "EVM_DemandeCreation", "EVM_EchecCreation", "EVM_Normal",
                "EVM_DemandeModification", "EVM_EchecModification", "EVM_Fantome", "EVM_DemandeSuppression");

}  // namespace orv
