/*
 * Brings the planning's user copies up to date inside one transaction of the planning base,
 * leaving the work itself to SynchroniserCopiesUtilisateurs.
 */
#include "services/tables/ServiceAdministreUtilisateur.h"

#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/schema/BaseXiOV.h"
#include "services/tables/SynchronisationCopiesUtilisateurs.h"

namespace orv {

TServiceAdministreUtilisateur::TServiceAdministreUtilisateur(TListeProxiesServicesInvocables* AListe,
                                                             TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV) {}

void TServiceAdministreUtilisateur::DeclarerProxies() {
    EnregistrerProxy(IServiceAdministreUtilisateur::IID, NouveauProxyAuto<IServiceAdministreUtilisateur>(),
                     4);
}

void TServiceAdministreUtilisateur::Synchroniser(const TypeVersion& AVersionLue) {
    // The users base is looked up at each call, so one registered later serves the next call; when
    // there is none, no transaction is opened.
    if (TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs())
        DansTransaction([&] { SynchroniserCopiesUtilisateurs(*BaseOV(), *utilisateurs, AVersionLue); });
}

}  // namespace orv
