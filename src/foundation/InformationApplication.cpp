/*
 * Looks the registered extension up on each call and keeps no reference here.
 */
#include "foundation/InformationApplication.h"

#include "foundation/Extensions.h"

namespace orv {

Ref<IInformationApplication> InformationApplication() {
    return ExtensionEnregistree<IInformationApplication>();
}

}  // namespace orv
