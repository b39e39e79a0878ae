// The sites rooms stand on: created with a travel record to and from every other site,
// renamed, recoloured, the default mark moved, travel times set, and deleted once their
// courses and rooms have moved away.
//
// Refusals (raised; the call's work rolled back): "Droits insuffisants" for a caller of
// the consultation profile; "Pour modifier le site par défaut, vous devez désigner le
// nouveau." for the default site designated again; "Le traitement n'est pas autorisé sur
// un article par défaut" for the default site deleted; the table's
// EExceptionArticleInexistant for a site or travel record that is no row; a refusal of
// the course or room service during a deletion.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiSite;
class TXiTrajetSite;

class TServiceSite : public TServiceOV, public virtual IServiceSite {
    ORV_INTERFACES(TServiceOV, IServiceSite)
public:
    // The base must hold the sites and their travel records.
    TServiceSite(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // The name keeps its first 30 characters; two travel records of time 0 (one each way)
    // join the new site to every other one.
    void Creer(const QString& ANom, TColor ACouleur, TNumero<TXiSite>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiSite> ANumeroSite, const QString& ANom) override;
    // Moves the default mark to ANumeroSite; exactly one site keeps it.
    void ModifierParDefaut(TNumero<TXiSite> ANumeroSite) override;
    void ModifierCouleur(TNumero<TXiSite> ANumeroSite, TColor ACouleur) override;
    // Any value, negative ones included (markers of the placement).
    void ModifierDureeTrajet(TNumero<TXiTrajetSite> ANumeroTrajetSite, int32_t ADureeTrajet) override;
    // The site's courses lose their own site (they take their rooms'), its rooms go to the
    // default site and its travel records both ways are deleted, then the site.
    void Supprimer(TNumero<TXiSite> ANumeroSite) override;

private:
    TXiSite* FSites;          // not owned
    TXiTrajetSite* FTrajets;  // not owned
};

}  // namespace orv
