// The room service: the whole resource service, and what only rooms have: how many rooms a
// room stands for (more than one makes it a room group), the single rooms gathered in a
// group, a room's site, its long label and whether booking requests may ask for it.
//
// Refusals (raised, the call's transaction rolled back): "Droits insuffisants" without the
// right to create or modify rooms; "Article protégé" for a room protected from the caller;
// "Contexte d'appel incorrect" for a resource that is no room; "Modification impossible"
// for a count of 0 or less or a group to dissolve that is a single room; the room-count
// and group refusals ("La ressource est déjà dans un groupe", "Le nombre de salles est
// trop faible", "Cette salle a une capacité insuffisante pour appartenir au groupe." ...).
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

class TServiceSalle : public TServiceRessource, public virtual IServiceSalle {
    ORV_INTERFACES(TServiceRessource, IServiceSalle)
public:
    using TServiceRessource::TServiceRessource;
    // Registers IServiceSalle (client mask 4), whose first 60 methods are the resource
    // service's, with their article parameters and its own.
    void DeclarerProxies() override;

    // A room outside partitions: CreerRessource's refusals.
    void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
               TNumero<TXiRessource>& ANumeroCree) override;

    // The room-count check decides: a single room becomes a group unless it is in one; a
    // group may grow, and shrink while the count stays at what its member rooms and its
    // courses use at once; it becomes a single room only without two member rooms nor
    // courses that take two of its rooms in a week or at one time. A single room with staff
    // in charge of it stays single, without a refusal.
    void ModifierNombreSalles(TNumero<TXiRessource> ANumeroRessource, int32_t ANombreSalles) override;
    Ref<IResultat> ModifierNBSalleDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                            int32_t ANbSalle, TypeOptionOperationTableau AOption) override;
    // Site 0 or a missing site is the sites' missing-article refusal. The courses that take
    // their site from the room have their placed weeks marked as modified; a group's rooms
    // follow it, each with its own checks.
    void ModifierSite(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiSite> ANumeroSite) override;
    Ref<IResultat> ModifierSiteDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                         TNumero<TXiSite> ANumeroSite,
                                         TypeOptionOperationTableau AOption) override;
    // The rooms leave their groups, then join ANumeroGroupe unless it is 0; one transaction
    // for the whole array (AOption unused): the first refusal undoes the call.
    void ModifierGroupeDeSalleDuTableau(const TTableauNumeros<TXiRessource>& ATableauSalles,
                                        TNumero<TXiRessource> ANumeroGroupe,
                                        TypeOptionOperationTableau AOption) override;
    // Every room of the group leaves it; no right asked for.
    void DissocierLesSallesDuGroupe(TNumero<TXiRessource> ANumeroRessource) override;
    // The room's one label gets the text, created when it has none; its number answered.
    void AjouterLibelleSalle(TNumero<TXiRessource> ANumeroRessource, const QString& ALibelle,
                             bool APourCreation, TNumero<TXiLibelleSalle>& ANumeroCree) override;
    void EffacerLibelleSalle(TNumero<TXiRessource> ANumeroRessource) override;
    Ref<IResultat> ModifierAccessibleALaReservationTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAccessible,
        TypeOptionOperationTableau AOption) override;

private:
    // The room read; "Contexte d'appel incorrect" for another kind of resource.
    TypeRessource LireSalle(uint32_t ANumeroRessource) const;
    // The modify right on rooms and the room's protection.
    void VerifierSalleModifiable(uint32_t ANumeroRessource) const;
};

}  // namespace orv
