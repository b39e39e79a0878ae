/*
 * Creates, changes and deletes weightings, each a fraction stored as two integers. A creation or
 * change checks the caller's right, then the two terms, and touches the table only after both. A
 * deletion also asks the course table whether the weighting is in use. The bulk deletion sends
 * each number through that same single deletion, so one row or many meet the same refusals.
 */
#include "services/tables/ServicePonderation.h"

#include <vector>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {
constexpr int32_t cTermeMaximum = 999999;
// Inclusive, like the limit on the terms: 10/1 passes and 21/2 is refused.
constexpr double cValeurMaximum = 10;
}  // namespace

TServicePonderation::TServicePonderation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FPonderations(ABaseOV->ObjetRequis<TXiPonderation>()),
      FCours(ABaseOV->ObjetRequis<TXiCours>()) {}

void TServicePonderation::DeclarerProxies() {
    EnregistrerProxy(IServicePonderation::IID, NouveauProxyAuto<IServicePonderation>(), 4);
}

void TServicePonderation::VerifierValeurs(int32_t ANumerateur, int32_t ADenominateur) {
    // Safe form: a denominator of 0 would divide by zero in the ratio test (and 0/0 pass it
    // as NaN); a denominator of 0 or less is refused before the ratio is computed.
    if (ADenominateur <= 0 || ANumerateur > cTermeMaximum || ADenominateur > cTermeMaximum ||
        double(ANumerateur) / double(ADenominateur) > cValeurMaximum)
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
}

void TServicePonderation::CreerPonderation(int32_t ANumerateur, int32_t ADenominateur,
                                           TNumero<TXiPonderation>& ANumeroCree) {
    // Cleared ahead of the checks, so a refused call leaves 0 and not a number from an earlier
    // use.
    ANumeroCree = 0;
    ExigerAppelantNonConsultant(Appelant());
    VerifierValeurs(ANumerateur, ADenominateur);
    TypePonderation p;
    FPonderations->InitialiserArticle(&p);
    p.Numerateur = ANumerateur;
    p.Denominateur = ADenominateur;
    ANumeroCree = FPonderations->AjouterArticle(p);
}

void TServicePonderation::ModifierPonderation(TNumero<TXiPonderation> ANumeroPonderation, int32_t ANumerateur,
                                              int32_t ADenominateur) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierValeurs(ANumerateur, ADenominateur);
    VerifierArticleModifiable(FPonderations, ANumeroPonderation);
    // The change is made on a copy of the stored row, so the fields other than the two terms keep
    // their values.
    TypePonderation p = *FPonderations->GetPointeurArticleExistant(ANumeroPonderation);
    p.Numerateur = ANumerateur;
    p.Denominateur = ADenominateur;
    FPonderations->ModifierArticle(ANumeroPonderation, p);
}

void TServicePonderation::SupprimerPonderation(TNumero<TXiPonderation> ANumeroPonderation) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FPonderations, ANumeroPonderation);
    std::vector<uint32_t> cours;
    FCours->ListerCoursDePonderation(ANumeroPonderation, cours);
    // The T2 search runs only when the first one finds nothing, since a single course is enough to
    // refuse.
    if (cours.empty()) FCours->ListerCoursDePonderationT2(ANumeroPonderation, cours);
    if (!cours.empty()) LeverRefus<TResultatBaseAnnulationElementAffecteAAutreElement>();
    FPonderations->SupprimerArticle(ANumeroPonderation);
}

Ref<IResultat> TServicePonderation::SupprimerTableauPonderations(
    const TTableauNumeros<TXiPonderation>& ATableauPonderations, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FPonderations, ATableauPonderations, AOption,
                                    [&](uint32_t n) { SupprimerPonderation(n); });
}

}  // namespace orv
