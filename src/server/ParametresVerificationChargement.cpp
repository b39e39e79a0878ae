/*
 * Reads two integers as flags from a subkey: the registry object's root is moved there, both are
 * read, nonzero counting as on, and the root is then put back.
 */
#include "server/ParametresVerificationChargement.h"

#include "foundation/settings/KxRegistre.h"

namespace orv {

TypeOptionsVerificationChargement LireOptionsVerificationChargement(TRegistre& ARegistre) {
    const QString racine = ARegistre.Racine();
    ARegistre.SetRacine(racine + u"\\Verification"_qs);
    TypeOptionsVerificationChargement o;
    o.VerifierAuChargement = ARegistre.LireClefsInt(u"Verifier Au Chargement"_qs, 0, OLC_UserMachine) != 0;
    o.CorrigerAuChargement = ARegistre.LireClefsInt(u"Corriger Au Chargement"_qs, 0, OLC_UserMachine) != 0;
    ARegistre.SetRacine(racine);
    return o;
}

}  // namespace orv
