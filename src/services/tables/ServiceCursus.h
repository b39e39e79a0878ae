// The curriculum service: curricula, the modules they hold, their copies and deletion.
// A module joins a curriculum only when none of its subjects, nor any of its elective
// labels, is already there.
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" without the
// right on curricula and modules; "Le cursus contient déjà au moins une matière de ce
// module"; "Le libellé existe déjà dans les cursus liés"; "Suppression impossible" for a
// curriculum that a resource follows or a course names, or a module it does not hold.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiCursus;
class TXiRelationCursusModule;

class TServiceCursus : public TServiceOV, public virtual IServiceCursus {
    ORV_INTERFACES(TServiceOV, IServiceCursus)
public:
    // The base must hold the curriculum and curriculum-module tables.
    TServiceCursus(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ALibelle, const QString& ACode, uint32_t& ANumeroCree) override;
    void AjouterModule(uint32_t ANumeroCursus, uint32_t ANumeroModule, uint32_t& ANumeroCree) override;
    Ref<IResultat> AjouterModules(uint32_t ANumeroCursus, const TCardinalDynArray& ATableauModules,
                                  TypeOptionOperationTableau AOption) override;
    Ref<IResultat> AjouterModulesPourTableau(const TCardinalDynArray& ATableauCursus,
                                             const TCardinalDynArray& ATableauModules,
                                             TypeOptionOperationTableau AOption) override;
    // The copy takes the next free copy label with the source's code, its modules,
    // subjects and sub-families.
    void Dupliquer(uint32_t ANumeroCursusADupliquer, uint32_t& ANumeroCree) override;
    Ref<IResultat> DupliquerTableau(const TCardinalDynArray& ATableauCursus, TCardinalDynArray& ACursusCrees,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierLibelle(uint32_t ANumeroCursus, const QString& ALibelle) override;
    void ModifierCode(uint32_t ANumeroCursus, const QString& ACode) override;
    void ModifierProprio(uint32_t ANumeroCursus, uint32_t ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierProprioTableau(const TCardinalDynArray& ATableauCursus,
                                          uint32_t ANumeroCopieUtilisateur,
                                          TypeOptionOperationTableau AOption) override;
    void Supprimer(uint32_t ANumeroCursus) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauCursus,
                                    TypeOptionOperationTableau AOption) override;
    // The students' ticks on the module's subjects for this curriculum go with it.
    void EnleverModule(uint32_t ANumeroCursus, uint32_t ANumeroModule) override;
    // Nil for an empty array.
    Ref<IResultat> EnleverTableauModules(uint32_t ANumeroCursus, const TCardinalDynArray& ATableauModules,
                                         TypeOptionOperationTableau AOption) override;
    Ref<IResultat> Enlever(const TCardinalDynArray& ATableauCursus, const TCardinalDynArray& ATableauModules,
                           const TCardinalDynArray& ATableauMatieresCursus,
                           const TCardinalDynArray& ATableauLibelles,
                           TypeOptionOperationTableau AOption) override;

private:
    uint32_t ChercherLibelleCode(const QString& ALibelle, const QString& ACode) const;

    TXiCursus* FCursus;                          // not owned
    TXiRelationCursusModule* FRelationsModules;  // not owned
};

}  // namespace orv
