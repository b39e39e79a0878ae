/*
 * Builds one teacher's weekly service record and finds the stored one by teacher number.
 * InitialiserQuotitesDeProfesseur only fills the record passed to it, and adds no row to the
 * table. The weekly value is an integer division, so the remainder is dropped: 1000 over 52 weeks
 * gives 19 a week, 988 in all.
 */
#include "model/planning/QuotitesProfesseur.h"

namespace orv {

TXiQuotitesProfesseur_Base::TXiQuotitesProfesseur_Base(
    TParametresConfiguration* AParametresConfiguration,
    TParametresStatutProfesseur* AParametresStatutProfesseur, TXiRessource* ARessources,
    TXiStatutProfesseur* AStatuts)
    : FParametresConfiguration(AParametresConfiguration),
      FParametresStatutProfesseur(AParametresStatutProfesseur),
      FRessources(ARessources),
      FStatuts(AStatuts) {
    FCleNumeroProfesseur = CreerIndex<TCleNumeroProfesseur>(true);
}

void TXiQuotitesProfesseur::InitialiserQuotitesDeProfesseur(uint32_t t, TypeQuotitesProfesseur& AQuotites) {
    RemplirValeursParDefaut(AQuotites);
    const TypeRessource* professeur =
        t != 0 && FRessources ? FRessources->GetPointeurArticle(t, TModeArticleAbsent::Nul) : nullptr;
    if (FParametresConfiguration && FParametresConfiguration->ActivationCFA()) {
        TypeStatutProfesseur defaut{};
        if (FStatuts) FStatuts->LireStatutParDefaut(defaut);
        int32_t service = defaut.Quotite;
        TypeDomaine semaines = defaut.DomaineApplication;
        // A known teacher takes the amount from their own row but the weeks from their status, so
        // neither default is kept.
        if (professeur) {
            const TypeStatutProfesseur* statut =
                FStatuts ? FStatuts->GetPointeurArticle(professeur->NumeroStatut, TModeArticleAbsent::Nul)
                         : nullptr;
            if (statut) {
                service = professeur->QuotiteService;
                semaines = statut->DomaineApplication;
            } else {
                // Without a status row there are no weeks to share over: n is 0 below and the
                // division is skipped.
                semaines.Vider();
            }
        }
        const int32_t n = semaines.NombreSemaines();
        if (n != 0) AQuotites.Quotites.Remplir(service / n, semaines);
    } else {
        const int32_t service = professeur ? professeur->QuotiteService : 0;
        AQuotites.Quotites.Remplir(service / 52, cDomainePlein);
    }
    // Set after RemplirValeursParDefaut, so that the defaults cannot overwrite it.
    AQuotites.NumeroProfesseur = t;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiQuotitesProfesseur::~TXiQuotitesProfesseur() = default;

uint32_t TXiQuotitesProfesseur::NumeroQuotitesProfesseur(uint32_t t) {
    TypeQuotitesProfesseur cle;
    cle.NumeroProfesseur = t;
    return FCleNumeroProfesseur->ChercherPremier(cle);
}

}  // namespace orv
