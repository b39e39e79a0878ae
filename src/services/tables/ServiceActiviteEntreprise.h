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
    void Ajouter(const QString& ANom, TNumero<TXiActiviteEntreprise>& ANumeroCree) override;
    void Modifier(TNumero<TXiActiviteEntreprise> ANumeroActiviteEntreprise, const QString& ANom) override;
    // Kept while an internship names it.
    void Supprimer(TNumero<TXiActiviteEntreprise> ANumeroActiviteEntreprise) override;

private:
    TXiActiviteEntreprise* FActivites;  // not owned
};

}  // namespace orv
