#include "placement/constraints/ContrainteJoursTravailles.h"

namespace orv {

TContrainteMaxPresenceAnnuelle::TContrainteMaxPresenceAnnuelle(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource) {}
TContrainteMaxPresenceAnnuelle::~TContrainteMaxPresenceAnnuelle() = default;
TypeDependancesCousinages TContrainteMaxPresenceAnnuelle::DependancesGerees() const { return {}; }
std::unique_ptr<TEvaluateurDomaine> TContrainteMaxPresenceAnnuelle::GetEvaluateurDomaine() { return {}; }
void TContrainteMaxPresenceAnnuelle::Initialiser() {}
void TContrainteMaxPresenceAnnuelle::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteMaxPresenceAnnuelle::ContribuerCousinageHorsDomaine(TCousinage*, bool) {}
void TContrainteMaxPresenceAnnuelle::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
bool TContrainteMaxPresenceAnnuelle::Acceptable(const TypeCoordGrille&, bool, const TypeDomaine&) const { return true; }
void TContrainteMaxPresenceAnnuelle::JoursParJour(const TCumul&, std::vector<TypeDomaine>&) const {}
int32_t TContrainteMaxPresenceAnnuelle::NbJoursGrille() const { return 0; }

TEvaluateurDomaineMaxPresenceAnnuelle::TEvaluateurDomaineMaxPresenceAnnuelle(TContrainteMaxPresenceAnnuelle* AContrainte)
    : FContrainte(AContrainte) {}
void TEvaluateurDomaineMaxPresenceAnnuelle::Initialiser(const TypeCoordGrille&, const TypeDomaine&) {}
TypeAcceptationSemaine TEvaluateurDomaineMaxPresenceAnnuelle::AccepterSemaine(int32_t, bool, const TypeDomaine&) { return cSemaineAcceptee; }
void TEvaluateurDomaineMaxPresenceAnnuelle::CompleterDiagnosticToutRefuseCauseResidu(const TypeDomaine&) {}

TContrainteDJT::TContrainteDJT(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource) {}
TContrainteDJT::~TContrainteDJT() = default;
void TContrainteDJT::Initialiser() {}
void TContrainteDJT::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteDJT::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
int32_t TContrainteDJT::Masque(int32_t, TypeHoraire, int32_t) const { return 0; }
void TContrainteDJT::Compter(int32_t, int32_t& AJours, int32_t& ADemiJours) const { AJours = ADemiJours = 0; }

TypeListeContraintes TMetaContrainteMaxPresenceAnnuelle::GenererContraintes(TContexteEval*) const { return {}; }
TypeListeContraintes TMetaContrainteDJT::GenererContraintes(TContexteEval*) const { return {}; }

}  // namespace orv
