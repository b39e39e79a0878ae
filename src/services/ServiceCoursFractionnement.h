// Splitting a course along a set of weeks into the fraction and the rest, two children of
// one parent.
#pragma once

#include <cstdint>

#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TServiceCours;

class TFractionnementServiceCours {
public:
    explicit TFractionnementServiceCours(TServiceCours& AService) : FService(AService) {}

    Ref<IResultat> Fractionner(uint32_t ANumeroCours, TypeDomaine ADomaineScission, int32_t ANbSemainesScission,
                               uint32_t& ANumeroCoursDansFraction, uint32_t& ANumeroCoursHorsFraction);

private:
    TServiceCours& FService;
};

}  // namespace orv
