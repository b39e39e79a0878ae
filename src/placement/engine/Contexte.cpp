/*
 * Keeps the planning that one placement operation sees: moves and lifts are held in memory per
 * course and laid over what the base says, so nothing is written while places are being tried.
 * Placer and Deposer on the master fill these temporary placements, and GetPlacements merges them
 * with the course record, the temporary ones winning week by week. Place numbers and day/slot
 * coordinates are converted on the master grid. An evaluation context takes its start grid and
 * weeks from the master when it is built, so the user grid has to be set before that; a later
 * change does not reach it.
 */
#include "placement/engine/Contexte.h"

#include <algorithm>

#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

// ---------------------------------------------------------------------------
// TPlacementsTemporaires

TPlacementsTemporaires::TPlacementsTemporaires() : FPlacementsParCours(true, false) {}

TPlacementsTemporaires::~TPlacementsTemporaires() = default;

// Without ACreer a course never handled answers null, which lets readers tell it from a handled
// one and keeps a plain query from adding an entry.
TAssociationCardinalDomaine* TPlacementsTemporaires::PlacementsDuCours(uint32_t ACours, bool ACreer) {
    auto* placements = static_cast<TAssociationCardinalDomaine*>(FPlacementsParCours.GetValeur(ACours));
    if (!placements && ACreer) {
        auto nouveaux = std::make_unique<TAssociationCardinalDomaine>();
        placements = nouveaux.get();
        FPlacementsParCours.SetValeur(ACours, nouveaux.release());  // the association owns it
    }
    return placements;
}

// Only the lifted weeks give way here. Weeks the course already holds at another temporary place
// stay there until Deposer removes them.
void TPlacementsTemporaires::Placer(uint32_t ACours, uint32_t APlace, const TypeDomaine& ADomaine) {
    TAssociationCardinalDomaine* placements = PlacementsDuCours(ACours, true);
    placements->AjouterDomaine(APlace, ADomaine);
    placements->EnleverDomaine(cClePlacementNonPlace, ADomaine);
}

void TPlacementsTemporaires::Deposer(std::span<const uint32_t> ACours, const TypeDomaine& ADomaine) {
    for (uint32_t cours : ACours) {
        TAssociationCardinalDomaine* placements = PlacementsDuCours(cours, true);
        // The removal comes first because it covers the whole association: done after the next
        // line, it would also take away the weeks just marked as lifted.
        placements->EnleverDomainePartout(ADomaine);
        placements->AjouterDomaine(cClePlacementNonPlace, ADomaine);
    }
}

TypeNumerosEtDomaines TPlacementsTemporaires::GetPlacementsExplicites(uint32_t ACours, const TypeDomaine&,
                                                                      TypeDomaine& ADomaineNonPlace,
                                                                      TypeDomaine& ADomaineTmp) {
    // Both results are emptied before the early return, so the caller's former values never pass
    // for weeks of a course that was not handled.
    ADomaineNonPlace.Vider();
    ADomaineTmp.Vider();
    TypeNumerosEtDomaines res;
    TAssociationCardinalDomaine* placements = PlacementsDuCours(ACours, false);
    if (!placements) return res;
    Cardinal place = 0;
    TypeDomaine semaines;
    for (bool encore = placements->PremiereAssociation(place, semaines); encore;
         encore = placements->AssociationSuivante(place, semaines)) {
        // Gathered before the key is tested, so that lifted weeks count as handled too.
        // GetPlacements relies on this to keep the base's place from reappearing in them.
        ADomaineTmp.AjouterDomaine(semaines);
        if (place == cClePlacementNonPlace)
            ADomaineNonPlace = semaines;
        else
            res.append(TypeNumeroEtDomaine{place, semaines, 0});
    }
    return res;
}

// ---------------------------------------------------------------------------
// TContexteMaster

TContexteMaster::TContexteMaster(const TypeGrille& AGrilleMaster, const TypeDomaine& ADomaineEvaluation)
    : FGrilleMaster(AGrilleMaster), FDomaineEvaluation(ADomaineEvaluation), FGrilleUser(AGrilleMaster) {}

// Passing null frees the temporary placements when this context made them and leaves borrowed ones
// to their owner.
TContexteMaster::~TContexteMaster() {
    SetPlacementsTmp(nullptr);
}

// With 5 days of 10 slots, place 23 gives day 2, slot 3, and place 50 gives day 5, which is off
// the grid. The lower bounds avoid a division by zero on an empty grid and keep a negative day
// count from turning into a huge unsigned one.
TypeCoordGrille TContexteMaster::PlaceEnCoord(uint32_t APlace) const {
    TypeCoordGrille c;
    const uint32_t parJour = uint32_t(std::max(FGrilleMaster.FNbHoraires, 1));
    const uint32_t jour = APlace / parJour;
    if (jour >= uint32_t(std::max(FGrilleMaster.FNbJours, 0)))
        c.InitHorsGrille();
    else
        c.Init(int32_t(jour), TypeHoraire(APlace % parJour));
    return c;
}

// The inverse of PlaceEnCoord: with 10 slots per day, day 2 and slot 3 give 2 * 10 + 3 = 23.
uint32_t TContexteMaster::CoordEnPlace(const TypeCoordGrille& ACoord) const {
    if (ACoord.EstInvalide()) return uint32_t(FGrilleMaster.NbCases());
    return uint32_t(ACoord.Jour * FGrilleMaster.FNbHoraires + ACoord.Horaire);
}

// Narrows the user grid, which starts as the whole master grid, to one start coordinate;
// evaluation contexts built afterwards look at that place alone.
void TContexteMaster::SetGrillePlaceUnique(uint32_t APlace) {
    FGrilleUser.InitPlaceUnique(PlaceEnCoord(APlace));
}

// Ownership always falls back to the caller here. Placer and Deposer therefore raise the flag
// after this call, not before, when they hand over an object of their own.
void TContexteMaster::SetPlacementsTmp(TPlacementsTemporaires* AVal) {
    if (FControlerPlacementsTmp) delete FPlacementsTmp;
    FPlacementsTmp = AVal;
    FControlerPlacementsTmp = false;
}

void TContexteMaster::Placer(uint32_t ACours, uint32_t APlace, const TypeDomaine& ADomaine) {
    if (!FPlacementsTmp) {
        SetPlacementsTmp(new TPlacementsTemporaires);
        FControlerPlacementsTmp = true;
    }
    FPlacementsTmp->Placer(ACours, APlace, ADomaine);
}

void TContexteMaster::Deposer(std::span<const uint32_t> ACours, const TypeDomaine& ADomaine) {
    // Leaving early also avoids creating temporary placements that would hold nothing.
    if (ACours.empty() || ADomaine.EstVide()) return;
    if (!FPlacementsTmp) {
        SetPlacementsTmp(new TPlacementsTemporaires);
        FControlerPlacementsTmp = true;
    }
    FPlacementsTmp->Deposer(ACours, ADomaine);
}

// The day's end limits where the run may finish, while the user grid limits only where it may
// start. With a last slot of 9 and a duration of 3, the last start is 9 - 3 + 1 = 7; a user grid
// ending at slot 8 still gives 7, one ending at slot 5 gives 5.
TypeGrille TContexteMaster::GrilleEvaluable(TypeHoraire ADuree) const {
    TypeCoordGrille fin;
    fin.Init(FGrilleUser.FCoordFin.Jour,
             std::min(FGrilleMaster.FCoordFin.Horaire - ADuree + 1, FGrilleUser.FCoordFin.Horaire));
    TypeGrille g;
    g.Init(FGrilleUser.FCoordDebut, fin);
    return g;
}

// ---------------------------------------------------------------------------
// TContexteMasterOV

namespace {
// Builds the grid in one expression, because the base class needs it before the constructor body
// can run.
TypeGrille GrilleMasterContexteOV(int32_t ANbJours, int32_t ANbHoraires) {
    TypeGrille g;
    g.InitMaster(ANbJours, ANbHoraires);
    return g;
}
}  // namespace

TContexteMasterOV::TContexteMasterOV(int32_t ANbJours, int32_t ANbHoraires,
                                     const TypeDomaine& ADomaineEvaluation, TBaseXiOV* ABase)
    : TContexteMaster(GrilleMasterContexteOV(ANbJours, ANbHoraires), ADomaineEvaluation),
      PonderationsCalculateur(TypePonderationsCalculateur::ParDefaut()),
      FBase(ABase ? ABase : GetBaseXiOV()) {}

// Until this is called the default weights are in place but EvaluerValeursPlaces answers false.
void TContexteMasterOV::ActiverValeursPlaces(const TypePonderationsCalculateur& APonderationsCalculateur) {
    PonderationsCalculateur = APonderationsCalculateur;
    FEvaluerValeursPlaces = true;
}

TypeNumerosEtDomaines TContexteMasterOV::GetPlacements(uint32_t ACours, const TypeDomaine& ADomaine,
                                                       TypeDomaine& ADomaineNonPlace) {
    TypeNumerosEtDomaines res;
    TypeDomaine nonPlace, tmp;
    if (FPlacementsTmp) res = FPlacementsTmp->GetPlacementsExplicites(ACours, ADomaine, nonPlace, tmp);
    TypeCours cours;
    FBase->ObjetRequis<TXiCours>()->LireArticle(ACours, cours);
    if (EtatCoursPlace(cours.Etat)) {
        ADomaineNonPlace = nonPlace * ADomaine;
        // Weeks already handled in memory are taken out before the record's place is used. For a
        // course on weeks 1 to 10, lifted in 3 and 4 and moved in 5, a query on weeks 1 to 6
        // leaves 1, 2 and 6 at its own place. The entry is appended without merging, so a course
        // put back at its own place may show that place twice.
        const TypeDomaine w = (cours.DomaineCours - tmp) * ADomaine;
        if (!w.EstVide()) res.append(TypeNumeroEtDomaine{uint32_t(cours.Place), w, 0});
    } else {
        // An unplaced record has no place to offer; the weeks it could take are reported as not
        // placed.
        ADomaineNonPlace = cours.DomainePotentiel * ADomaine;
    }
    return res;
}

// ---------------------------------------------------------------------------
// TContexteEval

TContexteEval::TContexteEval(TContexteMaster* AContexteMaster, uint32_t ANumeroEvalue,
                             TypeHoraire ADureeEvaluee)
    : FCoursEvalue(ANumeroEvalue),
      FGrilleEval(AContexteMaster->GrilleEvaluable(ADureeEvaluee)),
      FDomaineEvalue(AContexteMaster->DomaineEvaluation()),
      FDureeEvaluee(ADureeEvaluee),
      FContexteMaster(AContexteMaster) {}

TContexteEval::~TContexteEval() = default;

void TContexteEval::AjouterGenantDirect(const TypeCoordGrille& ACoord, uint32_t ANumeroCousin,
                                        const TypeDomaine& ADomaineCousinage) {
    // Made over FGrilleEval at the first blocker, so a null pointer means that none has been
    // recorded and readers must test for it.
    if (!FGenantsDirects) FGenantsDirects = std::make_unique<TDomaineParIdParPlace>(FGrilleEval);
    FGenantsDirects->AjouterDomaine(ACoord, ANumeroCousin, ADomaineCousinage);
}

}  // namespace orv
