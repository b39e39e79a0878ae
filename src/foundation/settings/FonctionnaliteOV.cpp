#include "foundation/settings/FonctionnaliteOV.h"

#include "foundation/settings/OptionsDebug.h"

namespace orv {

bool TFonctionnaliteOV::GestionDemandeReservation() const {
    return OptionsDebug.AvecDemandeReservation || FGestionDemandeReservation;
}

}  // namespace orv
