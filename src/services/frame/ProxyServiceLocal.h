// A proxy for services that may only be called inside the server: it runs the local
// implementation like any automatic proxy, and refuses to be invoked from a peer.
#pragma once

#include "foundation/types/Proxies.h"

namespace orv {

ORV_RESOURCESTRING(ProxyServiceLocal_RS_InvocationDistanteInterdite,
                   u"L'invocation à distance n'est pas autorisée pour ce type de service");

class TProxyServiceLocal : public TProxyAutoServiceInvocable {
    ORV_CLASSE(TProxyServiceLocal, TProxyAutoServiceInvocable)
public:
    explicit TProxyServiceLocal(bool ALibererAZero = true) : TProxyAutoServiceInvocable(ALibererAZero) {}
    explicit TProxyServiceLocal(const TInterfaceDesc& ADesc, bool ALibererAZero = true)
        : TProxyAutoServiceInvocable(ADesc, ALibererAZero) {}

    // An invocation that arrives from the network: always refused with Exception.
    void Invoquer(int32_t AIndiceMethode, IInterface* AContexteFormat, const QByteArray& ARequete,
                  QByteArray& AReponse, TPoigneeAppel AAppel) override;
};

template <class I>
Ref<IProxyServiceInvocable> NouveauProxyLocal(const Ref<IInterface>& AService = nullptr) {
    return NouveauProxyDe<TProxyServiceLocal, I>(AService);
}

}  // namespace orv
