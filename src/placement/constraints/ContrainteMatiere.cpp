#include "placement/constraints/ContrainteMatiere.h"

#include "placement/engine/ContexteEvalCours.h"

namespace orv {

TContrainteMatiere::TContrainteMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       const TypeEnsembleCardinal& AMatieresConcernees)
    : TContrainteSeuilStd(AContexte, ARessource), FMatieresConcernees(AMatieresConcernees) {}
bool TContrainteMatiere::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
TContexteEvalCours* TContrainteMatiere::ContexteCours() const { return static_cast<TContexteEvalCours*>(FContexte); }
bool TContrainteMatiere::RegleClasse(TCousinage*) const { return true; }

bool TContrainteMaxHoraireSemaineMatiere::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
TypeGrille TContrainteMaxHoraireSemaineMatiere::GrilleImpactee(TCousinage*) { return {}; }
int32_t TContrainteMaxHoraireSemaineMatiere::Seuil() { return 0; }

TContrainteMaxHoraireJourMatiere::~TContrainteMaxHoraireJourMatiere() = default;
bool TContrainteMaxHoraireJourMatiere::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
void TContrainteMaxHoraireJourMatiere::ContribuerCousinageFixe(TCousinage*) {}
int32_t TContrainteMaxHoraireJourMatiere::Seuil() { return 0; }
void TContrainteMaxHoraireJourMatiere::CalculerValeur(const TypeCoordGrille&, TValeurPlace*) {}
void TContrainteMaxHoraireJourMatiere::AjouterRepulsion(const TypeCoordGrille&, const TypeDomaine&, int32_t) {}

bool TContrainteIncompatibiliteMatiere::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
int32_t TContrainteIncompatibiliteMatiere::Contribution(TCousinage*) { return 1; }

bool TContrainteMaxHoraireSemaineRessource::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
TypeGrille TContrainteMaxHoraireSemaineRessource::GrilleImpactee(TCousinage*) { return {}; }
int32_t TContrainteMaxHoraireSemaineRessource::Seuil() { return 0; }
bool TContrainteMaxHoraireJourRessource::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
int32_t TContrainteMaxHoraireJourRessource::Seuil() { return 0; }

TypeListeContraintes TMetaContrainteMatiere::GenererContraintes(TContexteEval*) const { return {}; }
TypeEnsembleCardinal TMetaContrainteMaxHoraireSemaineMatiere::MatieresConcernees(TContexteEvalCours*, uint32_t) const { return {}; }
std::unique_ptr<TContrainte> TMetaContrainteMaxHoraireSemaineMatiere::CreerContrainte(TContexteEval*, TRessourceEvaluee*, const TypeEnsembleCardinal&) const { return {}; }
TypeEnsembleCardinal TMetaContrainteMaxHoraireJourMatiere::MatieresConcernees(TContexteEvalCours*, uint32_t) const { return {}; }
std::unique_ptr<TContrainte> TMetaContrainteMaxHoraireJourMatiere::CreerContrainte(TContexteEval*, TRessourceEvaluee*, const TypeEnsembleCardinal&) const { return {}; }
TypeEnsembleCardinal TMetaContrainteIncompatibiliteMatiere::MatieresConcernees(TContexteEvalCours*, uint32_t) const { return {}; }
std::unique_ptr<TContrainte> TMetaContrainteIncompatibiliteMatiere::CreerContrainte(TContexteEval*, TRessourceEvaluee*, const TypeEnsembleCardinal&) const { return {}; }
TypeListeContraintes TMetaContrainteMaxHoraireSemaineRessource::GenererContraintes(TContexteEval*) const { return {}; }
TypeListeContraintes TMetaContrainteMaxHoraireJourRessource::GenererContraintes(TContexteEval*) const { return {}; }

}  // namespace orv
