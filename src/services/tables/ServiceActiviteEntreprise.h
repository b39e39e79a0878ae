// The list of company activities the internships name.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiActiviteEntreprise;

class TServiceActiviteEntreprise : public TServiceOV, public virtual IServiceActiviteEntreprise {
    ORV_INTERFACES(TServiceOV, IServiceActiviteEntreprise)
public:
    // The base must hold the activities.
    TServiceActiviteEntreprise(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Names are unique: the table refuses a name already given.
    void Ajouter(const QString& ANom, uint32_t& ANumeroCree) override;
    void Modifier(uint32_t ANumeroActiviteEntreprise, const QString& ANom) override;
    // Kept while an internship names it.
    void Supprimer(uint32_t ANumeroActiviteEntreprise) override;

private:
    TXiActiviteEntreprise* FActivites;  // not owned
};

}  // namespace orv
