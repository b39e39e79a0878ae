/*
 * Forwards both calls to the attached persistence; without one, preparing does nothing and changes
 * count as unrecorded.
 */
#include "foundation/ParametresBase.h"

namespace orv {

TParametresBase::TParametresBase() : TObjetInterfacable(false) {}

void TParametresBase::PreparerModification() {
    if (FPersistance) FPersistance->PreparerModification();
}

bool TParametresBase::ModificationNonEnregistree() {
    return !FPersistance || FPersistance->ModificationNonEnregistree();
}

}  // namespace orv
