#include "placement/engine/RessourcesLiees.h"

namespace orv {

void ListeRessourcesLiees(uint32_t, uint8_t, TCardinalDynArray& AListe, TBaseXiOV*) {
    AListe.clear();
}

void ListeRessourcesLieesSelon(uint32_t ANumeroRessource, bool AAvecComposantes, bool AAvecFlag,
                               TCardinalDynArray& AListe, TBaseXiOV* ABase) {
    ListeRessourcesLiees(ANumeroRessource,
                         uint8_t((AAvecComposantes ? cLieesAvecComposantes : 0) | (AAvecFlag ? cLieesComposantesFlag : 0)),
                         AListe, ABase);
}

bool TraiterRessource(bool, uint8_t, TCallbackRessource, void*, TBaseXiOV*) {
    return false;
}

bool TraiterRessourceObjet(bool, uint8_t, const TCallbackRessourceObjet&, void*, TBaseXiOV*) {
    return false;
}

}  // namespace orv
