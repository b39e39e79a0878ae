#include "services/registry/NetFichierParametresOV.h"

#include "basefiles/ParametresNetBaseOV.h"
#include "foundation/application/ApplicationDB.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/CumulFamille.h"
#include "model/schema/BaseXiOV.h"
#include "placement/engine/Diagnostics.h"

namespace orv {

void TNetFichierParametresOV::EcrireParametres(IFormatter* AFormatter) {
    EcrireParametresFichierOV(AFormatter, NetBaseCourante());
}

void TNetFichierParametresOV::LireParametres(IFormatter* AFormatter) {
    LireParametresFichierOV(AFormatter, NetBaseCourante());
    ReinitialiserDiagnostics();
}

void LibererDiagnostics() {
    if (NumeroBaseCourante() != 0) return;
    LibererDiagnosticsPartages();
    // The family totals describe the base the diagnostics did: they go with them.
    LibererCumulFamille();
}

void ReinitialiserDiagnostics() {
    if (NumeroBaseCourante() != 0) return;
    LibererDiagnostics();
    TBaseXiOV* base = GetBaseXiOV();
    const TParametresTemps* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (temps) CreerDiagnosticsPartages(uint32_t(temps->NombrePlacesSemaine()));
    CreerCumulFamille();
}

}  // namespace orv
