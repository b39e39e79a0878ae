// The call pipeline of the server: the server program gives it to its server end, which
// runs every order of a logged-in client through it.
//
//   ExecuterOrdre  the order's context (caller, connection) on the base of orders while the
//                  order is read and executed; the order carries it (TOrdreReseau::Contexte)
//   Invoquer       an invocation of that order: ExecuterInvocation with the order's caller
//
// Main thread only. Orders run while a synchronous send waits nest, last in, first out.
#pragma once

#include <functional>

#include "network/invocation/InvocationServices.h"

namespace orv {

class TPipelineAppels : public TObjetInterfacable, public virtual IPipelineAppels {
    ORV_INTERFACES(TObjetInterfacable, IPipelineAppels)
public:
    // ABaseOrdres gives the base a client's order runs on when it names none of its own:
    // the server program's planning in service, else its users base; nil for neither.
    explicit TPipelineAppels(std::function<TBaseXi*()> ABaseOrdres)
        : TObjetInterfacable(true), FBaseOrdres(std::move(ABaseOrdres)) {}

    void ExecuterOrdre(const TContexteAppel& AContexte,
                       const std::function<void(const TContexteAppel&)>& AEtapes) override;
    void Invoquer(const TContexteAppel& AOrdre, TOrdreInvocationService& AInvocation,
                  TListeProxiesServicesInvocables& AListe, QByteArray& AReponse) override;

private:
    std::function<TBaseXi*()> FBaseOrdres;
};

}  // namespace orv
