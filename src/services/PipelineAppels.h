// The call pipeline of the server: the server program gives it to its server end, which
// runs every order of a logged-in client through it.
//
//   ExecuterOrdre  the order's context (caller, connection) on the base of orders while the
//                  order is read and executed, so that whatever it reaches reads its caller
//   Invoquer       an invocation of that order: ExecuterInvocation with the order's caller
//
// Main thread only. Orders run while a synchronous send waits nest, last in, first out.
#pragma once

#include <vector>

#include "network/invocation/InvocationServices.h"

namespace orv {

class TPipelineAppels : public TObjetInterfacable, public virtual IPipelineAppels {
    ORV_INTERFACES(TObjetInterfacable, IPipelineAppels)
public:
    TPipelineAppels() : TObjetInterfacable(true) {}

    void ExecuterOrdre(const TContexteAppel& AContexte, const std::function<void()>& AEtapes) override;
    // Outside any order the call names nobody: EContexteAppelAbsent.
    void Invoquer(TOrdreInvocationService& AOrdre, TListeProxiesServicesInvocables& AListe,
                  QByteArray& AReponse) override;

private:
    std::vector<const TContexteAppel*> FOrdres;  // the orders under way, innermost last
};

}  // namespace orv
