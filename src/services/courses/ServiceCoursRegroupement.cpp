// Grouping courses under a parent: a new parent over simple courses, or simple courses
// made children of an existing parent (or of the first of them). Both end by compacting
// the family and checking it.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "platform/Locale.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/courses/ServiceCoursFractionnement.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

// One availability entry as a value; within one kind, entries never share a place, so
// (kind, first place) orders them.
struct TypeEntreeDisponibiliteRegroupee {
    int Genre;
    int32_t Debut, Fin;
    TypeDomaine Domaine;
    // Equality covers the four fields, while the sort below looks at kind and first place alone:
    // two entries at the same place still differ if their last place or their weeks differ.
    bool operator==(const TypeEntreeDisponibiliteRegroupee& A) const {
        return Genre == A.Genre && Debut == A.Debut && Fin == A.Fin && Domaine == A.Domaine;
    }
};

// The availability entries of a course (its parent's for a child), comparable as values.
std::vector<TypeEntreeDisponibiliteRegroupee> EntreesDisponibiliteRegroupees(TBaseXiOV& ABase,
                                                                             uint32_t ACours) {
    TCardinalDynArray numeros;
    ABase.ObjetRequis<TRequetesCours>()->GetDisponibilitesDuCours(ACours, numeros);
    std::vector<TypeEntreeDisponibiliteRegroupee> entrees;
    auto* table = ABase.ObjetRequis<TXiDisponibiliteCours>();
    for (const uint32_t n : numeros) {
        const TypeDisponibiliteCours& d = *table->GetPointeurArticleExistant(n);
        entrees.push_back({int(d.Genre), d.PlaceDebut, d.PlaceFin, d.DomaineDisponibilite});
    }
    // Sorting makes the record order irrelevant, so the plain vector comparison in
    // VerifierFusionCours works: entries stored as (1, 20), (0, 5) for one course and (0, 5), (1,
    // 20) for another end up as the same list.
    std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) {
        return std::tie(a.Genre, a.Debut) < std::tie(b.Genre, b.Debut);
    });
    return entrees;
}

// Whether the courses may join one family: at least two, one simple course at least, the
// children all of one parent (a parent given must be theirs), alike in duration, subject
// and mobility, with placed weeks that do not overlap and the same wishes and
// unavailabilities. AParent: that common parent, 0 for simple courses only.
bool VerifierFusionCours(TServiceCours& AService, const std::vector<uint32_t>& ACours, uint32_t& APere) {
    // Reset first, so a return before any parent is met leaves 0. The value is meaningful to the
    // caller only when the result is true.
    APere = 0;
    if (ACours.size() < 2) return false;
    TXiCours& table = *AService.TableCours();
    bool avecSimple = false;
    for (const uint32_t n : ACours) {
        const TypeCours& c = *table.GetPointeurArticleExistant(n);
        uint32_t pere = 0;
        if (c.ParenteCours == TypeParenteCours::CoursSimple) {
            avecSimple = true;
            continue;
        }
        // A parent in the list stands for itself and a child is resolved to its parent. With 7
        // simple, 12 a child of 10, and 10 itself, APere becomes 10; adding a child of 20 makes
        // the next test fail.
        pere = c.ParenteCours == TypeParenteCours::CoursPere ? n : AService.CoursPereOuLuiMeme(n);
        if (pere == 0 || (APere != 0 && pere != APere)) return false;
        APere = pere;
    }
    // Without a simple course there would be nothing to attach: the courses would already be one
    // family.
    if (!avecSimple) return false;
    // The reference: the family's parent, else the first course.
    std::vector<uint32_t> membres = ACours;
    if (APere != 0) {
        // Children the caller did not list take part in the checks too, since the newcomers will
        // live beside them. The search keeps a listed child from entering twice, which would make
        // it overlap its own weeks below.
        for (const uint32_t f : AService.CoursFils(APere))
            if (std::find(membres.begin(), membres.end(), f) == membres.end()) membres.push_back(f);
    }
    const TypeCours reference = *table.GetPointeurArticleExistant(APere != 0 ? APere : ACours.front());
    const auto disponibilites =
        EntreesDisponibiliteRegroupees(*AService.BaseOV(), APere != 0 ? APere : ACours.front());
    TypeDomaine semaines;
    for (const uint32_t n : membres) {
        const TypeCours& c = *table.GetPointeurArticleExistant(n);
        // The parent's weeks gather those of its children, so counting them here would make the
        // first child look like an overlap.
        if (c.ParenteCours == TypeParenteCours::CoursPere) continue;
        if (c.Duree != reference.Duree || c.NumeroMatiere != reference.NumeroMatiere ||
            c.CoursMobile != reference.CoursMobile)
            return false;
        // Being disjoint from the full domain is the test for "no week at all". Weeks {1,2} then
        // {3} pass and accumulate to {1,2,3}; a further course on {3,4} shares week 3 and is
        // refused. A course without weeks overlaps nothing.
        if (!(c.DomaineCours * semaines).EstDisjoint(cDomainePlein)) return false;
        semaines = semaines + c.DomaineCours;
        if (EntreesDisponibiliteRegroupees(*AService.BaseOV(), n) != disponibilites) return false;
    }
    return true;
}

// The parent's weeks and occurrences recomputed from its children, then its relations.
void RecalculerPereRegroupe(TServiceCours& AService, uint32_t APere) {
    // The weeks must be right before the relations are updated: on a parent that is not mobile,
    // relation weeks are clipped to the parent's own DomaineCours, so stale weeks would cut off
    // those a new child brings.
    TCompactageServiceCours(AService).RecalculerCoursPere(APere);
    AService.MAJRelationsCoursPourPere(APere);
}

// Writes the link record alone. The callers set ParenteCours on the parent and on the child
// themselves, within the same transaction, and the two must agree.
void LierFilsAuPere(TBaseXiOV& ABase, uint32_t APere, uint32_t AFils) {
    TypeRelationParenteCours lien;
    lien.NumeroCoursPere = APere;
    lien.NumeroCoursFils = AFils;
    ABase.ObjetRequis<TXiRelationParenteCours>()->AjouterArticle(lien);
}

}  // namespace

// A first pass over the courses gathers the parent's fields, the compactability flags and the
// weeks per resource without writing anything. Then the parent is created, its relations are
// added, and the sources become its children. The coherence check comes last, so its refusal
// relies on the transaction to undo those writes.
void TServiceCours::RegrouperCoursSimpleDansCoursPere(const TTableauNumeros<TXiCours>& ATableauCours,
                                                      bool AEstVariable, bool AEstMobile, bool AEstCumulable,
                                                      TNumero<TXiCours>& ANumeroCree) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursCreation);
    // The rest assumes a first course: it supplies the duration, subject and weightings of the
    // parent, and front() is read in the loop.
    if (ATableauCours.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
    ANumeroCree = DansTransaction([&] {
        TBaseXiOV& base = *BaseOV();
        TypeCours pr;
        TypeEnsembleCompactabilite drapeaux;
        pr.Etat = TypeEtatCours::Impose;
        std::map<uint32_t, TypeDomaine> M;  // resource -> the union of its relations' weeks
        std::optional<TypeCours> premier;
        QString memoPremier;
        for (const uint32_t n : ATableauCours) {
            const TypeCours& c = *FCours->GetPointeurArticleExistant(n);
            // A course that already belongs to a family is refused here, before anything is
            // written, so no child can receive a second parent link.
            if (c.ParenteCours != TypeParenteCours::CoursSimple) LeverRefus<TResultatBaseContexteIncorrect>();
            // Memos are each course's own article: their texts are compared, not their numbers.
            const QString memo = FCours->LireTexteMemoCours(n);
            if (!premier) {
                premier = c;
                memoPremier = memo;
                pr.NumeroPonderation = c.NumeroPonderation;
                pr.NumeroPonderationT2 = c.NumeroPonderationT2;
                pr.NumeroTypologie = c.NumeroTypologie;
                pr.Duree = c.Duree;
                pr.NumeroMatiere = c.NumeroMatiere;
                // Starts from zero because the sum further down includes the first course as well.
                pr.NombreSemaines = 0;
            } else {
                // Differences do not refuse the grouping: they are accumulated as flags that the
                // parent and the children will share. Place and state count as differences only
                // when the group is not variable.
                if (c.Duree != premier->Duree || c.NumeroMatiere != premier->NumeroMatiere)
                    drapeaux.Inclure(TypeGenreCompactabilite::NonEvaluable);
                if (!AEstVariable && (c.Place != premier->Place || c.Etat != premier->Etat))
                    drapeaux.Inclure(TypeGenreCompactabilite::NonIdentique);
                if (c.NumeroPonderation != premier->NumeroPonderation ||
                    c.NumeroPonderationT2 != premier->NumeroPonderationT2 ||
                    c.NumeroTypologie != premier->NumeroTypologie || !AnsiSameText(memo, memoPremier))
                    drapeaux.Inclure(TypeGenreCompactabilite::NonCompactable);
            }
            // The state starts as Impose and can only be lowered. Impose then Pose gives Pose; any
            // course that is neither gives APoser, and a later Pose does not raise it again.
            if (c.Etat == TypeEtatCours::Pose) {
                if (pr.Etat != TypeEtatCours::APoser) pr.Etat = TypeEtatCours::Pose;
            } else if (c.Etat != TypeEtatCours::Impose) {
                pr.Etat = TypeEtatCours::APoser;
            }
            pr.DomainePotentiel = pr.DomainePotentiel + c.DomainePotentiel;
            pr.DomaineCours = pr.DomaineCours + c.DomaineCours;
            // Weeks are merged but counts are added: two courses of 10 weeks give 20 even if their
            // weeks coincide.
            pr.NombreSemaines += c.NombreSemaines;
            std::vector<uint32_t> relations;
            FRelationsCours->ListerRelationsDuCours(n, relations);
            // In a mobile group the courses should use the same resources on the same weeks. This
            // comparison must come before the merge below, otherwise the course would be compared
            // with a map that already includes it. If the first course has resource 5 on {1,2} and
            // the second has it on {1}, the family is marked NonEvaluable.
            if (AEstMobile && n != ATableauCours.front()) {
                if (relations.size() != M.size()) drapeaux.Inclure(TypeGenreCompactabilite::NonEvaluable);
                for (const uint32_t r : relations) {
                    const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
                    const auto it = M.find(rel.NumeroRessource);
                    if (it == M.end() || !(it->second == rel.DomaineRelation))
                        drapeaux.Inclure(TypeGenreCompactabilite::NonEvaluable);
                }
            }
            for (const uint32_t r : relations) {
                const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
                M[rel.NumeroRessource] = M[rel.NumeroRessource] + rel.DomaineRelation;
            }
        }
        const auto* temps = base.Objet<TParametresTemps>();
        auto* copies = base.Objet<TXiCopieUtilisateur>();
        pr.ParenteCours = TypeParenteCours::CoursPere;
        // The parent has no place of its own here; its children keep theirs. If the time
        // parameters are absent, 0 is used.
        pr.AnciennePlace = pr.Place = temps ? temps->PlaceIndefinie() : 0;
        pr.Protection = TypeProtectionAcces::AccesLibre;
        pr.Proprietaire = copies ? copies->NumeroCopieUtilisateurConnecte() : 0;
        pr.NumeroSite = 0;
        pr.Persistance = TypePersistance::epBase;
        pr.NumeroCoursCopie = 0;
        pr.CoursMobile = AEstMobile;
        // A mobile parent starts without fixed weeks; the union remains in DomainePotentiel, which
        // CreerRelationCours uses to clip the relations of a mobile course.
        if (AEstMobile) pr.DomaineCours = cDomaineVide;
        pr.Compactabilite = drapeaux;
        // AEstCumulable matters only for a variable group: (false, true) gives NonFractionnable,
        // (true, true) Superposable and (true, false) SansSuperposition.
        pr.Fractionnement = !AEstVariable   ? TypeGenreFractionnement::NonFractionnable
                            : AEstCumulable ? TypeGenreFractionnement::Superposable
                                            : TypeGenreFractionnement::SansSuperposition;
        uint32_t cree = FCours->AjouterArticle(pr);
        for (const auto& [ressource, domaine] : M) {
            TNumero<TXiRelationCours> relation;
            // The protection test is on, so one protected resource refuses the whole grouping.
            CreerRelationCours(cree, ressource, domaine, true, relation);
        }
        for (const uint32_t n : ATableauCours) {
            EcrireChampCours(n, [&](TypeCours& k) {
                k.ParenteCours = TypeParenteCours::CoursFils;
                // An unplaced child of a mobile parent gives up its own weeks and may go anywhere
                // in the family's potential weeks. A placed one keeps the weeks it occupies.
                if (AEstMobile && !EstPlace(k)) {
                    k.DomaineCours = cDomaineVide;
                    k.DomainePotentiel = pr.DomainePotentiel;
                }
                k.Compactabilite = drapeaux;
                k.Fractionnement = pr.Fractionnement;
                k.CoursMobile = AEstMobile;
            });
            LierFilsAuPere(base, cree, n);
        }
        TTableauNumeros<TXiCours> dest;
        CompacterTableau({cree}, dest, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
        // Compaction may hand back another number for the family, so the check, the journal and
        // the returned value must use that one.
        if (!dest.isEmpty()) cree = dest.front();
        if (!GetVerificationCours()->VerifierCoursCoherent(base, cree))
            LeverRefus<TResultatBaseContexteIncorrect>();
        Journaliser(TypeOperationUtilisateur::TO_CoursCreation, cree);
        return cree;
    });
}

// After the checks, a parent is found or made, the simple courses are attached to it, and the
// values derived from the children are recomputed before compacting and checking. The steps share
// one transaction, so a family found incoherent at the end is not kept.
void TServiceCours::RegrouperSimpleOuFilsDansPere(const TTableauNumeros<TXiCours>& ATableauCours,
                                                  TNumero<TXiCours>& ANumeroPere) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursFusion);
    try {
        ANumeroPere = DansTransaction([&] {
            if (ATableauCours.isEmpty()) LeverRefus<TResultatBaseModificationImpossible>();
            TBaseXiOV& base = *BaseOV();
            // The set removes duplicates and sorts, so the course promoted when there is no parent
            // is the one with the smallest number, not the first listed: 9, 4, 9 becomes 4, 9 and
            // 4 is promoted.
            const std::set<uint32_t> ensemble(ATableauCours.begin(), ATableauCours.end());
            const std::vector<uint32_t> S(ensemble.begin(), ensemble.end());
            uint32_t pere = 0;
            if (!VerifierFusionCours(*this, S, pere)) LeverRefus<TResultatBaseModificationImpossible>();
            if (pere == 0) {
                const uint32_t f = S.front();
                // Copied before the write, because the child made below must be built from the
                // course as it was while still simple.
                const TypeCours avant = *FCours->GetPointeurArticleExistant(f);
                EcrireChampCours(f, [](TypeCours& k) { k.ParenteCours = TypeParenteCours::CoursPere; });
                pere = f;
                // The first child holds all of f's weeks and occurrences; curricula go with it.
                TFractionnementServiceCours(*this).CreerCopieFils(f, f, avant, cDomaineVide, 0);
                if (auto* cursus = base.Objet<TXiRelationCoursCursus>())
                    for (const uint32_t r : cursus->GetRelationsDuCours(f)) cursus->SupprimerArticle(r);
            }
            if (FCours->GetPointeurArticleExistant(pere)->ParenteCours != TypeParenteCours::CoursPere)
                LeverRefus<TResultatBaseModificationImpossible>();
            for (const uint32_t n : S) {
                // Skips children already in the family and the parent itself. A course just
                // promoted is now CoursPere, so it is not linked to itself.
                if (FCours->GetPointeurArticleExistant(n)->ParenteCours != TypeParenteCours::CoursSimple)
                    continue;
                EcrireChampCours(n, [](TypeCours& k) { k.ParenteCours = TypeParenteCours::CoursFils; });
                LierFilsAuPere(base, pere, n);
                // A course that joins a parent loses its protections: it shares its parent's.
                SupprimerLesProtections(n);
            }
            // Runs once the links are all written, since the parent's weeks and relations are
            // derived from its full set of children.
            RecalculerPereRegroupe(*this, pere);
            const TypeCours p = *FCours->GetPointeurArticleExistant(pere);
            if (p.CoursMobile) {
                TParenteCours parente(*FParcours);
                for (const uint32_t k : CoursFils(pere)) {
                    // Unless children may overlap, each loses the weeks its placed siblings
                    // occupy. With a parent potential of weeks 1 to 10 and a sibling placed on 1
                    // to 3, the child gets 4 to 10; with Superposable it gets the ten weeks.
                    const TypeDomaine dp = p.Fractionnement == TypeGenreFractionnement::Superposable
                                               ? p.DomainePotentiel
                                               : p.DomainePotentiel - parente.DomaineCoursFreresPlaces(k);
                    EcrireChampCours(k, [&](TypeCours& x) { x.DomainePotentiel = dp; });
                }
            }
            pere = TCompactageServiceCours(*this).CompacterFamilleCours(pere);
            auto verification = GetVerificationCours();
            bool coherent = verification->VerifierCoursCoherent(base, pere);
            // Compaction can leave a course that is no longer a parent, in which case there are no
            // children to check.
            if (FCours->EstCoursPere(pere))
                for (const uint32_t k : CoursFils(pere))
                    coherent = coherent && verification->VerifierCoursCoherent(base, k);
            if (!coherent) LeverRefus<TResultatBaseModificationImpossible>();
            Journaliser(TypeOperationUtilisateur::TO_CoursFusion, pere);
            return pere;
        });
    } catch (...) {
        // Clears the output so that the caller cannot go on with an earlier number, then lets the
        // same exception continue.
        ANumeroPere = 0;
        throw;
    }
}

}  // namespace orv
