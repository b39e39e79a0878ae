// The help-sheet service title bands call for their help button. It is registered by the
// help windows; until then ExtensionMonsieurFiche answers null.
#pragma once

#include <QString>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

// Each operation stands for a pair of entries answered by one implementation.
struct IMonsieurFiche : virtual IInterface {
    ORV_INTERFACE_ID("{DA2A1438-2E27-402D-9781-EA0A61FE00FE}");
    // Shows the help sheet of an identifier.
    virtual int AfficherAide(const QString& ANomRessource) = 0;
    // The title of the help sheet of an identifier; empty when there is none.
    virtual void TitreAide(const QString& ANomRessource, QString& ATitre) = 0;
};

// The registered help-sheet service, or null.
Ref<IMonsieurFiche> ExtensionMonsieurFiche();

}  // namespace orv
