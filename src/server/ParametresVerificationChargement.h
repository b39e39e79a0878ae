// Where the server keeps the settings of the verification at the end of reading its
// planning base: the server's key, subkey "\Verification", two integers, 0 or 1.
// "Verifier Au Chargement" journals what the verification finds; "Corriger Au
// Chargement" also corrects it. Both off when absent.
#pragma once

#include "basefiles/VerificateursTables.h"

namespace orv {

class TRegistre;

// The settings under ARegistre's key (not changed once the call ends). A value present
// under the local machine's root wins over the current user's: the administrator's
// choice holds for every account the server runs under. Never raises.
TypeOptionsVerificationChargement LireOptionsVerificationChargement(TRegistre& ARegistre);

}  // namespace orv
