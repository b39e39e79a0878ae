#include "model/interfaces/GestionInfosDynamiques.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

int32_t TInfosDynamiques::LireStatut() {
    // Nothing stores a status before the feed exists.
    return 0;
}

Ref<IGestionInfosDynamiques> GetGestionInfosDynamiques() {
    return ExtensionEnregistree<IGestionInfosDynamiques>(IID_GestionInfosDynamiques);
}

}  // namespace orv
