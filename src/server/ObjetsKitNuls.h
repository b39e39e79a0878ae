// The interface kit's server-wide objects the headless server holds until their screens
// land: the print definitions. They are registered under their
// interfaces, so that start and stop keep their order, and do nothing.
#pragma once

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct IDefinitionImpression : virtual IInterface {
    ORV_INTERFACE_ID("{8976AD40-8F57-43E1-8A97-CCE609D51DAC}");
};

class TDefinitionImpressionNulle : public TObjetInterfacable, public virtual IDefinitionImpression {
    ORV_INTERFACES(TObjetInterfacable, IDefinitionImpression)
public:
    TDefinitionImpressionNulle() : TObjetInterfacable(true) {}
};

}  // namespace orv
