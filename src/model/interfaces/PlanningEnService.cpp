/*
 * Finds the planning in service through the extension registry and tests a user's administrator
 * right against that planning's server profile.
 */
#include "model/interfaces/PlanningEnService.h"

#include "foundation/runtime/Extensions.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

uint32_t GetNumeroProfilServeurEnService() {
    const Ref<IPlanningEnService> planning = ExtensionEnregistree<IPlanningEnService>();
    return planning ? planning->GetNumeroProfilServeurEnService() : 0;
}

bool UtilisateurAdministrePlanningEnService(uint32_t AUtilisateur) {
    // 0 names no user, so neither the users base nor the registry is asked.
    if (AUtilisateur == 0) return false;
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    return affectations && affectations->EstAdministrateur(AUtilisateur, GetNumeroProfilServeurEnService());
}

}  // namespace orv
