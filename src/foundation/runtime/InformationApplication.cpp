#include "foundation/runtime/InformationApplication.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

Ref<IInformationApplication> InformationApplication() {
    return ExtensionEnregistree<IInformationApplication>();
}

}  // namespace orv
