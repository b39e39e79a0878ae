/*
 * Adds and removes incompatible subject pairs in the relation table, treating a row and its mirror
 * as one unit. Creer and RendreCompatible start from two subject numbers; Supprimer turns a row
 * number into its two subjects and hands them to RendreCompatible, and SupprimerTableau applies
 * Supprimer to the numbers of an array. The caller's right is checked before a transaction opens,
 * and Supprimer leaves that check to RendreCompatible.
 */
#include "services/tables/ServiceIncompatibiliteMatieres.h"

#include <utility>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Matiere.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceIncompatibiliteMatieres::TServiceIncompatibiliteMatieres(TListeProxiesServicesInvocables* AListe,
                                                                 TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FMatieres(ABaseOV->ObjetRequis<TXiMatiere>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationMatieres>()) {}

void TServiceIncompatibiliteMatieres::DeclarerProxies() {
    EnregistrerProxy(IServiceIncompatibiliteMatieres::IID,
                     NouveauProxyAuto<IServiceIncompatibiliteMatieres>(), 4);
}

// The table has no right of its own in the usage profile: a caller who only consults
// changes nothing here.
void TServiceIncompatibiliteMatieres::Creer(TNumero<TXiMatiere> ANumeroMatiere1,
                                            TNumero<TXiMatiere> ANumeroMatiere2,
                                            TNumero<TXiRelationMatieres>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FMatieres->VerifierArticle(ANumeroMatiere1, false);
        FMatieres->VerifierArticle(ANumeroMatiere2, false);
        TypeRelationMatieres r;
        FRelations->InitialiserArticle(&r);
        r.NumeroMatiere1 = ANumeroMatiere1;
        r.NumeroMatiere2 = ANumeroMatiere2;
        // The number is taken before r is reused for the mirror. For subjects 3 and 7 the rows
        // written are (3, 7) then (7, 3), and the caller receives the number of (3, 7).
        const uint32_t cree = FRelations->AjouterArticle(r);
        // A subject paired with itself is its own mirror, so a second insertion would duplicate
        // the row.
        if (ANumeroMatiere1 != ANumeroMatiere2) {
            std::swap(r.NumeroMatiere1, r.NumeroMatiere2);
            FRelations->AjouterArticle(r);
        }
        // Assigned last, so a refusal raised by either insertion leaves the caller's variable as
        // it was.
        ANumeroCree = cree;
    });
}

void TServiceIncompatibiliteMatieres::RendreCompatible(TNumero<TXiMatiere> ANumeroMatiere1,
                                                       TNumero<TXiMatiere> ANumeroMatiere2) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FMatieres->VerifierArticle(ANumeroMatiere1, false);
        FMatieres->VerifierArticle(ANumeroMatiere2, false);
        const uint32_t aller = FRelations->RelationMatieres(ANumeroMatiere1, ANumeroMatiere2);
        // With M1 = M2 the mirror is the same row, so the number already found is reused and the
        // two compare equal below.
        const uint32_t retour = ANumeroMatiere1 == ANumeroMatiere2
                                    ? aller
                                    : FRelations->RelationMatieres(ANumeroMatiere2, ANumeroMatiere1);
        // A pair stored one way only is left for the verification to mend.
        if (aller == 0 || retour == 0) LeverRefus<TResultatBaseSuppressionImpossible>();
        // Equal numbers mean a single row, which must not be deleted twice.
        if (retour != aller) FRelations->SupprimerArticle(retour);
        FRelations->SupprimerArticle(aller);
    });
}

void TServiceIncompatibiliteMatieres::Supprimer(TNumero<TXiRelationMatieres> ANumeroRelationMatieres) {
    FRelations->VerifierArticle(ANumeroRelationMatieres, false);
    // Both subjects are read out first, because RendreCompatible deletes this very row along with
    // its mirror.
    const TypeRelationMatieres r = *FRelations->GetPointeurArticleExistant(ANumeroRelationMatieres);
    RendreCompatible(r.NumeroMatiere1, r.NumeroMatiere2);
}

Ref<IResultat> TServiceIncompatibiliteMatieres::SupprimerTableau(
    const TTableauNumeros<TXiRelationMatieres>& ATableauIncompatibiliteMatieres,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Deleting one row takes its mirror too, so the mirror's number is already gone if it comes
    // later in the same array.
    return ExecuterOperationTableau(collecteur, FRelations, ATableauIncompatibiliteMatieres, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
