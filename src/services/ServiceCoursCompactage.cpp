/*
 * Compaction reads and writes no course here. The two operations that return a result pass their
 * name to ServiceCoursNonOffert, while CompacterFamilleCours gives back the number it received,
 * leaving the caller's course number unchanged.
 */
#include "services/ServiceCoursCompactage.h"

#include "services/ServiceCours.h"

namespace orv {

Ref<IResultat> TCompactageServiceCours::CompacterTableau(const TCardinalDynArray&, TCardinalDynArray&,
                                                         TypeOptionOperationTableau) {
    ServiceCoursNonOffert("CompacterTableau");
}

Ref<IResultat> TCompactageServiceCours::MettreAJourCompactabilite(uint32_t) {
    ServiceCoursNonOffert("MettreAJourCompactabilite");
}

uint32_t TCompactageServiceCours::CompacterFamilleCours(uint32_t ANumeroCours) { return ANumeroCours; }

void TCompactageServiceCours::MettreAJourCompactabiliteFamille(uint32_t) {}

}  // namespace orv
