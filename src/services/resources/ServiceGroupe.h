// The service of the user-defined groups of resources: the whole resource service, and a
// group's components (classes, TD groups and options), which take part in every course
// of the group.
//
// Refusals (raised, the method's transaction rolled back): "Droits insuffisants" for a
// caller who only consults (groups have no right of their own in the usage profile);
// "Contexte d'appel incorrect" for a resource or group of the wrong kind; "Cet article
// existe déjà" for a component that cannot join the group; "Suppression impossible" for
// the last component of a group that has courses.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

class TServiceGroupe : public TServiceRessource, public virtual IServiceGroupe {
    ORV_INTERFACES(TServiceRessource, IServiceGroupe)
public:
    using TServiceRessource::TServiceRessource;
    // Registers IServiceGroupe (client mask 4), whose first 60 methods are the resource
    // service's, with their article parameters and its own.
    void DeclarerProxies() override;

    void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
               TNumero<TXiRessource>& ANumeroCree) override;
    // The component joins the group and each of the group's courses it is not protected
    // from; refused when it, its class or one of its parts is already in the group, when
    // the two timetables clash, or when it is unavailable at one of the group's courses.
    void AjouterComposante(TNumero<TXiRessource> ANumeroRessource,
                           TNumero<TXiRessource> ANumeroGroupe) override;
    // The component leaves the group and the group's unprotected courses.
    void SoustraireComposante(TNumero<TXiRessource> ANumeroRessource,
                              TNumero<TXiRessource> ANumeroGroupe) override;
    void TransfererComposante(TNumero<TXiRessource> ANumeroGroupeOrigine,
                              TNumero<TXiRessource> ANumeroComposante,
                              TNumero<TXiRessource> ANumeroGroupeDestinataire) override;

private:
    // True when AComposante may not join AGroupe (the membership test).
    bool AdhesionImpossible(uint32_t AComposante, uint32_t AGroupe);
    // The group's courses, parents left out.
    std::vector<uint32_t> CoursDuGroupe(uint32_t AGroupe);
};

}  // namespace orv
