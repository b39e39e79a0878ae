// The checks the course service makes before it changes a course's weeks, its number of
// occurrences or its duration: whether the change is allowed and how far it may go, the
// longest length a placed course can take at its place, and the marking of the weeks of
// resources a change touched (for the publication of the planning). Checks answer codes
// and raise nothing; every cursor moved is put back.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/ParametresServiceCours.h"
#include "model/planning/Cours.h"

namespace orv {

class TBaseXiOV;
class TParcoursPlanning;

// Answers of TesterModificationExistenceCours.
inline constexpr int32_t cModifExistenceAutorisee = 0;       // allowed, with a change
inline constexpr int32_t cModifExistenceSansChangement = 1;  // allowed, nothing to change
inline constexpr int32_t cModifExistenceRefusee = 2;         // refused
inline constexpr int32_t cModifExistenceDomaineVide = 3;     // a week set would become empty
inline constexpr int32_t cModifExistencePotentielInsuffisant =
    4;  // too few potential weeks for the occurrences
inline constexpr int32_t cModifExistenceSeancesInsuffisantes =
    5;  // fewer occurrences than weeks (not mobile)

// Answers of TesterModificationDureeCours.
inline constexpr int32_t cModifDureeAutorisee = 0;
inline constexpr int32_t cModifDureeFractionnement = 1;  // the treated weeks concern the course: it may split
inline constexpr int32_t cModifDureeTropLongue = 2;      // longer than the course can take at its place
inline constexpr int32_t cModifDureeCoursProtege = 4;
inline constexpr int32_t cModifDureeHorsJournee = 14;  // 0, or more places than a day has
inline constexpr int32_t cModifDureeCoursInexistant = 15;
inline constexpr int32_t cModifDureeDroitsInsuffisants = 16;

// The largest number of occurrences a course may have.
inline constexpr int32_t cNombreMaxSeancesCours = 999;

// How far the weeks of one course may change (the course as given, its family as in the base).
struct TypeLimitesModificationCours {
    int32_t NombrePourDomainePotentiel = 0;  // 0: its potential weeks may not change
    TypeDomaine DomainePotentielAutorise;
    int32_t NombrePourDomaineCours = 0;  // 0: its course weeks may not change
    TypeDomaine DomaineCoursAutorise;
    int32_t MinimumSeances = 0;
    int32_t MaximumSeances = 0;
};
// ACours is the record of course ANumeroCours as the check sees it (maybe changed already).
TypeLimitesModificationCours LimitesModificationCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                                      const TypeCours& ACours);

// The change AParam of the current course's weeks, checked step by step. The course is
// never written: each step works on a copy, so the base, its journal and its clients see
// nothing of the intermediate states. With AConserverReduction, AParam comes back reduced
// (weeks already present left out of the additions, weeks absent left out of the
// removals); otherwise unchanged. A cModifExistence... code.
int32_t TesterModificationExistenceCours(TParcoursPlanning& AParcours, TypeParamModifExistenceCours& AParam,
                                         bool AConserverReduction);

// A change of course ACours to ADuree places over the treated weeks ADomaine, extending
// from the top of the day (AParLeHaut) or its bottom; AAutoriseSurIndisp lets the longer
// course run over unavailable places, only other courses stopping it; AAppelant's right to
// modify courses is checked first. A cModifDuree... code.
int32_t TesterModificationDureeCours(TParcoursPlanning& AParcours, uint32_t ACours, int32_t ADuree,
                                     bool AParLeHaut, TypeDomaine ADomaine, bool AAutoriseSurIndisp,
                                     const TypeAppelant& AAppelant);

// The longest length the current course can take at its place over its weeks in ADomaine,
// growing towards the start of its day (AParLeHaut) or its end, never past the day. A
// parent answers for its most constrained child. AStrict: every impossibility stops the
// growth; otherwise only other courses and saturated groups do. A course that is not
// placed can take the whole day.
int32_t DureeMaxCours(TParcoursPlanning& AParcours, bool AParLeHaut, bool AStrict, TypeDomaine ADomaine);

// The weeks of resources a change marks for the publication: kind 1 marks a relation's
// whole weeks, kind 0 its weeks within Domaine, any other kind nothing.
struct TypeMarquageDomaineModifie {
    int32_t Genre = 1;
    TypeDomaine Domaine;
};
// Each resource of the relation, with those linked to it, gets the marked weeks; skipped
// unless AForce or the course is placed.
void MarquerDomaineModifieRelation(TParcoursPlanning& AParcours, uint32_t ANumeroRelation,
                                   const TypeMarquageDomaineModifie& AMarquage, bool AForce);
void MarquerDomaineModifieRelationCourante(TParcoursPlanning& AParcours,
                                           const TypeMarquageDomaineModifie& AMarquage, bool AForce);
// Every relation of the course that meets its course weeks.
void MarquerDomaineModifieCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                const TypeMarquageDomaineModifie& AMarquage, bool AForce);
void MarquerDomaineModifieCoursCourant(TParcoursPlanning& AParcours,
                                       const TypeMarquageDomaineModifie& AMarquage, bool AForce);
// Each course's whole relations, placed courses only.
void MarquerDomaineModifieTableauCours(TParcoursPlanning& AParcours, const TCardinalDynArray& ACours);

// After an older base is read: each mobile course that is not a parent and whose relations
// do not cover its potential weeks (its parent's for a child) has each of its resources
// given those weeks through the course service, partly where the resource is not free.
// A course whose relations of one kind (teachers, groups, classes with their parts, rooms)
// share a week is left as it is: which of them the missing weeks belong to is not known.
void ReparerRelationsCoursMobiles(const TContexteAppel& AAppel, TBaseXiOV& ABase);

// For the current parent course: its course weeks (ALequel 1) or potential weeks (2)
// intersected with the same weeks of each child.
TypeDomaine IntersectionDomainesCoursFils(TParcoursPlanning& AParcours, int32_t ALequel);

}  // namespace orv
