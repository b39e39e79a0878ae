// The two bare ends over TCP: the server end, which listens, numbers its clients and
// executes the orders they send, answering each on its own connection; and the client
// end, which connects to one server, keeps the orders it sent pending until their
// answers arrive and tells its server interlocutors when its link is ready or lost.
// The login steps, the relaying between partner ends and UDP discovery build on these.
#pragma once

#include "network/ends/KxClientServeur.h"
#include "network/services/Interlocuteurs.h"
#include "network/tcp/CommunicationTcpClient.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace orv {

class TKxServeur : public TKxClientServeur {
public:
    explicit TKxServeur(IFabriqueMinuteries* AMinuteries = nullptr);
    ~TKxServeur() override;
    TCommunicationTcpServeur& CommunicationTcpServeur() const;
    // The listener's port once TCP is open; 0 before.
    uint16_t PortEcoute() const;

protected:
    // A new connection learns its number at once.
    void TraiterConnexion(int32_t AIdentConnexion) override;
};

class TKxClient : public TKxClientServeur {
public:
    // AEvenements, when given, carries the client-communication event to the server
    // interlocutors; it must outlive the end.
    explicit TKxClient(IFabriqueMinuteries* AMinuteries = nullptr, TMulticastEventsManager* AEvenements = nullptr);
    ~TKxClient() override;
    TCommunicationTcpClient& CommunicationTcpClient() const;
    // The number the server gave this link; 0 until the link is ready.
    int32_t IdentConnexion() const;

protected:
    bool AvecOrdresEnAttente() const override { return true; }
    void TraiterCommunicationPrete(int32_t AIdentConnexion) override;
    void TraiterDeconnexion(int32_t AIdentConnexion) override;

private:
    TMulticastEventsManager* FEvenements;
};

}  // namespace orv
