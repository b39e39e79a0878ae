// The course-grouping service: short labels that courses may carry. It only creates and
// deletes them; a name keeps its first 8 characters. A grouping that a course carries
// cannot be deleted ("L'élement est déjà affecté").
//
// The usage profile has no right of its own for groupings: a caller who only consults is
// refused ("Droits insuffisants").
#pragma once

#include "model/interfaces/services/ServicesCours.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiRegroupementCours;

class TServiceRegroupementCours : public TServiceOV, public virtual IServiceRegroupementCours {
    ORV_INTERFACES(TServiceOV, IServiceRegroupementCours)
public:
    // The base must hold the grouping and course tables.
    TServiceRegroupementCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                              TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANom, TNumero<TXiRegroupementCours>& ANumeroCree) override;
    void Supprimer(TNumero<TXiRegroupementCours> ANumeroRegroupementCours) override;

private:
    TXiRegroupementCours* FRegroupements;  // not owned
    TXiCours* FCours;                      // not owned
};

}  // namespace orv
