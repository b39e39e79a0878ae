// The proxy-management service that every server-side proxy list answers: a peer asks
// it, by its known GUID, for the proxies of the services it may call.
#pragma once

#include <cstdint>

#include "foundation/types/Proxies.h"
#include "foundation/types/TypeDesc.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"

namespace orv {

struct IServiceGestionProxies : virtual IInterface {
    ORV_INTERFACE_ID("{0EC02013-FAA4-4916-BCD2-556B43D6F34E}");
    // The proxies whose client mask shares a bit with ATypeDeClient, and the list's
    // annexed-data handler (nil when it has none).
    virtual void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                  Ref<IGestionDonneesAnnexes>& AGestion) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceGestionProxies, nullptr,
                         ORV_METHODE(RecupererProxies, "ATypeDeClient", "out ATableauProxies",
                                     "out AGestion"));

// The management service's own mask: no client kind but the one asking by GUID.
inline constexpr uint32_t cMasqueServiceGestionProxies = 0x80000000u;

}  // namespace orv
