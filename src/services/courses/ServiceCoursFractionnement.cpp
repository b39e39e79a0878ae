/*
 * Splits a course by copying it with one side of the weeks removed. Fractionner holds the
 * operation and the transaction, clips the weeks, has them checked, runs the split with compaction
 * suspended, then journals and commits, or rolls back. FractionnerCours picks the weeks and
 * occurrences that go: a simple course turns into the parent of two copies, while a child is
 * copied once and then shrunk by ReduireCours. CreerCopieFils also gives the copy its resources,
 * availabilities, curricula, roll calls and families. These inner steps open no transaction
 * themselves, so a failure midway is undone only by the caller's rollback.
 */
#include "services/courses/ServiceCoursFractionnement.h"

#include <algorithm>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Famille.h"
#include "model/planning/FractionCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ServicesBase.h"

namespace orv {

namespace {

bool EstMobileNonPlace(const TypeCours& C) {
    return C.CoursMobile && !EtatCoursPlace(C.Etat);
}

// Must run after both children exist, because CreerCopieFils reads these links from the model for
// each copy.
void SupprimerRelationsCursusEtFamillesDuCours(TBaseXiOV& ABase, uint32_t ACours) {
    auto* cursus = ABase.ObjetRequis<TXiRelationCoursCursus>();
    for (uint32_t r : cursus->GetRelationsDuCours(ACours)) cursus->SupprimerArticle(r);
    auto* familles = ABase.ObjetRequis<TXiRelationFamille>();
    for (uint32_t r : familles->ListerRelationsDElement(ACours, TypeGenreFamilles::GF_Cours))
        familles->SupprimerArticle(r);
}

}  // namespace

// Both members are references, so the service and its base must outlive this object, and the
// service must already have a base.
TFractionnementServiceCours::TFractionnementServiceCours(TServiceCours& AService)
    : FService(AService), FBase(*AService.BaseOV()) {}

Ref<IResultat> TFractionnementServiceCours::Fractionner(uint32_t ANumeroCours, TypeDomaine ADomaineScission,
                                                        int32_t ANbSemainesScission,
                                                        TNumero<TXiCours>& ANumeroCoursDansFraction,
                                                        TNumero<TXiCours>& ANumeroCoursHorsFraction) {
    // Zeroed before anything can fail, so that a caller never reads a stale number after a refusal
    // or an exception.
    ANumeroCoursDansFraction = 0;
    ANumeroCoursHorsFraction = 0;
    auto* cours = FBase.ObjetRequis<TXiCours>();
    const Ref<INotifieurDebutFinOperationCours> operation =
        FService.EnregistrerOperation(TypeOperationUtilisateur::TO_CoursFractionnement);
    Ref<ITransactionBase> transaction;
    FService.DebuterTransaction(false, transaction);
    try {
        TypeCours c;
        cours->LireArticle(ANumeroCours, c);
        if (c.ParenteCours == TypeParenteCours::CoursPere) LeverRefus<TResultatBaseContexteIncorrect>();
        // The requested weeks are cut to the course's potential ones: weeks 1-20 asked of a course
        // limited to 1-12 give 1-12. An empty result is raised as an exception, whereas an
        // impossible split comes back as a result.
        TypeDomaine s = ADomaineScission * c.DomainePotentiel;
        int32_t n = NombreSemainesFraction(c, ADomaineScission, ANbSemainesScission);
        if (s.EstVide()) LeverRefus<TResultatBaseModificationHorsDomaine>();
        Ref<IResultat> refus = VerifierFractionnement(ANumeroCours, s, n);
        if (!refus) {
            // The suspension lasts for this block only, so it has ended before the journal entry
            // and before either the rollback or the commit.
            TSuspensionCompactageCours suspension(FBase);
            uint32_t dans = 0, hors = 0;
            refus = FractionnerCours(ANumeroCours, s, n, dans, hors);
            if (!refus) {
                ANumeroCoursDansFraction = dans;
                ANumeroCoursHorsFraction = hors;
            }
        }
        if (refus) {
            ANumeroCoursDansFraction = 0;
            ANumeroCoursHorsFraction = 0;
            transaction->Annuler();
            return refus;
        }
        TServiceCours::Journaliser(TypeOperationUtilisateur::TO_CoursFractionnement, ANumeroCours);
        transaction->Valider();
        return {};
    } catch (...) {
        ANumeroCoursDansFraction = 0;
        ANumeroCoursHorsFraction = 0;
        // A failing rollback must not hide the first error, so its exception is swallowed and the
        // outer one rethrown. Memory exhaustion is the exception to this: it replaces the first
        // error.
        try {
            transaction->Annuler();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The first failure is the one rethrown below.
        }
        throw;
    }
}

Ref<IResultat> TFractionnementServiceCours::VerifierFractionnement(uint32_t ANumeroCours, TypeDomaine S,
                                                                   int32_t N) {
    TypeCours c;
    FBase.ObjetRequis<TXiCours>()->LireArticle(ANumeroCours, c);
    // An unplaced mobile course is judged on the weeks it could take, any other on the weeks it
    // has.
    const TypeDomaine x = EstMobileNonPlace(c) ? c.DomainePotentiel : c.DomaineCours;
    // Both parts need at least one occurrence: with 10 occurrences, N may run from 1 to 9.
    bool possible = N >= 1 && N < c.NombreSemaines;
    if (possible && c.Fractionnement != TypeGenreFractionnement::Superposable) {
        possible = !(S * x).EstVide();
        // Only a fixed course must also keep weeks outside S. Fixed on weeks 1-4, it cannot be
        // split on 1-4; a mobile one can, since its outside part may go back to being unplaced.
        if (possible && !c.CoursMobile) possible = !(x - S).EstVide();
    }
    if (possible) return {};
    return NouveauResultat<TResultatBaseFractionnementImpossible>();
}

Ref<IResultat> TFractionnementServiceCours::FractionnerCours(uint32_t ANumeroCours, TypeDomaine& S,
                                                             int32_t& N, uint32_t& ADansFraction,
                                                             uint32_t& AHorsFraction) {
    if (Ref<IResultat> refus = VerifierFractionnement(ANumeroCours, S, N)) {
        ADansFraction = ANumeroCours;
        AHorsFraction = 0;
        return refus;
    }
    auto* cours = FBase.ObjetRequis<TXiCours>();
    TypeCours c;
    cours->LireArticle(ANumeroCours, c);
    // A mobile course is cut on its potential weeks even when it is placed, so x can hold weeks it
    // does not occupy now.
    const TypeDomaine x = S * (c.CoursMobile ? c.DomainePotentiel : c.DomaineCours);
    if (x.EstVide()) LeverRefus<TResultatBaseContexteIncorrect>();
    int32_t m = N;
    // Unless the course is superposable, a week of x takes at most one occurrence: N = 6 over 4
    // weeks gives m = 4.
    if (c.Fractionnement != TypeGenreFractionnement::Superposable) m = std::min(x.NombreSemaines(), N);
    if (m > c.NombreSemaines) LeverRefus<TResultatBaseContexteIncorrect>();
    if (c.ParenteCours == TypeParenteCours::CoursSimple) {
        const TypeCours avant = c;
        // The parent status is stored before the children are made, because CopierAppels asks for
        // it on the model. The copy in avant keeps the weeks and count from before the split.
        c.ParenteCours = TypeParenteCours::CoursPere;
        cours->ModifierArticle(ANumeroCours, c);
        // Each copy is described by what it loses. With 10 occurrences on weeks 1-10, potential
        // weeks 1-12 and a split on 1-4 with m = 4, the outside child loses 1-4 and 4 occurrences,
        // keeping 6 on 5-10; the inside child loses 5-12 and 6 occurrences, keeping 4 on 1-4.
        AHorsFraction = CreerCopieFils(ANumeroCours, ANumeroCours, avant, x, m);
        ADansFraction = CreerCopieFils(ANumeroCours, ANumeroCours, avant, avant.DomainePotentiel - x,
                                       avant.NombreSemaines - m);
        // The parent keeps neither curricula nor course families: its children carry them.
        SupprimerRelationsCursusEtFamillesDuCours(FBase, ANumeroCours);
    } else {
        const uint32_t pere = FBase.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(ANumeroCours);
        if (pere == 0) LeverRefus<TResultatBaseContexteIncorrect>();
        const TypeCours avant = *cours->GetPointeurArticleExistant(pere);
        TCompactageServiceCours compactage(FService);
        // A simple course keeps its number as parent, and its reservation records with it. A child
        // has to hand them up, so that both cases leave them on the parent.
        compactage.TransfererDemandesReservation(ANumeroCours, pere);
        compactage.TransfererLiensReservationSalles(ANumeroCours, pere);
        // The sibling is copied before the child is reduced: it is built from the child's record,
        // which must still hold all its weeks and occurrences.
        AHorsFraction = CreerCopieFils(ANumeroCours, pere, avant, x, m);
        ReduireCours(ANumeroCours, c.NombreSemaines - m, c.DomainePotentiel - x);
        ADansFraction = ANumeroCours;
    }
    // The caller gets back what was not split off: from N = 6 with m = 4, N becomes 2. Fractionner
    // passes local copies and drops these remainders.
    N -= m;
    S = S - x;
    return {};
}

uint32_t TFractionnementServiceCours::CreerCopieFils(uint32_t AModele, uint32_t APere,
                                                     const TypeCours& APereAvant, TypeDomaine D, int32_t m) {
    auto* cours = FBase.ObjetRequis<TXiCours>();
    TypeCours r;
    cours->LireArticle(AModele, r);
    if (r.NombreSemaines < m) LeverRefus<TResultatBaseContexteIncorrect>();
    const TypeCours modele = r;
    r.Ident = 0;
    r.ParenteCours = TypeParenteCours::CoursFils;
    r.NombreSemaines = modele.NombreSemaines - m;
    r.DomaineCours = modele.DomaineCours - D;
    if (r.Fractionnement != TypeGenreFractionnement::Superposable)
        r.DomainePotentiel = (modele.DomainePotentiel - APereAvant.DomaineCours) + r.DomaineCours;
    // A placed model can lose all its weeks here, for instance when it sits on 1-4 and D covers
    // 1-4. The copy then goes back to unplaced, as a place without weeks would mean nothing.
    if (r.DomaineCours.EstVide() && EtatCoursPlace(r.Etat)) {
        r.Etat = APoser;
        r.Place = FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie();
    }
    // Memos are shared texts: the copy points at the model's.
    r.NumeroMemo = modele.NumeroMemo;
    // The record is added first because every link below needs its number.
    const uint32_t c = cours->AjouterArticle(r);

    TypeRelationParenteCours parente;
    parente.NumeroCoursPere = APere;
    parente.NumeroCoursFils = c;
    FBase.ObjetRequis<TXiRelationParenteCours>()->AjouterArticle(parente);

    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> liste;
    relations->ListerRelationsDuCours(AModele, liste);
    for (uint32_t n : liste) {
        TypeRelationCours rel = *relations->GetPointeurArticleExistant(n);
        rel.Ident = 0;
        rel.NumeroCours = c;
        // Resource weeks are bounded by the parent's former potential weeks, which can be wider
        // than the copy's own.
        rel.DomaineRelation = rel.DomaineRelation * APereAvant.DomainePotentiel;
        relations->AjouterArticle(rel);
    }

    auto* disponibilites = FBase.ObjetRequis<TXiDisponibiliteCours>();
    liste.clear();
    disponibilites->ListerDisponibilitesDuCours(AModele, liste);
    for (uint32_t n : liste) {
        TypeDisponibiliteCours d = *disponibilites->GetPointeurArticleExistant(n);
        d.Ident = 0;
        d.NumeroCours = c;
        disponibilites->AjouterArticle(d);
    }

    CopierRelationsCursus(AModele, c);
    CopierAppels(AModele, c);

    const auto familles = FService.Local<IServiceFamille>();
    // By now the child and its links are already written, so this exception relies on the caller's
    // transaction to remove them.
    if (!familles) throw ENotSupportedException(QStringLiteral("DupliquerPourLElementDuGenre"));
    familles->DupliquerPourLElementDuGenre(AModele, TypeGenreFamilles::GF_Cours, c);
    return c;
}

// Here m is the number of occurrences to take away, not to keep: a child of 10 that must keep 4 is
// called with 6.
void TFractionnementServiceCours::ReduireCours(uint32_t ANumeroCours, int32_t m, TypeDomaine D) {
    auto* cours = FBase.ObjetRequis<TXiCours>();
    TypeCours c;
    cours->LireArticle(ANumeroCours, c);
    if (c.Fractionnement != TypeGenreFractionnement::Superposable) {
        TParcoursPlanning parcours(FBase, FService.Appel());
        // The new sibling is already linked to the parent at this point, so once placed its weeks
        // count among those withdrawn from this course's potential ones.
        c.DomainePotentiel =
            c.DomainePotentiel - TParenteCours(parcours).DomaineCoursFreresPlaces(ANumeroCours);
    }
    c.NombreSemaines -= m;
    c.DomaineCours = c.DomaineCours - D;
    // A fixed course has no other weeks to move to, so its potential weeks follow its actual ones.
    if (!c.CoursMobile) c.DomainePotentiel = c.DomaineCours;
    cours->ModifierArticle(ANumeroCours, c);
    if (c.CoursMobile) return;
    // Its resources lose the weeks the course no longer has.
    auto* relations = FBase.ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> liste;
    relations->ListerRelationsDuCours(ANumeroCours, liste);
    for (uint32_t n : liste) {
        TypeRelationCours r = *relations->GetPointeurArticleExistant(n);
        const TypeDomaine restreint = r.DomaineRelation * c.DomaineCours;
        // Relations already within the remaining weeks are not rewritten; one on weeks 1-10
        // becomes 1-4 when the course keeps 1-4.
        if (restreint == r.DomaineRelation) continue;
        r.DomaineRelation = restreint;
        relations->ModifierArticle(n, r);
    }
}

void TFractionnementServiceCours::CopierRelationsCursus(uint32_t AModele, uint32_t ACours) {
    // The new course has none yet: giving it those it lacks gives it all.
    TCompactageServiceCours(FService).TransfererRelationsCursus(AModele, ACours);
}

void TFractionnementServiceCours::CopierAppels(uint32_t AModele, uint32_t ACours) {
    // A parent gives its roll calls away; any other model keeps them and gives copies.
    if (FBase.ObjetRequis<TXiCours>()->EstCoursPere(AModele)) {
        TCompactageServiceCours(FService).TransfererAppels(AModele, ACours);
        return;
    }
    auto* appels = FBase.ObjetRequis<TXiAppel>();
    for (uint32_t n : appels->AppelsDuCours(AModele)) {
        TypeAppel a = *appels->GetPointeurArticleExistant(n);
        a.Ident = 0;
        a.NumeroCours = ACours;
        // Caught per roll call, so that one refusal does not stop the remaining copies or the
        // split.
        try {
            appels->AjouterArticle(a);
        } catch (const Exception&) {
            // A roll call the copy cannot take stays with the model alone.
        }
    }
}

}  // namespace orv
