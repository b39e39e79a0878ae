// The print developer options: the set "Options OV Impression" of two switches the print
// model reads, both off at start.
#pragma once

#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/OptionsWrapper.h"

namespace orv {

// Draws the frames of the printed areas.
extern bool TraceCadreImpression;
// Puts the print parameters back at each opening of a print form.
extern bool ReinitialisationParametresImpression;

ORV_RESOURCESTRING(OptionsImpression_RS_Nom, u"Options OV Impression");
ORV_RESOURCESTRING(OptionsImpression_RS_TraceCadre, u"trace les cadres d'impression");
ORV_RESOURCESTRING(OptionsImpression_RS_ReinitialisationParametres,
                   u"Réinitialise parametres à chaque ouverture de fiche d'impression");

// At start-up: both switches off, then read from the developer options file of ADossier (the
// application's data folder when empty), when there is one that may be read.
void InitialiserOptionsImpression(const QString& ADossier = {});

class TOptionsWrapperImpressionOV : public TOptionsWrapper {
public:
    TOptionsWrapperImpressionOV();
    QString ClassName() const override { return QStringLiteral("TOptionsWrapperImpressionOV"); }

protected:
    // "TraceCadre" and "ReinitialisationParametres", bound to the two flags, default off.
    void BindOptions(TypeModeLiaison AMode) override;
};

}  // namespace orv
