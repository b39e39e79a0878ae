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
    void CreerStage(TNumero<TXiEleve> ANumeroEtudiant, TNumero<TXiEntreprise> ANumeroEntreprise,
                    TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, TNumero<TXiStage>& ANumeroCree) override;
    void CreerStageEtudiant(TNumero<TXiEleve> ANumeroEtudiant, TNumero<TXiStage>& ANumeroCree) override;
    void CreerStageEtudiantEntreprise(TNumero<TXiEleve> ANumeroEtudiant,
                                      TNumero<TXiEntreprise> ANumeroEntreprise,
                                      TNumero<TXiStage>& ANumeroCree) override;
    // Its date ranges, then its documents (their files too, through the document
    // service), then the internship; nothing goes when one of them cannot.
    void Supprimer(TNumero<TXiStage> ANumeroStage) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiStage>& ATableauStage,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierEtudiant(TNumero<TXiStage> ANumeroStage, TNumero<TXiEleve> ANumeroEtudiant) override;
    // The ranges that begin on or after the first date of the planning year give way to
    // ADates, added in order; those that began before stay.
    void ModifierDates(TNumero<TXiStage> ANumeroStage, const TIntervalDatetimeDynArray& ADates) override;
    void ModifierEntreprise(TNumero<TXiStage> ANumeroStage,
                            TNumero<TXiEntreprise> ANumeroEntreprise) override;
    void ModifierMaitreDeStage(TNumero<TXiStage> ANumeroStage,
                               TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage) override;
    void ModifierSujet(TNumero<TXiStage> ANumeroStage, const QString& ASujet) override;

private:
    TXiStage* FStages;        // not owned
    TXiDatesDeStage* FDates;  // not owned
};

}  // namespace orv
