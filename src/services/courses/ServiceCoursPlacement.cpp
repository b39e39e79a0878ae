/*
 * Puts courses at a place, takes them off it, changes their state and swaps two of them, with the
 * course service supplying rights, transactions and operation records, and the engine doing the
 * posing and splitting. The methods check first and leave by a refusal, then call the engine, then
 * compact the families touched. Course numbers are not stable on this path: a pose can split a
 * course and a compaction can replace it, so the code keeps following the number returned by the
 * last step. While several poses run, compaction is suspended in an inner block, and that block
 * must close before the families are compacted.
 */
#include "services/courses/ServiceCoursPlacement.h"

#include <algorithm>
#include <set>
#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/Diagnostics.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/ServicesBase.h"

namespace orv {

namespace {

// The resources of a placed course are told that their weeks changed.
void SignalerSemainesAuxRessources(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ACours) {
    // An absent course gives a null pointer here rather than a refusal, and the next line ends
    // quietly on it, so callers may pass a number that no longer exists. A course without a place
    // also ends here, which makes the moment of the call matter: before an unplacing, after a
    // placing.
    const TypeCours* c = ABase.ObjetRequis<TXiCours>()->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (!c || !EtatCoursPlace(c->Etat)) return;
    auto* relations = ABase.ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> liste;
    relations->ListerRelationsDuCours(ACours, liste);
    for (uint32_t r : liste) {
        const TypeRelationCours& rel = *relations->GetPointeurArticleExistant(r);
        MettreAJourDomaineModifieParService(AAppel, ABase, rel.NumeroRessource, true, rel.DomaineRelation);
    }
}

// Both kinds of locking are recorded under the same operation. Deverrouiller leaves the switch and
// takes the final return, which also gives the function a value for anything outside the
// enumeration.
TypeOperationUtilisateur OperationDuChangement(TypeChangementEtatCours AChangement) {
    switch (AChangement) {
        case TypeChangementEtatCours::RendreNonPlacable:
            return TypeOperationUtilisateur::TO_CoursRenduNonPlacable;
        case TypeChangementEtatCours::RendrePlacable:
            return TypeOperationUtilisateur::TO_CoursRenduPlacable;
        case TypeChangementEtatCours::Verrouiller:
        case TypeChangementEtatCours::VerrouillerJaune:
            return TypeOperationUtilisateur::TO_CoursVerrouillage;
        case TypeChangementEtatCours::Deverrouiller:
            break;
    }
    return TypeOperationUtilisateur::TO_CoursDeverrouillage;
}

}  // namespace

// ANouvelEtat is written only when the answer is True, so a caller must not read it after a
// refusal unless it set it beforehand. Asking for the state a course already has is refused too:
// Verrouiller on Impose answers False.
bool TransitionEtatCours(TypeChangementEtatCours AChangement, TypeEtatCours AEtat,
                         TypeEtatCours& ANouvelEtat) {
    using C = TypeChangementEtatCours;
    switch (AChangement) {
        case C::RendreNonPlacable:
            // A placed course is refused here and has to be taken off its place first. The way
            // back does not restore a failure: EnEchec goes to NonPlacable, and RendrePlacable
            // then gives APoser.
            if (AEtat != EnEchec && AEtat != APoser) return false;
            ANouvelEtat = NonPlacable;
            return true;
        case C::RendrePlacable:
            if (AEtat != NonPlacable) return false;
            ANouvelEtat = APoser;
            return true;
        case C::Verrouiller:
            // The two locks can replace one another directly: TjsPose becomes Impose here, and
            // Impose becomes TjsPose under VerrouillerJaune, without passing through Pose.
            if (AEtat != TjsPose && AEtat != Pose) return false;
            ANouvelEtat = Impose;
            return true;
        case C::VerrouillerJaune:
            if (AEtat != Impose && AEtat != Pose) return false;
            ANouvelEtat = TjsPose;
            return true;
        case C::Deverrouiller:
            if (AEtat != Impose && AEtat != TjsPose) return false;
            ANouvelEtat = Pose;
            return true;
    }
    return false;
}

// The base pointer is dereferenced at once, so the service must already have its base. Both
// members are references: the service and its base must outlive this object.
TPlacementServiceCours::TPlacementServiceCours(TServiceCours& AService)
    : FService(AService), FBase(*AService.BaseOV()) {}

// --- placing one course ---

void TPlacementServiceCours::ModifierPlaceSurDomaine(
    uint32_t ANumeroCours, TNumero<TXiCours>& ANumeroCoursDest, TNumero<TXiCours>& ANumeroCoursHorsPlacement,
    int32_t APlace, TypeEtatCours AEtat, TypeDomaine ADomaine, bool AForcerSurBleu, bool AForcerSurRouge,
    bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement,
    TypeDomaine ADomaineSelfGenantFixe, bool ASupprimerCoursHorsFraction) {
    // The returned object is held in a local, so it lasts until the method ends, beyond the
    // transaction below.
    const auto operation = FService.EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPlacement);
    // Both answers are set before the checks, so a check that refuses leaves the caller with the
    // number it asked for and 0 for the split part.
    ANumeroCoursDest = ANumeroCours;
    ANumeroCoursHorsPlacement = 0;
    auto* cours = FBase.ObjetRequis<TXiCours>();
    FService.DansTransaction([&] {
        FService.ExigerCoursNonProtege(ANumeroCours);
        FService.ExigerDroitModifierCours();
        const bool forcerSurBleu = AForcerSurBleu || AForcerSurRouge;
        TypeCours c;
        cours->LireArticle(ANumeroCours, c);
        // The caller's state yields to the stored one only when it asks for TjsPose or Pose on a
        // locked course. Asking for Pose on an Impose course keeps Impose, while asking for Impose
        // is taken as given.
        TypeEtatCours etat = AEtat;
        // A locked course stays locked when it is moved.
        if ((etat == TjsPose || etat == Pose) && EtatCoursVerrouille(c.Etat)) etat = c.Etat;
        const auto nbPlaces = uint32_t(FBase.ObjetRequis<TParametresTemps>()->NombrePlacesSemaine());
        // A place outside the week would reach the engine's tables out of their bounds.
        if (EtatCoursPlace(etat) && (APlace < 0 || uint32_t(APlace) >= nbPlaces))
            LeverRefus<TResultatBaseContexteIncorrect>();
        // Forcing on red skips the whole evaluation and leaves the decision to the engine call
        // below. The bounds test above still applies to it.
        if (EtatCoursPlace(etat) && !AForcerSurRouge) {
            TValPlaces valeurs(nbPlaces);
            TDiagnostics diagnostics(nbPlaces, &FBase);
            TypeResultatEvaluationCours evaluation;
            // The evaluation covers all the weeks and fills both tables; the answer for the weeks
            // asked is taken afterwards by comparing with ADomaine at the one place wanted.
            EvaluerPlacesCours(FBase, ANumeroCours, cDomainePlein, &valeurs, &diagnostics, false, true,
                               APlacementSurJourFerie, ALeVerrouillageEstActif, ADomaineSelfGenantFixe, {},
                               evaluation);
            const auto place = uint32_t(APlace);
            // Forcing on blue overrides every objection but blocking courses and holidays.
            const TypeDomaine interdit =
                forcerSurBleu ? diagnostics.DomaineBloquantCours(place, TypeGenreDomaine::DDomainePotentiel) +
                                    diagnostics.DomaineFerieCours(place, TypeGenreDomaine::DDomainePotentiel)
                              : valeurs.DomaineImpossible(place);
            // One shared week is enough to refuse the whole placement. With weeks 3 and 4
            // forbidden and 4 and 5 asked, week 4 refuses it; nothing is placed on week 5 alone.
            if (!interdit.EstDisjoint(ADomaine)) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
        }
        TypeResultatPose resultat;
        // The engine may split the course between the weeks placed and the others, so the placed
        // part can have another number than ANumeroCours. The result carries both numbers, and the
        // lines below use those.
        PoserCoursDetaille(FService.Appel(), FBase, ANumeroCours, etat, uint32_t(APlace), ADomaine, {},
                           ALeVerrouillageEstActif, ADomaineTraitement, AForcerSurRouge, true,
                           ADomaineSelfGenantFixe, resultat);
        ANumeroCoursDest = resultat.NumCoursPose;
        ANumeroCoursHorsPlacement = resultat.NumCoursHorsFraction;
        if (ASupprimerCoursHorsFraction && ANumeroCoursHorsPlacement != 0 &&
            cours->ArticleExiste(ANumeroCoursHorsPlacement)) {
            // This runs inside the same transaction as the pose, so a failure of the deletion also
            // undoes the placement.
            SupprimerCoursSepare(ANumeroCoursHorsPlacement);
            ANumeroCoursHorsPlacement = 0;
            // The deletion may have compacted the family and removed numbers the engine gave, so
            // the answer returns to the number asked, or to 0 when that course is gone too.
            ANumeroCoursDest = cours->ArticleExiste(ANumeroCours) ? ANumeroCours : 0;
        }
        // Told after the pose, because the helper acts on placed courses only and must read the
        // relations as the pose left them. A zero number means there is no course left to tell
        // about.
        if (ANumeroCoursDest != 0) SignalerSemainesAuxRessources(FService.Appel(), FBase, ANumeroCoursDest);
        TServiceCours::Journaliser(TypeOperationUtilisateur::TO_CoursPlacement, ANumeroCoursDest);
    });
}

// Opens no transaction of its own; a caller that needs all or nothing must already be in one, as
// ModifierPlaceSurDomaine is. A course that is not a child is deleted directly with its
// dependencies.
void TPlacementServiceCours::SupprimerCoursSepare(uint32_t ACours) {
    auto* cours = FBase.ObjetRequis<TXiCours>();
    TCompactageServiceCours compactage(FService);
    if (!cours->EstCoursFils(ACours)) {
        FService.SupprimerCoursEtDependances(ACours, true);
        return;
    }
    // The parent is read before the child is deleted, since the link between them cannot be
    // counted on afterwards.
    const uint32_t pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(ACours);
    compactage.SupprimerCoursFils(ACours);
    if (pere == 0 || !cours->ArticleExiste(pere)) return;
    std::vector<uint32_t> fils;
    FBase.ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(pere, fils);
    // A parent has no purpose without children, so removing the last child removes the parent as
    // well.
    if (fils.empty()) {
        FService.SupprimerCoursEtDependances(pere, true);
        return;
    }
    // The parent is recomputed from its remaining children before compaction, which would
    // otherwise start from values that still count the deleted child. The number that compaction
    // returns in r is not passed on.
    compactage.RecalculerCoursPere(pere);
    uint32_t r = pere;
    compactage.CompacterFamilleCours(pere, r);
}

// --- unplacing ---

Ref<IResultat> TPlacementServiceCours::DepositionnerTableau(const TCardinalDynArray& ATableauCours,
                                                            bool ALeVerrouillageEstActif,
                                                            TypeDomaine ADomaineTraitement,
                                                            uint32_t ANumeroMotifAnnulation,
                                                            TCardinalDynArray& ATableauCoursDest,
                                                            TypeOptionOperationTableau AOption) {
    (void)ANumeroMotifAnnulation;
    auto* cours = FBase.ObjetRequis<TXiCours>();
    auto* parentes = FBase.ObjetRequis<TXiRelationParenteCours>();
    const auto placeIndefinie = uint32_t(FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie());
    std::vector<uint32_t> resultants;
    // Keeps the numbers in the order they are first met and drops zeros and repeats, so the
    // caller's list follows the order of the work.
    const auto retenir = [&](uint32_t n) {
        if (n != 0 && std::find(resultants.begin(), resultants.end(), n) == resultants.end())
            resultants.push_back(n);
    };
    // One child or simple course; a placed course outside the treated weeks answers its refusal.
    const auto deposer = [&](uint32_t n) -> Ref<IResultat> {
        const TypeCours c = *cours->GetPointeurArticleExistant(n);
        // An empty answer means no refusal. A course with nothing to unplace, and a locked one
        // while locking is active, are therefore passed over in silence and do not enter the
        // resulting list.
        if (!EtatCoursPlace(c.Etat) && c.Etat != EnEchec) return {};
        if (EtatCoursVerrouille(c.Etat) && ALeVerrouillageEstActif) return {};
        if (c.Etat != EnEchec && c.DomaineCours.EstDisjoint(ADomaineTraitement))
            return NouveauResultat<TResultatBaseModificationHorsDomaine>();
        // A failed course goes back whatever the treated weeks.
        const TypeDomaine domaine =
            c.Etat == EnEchec ? ADomaineTraitement + c.DomainePotentiel : ADomaineTraitement;
        // Must come before the pose: once the course is APoser the helper would find it unplaced
        // and tell the resources nothing. For a failed course the call has no effect.
        SignalerSemainesAuxRessources(FService.Appel(), FBase, n);
        TypeResultatPose pose;
        // Unplacing is a pose in the state APoser at the undefined place. It is limited to the
        // treated weeks, so a course placed on more weeks than these may be split, the rest
        // keeping its place.
        PoserCoursDetaille(FService.Appel(), FBase, n, APoser, placeIndefinie, domaine, {},
                           ALeVerrouillageEstActif, domaine, false, true, {}, pose);
        // After a split the part inside the treated weeks is the one reported; without a split
        // that number is 0 and the course's own number serves.
        retenir(pose.NumCoursDansFraction != 0 ? pose.NumCoursDansFraction : pose.NumCours);
        return {};
    };
    TCardinalDynArray sortie;
    Ref<IResultat> resultat;
    {
        // Compaction stays suspended for the whole table, so that families are not merged while
        // later entries still name their children. The result is declared outside the block
        // because it must survive the end of the suspension.
        TSuspensionCompactageCours suspension(FBase);
        resultat = FService.OperationTableauCours(
            ATableauCours, TypeOperationUtilisateur::TO_CoursDepositionnement,
            TypeOperationUtilisateur::TO_CoursDepositionnement, true, true, &sortie, AOption,
            [&](uint32_t n) -> std::pair<Ref<IResultat>, uint32_t> {
                // Refusals from the unplacing are returned as results, while the rights check and
                // the family check throw; this form of transaction takes the returned result into
                // account.
                Ref<IResultat> r = FService.DansTransactionSelonResultat([&]() -> Ref<IResultat> {
                    FService.ExigerDroitModifierCours();
                    TypeCours c;
                    cours->LireArticle(n, c);
                    if (c.ParenteCours != TypeParenteCours::CoursPere) return deposer(n);
                    std::vector<uint32_t> fils;
                    parentes->ListerCoursFils(n, fils);
                    for (uint32_t f : fils) {
                        const TypeCours* cf = cours->GetPointeurArticleExistant(f);
                        if (cf->ParenteCours != TypeParenteCours::CoursFils)
                            LeverRefus<TResultatBaseContexteIncorrect>();
                        // A child marked NonCompactable is left where it is when its whole family
                        // is unplaced. It is unplaced only when the table names it directly,
                        // through the branch for courses that are not parents.
                        if (cf->Compactabilite.Contient(TypeGenreCompactabilite::NonCompactable)) continue;
                        // The first child that refuses ends the family, and its refusal becomes
                        // the answer for the parent.
                        if (Ref<IResultat> refus = deposer(f)) return refus;
                    }
                    return {};
                });
                return {r, n};
            });
    }
    // The courses worked on, each child replaced by its parent, are compacted in order.
    std::set<uint32_t> aCompacter;
    // Starts again from the numbers given by the caller, skipping those that vanished during the
    // work. The set keeps one entry per family: children 12 and 15 of parent 7, listed with 7
    // itself, lead to one compaction of 7.
    for (uint32_t n : ATableauCours) {
        if (!cours->ArticleExiste(n)) continue;
        const uint32_t pere = cours->EstCoursFils(n) ? parentes->GetCoursPere(n) : 0;
        aCompacter.insert(pere != 0 ? pere : n);
    }
    TCompactageServiceCours compactage(FService);
    for (uint32_t n : aCompacter) {
        TCorrespondanceCours correspondance;
        uint32_t r = n;
        try {
            compactage.CompacterFamilleCours(n, r, &correspondance);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // A family that cannot be compacted stays as it is; the others go on.
            continue;
        }
        // Compaction replaces numbers, so those kept earlier are translated through each family's
        // table before the next family is treated.
        for (uint32_t& k : resultants)
            if (auto it = correspondance.find(k); it != correspondance.end()) k = it->second;
    }
    // Translation can bring two numbers to the same course: if 12 and 15 both became 7, the list
    // would hold 7 twice. Repeats are removed again here, then the numbers that no longer exist.
    std::vector<uint32_t> uniques;
    for (uint32_t n : resultants)
        if (std::find(uniques.begin(), uniques.end(), n) == uniques.end()) uniques.push_back(n);
    std::vector<uint32_t> existants;
    cours->FiltrerArticlesExistants(uniques, existants);
    // The caller's list is replaced whatever the result is, so after a partial refusal it still
    // names the courses that were treated.
    ATableauCoursDest.clear();
    for (uint32_t n : existants) ATableauCoursDest.append(n);
    return resultat;
}

// --- placeability and locks ---

Ref<IResultat> TPlacementServiceCours::ChangerEtatTableau(TypeChangementEtatCours AChangement,
                                                          const TCardinalDynArray& ATableauCours,
                                                          TCardinalDynArray* ATableauCoursDest,
                                                          TypeOptionOperationTableau AOption) {
    const TypeOperationUtilisateur type = OperationDuChangement(AChangement);
    auto* cours = FBase.ObjetRequis<TXiCours>();
    auto* parentes = FBase.ObjetRequis<TXiRelationParenteCours>();
    const TypeDomaine verrouillees = FBase.ObjetRequis<TParametresTemps>()->DomaineVerrouillage();
    const bool placabilite = AChangement == TypeChangementEtatCours::RendreNonPlacable ||
                             AChangement == TypeChangementEtatCours::RendrePlacable;
    // Works on a child or simple course; parents are refused because their state is derived from
    // their children. A refused transition throws, so in a family one unsuitable child cancels the
    // changes already made to its siblings.
    const auto changer = [&](uint32_t n) {
        TypeCours c = *cours->GetPointeurArticleExistant(n);
        if (c.ParenteCours == TypeParenteCours::CoursPere) LeverRefus<TResultatBaseContexteIncorrect>();
        TypeEtatCours nouvel = c.Etat;
        if (!TransitionEtatCours(AChangement, c.Etat, nouvel))
            LeverRefus<TResultatBaseModificationElementImpossible>();
        c.Etat = nouvel;
        cours->ModifierArticle(n, c);
    };
    return FService.OperationTableauCours(
        ATableauCours, type, type, placabilite, false, ATableauCoursDest, AOption,
        [&](uint32_t n) -> std::pair<Ref<IResultat>, uint32_t> {
            uint32_t resultant = n;
            FService.DansTransaction([&] {
                FService.ExigerDroitModifierCours();
                TypeCours c;
                cours->LireArticle(n, c);
                // Refused only when no potential week is left outside the locked ones. Potential
                // weeks 3 and 4 with 1 to 5 locked leave nothing; potential weeks 4 to 6 leave
                // week 6 and pass.
                if ((c.DomainePotentiel - verrouillees).EstVide())
                    LeverRefus<TResultatBaseModificationHorsDomaine>();
                if (c.ParenteCours == TypeParenteCours::CoursPere) {
                    std::vector<uint32_t> fils;
                    parentes->ListerCoursFils(n, fils);
                    for (uint32_t f : fils) changer(f);
                    // The parent's state is brought up to date once, after the last child, and
                    // before any compaction reads the family.
                    MettreAJourEtatPere(FBase, n);
                } else {
                    changer(n);
                    if (c.ParenteCours == TypeParenteCours::CoursFils)
                        MettreAJourEtatPere(FBase, parentes->GetCoursPere(n));
                }
                // Placeability changes may merge the family and answer another number; locking and
                // releasing keep n.
                if (placabilite) resultant = TCompactageServiceCours(FService).CompacterFamilleCours(n);
            });
            return {nullptr, resultant};
        });
}

// --- swapping two courses ---

void TPlacementServiceCours::Permuter(uint32_t ANumeroCours, uint32_t ANumeroCours2, TypeDomaine ADomaine1,
                                      TypeDomaine ADomaine2, bool ALeVerrouillageEstActif,
                                      TNumero<TXiCours>& ANumeroCoursPermuter1,
                                      TNumero<TXiCours>& ANumeroCoursPermuter2) {
    const auto operation = FService.EnregistrerOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
    // Zeroed before the checks, so a refused swap does not leave numbers from an earlier call.
    ANumeroCoursPermuter1 = 0;
    ANumeroCoursPermuter2 = 0;
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const TParametresTemps& temps = *FBase.ObjetRequis<TParametresTemps>();
    const int32_t placeIndefinie = temps.PlaceIndefinie();
    if (ANumeroCours == ANumeroCours2) LeverRefus<TResultatBaseContexteIncorrect>();
    TypeCours c1, c2;
    cours->LireArticle(ANumeroCours, c1);
    cours->LireArticle(ANumeroCours2, c2);
    for (const TypeCours* c : {&c1, &c2})
        if (c->Place == placeIndefinie || !EtatCoursPlace(c->Etat))
            LeverRefus<TResultatBaseContexteIncorrect>();
    // Only Impose stops the swap while locking is active; a TjsPose course goes on and gets its
    // state back when it is placed again.
    if (ALeVerrouillageEstActif && (c1.Etat == Impose || c2.Etat == Impose))
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    const TypeDomaine verrouillees = temps.DomaineVerrouillage();
    TypeDomaine w1 = ADomaine1 * c1.DomaineCours - verrouillees;
    TypeDomaine w2 = ADomaine2 * c2.DomaineCours - verrouillees;
    // Two single weeks may differ, and the courses then exchange weeks as well as places. As soon
    // as one side has several, both are cut to the common weeks: 5 to 7 and 6 to 8 give 6 and 7,
    // while 5 and 6 against 8 give nothing and are refused below.
    if (w1.NombreSemaines() > 1 || w2.NombreSemaines() > 1) w1 = w2 = w1 * w2;
    if (w1.EstVide() || w2.EstVide()) LeverRefus<TResultatBaseContexteIncorrect>();
    TCompactageServiceCours compactage(FService);
    FService.DansTransaction([&] {
        uint32_t x1 = 0, x2 = 0;
        {
            TSuspensionCompactageCours suspension(FBase);
            // Both courses are taken off before either is placed again, so that neither stands in
            // the way of the other at its old place.
            const auto deposer = [&](uint32_t n, TypeDomaine w) {
                TypeResultatPose pose;
                const uint32_t x = PoserCours(FService.Appel(), FBase, n, APoser, uint32_t(placeIndefinie),
                                              pose, true, true, w, false, w);
                const uint32_t depose = pose.NumCoursPose != 0 ? pose.NumCoursPose : x;
                // The engine reports no refusal here, so the outcome is read from the course
                // itself: one still placed means the unplacing failed, and the throw undoes the
                // whole swap.
                if (cours->EstCoursPlace(depose)) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
                if (cours->EstCoursFils(depose))
                    compactage.RecalculerCoursPere(
                        FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(depose));
                return depose;
            };
            x1 = deposer(ANumeroCours, w1);
            x2 = deposer(ANumeroCours2, w2);
            // With weeks 5 and 8, x1 moves from 5 to 8 and x2 from 8 to 5 while both are unplaced.
            // With equal weeks only the places change hands.
            if (!(w1 == w2)) {
                DeplacerSemaines(x1, w1, w2);
                DeplacerSemaines(x2, w2, w1);
            }
            const auto poser = [&](uint32_t x, TypeEtatCours AEtat, int32_t APlace, TypeDomaine w) {
                TypeResultatPose pose;
                const uint32_t p = PoserCours(FService.Appel(), FBase, x, AEtat, uint32_t(APlace), pose, true,
                                              true, w, false, w);
                const uint32_t pose_ = pose.NumCoursPose != 0 ? pose.NumCoursPose : p;
                if (!cours->EstCoursPlace(pose_)) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
                return pose_;
            };
            // c1 and c2 are copies read before the unplacing, so they still hold the old places
            // and states. Each course keeps its own state, takes the other's place, and is posed
            // on the weeks it was just moved to.
            x1 = poser(x1, c1.Etat, c2.Place, w2);
            x2 = poser(x2, c2.Etat, c1.Place, w1);
        }
        uint32_t permute1 = ANumeroCoursPermuter1, permute2 = ANumeroCoursPermuter2;
        // Done after the suspension has ended, and still inside the transaction, so a failed
        // compaction also undoes the swap.
        compactage.CompacterFamilleCours(x1, permute1);
        ANumeroCoursPermuter1 = permute1;
        compactage.CompacterFamilleCours(x2, permute2);
        ANumeroCoursPermuter2 = permute2;
        TServiceCours::Journaliser(TypeOperationUtilisateur::TO_CoursDroitsAcces, ANumeroCours);
        TServiceCours::Journaliser(TypeOperationUtilisateur::TO_CoursDroitsAcces, ANumeroCours2);
    });
}

// Through the course service's week change, with the weeks A as the weeks shown: a fixed
// course exchanges A for B with its relations; a mobile course whose potential weeks do
// not meet B moves its family's potential weeks; otherwise each relation that meets A
// gains B and every other relation loses it.
void TPlacementServiceCours::DeplacerSemaines(uint32_t ACours, TypeDomaine A, TypeDomaine B) {
    if (A == B) return;
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const TypeCours c = *cours->GetPointeurArticleExistant(ACours);
    TypeParamModifExistenceCours param;
    param.PeriodeAffichage = A;
    if (!c.CoursMobile) {
        param.DCAAjouter = B;
        param.DCAEnlever = A;
        FService.AppliquerParamModifExistence(ACours, param, true, true);
        return;
    }
    // With potential weeks 5 and 6, A on 5 and B on 8, the potential weeks become 6 and 8. The
    // change goes to the parent when there is one, because a child's potential weeks derive from
    // its family's.
    if (c.DomainePotentiel.EstDisjoint(B)) {
        param.DPAAjouter = B;
        param.DPAEnlever = A;
        uint32_t cible = ACours;
        if (c.ParenteCours == TypeParenteCours::CoursFils)
            if (const uint32_t pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(ACours))
                cible = pere;
        FService.AppliquerParamModifExistence(cible, param, true, true);
        // The child's own copy of its family's potential weeks follows them.
        if (cible != ACours) FService.AppliquerParamModifExistence(ACours, param, true, false);
        return;
    }
    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> liste;
    relations->ListerRelationsDuCours(ACours, liste);
    for (uint32_t n : liste) {
        // An earlier change in this loop may have removed a relation from the list collected
        // beforehand, and reading it then would fail.
        if (!relations->ArticleExiste(n)) continue;
        const bool rencontre = !relations->GetPointeurArticleExistant(n)->DomaineRelation.EstDisjoint(A);
        FService.AppliquerDomainesRelation(n, rencontre ? B : TypeDomaine(), rencontre ? TypeDomaine() : B,
                                           true);
    }
}

}  // namespace orv
