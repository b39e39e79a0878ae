/*
 * Handles course cancellations: changing their reason, detaching them from their course, deleting
 * them, and creating a course again from one. A cancellation has its own weeks, and its relation
 * rows give the weeks of each resource, so deletion trims both together. The locked weeks from the
 * time parameters limit both deletion and creation. The array methods apply the single ones to
 * each article through a partial-result collector. Creation leaves the cancellation unchanged and
 * passes the work to the course service.
 */
#include "services/courses/ServiceAnnulationCours.h"

#include <vector>

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"

namespace orv {

TServiceAnnulationCours::TServiceAnnulationCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FAnnulations(ABaseOV->ObjetRequis<TXiAnnulationCours>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationAnnulationCoursRessource>()) {}

void TServiceAnnulationCours::DeclarerProxies() {
    EnregistrerProxy(IServiceAnnulationCours::IID, NouveauProxyAuto<IServiceAnnulationCours>(), 4);
}

// Without time parameters the result is empty, so no week counts as locked: Supprimer removes the
// whole cancellation and CreerCours subtracts nothing.
TypeDomaine TServiceAnnulationCours::SemainesVerrouillees() const {
    const auto* temps = BaseOV()->Objet<TParametresTemps>();
    return temps ? temps->DomaineVerrouillage() : cDomaineVide;
}

// The check comes before the comparison, so an article that may not be modified is refused even
// when the reason would stay the same. An unchanged reason causes no write.
void TServiceAnnulationCours::ModifierMotif(TNumero<TXiAnnulationCours> ANumeroAnnulationCours,
                                            TNumero<TXiMotifAnnulation> ANumeroMotif) {
    VerifierArticleModifiable(FAnnulations, ANumeroAnnulationCours);
    TypeAnnulationCours x = *FAnnulations->GetPointeurArticleExistant(ANumeroAnnulationCours);
    if (x.NumeroMotifAnnulation == ANumeroMotif) return;
    x.NumeroMotifAnnulation = ANumeroMotif;
    FAnnulations->ModifierArticle(ANumeroAnnulationCours, x);
}

Ref<IResultat> TServiceAnnulationCours::ModifierMotifTableau(
    const TTableauNumeros<TXiAnnulationCours>& ATableauAnnulations, TNumero<TXiMotifAnnulation> ANumeroMotif,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FAnnulations, ATableauAnnulations, AOption,
                                    [&](uint32_t n) { ModifierMotif(n, ANumeroMotif); });
}

void TServiceAnnulationCours::SupprimerLienCours(TNumero<TXiAnnulationCours> ANumeroAnnulationCours) {
    TypeAnnulationCours x = *FAnnulations->GetPointeurArticleExistant(ANumeroAnnulationCours);
    // CreerCours reads 0 as having no former course, so a course created afterwards is neither
    // modelled on one nor grouped with one.
    x.NumeroCours = 0;
    FAnnulations->ModifierArticle(ANumeroAnnulationCours, x);
}

// Removes only the unlocked weeks. With a cancellation on weeks 1 to 10 and weeks 1 to 3 locked,
// the article stays with weeks 1 to 3; with none of its weeks locked, it disappears along with its
// relations. One transaction covers the relations and the article, so they cannot end up out of
// step.
void TServiceAnnulationCours::Supprimer(TNumero<TXiAnnulationCours> ANumeroAnnulationCours) {
    VerifierArticleSupprimable(FAnnulations, ANumeroAnnulationCours);
    DansTransaction([&] {
        TypeAnnulationCours x = *FAnnulations->GetPointeurArticleExistant(ANumeroAnnulationCours);
        auto* copies = BaseOV()->ObjetRequis<TXiCopieUtilisateur>();
        const TypeCopieUtilisateur auteur = *copies->GetPointeurArticleExistant(x.Modifiant);
        const TypeCopieUtilisateur connecte =
            *copies->GetPointeurArticleExistant(copies->NumeroCopieUtilisateurConnecte());
        // An administrator of the planning passes directly. Anyone else must have the same group
        // copy as the user recorded in Modifiant.
        const bool administrateur = UtilisateurAdministrePlanningEnService(connecte.NoOriginal);
        if (!administrateur && auteur.NoCopieGroupe != connecte.NoCopieGroupe)
            LeverRefus<TResultatBaseDroitsInsuffisants>();

        const TypeDomaine verrouillees = SemainesVerrouillees() * cDomainePlein;
        const TypeDomaine restant = x.DomaineAnnulation * verrouillees;
        std::vector<uint32_t> relations;
        FRelations->ListerRessourcesDeAnnulation(ANumeroAnnulationCours, relations);
        if (!restant.EstVide()) {
            for (const uint32_t r : relations) {
                // A relation with no locked week becomes empty but keeps its row; CreerCours skips
                // it because its weeks no longer meet any creation weeks.
                TypeRelationAnnulationCoursRessource relation = *FRelations->GetPointeurArticleExistant(r);
                relation.DomaineRelation = relation.DomaineRelation * verrouillees;
                FRelations->ModifierArticle(r, relation);
            }
            x.DomaineAnnulation = restant;
            FAnnulations->ModifierArticle(ANumeroAnnulationCours, x);
            return;
        }
        // The relations go before the cancellation they refer to, so no row is left pointing to a
        // deleted article.
        for (const uint32_t r : relations) FRelations->SupprimerArticle(r);
        FAnnulations->SupprimerArticle(ANumeroAnnulationCours);
    });
}

Ref<IResultat> TServiceAnnulationCours::SupprimerTableau(
    const TTableauNumeros<TXiAnnulationCours>& ATableauAnnulations, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FAnnulations, ATableauAnnulations, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

Ref<IResultat> TServiceAnnulationCours::CreerCours(TNumero<TXiAnnulationCours> ANumeroAnnulationCours,
                                                   TypeDomaine ADomaineCreation,
                                                   TNumero<TXiCours>& ANumeroCours) {
    // Set before any check, so a refusal leaves the caller with 0 and not an old number.
    ANumeroCours = 0;
    VerifierArticleModifiable(FAnnulations, ANumeroAnnulationCours);
    const TypeAnnulationCours x = *FAnnulations->GetPointeurArticleExistant(ANumeroAnnulationCours);

    // The resources whose weeks of the cancellation meet the creation's, of every kind.
    TCardinalDynArray ressources;
    // Parallel to ressources: the same index gives the weeks of that resource. They are the
    // relation's full weeks, not cut down to ADomaineCreation.
    TDynArray<TypeDomaine> domaines;
    auto* tableRessources = BaseOV()->Objet<TXiRessource>();
    std::vector<uint32_t> relations;
    FRelations->ListerRessourcesDeAnnulation(ANumeroAnnulationCours, relations);
    for (const uint32_t r : relations) {
        // Relations that are gone, or whose weeks miss the requested ones, are skipped rather than
        // refused, as are resources that no longer exist.
        const auto* relation = FRelations->GetPointeurArticle(r, TModeArticleAbsent::Nul);
        if (!relation || (relation->DomaineRelation * ADomaineCreation * cDomainePlein).EstVide()) continue;
        if (tableRessources && !tableRessources->ArticleExiste(relation->NumeroRessource)) continue;
        ressources.append(relation->NumeroRessource);
        domaines.append(relation->DomaineRelation);
    }

    try {
        DansTransaction([&] {
            const TypeDomaine verrouillees = SemainesVerrouillees();
            // The weeks both cancelled and requested: a cancellation on 1 to 10 and a request for
            // 8 to 12 give 8 to 10. Locked weeks are still included here.
            const TypeDomaine C = x.DomaineAnnulation * ADomaineCreation * cDomainePlein;
            auto* cours = BaseOV()->Objet<TXiCours>();
            // Null when the cancellation has no course or that course is gone. The flags below are
            // then all false, which selects the last branch, and no grouping takes place.
            const TypeCours* ancien = cours && x.NumeroCours != 0
                                          ? cours->GetPointeurArticle(x.NumeroCours, TModeArticleAbsent::Nul)
                                          : nullptr;
            const bool mobile = ancien && ancien->CoursMobile;
            const bool variable =
                ancien && (ancien->Fractionnement == TypeGenreFractionnement::SansSuperposition ||
                           ancien->Fractionnement == TypeGenreFractionnement::Superposable);
            const bool superposable =
                ancien && ancien->Fractionnement == TypeGenreFractionnement::Superposable;
            // Take C as weeks 5 to 10 with 5 and 6 locked. A course that is not mobile gets DC and
            // DP on 7 to 10 and 4 weeks. A mobile one gets the same DP and count, but DC is left
            // unset. A mobile and superposable one keeps the former course's potential weeks as DP
            // and counts all 6 weeks of C.
            TypeDomaine DC, DP;
            int32_t semaines = 0;
            if (mobile && superposable) {
                DP = ancien->DomainePotentiel;
                // The count falls to 0 when every potential week is locked, which leads to the
                // refusal below.
                semaines = (DP * cDomainePlein - verrouillees).EstVide() ? 0 : C.NombreSemaines();
            } else if (mobile) {
                DP = C - verrouillees;
                semaines = DP.NombreSemaines();
            } else {
                DC = DP = C - verrouillees;
                semaines = DC.NombreSemaines();
            }
            if (semaines == 0) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();

            const TServiceLocal<IServiceCours> service = GetServiceCours(Appel());
            if (!service) LeverRefus<TResultatBaseContexteIncorrect>();
            service->Creer(x.NumeroMatiere, x.Duree, ressources, domaines, variable, DC, DP, semaines, mobile,
                           superposable, TypeOptionsOrdreCours{}, ANumeroCours);
            // The former course is only tested for null here; its number comes from x, so its
            // record is not read again after the creation. It comes first in the group, before the
            // new course.
            if (ancien) {
                TCardinalDynArray groupe;
                groupe.append(x.NumeroCours);
                groupe.append(ANumeroCours);
                TNumero<TXiCours> pere;
                service->RegrouperSimpleOuFilsDansPere(groupe, pere);
            }
        });
    } catch (...) {
        // Creer may have filled in the number before the grouping failed. The transaction did not
        // complete, so the caller must not keep that number.
        ANumeroCours = 0;
        throw;
    }
    return nullptr;
}

}  // namespace orv
