/*
 * Attaches two annex objects to a planning base before it is read into another time grid, and
 * resets the target and the old grid afterwards.
 */
#include "server/PreparationConversionGrille.h"

#include "basefiles/ParametresNetBaseOV.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetCours.h"
#include "persistance/NetBase.h"

namespace orv {

bool PreparerConversionGrille(TNetBase& ANetBase, int32_t AHeuresParJour, int32_t APlacesParHeure,
                              uint8_t AJoursOuvres) {
    auto* base = dynamic_cast<TBaseXiOV*>(ANetBase.BaseXi());
    if (!base) return false;
    auto* cible = base->Objet<TCibleConversionGrilleHoraire>();
    // An annex already on the base is reused, so a repeated call overwrites its values instead of
    // registering a second one.
    if (!cible) cible = base->EnregistrerAnnexe(new TCibleConversionGrilleHoraire);
    cible->HeuresParJour = AHeuresParJour;
    // Places are counted per day here: 10 hours of 4 places give 40.
    cible->PlacesParJour = AHeuresParJour * APlacesParHeure;
    cible->JoursOuvres = AJoursOuvres;
    if (!base->Objet<TDonneePourConversionGrilleHoraire>())
        base->EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
    return true;
}

void TerminerConversionGrille(TNetBase* ANetBase) {
    if (auto* base = ANetBase ? dynamic_cast<TBaseXiOV*>(ANetBase->BaseXi()) : nullptr)
        if (auto* cible = base->Objet<TCibleConversionGrilleHoraire>())
            *cible = TCibleConversionGrilleHoraire();
    AncienneGrilleHoraire() = TGrilleHoraire();
}

}  // namespace orv
