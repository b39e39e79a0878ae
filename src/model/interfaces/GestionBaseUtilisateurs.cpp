/*
 * Finds the users base by asking the extension registry for its manager at each call; nothing is
 * kept here, so callers get whatever is registered at that moment.
 */
#include "model/interfaces/GestionBaseUtilisateurs.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

Ref<IGestionBaseUtilisateurs> GetGestionBaseUtilisateurs() {
    return ExtensionEnregistree<IGestionBaseUtilisateurs>();
}

Ref<IGestionNetBaseUtilisateurs> GetGestionNetBaseUtilisateurs() {
    return Supports<IGestionNetBaseUtilisateurs>(GetGestionBaseUtilisateurs());
}

TBaseXiUtilisateurs* GetBaseXiUtilisateurs() {
    const Ref<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
    return gestion ? gestion->GetBaseXi() : nullptr;
}

}  // namespace orv
