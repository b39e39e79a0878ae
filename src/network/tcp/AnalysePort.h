// A network port given as a number or as the name of a service known to the system, and its
// class: what the settings of a listener accept and what the port entry warns of.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

// Protocol selector: any other value means no protocol (no service is looked up).
inline constexpr uint8_t cProtocolePortUdp = 0;
inline constexpr uint8_t cProtocolePortTcp = 1;

enum TypeAnalysePort : uint8_t {
    AP_Libre = 0,           // 49152 to 65535
    AP_ServiceInconnu = 1,  // no integer and no service of that name for the protocol
    AP_Invalide = 2,        // a number outside 1 to 65535
    AP_Reserve = 3,         // 1 to 49151
};

// APort receives the text's value or the service's port, except for AP_ServiceInconnu
// (then left unchanged).
TypeAnalysePort AnalyserPort(const QString& ATexte, uint8_t AProtocole, int32_t& APort);

}  // namespace orv
