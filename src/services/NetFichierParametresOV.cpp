/*
 * Rebuilds the shared diagnostics each time the parameters are read, and only while the current
 * base is number 0.
 */
#include "services/NetFichierParametresOV.h"

#include "foundation/application/ApplicationDB.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "placement/engine/Diagnostics.h"

namespace orv {

void TNetFichierParametresOV::LireParametres(IFormatter* AFormatter) {
    TFichierNetBase::LireParametres(AFormatter);
    // Comes after the inherited reading, since the diagnostics are sized from the week's places.
    ReinitialiserDiagnostics();
}

void LibererDiagnostics() {
    if (NumeroBaseCourante() != 0) return;
    LibererDiagnosticsPartages();
}

void ReinitialiserDiagnostics() {
    if (NumeroBaseCourante() != 0) return;
    // Freed before the lookup: without TParametresTemps none remain.
    LibererDiagnostics();
    TBaseXiOV* base = GetBaseXiOV();
    const TParametresTemps* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (temps) CreerDiagnosticsPartages(uint32_t(temps->NombrePlacesSemaine()));
}

}  // namespace orv
