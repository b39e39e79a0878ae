/*
 * Looks the service up anew on each call, keeping no copy.
 */
#include "ui/kit/controls/MonsieurFiche.h"

namespace orv {

Ref<IMonsieurFiche> ExtensionMonsieurFiche() {
    return ExtensionEnregistree<IMonsieurFiche>();
}

}  // namespace orv
