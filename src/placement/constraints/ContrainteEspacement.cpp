#include "placement/constraints/ContrainteEspacement.h"

#include "placement/engine/ContexteEvalCours.h"

namespace orv {

void TContrainteEspacementCours::Initialiser() {}
bool TContrainteEspacementCours::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
void TContrainteEspacementCours::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteEspacementCours::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}

TContrainteSuperposerTD::TContrainteSuperposerTD(TContexteEval* AContexte, TRessourceEvalueeOV* ARessource)
    : TContrainte(AContexte), FRessource(ARessource) {}
TContrainteSuperposerTD::~TContrainteSuperposerTD() = default;
bool TContrainteSuperposerTD::Appliquer() { return false; }
void TContrainteSuperposerTD::CalculerValeur(const TypeCoordGrille&, TValeurPlace*) {}

TContrainteValeurPlace::TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource) {}
TContrainteValeurPlace::~TContrainteValeurPlace() = default;
void TContrainteValeurPlace::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteValeurPlace::CalculerValeur(const TypeCoordGrille&, TValeurPlace*) {}

TypeListeContraintes TMetaContrainteEspacementCours::GenererContraintes(TContexteEval*) const { return {}; }
TypeListeContraintes TMetaContrainteSuperposerTD::GenererContraintes(TContexteEval*) const { return {}; }
TypeListeContraintes TMetaContrainteValeurPlace::GenererContraintes(TContexteEval*) const { return {}; }

}  // namespace orv
