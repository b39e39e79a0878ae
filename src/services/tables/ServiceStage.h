// Students' internships: created for a student (with or without company and tutor), their
// student, company, tutor, subject and date ranges changed, and deleted with their date
// ranges and their documents.
//
// Refusals (raised; the call's work rolled back): "Droits insuffisants" for a caller of
// the consultation profile; "Contexte d'appel incorrect" for a date range that ends
// before it starts; "Le traitement n'est pas autorisé sur un article par défaut" for a
// row the table keeps; the table's EExceptionArticleInexistant for an internship, student,
// company or tutor number that is neither 0 (where allowed) nor a row.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiStage;
class TXiDatesDeStage;

class TServiceStage : public TServiceOV, public virtual IServiceStage {
    ORV_INTERFACES(TServiceOV, IServiceStage)
public:
    // The base must hold the internships and their date ranges.
    TServiceStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Each reference is 0 or a row of its table.
    void CreerStage(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise, uint32_t ANumeroMaitreDeStage,
                    uint32_t& ANumeroCree) override;
    void CreerStageEtudiant(uint32_t ANumeroEtudiant, uint32_t& ANumeroCree) override;
    void CreerStageEtudiantEntreprise(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                                      uint32_t& ANumeroCree) override;
    // Its date ranges, then its documents (their files too, through the document
    // service), then the internship; nothing goes when one of them cannot.
    void Supprimer(uint32_t ANumeroStage) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauStage,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierEtudiant(uint32_t ANumeroStage, uint32_t ANumeroEtudiant) override;
    // The ranges that begin on or after the first date of the planning year give way to
    // ADates, added in order; those that began before stay.
    void ModifierDates(uint32_t ANumeroStage, const TIntervalDatetimeDynArray& ADates) override;
    void ModifierEntreprise(uint32_t ANumeroStage, uint32_t ANumeroEntreprise) override;
    void ModifierMaitreDeStage(uint32_t ANumeroStage, uint32_t ANumeroMaitreDeStage) override;
    void ModifierSujet(uint32_t ANumeroStage, const QString& ASujet) override;

private:
    TXiStage* FStages;        // not owned
    TXiDatesDeStage* FDates;  // not owned
};

}  // namespace orv
