/*
 * Finds the registered application information through the extension registry and builds version
 * labels from the software name.
 */
#include "foundation/runtime/InformationApplication.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

Ref<IInformationApplication> InformationApplication() {
    return ExtensionEnregistree<IInformationApplication>();
}

}  // namespace orv

namespace orv {

QString TInformationApplication::LibelleVersion(const TypeVersion& AVersion, int ANombreParties, int AFlags) {
    QString r;
    // The space comes only with a name, so an empty name adds no leading blank.
    if (!(AFlags & LibelleVersionSansNom) && !FNomLogiciel.isEmpty()) r = FNomLogiciel + u' ';
    return r + TypeVersion(AVersion, ANombreParties).EnChaine();
}

}  // namespace orv
