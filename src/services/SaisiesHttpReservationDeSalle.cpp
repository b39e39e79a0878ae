#include "services/SaisiesHttpReservationDeSalle.h"

namespace orv {

// The booking-request service does not take requests yet: every request is refused.
bool CreerDemandeAvecCours(TypeDemandeurDemandeReservation, uint32_t, uint32_t, TypeDomaine, uint32_t,
                           uint32_t, TypeGenreCalendrier, uint32_t, TypeEtatLorsDemande,
                           const std::vector<uint32_t>&, const std::vector<uint32_t>&, const QString&,
                           uint32_t& ANumeroCree) {
    ANumeroCree = 0;
    return false;
}

bool ModifierEtatUneDemande(uint32_t, TypeEtatDemandeReservation, uint32_t, bool& AUnCoursEnProbleme) {
    AUnCoursEnProbleme = false;
    return false;
}

}  // namespace orv
