// Makes an object a base's local service under I's GUID for the life of the guard, where
// the server's registry puts it: in the base's proxy list, or, when the base has none, in
// a list of the guard's own attached to the base meanwhile. Whatever was registered under
// the GUID before comes back after. Header only, over orv_xi.
#pragma once

#include <memory>

#include "foundation/types/Proxies.h"
#include "xi/BaseXi.h"

namespace orv::test {

template <class I>
class TRecensementServiceLocal {
public:
    TRecensementServiceLocal(TBaseXi& ABase, I* AService) : FBase(ABase), FListe(ABase.ProxiesServices()) {
        if (!FListe) {
            FListePropre = std::make_unique<TListeProxiesServicesInvocables>();
            FListe = FListePropre.get();
            TSetupBaseXi::SetProxiesServices(FBase, FListe);
        } else if (FListe->ProxyRecense(I::IID)) {
            FAvant = FListe->GetProxy(I::IID);
        }
        FListe->SetProxy(I::IID, NouveauProxyGenerique<I>(Ref<IInterface>(AService)));
    }
    ~TRecensementServiceLocal() {
        FListe->SetProxy(I::IID, FAvant);
        if (FListePropre) TSetupBaseXi::SetProxiesServices(FBase, nullptr);
    }
    TRecensementServiceLocal(const TRecensementServiceLocal&) = delete;
    TRecensementServiceLocal& operator=(const TRecensementServiceLocal&) = delete;

private:
    TBaseXi& FBase;
    TListeProxiesServicesInvocables* FListe;
    std::unique_ptr<TListeProxiesServicesInvocables> FListePropre;
    Ref<IProxyServiceInvocable> FAvant;
};

}  // namespace orv::test
