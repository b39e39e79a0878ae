// A list of local services whose one stand-in object S answers every interface I given,
// handed to a base as its services: calls reach S directly, nothing goes over a wire.
// Header only.
#pragma once

#include "foundation/types/Proxies.h"
#include "model/schema/BaseXiOV.h"

namespace orv::test {

// A proxy that only holds its service: the base calls the service itself.
class TProxyServiceFactice : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyServiceFactice, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

template <class S, class... I>
class TListeServicesFactices {
public:
    TListeServicesFactices() { (Ajouter<I>(), ...); }
    // ABase's services from now on.
    void Servir(TBaseXiOV& ABase) {
        Services->Base = &ABase;
        ABase.SetProxiesServices(&Liste);
    }
    S& operator*() { return *Services; }
    S* operator->() { return Services.get(); }

private:
    template <class J>
    void Ajouter() {
        Ref<TProxyServiceFactice> proxy = Creer<TProxyServiceFactice>();
        proxy->SetService(Ref<IInterface>(static_cast<J*>(Services.get())));
        Liste.SetProxy(J::IID, Ref<IProxyServiceInvocable>(proxy.get()));
    }

    TListeProxiesServicesInvocables Liste;
    Ref<S> Services{Creer<S>()};
};

}  // namespace orv::test
