/*
 * Compacts the parent courses first and marks resources second: merging children can change which
 * courses exist, so the numbers are listed only after it.
 */
#include "placement/constraints/ConversionGrilleCours.h"

#include <QScopeGuard>

#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "placement/model/SupCours.h"
#include "placement/ops/Parcours.h"

namespace orv {

void ApresConversionGrilleHoraire(const TContexteAppel& AAppel, TBaseXiOV& ABase) {
    auto* cours = ABase.Objet<TXiCours>();
    if (!cours) return;
    BloquerHorodatageCours(false);
    // Stamping is switched back on at every exit, an exception included, whatever its state was
    // before.
    const auto reprendre = qScopeGuard([] { BloquerHorodatageCours(true); });
    CompacterTousLesCoursPeres(AAppel);
    TCardinalDynArray tous;
    for (const uint32_t n : cours->ListeNumeros()) tous.append(n);
    TParcoursPlanning parcours(ABase, AAppel);
    MarquerDomaineModifieTableauCours(parcours, tous);
}

}  // namespace orv
