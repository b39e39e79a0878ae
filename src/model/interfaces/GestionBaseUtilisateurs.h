// The users-base manager as the planning model reaches it: the server registers it in
// the extension registry, and the rights checks and user copies find the users base
// through it.
#pragma once

#include "foundation/runtime/Interface.h"

namespace orv {

// The in-memory users base; its tables belong to the users-base model.
class TBaseXiUtilisateurs;
class TStream;

struct IGestionBaseUtilisateurs : virtual IInterface {
    ORV_INTERFACE_ID("{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}");
    // The users base in use; nil when none is loaded. The manager keeps ownership.
    virtual TBaseXiUtilisateurs* GetBaseXi() = 0;
};

// The manager's pair of bases and their stream form, through which the users base travels
// between programs. The manager answers it where it holds a base in network form.
struct IGestionNetBaseUtilisateurs : virtual IGestionBaseUtilisateurs {
    ORV_INTERFACE_ID("{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}");
    // A new, empty pair.
    virtual void Instancier() = 0;
    // Closes and frees the pair.
    virtual void Liberer() = 0;
    // The base as a stream; without the user tables when aSansUtilisateurs.
    virtual void EcrireFlux(TStream& aFlux, bool aSansUtilisateurs) = 0;
    // From position 0: read straight into the base when aSansUtilisateurs, else the
    // tables' contents replaced by those read.
    virtual void LireFlux(TStream& aFlux, bool aSansUtilisateurs) = 0;
};

// The registered manager; empty when none is registered.
Ref<IGestionBaseUtilisateurs> GetGestionBaseUtilisateurs();
// The registered manager in network form; empty when none is registered or it has none.
Ref<IGestionNetBaseUtilisateurs> GetGestionNetBaseUtilisateurs();
// The manager's users base; nil when no manager is registered or it holds no base.
TBaseXiUtilisateurs* GetBaseXiUtilisateurs();

}  // namespace orv
