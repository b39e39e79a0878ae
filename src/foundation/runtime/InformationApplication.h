// What the application says about itself: its version and its display name. The
// product layer registers one under IInformationApplication's GUID after the
// command-line step; InformationApplication() finds it.
#pragma once

#include <QString>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Version.h"

namespace orv {

struct IInformationApplication : virtual IInterface {
    ORV_INTERFACE_ID("{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}");
    // A copy of the version given at creation. Never raises.
    virtual TypeVersion GetVersion() = 0;
    // The display name given at creation. Never raises.
    virtual QString GetLibelleApplication() = 0;
};

class TInformationApplication : public TObjetInterfacable, public IInformationApplication {
    ORV_INTERFACES(TObjetInterfacable, IInformationApplication)
public:
    TInformationApplication(TypeVersion version, QString libelle)
        : TObjetInterfacable(true), FVersion(std::move(version)), FLibelle(std::move(libelle)) {}
    TypeVersion GetVersion() override { return FVersion; }
    QString GetLibelleApplication() override { return FLibelle; }

private:
    TypeVersion FVersion;
    QString FLibelle;
};

// The registered application information; empty when none is registered.
Ref<IInformationApplication> InformationApplication();

}  // namespace orv
