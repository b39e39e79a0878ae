// What the courses need once a base was converted to another time grid and its courses
// were placed again in the new grid.
#pragma once

#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TBaseXiOV;

// The batch processing of every course after a time-grid conversion, with the stamping
// of changed courses suspended so that each keeps the author and date of its last real
// change:
// - every parent course is compacted through the course service (after the batch event):
//   children the conversion made alike again (failed together, or placed again at one
//   place) merge, and a parent left with one child turns back into a simple course;
// - then every placed course marks the whole weeks of its resources as modified, for the
//   publication of the planning, since every place of the former grid moved.
// Refusals of the services are passed over (local calls); nothing is raised.
void ApresConversionGrilleHoraire(const TContexteAppel& AAppel, TBaseXiOV& ABase);

}  // namespace orv
