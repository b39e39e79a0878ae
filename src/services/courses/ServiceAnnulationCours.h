// The cancellations of courses: their reason changed, detached from their course, deleted
// (never on locked weeks) and turned back into a course over chosen weeks. The course
// service records them when occurrences of a course are cancelled.
#pragma once

#include "model/interfaces/services/ServicesCours.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiAnnulationCours;
class TXiRelationAnnulationCoursRessource;

class TServiceAnnulationCours : public TServiceOV, public virtual IServiceAnnulationCours {
    ORV_INTERFACES(TServiceOV, IServiceAnnulationCours)
public:
    // The base must hold the cancellations and their resources' relations.
    TServiceAnnulationCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // A reason that is not a row is refused by the table.
    void ModifierMotif(TNumero<TXiAnnulationCours> ANumeroAnnulationCours,
                       TNumero<TXiMotifAnnulation> ANumeroMotif) override;
    void SupprimerLienCours(TNumero<TXiAnnulationCours> ANumeroAnnulationCours) override;
    // Each failure is recorded against its cancellation and the array result answered
    // under AOption, as every array method does, so that a client learns what failed.
    Ref<IResultat> ModifierMotifTableau(const TTableauNumeros<TXiAnnulationCours>& ATableauAnnulations,
                                        TNumero<TXiMotifAnnulation> ANumeroMotif,
                                        TypeOptionOperationTableau AOption) override;
    // Only a user of the author's group, or an administrator of the planning in service,
    // deletes ("Droits insuffisants" otherwise); the locked weeks of the cancellation stay,
    // with its resources cut to them.
    void Supprimer(TNumero<TXiAnnulationCours> ANumeroAnnulationCours) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiAnnulationCours>& ATableauAnnulations,
                                    TypeOptionOperationTableau AOption) override;
    // A course over the cancelled weeks of ADomaineCreation outside the locked ones, with
    // the resources of those weeks, grouped with the cancelled course when it still exists.
    // Without such a week, "Erreur sur traitement comptabilisée dans les Echecs" and
    // nothing is made. Answers nil; ANumeroCours is 0 unless a course was made. The grouping
    // goes through the course service's RegrouperSimpleOuFilsDansPere: whatever that raises
    // undoes the course made.
    Ref<IResultat> CreerCours(TNumero<TXiAnnulationCours> ANumeroAnnulationCours,
                              TypeDomaine ADomaineCreation, TNumero<TXiCours>& ANumeroCours) override;

private:
    TypeDomaine SemainesVerrouillees() const;

    TXiAnnulationCours* FAnnulations;                 // not owned
    TXiRelationAnnulationCoursRessource* FRelations;  // not owned
};

}  // namespace orv
