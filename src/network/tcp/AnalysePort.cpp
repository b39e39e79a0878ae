#include "network/tcp/AnalysePort.h"

#include "foundation/runtime/FonctionsChaines.h"
#include "platform/Sockets.h"

namespace orv {

namespace {

// The service's port for the protocol's name, then for its number written in decimal;
// -1 when neither is known, or without a protocol.
int PortServiceProtocole(const QString& ANom, uint8_t AProtocole) {
    QString nom, numero;
    if (AProtocole == cProtocolePortUdp) {
        nom = QStringLiteral("udp");
        numero = QStringLiteral("17");
    } else if (AProtocole == cProtocolePortTcp) {
        nom = QStringLiteral("tcp");
        numero = QStringLiteral("6");
    } else {
        return -1;
    }
    const int port = platform::PortService(ANom, nom);
    return port >= 0 ? port : platform::PortService(ANom, numero);
}

}  // namespace

TypeAnalysePort AnalyserPort(const QString& ATexte, uint8_t AProtocole, int32_t& APort) {
    int valeur = 0;
    if (!TryStrToInt(ATexte, valeur)) {
        const int port = PortServiceProtocole(ATexte, AProtocole);
        if (port < 0) return AP_ServiceInconnu;
        valeur = port;
    }
    APort = valeur;
    if (valeur >= 1 && valeur <= 49151) return AP_Reserve;
    if (valeur >= 49152 && valeur <= 65535) return AP_Libre;
    return AP_Invalide;
}

}  // namespace orv
