// What code below the application frame may ask of the running program: whether it
// runs as a service, its name and its data folder. The frame registers itself here, so
// settings and journals reach it without depending on the frame.
#pragma once

#include <QString>

#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(KxAppli_RS_NonInitialisee, u"Kestrany : Application non initialisée");

class IContexteProcessus {
public:
    // The data folder, ending with "/" (created when missing).
    virtual QString RepertoireDonnees() = 0;
    // The executable's name without folder and extension.
    virtual QString NomDuProgramme() const = 0;

protected:
    ~IContexteProcessus() = default;
};

// The registered context; null before the application is registered and after it ends.
IContexteProcessus* ContexteProcessus();
void DefinirContexteProcessus(IContexteProcessus* AContexte);
// Unregisters `AContexte` when it is the registered one.
void RetirerContexteProcessus(IContexteProcessus* AContexte);

// The process was started as a service (-svc, any letter case, anywhere in the command
// line). Known without an application.
bool EstLanceEnService();

}  // namespace orv
