/*
 * Answers true when either the debug option or the object's own field is set.
 */
#include "foundation/FonctionnaliteOV.h"

#include "foundation/OptionsDebug.h"

namespace orv {

bool TFonctionnaliteOV::GestionDemandeReservation() const {
    return OptionsDebug.AvecDemandeReservation || FGestionDemandeReservation;
}

}  // namespace orv
