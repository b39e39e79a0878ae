#include "model/queries/RequetesElevesCours.h"

namespace orv {

void TRequetesElevesCours::GetElevesDuCoursParGenre(uint32_t, TypeDomaine, TypeGenreRessource,
                                                    TCardinalDynArray& AResultat) {
    AResultat.clear();
}

void TRequetesElevesCours::GetElevesDuCours(uint32_t, TypeDomaine, TCardinalDynArray& AResultat) {
    AResultat.clear();
}

void TRequetesElevesCours::GetDomaineEleveDansCours(uint32_t, uint32_t, uint32_t, TypeDomaine& ADomaine) {
    ADomaine.Vider();
}

}  // namespace orv
