#include "placement/constraints/ContrainteDemiPension.h"

namespace orv {

TOccupationDP::TOccupationDP(const TypeGrille& AGrille) : FGrille(AGrille) {}
void TOccupationDP::Initialiser(const TypeCoordGrille&, const TypeDomaine&, int32_t, int32_t) {}
TypeIntegerParSemaine TOccupationDP::GetDureeAvant(const TypeCoordGrille&) const { return {}; }
TypeIntegerParSemaine TOccupationDP::GetDureeApres(const TypeCoordGrille&) const { return {}; }
void TOccupationDP::SetCumulMax(const TypeCoordGrille&, const TypeDomaine&, int32_t, const TypeIntegerParSemaine&, bool) {}
void TOccupationDP::GetDomainesDansSeuil(const TypeCoordGrille&, const TypeDomaine&, int32_t, bool, bool,
                                         TypeDomaine&, TypeDomaine&) const {}

TContrainteDemiPension::~TContrainteDemiPension() = default;
bool TContrainteDemiPension::Appliquer() { return false; }
bool TContrainteDemiPension::Applicable() { return false; }
void TContrainteDemiPension::Initialiser() {}
bool TContrainteDemiPension::AccepterCousinage(TCousinage*, TypeDependanceCousinage) { return false; }
void TContrainteDemiPension::ContribuerCousinageFixe(TCousinage*) {}
void TContrainteDemiPension::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) {}
TypeDomaine TContrainteDemiPension::DomaineRessource() const { return {}; }
TypeListeContraintes TMetaContrainteDemiPension::GenererContraintes(TContexteEval*) const { return {}; }

}  // namespace orv
