#include "placement/constraints/ContrainteSite.h"

#include "model/queries/RequetesSites.h"
#include "placement/engine/ContexteEvalCours.h"

namespace orv {

TypeTrajetSites TrajetEntreSites(TRequetesSites*, uint32_t, uint32_t) { return {}; }
void DecalerJour(const std::vector<int32_t>&, int32_t, int32_t, int32_t& ADecalageSemaine, int32_t& AJourGrille) {
    ADecalageSemaine = 0;
    AJourGrille = 0;
}

TContrainteSite::TContrainteSite(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                 const TAssociationCardinalDomaine*)
    : TContrainteCousins(AContexte, ARessource) {}
TContrainteSite::~TContrainteSite() = default;
bool TContrainteSite::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
bool TContrainteSite::SitesDuCours(TContexteEvalCours*, uint32_t, const TypeDomaine&, bool, TAssociationCardinalDomaine&) { return false; }
TContexteEvalCours* TContrainteSite::ContexteCours() const { return static_cast<TContexteEvalCours*>(FContexte); }
TRequetesSites* TContrainteSite::RequetesSites() const { return nullptr; }
std::vector<std::pair<uint32_t, TypeDomaine>> TContrainteSite::Paires(TAssociationCardinalDomaine&) { return {}; }

void TContrainteSiteTrajet::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteSiteTrajet::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}

TypeDependancesCousinages TContrainteSiteTrajetLong::DependancesGerees() const { return {}; }
void TContrainteSiteTrajetLong::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteSiteTrajetLong::ContribuerCousinageHorsDomaine(TCousinage*, bool) {}
void TContrainteSiteTrajetLong::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
void TContrainteSiteTrajetLong::AjouterInterdiction(int32_t, const TypeCoordGrille&, const TypeCoordGrille&, TCousinage*) {}

TContrainteSitePauses::~TContrainteSitePauses() = default;
void TContrainteSitePauses::Initialiser() {}
void TContrainteSitePauses::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteSitePauses::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
void TContrainteSitePauses::StockerDistance(std::unique_ptr<TIntegerParSemaineParPlace>&, const TypeCoordGrille&,
                                            uint32_t, const TypeDomaine&, int32_t) {}

void TContrainteSiteNbChangements::Initialiser() {}
void TContrainteSiteNbChangements::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteSiteNbChangements::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
TypeIntegerParSemaine* TContrainteSiteNbChangements::Cellule(const TypeCoordGrille&, TypeHoraire) { return nullptr; }

TypeListeContraintes TMetaContrainteSite::GenererContraintes(TContexteEval*) const { return {}; }
bool TMetaContrainteSite::GenreConcerne(TContexteEvalCours*, TypeGenreRessource) const { return false; }
std::unique_ptr<TContrainte> TMetaContrainteSiteTrajet::Creer(TContexteEval*, TRessourceEvaluee*, const TAssociationCardinalDomaine*) const { return {}; }
bool TMetaContrainteSiteTrajetLong::Condition(TContexteEvalCours*) const { return false; }
std::unique_ptr<TContrainte> TMetaContrainteSiteTrajetLong::Creer(TContexteEval*, TRessourceEvaluee*, const TAssociationCardinalDomaine*) const { return {}; }
bool TMetaContrainteSitePauses::Condition(TContexteEvalCours*) const { return false; }
std::unique_ptr<TContrainte> TMetaContrainteSitePauses::Creer(TContexteEval*, TRessourceEvaluee*, const TAssociationCardinalDomaine*) const { return {}; }
bool TMetaContrainteSiteNbChangements::Condition(TContexteEvalCours*) const { return false; }
bool TMetaContrainteSiteNbChangements::GenreConcerne(TContexteEvalCours*, TypeGenreRessource) const { return false; }
std::unique_ptr<TContrainte> TMetaContrainteSiteNbChangements::Creer(TContexteEval*, TRessourceEvaluee*, const TAssociationCardinalDomaine*) const { return {}; }

}  // namespace orv
