// The situation service: the family situations given to guardians.
//
// The usage profile has no right of its own for situations: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something. A situation
// still given to a guardian is not deleted: "Le traitement n'est pas autorisé sur un
// article par défaut". A number that is no live row raises EExceptionArticleInexistant.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiSituation;

class TServiceSituation : public TServiceOV, public virtual IServiceSituation {
    ORV_INTERFACES(TServiceOV, IServiceSituation)
public:
    // The base must hold the situation table.
    TServiceSituation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeSituation& ASituation, TNumero<TXiSituation>& ANumeroCree) override;
    void Creer(const QString& ALibelle, TNumero<TXiSituation>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiSituation> ANumeroSituation, const QString& ALibelle) override;
    void Supprimer(TNumero<TXiSituation> ANumeroSituation) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiSituation>& ATableauSituations,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiSituation* FSituations;  // not owned
};

}  // namespace orv
