/*
 * Holds the two print switches, resets them and loads them from their set's file, the binding
 * giving each a path and a default of off.
 */
#include "foundation/settings/OptionsImpression.h"

namespace orv {

bool TraceCadreImpression = false;
bool ReinitialisationParametresImpression = false;

void InitialiserOptionsImpression(const QString& ADossier) {
    // Reset first, so that a repeated call without a readable file ends with both off instead of
    // keeping earlier values.
    TraceCadreImpression = false;
    ReinitialisationParametresImpression = false;
    TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperImpressionOV>(ADossier);
}

TOptionsWrapperImpressionOV::TOptionsWrapperImpressionOV() {
    SetNomOptions(LoadResString(OptionsImpression_RS_Nom));
}

void TOptionsWrapperImpressionOV::BindOptions(TypeModeLiaison AMode) {
    static const bool defaut = false;
    Bind(u"TraceCadre", TraceCadreImpression, defaut, LoadResString(OptionsImpression_RS_TraceCadre), AMode);
    Bind(u"ReinitialisationParametres", ReinitialisationParametresImpression, defaut,
         LoadResString(OptionsImpression_RS_ReinitialisationParametres), AMode);
}

}  // namespace orv
