// Client-side registries of a peer's service proxies: the list is filled, when it is
// made, with the proxies the peer's proxy-management service offers to this client kind,
// each bound to one invoker towards the peer.
#pragma once

#include <cstdint>

#include "foundation/types/Proxies.h"

namespace orv {

struct IInterlocuteur;

class TProxiesBaseCliente : public TListeProxiesServicesInvocables {
public:
    // Through a network invoker over AInterlocuteur towards the peer list AIdentifiantListe
    // (its default list for the null GUID), for client kind ATypeDeClient. Raises what the
    // remote call raises.
    TProxiesBaseCliente(IInterlocuteur* AInterlocuteur, int32_t ATypeBase, uint32_t ATypeDeClient,
                        const TGUID& AIdentifiantListe = {});
    // The same through a given invoker.
    TProxiesBaseCliente(const Ref<IInvocateurService>& AInvocateur, int32_t ATypeBase);

    // 1 or 2 as given; any other kind of base is kept as 0.
    int32_t TypeBase() const { return FTypeBase; }
    const Ref<IInvocateurService>& Invocateur() const { return FInvocateur; }

private:
    Ref<IInvocateurService> FInvocateur;
    int32_t FTypeBase;
};

// The services of the users base of the peer: base kind 2, client kind 16.
class TProxiesServicesDistantsClientUTI : public TProxiesBaseCliente {
public:
    explicit TProxiesServicesDistantsClientUTI(IInterlocuteur* AInterlocuteur,
                                               const TGUID& AIdentifiantListe = {});
};

}  // namespace orv
