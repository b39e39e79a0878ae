/*
 * Resets and stores the base's identity card text and save date, calling AvantModification only
 * when a value differs.
 */
#include "model/parameters/ParametresProprietes.h"

namespace orv {

void TParametresProprietes::InitialiserValeurs() {
    FCarteIdentite.clear();
    FDateEnregistrement = 0;
}

void TParametresProprietes::SetCarteIdentite(const QString& AValeur) {
    if (AValeur == FCarteIdentite) return;
    // Comes before the assignment, while the field still holds its old value.
    AvantModification();
    FCarteIdentite = AValeur;
}

void TParametresProprietes::SetDateEnregistrement(TDateTime AValeur) {
    if (AValeur == FDateEnregistrement) return;
    AvantModification();
    FDateEnregistrement = AValeur;
}

}  // namespace orv
