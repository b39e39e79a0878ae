#include "model/interfaces/ServicesBaseUtilisateurs.h"

namespace orv {

namespace services_base_utilisateurs {

template <class I>
Ref<I> ServiceDeListe(const TListeProxiesServicesInvocables* AProxies) {
    if (!AProxies || !AProxies->ProxyRecense(I::IID)) return {};
    return Supports<I>(AProxies->GetService(I::IID));
}

}  // namespace services_base_utilisateurs

Ref<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables* AProxies) {
    return services_base_utilisateurs::ServiceDeListe<IServiceUtilisateur>(AProxies);
}

Ref<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables* AProxies) {
    return services_base_utilisateurs::ServiceDeListe<IServiceGroupeUtilisateurs>(AProxies);
}

Ref<IServiceProfilServeur> GetServiceProfilServeur(const TListeProxiesServicesInvocables* AProxies) {
    return services_base_utilisateurs::ServiceDeListe<IServiceProfilServeur>(AProxies);
}

Ref<IServiceAffectationUtilisateur> GetServiceAffectationUtilisateur(const TListeProxiesServicesInvocables* AProxies) {
    return services_base_utilisateurs::ServiceDeListe<IServiceAffectationUtilisateur>(AProxies);
}

}  // namespace orv
