#include "model/queries/RequetesRessources.h"

namespace orv {

void TRequetesClasses::PartiesDeClasse(uint32_t, TypeEnsembleCardinal& AParties) { AParties.Clear(); }
void TRequetesClasses::TDDeClasse(uint32_t, TypeEnsembleCardinal& ATD) { ATD.Clear(); }
TypeEnsembleCardinal TRequetesClasses::GroupesDeRessource(uint32_t) { return {}; }
bool TRequetesClasses::NomPartieExisteDansPartition(const QString&, uint32_t) { return false; }
void TRequetesClasses::PartiesDeGenres(uint32_t, bool, TypeEnsembleCardinal& AParties) { AParties.Clear(); }

bool TRequetesSalles::NumeroEstGroupeDeSalles(uint32_t) { return false; }
uint32_t TRequetesSalles::GroupeDeSalle(uint32_t) { return 0; }
void TRequetesSalles::SallesDuGroupe(uint32_t, TypeEnsembleCardinal& ASalles) { ASalles.Clear(); }
int32_t TRequetesSalles::CapaciteSalle(uint32_t) { return 0; }

void TRequetesRessources::RelationsDeRessourceEnPremier(uint32_t, TypeEnsembleCardinal& ARelations) {
    ARelations.Clear();
}
TypeEnsembleCardinal TRequetesRessources::RelationsDeRessource(uint32_t) { return {}; }
TypeEnsembleCardinal TRequetesRessources::RessourcesLiees(uint32_t) { return {}; }
uint32_t TRequetesRessources::RessourceDeReference(uint32_t) { return 0; }
TColor TRequetesRessources::CouleurRessource(uint32_t) { return 0; }
void TRequetesRessources::ListerComposantes(uint32_t, bool, TCardinalDynArray& AComposantes) {
    AComposantes.clear();
}

void TRequetesProfesseurs::GetRessourcesDuProfesseurParGenre(uint32_t, TypeGenreRessource,
                                                             TypeEnsembleCardinal& ARessources) {
    ARessources.Clear();
}
void TRequetesProfesseurs::GetPromotionsDuProfesseur(uint32_t, TypeEnsembleCardinal& APromotions) {
    APromotions.Clear();
}

}  // namespace orv
