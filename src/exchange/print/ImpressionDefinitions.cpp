/*
 * Lists the system's printers, supplies a fresh set of common print options and runs a printing
 * form modally, once the registered definitions have been given this object.
 */
#include "exchange/print/ImpressionDefinitions.h"

#include <QPrinterInfo>

#include "exchange/print/OptionsImpression.h"
#include "exchange/print/SkinFormImpression.h"

namespace orv {

QStringList TImpressionDefinitions::Imprimantes() {
    return QPrinterInfo::availablePrinterNames();
}

std::shared_ptr<TOptionsImpressionCommun> TImpressionDefinitions::CreerOptionsCommunes() {
    return std::make_shared<TOptionsImpressionCommun>();
}

void TImpressionDefinitions::OuvrirFiche(const TDefFormImpression& ADefinition, const QStringList& AIDs,
                                         TProprietes* AProprietes, int AParametre) {
    const std::unique_ptr<TKXSkinFormImpression> fiche = ADefinition.InstanceClass()(nullptr);
    // The form has to receive its data before exec, which returns only when the form closes; the
    // unique_ptr then destroys it.
    fiche->InitialiserImpression(AIDs, AProprietes, ADefinition.ClePropriete(), AParametre);
    fiche->exec();
}

void InstallerImpressionDefinitions() {
    // The cast also gives null for definitions of another class, which are then left as they are.
    if (auto* definitions = dynamic_cast<TDefinitionImpression*>(DefinitionImpression().get()))
        definitions->DefinirImpression(std::make_unique<TImpressionDefinitions>());
}

}  // namespace orv
