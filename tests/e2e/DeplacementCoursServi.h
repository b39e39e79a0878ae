// A course moved over loopback by a client of the bench's modification user, as the
// scheduled exports' tests change the served base between two ticks.
#pragma once

#include <QString>

#include "model/interfaces/IServiceCours.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"

namespace orv::test {

// Moves course ACours on its weeks ADomaine to APlace, forced past the constraints and
// holidays (the move itself is what counts); the refusal's text, empty when it was done.
inline QString DeplacerCoursParClient(TBancServeurDonnees& ABanc, uint32_t ACours,
                                      const TypeDomaine& ADomaine, int32_t APlace) {
    auto client = ABanc.Client(QString::fromUtf16(LoginModificationEssai),
                               QString::fromUtf16(MotDePasseModificationEssai));
    if (!client) return QStringLiteral("login refused");
    return client->MessageRefus<IServiceCours>([&](TProxyServiceInvocable& s) {
        uint32_t dest = 0, hors = 0;
        AppelerDistant<&IServiceCours::ModifierPlaceSurDomaine>(s, ACours, dest, hors, APlace, Pose, ADomaine,
                                                                true, true, true, false, cDomainePlein,
                                                                TypeDomaine(), false);
    });
}

}  // namespace orv::test
