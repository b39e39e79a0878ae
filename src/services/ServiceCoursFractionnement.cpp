/*
 * Passes the operation's name to ServiceCoursNonOffert without reading the course, domain or week
 * count.
 */
#include "services/ServiceCoursFractionnement.h"

#include "services/ServiceCours.h"

namespace orv {

Ref<IResultat> TFractionnementServiceCours::Fractionner(uint32_t, TypeDomaine, int32_t, uint32_t&, uint32_t&) {
    ServiceCoursNonOffert("Fractionner");
}

}  // namespace orv
