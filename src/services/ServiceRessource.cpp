/*
 * Builds and destroys the resource service. Construction asks the base for the resources' table
 * through ObjetRequis and keeps its own pointer to it.
 */
#include "services/ServiceRessource.h"

#include "model/planning/Ressource.h"

namespace orv {

TServiceRessource::TServiceRessource(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceDonnee(AListe, ANetBase, ABaseOV), FRessources(ABaseOV->ObjetRequis<TXiRessource>()) {}

TServiceRessource::~TServiceRessource() = default;

}  // namespace orv
