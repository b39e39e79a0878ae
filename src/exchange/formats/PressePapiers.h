// The clipboard as the text import source and export target see it: plain text in and
// out. The program registers its implementation in the extension registry at start-up;
// without one (a headless run, a test) the clipboard reads empty and writes nowhere.
#pragma once

#include <QString>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct IPressePapiers : virtual IInterface {
    ORV_INTERFACE_ID("{D31719D3-2900-4FD5-82DC-3C937F66D960}");
    virtual QString GetTexte() = 0;
    virtual void SetTexte(const QString& ATexte) = 0;
};

// The registered clipboard; empty when none.
inline Ref<IPressePapiers> PressePapiers() {
    return ExtensionEnregistree<IPressePapiers>();
}

}  // namespace orv
