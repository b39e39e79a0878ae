// The planning base's file object, and the working caches that a read of its parameter
// content resets: the placement engine's shared diagnostics of the served base and the
// family cumulation table.
#pragma once

#include "basefiles/FichierNetBase.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

class TNetFichierParametresOV : public TFichierNetBase {
public:
    TNetFichierParametresOV() : TFichierNetBase(QStringLiteral(".orv")) {}

protected:
    // The planning base's parameter content; once read, the diagnostics no longer
    // describe the base.
    void EcrireParametres(IFormatter* AFormatter) override;
    void LireParametres(IFormatter* AFormatter) override;
};

// Only while the current base is the served one (number 0): a new shared diagnostics
// object sized by the current planning base's places of the week, and a new empty family
// cumulation table (both freed first).
void ReinitialiserDiagnostics();
// Only while the current base is number 0: frees the shared diagnostics and the family
// cumulation table.
void LibererDiagnostics();
// After a load: the centre's family is the family named "CFA" that classifies subjects when
// the configuration turns the centre's mode on, and none otherwise; of the current planning
// base unless another is named.
void CalculerFamillesCFA(TBaseXiOV* ABase = GetBaseXiOV());
// Every table cursor of the current net base pushed, then popped: a long reading that moves
// them gives them back where they were.
void SauverCourantsBaseCourante();
void RestaurerCourantsBaseCourante();

}  // namespace orv
