/*
 * Follows the relation tables of the planning base from a current course or resource and hands
 * each hit to a callback through the cursors in FCurseurs. A walk takes a TSauvegarde, gathers
 * relation numbers, then sets the cursors before each call; a callback that answers true stops the
 * walk, and that answer is returned. The listing and counting methods mostly reuse these walks or
 * the same table queries. Methods named PositionnerSur, and one RelationEntreRessources overload,
 * take no TSauvegarde because the cursor they move is their result. Several merges need the
 * relations of one resource or course to be adjacent in the lists the tables give.
 */
#include "placement/ops/Parcours.h"

#include <algorithm>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesElevesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// True when the two domains have at least one week in common. An empty domain meets nothing, which
// is why callers that want relations without weeks must handle them apart.
bool ParcoursSeRencontrent(TypeDomaine A, TypeDomaine B) {
    return !A.EstDisjoint(B);
}

}  // namespace

// Looks up the tables and query objects once for the life of the walker. FAppel is left empty
// here, so Appel falls back on ContexteEnCours.
TParcoursPlanning::TParcoursPlanning(TBaseXiOV& ABase)
    : FBase(ABase),
      FCours(ABase.ObjetRequis<TXiCours>()),
      FRessources(ABase.ObjetRequis<TXiRessource>()),
      FRelationsCours(ABase.ObjetRequis<TXiRelationCours>()),
      FRelationsRessources(ABase.ObjetRequis<TXiRelationRessources>()),
      FRelationsParente(ABase.ObjetRequis<TXiRelationParenteCours>()),
      FLiensPartie(ABase.ObjetRequis<TXiLiensPartie>()),
      FRelationsPartition(ABase.ObjetRequis<TXiRelationRessourcePartition>()),
      FRequetesSalles(ABase.ObjetRequis<TRequetesSalles>()),
      FRequetesRessources(ABase.ObjetRequis<TRequetesRessources>()) {}

// The lambda keeps a reference to AAppel, not a copy: the context must outlive this walker.
TParcoursPlanning::TParcoursPlanning(TBaseXiOV& ABase, const TContexteAppel& AAppel)
    : TParcoursPlanning(ABase, [&AAppel]() -> const TContexteAppel& { return AAppel; }) {}

// The function is stored and run again at each Appel, so the context it answers may differ from
// one call to the next. It is set after the delegated constructor, which does not use it.
TParcoursPlanning::TParcoursPlanning(TBaseXiOV& ABase, std::function<const TContexteAppel&()> AAppel)
    : TParcoursPlanning(ABase) {
    FAppel = std::move(AAppel);
}

const TContexteAppel& TParcoursPlanning::Appel() const {
    return FAppel ? FAppel() : ContexteEnCours();
}

// A number without an article answers false, so callers may pass a resource number they have not
// checked.
bool TParcoursPlanning::EstMultiSalle(uint32_t ARessource) const {
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    return r && TRequetesSalles::EstGroupeDeSalles(*r);
}

// For a part this is the number that PartiesLieesDeRessource compares with a class; callers take 0
// as no reference.
uint32_t TParcoursPlanning::RessourceDeRattachement(uint32_t ARessource) const {
    return FRequetesRessources->RessourceDeReference(ARessource);
}

// --- courses ---

void TParcoursPlanning::RelationsQualifieesDeRessource(uint32_t ARessource, TypeDomaine ADomaine,
                                                       bool ASansFiltre, bool AAccepterVide,
                                                       bool ASansRegroupement, bool AAvecEleve,
                                                       uint32_t ANumeroEleve,
                                                       std::vector<TypeRelationRetenue>& AResultat) {
    // Works in two passes: first one raw entry per relation, or per course for a multi-room, then
    // the filter on those entries. Merging has to come first so that the filter judges the united
    // weeks of a multi-room and not each relation alone. Whatever AResultat held before is
    // dropped.
    AResultat.clear();
    // With a filter on and empty relations refused, an asked domain without any week of
    // cDomainePlein can retain nothing. When AAccepterVide is true the scan must go on, since
    // relations without weeks are kept whatever ADomaine is.
    if (!ASansFiltre && !AAccepterVide && (ADomaine * cDomainePlein).EstVide()) return;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDeRessource(ARessource, relations);
    // Only a multi-room is merged; another resource with two relations to one course gives two
    // entries, and so two calls in a walk.
    const bool regrouper = !ASansRegroupement && EstMultiSalle(ARessource);
    TRequetesElevesCours* eleves = AAvecEleve ? FBase.ObjetRequis<TRequetesElevesCours>() : nullptr;

    std::vector<TypeRelationRetenue> brutes;
    for (uint32_t n : relations) {
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(n);
        TypeDomaine domaine = rel.DomaineRelation * cDomainePlein;
        if (eleves) {
            TypeDomaine suivi;
            // The relation's weeks are narrowed to those given for this student in the course. A
            // student with no week there leaves the domain empty, so the relation then survives
            // only under AAccepterVide or ASansFiltre.
            eleves->GetDomaineEleveDansCours(ANumeroEleve, ARessource, rel.NumeroCours, suivi);
            domaine = domaine * suivi;
        }
        // Comparing with the last entry alone is enough only while the relations of one course
        // follow each other in the list. Example: relations 12 (weeks 1 to 10) and 15 (weeks 5 to
        // 20) of a room group to the same course become one entry with relation 15 and weeks 1 to
        // 20.
        if (regrouper && !brutes.empty() && brutes.back().Cours == rel.NumeroCours) {
            brutes.back().Relation = n;
            brutes.back().Domaine = brutes.back().Domaine + domaine;
        } else {
            brutes.push_back({n, rel.NumeroCours, ARessource, domaine});
        }
    }
    for (const TypeRelationRetenue& r : brutes) {
        // A relation whose course has no article is dropped even under ASansFiltre, so later code
        // can read the course of a retained entry without testing it.
        const TypeCours* cours = FCours->GetPointeurArticle(r.Cours, TModeArticleAbsent::Nul);
        if (!cours) continue;
        bool retenue;
        // The relation, the asked domain and the course's potential domain must share one same
        // week; meeting two by two is not enough. Example: relation weeks 1 and 2, asked weeks 2
        // and 3, potential weeks 1 and 3: each pair has a common week, but 2 is not a potential
        // week, so the relation is left out.
        if (ASansFiltre)
            retenue = true;
        else if (r.Domaine.EstVide())
            retenue = AAccepterVide;
        else
            retenue = ParcoursSeRencontrent(r.Domaine * ADomaine, cours->DomainePotentiel);
        if (retenue) AResultat.push_back(r);
    }
}

bool TParcoursPlanning::AppelerSurRelations(const std::vector<TypeRelationRetenue>& ARelations,
                                            const TRappelParcours& AFonction, void* ADonnees) {
    // Stays false for an empty list. The three cursors are set again before each call, so a
    // callback may move them without disturbing the next turn. No TSauvegarde is taken here: the
    // calling walk has to hold one.
    bool resultat = false;
    for (const TypeRelationRetenue& r : ARelations) {
        FCurseurs.Ressource = r.Ressource;
        FCurseurs.RelationCours = r.Relation;
        FCurseurs.Cours = r.Cours;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

bool TParcoursPlanning::ParcourirCoursDeRessource(const TRappelParcours& AFonction, void* ADonnees,
                                                  TypeDomaine ADomaine, bool ASansFiltre, bool AAccepterVide,
                                                  bool ASansRegroupement) {
    // Taken before any cursor moves. The relations of the current resource are all gathered before
    // the first call, so relations the callback adds are not visited.
    TSauvegarde sauvegarde(*this);
    std::vector<TypeRelationRetenue> relations;
    RelationsQualifieesDeRessource(FCurseurs.Ressource, ADomaine, ASansFiltre, AAccepterVide,
                                   ASansRegroupement, false, 0, relations);
    return AppelerSurRelations(relations, AFonction, ADonnees);
}

bool TParcoursPlanning::ParcourirCoursDesRessources(const std::vector<uint32_t>& ARessources,
                                                    TypeDomaine ADomaine, void* ADonnees,
                                                    const TRappelParcours& AFonction) {
    // Each resource's list is built when its turn comes, after the calls made for the earlier
    // ones, so it reflects what those callbacks changed. A course shared by two of the resources
    // is visited once for each of them. Relations without weeks are refused and multi-rooms are
    // merged.
    TSauvegarde sauvegarde(*this);
    bool resultat = false;
    for (uint32_t r : ARessources) {
        // Numbers without an article are passed over and do not end the walk.
        if (!FRessources->ArticleExiste(r)) continue;
        std::vector<TypeRelationRetenue> relations;
        RelationsQualifieesDeRessource(r, ADomaine, false, false, false, false, 0, relations);
        if (relations.empty()) continue;
        resultat = AppelerSurRelations(relations, AFonction, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

bool TParcoursPlanning::ParcourirCoursDuGroupeDeSalles(const TRappelParcours& AFonction, void* ADonnees,
                                                       TypeDomaine ADomaine, bool ASansFiltre,
                                                       bool AAccepterVide, bool ASansRegroupement) {
    TSauvegarde sauvegarde(*this);
    // Read before the walk starts, because the Ressource cursor is moved to each room in turn.
    const uint32_t groupe = FCurseurs.Ressource;
    TypeEnsembleCardinal salles;
    FRequetesSalles->SallesDuGroupe(groupe, salles);
    std::vector<uint32_t> liste;
    for (uint32_t s : salles) liste.push_back(s);
    // The group's own relations count as well as those of its rooms. Sorting and removing
    // duplicates gives ascending numbers and a single visit even if the group is already in the
    // set: group 40 with rooms 41 and 38 is walked as 38, 40, 41. A course that uses two of these
    // rooms is still visited for each.
    liste.push_back(groupe);
    std::sort(liste.begin(), liste.end());
    liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
    bool resultat = false;
    for (uint32_t salle : liste) {
        std::vector<TypeRelationRetenue> relations;
        RelationsQualifieesDeRessource(salle, ADomaine, ASansFiltre, AAccepterVide, ASansRegroupement, false,
                                       0, relations);
        if (relations.empty()) continue;
        resultat = AppelerSurRelations(relations, AFonction, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

std::vector<uint32_t> TParcoursPlanning::ListerCoursDeRessource(uint32_t ANumeroRessource,
                                                                TypeDomaine ADomaine, bool ASansFiltre,
                                                                bool AAccepterVide, bool ASansRegroupement,
                                                                bool AAvecEleve, uint32_t ANumeroEleve,
                                                                bool ASeulementPlaces) {
    // Works from the number it is given and moves no cursor. A course may appear more than once in
    // the answer when the resource has several relations to it that are not merged.
    std::vector<TypeRelationRetenue> relations;
    RelationsQualifieesDeRessource(ANumeroRessource, ADomaine, ASansFiltre, AAccepterVide, ASansRegroupement,
                                   AAvecEleve, ANumeroEleve, relations);
    const int32_t indefinie = FBase.ObjetRequis<TParametresTemps>()->PlaceIndefinie();
    std::vector<uint32_t> resultat;
    for (const TypeRelationRetenue& r : relations) {
        // A course whose Place equals PlaceIndefinie counts as not placed. Its article needs no
        // test, as relations to absent courses have already been dropped.
        if (ASeulementPlaces && FCours->GetPointeurArticleExistant(r.Cours)->Place == indefinie) continue;
        resultat.push_back(r.Cours);
    }
    return resultat;
}

// --- resources of a course ---

bool TParcoursPlanning::ParcourirRessourcesDuCours(const TRappelParcours& AFonction, void* ADonnees,
                                                   TypeDomaine ADomaine, bool ASansFiltre,
                                                   bool ASansRegroupement) {
    // Starts from the current course. Relations are filtered one by one and then merged, the
    // reverse of the order used for the courses of a resource, so a relation outside the domain
    // neither opens an entry nor becomes its last relation.
    TSauvegarde sauvegarde(*this);
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(FCurseurs.Cours, relations);
    std::vector<TypeRelationRetenue> retenues;
    for (uint32_t n : relations) {
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(n);
        if (!ASansFiltre && !ParcoursSeRencontrent(rel.DomaineRelation, ADomaine)) continue;
        // Consecutive relations of one multi-room give a single call, with the cursor on the last
        // one that passed the filter. Example: relations 5, 6 and 7 of the same room group, with 7
        // outside the domain, give one call on relation 6.
        if (!ASansRegroupement && !retenues.empty() && retenues.back().Ressource == rel.NumeroRessource &&
            EstMultiSalle(rel.NumeroRessource)) {
            retenues.back().Relation = n;
            continue;
        }
        retenues.push_back({n, rel.NumeroCours, rel.NumeroRessource, rel.DomaineRelation});
    }
    return AppelerSurRelations(retenues, AFonction, ADonnees);
}

bool TParcoursPlanning::ParcourirRessourcesDuCoursDeGenre(TypeGenreRessource AGenre,
                                                          const TRappelParcours& AFonction, void* ADonnees,
                                                          TypeDomaine ADomaine, bool ASansFiltre) {
    TSauvegarde sauvegarde(*this);
    // Kept in a local so that the cursor can be put back on the same course before each call, even
    // if the callback moved it.
    const uint32_t cours = FCurseurs.Cours;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCoursParGenre(cours, AGenre, relations);
    bool resultat = false;
    for (size_t i = 0; i < relations.size(); ++i) {
        // The numbers were listed before the first call but each article is read at its turn and
        // used without a null test, so a callback must leave the relations still ahead in place.
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(relations[i]);
        if (!ASansFiltre && !ParcoursSeRencontrent(rel.DomaineRelation, ADomaine)) continue;
        // a multi-room's run counts once: skip to its last relation
        size_t j = i;
        // Only the relation that opens the run is tested against the domain. Example: for
        // relations 5, 6 and 7 of one multi-room with 5 outside the domain, 5 is passed over, 6
        // opens the run and the call is made on 7.
        if (EstMultiSalle(rel.NumeroRessource))
            while (j + 1 < relations.size() &&
                   FRelationsCours->GetPointeurArticleExistant(relations[j + 1])->NumeroRessource ==
                       rel.NumeroRessource)
                ++j;
        FCurseurs.RelationCours = relations[j];
        FCurseurs.Ressource = rel.NumeroRessource;
        FCurseurs.Cours = cours;
        i = j;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

int32_t TParcoursPlanning::NombreRessourcesDuCours(uint32_t ANumeroCours) {
    // Counts relations, not distinct resources: a resource tied to the course by two relations
    // counts twice, and neither the weeks nor the grouping of multi-rooms is considered.
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    return int32_t(relations.size());
}

int32_t TParcoursPlanning::NombrePromotionsDuCours(uint32_t ANumeroCours) {
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    // The genre is read from the relation itself, so the resource is not looked up. As with the
    // count of resources, two relations of one class count twice.
    return int32_t(std::count_if(relations.begin(), relations.end(), [this](uint32_t n) {
        return EstGenrePromotion(FRelationsCours->GetPointeurArticleExistant(n)->Genre);
    }));
}

int32_t TParcoursPlanning::NombreRessourcesPresentesDuCours() {
    const TypeCours* cours = FCours->GetPointeurArticle(FCurseurs.Cours, TModeArticleAbsent::Nul);
    if (!cours) return 0;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(FCurseurs.Cours, relations);
    int32_t n = 0;
    for (uint32_t r : relations) {
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
        // Groups are not counted as present. RessourcePresenteDansCours leaves them out too, so
        // keep the two in step.
        if (rel.Genre == TypeGenreRessource::Groupe) continue;
        // A mobile course counts its relations whatever their weeks. Otherwise the weeks must meet
        // those of the course: a relation on weeks 1 to 10 does not count for a course held in
        // week 12.
        if (cours->CoursMobile || ParcoursSeRencontrent(rel.DomaineRelation, cours->DomaineCours)) ++n;
    }
    return n;
}

bool TParcoursPlanning::RessourcePresenteDansCours(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                                   TypeDomaine ADomaine, bool AAvecDomaineCours) {
    const TypeRessource* ressource =
        FRessources->GetPointeurArticle(ANumeroRessource, TModeArticleAbsent::Nul);
    const TypeCours* cours = FCours->GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    // A missing resource, a missing course and a group all answer false, even when the group has a
    // relation to the course.
    if (!ressource || !cours || ressource->Genre == TypeGenreRessource::Groupe) return false;
    TypeDomaine filtre = ADomaine;
    // The course's own weeks narrow the filter only when its state says it is placed; for another
    // state ADomaine alone decides, even with AAvecDomaineCours.
    if (AAvecDomaineCours && EtatCoursPlace(cours->Etat)) filtre = filtre * cours->DomaineCours;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsRessourceCours(ANumeroRessource, ANumeroCours, relations);
    for (uint32_t r : relations)
        if (ParcoursSeRencontrent(FRelationsCours->GetPointeurArticleExistant(r)->DomaineRelation, filtre))
            return true;
    return false;
}

uint32_t TParcoursPlanning::PremiereRelationRessourceCours(uint32_t ANumeroRessource, uint32_t ANumeroCours) {
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsRessourceCours(ANumeroRessource, ANumeroCours, relations);
    // The first in the order the table lists them; 0 means the resource has no relation to the
    // course.
    return relations.empty() ? 0 : relations.front();
}

TypeDomaine TParcoursPlanning::DomainePresenceRessourceDansCours(uint32_t ANumeroRessource,
                                                                 uint32_t ANumeroCours, bool ADomaineCours,
                                                                 bool AAvecComposantes,
                                                                 bool AAvecRattachement) {
    const TypeCours* cours = FCours->GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    const TypeRessource* ressource =
        FRessources->GetPointeurArticle(ANumeroRessource, TModeArticleAbsent::Nul);
    if (!cours || !ressource) return {};
    // Begins with the weeks of the resource's own relations. Both options can only add the weeks
    // of linked resources; the final cut to the course's weeks applies in every case.
    TypeDomaine domaine = FRelationsCours->DomaineRelationsRessourceCours(ANumeroRessource, ANumeroCours);
    if (AAvecComposantes || AAvecRattachement) {
        std::vector<uint32_t> liees;
        const auto partiesLiees = [&](uint32_t APartie) {
            for (uint32_t p : FLiensPartie->PartenairesDe(APartie)) liees.push_back(p);
        };
        // What is added depends on the genre. For a group, AAvecRattachement brings its classes
        // and the reference of each of its parts, and the partners of those parts need both
        // options; AAvecComposantes alone adds nothing. For a TD or an option the two options act
        // separately: one adds its reference, the other its partners. For a room group,
        // AAvecRattachement adds its rooms.
        switch (ressource->Genre) {
            case TypeGenreRessource::Groupe:
                for (uint32_t m : ListerRessourcesLieesDeGenre(ANumeroRessource, TypeGenreRessource::Classe))
                    if (AAvecRattachement) liees.push_back(m);
                for (TypeGenreRessource g : {TypeGenreRessource::TD, TypeGenreRessource::Option})
                    for (uint32_t m : ListerRessourcesLieesDeGenre(ANumeroRessource, g)) {
                        if (AAvecRattachement) liees.push_back(RessourceDeRattachement(m));
                        if (AAvecRattachement && AAvecComposantes) partiesLiees(m);
                    }
                break;
            case TypeGenreRessource::Classe:
                if (AAvecRattachement) liees.push_back(ANumeroRessource);
                break;
            case TypeGenreRessource::TD:
            case TypeGenreRessource::Option:
                if (AAvecRattachement) liees.push_back(RessourceDeRattachement(ANumeroRessource));
                if (AAvecComposantes) partiesLiees(ANumeroRessource);
                break;
            case TypeGenreRessource::Salle:
                if (AAvecRattachement && TRequetesSalles::EstGroupeDeSalles(*ressource)) {
                    TypeEnsembleCardinal salles;
                    FRequetesSalles->SallesDuGroupe(ANumeroRessource, salles);
                    for (uint32_t s : salles) liees.push_back(s);
                }
                break;
            default:
                break;
        }
        // The list may hold 0, when a part has no reference, and repeats, when two parts share a
        // class. Zeros are skipped, and repeats change nothing because the domains are united.
        for (uint32_t r : liees)
            if (r != 0) domaine = domaine + FRelationsCours->DomaineRelationsRessourceCours(r, ANumeroCours);
    }
    // Example: own weeks 1 to 10 united with a class's weeks 8 to 20 give 1 to 20; for a course on
    // weeks 9 to 12 the answer is 9 to 12. ADomaineCours chooses between the course's actual weeks
    // and its potential ones.
    return domaine * (ADomaineCours ? cours->DomaineCours : cours->DomainePotentiel);
}

TypeOccupationsParSemaine TParcoursPlanning::OccupationsSalleParSemaine(uint32_t ANumeroSalle,
                                                                        uint32_t ANumeroCours) {
    TypeOccupationsParSemaine occupations{};
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCoursParGenre(ANumeroCours, TypeGenreRessource::Salle, relations);
    for (uint32_t n : relations) {
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(n);
        // A relation counts when it names the room itself or a room whose group is ANumeroSalle,
        // so asking for a group also counts its rooms used on their own.
        if (rel.NumeroRessource != ANumeroSalle &&
            FRequetesSalles->GroupeDeSalle(rel.NumeroRessource) != ANumeroSalle)
            continue;
        // Weeks run from 1 to 55 and week s is held at index s - 1. Example: a relation of group
        // 40 on weeks 1 to 3 and one of its room 41 on week 3 give 1, 1 and 2 in the first three
        // places, and 0 after.
        for (unsigned s = 1; s <= 55; ++s)
            if (rel.DomaineRelation.Contient(s)) ++occupations[s - 1];
    }
    return occupations;
}

// --- resources ---

bool TParcoursPlanning::ParcourirComposantesRessource(const TRappelParcours& AFonction, void* ADonnees,
                                                      bool AAvecPartiesLiees) {
    TSauvegarde sauvegarde(*this);
    const uint32_t numero = FCurseurs.Ressource;
    const TypeRessource* ressource = FRessources->GetPointeurArticle(numero, TModeArticleAbsent::Nul);
    if (!ressource) return false;
    const TypeGenreRessource genre = ressource->Genre;
    bool resultat = false;
    switch (genre) {
        case TypeGenreRessource::Groupe:
        case TypeGenreRessource::Classe:
        case TypeGenreRessource::Salle: {
            // The lowest genre accepted as second member of a link. The test against it relies on
            // the numeric order of TypeGenreRessource, so reordering that enumeration would change
            // which components are visited.
            const TypeGenreRessource debut = genre == TypeGenreRessource::Groupe ? TypeGenreRessource::Classe
                                             : genre == TypeGenreRessource::Classe
                                                 ? TypeGenreRessource::TD
                                                 : TypeGenreRessource::Salle;
            TypeRelationRessources cle;
            cle.GenreRessource1 = genre;
            cle.NumeroRessource1 = numero;
            // The 2 limits the match to the first two fields of the key, the genre and number of
            // the first resource; GenreRessource2 is not set and must not take part.
            for (uint32_t n : FRelationsRessources->CleRessource1Ressource2()->ListeNumerosCle(cle, 2)) {
                const TypeRelationRessources& rel = *FRelationsRessources->GetPointeurArticleExistant(n);
                if (rel.GenreRessource2 < debut) continue;
                // A room can be linked with itself. That link has genre Salle, which is not below
                // debut, so it has to be recognised by its number or the group would be its own
                // component.
                if (genre == TypeGenreRessource::Salle && rel.NumeroRessource2 == numero) continue;
                FCurseurs.RelationRessources = n;
                FCurseurs.Ressource = rel.NumeroRessource2;
                resultat = AFonction(*this, ADonnees);
                if (resultat) return true;
            }
            // Linked parts come after the class's own parts. Only the Ressource cursor moves for
            // them, so a callback must not read RelationRessources as their link.
            if (AAvecPartiesLiees && genre == TypeGenreRessource::Classe)
                for (uint32_t p : PartiesLieesDeRessource(numero)) {
                    FCurseurs.Ressource = p;
                    resultat = AFonction(*this, ADonnees);
                    if (resultat) return true;
                }
            return resultat;
        }
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option: {
            // A part is its own first component: the callback runs on it before any partner, and
            // without moving a cursor.
            resultat = AFonction(*this, ADonnees);
            if (resultat) return true;
            const uint32_t reference = RessourceDeRattachement(numero);
            for (uint32_t p : FLiensPartie->PartenairesDe(numero)) {
                if (p == numero) continue;
                // Without AAvecPartiesLiees, only partners attached to the same reference are
                // visited; with it, partners from elsewhere are visited too.
                if (!AAvecPartiesLiees && RessourceDeRattachement(p) != reference) continue;
                FCurseurs.Ressource = p;
                resultat = AFonction(*this, ADonnees);
                if (resultat) return true;
            }
            return resultat;
        }
        default:
            return false;
    }
}

int32_t TParcoursPlanning::NombreComposantesRessource() {
    int32_t n = 0;
    // The comma expression counts and then yields false, so the walk goes through to its end. A TD
    // or option counts itself, so it gives 1 even without partners.
    ParcourirComposantesRessource([&n](TParcoursPlanning&, void*) { return ++n, false; }, nullptr);
    return n;
}

bool TParcoursPlanning::ParcourirMembresDeGroupe(uint32_t ANumeroGroupe, const TRappelParcours& AFonction,
                                                 void* ADonnees) {
    TSauvegarde sauvegarde(*this);
    TypeRelationRessources cle;
    cle.GenreRessource1 = TypeGenreRessource::Groupe;
    cle.NumeroRessource1 = ANumeroGroupe;
    bool resultat = false;
    for (uint32_t n : FRelationsRessources->CleRessource1Ressource2()->ListeNumerosCle(cle, 2)) {
        const TypeRelationRessources& rel = *FRelationsRessources->GetPointeurArticleExistant(n);
        // Links from the group to a resource of genre Groupe, its link with itself included, are
        // not members.
        if (rel.GenreRessource2 == TypeGenreRessource::Groupe) continue;
        FCurseurs.RelationRessources = n;
        FCurseurs.Ressource = rel.NumeroRessource2;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

int32_t TParcoursPlanning::NombreMembresDeGroupe(uint32_t ANumeroGroupe) {
    int32_t n = 0;
    ParcourirMembresDeGroupe(
        ANumeroGroupe, [&n](TParcoursPlanning&, void*) { return ++n, false; }, nullptr);
    return n;
}

bool TParcoursPlanning::ParcourirGroupesDeRessource(TypeGenreRessource AGenre, uint32_t ANumeroRessource,
                                                    const TRappelParcours& AFonction, void* ADonnees) {
    // Only classes and their parts can belong to a group here. AGenre is part of the key, so it
    // must be the true genre of the resource; a wrong one finds no group.
    if (!EstGenrePromotion(AGenre)) return false;
    TSauvegarde sauvegarde(*this);
    TypeRelationRessources cle;
    cle.GenreRessource2 = AGenre;
    cle.NumeroRessource2 = ANumeroRessource;
    cle.GenreRessource1 = TypeGenreRessource::Groupe;
    bool resultat = false;
    // Uses the reversed key to go from member to groups. Three fields are matched: the member's
    // genre and number, and the genre Groupe.
    for (uint32_t n : FRelationsRessources->CleRessource2Ressource1()->ListeNumerosCle(cle, 3)) {
        FCurseurs.RelationRessources = n;
        FCurseurs.Ressource = FRelationsRessources->GetPointeurArticleExistant(n)->NumeroRessource1;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

bool TParcoursPlanning::EstMembreDuGroupe(uint32_t ANumeroGroupe) {
    const TypeRessource* r = FRessources->GetPointeurArticle(FCurseurs.Ressource, TModeArticleAbsent::Nul);
    // Tests the current resource, not an argument. Only a direct link from the group counts; a
    // part is not found through its class.
    if (!r || !EstGenrePromotion(r->Genre)) return false;
    return FRelationsRessources->ChercherRelation(TypeGenreRessource::Groupe, ANumeroGroupe, r->Genre,
                                                  FCurseurs.Ressource) != 0;
}

bool TParcoursPlanning::ParcourirRessourcesLieesDeGenre(TypeGenreRessource AGenre,
                                                        const TRappelParcours& AFonction, void* ADonnees) {
    TSauvegarde sauvegarde(*this);
    const uint32_t numero = FCurseurs.Ressource;
    const TypeRessource* r = FRessources->GetPointeurArticle(numero, TModeArticleAbsent::Nul);
    if (!r) return false;
    // The current resource must be the first member of the link; links where it is second are not
    // seen. A link with itself is not left out, so asking for the resource's own genre can bring
    // it back.
    TypeRelationRessources cle;
    cle.GenreRessource1 = r->Genre;
    cle.NumeroRessource1 = numero;
    cle.GenreRessource2 = AGenre;
    bool resultat = false;
    for (uint32_t n : FRelationsRessources->CleRessource1Ressource2()->ListeNumerosCle(cle, 3)) {
        FCurseurs.RelationRessources = n;
        FCurseurs.Ressource = FRelationsRessources->GetPointeurArticleExistant(n)->NumeroRessource2;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

std::vector<uint32_t> TParcoursPlanning::ListerRessourcesLieesDeGenre(uint32_t ANumeroRessource,
                                                                      TypeGenreRessource AGenre) {
    // The cursor is moved only under this TSauvegarde, which lets other methods call the list in
    // the middle of a walk. A number without an article gives an empty list.
    TSauvegarde sauvegarde(*this);
    FCurseurs.Ressource = ANumeroRessource;
    std::vector<uint32_t> liste;
    ParcourirRessourcesLieesDeGenre(
        AGenre,
        [&liste](TParcoursPlanning& p, void*) { return liste.push_back(p.RessourceCourante()), false; },
        nullptr);
    return liste;
}

bool TParcoursPlanning::ParcourirSallesLiees(const TRappelParcours& AFonction, void* ADonnees) {
    TSauvegarde sauvegarde(*this);
    bool resultat = false;
    // The rooms are listed in full before the first call. Only Ressource moves; RelationRessources
    // does not follow the room.
    for (uint32_t s : ListerSallesLiees(FCurseurs.Ressource)) {
        FCurseurs.Ressource = s;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

std::vector<uint32_t> TParcoursPlanning::ListerSallesLiees(uint32_t ANumeroSalle) {
    std::vector<uint32_t> liste;
    const TypeRessource* r = FRessources->GetPointeurArticle(ANumeroSalle, TModeArticleAbsent::Nul);
    if (!r || r->Genre != TypeGenreRessource::Salle) return liste;
    TypeRelationRessources cle;
    cle.GenreRessource1 = TypeGenreRessource::Salle;
    cle.NumeroRessource1 = ANumeroSalle;
    cle.GenreRessource2 = TypeGenreRessource::Salle;
    for (uint32_t n : FRelationsRessources->CleRessource1Ressource2()->ListeNumerosCle(cle, 3)) {
        const uint32_t s = FRelationsRessources->GetPointeurArticleExistant(n)->NumeroRessource2;
        // Drops the room's link with itself, so a room linked only to itself gives an empty list.
        if (s != ANumeroSalle) liste.push_back(s);
    }
    return liste;
}

bool TParcoursPlanning::ParcourirPartiesLiees(const TRappelParcours& AFonction, void* ADonnees,
                                              bool AMemeRattachement, bool AAutreRattachement) {
    return ParcourirPartiesLiees(FCurseurs.Ressource, AFonction, ADonnees, AMemeRattachement,
                                 AAutreRattachement);
}

bool TParcoursPlanning::ParcourirPartiesLiees(uint32_t ANumeroRessource, const TRappelParcours& AFonction,
                                              void* ADonnees, bool AMemeRattachement,
                                              bool AAutreRattachement) {
    TSauvegarde sauvegarde(*this);
    const uint32_t reference = RessourceDeRattachement(ANumeroRessource);
    bool resultat = false;
    for (uint32_t p : FLiensPartie->PartenairesDe(ANumeroRessource)) {
        if (p == ANumeroRessource) continue;
        const bool meme = RessourceDeRattachement(p) == reference;
        // With both flags false, all the partners are visited; one flag keeps only those of the
        // same reference or only those of another. With both true the conditions exclude each
        // other and no partner is visited.
        if ((AMemeRattachement && !meme) || (AAutreRattachement && meme)) continue;
        FCurseurs.Ressource = p;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

std::vector<uint32_t> TParcoursPlanning::PartiesLieesDeRessource(uint32_t ANumeroRessource) {
    std::vector<uint32_t> parties;
    const TypeRessource* r = FRessources->GetPointeurArticle(ANumeroRessource, TModeArticleAbsent::Nul);
    if (!r) return parties;
    // a class's linked parts are those of its own parts
    std::vector<uint32_t> sources{ANumeroRessource};
    if (r->Genre == TypeGenreRessource::Classe)
        for (TypeGenreRessource g : {TypeGenreRessource::TD, TypeGenreRessource::Option})
            for (uint32_t p : ListerRessourcesLieesDeGenre(ANumeroRessource, g)) sources.push_back(p);
    // For a class, partners attached to that same class are left out. Example: class 3 has parts
    // 12 and 13, linked to each other, and 12 is also linked to 25 of class 4: the answer is 25
    // alone.
    for (uint32_t s : sources)
        for (uint32_t p : FLiensPartie->PartenairesDe(s))
            if (p != s && RessourceDeRattachement(p) != ANumeroRessource) parties.push_back(p);
    // Two parts of a class may share a partner, so the list is sorted to bring repeats together
    // before they are removed.
    std::sort(parties.begin(), parties.end());
    parties.erase(std::unique(parties.begin(), parties.end()), parties.end());
    return parties;
}

bool TParcoursPlanning::PositionnerSurRessourceDeRattachement() {
    const uint32_t reference = RessourceDeRattachement(FCurseurs.Ressource);
    // On false the cursor has not moved. On success it stays on the reference after the return, so
    // a caller that needs its old position must hold a TSauvegarde.
    if (reference == 0) return false;
    FCurseurs.Ressource = reference;
    return true;
}

bool TParcoursPlanning::PositionnerSurRessourceDeRattachement(uint32_t ANumeroRessource) {
    const uint32_t reference = RessourceDeRattachement(ANumeroRessource);
    if (reference == 0) return false;
    FCurseurs.Ressource = reference;
    return true;
}

bool TParcoursPlanning::PositionnerSurPremiereRessourceDeGenre(TypeGenreRessource AGenre) {
    std::vector<uint32_t> liste;
    FRessources->ListerRessourcesDeGenre(AGenre, liste);
    // With no resource of the genre the cursor stays where it was; otherwise it stays on the first
    // one in the order of the table's list.
    if (liste.empty()) return false;
    FCurseurs.Ressource = liste.front();
    return true;
}

uint32_t TParcoursPlanning::RelationEntreRessources(uint32_t ARessource1, uint32_t ARessource2) {
    const uint32_t n = FRelationsRessources->ChercherRelationEntre(ARessource1, ARessource2);
    // The cursor follows the link only when one is found. The search goes from ARessource1 to
    // ARessource2 only; the group overload below moves no cursor.
    if (n != 0) FCurseurs.RelationRessources = n;
    return n;
}

bool TParcoursPlanning::RelationEntreRessources(uint32_t ANumeroGroupe, TypeGenreRessource AGenre,
                                                uint32_t ARessource) {
    return FRelationsRessources->ChercherRelation(TypeGenreRessource::Groupe, ANumeroGroupe, AGenre,
                                                  ARessource) != 0;
}

uint32_t TParcoursPlanning::RelationsEntreRessources(uint32_t ARessource1, uint32_t ARessource2) {
    // Tries the link in both directions and leaves the cursors alone, unlike
    // RelationEntreRessources, whose name differs by one letter.
    if (const uint32_t n = FRelationsRessources->ChercherRelationEntre(ARessource1, ARessource2)) return n;
    return FRelationsRessources->ChercherRelationEntre(ARessource2, ARessource1);
}

bool TParcoursPlanning::RessourcesLiees(uint32_t ARessource1, uint32_t ARessource2) {
    // Two parts may be tied by a part link without any relation between resources, so both tables
    // are asked.
    return RelationsEntreRessources(ARessource1, ARessource2) != 0 ||
           FLiensPartie->ChercherLien(ARessource1, ARessource2) != 0;
}

bool TParcoursPlanning::ParcourirMembresDeGroupe(const TRappelParcours& AFonction, void* ADonnees) {
    return ParcourirMembresDeGroupe(FCurseurs.Ressource, AFonction, ADonnees);
}

bool TParcoursPlanning::ParcourirPartiesDeClasse(TypeGenreRessource AGenre, uint32_t ANumeroPartitionExclue,
                                                 const TRappelParcours& AFonction, void* ADonnees) {
    TSauvegarde sauvegarde(*this);
    const uint32_t numero = FCurseurs.Ressource;
    const TypeRessource* r = FRessources->GetPointeurArticle(numero, TModeArticleAbsent::Nul);
    if (!r) return false;
    const bool partie = r->Genre == TypeGenreRessource::TD || r->Genre == TypeGenreRessource::Option;
    // When the current resource is itself a part of the asked genre, the walk covers that part and
    // then its partners. ANumeroPartitionExclue plays no role on this path.
    if (partie && r->Genre == AGenre) {
        std::vector<uint32_t> parties{numero};
        for (uint32_t p : FLiensPartie->PartenairesDe(numero))
            if (p != numero) parties.push_back(p);
        bool resultat = false;
        for (uint32_t p : parties) {
            FCurseurs.Ressource = p;
            FCurseurs.Partition = FRelationsPartition->GetPartitionDeRessource(p);
            resultat = AFonction(*this, ADonnees);
            if (resultat) break;
        }
        return resultat;
    }
    bool resultat = false;
    for (uint32_t p : ListerRessourcesLieesDeGenre(numero, AGenre)) {
        const uint32_t partition = FRelationsPartition->GetPartitionDeRessource(p);
        // An excluded partition of 0 excludes nothing; the test on 0 keeps parts without a
        // partition from being dropped in that case.
        if (ANumeroPartitionExclue != 0 && partition == ANumeroPartitionExclue) continue;
        FCurseurs.Ressource = p;
        FCurseurs.Partition = partition;
        resultat = AFonction(*this, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

int32_t TParcoursPlanning::ListerRessourcesLieesHorsPartition(uint32_t ANumeroRessource,
                                                              TypeGenreRessource AGenre,
                                                              uint32_t ANumeroPartition,
                                                              std::vector<uint32_t>& ALiees) {
    TSauvegarde sauvegarde(*this);
    FCurseurs.Ressource = ANumeroRessource;
    // New numbers are added after what ALiees already holds, and only those are counted: a list of
    // 2 that receives 3 ends at 5 and the answer is 3.
    const size_t avant = ALiees.size();
    ParcourirPartiesDeClasse(
        AGenre, ANumeroPartition,
        [&ALiees](TParcoursPlanning& p, void*) { return ALiees.push_back(p.RessourceCourante()), false; },
        nullptr);
    return int32_t(ALiees.size() - avant);
}

bool TParcoursPlanning::UniqueRessourceLieeDeGenre(uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                                                   uint32_t& AUnique) {
    const std::vector<uint32_t> liees = ListerRessourcesLieesDeGenre(ANumeroRessource, AGenre);
    // Set to 0 both when there is no linked resource and when there are several; the answer false
    // does not tell the two apart.
    AUnique = liees.size() == 1 ? liees.front() : 0;
    return liees.size() == 1;
}

namespace {

// The links whose first member has AGenre: all, visible, or visible and extracted, each
// in its own key's order.
std::vector<uint32_t> ParcoursRelationsExport(TXiRelationRessources& ARelations, TypeGenreRessource AGenre,
                                              int32_t AMode) {
    // All three fields are filled whatever the mode; the key chosen and the count passed with it
    // decide which are compared. A mode other than 0 or 1 takes the visible and extracted links.
    TypeRelationRessources cle;
    cle.GenreRessource1 = AGenre;
    cle.EstVisualisable = true;
    cle.EstExtrait = true;
    switch (AMode) {
        case 0:
            return ARelations.CleTri()->ListeNumerosCle(cle, 1);
        case 1:
            return ARelations.CleVisuTri()->ListeNumerosCle(cle, 2);
        default:
            return ARelations.CleVisuExtraitTri()->ListeNumerosCle(cle, 3);
    }
}

}  // namespace

int32_t TParcoursPlanning::NombreRelationsPourExport(TypeGenreRessource AGenre, int32_t AMode,
                                                     bool AParGroupes) {
    const auto compter = [this](TypeGenreRessource AGenre1, TypeGenreRessource AGenre2, bool AVisualisable,
                                bool AExtrait) {
        TypeRelationRessources cle;
        cle.GenreRessource1 = AGenre1;
        cle.GenreRessource2 = AGenre2;
        cle.EstVisualisable = AVisualisable;
        cle.EstExtrait = AExtrait;
        return FRelationsRessources->CleGenresVisuExtrait()->NombreCle(cle, 4);
    };
    // TD groups and options are linked under their class, so their links are counted with Classe
    // as first genre; for another genre the same genre stands on both sides.
    const auto premier = [](TypeGenreRessource AGenre2) {
        return AGenre2 == TypeGenreRessource::TD || AGenre2 == TypeGenreRessource::Option
                   ? TypeGenreRessource::Classe
                   : AGenre2;
    };
    if (!AParGroupes) {
        switch (AMode) {
            case 0:
                return FRessources->NombreRessourcesDeGenre(AGenre);
            case 1:
                return compter(premier(AGenre), AGenre, true, false);
            case 2:
                return compter(premier(AGenre), AGenre, true, true);
            default:
                return 0;
        }
    }
    if (AGenre == TypeGenreRessource::Groupe)
        return int32_t(ParcoursRelationsExport(*FRelationsRessources, TypeGenreRessource::Groupe, 2).size());
    // Lines grouped under a class include its parts, so three counts are added: 4 classes, 6 TD
    // groups and 3 options give 13.
    if (AGenre == TypeGenreRessource::Classe)
        return NombreRelationsPourExport(TypeGenreRessource::Classe, AMode, false) +
               NombreRelationsPourExport(TypeGenreRessource::TD, AMode, false) +
               NombreRelationsPourExport(TypeGenreRessource::Option, AMode, false);
    return 0;
}

bool TParcoursPlanning::PositionnerSurRelationPourExport(TypeGenreRessource AGenre, int32_t AMode,
                                                         int32_t ARang) {
    // The list is built again at each call, so a rank keeps its meaning only while the links and
    // their order are unchanged.
    const std::vector<uint32_t> liste = ParcoursRelationsExport(*FRelationsRessources, AGenre, AMode);
    // Ranks start at 1, so with 3 links 1 to 3 are accepted while 0 and 4 give false and leave the
    // cursor alone. The lower bound also protects the index ARang - 1. On success the cursor stays
    // on the link after the return.
    if (ARang < 1 || size_t(ARang) > liste.size()) return false;
    FCurseurs.RelationRessources = liste[size_t(ARang - 1)];
    return true;
}

}  // namespace orv
