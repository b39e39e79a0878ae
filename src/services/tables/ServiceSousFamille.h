// The sub-family service: the sub-families of the families that class objects. Deleting a
// sub-family takes the family links that use it.
//
// The usage profile has no right of its own for families: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something. A sub-family the
// table protects (the initial ones of the apprenticeship-centre family) is refused with
// "Le traitement n'est pas autorisé sur un article par défaut"; a number that is no live
// row raises EExceptionArticleInexistant.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiFamille;
class TXiSousFamille;
class TXiRelationFamille;

class TServiceSousFamille : public TServiceOV, public virtual IServiceSousFamille {
    ORV_INTERFACES(TServiceOV, IServiceSousFamille)
public:
    // The base must hold the family, sub-family and family-link tables.
    TServiceSousFamille(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANom, TNumero<TXiFamille> ANumeroFamille,
               TNumero<TXiSousFamille>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiSousFamille> ANumeroSousFamille, const QString& ANom) override;
    void Supprimer(TNumero<TXiSousFamille> ANumeroSousFamille) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiSousFamille>& ATableauSousFamilles,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiFamille* FFamilles;           // not owned
    TXiSousFamille* FSousFamilles;   // not owned
    TXiRelationFamille* FRelations;  // not owned
};

}  // namespace orv
