// The password check of a user against the users base. The clear password is only held
// for the comparison, which takes the same time wherever the texts differ, and is never
// logged. Who a call runs for is no longer kept here: each call carries its caller in its
// context (model/interfaces/ContexteAppel.h).
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"

namespace orv {

// Codes of VerifierMotDePasse.
inline constexpr int32_t cMotDePasseCorrect = 0;
inline constexpr int32_t cMotDePasseIncorrect = 3;
inline constexpr int32_t cLoginInconnu = 4;

// ANumero: the article of the user with that login in the manager's base (0 when none, or
// without a base). Code 4 for an unknown login, 3 for a wrong password, 0 and true when
// they match exactly.
bool VerifierMotDePasse(IGestionBaseUtilisateurs* ABaseUtilisateurs, const TypeLoginCrypte& ALogin,
                        const TypeMotDePasseCrypte& AMotDePasse, uint32_t& ANumero, int32_t& ACode);

// Equal clear texts, compared in a time that does not depend on where they differ.
bool MotsDePasseEgauxTempsConstant(const TypeMotDePasseCrypte& A, const TypeMotDePasseCrypte& B);
// The same for two clear texts held by the caller.
bool TextesEgauxTempsConstant(const QString& A, const QString& B);

}  // namespace orv
