#include "model/queries/RequetesTypologieCours.h"

#include <vector>

#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ReferencesCours.h"

namespace orv {

// "Aucun" is the typology every course falls back to: it stays even when unused.
bool TRequetesTypologieCours::TypologieSupprimable(uint32_t ATypologie) {
    if (FTypologies->EstTypologieAucune(ATypologie)) return false;
    std::vector<uint32_t> cours;
    FCours->ListerCoursDeTypologie(ATypologie, cours);
    if (!cours.empty()) return false;
    if (!FApports->GetApportsDeTypologie(ATypologie).empty()) return false;
    if (!FModeles->ModelesDeTypologie(ATypologie).empty()) return false;
    return FHistoriques->GetHistoriquesDeTypologie(ATypologie).empty();
}

}  // namespace orv
