#include "model/interfaces/GestionBaseUtilisateurs.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

Ref<IGestionBaseUtilisateurs> GetGestionBaseUtilisateurs() {
    return ExtensionEnregistree<IGestionBaseUtilisateurs>();
}

TBaseXiUtilisateurs* GetBaseXiUtilisateurs() {
    const Ref<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
    return gestion ? gestion->GetBaseXi() : nullptr;
}

}  // namespace orv
