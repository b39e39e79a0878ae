// The course service's resources: the relations between courses and resources, the
// addition, removal and replacement of a resource in courses, and the parent rule that
// keeps a parent's relations the union of its children's, rank by rank.
#include <algorithm>
#include <set>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/ops/OperationUtilisateur.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

// A room resource whose room count is anything but 1 is a group. Only groups may have several
// relations with the same course, which is why the code below works with ranks.
bool EstGroupeDeSallesRelations(const TypeRessource& ARessource) {
    return ARessource.Genre == TypeGenreRessource::Salle && ARessource.NombreSalles != 1;
}

}  // namespace

// The order of this list matters: a relation's position in it is the rank that pairs a parent's
// relations with those of its children.
std::vector<uint32_t> TServiceCours::RelationsRessourceCours(uint32_t ANumeroRessource,
                                                             uint32_t ANumeroCours) const {
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsRessourceCours(ANumeroRessource, ANumeroCours, relations);
    return relations;
}

// Reads the relation by number, so it must run after an addition and before a deletion. Without
// AForce, nothing is marked for a course that is missing or not placed.
void TServiceCours::MarquerDomaineModifieRelation(uint32_t ANumeroRelation, bool AAjout, bool AForce) {
    const TypeRelationCours& r = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelation);
    const TypeCours* c =
        FCours->ArticleExiste(r.NumeroCours) ? FCours->GetPointeurArticleExistant(r.NumeroCours) : nullptr;
    if (AForce || (c && EstPlace(*c)))
        MettreAJourDomaineModifieParService(Appel(), *BaseOV(), r.NumeroRessource, AAjout, r.DomaineRelation);
}

void TServiceCours::CreerRelationCours(TNumero<TXiCours> ANumeroCours, TNumero<TXiRessource> ANumeroRessource,
                                       TypeDomaine ADomaine, bool ATesterSiRessourceProtegee,
                                       TNumero<TXiRelationCours>& ANumeroCree) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriode);
    DansTransaction([&] {
        if (ATesterSiRessourceProtegee &&
            TProtectionEleves(*FParcours).RessourceEstProtegee(ANumeroRessource))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        const TypeRessource& ressource = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
        // A second relation is refused for anything but a room group; the weeks of an existing
        // relation are to be changed through ModifierRelationCours instead.
        if (!EstGroupeDeSallesRelations(ressource) &&
            !RelationsRessourceCours(ANumeroRessource, ANumeroCours).empty())
            LeverRefus<TResultatBaseContexteIncorrect>();
        TypeRelationCours relation;
        FRelationsCours->InitialiserArticle(&relation);
        relation.NumeroCours = ANumeroCours;
        relation.NumeroRessource = ANumeroRessource;
        relation.Genre = ressource.Genre;
        // The requested weeks are clipped to what the course can use: weeks 1 to 5 on a course
        // held on 3 to 8 give 3 to 5. A mobile course may have no fixed weeks yet, so its
        // potential weeks serve instead.
        if (!c.CoursMobile)
            relation.DomaineRelation = ADomaine * c.DomaineCours;
        else
            relation.DomaineRelation = ADomaine * DomainePotentielDeReference(ANumeroCours);
        // With no week in common no relation is created and ANumeroCree keeps the value the caller
        // gave it, which is not an error.
        if (relation.DomaineRelation.EstVide()) return;
        ANumeroCree = FRelationsCours->AjouterArticle(relation);
        MarquerDomaineModifieRelation(ANumeroCree, true, false);
    });
}

// Replaces the relation's weeks rather than adding to them; a caller that wants to extend them
// must pass the union. A relation is not kept with no weeks: it is deleted instead.
void TServiceCours::ModifierRelationCours(TNumero<TXiRelationCours> ANumeroRelationCours,
                                          TypeDomaine ADomaine) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriode);
    DansTransaction([&] {
        ExigerDroitModifierCours();
        TypeRelationCours relation = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelationCours);
        const TypeCours c = *FCours->GetPointeurArticleExistant(relation.NumeroCours);
        FRessources->GetPointeurArticleExistant(relation.NumeroRessource);
        // For a mobile course the weeks are taken as given, without clipping to DomaineCours.
        const TypeDomaine domaine = c.CoursMobile ? ADomaine : ADomaine * c.DomaineCours;
        if (domaine.EstDisjoint(cDomainePlein)) {
            SupprimerRelationCours(ANumeroRelationCours, false);
        } else {
            relation.DomaineRelation = domaine;
            FRelationsCours->ModifierArticle(ANumeroRelationCours, relation);
        }
        // A change on a child is carried up to its parent. That update calls this method again on
        // the parent's relations, but their course is a CoursPere, so the condition is false there
        // and the recursion stops after one level.
        if (c.ParenteCours == TypeParenteCours::CoursFils)
            if (const uint32_t pere = CoursPereOuLuiMeme(relation.NumeroCours);
                pere != 0 && pere != relation.NumeroCours)
                MAJRelationsCoursPourPere(pere);
    });
}

// Only a missing course is tolerated (its relation is deleted all the same); any other
// failure, a child's matching relation included, rolls the deletion back and is raised.
void TServiceCours::SupprimerRelationCours(TNumero<TXiRelationCours> ANumeroRelationCours,
                                           bool AAussiLesFils) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriode);
    DansTransaction([&] {
        const TypeRelationCours relation = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelationCours);
        // Without its course there is no family to update and no placement to read, so the
        // relation goes with its reservations and nothing else is touched.
        if (!FCours->ArticleExiste(relation.NumeroCours)) {
            SupprimerRelationCoursAvecReservations(ANumeroRelationCours);
            return;
        }
        const TypeCours c = *FCours->GetPointeurArticleExistant(relation.NumeroCours);
        // Must come before the deletion, as it reads the relation. It is forced, so the weeks are
        // marked even if the course is not placed.
        MarquerDomaineModifieRelation(ANumeroRelationCours, false, true);
        // The children are handled while the parent's relation still exists, because its rank
        // among the parent's relations is what identifies theirs.
        if (c.ParenteCours == TypeParenteCours::CoursPere && AAussiLesFils)
            for (const uint32_t fils : CoursFils(relation.NumeroCours))
                SupprimerRelationFilsCorrespondante(fils, ANumeroRelationCours);
        SupprimerRelationCoursAvecReservations(ANumeroRelationCours);
        // Done after the deletion so that the family is judged on the relations that remain.
        TCompactageServiceCours(*this).MettreAJourCompactabiliteFamille(relation.NumeroCours);
    });
}

// Matches by rank, since parent and child relations have unrelated numbers. If the parent has
// relations 31 and 32 with a room group and the child has 45 and 46, deleting 32 (rank 1) deletes
// 46. A child with a single relation has nothing at that rank and is left alone.
void TServiceCours::SupprimerRelationFilsCorrespondante(uint32_t AFils, uint32_t ANumeroRelationPere) {
    const TypeRelationCours& relation = *FRelationsCours->GetPointeurArticleExistant(ANumeroRelationPere);
    const std::vector<uint32_t> duPere =
        RelationsRessourceCours(relation.NumeroRessource, relation.NumeroCours);
    const auto rang = size_t(std::find(duPere.begin(), duPere.end(), ANumeroRelationPere) - duPere.begin());
    const std::vector<uint32_t> duFils = RelationsRessourceCours(relation.NumeroRessource, AFils);
    if (rang < duFils.size()) SupprimerRelationCours(duFils[rang], false);
}

void TServiceCours::SupprimerRelationCoursPourRessource(TNumero<TXiCours> ANumeroCours,
                                                        TNumero<TXiRessource> ANumeroRessource) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriode);
    DansTransaction([&] {
        FCours->GetPointeurArticleExistant(ANumeroCours);
        FRessources->GetPointeurArticleExistant(ANumeroRessource);
        // The loop runs over a list built beforehand, so deleting does not disturb it. With false,
        // the children of a parent course keep their relations.
        for (const uint32_t r : RelationsRessourceCours(ANumeroRessource, ANumeroCours))
            SupprimerRelationCours(r, false);
    });
}

// Each week of ADomaine goes to the first relation with the group that lacks it; the
// weeks every relation already holds make one more relation: the relations stay nested.
void TServiceCours::AjouterGroupeDeSalles(TNumero<TXiCours> ANumeroCours,
                                          TNumero<TXiRessource> ANumeroGroupeDeSalles, TypeDomaine ADomaine) {
    // Say the group has relations on {1,2,3} and {1}, and {1,2,4} is added. The first becomes
    // {1,2,3,4} and leaves {1,2}; the second becomes {1,2} and leaves {1}; a third is created on
    // {1}. Each week of the request has gained one relation.
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::To_CoursAjoutRessource);
    DansTransaction([&] {
        const std::vector<uint32_t> relations = RelationsRessourceCours(ANumeroGroupeDeSalles, ANumeroCours);
        TNumero<TXiRelationCours> cree;
        if (relations.empty()) {
            CreerRelationCours(ANumeroCours, ANumeroGroupeDeSalles, ADomaine, true, cree);
        } else {
            FRessources->GetPointeurArticleExistant(ANumeroGroupeDeSalles);
            TypeDomaine reste = ADomaine;
            for (const uint32_t r : relations) {
                if (reste.EstDisjoint(cDomainePlein)) break;
                // A copy of the weeks before the change: the remainder computed after the write
                // needs the old value, as the updated relation would appear to have held every
                // requested week.
                const TypeDomaine semaines = FRelationsCours->GetPointeurArticleExistant(r)->DomaineRelation;
                ModifierRelationCours(r, semaines + reste);
                reste = semaines * reste;
            }
            if (!reste.EstDisjoint(cDomainePlein))
                CreerRelationCours(ANumeroCours, ANumeroGroupeDeSalles, reste, true, cree);
        }
        Journaliser(TypeOperationUtilisateur::To_CoursAjoutRessource, ANumeroCours);
    });
}

// ---------------------------------------------------------------------------
// The parent rule

void TServiceCours::MAJRelationsCoursPourPere(TNumero<TXiCours> ANumeroCours) {
    // The update starts from the children, so it makes no sense for a simple course or a child and
    // is refused.
    if (!FCours->EstCoursPere(ANumeroCours)) LeverRefus<TResultatBaseContexteIncorrect>();
    // The parent's own resources too, so that one no child uses any more leaves it.
    std::set<uint32_t> ressources;
    auto* requetes = BaseOV()->ObjetRequis<TRequetesCours>();
    TCardinalDynArray liste;
    requetes->GetRessourcesDuCours(ANumeroCours, liste);
    ressources.insert(liste.begin(), liste.end());
    for (const uint32_t fils : CoursFils(ANumeroCours)) {
        requetes->GetRessourcesDuCours(fils, liste);
        ressources.insert(liste.begin(), liste.end());
    }
    // The set holds each resource once, however many children share it, so its ranks are computed
    // a single time.
    for (const uint32_t r : ressources) MAJRelationPereRessource(ANumeroCours, r);
}

// The parent's relation at rank k receives the union of the children's relations at rank k. If one
// child has {1,2} then {1}, and another has {3}, the parent gets {1,2,3} at rank 0 and {1} at rank
// 1. Relations are clipped when written, so the weeks of a parent that is not mobile must already
// be up to date.
void TServiceCours::MAJRelationPereRessource(uint32_t ANumeroPere, uint32_t ANumeroRessource) {
    const TCardinalDynArray fils = CoursFils(ANumeroPere);
    std::vector<std::vector<uint32_t>> relationsFils;
    size_t rangs = 0;
    for (const uint32_t f : fils) {
        relationsFils.push_back(RelationsRessourceCours(ANumeroRessource, f));
        rangs = std::max(rangs, relationsFils.back().size());
    }
    // Ranks are those before the change: a relation emptied here does not shift the others.
    const std::vector<uint32_t> duPere = RelationsRessourceCours(ANumeroRessource, ANumeroPere);
    // Goes as far as the longer of the two sides, so that the parent's surplus relations are
    // visited as well. At those ranks the union is empty and ModifierRelationCours deletes them.
    for (size_t k = 0; k < std::max(rangs, duPere.size()); ++k) {
        TypeDomaine union_;
        for (const std::vector<uint32_t>& rel : relationsFils)
            if (k < rel.size())
                union_ = union_ + FRelationsCours->GetPointeurArticleExistant(rel[k])->DomaineRelation;
        if (k < duPere.size()) {
            // Writes only on a difference, so a parent that is already right is left untouched.
            if (FRelationsCours->GetPointeurArticleExistant(duPere[k])->DomaineRelation != union_)
                ModifierRelationCours(duPere[k], union_);
        } else if (!union_.EstDisjoint(cDomainePlein)) {
            TNumero<TXiRelationCours> cree;
            CreerRelationCours(ANumeroPere, ANumeroRessource, union_, true, cree);
        } else {
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Adding, removing and replacing resources

void TServiceCours::ModifierDomaineRessourceCours(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                  const TypeParamModifDomaineRessource& AParam) {
    // On a parent the change is applied to its children, and the parent's own relations are then
    // derived from theirs. On a child the parent is updated in the same way, so both entry points
    // end with the parent rule restored.
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource);
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // A course where nothing is left to change keeps its relations: the caller's
    // addition or removal simply changes nothing there.
    if (c.ParenteCours == TypeParenteCours::CoursPere)
        for (const uint32_t f : CoursFils(ANumeroCours))
            ModifierDomaineRessourceCourant(f, ANumeroRessource, AParam);
    else
        ModifierDomaineRessourceCourant(ANumeroCours, ANumeroRessource, AParam);
    if (c.ParenteCours != TypeParenteCours::CoursSimple)
        if (const uint32_t pere = CoursPereOuLuiMeme(ANumeroCours); pere != 0 && FCours->EstCoursPere(pere)) {
            const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ANumeroRessource)->Genre;
            // For a group, the relations of the whole family are recomputed. For another kind, the
            // resource alone is enough, plus the groups holding it when it is a class, TD or
            // option.
            if (genre == TypeGenreRessource::Groupe) {
                MAJRelationsCoursPourPere(pere);
            } else {
                MAJRelationPereRessource(pere, ANumeroRessource);
                // The groups holding a class, TD or option follow it on the parent.
                if (genre == TypeGenreRessource::Classe || genre == TypeGenreRessource::TD ||
                    genre == TypeGenreRessource::Option) {
                    std::vector<uint32_t> groupes;
                    {
                        // The traversal moves the shared FParcours, whose position is put back at
                        // the end of this block. The groups are collected first and treated
                        // afterwards, because creating a parent relation uses FParcours too.
                        TParcoursPlanning::TSauvegarde sauvegarde(*FParcours);
                        FParcours->ParcourirGroupesDeRessource(
                            genre, ANumeroRessource,
                            [&](TParcoursPlanning& AParcours, void*) {
                                groupes.push_back(AParcours.RessourceCourante());
                                return false;
                            },
                            nullptr);
                    }
                    for (const uint32_t g : groupes) MAJRelationPereRessource(pere, g);
                }
            }
        }
    // The number that compaction returns is not passed on. Callers that need it suspend compaction
    // around this call and compact themselves afterwards.
    CompacterSiActif(ANumeroCours);
}

// Unlike AjouterGroupeDeSalles, this goes through ModifierDomaineRessourceCours, so an addition on
// a parent reaches its children and an addition on a child reaches its parent.
void TServiceCours::AjouterRessource(TNumero<TXiCours> ANumeroCours, TNumero<TXiRessource> ANumeroRessource,
                                     TypeDomaine ADomaineAAjouter, bool AAffectationPartielle) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::To_CoursAjoutRessource);
    DansTransaction([&] {
        ExigerDroitModifierCours();
        FCours->GetPointeurArticleExistant(ANumeroCours);
        const TypeRessource& ressource = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
        if (TProtectionEleves(*FParcours).RessourceEstProtegee(ANumeroRessource))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        const TypeDomaine present =
            FRelationsCours->DomaineRelationsRessourceCours(ANumeroRessource, ANumeroCours);
        const TypeDomaine commun = present * ADomaineAAjouter;
        // Refused when the resource already covers the whole request. If it is present on weeks 1
        // to 10, asking for 2 and 3 is refused while asking for 9 to 11 goes on. Resources of kind
        // Groupe are exempt, and an empty request is not refused here.
        if (!commun.EstDisjoint(cDomainePlein) && commun == (ADomaineAAjouter * cDomainePlein) &&
            ressource.Genre != TypeGenreRessource::Groupe)
            LeverRefus<TResultatBaseModificationElementImpossible>();
        TypeParamModifDomaineRessource param;
        // Locked weeks are removed and the rest is clipped to the course's potential: a request
        // for 1 to 6 with 1 and 2 locked and a potential of 2 to 5 adds 3 to 5.
        param.DRCAAjouter =
            (ADomaineAAjouter - SemainesVerrouillees()) * DomainePotentielDeReference(ANumeroCours);
        param.CreerSiInexistante = true;
        param.AffecterPartiellement = AAffectationPartielle;
        ModifierDomaineRessourceCours(ANumeroCours, ANumeroRessource, param);
        Journaliser(TypeOperationUtilisateur::To_CoursAjoutRessource, ANumeroCours);
    });
}

void TServiceCours::SoustraireRessource(TNumero<TXiCours> ANumeroCours,
                                        TNumero<TXiRessource> ANumeroRessource,
                                        TypeDomaine ADomaineASoustraire, TypeDomaine ADomaineTraitement,
                                        bool ARemplacementRess) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursRetraitRessources);
    DansTransaction([&] {
        ExigerDroitModifierCours();
        FCours->GetPointeurArticleExistant(ANumeroCours);
        FRessources->GetPointeurArticleExistant(ANumeroRessource);
        if (TProtectionEleves(*FParcours).RessourceEstProtegee(ANumeroRessource))
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        TypeParamModifDomaineRessource param;
        // A week is removed only if it lies in the weeks to subtract, in the course's potential
        // and in the weeks being treated; the three are intersected.
        param.DRCAEnlever =
            ADomaineASoustraire * DomainePotentielDeReference(ANumeroCours) * ADomaineTraitement;
        param.RemplacementRessource = ARemplacementRess;
        ModifierDomaineRessourceCours(ANumeroCours, ANumeroRessource, param);
        Journaliser(TypeOperationUtilisateur::TO_CoursRetraitRessources, ANumeroCours);
    });
}

// Starts from ADomaine and takes away the weeks in which the resource attends another placed
// course at an overlapping time. A course that is not placed cannot clash, so it gets ADomaine
// back unchanged.
TypeDomaine TServiceCours::DomaineLibreRessource(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                                 TypeDomaine ADomaine) const {
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (!EstPlace(c)) return ADomaine;
    TypeDomaine libre = ADomaine;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDeRessource(ANumeroRessource, relations);
    for (const uint32_t r : relations) {
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
        if (rel.NumeroCours == ANumeroCours || !FCours->ArticleExiste(rel.NumeroCours)) continue;
        const TypeCours& autre = *FCours->GetPointeurArticleExistant(rel.NumeroCours);
        // Parents are passed over because their children hold the actual places; unplaced courses
        // occupy no time.
        if (!EstPlace(autre) || autre.ParenteCours == TypeParenteCours::CoursPere) continue;
        // Each course covers its place up to, but not including, place plus duration. A course at
        // 10 lasting 2 clashes with one at 11 but not with one at 12.
        const bool chevauche = autre.Place < c.Place + c.Duree && c.Place < autre.Place + autre.Duree;
        // Only weeks when the other course takes place with this resource are lost, so a clash in
        // time on different weeks costs nothing.
        if (chevauche) libre = libre - (rel.DomaineRelation * autre.DomaineCours);
    }
    return libre;
}

// Zero as the old resource means a plain addition and zero as the new one a plain removal. The
// method opens no transaction although it removes before it adds: it must be called inside one, as
// both callers do, so that a later refusal restores the old resource.
void TServiceCours::RemplacerRessourceCours(uint32_t ANumeroCours, uint32_t AAncienne, uint32_t ANouvelle,
                                            bool APartielle, TypeDomaine ADomaine, bool ARemplacement) {
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // A new resource must be given to the children one by one, since availability depends on each
    // one's place. A removal is accepted on a parent and spreads to its children.
    if (ANouvelle != 0 && c.ParenteCours == TypeParenteCours::CoursPere)
        LeverRefus<TResultatBaseContexteIncorrect>();
    // Full by default, so that a plain addition is not restricted by an old resource.
    TypeDomaine semainesAncienne = cDomainePlein;
    if (AAncienne != 0) {
        const std::vector<uint32_t> relations = RelationsRessourceCours(AAncienne, ANumeroCours);
        if (relations.empty()) LeverRefus<TResultatBaseModificationElementImpossible>();
        semainesAncienne = FRelationsCours->GetPointeurArticleExistant(relations.front())->DomaineRelation;
    }
    const TypeDomaine potentiel = DomainePotentielDeReference(ANumeroCours);
    // With ADomaine on 1 to 10, a potential of 1 to 8 and the old resource on 5 to 12, the
    // exchange covers weeks 5 to 8.
    const TypeDomaine semaines = ADomaine * potentiel * semainesAncienne;
    bool ajouter = false;
    if (ANouvelle != 0) {
        FRessources->GetPointeurArticleExistant(ANouvelle);
        // Free: the resource can attend the course in those weeks (its other courses, its
        // availabilities, a room group's rooms).
        const TypeDomaine libres = DomaineAjoutRessourcePossible(ANumeroCours, ANouvelle, semaines);
        // The new resource must be free in the whole exchange, or in at least one week when a
        // partial assignment is allowed. For weeks 5 to 8 with only 5 and 6 free, the exchange is
        // refused unless APartielle is set.
        ajouter = libres == semaines || (APartielle && !libres.EstVide());
        // Never leave the course without the old resource when the new one cannot come.
        if (!ajouter) LeverRefus<TResultatBaseModificationElementImpossible>();
    }
    // The last resource of a course is never taken away: its removal would be dropped.
    if (AAncienne != 0 && ANouvelle == 0 && !ARemplacement &&
        FParcours->NombreRessourcesDuCours(ANumeroCours) <= 1 &&
        (semainesAncienne * potentiel - semaines).EstVide())
        LeverRefus<TResultatBaseModificationElementImpossible>();
    // The old resource leaves first, once the refusals that can be foreseen have been ruled out.
    // The count that follows checks the actual result of a removal, as opposed to the forecast
    // made above.
    if (AAncienne != 0) SoustraireRessource(ANumeroCours, AAncienne, semaines, ADomaine, ARemplacement);
    if (ANouvelle == 0 && !ARemplacement && FParcours->NombreRessourcesDuCours(ANumeroCours) == 0)
        LeverRefus<TResultatBaseModificationElementImpossible>();
    if (ajouter) AjouterRessource(ANumeroCours, ANouvelle, semaines, APartielle);
}

// Each course has its own transaction, so a refusal on one leaves the others done. Failures go to
// the collector, and the courses are compacted only after the loop.
void TServiceCours::RemplacerRessources(uint32_t AAncienne, uint32_t ANouvelle, bool APartielle,
                                        TypeDomaine ADomaine, TCardinalDynArray& AResultat,
                                        const TCardinalDynArray& ACours,
                                        IEditionResultatOperationTableau* ACollecteur,
                                        TypeOptionOperationTableau AOption) {
    const TypeOperationUtilisateur type = AAncienne == 0 ? TypeOperationUtilisateur::To_CoursAjoutRessource
                                          : ANouvelle != 0
                                              ? TypeOperationUtilisateur::TO_CoursRemplacementRessources
                                              : TypeOperationUtilisateur::TO_CoursRetraitRessources;
    const auto operation = EnregistrerOperation(type);
    {
        // Compacting during the loop could change or remove courses still waiting in ACours. The
        // enclosing block ends the suspension before the compaction below, which would otherwise
        // have no effect.
        TSuspensionCompactageCours suspension(*BaseOV());
        for (const uint32_t x : ACours) {
            try {
                DansTransaction([&] {
                    RemplacerRessourceCours(x, AAncienne, ANouvelle, APartielle, ADomaine, ANouvelle != 0);
                });
                if (ACollecteur) ACollecteur->AjouterSucces();
            } catch (const Exception& e) {
                // A refusal coming from the collector itself stops the whole run; other exceptions
                // are recorded against the course and the loop continues.
                if (EstRefusDuCollecteur(e, ACollecteur)) throw;
                if (ACollecteur) ACollecteur->AjouterExceptionArticle(e, x, AOption);
            }
        }
    }
    AResultat.clear();
    // Courses that earlier compactions have removed are skipped, and a number is kept once: if 3
    // and 4 both compact into 3, the result is just 3.
    for (const uint32_t x : ACours)
        if (FCours->ArticleExiste(x))
            if (const uint32_t compacte = CompacterSiActif(x); !AResultat.contains(compacte))
                AResultat.append(compacte);
}

Ref<IResultat> TServiceCours::RemplacerRessourcesPourTableau(
    const TTableauNumeros<TXiCours>& ATableauCoursSource, TTableauNumeros<TXiCours>& ATableauCoursDest,
    TNumero<TXiRessource> ANumeroAncienneRessource,
    const TTableauNumeros<TXiRessource>& ATableauNouvellesRessources, TypeDomaine ADomaineTraitement,
    bool AAffectationPartielle, TypeOptionOperationTableau AOption) {
    ATableauCoursDest.clear();
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(true, collecteur);
    collecteur->SetTable(FCours);
    // An empty list of new resources means a removal, expressed by passing 0 as the new resource.
    if (ATableauNouvellesRessources.isEmpty())
        RemplacerRessources(ANumeroAncienneRessource, 0, AAffectationPartielle, ADomaineTraitement,
                            ATableauCoursDest, ATableauCoursSource, collecteur.get(), AOption);
    for (const uint32_t nouvelle : ATableauNouvellesRessources)
        RemplacerRessources(ANumeroAncienneRessource, nouvelle, AAffectationPartielle, ADomaineTraitement,
                            ATableauCoursDest, ATableauCoursSource, collecteur.get(), AOption);
    // Keeps only courses that still exist, because compaction may have removed some after their
    // number was noted.
    TCardinalDynArray existants;
    for (const uint32_t n : ATableauCoursDest)
        if (FCours->ArticleExiste(n)) existants.append(n);
    ATableauCoursDest = existants;
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// The old resource is removed, the course is moved, and the new resource is then added to the
// course the move designates. In this order the new resource's availability is judged at the new
// place, not the former one.
Ref<IResultat> TServiceCours::RemplacerRessourcesEtModifierPlace(
    TNumero<TXiCours> ANumeroCours, TNumero<TXiCours>& ACoursDest, TNumero<TXiRessource> AAncienneRessource,
    TNumero<TXiRessource> ANouvellesRessources, TypeDomaine ADomaineTraitement, int32_t APlace,
    bool APlacementSurJourFerie, bool ALeVerrouillageEstActif) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursRemplRessourcesPlacement);
    TNumero<TXiCours> place = ANumeroCours;
    DansTransaction([&] {
        // Lives inside the transaction's body, so compaction is held back between the three steps
        // and is active again for the call after them.
        TSuspensionCompactageCours suspension(*BaseOV());
        ExigerDroitModifierCours();
        const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        // Limits the operation to weeks the course actually has, without the locked ones: a course
        // on 1 to 10, treated on 5 to 12 with 5 locked, is changed on 6 to 10.
        const TypeDomaine semaines = c.DomaineCours * ADomaineTraitement - SemainesVerrouillees();
        // The last argument tells the removal that a replacement will follow, which lifts the
        // refusal to leave the course without any resource between the two steps.
        if (AAncienneRessource != 0)
            RemplacerRessourceCours(ANumeroCours, AAncienneRessource, 0, false, semaines,
                                    ANouvellesRessources != 0);
        TNumero<TXiCours> horsPlacement;
        // The caller's choice on public holidays is honoured.
        ModifierPlaceSurDomaine(ANumeroCours, place, horsPlacement, APlace, TypeEtatCours::Pose, semaines,
                                false, false, APlacementSurJourFerie, ALeVerrouillageEstActif,
                                ADomaineTraitement, cDomaineVide, false);
        if (ANouvellesRessources != 0 && place != 0)
            RemplacerRessourceCours(place, 0, ANouvellesRessources, false, semaines, false);
    });
    // Falls back on the original course if the move gave no number. The returned number is the one
    // after compaction, which may differ from both.
    ACoursDest = CompacterSiActif(place != 0 ? uint32_t(place) : uint32_t(ANumeroCours));
    return nullptr;
}

}  // namespace orv
