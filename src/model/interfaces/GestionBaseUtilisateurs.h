// The users-base manager as the planning model reaches it: the server registers it in
// the extension registry, and the rights checks and user copies find the users base
// through it.
#pragma once

#include "foundation/runtime/Interface.h"

namespace orv {

// The in-memory users base; its tables belong to the users-base model.
class TBaseXiUtilisateurs;

struct IGestionBaseUtilisateurs : virtual IInterface {
    ORV_INTERFACE_ID("{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}");
    // The users base in use; nil when none is loaded. The manager keeps ownership.
    virtual TBaseXiUtilisateurs* GetBaseXi() = 0;
};

// The registered manager; empty when none is registered.
Ref<IGestionBaseUtilisateurs> GetGestionBaseUtilisateurs();
// The manager's users base; nil when no manager is registered or it holds no base.
TBaseXiUtilisateurs* GetBaseXiUtilisateurs();

}  // namespace orv
