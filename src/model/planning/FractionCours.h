#pragma once

#include <algorithm>
#include <cstdint>

#include "model/planning/Cours.h"

namespace orv {

// How many weeks a split of ACours over ADomaine takes: a fixed course all its potential weeks
// there, a placed mobile course its placed weeks there, any other mobile course at most
// ANbSemaines of its potential weeks there. The course service splits by it, and the exchange
// export computes the same splits without making them.
inline int32_t NombreSemainesFraction(const TypeCours& ACours, const TypeDomaine& ADomaine,
                                      int32_t ANbSemaines) {
    const TypeDomaine s = ADomaine * ACours.DomainePotentiel;
    if (!ACours.CoursMobile) return s.NombreSemaines();
    if (EtatCoursPlace(ACours.Etat)) return (ADomaine * ACours.DomaineCours).NombreSemaines();
    return std::min(s.NombreSemaines(), ANbSemaines);
}

}  // namespace orv
