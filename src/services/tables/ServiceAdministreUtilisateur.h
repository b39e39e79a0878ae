// The planning's copies of the users and user groups of the users base, with the staff
// records that give those users a secretariat space, brought up to date on demand (after a
// base is read).
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TServiceAdministreUtilisateur : public TServiceOV, public virtual IServiceAdministreUtilisateur {
    ORV_INTERFACES(TServiceOV, IServiceAdministreUtilisateur)
public:
    TServiceAdministreUtilisateur(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                  TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // SynchroniserCopiesUtilisateurs against the registered users base; nothing without one.
    void Synchroniser(const TypeVersion& AVersionLue) override;
};

}  // namespace orv
