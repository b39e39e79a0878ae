// The web-space passwords the services generate for teachers and students: of the length
// the web publication sets (8 when it sets none), drawn from the crypto library's
// generator over the unambiguous alphabet, no character twice. Never traced.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

class TBaseXiOV;

// The publication's password length; 8 when the base sets none (0 or no publication).
int32_t LongueurMotDePasseGenere(TBaseXiOV& ABase);
// ALongueur characters; 0 or fewer give an empty password.
QString MotDePasseGenere(int32_t ALongueur);

// A login or connection identifier as the web spaces take it: without its blanks.
inline QString SansBlancs(QString ATexte) {
    ATexte.remove(u' ');
    return ATexte;
}

}  // namespace orv
