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

    void Creer(const QString& ALibelle, const QString& ACode, TNumero<TXiCursus>& ANumeroCree) override;
    void AjouterModule(TNumero<TXiCursus> ANumeroCursus, TNumero<TXiModule> ANumeroModule,
                       TNumero<TXiRelationCursusModule>& ANumeroCree) override;
    Ref<IResultat> AjouterModules(TNumero<TXiCursus> ANumeroCursus,
                                  const TTableauNumeros<TXiModule>& ATableauModules,
                                  TypeOptionOperationTableau AOption) override;
    Ref<IResultat> AjouterModulesPourTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                             const TTableauNumeros<TXiModule>& ATableauModules,
                                             TypeOptionOperationTableau AOption) override;
    // The copy takes the next free copy label with the source's code, its modules,
    // subjects and sub-families.
    void Dupliquer(TNumero<TXiCursus> ANumeroCursusADupliquer, TNumero<TXiCursus>& ANumeroCree) override;
    Ref<IResultat> DupliquerTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                    TTableauNumeros<TXiCursus>& ACursusCrees,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierLibelle(TNumero<TXiCursus> ANumeroCursus, const QString& ALibelle) override;
    void ModifierCode(TNumero<TXiCursus> ANumeroCursus, const QString& ACode) override;
    void ModifierProprio(TNumero<TXiCursus> ANumeroCursus,
                         TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                          TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                          TypeOptionOperationTableau AOption) override;
    void Supprimer(TNumero<TXiCursus> ANumeroCursus) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                    TypeOptionOperationTableau AOption) override;
    // The students' ticks on the module's subjects for this curriculum go with it.
    void EnleverModule(TNumero<TXiCursus> ANumeroCursus, TNumero<TXiModule> ANumeroModule) override;
    // Nil for an empty array.
    Ref<IResultat> EnleverTableauModules(TNumero<TXiCursus> ANumeroCursus,
                                         const TTableauNumeros<TXiModule>& ATableauModules,
                                         TypeOptionOperationTableau AOption) override;
    Ref<IResultat> Enlever(const TTableauNumeros<TXiCursus>& ATableauCursus,
                           const TTableauNumeros<TXiModule>& ATableauModules,
                           const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                           const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
                           TypeOptionOperationTableau AOption) override;

private:
    uint32_t ChercherLibelleCode(const QString& ALibelle, const QString& ACode) const;

    TXiCursus* FCursus;                          // not owned
    TXiRelationCursusModule* FRelationsModules;  // not owned
};

}  // namespace orv
