// The controller stand-in's presence over UDP: its server end answers presence requests
// with CM_SIGNALER_PRESENCE, then gives its 402-byte host record naming the test
// planning's users base.
#pragma once

#include <QString>
#include <cstdint>

#include "network/ends/KxExtremites.h"

namespace orv::test {

inline constexpr char16_t FichierPresenceEssai[] = u"controleur.uti";
inline constexpr char16_t IdentifiantBasePresenceEssai[] = u"BASE-CONTROLEUR";

// Listens for presence requests on AAdresse, port APort (0: any), accepting those that
// expect AVersionAttendue; false when the socket cannot be opened.
bool DemarrerPresenceEssai(TKxServeur& AServeur, const QString& AAdresse, uint16_t APort,
                           const QString& AVersionAttendue);

}  // namespace orv::test
