/*
 * Works out which subject to show for a resource or a student when a relation may replace the
 * subject by a personal one. The two course entry points gather the promotion resources whose
 * domain meets the one asked for, then hand them to the overload taking a list, which asks for one
 * answer per resource the student belongs to and reconciles them. Except in
 * EstMatierePersoDeRessource, relations are found through ChercherRelation. The cursor FRelation
 * is moved by the two Positionner methods alone; the subject computations neither read nor change
 * it.
 */
#include "placement/ops/RelationRessourceMatiere.h"

#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/ProtectionEleves.h"

namespace orv {

TRelationRessourceMatiere::TRelationRessourceMatiere(TProtectionEleves& AEleves) : FEleves(AEleves) {}

uint32_t TRelationRessourceMatiere::ChercherRelation(TypeGenreRessource AGenre, uint32_t ANumeroRessource,
                                                     uint32_t AMatiere, bool APerso) {
    auto* relations = FEleves.Parcours().Base().ObjetRequis<TXiRelationRessourceMatiere>();
    // A linear scan of the resource's own relations, so on duplicates the first one listed wins.
    for (uint32_t n : relations->ListerRelationsDeRessource(ANumeroRessource)) {
        const TypeRelationRessourceMatiere& r = *relations->GetPointeurArticleExistant(n);
        if (r.GenreRessource == AGenre && (APerso ? r.NumeroMatierePerso : r.NumeroMatiere) == AMatiere)
            return n;
    }
    return 0;
}

uint32_t TRelationRessourceMatiere::RelationRessourceMatiere(TypeGenreRessource AGenre,
                                                             uint32_t ANumeroRessource,
                                                             uint32_t ANumeroMatiere) {
    return ChercherRelation(AGenre, ANumeroRessource, ANumeroMatiere, false);
}

bool TRelationRessourceMatiere::PositionnerSurRelationRessourceMatiere(uint32_t ANumeroMatiere,
                                                                       TypeGenreRessource AGenre,
                                                                       uint32_t ANumeroRessource) {
    const uint32_t n = ChercherRelation(AGenre, ANumeroRessource, ANumeroMatiere, false);
    // A failed search must leave the cursor where it was, so the 0 is reported but not stored.
    if (n) FRelation = n;
    return n != 0;
}

bool TRelationRessourceMatiere::PositionnerSurRelationMatierePerso(uint32_t ANumeroMatierePerso,
                                                                   TypeGenreRessource AGenre,
                                                                   uint32_t ANumeroRessource) {
    // 0 names no personal subject, not the relations that lack one.
    const uint32_t n =
        ANumeroMatierePerso ? ChercherRelation(AGenre, ANumeroRessource, ANumeroMatierePerso, true) : 0;
    if (n) FRelation = n;
    return n != 0;
}

bool TRelationRessourceMatiere::EstMatierePersoDeRessource(uint32_t ANumeroMatierePerso,
                                                           uint32_t ANumeroRessource) {
    // Relations without a personal subject hold 0 in that field, so 0 would otherwise match the
    // first of them and answer True.
    if (ANumeroMatierePerso == 0) return false;
    auto* relations = FEleves.Parcours().Base().ObjetRequis<TXiRelationRessourceMatiere>();
    // Unlike ChercherRelation, this scan does not compare the genre: the resource number alone
    // decides.
    for (uint32_t n : relations->ListerRelationsDeRessource(ANumeroRessource))
        if (relations->GetPointeurArticleExistant(n)->NumeroMatierePerso == ANumeroMatierePerso) return true;
    return false;
}

uint32_t TRelationRessourceMatiere::NumeroMatierePersoDeRessourceEtMatiere(uint32_t ANumeroRessource,
                                                                           uint32_t ANumeroMatiere,
                                                                           bool AAvecMatiereSiVide) {
    const TypeRessource* r =
        FEleves.Parcours().TableRessources().GetPointeurArticle(ANumeroRessource, TModeArticleAbsent::Nul);
    // A missing resource, or one that is no class, TD group or option, keeps the plain subject
    // even when AAvecMatiereSiVide is False.
    if (!r || !EstGenrePromotion(r->Genre)) return ANumeroMatiere;
    if (const uint32_t n = RelationRessourceMatiere(r->Genre, ANumeroRessource, ANumeroMatiere)) {
        const uint32_t perso = FEleves.Parcours()
                                   .Base()
                                   .ObjetRequis<TXiRelationRessourceMatiere>()
                                   ->GetPointeurArticleExistant(n)
                                   ->NumeroMatierePerso;
        // A relation may exist without naming a personal subject; it then counts as no relation at
        // all. For subject 12, a relation naming 40 gives 40, while one holding 0 gives 12, or 0
        // when AAvecMatiereSiVide is False.
        if (perso != 0) return perso;
    }
    return AAvecMatiereSiVide ? ANumeroMatiere : 0;
}

// ADomaine matters only for a student: seen from a resource, the gathered list is ignored and the
// answer rests on the resource and the course's subject.
uint32_t TRelationRessourceMatiere::NumeroMatiereOuMatierePerso(bool AEstEleve, uint32_t ANumeroRessource,
                                                                const TypeDomaine& ADomaine,
                                                                uint32_t ANumeroCours) {
    TParcoursPlanning& parcours = FEleves.Parcours();
    const TypeCours* c = parcours.TableCours().GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    if (!c) return 0;
    std::vector<uint32_t> relations, ressources;
    parcours.TableRelationsCours().ListerRelationsDuCours(ANumeroCours, relations);
    for (uint32_t n : relations) {
        const TypeRelationCours& r = *parcours.TableRelationsCours().GetPointeurArticleExistant(n);
        // One common part of the two domains is enough to keep the resource.
        if (EstGenrePromotion(r.Genre) && !r.DomaineRelation.EstDisjoint(ADomaine))
            ressources.push_back(r.NumeroRessource);
    }
    return NumeroMatiereOuMatierePerso(AEstEleve, ANumeroRessource, ressources, c->NumeroMatiere);
}

uint32_t TRelationRessourceMatiere::NumeroMatiereOuMatierePersoDeCoursAnnule(
    bool AEstEleve, uint32_t ANumeroRessource, const TypeDomaine& ADomaine, uint32_t ANumeroAnnulationCours) {
    TBaseXiOV& base = FEleves.Parcours().Base();
    const TypeAnnulationCours* a = base.ObjetRequis<TXiAnnulationCours>()->GetPointeurArticle(
        ANumeroAnnulationCours, TModeArticleAbsent::Nul);
    if (!a) return 0;
    auto* relations = base.ObjetRequis<TXiRelationAnnulationCoursRessource>();
    std::vector<uint32_t> liste, ressources;
    // The list receives relation numbers, not resource numbers: each must go through the relation
    // table to reach its resource.
    relations->ListerRessourcesDeAnnulation(ANumeroAnnulationCours, liste);
    for (uint32_t n : liste) {
        const TypeRelationAnnulationCoursRessource& r = *relations->GetPointeurArticleExistant(n);
        // The genre comes from the resource itself here, where the course version reads it from
        // the relation, so a resource that no longer exists is skipped.
        const TypeRessource* res = FEleves.Parcours().TableRessources().GetPointeurArticle(
            r.NumeroRessource, TModeArticleAbsent::Nul);
        if (res && EstGenrePromotion(res->Genre) && !r.DomaineRelation.EstDisjoint(ADomaine))
            ressources.push_back(r.NumeroRessource);
    }
    return NumeroMatiereOuMatierePerso(AEstEleve, ANumeroRessource, ressources, a->NumeroMatiere);
}

uint32_t TRelationRessourceMatiere::NumeroMatiereOuMatierePerso(bool AEstEleve, uint32_t ANumeroRessource,
                                                                const std::vector<uint32_t>& ARessources,
                                                                uint32_t ANumeroMatiere) {
    // For a resource the list plays no part, and its own relation decides.
    if (!AEstEleve) return NumeroMatierePersoDeRessourceEtMatiere(ANumeroRessource, ANumeroMatiere, true);
    TXiRessource& table = FEleves.Parcours().TableRessources();
    bool trouve = false;
    uint32_t candidat = 0;
    for (uint32_t r : ARessources) {
        const TypeRessource* res = table.GetPointeurArticle(r, TModeArticleAbsent::Nul);
        // Callers may pass a list of their own, so existence and genre are tested again here.
        if (!res || !EstGenrePromotion(res->Genre)) continue;
        const bool membre = res->Genre == TypeGenreRessource::Classe
                                ? FEleves.EleveDansClasse(ANumeroRessource, r)
                                : FEleves.EleveDansPartie(ANumeroRessource, r);
        if (!membre) continue;
        // Passing True makes a resource without a personal subject answer with the plain subject,
        // which then counts as an answer that can differ from the others.
        const uint32_t perso = NumeroMatierePersoDeRessourceEtMatiere(r, ANumeroMatiere, true);
        // The first membership sets the candidate and later ones must agree with it. For subject
        // 12, class 3 giving 40 and option 7 giving 12 disagree; if 3 is the student's lowest
        // resource number, the result is 40. That lowest resource is taken among all the student's
        // memberships, so it need not be in ARessources.
        if (!trouve) {
            trouve = true;
            candidat = perso;
        } else if (perso != candidat) {
            // Different answers through different resources: the student's first one decides.
            return NumeroMatierePersoDeRessourceEtMatiere(FEleves.PremiereRessourceEleve(ANumeroRessource),
                                                          ANumeroMatiere, true);
        }
    }
    // A student who belongs to none of the resources sees the plain subject.
    return trouve ? candidat : ANumeroMatiere;
}

}  // namespace orv
