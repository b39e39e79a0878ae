/*
 * Merges sibling courses that show no difference under the full set of criteria, and turns a
 * family back into a simple course once a single child is left. CompacterTableau hands each
 * existing course of a list to CompacterFamilleCours, which tries children in pairs;
 * CompacterDeuxCours moves what hangs on the second child to the first and then deletes the
 * second. RecalculerCoursPere next rebuilds the parent from the children that remain. The shared
 * state is in the tables of the base, so records are read again after calls that may have changed
 * them, and transfers have to precede the deletion of their source.
 */
#include "services/courses/ServiceCoursCompactage.h"

#include <algorithm>
#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Famille.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/ParenteCours.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/OperationUtilisateur.h"
#include "platform/Locale.h"
#include "services/courses/ServiceCours.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/ServicesBase.h"

namespace orv {

namespace {

// Adds the kinds found in B to A and takes none away, so a set built over many comparisons keeps
// every difference met on the way.
void AjouterCompactabilite(TypeEnsembleCompactabilite& A, TypeEnsembleCompactabilite B) {
    for (auto g : {TypeGenreCompactabilite::NonIdentique, TypeGenreCompactabilite::NonCompactable,
                   TypeGenreCompactabilite::NonEvaluable})
        if (B.Contient(g)) A.Inclure(g);
}

// Returns the children as a separate list, so callers can delete or merge children while they walk
// through it.
std::vector<uint32_t> FilsDuCours(TBaseXiOV& ABase, uint32_t APere) {
    std::vector<uint32_t> fils;
    ABase.ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(APere, fils);
    return fils;
}

// Removes the records of a table that point at article n of ATable; a nullable pointer
// from the courses or the booking requests is cleared instead.
void SupprimerDependancesArticle(TBaseXiOV& ABase, TXiClientServeur_* ATable, uint32_t n) {
    // Works depth first: the dependants of a referring record go before that record, and the
    // caller deletes article n itself afterwards.
    const std::vector<TReferencement*> entrants = ATable->ReferencementsEntrants();
    for (TReferencement* r : entrants) {
        std::vector<uint32_t> referencants;
        r->ListeNumerosReferencant(ATable, n, referencants, true);
        if (referencants.empty()) continue;
        const auto* impl = dynamic_cast<const TImplReferencement*>(r);
        const bool nullAutorise = impl && impl->NullAutorise();
        TXiClientServeur_* proprietaire = r->Owner();
        for (uint32_t m : referencants) {
            // The list was drawn up before the loop, and a recursive deletion for an earlier entry
            // may already have removed this record.
            if (!proprietaire->ArticleExiste(m)) continue;
            if (nullAutorise) {
                if (auto* cours = dynamic_cast<TXiCours*>(proprietaire)) {
                    // Edits a copy and writes it back through ModifierArticle. Only a copy-of link
                    // that equals n is set to 0; a link to another course is kept.
                    TypeCours c = *cours->GetPointeurArticleExistant(m);
                    if (c.NumeroCoursCopie == n) c.NumeroCoursCopie = 0;
                    cours->ModifierArticle(m, c);
                    continue;
                }
                if (auto* demandes = dynamic_cast<TXiDemandeReservation*>(proprietaire)) {
                    TypeDemandeReservation d = *demandes->GetPointeurArticleExistant(m);
                    d.NumeroCours = 0;
                    demandes->ModifierArticle(m, d);
                    continue;
                }
            }
            // Reached for pointers that may not be null, and also for nullable ones whose owner is
            // neither of the two tables handled above.
            SupprimerDependancesArticle(ABase, proprietaire, m);
            proprietaire->SupprimerArticle(m);
        }
    }
}

}  // namespace

// Translates the level bits given by the comparison into a set of kinds. The bits are tested
// independently, so one pair can yield several kinds; an empty set means no difference was found
// and is what CompacterDeuxCours requires before it merges.
TypeEnsembleCompactabilite ComparerCoursCompactage(TBaseXiOV& ABase, uint32_t A, uint32_t B,
                                                   uint16_t ACriteres) {
    TParcoursPlanning parcours(ABase);
    TParenteCours parente(parcours);
    const uint32_t niveaux = parente.ComparerCours(A, B, ACriteres);
    TypeEnsembleCompactabilite resultat;
    if (niveaux & cNiveauPlacementDifferent) resultat.Inclure(TypeGenreCompactabilite::NonIdentique);
    if (niveaux & cNiveauAttributsDifferents) resultat.Inclure(TypeGenreCompactabilite::NonCompactable);
    if (niveaux & cNiveauStructureDifferente) resultat.Inclure(TypeGenreCompactabilite::NonEvaluable);
    return resultat;
}

// Deletes a course with its dependants, and throws if the course does not exist.
void DetruireCours(TBaseXiOV& ABase, uint32_t ACours) {
    auto* cours = ABase.ObjetRequis<TXiCours>();
    if (!cours->ArticleExiste(ACours)) throw EExceptionArticleInexistant(cours, ACours);
    // Read now because the course record is gone by the time the memo is looked at.
    const uint32_t memo = cours->GetPointeurArticleExistant(ACours)->NumeroMemo;
    SupprimerDependancesArticle(ABase, cours, ACours);
    cours->SupprimerArticle(ACours);
    // The memo goes with its course, unless another course still shows it.
    auto* memos = ABase.ObjetRequis<TXiMemoCours>();
    if (memo == 0 || !memos->ArticleExiste(memo)) return;
    // The deleted course is no longer in its table here, so an empty list means nobody else holds
    // the memo.
    std::vector<uint32_t> detenteurs;
    cours->ListerCoursDuMemo(memo, detenteurs);
    if (detenteurs.empty()) memos->SupprimerArticle(memo);
}

// Gives the course its own memo text without altering what other courses show. A memo held by this
// course alone is edited in place; a shared one is left as it is and the course gets a new record,
// or none if the text is empty.
void AffecterMemoCours(TBaseXiOV& ABase, uint32_t ACours, const QString& ATexte) {
    auto* cours = ABase.ObjetRequis<TXiCours>();
    auto* memos = ABase.ObjetRequis<TXiMemoCours>();
    TypeCours c = *cours->GetPointeurArticleExistant(ACours);
    // The pointer is null when the course has no memo record, be it that the number is 0 or that
    // it leads to no article.
    const TypeMemoCours* memo = memos->GetPointeurArticle(c.NumeroMemo, TModeArticleAbsent::Nul);
    if (memo && memo->Texte == ATexte) return;
    if (!memo && ATexte.isEmpty()) {
        // A number that leads to no record is cleared, so the course does not keep a dangling
        // reference.
        if (c.NumeroMemo != 0) {
            c.NumeroMemo = 0;
            cours->ModifierArticle(ACours, c);
        }
        return;
    }
    bool partage = false;
    if (memo) {
        std::vector<uint32_t> detenteurs;
        cours->ListerCoursDuMemo(c.NumeroMemo, detenteurs);
        partage =
            std::any_of(detenteurs.begin(), detenteurs.end(), [ACours](uint32_t n) { return n != ACours; });
    }
    // Sole holder with a new text: the record and its number stay, so the course itself needs no
    // change.
    if (memo && !partage && !ATexte.isEmpty()) {
        TypeMemoCours m = *memo;
        m.Texte = ATexte;
        memos->ModifierArticle(c.NumeroMemo, m);
        return;
    }
    // Stays 0 when there was no memo record, which prevents the deletion further down.
    const uint32_t ancien = memo ? c.NumeroMemo : 0;
    if (ATexte.isEmpty()) {
        c.NumeroMemo = 0;
    } else {
        TypeMemoCours m;
        memos->InitialiserArticle(&m);
        m.Texte = ATexte;
        c.NumeroMemo = memos->AjouterArticle(m);
    }
    cours->ModifierArticle(ACours, c);
    // The old memo is deleted only after the course has been written with its new number; before
    // that the course would still refer to it. Shared memos are never deleted here.
    if (ancien != 0 && !partage) {
        try {
            memos->SupprimerArticle(ancien);
        } catch (const Exception&) {
            // a memo that something else still needs stays; the course has let go of it
        }
    }
}

// Keeps references to the service and its base, so both must outlive this object, and the service
// must already have a base since the pointer is dereferenced at once.
TCompactageServiceCours::TCompactageServiceCours(TServiceCours& AService)
    : FService(AService), FBase(*AService.BaseOV()) {}

// --- the service methods ---

Ref<IResultat> TCompactageServiceCours::CompacterTableau(const TCardinalDynArray& ATableauCours,
                                                         TCardinalDynArray& ATableauCoursDest,
                                                         TypeOptionOperationTableau AOption) {
    // Handles the courses one by one, so a failure on one is recorded against its article and,
    // unless the option makes the collector raise, the loop goes on to the next.
    ATableauCoursDest.clear();
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const Ref<INotifieurDebutFinOperationCours> operation =
        FService.EnregistrerOperation(TypeOperationUtilisateur::TO_CoursCompactage);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(true, collecteur);
    collecteur->SetTable(cours);
    std::vector<uint32_t> liste;
    for (const uint32_t n : ATableauCours) {
        // An earlier round may have removed this course. If children 11 and 12 are both in the
        // list and merge into 11 at the first round, 12 no longer exists at the second and is
        // passed over.
        if (!cours->ArticleExiste(n)) continue;
        // Starts as the course itself, so that the catch below has an article to name whatever
        // point the call reached.
        uint32_t r = n;
        try {
            CompacterFamilleCours(n, r);
            collecteur->AjouterSucces();
            liste.push_back(r);
            TServiceCours::Journaliser(TypeOperationUtilisateur::TO_CoursCompactage, n);
        } catch (const Exception& e) {
            // Under OOT_AnnulerSiErreur the collector raises itself here.
            collecteur->AjouterExceptionArticle(e, r, AOption);
        }
    }
    // A course that was a valid result in one round can be merged away in a later one, hence the
    // filter once the loop is over.
    std::vector<uint32_t> existants;
    cours->FiltrerArticlesExistants(liste, existants);
    for (uint32_t n : existants) ATableauCoursDest.append(n);
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Recomputes the compactability flags of a whole family without merging anything. It accepts the
// parent or a child, does nothing for a simple or absent course, and returns an empty reference on
// every path.
Ref<IResultat> TCompactageServiceCours::MettreAJourCompactabilite(uint32_t ANumeroCours) {
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const TypeCours* c = cours->GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    if (!c || c->ParenteCours == TypeParenteCours::CoursSimple) return {};
    uint32_t pere = ANumeroCours;
    if (c->ParenteCours == TypeParenteCours::CoursFils) {
        pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(ANumeroCours);
        if (pere == 0) return {};
    }
    std::vector<uint32_t> liste = FilsDuCours(FBase, pere);
    TypeEnsembleCompactabilite acc;
    const TypeEnsembleCompactabilite complet{TypeGenreCompactabilite::NonCompactable,
                                             TypeGenreCompactabilite::NonEvaluable};
    // Compares the head with all that follow, then drops it, which covers each pair once: for 11,
    // 12, 13 the pairs are 11-12, 11-13 and 12-13. With fewer than two children nothing is
    // compared and the set stays empty.
    while (liste.size() > 1) {
        for (size_t i = 1; i < liste.size() && !(acc == complet); ++i)
            AjouterCompactabilite(
                acc, ComparerCoursCompactage(FBase, liste[0], liste[i], cCriteresCompactageProprietes));
        liste.erase(liste.begin());
    }
    std::vector<uint32_t> famille = FilsDuCours(FBase, pere);
    // The parent bears the same flags as its children, so it joins the list of records to update.
    famille.insert(famille.begin(), pere);
    for (uint32_t n : famille) {
        TypeCours e = *cours->GetPointeurArticleExistant(n);
        // Records that already hold the right set are not written again.
        if (e.Compactabilite == acc) continue;
        e.Compactabilite = acc;
        cours->ModifierArticle(n, e);
    }
    return {};
}

// --- families ---

void TCompactageServiceCours::CompacterFamilleCours(uint32_t n, uint32_t& AResultat,
                                                    TCorrespondanceCours* ACorrespondance) {
    // Both outputs get a defined value before any early exit: the course itself, and an empty
    // correspondence.
    AResultat = n;
    if (ACorrespondance) ACorrespondance->clear();
    auto* cours = FBase.ObjetRequis<TXiCours>();
    if (!cours->ArticleExiste(n) || CompactageCoursSuspendu(FBase)) return;
    FService.DansTransaction([&] {
        const TypeCours c = *cours->GetPointeurArticleExistant(n);
        if (c.ParenteCours == TypeParenteCours::CoursSimple) return;
        // Lives until the end of the lambda, so it spans the merges, the recalculation and the
        // final folding.
        TSuspensionCompactageCours suspension(FBase);
        const bool estPere = c.ParenteCours == TypeParenteCours::CoursPere;
        uint32_t cible = n;
        std::vector<uint32_t> liste;
        // For a parent, all pairs of children are candidates. For a child, only pairs containing
        // that child are, which is why it is put at the head of the list.
        if (estPere) {
            liste = FilsDuCours(FBase, n);
        } else {
            cible = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(n);
            if (cible == 0) LeverRefus<TResultatBaseContexteIncorrect>();
            liste.push_back(n);
            for (uint32_t f : FilsDuCours(FBase, cible))
                if (f != n) liste.push_back(f);
        }
        TypeEnsembleCompactabilite acc;
        bool recalcule = false;
        if (liste.size() >= 2) {
            // Example for a parent with 11, 12, 13 where only 11 and 13 match: 12 is refused and i
            // moves to 2, then 13 merges and leaves the list, giving 11, 12. The head is dropped,
            // 12 remains alone and the loop ends. For a child the body runs once.
            do {
                size_t i = 1;
                while (i < liste.size()) {
                    uint32_t s = 0;
                    TypeEnsembleCompactabilite cmp;
                    if (CompacterDeuxCours(liste[0], liste[i], s, cmp)) {
                        if (ACorrespondance) {
                            (*ACorrespondance)[liste[0]] = s;
                            (*ACorrespondance)[liste[i]] = s;
                        }
                        // The survivor takes the head position because its number may differ from
                        // both inputs. The index i does not move, since erasing brings the next
                        // candidate into that position.
                        liste[0] = s;
                        liste.erase(liste.begin() + std::ptrdiff_t(i));
                    } else {
                        AjouterCompactabilite(acc, cmp);
                        ++i;
                    }
                }
                liste.erase(liste.begin());
            } while (estPere && liste.size() > 1);
            // Merging changed the children, so the totals of the parent are rebuilt before they
            // are used or copied.
            RecalculerCoursPere(cible);
            recalcule = true;
        }
        const std::vector<uint32_t> restants = FilsDuCours(FBase, cible);
        if (restants.size() == 1) {
            // With a single child from the start there was no pair to try, so the parent has not
            // been rebuilt yet.
            if (!recalcule) RecalculerCoursPere(cible);
            const uint32_t x = restants.front();
            // The resources of the last child stay with the course (the parent may not
            // carry them all), then the bookings follow them.
            std::vector<uint32_t> relationsX;
            FBase.ObjetRequis<TXiRelationCours>()->ListerRelationsDuCours(x, relationsX);
            // Merges directly instead of calling TransfererRelationsCours, which leaves out mobile
            // courses; here the resources have to follow whether the child is mobile or not.
            for (uint32_t rel : relationsX) FusionnerRelationCours(rel, cible);
            TransfererLiensReservationSalles(x, cible);
            TransfererRelationsCursus(x, cible);
            TransfererAppels(x, cible);
            TransfererRelationsFamille(x, cible);
            TransfererDemandesReservation(x, cible);
            TypeCours r = *cours->GetPointeurArticleExistant(x);
            // Keeps the state from before the unlocking below, together with the place and weeks
            // that the parent takes over once the child is deleted.
            const TypeCours r0 = r;
            if (EtatCoursVerrouille(r.Etat)) {
                r.Etat = Pose;
                cours->ModifierArticle(x, r);
            }
            SupprimerCoursFils(x);
            // Read after the deletion, so that changes made to the parent during it are included.
            TypeCours p = *cours->GetPointeurArticleExistant(cible);
            p.NumeroMatiere = r0.NumeroMatiere;
            // RecalculerCoursPere gave the parent an undefined place; as a simple course it needs
            // the actual one of its child.
            p.Place = r0.Place;
            // The course keeps the weeks of its last child: unplacing the child on the way
            // out may have left the parent's own summary empty.
            p.DomaineCours = r0.DomaineCours;
            p.DomainePotentiel = r0.DomainePotentiel;
            p.NombreSemaines = r0.NombreSemaines;
            // Only a parent with no more telling state takes the child's, which may be a locked
            // one since r0 predates the unlocking.
            if (p.Etat == APoser || p.Etat == NonPlacable) p.Etat = r0.Etat;
            if (p.Etat == EnEchec && p.RaisonEchec == TypeRaisonEchec::Indetermine)
                p.RaisonEchec = r0.RaisonEchec;
            p.ParenteCours = TypeParenteCours::CoursSimple;
            p.Compactabilite = TypeEnsembleCompactabilite();
            CumulerFamilles(p, r0);
            cours->ModifierArticle(cible, p);
            AResultat = cible;
            // The intermediate survivors no longer exist, so each recorded course now leads to the
            // former parent.
            if (ACorrespondance)
                for (auto& [avant, apres] : *ACorrespondance) apres = cible;
        } else if (!restants.empty()) {
            // A difference in placement is not stored on the courses. A set of NonIdentique and
            // NonCompactable is saved as NonCompactable alone, and NonIdentique by itself as an
            // empty set.
            acc.Exclure(TypeGenreCompactabilite::NonIdentique);
            std::vector<uint32_t> famille = restants;
            famille.insert(famille.begin(), cible);
            for (uint32_t f : famille) {
                TypeCours e = *cours->GetPointeurArticleExistant(f);
                if (e.Compactabilite == acc) continue;
                e.Compactabilite = acc;
                cours->ModifierArticle(f, e);
            }
        }
    });
}

// Merges B into A and returns the number of the survivor in AResultat. A false result with a
// filled AComparaison means the courses differ; false with an empty one means they matched but the
// merge failed.
bool TCompactageServiceCours::CompacterDeuxCours(uint32_t A, uint32_t B, uint32_t& AResultat,
                                                 TypeEnsembleCompactabilite& AComparaison) {
    AResultat = 0;
    AComparaison = ComparerCoursCompactage(FBase, A, B, cCriteresCompactageTous);
    if (!AComparaison.EstVide()) return false;
    auto* cours = FBase.ObjetRequis<TXiCours>();
    try {
        AResultat = FService.DansTransaction([&] {
            // Two copies of B are needed: rb0 keeps the original state, while rb may have its lock
            // removed. Both stay usable after B is deleted.
            const TypeCours rb0 = *cours->GetPointeurArticleExistant(B);
            TypeCours rb = rb0;
            // Relations come first because the room booking links that follow look for a relation
            // of A to the same room. All transfers precede the deletion of B.
            TransfererRelationsCours(B, A);
            TransfererLiensReservationSalles(B, A);
            TransfererRelationsCursus(B, A);
            TransfererAppels(B, A);
            TransfererRelationsFamille(B, A);
            TransfererDemandesReservation(B, A);
            if (EtatCoursVerrouille(rb.Etat)) {
                rb.Etat = Pose;
                cours->ModifierArticle(B, rb);
            }
            SupprimerCoursFils(B);
            uint32_t a = A;
            TypeCours ra = *cours->GetPointeurArticleExistant(a);
            // An unplaced A that absorbs a failed B becomes failed too. Placing may return another
            // course number, so from here on a is used instead of A and the record is read again.
            if (ra.Etat == APoser && rb.Etat == EnEchec) {
                TypeResultatPose pose;
                a = PoserCours(FService.Appel(), FBase, a, EnEchec,
                               uint32_t(FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie()), pose, true,
                               false, cDomainePlein, false, ra.DomainePotentiel);
                ra = *cours->GetPointeurArticleExistant(a);
            }
            // The weeks of both are joined: a course of 3 weeks and one of 4 give NombreSemaines
            // 7. The headcount is the larger of the two, so 24 and 30 give 30, not 54.
            ra.DomaineCours = ra.DomaineCours + rb.DomaineCours;
            ra.DomainePotentiel = ra.DomainePotentiel + rb.DomainePotentiel;
            ra.NombreSemaines += rb.NombreSemaines;
            ra.EffectifCours = std::max(ra.EffectifCours, rb.EffectifCours);
            ra.AppelOblig = ra.AppelOblig || rb.AppelOblig;
            // The lock of B passes to the survivor, read from rb0 because rb may already say Pose.
            // A survivor in state Impose keeps it.
            if (EtatCoursVerrouille(rb0.Etat) && ra.Etat != Impose) ra.Etat = rb0.Etat;
            if (ra.Etat == EnEchec && ra.RaisonEchec == TypeRaisonEchec::Indetermine)
                ra.RaisonEchec = rb.RaisonEchec;
            CumulerFamilles(ra, rb);
            cours->ModifierArticle(a, ra);
            TParcoursPlanning parcours(FBase, FService.Appel());
            if (ra.CoursMobile && ra.Fractionnement != TypeGenreFractionnement::Superposable)
                TParenteCours(parcours).MettreAJourDomainesPotentielsDesFils(a);
            // When the check returns true, the relations are updated from the parent, or from the
            // course itself if it has none.
            if (VerifierRelationsCours(parcours, a, true)) {
                const uint32_t pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(a);
                FService.MAJRelationsCoursPourPere(pere != 0 ? pere : a);
            }
            return a;
        });
        return true;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it needs its own handler placed first, or the
        // one below would turn it into a plain false.
        throw;
    } catch (const std::exception&) {
        // The contract answers false and 0 when the compaction cannot be made.
        AResultat = 0;
        return false;
    }
}

// --- parents and children ---

void TCompactageServiceCours::RecalculerCoursPere(uint32_t APere) {
    // Resets the cumulative fields and then adds the children one at a time. Refuses anything but
    // an existing parent.
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const TypeCours* c = cours->GetPointeurArticle(APere, TModeArticleAbsent::Nul);
    if (!c || c->ParenteCours != TypeParenteCours::CoursPere) LeverRefus<TResultatBaseContexteIncorrect>();
    TypeCours p = *c;
    p.Etat = NonPlacable;
    p.DomaineCours = TypeDomaine();
    p.DomainePotentiel = TypeDomaine();
    p.NombreSemaines = 0;
    p.AppelOblig = false;
    // Written before the loop because each call below reads the parent from the table and adds to
    // what it finds there.
    cours->ModifierArticle(APere, p);
    bool premier = true;
    for (uint32_t f : FilsDuCours(FBase, APere)) {
        CumulerCoursFilsDansPere(f, premier);
        premier = false;
    }
}

// Adds one child to its parent and saves the parent. The first child must be announced by
// APremier, since it sets the values that later children are weighed against.
void TCompactageServiceCours::CumulerCoursFilsDansPere(uint32_t AFils, bool APremier) {
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const TypeCours* f = cours->GetPointeurArticle(AFils, TModeArticleAbsent::Nul);
    if (!f || f->ParenteCours != TypeParenteCours::CoursFils) LeverRefus<TResultatBaseContexteIncorrect>();
    const TypeCours fils = *f;
    const uint32_t pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(AFils);
    if (pere == 0) LeverRefus<TResultatBaseContexteIncorrect>();
    // The parent's memo is its own article, given the child's text.
    const QString texteFils = cours->LireTexteMemoCours(AFils);
    // The first child sets the text. A later one rewrites it only if the texts are equal apart
    // from case, so a differing text never replaces the first.
    if (APremier || AnsiSameText(cours->LireTexteMemoCours(pere), texteFils))
        AffecterMemoCours(FBase, pere, texteFils);
    // Read after the memo call, which may have changed the memo number in the parent; an earlier
    // copy would write the old number back.
    TypeCours p = *cours->GetPointeurArticleExistant(pere);
    if (APremier) {
        // Duration, protection and owner come from the first child alone; the branch for later
        // children does not touch them.
        p.Duree = fils.Duree;
        p.NumeroTypologie = fils.NumeroTypologie;
        p.NumeroPonderation = fils.NumeroPonderation;
        p.NumeroPonderationT2 = fils.NumeroPonderationT2;
        p.Protection = fils.Protection;
        p.Proprietaire = fils.Proprietaire;
    } else {
        // The first in its table's order (names of typologies, values of weightings) wins.
        auto* typologies = FBase.ObjetRequis<TXiTypologieCours>();
        auto* ponderations = FBase.ObjetRequis<TXiPonderation>();
        if (typologies->VientAvant(fils.NumeroTypologie, p.NumeroTypologie))
            p.NumeroTypologie = fils.NumeroTypologie;
        if (ponderations->VientAvant(fils.NumeroPonderation, p.NumeroPonderation))
            p.NumeroPonderation = fils.NumeroPonderation;
        if (ponderations->VientAvant(fils.NumeroPonderationT2, p.NumeroPonderationT2))
            p.NumeroPonderationT2 = fils.NumeroPonderationT2;
    }
    p.EffectifCours = std::max(p.EffectifCours, fils.EffectifCours);
    p.Etat = EtatCoursDominant(p.Etat, fils.Etat);
    // The children may sit at different places, so the parent has none of its own.
    p.Place = FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie();
    if (fils.Etat == EnEchec && p.RaisonEchec == TypeRaisonEchec::Indetermine)
        p.RaisonEchec = fils.RaisonEchec;
    p.DomainePotentiel = p.DomainePotentiel + fils.DomainePotentiel;
    p.DomaineCours = p.DomaineCours + fils.DomaineCours;
    // A plain sum that relies on the parent being reset to 0 first: children of 10 and 5 weeks
    // give 15.
    p.NombreSemaines += fils.NombreSemaines;
    p.AppelOblig = p.AppelOblig || fils.AppelOblig;
    cours->ModifierArticle(pere, p);
}

// Takes the child off the timetable and then deletes it. Callers here replace a locked state by
// Pose beforehand and have already moved whatever must survive.
void TCompactageServiceCours::SupprimerCoursFils(uint32_t AFils) {
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const TypeCours* f = cours->GetPointeurArticle(AFils, TModeArticleAbsent::Nul);
    if (!f || f->ParenteCours != TypeParenteCours::CoursFils) LeverRefus<TResultatBaseContexteIncorrect>();
    TSuspensionCompactageCours suspension(FBase);
    TypeResultatPose pose;
    const uint32_t restant = PoserCours(FService.Appel(), FBase, AFils, APoser,
                                        uint32_t(FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie()),
                                        pose, true, false, cDomainePlein, false, f->DomainePotentiel);
    // Unplacing may give the course another number; 0 means there is none to use, and the original
    // number serves.
    FService.SupprimerCoursEtDependances(restant != 0 ? restant : AFils, false);
}

// Joins the two sets bit by bit, taking only the low eight bits of B: 0x05 with 0x02 gives 0x07.
void TCompactageServiceCours::CumulerFamilles(TypeCours& A, const TypeCours& B) {
    A.Familles = TypeSmallSet(A.Familles | (B.Familles & 0xFF));
}

// --- transfers ---

void TCompactageServiceCours::TransfererRelationsCours(uint32_t B, uint32_t A) {
    // Quietly does nothing for a mobile course or one that is not a child, whereas
    // TransfererRelationCours refuses those cases with an exception.
    const TypeCours* b = FBase.ObjetRequis<TXiCours>()->GetPointeurArticleExistant(B);
    if (b->ParenteCours != TypeParenteCours::CoursFils || b->CoursMobile) return;
    std::vector<uint32_t> relations;
    FBase.ObjetRequis<TXiRelationCours>()->ListerRelationsDuCours(B, relations);
    for (uint32_t r : relations) TransfererRelationCours(r, A);
}

void TCompactageServiceCours::TransfererRelationCours(uint32_t ARelation, uint32_t A) {
    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    const TypeRelationCours r = *relations->GetPointeurArticleExistant(ARelation);
    const TypeCours* c =
        FBase.ObjetRequis<TXiCours>()->GetPointeurArticle(r.NumeroCours, TModeArticleAbsent::Nul);
    if (!c || c->ParenteCours != TypeParenteCours::CoursFils || c->CoursMobile)
        LeverRefus<TResultatBaseContexteIncorrect>();
    // The relation is merged into A, not moved: the source record stays with its own course until
    // that course is deleted.
    FusionnerRelationCours(ARelation, A);
}

// Brings the weeks of a relation into course A. The counterpart in A is found by resource and rank
// together, so a resource present several times in a course is matched occurrence by occurrence.
void TCompactageServiceCours::FusionnerRelationCours(uint32_t ARelation, uint32_t A) {
    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    const TypeRelationCours r = *relations->GetPointeurArticleExistant(ARelation);
    TParcoursPlanning parcours(FBase, FService.Appel());
    TParenteCours parente(parcours);
    const uint32_t rang = parente.RangRelationCours(ARelation);
    if (parente.PositionnerSurRelationDeRang(A, r.NumeroRessource, rang)) {
        const uint32_t n = parcours.RelationCoursCourante();
        TypeRelationCours s = *relations->GetPointeurArticleExistant(n);
        // With no weeks on either side there is nothing to keep, and the relation of A is removed
        // along with its reservations.
        if (s.DomaineRelation.EstVide() && r.DomaineRelation.EstVide()) {
            FService.SupprimerRelationCoursAvecReservations(n);
            return;
        }
        // Weeks 1-2 joined with 2-3 give 1-3. If the source adds no week, the record is not
        // written.
        const TypeDomaine domaine = s.DomaineRelation + r.DomaineRelation;
        if (domaine == s.DomaineRelation) return;
        s.DomaineRelation = domaine;
        relations->ModifierArticle(n, s);
    } else if (!r.DomaineRelation.EstVide()) {
        // A has no counterpart, so it gets a copy of the relation. Ident is cleared so that the
        // copy does not carry the identifier of the source.
        TypeRelationCours nouvelle = r;
        nouvelle.Ident = 0;
        nouvelle.NumeroCours = A;
        relations->AjouterArticle(nouvelle);
    }
}

// Redirects booking links from the room relations of B to the relation of A with the same room. It
// has to run once the relations of A are complete, because links without a counterpart stay where
// they are.
void TCompactageServiceCours::TransfererLiensReservationSalles(uint32_t B, uint32_t A) {
    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    auto* liens = FBase.ObjetRequis<TXiRelationDemandeReservationRelationCours>();
    std::vector<uint32_t> sallesB;
    relations->ListerRelationsDuCoursParGenre(B, TypeGenreRessource::Salle, sallesB);
    for (uint32_t r : sallesB) {
        const std::vector<uint32_t> liensR = liens->GetRelationsDeRelationCours(r);
        if (liensR.empty()) continue;
        std::vector<uint32_t> cibles;
        relations->ListerRelationsRessourceCours(relations->GetPointeurArticleExistant(r)->NumeroRessource, A,
                                                 cibles);
        if (cibles.empty()) continue;
        // If A has several relations to the room, the lowest number is taken, so the choice does
        // not depend on list order: 42 and 17 give 17.
        const uint32_t cible = *std::min_element(cibles.begin(), cibles.end());
        for (uint32_t l : liensR) {
            TypeRelationDemandeReservationRelationCours lien = *liens->GetPointeurArticleExistant(l);
            lien.NumeroRelationCours = cible;
            liens->ModifierArticle(l, lien);
        }
    }
}

// Adds to A the cursus it lacks. The records of B are not moved, unlike the roll calls and
// families below.
void TCompactageServiceCours::TransfererRelationsCursus(uint32_t B, uint32_t A) {
    auto* cursus = FBase.ObjetRequis<TXiRelationCoursCursus>();
    for (uint32_t c : cursus->GetCursusDuCours(B)) {
        if (cursus->ChercherRelation(A, c) != 0) continue;
        TypeRelationCoursCursus r;
        r.NumeroCours = A;
        r.NumeroCursus = c;
        cursus->AjouterArticle(r);
    }
}

// Keeps at most one roll call per week when moving them, and that of A wins. If A has week 12 and
// B has 12 and 13, the week 12 of B is deleted and week 13 moves to A.
void TCompactageServiceCours::TransfererAppels(uint32_t B, uint32_t A) {
    auto* appels = FBase.ObjetRequis<TXiAppel>();
    for (uint32_t n : appels->AppelsDuCours(B)) {
        TypeAppel appel = *appels->GetPointeurArticleExistant(n);
        if (appels->AppelDuCoursEnSemaine(A, appel.Semaine) != 0) {
            appels->SupprimerArticle(n);
            continue;
        }
        appel.NumeroCours = A;
        appels->ModifierArticle(n, appel);
    }
}

void TCompactageServiceCours::TransfererRelationsFamille(uint32_t B, uint32_t A) {
    auto* familles = FBase.ObjetRequis<TXiRelationFamille>();
    // The relations A had before the transfer; none of them is deleted in the loop, so the lookups
    // below find their records.
    const std::vector<uint32_t> deA = familles->ListerRelationsDElement(A, TypeGenreFamilles::GF_Cours);
    for (uint32_t n : familles->ListerRelationsDElement(B, TypeGenreFamilles::GF_Cours)) {
        TypeRelationFamille r = *familles->GetPointeurArticleExistant(n);
        const bool existe = std::any_of(deA.begin(), deA.end(), [&](uint32_t m) {
            const TypeRelationFamille* e = familles->GetPointeurArticleExistant(m);
            return e->NumeroFamille == r.NumeroFamille && e->NumeroSousFamille == r.NumeroSousFamille;
        });
        // A already belongs to the same family and subfamily, so moving the relation would create
        // a duplicate.
        if (existe) {
            familles->SupprimerArticle(n);
            continue;
        }
        r.NumeroElement = A;
        familles->ModifierArticle(n, r);
    }
}

// Moves every request of B without looking for duplicates, so A may end up with several. This must
// happen while B still exists, as the requests are found through its number.
void TCompactageServiceCours::TransfererDemandesReservation(uint32_t B, uint32_t A) {
    auto* demandes = FBase.ObjetRequis<TXiDemandeReservation>();
    for (uint32_t n : demandes->GetDemandesDuCours(B)) {
        TypeDemandeReservation d = *demandes->GetPointeurArticleExistant(n);
        d.NumeroCours = A;
        demandes->ModifierArticle(n, d);
    }
}

}  // namespace orv
