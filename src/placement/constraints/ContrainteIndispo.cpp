#include "placement/constraints/ContrainteIndispo.h"

#include "placement/engine/ContexteEvalCours.h"

namespace orv {

TContrainteIndispo::~TContrainteIndispo() = default;
bool TContrainteIndispo::Appliquer() { return false; }
void TContrainteIndispo::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
void TContrainteIndispo::AjouterIndispo(const TypeIndispo&) {}

TContrainteIndispoOV::TContrainteIndispoOV(TContexteEval* AContexte, TRessourceEvalueeOV* ARessource)
    : TContrainteIndispo(AContexte, ARessource) {}
void TContrainteIndispoOV::DeclarerIndispos() {}
void TContrainteIndispoOV::CalculerValeur(const TypeCoordGrille&, TValeurPlace*) {}
TRessourceEvalueeOV* TContrainteIndispoOV::RessourceOV() const { return static_cast<TRessourceEvalueeOV*>(FRessource); }
TContexteEvalCours* TContrainteIndispoOV::ContexteCours() const { return static_cast<TContexteEvalCours*>(FContexte); }
void TContrainteIndispoOV::DeclarerIndisposCours() {}
void TContrainteIndispoOV::DeclarerIndisposRessource(uint32_t, const TypeDomaine&) {}
TypeListeContraintes TMetaContrainteIndispo::GenererContraintes(TContexteEval*) const { return {}; }

bool TContrainteJourFerie::Appliquer() { return false; }
void TContrainteJourFerie::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
TypeListeContraintes TMetaContrainteJourFerie::GenererContraintes(TContexteEval*) const { return {}; }

bool TContrainteRecreation::Appliquer() { return false; }
void TContrainteRecreation::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
TypeListeContraintes TMetaContrainteRecreation::GenererContraintes(TContexteEval*) const { return {}; }

}  // namespace orv
