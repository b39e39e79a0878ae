#include "network/ends/KxExtremites.h"

namespace orv {

// ---------------------------------------------------------------------------
// TKxServeur

TKxServeur::TKxServeur(IFabriqueMinuteries* AMinuteries) : TKxClientServeur(AMinuteries) {
    DefinirGenreProcess(GP_Serveur);
    auto tcp = std::make_unique<TCommunicationTcpServeur>(AMinuteries);
    // Every connection may send orders; the ends decide, once they are read, which run.
    tcp->OnAutoriserOrdreReseau = [](int32_t, const QString&, uint32_t, uint32_t) { return true; };
    tcp->OnClientDeconnecte = [this](TCommunicationTcp&, int32_t n, int32_t) { TraiterSuppressionConnexion(n); };
    LierCommunicationTcp(std::move(tcp));
    ReinitialiserPorts();
}

TKxServeur::~TKxServeur() = default;

TCommunicationTcpServeur& TKxServeur::CommunicationTcpServeur() const {
    return static_cast<TCommunicationTcpServeur&>(*CommunicationTcp());
}

uint16_t TKxServeur::PortEcoute() const {
    return CommunicationTcpServeur().PortEcoute();
}

void TKxServeur::TraiterConnexion(int32_t AIdentConnexion) {
    TKxClientServeur::TraiterConnexion(AIdentConnexion);
    CommunicationTcpServeur().EnvoyerIdentConnexion(AIdentConnexion, 0, uint32_t(AIdentConnexion),
                                                    uint32_t(AIdentConnexion), uint32_t(AIdentConnexion));
}

// ---------------------------------------------------------------------------
// TKxClient

TKxClient::TKxClient(IFabriqueMinuteries* AMinuteries, TMulticastEventsManager* AEvenements)
    : TKxClientServeur(AMinuteries), FEvenements(AEvenements) {
    DefinirGenreProcess(GP_Client);
    LierCommunicationTcp(std::make_unique<TCommunicationTcpClient>(AMinuteries));
    ReinitialiserPorts();
}

TKxClient::~TKxClient() = default;

TCommunicationTcpClient& TKxClient::CommunicationTcpClient() const {
    return static_cast<TCommunicationTcpClient&>(*CommunicationTcp());
}

int32_t TKxClient::IdentConnexion() const {
    return CommunicationTcpClient().IdentConnexion();
}

void TKxClient::TraiterCommunicationPrete(int32_t AIdentConnexion) {
    TKxClientServeur::TraiterCommunicationPrete(AIdentConnexion);
    if (FEvenements)
        GetEvenementCommunicationClient(*FEvenements)
            .Diffuser(static_cast<ICommuniquantReseau*>(this), ECC_CommunicationPrete, 0u,
                      uint32_t(AIdentConnexion));
}

void TKxClient::TraiterDeconnexion(int32_t AIdentConnexion) {
    TKxClientServeur::TraiterDeconnexion(AIdentConnexion);
    if (FEvenements)
        GetEvenementCommunicationClient(*FEvenements)
            .Diffuser(static_cast<ICommuniquantReseau*>(this), ECC_DeconnexionTCP, 0u, uint32_t(AIdentConnexion));
}

}  // namespace orv
