// Placing a course: the entry through which the course services put a course at a place
// over a set of weeks, take it off the grid, or ask where it could go. Placing chooses
// the weeks the course actually takes, lifts the courses in its way when asked, splits
// the course through the course service so that exactly those weeks carry the new state,
// keeps its parent's state and its mobile siblings' weeks in step, and compacts.
//
// Every refusal is silent: the course keeps its record and the result names the course
// given; callers compare the result with what they asked.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/planning/Cours.h"
#include "model/planning/TypesParcours.h"
#include "placement/engine/Contrainte.h"
#include "placement/engine/EvalRess.h"
#include "placement/engine/Symptome.h"
#include "placement/model/ParenteCours.h"

namespace orv {

class TBaseXiOV;
class TDiagnostics;
class TEvaluation;
class TValPlaces;

struct TypeResultatPose {
    uint32_t NumCoursDansFraction = 0;  // the part carrying the placed weeks after a split
    uint32_t NumCoursHorsFraction = 0;  // the other part of that split
    uint32_t NumCours = 0;              // the course worked on (its parent for a child)
    uint32_t NumCoursPose = 0;          // the course carrying the result; the one given on a refusal
    bool operator==(const TypeResultatPose&) const = default;
};

enum class TypeOptionPose : uint8_t { cExtraireCours };
ORV_ENUMERATION(TypeOptionPose, "cExtraireCours");
using TypeOptionsPose = TEnsemble<TypeOptionPose>;

struct TypeResultatEvaluationCours {
    uint32_t NumeroCours = 0;
    int32_t Place = 0;  // the week's number of places when nothing was evaluated
    TypeDomaine Domaine;
    bool SeancesCompletes = false;
    bool PlaceTrouvee = false;
    bool PlaceModifiee = false;
};

// One placing operation. While one lives, compaction of courses is suspended; freeing it
// compacts the courses it lifted off the grid (unless an outer placement still suspends).
class TPlacementCours {
public:
    TPlacementCours(const TContexteAppel& AAppel, TBaseXiOV& ABase, bool AAutoriserModifCoursVerrouilles,
                    TypeDomaine ADomaineTraitement);
    ~TPlacementCours();
    TPlacementCours(const TPlacementCours&) = delete;
    TPlacementCours& operator=(const TPlacementCours&) = delete;

    TypeResultatPose PoserCoursSimpleOuFils(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, uint32_t ANP,
                                            TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                                            bool ADeposerGenants, bool APourPlacementManuel,
                                            TypeDomaine ADomaineSelfGenantFixe);
    TypeResultatPose PoserCoursPere(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, uint32_t ANP,
                                    TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                                    bool ADeposerGenants, bool APourPlacementManuel);

    const TypeEnsembleCardinal& CoursDeposes() const { return FCoursDeposes; }
    TParcoursPlanning& Parcours() { return FParcours; }

private:
    bool DeposerGenants(uint32_t& ANumeroCours, const TypeNumerosEtDomaines& AGenants,
                        bool APourPlacementManuel, TypeDomaine ADomaineSelfGenantFixe);
    void DeposerFils(uint32_t ANumeroPere, TypeDomaine ACadre, bool APourPlacementManuel);

    TBaseXiOV& FBase;
    TParcoursPlanning FParcours;
    TParenteCours FParente;
    bool FAutoriserModificationCoursVerrouilles;
    TypeDomaine FDomaineTraitement;
    TypeEnsembleCardinal FCoursDeposes;
};

void PoserCoursDetaille(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ANumeroCours,
                        TypeEtatCours AEtatChoisi, uint32_t ANP, TypeDomaine ADomaineChoisi,
                        TypeOptionsPose AOptions, bool ALeVerrouillageEstActif,
                        TypeDomaine ADomaineTraitement, bool ADeposerGenants, bool APourPlacementManuel,
                        TypeDomaine ADomaineSelfGenantFixe, TypeResultatPose& AResultat);
// Without self-blocking weeks.
void PoserCours(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ANumeroCours,
                TypeEtatCours AEtatChoisi, uint32_t ANP, TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement, bool ADeposerGenants,
                bool APourPlacementManuel, TypeResultatPose& AResultat);
// The course services' older form: the weeks to treat are chosen, the potential weeks
// are those the operation may touch (all weeks when empty), "forced" lifts the blockers
// and allowing changes to locked courses counts as a manual placement. Answers the course
// that carries the treated weeks.
uint32_t PoserCours(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t ANumeroCours,
                    TypeEtatCours AEtat, uint32_t APlace, TypeResultatPose& AResultat,
                    bool AAutoriserModifCoursVerrouilles, bool AForce, TypeDomaine ADomaineATraiter,
                    bool ALeVerrouillageEstActif, TypeDomaine ADomainePotentiel);

// The parent's state folded from its children's (EtatCoursDominant from NonPlacable);
// written only when it changes. Nothing for a course that is not an existing parent.
void MettreAJourEtatPere(TBaseXiOV& ABase, uint32_t ANumeroCoursPere);
// The engine's rebuild after the base was converted to another time grid, once its
// courses were placed again: the shared diagnostic table of the current base takes the
// new grid's number of places; each parent with children takes the state its children
// give (the conversion kept its former one, though children may have failed since);
// the potential weeks of mobile children follow the weeks their placed siblings keep.
// The grid conversion leaves nothing else in the engine that depends on the grid.
void ReconstruireApresConversionGrille(TBaseXiOV& ABase);
// Weeks still to place. The parent form may remove from ADomaine the weeks of children
// that are not evaluated.
int32_t NombreSeancesAPlacer(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine& ADomaine,
                             bool AExclureImposes);
int32_t NombreSeancesAPlacerPere(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine& ADomaine,
                                 bool AExclureImposes);

// The complete evaluation of a course over ADomaineEvaluation; ACoursADeposer (or 0) is
// lifted off the grid for it. Without AAvecValeursPlaces the places are not valued: the
// constraints that only value them are left out, and the diagnostics are the same.
std::unique_ptr<TEvaluation> CreerEvaluationCours(TBaseXiOV& ABase, uint32_t ACours, int32_t ANbJours,
                                                  int32_t ANbHoraires, bool AProtegerFilsVerrouilles,
                                                  bool APourPlacementManuel,
                                                  const TypePonderationsCalculateur& APonderations,
                                                  TypeDomaine ADomaineSelfGenantFixe, uint32_t ACoursADeposer,
                                                  std::span<const TMetaContrainteClass> AExclusions,
                                                  int32_t ADuree, TypeDomaine ADomaineEvaluation,
                                                  bool AAvecValeursPlaces = true);

void EvaluerPlacesCoursSurDomaine(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine,
                                  int32_t ADureeEvaluee, TValPlaces* AValPlaces, TDiagnostics* ADiagnostics,
                                  bool AChercherMeilleurePlace, bool APourPlacementManuel,
                                  bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                                  TypeDomaine ARestriction, TypeDomaine ADomaineSelfGenantFixe,
                                  const TypePonderationsCalculateur& APonderations,
                                  TypeResultatEvaluationCours& AResultat);
void EvaluerPlacesCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine, TValPlaces* AValPlaces,
                        TDiagnostics* ADiagnostics, bool AChercherMeilleurePlace, bool APourPlacementManuel,
                        bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                        TypeDomaine ADomaineSelfGenantFixe, const TypePonderationsCalculateur& APonderations,
                        TypeResultatEvaluationCours& AResultat);
// The causes that strike the course at APlace in the weeks of ADomaineDiagno, its own and its
// resources' together: what EvaluerPlacesCours without a search records at that place (the
// course and resource unions of its diagnostics), found without walking the other places of
// the week. Empty when nothing is evaluated.
TypeDiagnostics DiagnosticsPlaceCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine,
                                      uint32_t APlace, TypeDomaine ADomaineDiagno, bool APourPlacementManuel,
                                      bool ASansJourFerie, bool AProtegerFilsVerrouilles,
                                      TypeDomaine ADomaineSelfGenantFixe,
                                      const TypePonderationsCalculateur& APonderations);

}  // namespace orv
