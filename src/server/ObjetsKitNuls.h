// The interface kit's server-wide objects as the headless server holds them until the
// kit lands: the image cache, the form tracker, the print definitions and the skin.
// They are registered under their interfaces, so that start and stop keep their order,
// and do nothing.
#pragma once

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct IGestionCacheImages : virtual IInterface {
    ORV_INTERFACE_ID("{0BA85138-A3FB-4A90-8AB6-1FFE28A69116}");
};
struct IMonsieurFiche : virtual IInterface {
    ORV_INTERFACE_ID("{571A2206-1510-4F58-99A9-627C19561091}");
};
struct IDefinitionImpression : virtual IInterface {
    ORV_INTERFACE_ID("{8976AD40-8F57-43E1-8A97-CCE609D51DAC}");
};

class TGestionCacheImagesNul : public TObjetInterfacable, public virtual IGestionCacheImages {
    ORV_INTERFACES(TObjetInterfacable, IGestionCacheImages)
public:
    TGestionCacheImagesNul() : TObjetInterfacable(true) {}
};
class TMonsieurFicheNul : public TObjetInterfacable, public virtual IMonsieurFiche {
    ORV_INTERFACES(TObjetInterfacable, IMonsieurFiche)
public:
    TMonsieurFicheNul() : TObjetInterfacable(true) {}
};
class TDefinitionImpressionNulle : public TObjetInterfacable, public virtual IDefinitionImpression {
    ORV_INTERFACES(TObjetInterfacable, IDefinitionImpression)
public:
    TDefinitionImpressionNulle() : TObjetInterfacable(true) {}
};
class TGestionSkinNulle : public TObjetInterfacable, public virtual IGestionSkin {
    ORV_INTERFACES(TObjetInterfacable, IGestionSkin)
public:
    TGestionSkinNulle() : TObjetInterfacable(true) {}
};

}  // namespace orv
