#include "model/queries/RequetesCoursProtectionDemande.h"

namespace orv {

uint32_t TRequetesCoursProtectionDemande::AnalyserRegroupementDansPere(const TypeEnsembleCardinal& ACours,
                                                                       uint16_t& AResultat) {
    (void)ACours;
    AResultat = cRegroupementImpossible;
    return 0;
}

}  // namespace orv
