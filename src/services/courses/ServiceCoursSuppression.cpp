// What deleting a course rests on: the removal of one course with everything attached to
// it, the cancellation records kept when occurrences are cancelled, and the rules that say
// whether a course's splitting and mobility may change.
#include <algorithm>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/JournalOperationsCours.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

// ---------------------------------------------------------------------------
// Deleting one course

void TServiceCours::SupprimerCoursEtDependances(uint32_t ANumeroCours, bool AAussiLesFils) {
    TBaseXiOV& base = *BaseOV();
    // Taken as a copy, not a pointer, because the steps below rewrite the course's record. The
    // memo block clears NumeroMemo in the record and still needs the old number afterwards.
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);

    if (auto* familles = base.Objet<TXiRelationFamille>())
        for (const uint32_t r : familles->ListerRelationsDElement(ANumeroCours, TypeGenreFamilles::GF_Cours))
            familles->SupprimerArticle(r);
    if (auto* cursus = base.Objet<TXiRelationCoursCursus>())
        for (const uint32_t r : cursus->GetRelationsDuCours(ANumeroCours)) cursus->SupprimerArticle(r);
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    // The list is taken before the first removal, and removing one relation with AAussiLesFils set
    // may take others with it. The existence test skips those already gone.
    for (const uint32_t r : relations)
        if (FRelationsCours->ArticleExiste(r)) SupprimerRelationCours(r, AAussiLesFils);
    if (FParente)
        for (const uint32_t r : TRelationParenteCours::Liste(*FParcours, ANumeroCours))
            FParente->SupprimerArticle(r);
    Ref<IResultat> sansResultat;
    SupprimerDisponibilitesCours(ANumeroCours, sansResultat);
    // The protections go with the course. The deletion has checked its own rights already,
    // so they are removed here without asking again for the right to modify courses,
    // which a user allowed to delete courses need not have.
    if (auto* protections = base.Objet<TXiProtectionCours>()) {
        std::vector<uint32_t> liste;
        protections->ListerProtectionsDuCours(ANumeroCours, liste);
        for (const uint32_t p : liste) protections->SupprimerArticle(p);
    }
    // The memo is the course's own article; one that another course still shows stays.
    if (auto* memos = base.Objet<TXiMemoCours>();
        memos && c.NumeroMemo != 0 && memos->ArticleExiste(c.NumeroMemo)) {
        // The holders are counted while this course still shows the memo, so a list of one means
        // nobody else uses it and the memo goes; with two holders it stays. The link is cleared
        // before the memo is deleted so that the course never points at a missing article.
        std::vector<uint32_t> detenteurs;
        FCours->ListerCoursDuMemo(c.NumeroMemo, detenteurs);
        EcrireChampCours(ANumeroCours, [](TypeCours& k) { k.NumeroMemo = 0; });
        if (detenteurs.size() <= 1) memos->SupprimerArticle(c.NumeroMemo);
    }
    std::vector<uint32_t> copies;
    // Courses recorded as copies of this one stay, but their NumeroCoursCopie is reset to 0 so
    // that none names a course that no longer exists. A course listed as its own copy is skipped,
    // since it is about to go.
    FCours->ListerCopiesDuCours(ANumeroCours, copies);
    for (const uint32_t k : copies)
        if (k != ANumeroCours) EcrireChampCours(k, [](TypeCours& x) { x.NumeroCoursCopie = 0; });
    // The cancellation records stay, no longer linked to the course.
    if (auto* annulations = base.Objet<TXiAnnulationCours>()) {
        std::vector<uint32_t> liste;
        annulations->ListerAnnulationsDuCours(ANumeroCours, liste);
        if (!liste.empty()) {
            const auto service = Local<IServiceAnnulationCours>();
            for (const uint32_t a : liste) service->SupprimerLienCours(a);
        }
    }
    if (auto* appels = base.Objet<TXiAppel>()) {
        const std::vector<uint32_t> liste = appels->AppelsDuCours(ANumeroCours);
        if (!liste.empty()) {
            TCardinalDynArray tableau;
            for (const uint32_t a : liste) tableau.append(a);
            // The roll calls go all together or not at all. An error result is turned into an
            // exception, because this method returns nothing and the caller could not otherwise
            // learn that the deletion must stop.
            const auto r = Local<IServiceAppel>()->SupprimerTableau(
                tableau, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            if (r && r->EstErreur()) throw ERefusService(r);
        }
    }
    // Its booking requests are refused through the booking service.
    if (auto* demandes = base.Objet<TXiDemandeReservation>()) {
        const std::vector<uint32_t> liste = demandes->GetDemandesDuCours(ANumeroCours);
        if (!liste.empty()) {
            const auto service = Local<IServiceDemandeReservation>();
            TCardinalDynArray tableau;
            for (const uint32_t d : liste) tableau.append(d);
            // The requester passed on is the author of the current operation only when that author
            // is a resource; for another kind of author it is 0.
            const uint32_t demandeur = FCours->GenreAuteurOperation() == TypeGenreModifiant::dmRessource
                                           ? FCours->NumeroAuteurOperation()
                                           : 0;
            int32_t problemes = 0;
            // One request that cannot be refused does not stop the others from being handled. If
            // the result as a whole is still an error, the refusal raised below ends the deletion
            // before the links are cleared.
            const Ref<IResultat> r = service->ModifierEtatDemandeTableau(
                tableau, TypeEtatDemandeReservation::tdrDemandeRefusee, demandeur, false, problemes, false,
                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            if (r && r->EstErreur()) LeverRefus<TResultatBaseSuppressionImpossible>();
        }
        // Refused or not, a request that still names the course lets go of it.
        for (const uint32_t d : liste) {
            // Each request is read again after the service has worked on it: it may be gone, or
            // may already have dropped the course. Only one that still names this course is
            // rewritten, through a copy since the pointer is read-only.
            const TypeDemandeReservation* x = demandes->GetPointeurArticle(d, TModeArticleAbsent::Nul);
            if (!x || x->NumeroCours != ANumeroCours) continue;
            TypeDemandeReservation y = *x;
            y.NumeroCours = 0;
            demandes->ModifierArticle(d, y);
        }
    }
    // What else still points at the course lets go of it or goes with it.
    DetruireCours(base, ANumeroCours);
}

// ---------------------------------------------------------------------------
// Deleting an array of courses

Ref<IResultat> TServiceCours::SupprimerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                               TypeDomaine ADomaineTraitement, bool AForcerLesDroits,
                                               bool ALeVerrouillageEstActif, bool AAvecHistorique,
                                               TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                               TypeOptionOperationTableau AOption) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursSuppression);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    collecteur->SetTable(FCours);
    auto* requetes = BaseOV()->ObjetRequis<TRequetesCours>();
    // The families touched, taken before anything goes: each is compacted once, at the end.
    std::vector<uint32_t> familles;
    for (const uint32_t n : ATableauCours) {
        if (!FCours->ArticleExiste(n)) continue;
        // A lookup answer of 0 falls back on the course itself. Deleting children 12 and 13 of
        // parent 10 and the simple course 20 gives the families 10 and 20, each listed once.
        const uint32_t p = requetes->GetCoursPereOuLuiMeme(n);
        const uint32_t x = p != 0 ? p : n;
        if (std::find(familles.begin(), familles.end(), x) == familles.end()) familles.push_back(x);
    }
    {
        // The suspension lives only as long as this block. It must end before the loop that
        // compacts the families, and it must cover the removal of childless parents, so the braces
        // matter.
        TSuspensionCompactageCours suspension(*BaseOV());
        for (const uint32_t n : ATableauCours) {
            // A child's outcome is recorded under its parent.
            uint32_t p = n;
            // The parent lookup sits inside the try, and p already holds the course's own number.
            // If the lookup itself fails, the failure is therefore recorded under the course.
            try {
                Journaliser(TypeOperationUtilisateur::TO_CoursSuppression, n);
                if (const uint32_t pere = requetes->GetCoursPereOuLuiMeme(n); pere != 0) p = pere;
                // AAppelFils is false here, so the treated weeks decide whether the course goes
                // entirely or only loses some of them. Each call runs its own transaction, which
                // lets one course fail without undoing those before it.
                const Ref<IResultat> r =
                    SupprimerCours(n, ADomaineTraitement, AForcerLesDroits, ALeVerrouillageEstActif, false,
                                   AAvecHistorique, ANumeroMotifAnnulation);
                collecteur->AjouterResultatArticle(r.get(), p, AOption);
                JournaliserIntituleOperationCours(u"Succès de la suppression"_qs, 1, n);
            } catch (const Exception& e) {
                JournaliserIntituleOperationCours(u"Echec de la suppression"_qs, 1, n);
                // AjouterResultatArticle is called within the same try and can itself throw to
                // stop the batch. That refusal has to pass through; any other exception is
                // recorded as the outcome of this one course and the loop goes on, unless
                // recording it throws in turn.
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                collecteur->AjouterExceptionArticle(e, p, AOption);
            }
        }
        // A parent left without children goes with them.
        for (const uint32_t q : familles)
            if (FCours->ArticleExiste(q) && FCours->EstCoursPere(q) && requetes->NombreCoursFils(q) == 0)
                SupprimerCours(q, cDomainePlein, AForcerLesDroits, true, false, AAvecHistorique,
                               ANumeroMotifAnnulation);
    }
    for (const uint32_t q : familles) {
        // A family whose parent or single course was deleted entirely has nothing left to compact.
        if (!FCours->ArticleExiste(q)) continue;
        try {
            DansTransaction([&] { TCompactageServiceCours(*this).CompacterFamilleCours(q); });
        } catch (const Exception&) {
            // Handled: the compaction is a tidying up, rolled back in its own transaction;
            // the deletions made stand and the family stays as it is.
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Works out which weeks may really go, then either deletes the course entirely or trims it. A
// parent calls this method again on its children: with AAppelFils true when it goes entirely,
// false when it only loses weeks. A refusal may come back as a result or be thrown, so callers
// must handle both; an empty result means the work was done.
Ref<IResultat> TServiceCours::SupprimerCours(uint32_t ANumeroCours, TypeDomaine ADomaineTraitement,
                                             bool AForcerLesDroits, bool ALeVerrouillageEstActif,
                                             bool AAppelFils, bool AAvecHistorique,
                                             uint32_t ANumeroMotifAnnulation) {
    return DansTransactionSelonResultat([&]() -> Ref<IResultat> {
        // D is the set of weeks really treated and shrinks below as locked weeks are taken out,
        // while ADomaineTraitement keeps what was asked for.
        TypeDomaine D = ADomaineTraitement * cDomainePlein;
        // C is the course as it was on entry. Later steps change the record, so the partial
        // deletion reads it again instead of relying on C once children have been treated.
        const TypeCours C = *FCours->GetPointeurArticleExistant(ANumeroCours);
        // AForcerLesDroits lifts only the check on the user's right to delete. A protected course,
        // or one in the state Impose or TjsPose, is refused whatever the flags.
        if ((!AForcerLesDroits && !DroitSupprimerDesCours(Appelant())) ||
            TParenteCours(*FParcours).CoursEstProtege(ANumeroCours) || C.Etat == Impose || C.Etat == TjsPose)
            return NouveauResultat<TResultatBaseSuppressionElementImpossible>();
        auto* requetes = BaseOV()->ObjetRequis<TRequetesCours>();
        const TypeDomaine V = SemainesVerrouillees();
        const bool pere = C.ParenteCours == TypeParenteCours::CoursPere;
        // An unplaced mobile course is measured by its potential weeks; the test for complete
        // deletion and the count of occurrences below both depend on this.
        const bool mobileNonPlace = C.CoursMobile && !EstPlace(C);
        const bool superposable = C.Fractionnement == TypeGenreFractionnement::Superposable;
        // A locked week is never taken from a placed course.
        if (pere) {
            // For a parent, a locked week is kept only if a placed child occupies it. With weeks
            // 1-10 treated, weeks 3-4 locked and one placed child on weeks 4-6, only week 4 leaves
            // D; week 3 stays in it.
            TCardinalDynArray places;
            requetes->GetCoursFilsSelonEtatEtDomaine(ANumeroCours, {Impose, TjsPose, Pose}, D, places);
            for (const uint32_t k : places) D = D - FCours->GetPointeurArticleExistant(k)->DomaineCours * V;
        } else if (EstPlace(C) || C.Etat == NonPlacable) {
            D = D - V;
        }

        // An imposed course was refused above, so active locking has nothing left to keep
        // from going here.
        bool entiere = AAppelFils;
        if (!entiere && !pere) {
            // The course goes entirely when the treated weeks cover all of its own. On weeks 1-5
            // with 1-10 treated it disappears; if week 3 is locked, D no longer holds it, week 3
            // remains and the deletion is partial.
            entiere = ((mobileNonPlace ? C.DomainePotentiel : C.DomaineCours) - D).EstVide();
        } else if (!entiere) {
            // A parent goes entirely only if all its potential weeks are treated and none of its
            // course weeks is locked. While locking is active, a single imposed child is enough to
            // keep it.
            bool filsImpose = false;
            for (const uint32_t k : CoursFils(ANumeroCours))
                if (FCours->GetPointeurArticleExistant(k)->Etat == Impose) filsImpose = true;
            entiere = !(ALeVerrouillageEstActif && filsImpose) && (C.DomainePotentiel - D).EstVide() &&
                      (C.DomaineCours * V).EstVide();
        }

        if (entiere) {
            // The history is written first, because the record is built from the course's weeks,
            // slot and resource relations, which the steps below take away.
            if (AAvecHistorique)
                HistoriserAnnulationCours(ANumeroCours, ADomaineTraitement, ANumeroMotifAnnulation);
            uint32_t parent = 0;
            if (pere) {
                for (const uint32_t k : CoursFils(ANumeroCours))
                    SupprimerCours(k, D, AForcerLesDroits, ALeVerrouillageEstActif, true, AAvecHistorique,
                                   ANumeroMotifAnnulation);
            } else {
                if (C.ParenteCours == TypeParenteCours::CoursFils) {
                    // The parent is looked up while the child still exists, since it is needed
                    // after the deletion. A lookup that answers with the course itself counts as
                    // having no parent.
                    parent = CoursPereOuLuiMeme(ANumeroCours);
                    if (parent == ANumeroCours) parent = 0;
                }
                // The course is first put back to APoser at the undefined slot, and only then
                // deleted. Compaction is suspended meanwhile so that the family is not reorganised
                // around a child that is about to go.
                TSuspensionCompactageCours suspension(*BaseOV());
                TypeResultatPose pose;
                PoserCours(Appel(), *BaseOV(), ANumeroCours, APoser,
                           uint32_t(BaseOV()->ObjetRequis<TParametresTemps>()->PlaceIndefinie()), pose, true,
                           false, D, ALeVerrouillageEstActif, C.DomainePotentiel);
            }
            SupprimerCoursEtDependances(ANumeroCours, true);
            // A surviving parent is recomputed from its remaining children before any relation is
            // trimmed, as the trimming relies on up-to-date weeks. A mobile parent is left out of
            // the trimming, which refuses mobile children.
            if (parent != 0 && FCours->ArticleExiste(parent) && FCours->EstCoursPere(parent)) {
                MettreAJourPereDepuisFils(parent);
                if (!FCours->GetPointeurArticleExistant(parent)->CoursMobile) {
                    RestreindreRelationsAuDomaineCours(parent);
                    for (const uint32_t k : CoursFils(parent)) RestreindreRelationsAuDomaineCours(k);
                }
                // When the parent is itself being deleted, it removes its children one after
                // another, and compacting the family between two of them would disturb that loop.
                if (!AAppelFils) CompacterSiActif(parent);
            }
            return {};
        }

        // Partial deletion: the course keeps what lies outside the treated weeks.
        Ref<IResultat> resultat;
        TypeParamModifExistenceCours P;
        P.Clear();
        uint32_t dernier = ANumeroCours;
        // Gives the occurrences that still fit in the remaining potential weeks. With 4
        // occurrences over weeks 1-10, removing 1-7 leaves 3 weeks and so 3 occurrences; removing
        // 1-3 leaves 7 weeks and still 4. It reads P by reference, so P.DPAEnlever must be set
        // before the call.
        const auto seancesRestantes = [&](const TypeCours& K) {
            return std::min(K.NombreSemaines, int32_t((K.DomainePotentiel - P.DPAEnlever).NombreSemaines()));
        };
        if (C.ParenteCours == TypeParenteCours::CoursFils) {
            P.DCAEnlever = C.DomaineCours * D;
            // A Superposable course is left out because several of its occurrences may share a
            // week, so the number of weeks does not limit them.
            if (mobileNonPlace && !superposable)
                P.NouvNbSeances =
                    std::min(C.NombreSemaines, int32_t((C.DomainePotentiel - D).NombreSemaines()));
            // Nothing would change: no week to remove, and an occurrence count that is either
            // unset or the same as before. This is thrown, so a parent trimming its children
            // catches it and moves on to the next.
            if (P.DCAEnlever.EstVide() && (P.NouvNbSeances == 0 || P.NouvNbSeances == C.NombreSemaines))
                LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
            dernier = ModifierDomainesCours(ANumeroCours, P, AAvecHistorique, ANumeroMotifAnnulation);
        } else {
            if (pere) {
                for (const uint32_t k : CoursFils(ANumeroCours)) {
                    try {
                        SupprimerCours(k, D, AForcerLesDroits, ALeVerrouillageEstActif, false,
                                       AAvecHistorique, ANumeroMotifAnnulation);
                    } catch (const Exception&) {
                        // Handled: a child that cannot lose these weeks keeps them (its own
                        // transaction rolled back); the parent goes on with the others.
                    }
                }
            }
            // Treating the children may have changed this course or removed it. If it is gone
            // there is nothing left to trim, and that counts as success.
            const TypeCours* relu = FCours->GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
            if (!relu) return {};
            const TypeCours K = *relu;
            // The course is judged again on its current kind, since it may no longer be a parent
            // once its children have been treated.
            const bool encorePere = K.ParenteCours == TypeParenteCours::CoursPere;
            if (encorePere) {
                // Only potential weeks are removed from a parent here; its placed weeks were dealt
                // with through its children just above.
                if (K.CoursMobile) P.DPAEnlever = K.DomainePotentiel * D;
            } else {
                P.DCAEnlever = K.DomaineCours * D;
                if (K.CoursMobile) {
                    P.DPAEnlever = K.DomainePotentiel * D;
                    if (!EstPlace(K) && K.Fractionnement != TypeGenreFractionnement::Superposable)
                        P.NouvNbSeances = seancesRestantes(K);
                }
            }
            // With nothing to remove, a course that is not a parent reports a refusal. A parent
            // does not, since its children may already have lost their weeks.
            if (!P.DPAEnlever.EstVide() || !P.DCAEnlever.EstVide() || P.NouvNbSeances != 0)
                dernier = ModifierDomainesCours(ANumeroCours, P, AAvecHistorique, ANumeroMotifAnnulation);
            else if (!encorePere)
                resultat = NouveauResultat<TResultatBaseSuppressionElementImpossible>();
        }
        // Compaction concerns families only, so a simple course is passed over. The kind is read
        // from the course whose number ModifierDomainesCours returned, or from this one if that
        // method was not called.
        const TypeCours* apres = FCours->GetPointeurArticle(dernier, TModeArticleAbsent::Nul);
        if (apres && apres->ParenteCours != TypeParenteCours::CoursSimple && !AAppelFils &&
            FCours->ArticleExiste(ANumeroCours))
            CompacterSiActif(ANumeroCours);
        return resultat;
    });
}

void TServiceCours::HistoriserAnnulationCours(uint32_t ANumeroCours, TypeDomaine ASemaines,
                                              uint32_t ANumeroMotif) {
    // The reason is checked before the early return, so an invalid one is reported even when there
    // turns out to be nothing to record.
    BaseOV()->ObjetRequis<TXiMotifAnnulation>()->VerifierArticle(ANumeroMotif, false);
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // Only placed occurrences are cancelled; a parent's are its children's.
    if (c.ParenteCours == TypeParenteCours::CoursPere || !EstPlace(c) ||
        (ASemaines * c.DomaineCours).EstVide())
        return;
    // Goes straight to the internal method, without the check of the user's rights that
    // CreerAnnulationCours makes; the deletion has already applied its own.
    AjouterAnnulationCours(ANumeroCours, ASemaines, ANumeroMotif);
}

void TServiceCours::MettreAJourPereDepuisFils(uint32_t APere) {
    TCompactageServiceCours(*this).RecalculerCoursPere(APere);
    MAJRelationsCoursPourPere(APere);
}

// Narrows the course's relations to its own weeks and never widens them. For a course on weeks
// 4-10, a relation on weeks 1-6 becomes 4-6, and one on weeks 1-3 is deleted.
void TServiceCours::RestreindreRelationsAuDomaineCours(uint32_t ANumeroCours) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (c.CoursMobile && c.ParenteCours == TypeParenteCours::CoursFils)
        LeverRefus<TResultatBaseContexteIncorrect>();
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    for (const uint32_t r : relations) {
        // Removing a relation earlier in this loop may have taken others of the list with it.
        if (!FRelationsCours->ArticleExiste(r)) continue;
        TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
        if (rel.DomaineRelation <= c.DomaineCours) continue;
        rel.DomaineRelation = rel.DomaineRelation * c.DomaineCours;
        if (rel.DomaineRelation.EstVide())
            SupprimerRelationCours(r, false);
        else
            FRelationsCours->ModifierArticle(r, rel);
    }
}

// ---------------------------------------------------------------------------
// Cancellation records

uint32_t TServiceCours::CreerAnnulationCours(uint32_t ANumeroCours, TypeDomaine ADomaine,
                                             uint32_t ANumeroMotif) {
    // Any one of the three rights, to modify, create or delete courses, is enough. The record and
    // its resource rows are written in one transaction, so a failure on a resource leaves no
    // half-filled cancellation.
    return DansTransaction([&] {
        const TypeAppelant& appelant = Appelant();
        if (!DroitModifierDesCours(appelant) && !DroitCreerDesCours(appelant) &&
            !DroitSupprimerDesCours(appelant))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        return AjouterAnnulationCours(ANumeroCours, ADomaine, ANumeroMotif);
    });
}

// Writes the cancellation record, then one row per resource concerned, in two passes: groups with
// their linked resources first, the remaining relations second. It checks no rights and opens no
// transaction of its own, which is left to the callers.
uint32_t TServiceCours::AjouterAnnulationCours(uint32_t ANumeroCours, TypeDomaine ADomaine,
                                               uint32_t ANumeroMotif) {
    TBaseXiOV& base = *BaseOV();
    base.ObjetRequis<TXiMotifAnnulation>()->VerifierArticle(ANumeroMotif, false);
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // Only weeks the course really occupies are recorded: asking for weeks 1-20 on a course held
    // in weeks 3-8 records 3-8.
    const TypeDomaine annule = ADomaine * c.DomaineCours;
    auto* copies = base.Objet<TXiCopieUtilisateur>();
    TypeAnnulationCours x;
    // The course's details are copied into the record because it outlives the course: deletion
    // clears the link, and these values are then all that describes what was cancelled.
    x.NumeroCours = ANumeroCours;
    x.DomaineAnnulation = annule;
    x.Place = c.Place;
    x.Duree = c.Duree;
    x.NumeroMatiere = c.NumeroMatiere;
    x.NumeroTypologie = c.NumeroTypologie;
    x.NumeroSite = c.NumeroSite;
    x.NumeroPonderation = c.NumeroPonderation;
    x.NumeroMotifAnnulation = ANumeroMotif;
    x.DateAnnulation = Now();
    x.GenreModifiant = TypeGenreModifiant::dmUtilisateur;
    x.Modifiant = copies ? copies->NumeroCopieUtilisateurConnecte() : 0;
    const uint32_t annulation = base.ObjetRequis<TXiAnnulationCours>()->AjouterArticle(x);

    const auto rencontre = [](TypeDomaine a, TypeDomaine b) { return !(a * b).EstDisjoint(cDomainePlein); };
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    std::vector<uint32_t> traitees;
    auto* requetes = base.ObjetRequis<TRequetesRessources>();
    for (const uint32_t r : relations) {
        const TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
        if (rel.Genre != TypeGenreRessource::Groupe || !rencontre(rel.DomaineRelation, annule)) continue;
        CreerRelationAnnulationRessource(annulation, rel.NumeroRessource, rel.DomaineRelation * annule);
        traitees.push_back(r);
        for (const uint32_t liee : requetes->RessourcesLiees(rel.NumeroRessource).GetItems()) {
            // A linked resource without exactly one relation with the course has no
            // part of its own to record: it is passed over rather than undoing the
            // whole cancellation.
            std::vector<uint32_t> siennes;
            FRelationsCours->ListerRelationsRessourceCours(liee, ANumeroCours, siennes);
            if (siennes.size() != 1) continue;
            const uint32_t r2 = siennes.front();
            // A linked resource is recorded only for weeks its group does not already cover. With
            // the group on weeks 1-6, the linked resource on 1-10 and weeks 5-8 cancelled, the
            // group gets 5-6 and the linked resource 7-8.
            const TypeDomaine propre =
                FRelationsCours->GetPointeurArticleExistant(r2)->DomaineRelation - rel.DomaineRelation;
            if (rencontre(propre, annule))
                CreerRelationAnnulationRessource(annulation, liee, propre * annule);
            // Marked even when no row was written, otherwise the second pass would record the
            // resource again for weeks its group already covers.
            traitees.push_back(r2);
        }
    }
    // Second pass, over the relations not marked above. These are recorded for all their cancelled
    // weeks, with nothing subtracted for a group.
    for (const uint32_t r : relations) {
        if (std::find(traitees.begin(), traitees.end(), r) != traitees.end()) continue;
        const TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
        if (rencontre(rel.DomaineRelation, annule))
            CreerRelationAnnulationRessource(annulation, rel.NumeroRessource, rel.DomaineRelation * annule);
    }
    return annulation;
}

uint32_t TServiceCours::CreerRelationAnnulationRessource(uint32_t ANumeroAnnulation,
                                                         uint32_t ANumeroRessource, TypeDomaine ADomaine) {
    TypeRelationAnnulationCoursRessource r;
    r.NumeroAnnulationCours = ANumeroAnnulation;
    r.NumeroRessource = ANumeroRessource;
    r.DomaineRelation = ADomaine * cDomainePlein;
    return BaseOV()->ObjetRequis<TXiRelationAnnulationCoursRessource>()->AjouterArticle(r);
}

// ---------------------------------------------------------------------------
// Placement-property rules

bool TServiceCours::EstCoursVariable(uint32_t ANumeroCours) const {
    return FCours->GetPointeurArticleExistant(ANumeroCours)->Fractionnement !=
           TypeGenreFractionnement::NonFractionnable;
}

TypeMobiliteCours TServiceCours::MobiliteCours(uint32_t ANumeroCours) const {
    // Mobility is not stored but derived from two fields. A course that is not mobile is Determine
    // even if its splitting is Superposable; that splitting makes a difference only for a mobile
    // one.
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (!c.CoursMobile) return TypeMobiliteCours::Determine;
    return c.Fractionnement == TypeGenreFractionnement::Superposable ? TypeMobiliteCours::Cumulable
                                                                     : TypeMobiliteCours::Mobile;
}

// A cumulable course may stop cumulating only with at least as many potential weeks as
// occurrences and, in a family, when no two placed children of its parent share a week.
bool TServiceCours::CoursSuperposableSansFreresCommuns(const TypeCours& ACours, uint32_t ANumeroCours) {
    if (int32_t(ACours.DomainePotentiel.NombreSemaines()) < ACours.NombreSemaines) return false;
    if (ACours.ParenteCours == TypeParenteCours::CoursSimple) return true;
    const uint32_t pere = CoursPereOuLuiMeme(ANumeroCours);
    // Without a parent to compare against, no sibling can clash. When the course is itself the
    // parent, the lookup gives its own number and its own children are compared.
    if (pere == 0) return true;
    TypeDomaine vus;
    for (const uint32_t f : CoursFils(pere)) {
        const TypeCours& k = *FCours->GetPointeurArticleExistant(f);
        // Only placed children hold definite weeks. Each one is checked against the weeks gathered
        // so far: children on 1-3 and 4-6 pass, and a third on 5-7 fails.
        if (!EstPlace(k)) continue;
        if (!(k.DomaineCours * vus).EstDisjoint(cDomainePlein)) return false;
        vus = vus + k.DomaineCours;
    }
    return true;
}

bool TServiceCours::ProprietesPlacementModifiables(uint32_t ANumeroCours, bool AVariable,
                                                   TypeMobiliteCours AMobilite) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    const bool variable = EstCoursVariable(ANumeroCours);
    // Asking for what the course already has answers false, so false can mean that there is
    // nothing to change as well as that the change is not allowed.
    if (variable == AVariable && MobiliteCours(ANumeroCours) == AMobilite) return false;
    // Cumulating requires a variable course, so the answer depends only on whether the request
    // also asks for one. Below, a course belonging to a family cannot lose its variability; only a
    // simple one can.
    if (AMobilite == TypeMobiliteCours::Cumulable) return AVariable;
    if (variable && !AVariable && c.ParenteCours != TypeParenteCours::CoursSimple) return false;
    if (c.Fractionnement != TypeGenreFractionnement::Superposable) return true;
    return CoursSuperposableSansFreresCommuns(c, ANumeroCours);
}

// Returns the mobilities the course could change to, leaving out its current one. The set starts
// with fixed and mobile, gains Cumulable if the splitting allows it, then loses what the course's
// weeks or children rule out.
TypeEnsembleMobilitesCours TServiceCours::MobilitesPossibles(uint32_t ANumeroCours) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    const TypeMobiliteCours actuelle = MobiliteCours(ANumeroCours);
    TypeEnsembleMobilitesCours resultat{TypeMobiliteCours::Determine, TypeMobiliteCours::Mobile};
    switch (c.Fractionnement) {
        case TypeGenreFractionnement::NonFractionnable:
            break;
        case TypeGenreFractionnement::SansSuperposition:
            resultat.Inclure(TypeMobiliteCours::Cumulable);
            break;
        case TypeGenreFractionnement::Superposable:
            // A cumulable course that cannot stop cumulating gets an empty set: no other mobility
            // is open to it.
            if (!CoursSuperposableSansFreresCommuns(c, ANumeroCours)) return {};
            resultat.Inclure(TypeMobiliteCours::Cumulable);
            break;
    }
    resultat.Exclure(actuelle);
    if (c.CoursMobile) {
        // A mobile course takes fixed weeks among its potential ones (the first of them
        // when unplaced, 4 occurrences among weeks 1-10 giving weeks 1-4): it cannot when
        // it has fewer potential weeks than occurrences. Asking for exactly as many would
        // refuse that very change.
        bool fixePossible = int32_t(c.DomainePotentiel.NombreSemaines()) >= c.NombreSemaines;
        // An unplaced parent can take fixed weeks only if it is not Superposable and has at most
        // one unplaced child. With two unplaced children, Determine is withdrawn even when there
        // are enough potential weeks.
        if (fixePossible && c.ParenteCours == TypeParenteCours::CoursPere && !EstPlace(c)) {
            int32_t nonPlaces = 0;
            for (const uint32_t f : CoursFils(ANumeroCours))
                if (!EstPlace(*FCours->GetPointeurArticleExistant(f))) ++nonPlaces;
            if (c.Fractionnement == TypeGenreFractionnement::Superposable || nonPlaces > 1)
                fixePossible = false;
        }
        if (!fixePossible) resultat.Exclure(TypeMobiliteCours::Determine);
    }
    return resultat;
}

}  // namespace orv
