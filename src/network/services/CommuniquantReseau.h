// What an interlocutor asks of the end that carries its orders: the two sends and the
// state of its two transports. The end implements it (KxClientServeur.h); interlocutors
// only hold it.
#pragma once

#include <cstdint>

#include "foundation/runtime/Interface.h"
#include "foundation/types/Resultat.h"
#include "network/orders/TableOrdres.h"

namespace orv {

class TOrdreReseau;

// Transports of a send.
inline constexpr uint8_t cModeEnvoiUdp = 0;
inline constexpr uint8_t cModeEnvoiTcp = 1;

struct ICommuniquantReseau : virtual IInterface {
    ORV_INTERFACE_ID("{4E7A1C93-2B58-4F06-9D3E-C8A1F5027B64}");
    // AMode: cModeEnvoiUdp or cModeEnvoiTcp; AValeur travels as the carrier's value.
    // AResultat is cleared first; a refusal of the send is its result, an exception
    // answered by the peer is raised here.
    virtual void EnvoyerOrdreReseauSynchrone(uint8_t AMode, const TypeInfosEchange& ADestination,
                                             Ref<IResultat>& AResultat, uint32_t AValeur,
                                             TOrdreReseau* AOrdre) = 0;
    virtual void EnvoyerOrdreReseauAsynchrone(uint8_t AMode, const TypeInfosEchange& ADestination,
                                              Ref<IResultat>& AResultat, uint32_t AValeur,
                                              TOrdreReseau* AOrdre) = 0;
    virtual bool UdpActif() = 0;
    virtual bool TcpActif() = 0;
};

}  // namespace orv
