// Evaluation contexts. The master context is the planning as one placement operation sees
// it: the week grid, the weeks evaluated, the part of the grid the user allows, whether
// place values are wanted, and the courses the operation has already moved or lifted in
// memory but not yet in the base. An evaluation context is one evaluated course on a
// master: its duration, the start coordinates it may take, its direct blockers per place
// and its evaluated resources. A parent course and its children share one master.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/planning/TypesParcours.h"
#include "model/values/AssociationCardinalDomaine.h"
#include "model/values/AssociationCardinalObjet.h"
#include "placement/engine/EvalRess.h"
#include "placement/engine/Grille.h"
#include "placement/engine/InfosParPlace.h"

namespace orv {

class TBaseXiOV;
class TRessourceEvaluee;

// The key of a course's temporary placements that holds the weeks in which the course is
// lifted off the grid.
inline constexpr uint32_t cClePlacementNonPlace = 0xFFFFFFFFu;

// Courses moved or lifted in memory: per course, from place number to weeks.
class TPlacementsTemporaires {
public:
    TPlacementsTemporaires();
    ~TPlacementsTemporaires();
    TPlacementsTemporaires(const TPlacementsTemporaires&) = delete;
    TPlacementsTemporaires& operator=(const TPlacementsTemporaires&) = delete;

    // The course takes APlace in ADomaine, and is no longer lifted there.
    void Placer(uint32_t ACours, uint32_t APlace, const TypeDomaine& ADomaine);
    // Each course leaves every place in ADomaine (places left without weeks go) and is
    // lifted there.
    void Deposer(std::span<const uint32_t> ACours, const TypeDomaine& ADomaine);
    // The course's temporary places in ascending place (NbOccurrences 0); ADomaineNonPlace
    // the weeks it is lifted; ADomaineTmp every week handled for it, lifted ones included.
    // All empty when the operation never handled the course. ADomaine does not filter.
    TypeNumerosEtDomaines GetPlacementsExplicites(uint32_t ACours, const TypeDomaine& ADomaine,
                                                  TypeDomaine& ADomaineNonPlace, TypeDomaine& ADomaineTmp);

private:
    TAssociationCardinalDomaine* PlacementsDuCours(uint32_t ACours, bool ACreer);

    TAssociationCardinalObjet FPlacementsParCours;  // course -> TAssociationCardinalDomaine, owned
};

class TContexteMaster {
public:
    TContexteMaster(const TypeGrille& AGrilleMaster, const TypeDomaine& ADomaineEvaluation);
    virtual ~TContexteMaster();
    TContexteMaster(const TContexteMaster&) = delete;
    TContexteMaster& operator=(const TContexteMaster&) = delete;

    // Where the course stands for the engine within ADomaine: its places and weeks, and in
    // ADomaineNonPlace the weeks in which it is not placed.
    virtual TypeNumerosEtDomaines GetPlacements(uint32_t ACours, const TypeDomaine& ADomaine,
                                                TypeDomaine& ADomaineNonPlace) = 0;

    // Day = place div slots per day, slot = place mod slots per day; (-1, -1) past the last day.
    TypeCoordGrille PlaceEnCoord(uint32_t APlace) const;
    // One past the last place of the grid for an invalid coordinate.
    uint32_t CoordEnPlace(const TypeCoordGrille& ACoord) const;
    void SetGrilleUser(const TypeGrille& AGrille) { FGrilleUser = AGrille; }
    void SetGrillePlaceUnique(uint32_t APlace);
    // Takes AVal without owning it; temporary placements owned until then are freed.
    void SetPlacementsTmp(TPlacementsTemporaires* AVal);
    // Both make owned temporary placements when there are none yet.
    void Placer(uint32_t ACours, uint32_t APlace, const TypeDomaine& ADomaine);
    // Nothing for no course or no week.
    void Deposer(std::span<const uint32_t> ACours, const TypeDomaine& ADomaine);
    // The allowed start coordinates at which a run of ADuree slots still fits in the day.
    TypeGrille GrilleEvaluable(TypeHoraire ADuree) const;

    const TypeGrille& GrilleMaster() const { return FGrilleMaster; }
    const TypeGrille& GrilleUser() const { return FGrilleUser; }
    const TypeDomaine& DomaineEvaluation() const { return FDomaineEvaluation; }
    bool EvaluerValeursPlaces() const { return FEvaluerValeursPlaces; }
    TPlacementsTemporaires* PlacementsTmp() const { return FPlacementsTmp; }

protected:
    TypeGrille FGrilleMaster;
    bool FEvaluerValeursPlaces = false;
    TPlacementsTemporaires* FPlacementsTmp = nullptr;
    bool FControlerPlacementsTmp = false;  // FPlacementsTmp is ours to free
    TypeDomaine FDomaineEvaluation;
    TypeGrille FGrilleUser;
};

// The master context over the planning base: courses are read from it.
class TContexteMasterOV : public TContexteMaster {
public:
    // ABase nil: the current planning base.
    TContexteMasterOV(int32_t ANbJours, int32_t ANbHoraires, const TypeDomaine& ADomaineEvaluation,
                      TBaseXiOV* ABase = nullptr);

    void ActiverValeursPlaces(const TypePonderationsCalculateur& APonderationsCalculateur);
    // The temporary placements first, then the course's own place for the weeks the
    // operation did not handle. Raises EExceptionArticleInexistant for a missing course.
    TypeNumerosEtDomaines GetPlacements(uint32_t ACours, const TypeDomaine& ADomaine,
                                        TypeDomaine& ADomaineNonPlace) override;

    TBaseXiOV* Base() const { return FBase; }

    TypePonderationsCalculateur PonderationsCalculateur;

private:
    TBaseXiOV* FBase;
};

// One evaluated course on a master context.
class TContexteEval {
public:
    // Takes ownership of AContexteMaster (see _DetacherContexteMaster).
    TContexteEval(TContexteMaster* AContexteMaster, uint32_t ANumeroEvalue, TypeHoraire ADureeEvaluee);
    virtual ~TContexteEval();
    TContexteEval(const TContexteEval&) = delete;
    TContexteEval& operator=(const TContexteEval&) = delete;

    // Hands the master back and forgets it, so that destroying this context leaves it alive
    // (a master shared with a parent evaluation).
    TContexteMaster* _DetacherContexteMaster() { return FContexteMaster.release(); }
    const TypeGrille& GrilleMaster() const { return FContexteMaster->GrilleMaster(); }
    TContexteMaster* ContexteMaster() const { return FContexteMaster.get(); }
    // Records ANumeroCousin as blocking at ACoord in those weeks.
    void AjouterGenantDirect(const TypeCoordGrille& ACoord, uint32_t ANumeroCousin,
                             const TypeDomaine& ADomaineCousinage);

    uint32_t FCoursEvalue;
    TypeGrille FGrilleEval;  // the start coordinates evaluated
    TypeDomaine FDomaineEvalue;
    TypeHoraire FDureeEvaluee;                               // in slots
    std::unique_ptr<TDomaineParIdParPlace> FGenantsDirects;  // over FGrilleEval, made on first use
    std::vector<TRessourceEvaluee*> FRessourcesEvaluees;     // owned by the course context's allocator

private:
    std::unique_ptr<TContexteMaster> FContexteMaster;
};

using TRessourcesEvaluees = std::vector<TRessourceEvaluee*>;

}  // namespace orv
