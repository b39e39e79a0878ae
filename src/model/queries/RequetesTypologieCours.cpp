#include "model/queries/RequetesTypologieCours.h"

#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ReferencesCours.h"

namespace orv {

bool TRequetesTypologieCours::TypologieSupprimable(uint32_t ATypologie) {
    (void)ATypologie;
    return false;
}

}  // namespace orv
