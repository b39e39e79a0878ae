// What the rest of the server asks of its listening end: its switches and ports, its
// table of connected clients, opening and closing, and the few operations on one client
// that other layers need (disconnect it, name its partner-side number, the base it
// asked for). The data server adds the base whose processing step brackets each
// request. The end implements both; the application holds them without owning it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/runtime/Interface.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace orv {

class TPublisherClientServeur;
struct IBaseDeDonnees;

struct IServeur : virtual IInterface {
    ORV_INTERFACE_ID("{5C2E8A41-7B93-4D16-A0F5-39E1C6D72B84}");
    // UDP or TCP is listening.
    virtual bool Actif() = 0;
    virtual void DefinirVersionAttendue(const QString& AVersion) = 0;
    virtual TPublisherClientServeur& Publisher() = 0;
    virtual uint32_t GetIdentProfilServeur() = 0;
    virtual void SetIdentProfilServeur(uint32_t AIdent) = 0;
    // Whether a connection silent for 120 s is dropped.
    virtual bool GetDeconnecterClientsInactifs() = 0;
    virtual void SetDeconnecterClientsInactifs(bool AValeur) = 0;
    // Which communications Ouvrir starts; both at creation.
    virtual bool GetAvecUdp() = 0;
    virtual void SetAvecUdp(bool AValeur) = 0;
    virtual bool GetAvecTcp() = 0;
    virtual void SetAvecTcp(bool AValeur) = 0;
    // Local ports: the ones listened on.
    virtual QString GetPortUdpLocal() = 0;
    virtual void SetPortUdpLocal(const QString& APort) = 0;
    virtual QString GetPortTcpLocal() = 0;
    virtual void SetPortTcpLocal(const QString& APort) = 0;
    // The configured listening ports; the first non-empty value is what ReinitialiserPorts
    // puts back.
    virtual QString GetPortUdpServeur() = 0;
    virtual void SetPortUdpServeur(const QString& APort) = 0;
    virtual QString GetPortTcpServeur() = 0;
    virtual void SetPortTcpServeur(const QString& APort) = 0;
    virtual const TXiClientConnecte& ClientsConnectes() = 0;
    // The peers found over UDP; empty while the end has no UDP server.
    virtual std::vector<TypeClientIP> ClientsPresents() = 0;
    virtual std::vector<TypeClientAContacter> ClientsAContacter() = 0;
    virtual void AjouterClientAContacter(const QString& AAdresse, const QString& APort,
                                         const QString& ANom) = 0;
    virtual void EffacerBlacklist() = 0;
    // Starts what AvecUdp and AvecTcp ask; false, both stopped, when one fails.
    virtual bool Ouvrir() = 0;
    // Stops both; AMode ≠ 0 is the cause sent to the clients first.
    virtual void Desactiver(uint8_t AMode) = 0;
    virtual void ReinitialiserPorts() = 0;
    virtual void DeconnecterClient(int32_t AIdentConnexion, uint8_t ACause) = 0;
    // Sends ATexte (ANSI, cut to 255 bytes) to that connection as a message from the
    // server; nothing when no connection has the number.
    virtual void EnvoyerMessageClient(int32_t AIdentConnexion, const QString& ATexte) = 0;
    // The number the partner's peer knows that connection by.
    virtual void DefinirIdentConnexionServeur(int32_t AIdentConnexion, int32_t AValeur) = 0;
    // False for a number without record.
    virtual bool LireClient(int32_t AIdentConnexion, TypeClientIP& AClient) = 0;
    // Whether a client working for that server profile is logged in.
    virtual bool ExisteClientLogue(uint32_t AIdentProfilServeur) = 0;
    // AGenre: a TypeGenreBaseDemandee.
    virtual void DefinirBaseDemandee(int32_t AIdentConnexion, uint8_t AGenre, const QString& ANom) = 0;
};

struct IServeurDonnees : virtual IServeur {
    ORV_INTERFACE_ID("{A84D3F17-62C5-4E0B-9B71-D5F02C8E3A96}");
    // The base whose processing step is begun before and ended after each request; none:
    // requests run without one. Held, not owned.
    virtual void DefinirSupportBase(IBaseDeDonnees* ABase) = 0;
};

// The client on connection AIdentConnexion of the server registered as IServeur; none when no
// server is registered or the connection is gone.
std::optional<TypeClientIP> ClientDeConnexion(int32_t AIdentConnexion);

}  // namespace orv
