// Kept out of the unity batches: the planning's service interfaces clash with the
// placement engine's declarations of the same names.
#include "model/interfaces/ServicesPlanning.h"
#include "netforms/NetTablesDocuments.h"
#include "xi/BaseXi.h"

namespace orv {

TGUID IIDServiceFichierExterneNet() {
    return IServiceFichierExterne::IID;
}

Ref<IInterface> ServiceFichierExterneRecense(TBaseXi* ABase) {
    TListeProxiesServicesInvocables* proxies = ABase ? ABase->ProxiesServices() : nullptr;
    if (!proxies || !proxies->ProxyRecense(IServiceFichierExterne::IID)) return {};
    return proxies->GetService(IServiceFichierExterne::IID);
}

}  // namespace orv
