/*
 * Builds the shared state on first use, and its reset frees the diagnostic table.
 */
#include "placement/engine/EtatMoteur.h"

namespace orv {

TEtatMoteurPlacement& TEtatMoteurPlacement::Instance() {
    static TEtatMoteurPlacement etat;
    return etat;
}

void TEtatMoteurPlacement::Reinitialiser() {
    CoefsValeurPlace = {};
    DiagnosticsPartages.reset();
}

}  // namespace orv
