#include "model/queries/RequetesEleves.h"

namespace orv {

TypeDomaine TRequetesEleves::DomaineDates(TDateTime, TDateTime) const { return {}; }
void TRequetesEleves::GetRessourcesDeEleve(uint32_t, TypeListeGenreRessource, TypeEnsembleCardinal& ARessources,
                                           TDateTime) {
    ARessources.Clear();
}
void TRequetesEleves::GetElevesDeRessourceALaDate(uint32_t, TypeEnsembleCardinal& AEleves, TDateTime) {
    AEleves.Clear();
}
void TRequetesEleves::GetElevesDeRessourceSurDomaine(uint32_t, TypeDomaine, TypeEnsembleCardinal& AEleves, bool) {
    AEleves.Clear();
}
bool TRequetesEleves::EleveDansRessourceALaDate(uint32_t, uint32_t, TDateTime) { return false; }
bool TRequetesEleves::EleveDansRessourceSurDomaine(uint32_t, uint32_t, TypeDomaine) { return false; }
bool TRequetesEleves::EleveDansRessourceEntreOccurrences(uint32_t, uint32_t, TypeDomaine, int, int) {
    return false;
}
bool TRequetesEleves::ExisteEleveCommun(uint32_t, uint32_t, uint32_t) { return false; }
void TRequetesEleves::ElevesCommuns(uint32_t, uint32_t, TypeEnsembleCardinal& AEleves) { AEleves.Clear(); }
bool TRequetesEleves::EleveAvecEmail(uint32_t) { return false; }

TColor TRequetesRessourcesEleves::GetCouleurCommune(std::span<const uint32_t>, TypeRessourceEx) {
    return cCouleurCommuneGrise;
}

bool TRequetesLiensPartie::ExisteLien(uint32_t, uint32_t, bool& ASelonEleves) {
    ASelonEleves = false;
    return false;
}
bool TRequetesLiensPartie::SontLiees(uint32_t, uint32_t) { return false; }
bool TRequetesLiensPartie::LienEntreClasses(uint32_t) { return false; }
bool TRequetesLiensPartie::LienSelonElevesActif(uint32_t, uint32_t) { return false; }
int32_t TRequetesLiensPartie::GetLiensDeRessource(uint32_t, bool, TArrayOfCardinal& ALiens) {
    ALiens.Vider();
    return 0;
}
int32_t TRequetesLiensPartie::GetLiensEntreClasses(TArrayOfCardinal& ALiens) {
    ALiens.Vider();
    return 0;
}
int32_t TRequetesLiensPartie::GetRessourcesLiees(uint32_t, bool, bool, TArrayOfCardinal& APartenaires) {
    APartenaires.Vider();
    return 0;
}

bool TRequetesPhoto::EleveAPhoto(uint32_t) { return false; }
uint32_t TRequetesPhoto::GetPhotoDeEleve(uint32_t) { return 0; }
uint32_t TRequetesPhoto::GetEleveDePhoto(uint32_t) { return 0; }

}  // namespace orv
