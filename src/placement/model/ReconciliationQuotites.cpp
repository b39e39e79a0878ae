/*
 * Brings each teacher's annual service and its parts into agreement when the configuration
 * switches this mode on, and leaves rows that already agree unwritten.
 */
#include "placement/model/ReconciliationQuotites.h"

#include <vector>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

void ReconcilierQuotitesProfesseurs(TBaseXiOV& ABase) {
    const auto* configuration = ABase.Objet<TParametresConfiguration>();
    auto* ressources = ABase.Objet<TXiRessource>();
    auto* statuts = ABase.Objet<TXiStatutProfesseur>();
    if (!configuration || !configuration->ActivationCFA() || !ressources) return;
    std::vector<uint32_t> professeurs;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
    for (const uint32_t n : professeurs) {
        // The row is copied, changed in one field, then written back whole by ModifierArticle.
        TypeRessource r = *ressources->GetPointeurArticleExistant(n);
        const TypeStatutProfesseur* statut =
            statuts ? statuts->GetPointeurArticle(r.NumeroStatut, TModeArticleAbsent::Nul) : nullptr;
        // In 64 bits: four Integers of a damaged base may not sum in 32.
        const int64_t parts =
            int64_t(r.QuotiteT1) + r.QuotiteT2 + r.QuotiteT3 + (statut ? statut->T2Forfait : 0);
        if (parts == r.QuotiteService) continue;
        // With parts totalling 110 and a service of 100, the service becomes 110. With parts
        // totalling 80, T3 grows by 20 and the service stays at 100.
        if (parts > r.QuotiteService)
            r.QuotiteService = int32_t(parts);
        else
            r.QuotiteT3 = int32_t(r.QuotiteT3 + (r.QuotiteService - parts));
        ressources->ModifierArticle(n, r);
    }
}

}  // namespace orv
