// The choices made on the screen of shared students, applied to the base through the
// student, group, resource and course services, so that each passes their checks and
// their journal: students taken out of a part, links restored with what a link requires
// (the second part out of the groups that hold both, courses that hold both or overlap
// emptied or unplaced).
#pragma once

#include "model/interfaces/ContexteAppel.h"
#include "placement/ops/PartieElevesEnCommun.h"

namespace orv {

// Applies the edits of ATables in the name of AContexte's caller; the counters and sets
// of AResultat receive the courses and groups that had to change. A refused call is
// passed over and the others go on.
void AppliquerChoixElevesEnCommun(const TContexteAppel& AContexte, TElevesEnCommun& ATables,
                                  TypeResultMiseEnConformite& AResultat);

}  // namespace orv
