/*
 * Passes the service list and the base to the transactional parent and keeps both base pointers,
 * unowned.
 */
#include "services/ServiceOV.h"

#include "model/schema/BaseXiOV.h"

namespace orv {

TServiceOV::TServiceOV(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServicesBaseTransactionnel(AListe, ABaseOV), FBaseOV(ABaseOV), FNetBase(ANetBase) {}

}  // namespace orv
