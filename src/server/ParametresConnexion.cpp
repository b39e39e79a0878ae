/*
 * Moves connection settings between plain fields and a network end: Initialiser pulls the end's
 * ports in, the setters change the fields, and Synchroniser pushes the fields out. With FSynchrone
 * set, a port, address or automatic-connection setter also pushes its own value. A null end is
 * tolerated, and then only the fields change.
 */
#include "server/ParametresConnexion.h"

#include "network/ends/KxExtremites.h"
#include "network/tcp/AnalysePort.h"

namespace orv {

void TParametresConnexion::Initialiser() {
    if (!FClientServeur) return;
    // A transport the end does not have leaves the stored port as it was.
    if (TCommunicationIp* udp = FClientServeur->CommunicationUdp()) FPortUdpServeur = udp->PortServeur;
    if (TCommunicationIp* tcp = FClientServeur->CommunicationTcp()) FPortTcpServeur = tcp->PortServeur;
}

void TParametresConnexion::Synchroniser() {
    if (!FClientServeur) return;
    FClientServeur->DefinirPortUdpServeur(FPortUdpServeur);
    FClientServeur->DefinirPortTcpServeur(FPortTcpServeur);
}

void TParametresConnexion::SetPortUdpServeur(const QString& APort) {
    FPortUdpServeur = APort;
    // Turning FSynchrone on pushes nothing by itself, so values set earlier reach the end only
    // through Synchroniser.
    if (FSynchrone && FClientServeur) FClientServeur->DefinirPortUdpServeur(APort);
}

void TParametresConnexion::SetPortTcpServeur(const QString& APort) {
    FPortTcpServeur = APort;
    if (FSynchrone && FClientServeur) FClientServeur->DefinirPortTcpServeur(APort);
}

// The same end is kept twice: the base uses it for the ports, FClient for the members only a
// client has.
TParametresConnexionClient::TParametresConnexionClient(TKxClient* AClient)
    : TParametresConnexion(AClient), FClient(AClient) {}

void TParametresConnexionClient::Initialiser() {
    TParametresConnexion::Initialiser();
    FRechercheUdpActivee = true;
    // The controller runs on this machine unless told otherwise.
    FAdresseIpServeur = QString::fromUtf16(cAdresseControleurParDefaut);
}

void TParametresConnexionClient::Synchroniser() {
    TParametresConnexion::Synchroniser();
    if (!FClient) return;
    if (TCommunicationIp* tcp = FClient->CommunicationTcp()) tcp->AdresseServeur = FAdresseIpServeur;
    FClient->ConnexionTcpAutomatique = FConnexionTcpAutomatique;
}

bool TParametresConnexionClient::Verifier() {
    int32_t port = 0;
    // Only the port in use counts, so a bad TCP port passes while the UDP search is on.
    const TypeAnalysePort analyse = FRechercheUdpActivee
                                        ? AnalyserPort(FPortUdpServeur, cProtocolePortUdp, port)
                                        : AnalyserPort(FPortTcpServeur, cProtocolePortTcp, port);
    return analyse == AP_Libre || analyse == AP_Reserve;
}

void TParametresConnexionClient::SetAdresseIpServeur(const QString& AAdresse) {
    FAdresseIpServeur = AAdresse;
    if (FSynchrone && FClient)
        if (TCommunicationIp* tcp = FClient->CommunicationTcp()) tcp->AdresseServeur = AAdresse;
}

void TParametresConnexionClient::SetConnexionTcpAutomatique(bool AValeur) {
    FConnexionTcpAutomatique = AValeur;
    if (FSynchrone && FClient) FClient->ConnexionTcpAutomatique = AValeur;
}

}  // namespace orv
