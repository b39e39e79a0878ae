/*
 * Tells whether a place, country or province has no use left, by asking the tables in turn and
 * answering true only when none reports one. Student, guardian and place lookups return a list,
 * while the resource lookups fill a vector.
 */
#include "model/queries/RequetesLieux.h"

namespace orv {

// Each test stops at the first use it finds.

bool TRequetesLieu::LieuInutilise(uint32_t ALieu) {
    // Birth and address are separate uses: a student born here but living elsewhere still keeps
    // the place.
    if (!FEleves->ElevesNesALieu(ALieu).empty()) return false;
    if (!FEleves->ElevesDeVille(ALieu).empty()) return false;
    if (!FResponsables->ResponsablesDeVille(ALieu).empty()) return false;
    std::vector<uint32_t> ressources;
    FRessources->ListerRessourcesDeVille(ALieu, ressources);
    return ressources.empty();
}

bool TRequetesPays::PaysInutilise(uint32_t APays) {
    if (!FEleves->ElevesDeNationalite(APays).empty()) return false;
    if (!FEleves->ElevesDuPaysAdresse(APays).empty()) return false;
    if (!FResponsables->ResponsablesDuPays(APays).empty()) return false;
    std::vector<uint32_t> ressources;
    FRessources->ListerRessourcesDePays(APays, ressources);
    if (!ressources.empty()) return false;
    // Places refer to a country too, so this last test decides.
    return FLieux->LieuxDuPays(APays).empty();
}

bool TRequetesProvince::ProvinceInutilisee(uint32_t AProvince) {
    if (!FEleves->ElevesDeProvince(AProvince).empty()) return false;
    if (!FResponsables->ResponsablesDeProvince(AProvince).empty()) return false;
    std::vector<uint32_t> ressources;
    FRessources->ListerRessourcesDeProvince(AProvince, ressources);
    return ressources.empty();
}

}  // namespace orv
