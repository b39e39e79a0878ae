// The system clipboard behind the import/export engine's clipboard seam. With no GUI
// application (a headless test of the library) it reads empty and writes nowhere.
#pragma once

#include "exchange/formats/PressePapiers.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

class TPressePapiersServeur : public TObjetInterfacable, public virtual IPressePapiers {
    ORV_INTERFACES(TObjetInterfacable, IPressePapiers)
public:
    TPressePapiersServeur() : TObjetInterfacable(true) {}
    QString GetTexte() override;
    void SetTexte(const QString& ATexte) override;
};

}  // namespace orv
