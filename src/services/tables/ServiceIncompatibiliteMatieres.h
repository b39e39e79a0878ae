// The subject-incompatibility service: pairs of subjects that may not be taught at once,
// kept in both orders so that either subject finds the other (a subject incompatible
// with itself has one row). The subject service pairs each new subject with itself and
// deletes a subject's pairs through it.
//
// Refusals (raised, the method's transaction rolled back): "Droits insuffisants" for a
// caller who only consults; "Suppression impossible" for a pair missing in either order;
// EExceptionArticleInexistant for a subject or row that is no live article.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMatiere;
class TXiRelationMatieres;

class TServiceIncompatibiliteMatieres : public TServiceOV, public virtual IServiceIncompatibiliteMatieres {
    ORV_INTERFACES(TServiceOV, IServiceIncompatibiliteMatieres)
public:
    // The base must hold the subject and subject-relation tables.
    TServiceIncompatibiliteMatieres(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                    TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // The row (M1, M2), and (M2, M1) when they differ; ANumeroCree is the first.
    void Creer(TNumero<TXiMatiere> ANumeroMatiere1, TNumero<TXiMatiere> ANumeroMatiere2,
               TNumero<TXiRelationMatieres>& ANumeroCree) override;
    // Both rows must exist (one for M1 = M2); both go.
    void RendreCompatible(TNumero<TXiMatiere> ANumeroMatiere1, TNumero<TXiMatiere> ANumeroMatiere2) override;
    void Supprimer(TNumero<TXiRelationMatieres> ANumeroRelationMatieres) override;
    Ref<IResultat> SupprimerTableau(
        const TTableauNumeros<TXiRelationMatieres>& ATableauIncompatibiliteMatieres,
        TypeOptionOperationTableau AOption) override;

private:
    TXiMatiere* FMatieres;            // not owned
    TXiRelationMatieres* FRelations;  // not owned
};

}  // namespace orv
