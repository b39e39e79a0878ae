/*
 * Each placement operation here comes down to one call of ServiceCoursNonOffert with the
 * operation's name as text. The parameters are unnamed because no body reads them, and neither the
 * output references nor the service are touched before that call. The array operations have no
 * return statement of their own, so control must not come back from it.
 */
#include "services/ServiceCoursPlacement.h"

#include "services/ServiceCours.h"

namespace orv {

// Both output numbers keep what the caller had put in them, so they must not be read as an answer.
void TPlacementServiceCours::ModifierPlaceSurDomaine(uint32_t, uint32_t&, uint32_t&, int32_t, TypeEtatCours,
                                                     TypeDomaine, bool, bool, bool, bool, TypeDomaine,
                                                     TypeDomaine, bool) {
    ServiceCoursNonOffert("ModifierPlaceSurDomaine");
}

Ref<IResultat> TPlacementServiceCours::DepositionnerTableau(const TCardinalDynArray&, bool, TypeDomaine, uint32_t,
                                                            TCardinalDynArray&, TypeOptionOperationTableau) {
    ServiceCoursNonOffert("DepositionnerTableau");
}

Ref<IResultat> TPlacementServiceCours::RendreNonPlacableTableau(const TCardinalDynArray&, TCardinalDynArray&,
                                                                TypeOptionOperationTableau) {
    ServiceCoursNonOffert("RendreNonPlacableTableau");
}

Ref<IResultat> TPlacementServiceCours::RendrePlacableTableau(const TCardinalDynArray&, TCardinalDynArray&,
                                                             TypeOptionOperationTableau) {
    ServiceCoursNonOffert("RendrePlacableTableau");
}

Ref<IResultat> TPlacementServiceCours::VerrouillerTableau(const TCardinalDynArray&, TypeOptionOperationTableau) {
    ServiceCoursNonOffert("VerrouillerTableau");
}

Ref<IResultat> TPlacementServiceCours::VerrouillerJauneTableau(const TCardinalDynArray&,
                                                               TypeOptionOperationTableau) {
    ServiceCoursNonOffert("VerrouillerJauneTableau");
}

Ref<IResultat> TPlacementServiceCours::DeverrouillerTableau(const TCardinalDynArray&, TypeOptionOperationTableau) {
    ServiceCoursNonOffert("DeverrouillerTableau");
}

// As in ModifierPlaceSurDomaine, the two output numbers are left as the caller set them.
void TPlacementServiceCours::Permuter(uint32_t, uint32_t, TypeDomaine, TypeDomaine, bool, uint32_t&, uint32_t&) {
    ServiceCoursNonOffert("Permuter");
}

}  // namespace orv
