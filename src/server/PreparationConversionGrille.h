// What a base must carry before it is read into a new time grid: the grid to move to and
// the record of where each course stood, both annexes of the planning base that the
// tables' readers find there. Kept apart from the file manager, whose creation parameters
// share their name with the base files' own.
#pragma once

#include <cstdint>

namespace orv {

class TNetBase;

// Gives the planning base of ANetBase the target grid (AHeuresParJour hours of
// APlacesParHeure places on the working days AJoursOuvres, 0 keeping those read) and an
// empty record of the courses' former places. False when the base is not a planning base.
bool PreparerConversionGrille(TNetBase& ANetBase, int32_t AHeuresParJour, int32_t APlacesParHeure,
                              uint8_t AJoursOuvres = 0);
// After the read: the target goes back to "keep the grid read" and the process's record
// of the old grid is cleared. A base only ever gains annexes: the objects stay, emptied.
void TerminerConversionGrille(TNetBase* ANetBase);

}  // namespace orv
