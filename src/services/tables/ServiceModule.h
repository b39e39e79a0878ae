// The module service: the teaching units curricula hold. A copy takes the next free copy
// label with the source's code, and the source's subjects and sub-families; a module no
// curriculum holds is deleted with its subjects and sub-family memberships.
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" without the
// right on curricula and modules; "Suppression impossible" for a module a curriculum
// holds; "Le traitement n'est pas autorisé sur un article par défaut".
#pragma once

#include <functional>

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiModule;

class TServiceModule : public TServiceOV, public virtual IServiceModule {
    ORV_INTERFACES(TServiceOV, IServiceModule)
public:
    // The base must hold the module and curriculum-module tables.
    TServiceModule(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ALibelle, TNumero<TXiModule>& ANumeroCree) override;
    void CreerAvecCode(const QString& ALibelle, const QString& ACode,
                       TNumero<TXiModule>& ANumeroCree) override;
    void Dupliquer(TNumero<TXiModule> ANumeroModuleADupliquer, TNumero<TXiModule>& ANumeroCree) override;
    // AModulesCrees: the copies made, ascending.
    Ref<IResultat> DupliquerTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                    TTableauNumeros<TXiModule>& AModulesCrees,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierLibelle(TNumero<TXiModule> ANumeroModule, const QString& ALibelle) override;
    void ModifierCode(TNumero<TXiModule> ANumeroModule, const QString& ACode) override;
    void ModifierProprio(TNumero<TXiModule> ANumeroModule,
                         TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                          TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                          TypeOptionOperationTableau AOption) override;
    void Supprimer(TNumero<TXiModule> ANumeroModule) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                    TypeOptionOperationTableau AOption) override;

private:
    // The first module of that label and code; 0 when none.
    uint32_t ChercherLibelleCode(const QString& ALibelle, const QString& ACode) const;

    TXiModule* FModules;  // not owned
};

// The label of a copy: ALibelle followed by " - Copie ", then " (2)", " (3)"... until
// AEstLibre accepts it or 100 tries are spent (the last one is kept), within 50
// characters.
QString LibelleCopie(const QString& ALibelle, const std::function<bool(const QString&)>& AEstLibre);

}  // namespace orv
