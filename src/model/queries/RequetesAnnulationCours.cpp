#include "model/queries/RequetesAnnulationCours.h"

#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"

namespace orv {

void TRequetesAnnulationCours::GetRessourcesExSurDomaine(uint32_t, TypeDomaine, TypeListeGenreRessource,
                                                         TypeEnsembleRessourceExDomaine& AResultat) {
    AResultat.Clear();
}

void TRequetesAnnulationCours::GetRessourcesSurDomaine(uint32_t, TypeDomaine, TypeListeGenreRessource,
                                                       TCardinalDynArray& AResultat) {
    AResultat.clear();
}

void TRequetesAnnulationCours::GetAnnulationsDeRessourceEntreDates(uint32_t, TypeDomaine, TDateTime, TDateTime,
                                                                   TypeEnsembleCardinalDomaine& AResultat) {
    AResultat.Clear();
}

bool TRequetesAnnulationCours::AnnulationDansPeriode(uint32_t, TypeDomaine, int, int, int, int) {
    return false;
}

int32_t TRequetesAnnulationCours::PlaceIndefinie() const {
    return FParametresTemps->PlaceIndefinie();
}

}  // namespace orv
