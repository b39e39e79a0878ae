// Checks made before a course's resources change (course service, verification passes):
// whether the protections let a resource change on a course, the weeks in which a resource
// is linked to a course, the weeks in which a resource is free for a course at its place
// (other courses, its availabilities, the rooms of a room group), whether a resource may
// leave a course; and the check that a course's student group matches its classes and
// parts. The state of one computation lives in a TSupEdite object, one per caller; its
// computations are not reentrant. Every cursor moved is put back.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/GenreRessource.h"

namespace orv {

class TParcoursPlanning;
struct TypeCours;

class TSupEdite {
public:
    // AAppelant: who the edit is for, whose rights the protections are weighed against.
    TSupEdite(TParcoursPlanning& AParcours, const TypeAppelant& AAppelant);

    // The computation's state.
    TypeEnsembleCardinal RelationsExclues;  // course-resource relations the computations ignore
    TypeDomaine SemainesEtudiees;           // the weeks under study
    TypeDomaine SemainesLibres;             // the free weeks found so far
    uint32_t RessourceEtudiee = 0;          // whose own occupation marks block, or 0
    int32_t NombreSallesDemandees = 0;      // rooms asked of a room group, or 0

    // On the walker's current resource and course, for the edit's caller: the course's and
    // the room's protections, and his right to manage the rooms of protected courses.
    bool PeutModifierRessourceDuCours();
    bool PeutModifierCoursPourRessource();
    // True when the resource (and course) exist and the predicate refuses.
    bool ModificationRessourceDuCoursRefusee(uint32_t ARessource);
    bool ModificationRessourceDuCoursRefusee(uint32_t ARessource, uint32_t ACours);
    bool ModificationCoursPourRessourceRefusee(uint32_t ARessource);
    bool ModificationCoursPourRessourceRefusee(uint32_t ARessource, uint32_t ACours);

    // The weeks in which the resource, or one of its components, is linked to the course.
    TypeDomaine SemainesRessourceSurCours(uint32_t ARessource, uint32_t ACours);
    // The weeks of ASemaines in which the current resource is free for the current course
    // (each child of a parent course): its own marks block with AMarquesBloquent;
    // ANombreSalles rooms are asked of a room group (0 for none); ARelationIgnoree (or 0)
    // is left out of every occupation.
    TypeDomaine CalculerSemainesLibres(bool AMarquesBloquent, TypeDomaine ASemaines, int32_t ANombreSalles,
                                       uint32_t ARelationIgnoree);
    // The free weeks of the resource (the current one for 0) for the courses, intersected
    // with AIntersection else united; ACoursPartiels the courses for which it is free on
    // some needed weeks, ACoursComplets on all of them, ACoursTraites those examined.
    // Leaves RelationsExclues as the last course set it.
    TypeDomaine CalculerDisponibiliteRessource(const TCardinalDynArray& ACours, uint32_t ARessource,
                                               bool AVerifierProtections, bool AMarquesBloquent,
                                               bool AIntersection, TypeDomaine ASemaines,
                                               TypeEnsembleCardinal& ACoursPartiels,
                                               TypeEnsembleCardinal& ACoursComplets,
                                               TypeEnsembleCardinal& ACoursTraites);
    bool PeutRetirerRessourceDuCours(uint32_t ARessource, uint32_t ACours, TypeDomaine ASemaines);

private:
    // Places the cursors (the course when ACours is not 0) and asks the predicate.
    bool PredicatRefuse(uint32_t ARessource, uint32_t ACours, bool (TSupEdite::*APredicat)());
    // The resource, then its components for a group, class, TD or option (AAvecGroupes
    // false: for a class, TD or option only).
    std::vector<uint32_t> RessourcesVisitees(uint32_t ARessource, bool AAvecGroupes);
    TypeDomaine SemainesBloquees(uint32_t AVisitee, uint32_t ACours, const TypeCours& ACoursLu,
                                 TypeDomaine ALibres);
    TypeDomaine SemainesBloqueesGroupeDeSalles(uint32_t AGroupe, int32_t ANombreSalles, uint32_t ACours,
                                               const TypeCours& ACoursLu);
    bool ExaminerCoursDisponibilite(uint32_t ACours, uint32_t ARessource, bool AMarquesBloquent,
                                    bool AIntersection, TypeDomaine ASemaines, TypeDomaine& AReponse,
                                    TypeEnsembleCardinal& ACoursPartiels,
                                    TypeEnsembleCardinal& ACoursComplets,
                                    TypeEnsembleCardinal& ACoursTraites);

    TParcoursPlanning& FParcours;
    TypeAppelant FAppelant;
    uint32_t FRessourceSousCurseur = 0;  // the resource whose free weeks are computed
};

// The group check of the walker's current course: at most one group, the group of exactly
// its classes and parts, over weeks those share. True when inconsistent; with AReparer the
// course service mends it. ARelations: the course's relations as they stand, when the
// caller has them listed already (nil: listed here).
bool VerifierRelationsGroupesCours(TParcoursPlanning& AParcours, bool AReparer,
                                   const std::vector<uint32_t>* ARelations = nullptr);
bool VerifierRelationsCours(TParcoursPlanning& AParcours, uint32_t ACours, bool AReparer);

}  // namespace orv
