// Accessors of the planning services by interface identifier: each finds its service in a
// list of service proxies. An absent service (or list) gives nil; a registered object that
// does not support the interface raises EInvalidCast.
#pragma once

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"
#include "model/interfaces/ServicesPlanning.h"

namespace orv {

// The service registered under I's identifier, cast to I.
template <class I>
void GetServiceParIdentifiant(const TListeProxiesServicesInvocables* AProxies, Ref<I>& AService) {
    AService = nullptr;
    // Ask first: the list raises for an identifier it does not hold.
    if (!AProxies || !AProxies->ProxyRecense(I::IID)) return;
    Ref<IInterface> service = AProxies->GetService(I::IID);
    if (!service) return;
    AService = Supports<I>(service);
    if (!AService) throw EInvalidCast(SysConst_SInvalidCast);
}

#define ORV_ACCESSEUR_SERVICE(Nom, I)                                                    \
    inline void Nom(const TListeProxiesServicesInvocables* AProxies, Ref<I>& AService) { \
        GetServiceParIdentifiant<I>(AProxies, AService);                                 \
    }

ORV_ACCESSEUR_SERVICE(GetServiceClasse, IServiceClasse)
ORV_ACCESSEUR_SERVICE(GetServiceGroupe, IServiceGroupe)
ORV_ACCESSEUR_SERVICE(GetServiceOption, IServiceOption)
ORV_ACCESSEUR_SERVICE(GetServiceProfesseur, IServiceProfesseur)
ORV_ACCESSEUR_SERVICE(GetServiceSalle, IServiceSalle)
ORV_ACCESSEUR_SERVICE(GetServiceTD, IServiceTD)
ORV_ACCESSEUR_SERVICE(GetServiceEleve, IServiceEleve)
ORV_ACCESSEUR_SERVICE(GetServiceDemiPension, IServiceDemiPension)
ORV_ACCESSEUR_SERVICE(GetServiceEtablissement, IServiceEtablissement)
ORV_ACCESSEUR_SERVICE(GetServiceMatiere, IServiceMatiere)
ORV_ACCESSEUR_SERVICE(GetServiceMatiereCursus, IServiceMatiereCursus)
ORV_ACCESSEUR_SERVICE(GetServiceParametresIndispoParDefaut, IServiceParametresIndispoParDefaut)
ORV_ACCESSEUR_SERVICE(GetServiceResponsable, IServiceResponsable)
ORV_ACCESSEUR_SERVICE(GetServiceRessourceCursus, IServiceRessourceCursus)
ORV_ACCESSEUR_SERVICE(GetServiceDocumentJoint, IServiceDocumentJoint)
ORV_ACCESSEUR_SERVICE(GetServiceProgramme, IServiceProgramme)
ORV_ACCESSEUR_SERVICE(GetServiceProgrammeContenu, IServiceProgrammeContenu)
ORV_ACCESSEUR_SERVICE(GetServiceRessource, IServiceRessource)
ORV_ACCESSEUR_SERVICE(GetServiceTests, IServiceTests)
ORV_ACCESSEUR_SERVICE(GetServicePonderation, IServicePonderation)
ORV_ACCESSEUR_SERVICE(GetServicePartition, IServicePartition)

#undef ORV_ACCESSEUR_SERVICE

}  // namespace orv
