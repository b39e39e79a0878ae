// The printing side of the print definitions: the system's printers, the common print
// options and the modal printing forms. The windowed program gives it to the registered
// definitions; a server without a display has none, and prints nothing.
#pragma once

#include "exchange/definitions/DefinitionImpression.h"

namespace orv {

class TImpressionDefinitions : public IImpressionDefinitions {
public:
    QStringList Imprimantes() override;
    std::shared_ptr<TOptionsImpressionCommun> CreerOptionsCommunes() override;
    void OuvrirFiche(const TDefFormImpression& ADefinition, const QStringList& AIDs, TProprietes* AProprietes,
                     int AParametre) override;
};

// Gives the registered definitions their printing side; nothing when none is registered.
void InstallerImpressionDefinitions();

}  // namespace orv
