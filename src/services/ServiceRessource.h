// The resource service: teachers, groups, classes, TD groups, options and rooms, all rows of
// the resources' table told apart by their kind. The services of the particular kinds
// derive from it.
#pragma once

#include "model/interfaces/ServicesPlanning.h"
#include "services/ServiceDonnee.h"

namespace orv {

class TXiRessource;

class TServiceRessource : public TServiceDonnee, public virtual IServiceRessource {
    ORV_INTERFACES(TServiceDonnee, IServiceRessource)
public:
    // The base must hold the resources' table.
    TServiceRessource(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    ~TServiceRessource() override;

    // ---- Kinds, rights, creation and deletion

    // ---- Names, identifiers and properties

    // ---- Relations, links, labels, subjects, partitions and protections

    // ---- Availabilities

protected:
    TXiRessource* Ressources() const { return FRessources; }

private:
    TXiRessource* FRessources;

    // ---- Kinds, rights, creation and deletion: helpers

    // ---- Names, identifiers and properties: helpers

    // ---- Relations, links, labels, subjects, partitions and protections: helpers

    // ---- Availabilities: helpers
};

}  // namespace orv
