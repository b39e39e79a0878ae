// The roll calls: one row per course and week in which attendance was taken.
#pragma once

#include "model/interfaces/services/ServicesEleves.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiAppel;
class TXiCours;

class TServiceAppel : public TServiceOV, public virtual IServiceAppel {
    ORV_INTERFACES(TServiceOV, IServiceAppel)
public:
    // The base must hold the roll calls and the courses.
    TServiceAppel(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // The course must be a row (EExceptionArticleInexistant, 0 included); a week outside 1
    // to 52 is refused ("Contexte d'appel incorrect").
    void CreerSurModele(TypeAppel& AAppel, TNumero<TXiAppel>& ANumeroCree) override;
    void Creer(TNumero<TXiCours> ANumeroCours, uint32_t ASemaine, TNumero<TXiAppel>& ANumeroCree) override;
    void Supprimer(TNumero<TXiAppel> ANumeroAppel) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiAppel>& ATableauAppels,
                                    TypeOptionOperationTableau AOption) override;

private:
    void VerifierCoursEtSemaine(uint32_t ACours, uint32_t ASemaine) const;

    TXiAppel* FAppels;  // not owned
    TXiCours* FCours;   // not owned
};

}  // namespace orv
