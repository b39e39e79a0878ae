// The base class of every service of a planning object kind: a transactional service
// that also knows the planning base and its base file object.
#pragma once

#include "services/ServicesBase.h"

namespace orv {

class TBaseXiOV;
class TNetBase;

class TServiceOV : public TServicesBaseTransactionnel {
public:
    // Neither base is owned; both outlive the service.
    TServiceOV(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);

    TBaseXiOV* BaseOV() const { return FBaseOV; }
    TNetBase* NetBase() const { return FNetBase; }

protected:
    TBaseXiOV* FBaseOV;  // not owned
    TNetBase* FNetBase;  // not owned
};

}  // namespace orv
