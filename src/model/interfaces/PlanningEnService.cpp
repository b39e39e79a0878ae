#include "model/interfaces/PlanningEnService.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

uint32_t GetNumeroProfilServeurEnService() {
    const Ref<IPlanningEnService> planning = ExtensionEnregistree<IPlanningEnService>();
    return planning ? planning->GetNumeroProfilServeurEnService() : 0;
}

}  // namespace orv
