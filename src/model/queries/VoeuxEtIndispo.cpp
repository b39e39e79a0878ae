#include "model/queries/VoeuxEtIndispo.h"

#include "model/schema/BaseXiOV.h"

namespace orv {

TVoeuxEtIndispoCours::TVoeuxEtIndispoCours(const TParametresTemps& AParametresTemps,
                                           TXiDisponibiliteCours* ADisponibilitesCours,
                                           TRequetesCours* ARequetesCours)
    : TVoeuxEtIndispo(AParametresTemps), FXiDisponibiliteCours(ADisponibilitesCours), FRequetesCours(ARequetesCours) {}

TVoeuxEtIndispoCours::TVoeuxEtIndispoCours(const TBaseXiOV& ABase)
    : TVoeuxEtIndispoCours(*ABase.ObjetRequis<TParametresTemps>(), ABase.ObjetRequis<TXiDisponibiliteCours>(),
                           nullptr) {}

void TVoeuxEtIndispoCours::Assign(const TSelectionPlace& AAutre) { TVoeuxEtIndispo::Assign(AAutre); }
void TVoeuxEtIndispoCours::RemplirVoeuxIndispoCours(std::span<const uint32_t>) { SetDomaine(cDomainePlein); }
void TVoeuxEtIndispoCours::EtatDuCours(uint32_t, TTableauCacheCouleur&) {}

TVoeuxEtIndispoRessource::TVoeuxEtIndispoRessource(const TParametresTemps& AParametresTemps,
                                                   TXiDisponibiliteRessource* ADisponibilitesRessource,
                                                   TRequetesRessources* ARequetesRessources)
    : TVoeuxEtIndispo(AParametresTemps),
      FXiDisponibiliteRessource(ADisponibilitesRessource),
      FRequetesRessources(ARequetesRessources) {}

TVoeuxEtIndispoRessource::TVoeuxEtIndispoRessource(const TBaseXiOV& ABase)
    : TVoeuxEtIndispoRessource(*ABase.ObjetRequis<TParametresTemps>(),
                               ABase.ObjetRequis<TXiDisponibiliteRessource>(), nullptr) {}

void TVoeuxEtIndispoRessource::Assign(const TSelectionPlace& AAutre) { TVoeuxEtIndispo::Assign(AAutre); }
void TVoeuxEtIndispoRessource::RemplirVoeuxIndispoRessources(std::span<const TypeRessourceEx>,
                                                             TypeDomaine ADomaine) {
    SetDomaine(ADomaine);
}
void TVoeuxEtIndispoRessource::EtatDeRessource(TypeRessourceEx, TypeDomaine, TTableauCacheCouleur&) {}
void TVoeuxEtIndispoRessource::EtatDeGroupe(uint32_t, TypeDomaine, TTableauCacheCouleur&) {}

}  // namespace orv
