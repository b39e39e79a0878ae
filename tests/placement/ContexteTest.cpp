/*
 * Checks the grid arithmetic of the master context, the temporary placements it records, the
 * tables that hold information per place, and the handover of a master by an evaluation context.
 * None of it needs a planning base. Temporary placements keep weeks per course and place, with
 * lifted weeks kept apart; placing and lifting move weeks between the two, so the order of calls
 * decides the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "placement/engine/Contexte.h"

namespace orv {
namespace {

// Both bounds are included, so (6, 6) is one week.
TypeDomaine SemainesCtx(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

TypeCoordGrille CoordCtx(int32_t AJour, int32_t AHoraire) {
    return TypeCoordGrille::Creer(AJour, AHoraire);
}

// A master of 5 days of 20 slots over the whole year, with no base behind it.
struct MasterCtx : TContexteMasterOV {
    MasterCtx() : TContexteMasterOV(5, 20, cDomainePlein) {}
};

// A place is day x 20 + slot: 21 is day 1, slot 1, and 99 is day 4, slot 19. The conversions are
// inverse only inside the grid; 100 and 5000 both become an invalid coordinate, and the off-grid
// coordinate gives 100.
TEST(ContexteMaster, PlacesAndCoordinatesConvertBothWays) {
    MasterCtx m;
    struct Cas {
        uint32_t Place;
        TypeCoordGrille Coord;
    };
    for (const Cas& c : {Cas{0, CoordCtx(0, 0)}, Cas{21, CoordCtx(1, 1)}, Cas{99, CoordCtx(4, 19)}}) {
        SCOPED_TRACE(c.Place);
        EXPECT_EQ(m.PlaceEnCoord(c.Place), c.Coord);
        EXPECT_EQ(m.CoordEnPlace(c.Coord), c.Place);
    }
    // Past the last day: outside the grid, and back to one past the last place.
    EXPECT_TRUE(m.PlaceEnCoord(100).EstInvalide());
    EXPECT_TRUE(m.PlaceEnCoord(5000).EstInvalide());
    EXPECT_EQ(m.CoordEnPlace(TypeCoordGrille::HorsGrille()), 100u);
}

// The evaluable grid holds starts, not occupied slots. With 20 slots a day, a run of 3 can start
// at 20 - 3 = 17 at the latest, which leaves 18 starts on each of 5 days.
TEST(ContexteMaster, EvaluableGridKeepsEveryRunInsideItsDay) {
    MasterCtx m;
    const TypeGrille g = m.GrilleEvaluable(3);
    EXPECT_EQ(g.FCoordDebut, CoordCtx(0, 0));
    EXPECT_EQ(g.FCoordFin, CoordCtx(4, 17));  // 3 slots from 17 end on the last slot, 19
    EXPECT_EQ(g.NbCases(), 5 * 18);

    struct Cas {
        const char* Nom;
        TypeGrille User;
        int32_t Duree;
        TypeCoordGrille Debut, Fin;
    };
    // The last start is the smaller of the user grid's end and 20 minus the duration: an end of 19
    // is cut to 17, an end of 10 stays, and a run of 20 can only start at slot 0.
    const Cas cas[] = {
        {"user grid to the end of the day", TypeGrille::Creer(CoordCtx(1, 5), CoordCtx(2, 19)), 3,
         CoordCtx(1, 5), CoordCtx(2, 17)},
        {"user grid ending early stays", TypeGrille::Creer(CoordCtx(1, 5), CoordCtx(2, 10)), 3,
         CoordCtx(1, 5), CoordCtx(2, 10)},
        {"whole day", TypeGrille::Master(5, 20), 20, CoordCtx(0, 0), CoordCtx(4, 0)},
    };
    // The user grid stays set between cases. The last case leaves the full grid in place, so the
    // 21-slot check after the loop is refused by the length of the day and not by a narrow user
    // grid.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        m.SetGrilleUser(c.User);
        const TypeGrille e = m.GrilleEvaluable(c.Duree);
        EXPECT_EQ(e.FCoordDebut, c.Debut);
        EXPECT_EQ(e.FCoordFin, c.Fin);
    }
    // A run longer than the day fits nowhere.
    EXPECT_TRUE(m.GrilleEvaluable(21).EstVide());

    // Place 23 is day 1, slot 3. The user grid shrinks to that one cell, and a run of 2 fits
    // there, so one start remains.
    m.SetGrillePlaceUnique(23);
    EXPECT_EQ(m.GrilleUser().FCoordDebut, CoordCtx(1, 3));
    EXPECT_EQ(m.GrilleEvaluable(2).NbCases(), 1);
}

// Weeks 1 to 10 are lifted, then 1 to 4 are placed again. Placing takes only its own weeks out of
// the lifted ones, so 5 to 10 stay without a place.
TEST(ContexteMaster, PlacingAfterLiftingLeavesTheOtherWeeksLifted) {
    MasterCtx m;
    const uint32_t cours = 7, place = 42;
    const std::vector<uint32_t> lot{cours};
    m.Deposer(lot, SemainesCtx(1, 10));
    m.Placer(cours, place, SemainesCtx(1, 4));

    TypeDomaine nonPlace, tmp;
    // The last two arguments are outputs: nonPlace receives the lifted weeks and tmp every week
    // touched, placed or lifted, here 1 to 10.
    const TypeNumerosEtDomaines p = m.PlacementsTmp()->GetPlacementsExplicites(cours, {}, nonPlace, tmp);
    ASSERT_EQ(p.size(), 1);  // the lifted weeks, under key -1, are no place
    EXPECT_EQ(p[0].Numero, place);
    EXPECT_EQ(p[0].Domaine, SemainesCtx(1, 4));
    EXPECT_EQ(nonPlace, SemainesCtx(5, 10));
    EXPECT_EQ(tmp, SemainesCtx(1, 10));

    // Another course was never handled: nothing at all.
    const TypeNumerosEtDomaines autre = m.PlacementsTmp()->GetPlacementsExplicites(8, {}, nonPlace, tmp);
    EXPECT_TRUE(autre.isEmpty());
    EXPECT_EQ(nonPlace, cDomaineVide);
    EXPECT_EQ(tmp, cDomaineVide);
}

// Lifting weeks 1 to 5 empties place 7, which held 1 to 4, and leaves place 9 with week 6 alone.
// The touched weeks still run from 1 to 6.
TEST(PlacementsTemporaires, LiftingTakesTheWeeksOffEveryPlace) {
    TPlacementsTemporaires p;
    p.Placer(3, 7, SemainesCtx(1, 4));
    p.Placer(3, 9, SemainesCtx(5, 6));
    const std::vector<uint32_t> lot{3, 4};
    p.Deposer(lot, SemainesCtx(1, 5));

    TypeDomaine nonPlace, tmp;
    TypeNumerosEtDomaines r = p.GetPlacementsExplicites(3, {}, nonPlace, tmp);
    ASSERT_EQ(r.size(), 1);  // place 7 lost all its weeks and went
    EXPECT_EQ(r[0].Numero, 9u);
    EXPECT_EQ(r[0].Domaine, SemainesCtx(6, 6));
    EXPECT_EQ(nonPlace, SemainesCtx(1, 5));
    EXPECT_EQ(tmp, SemainesCtx(1, 6));

    r = p.GetPlacementsExplicites(4, {}, nonPlace, tmp);  // lifted without having been placed
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(nonPlace, SemainesCtx(1, 5));
}

// The temporary placements are created on demand, and a lift with no course or with no week is not
// enough to create them, so the pointer stays null.
TEST(ContexteMaster, LiftingNothingMakesNoTemporaryPlacements) {
    MasterCtx m;
    m.Deposer({}, SemainesCtx(1, 4));
    const std::vector<uint32_t> lot{1};
    m.Deposer(lot, cDomaineVide);
    EXPECT_EQ(m.PlacementsTmp(), nullptr);

    // The caller's placements stay the caller's: the master only forgets them.
    TPlacementsTemporaires siens;
    m.SetPlacementsTmp(&siens);
    m.Placer(1, 2, SemainesCtx(1, 1));
    // siens is declared after the master and so is destroyed before it; detaching it here leaves
    // the master no pointer to a dead object.
    m.SetPlacementsTmp(nullptr);
    TypeDomaine nonPlace, tmp;
    EXPECT_EQ(siens.GetPlacementsExplicites(1, {}, nonPlace, tmp).size(), 1);
}

// Ids are added as 5, 9, 2 and read back as 2, 5, 9. Adding to an id already present widens its
// entry and returns all its weeks, here 1, 2 and 4.
TEST(DomaineParIdParPlace, KeepsOneEntryPerIdInAscendingOrder) {
    TDomaineParIdParPlace t(TypeGrille::Master(2, 4));
    const TypeCoordGrille c = CoordCtx(1, 2);
    EXPECT_EQ(t.AjouterDomaine(c, 5, SemainesCtx(1, 2)), SemainesCtx(1, 2));
    t.AjouterDomaine(c, 9, SemainesCtx(7, 7));
    t.AjouterDomaine(c, 2, SemainesCtx(3, 3));
    EXPECT_EQ(t.AjouterDomaine(c, 5, SemainesCtx(4, 4)), SemainesCtx(1, 2) + SemainesCtx(4, 4));

    const TypeNumerosEtDomaines n = t.GetNumerosEtDomaines(c);
    ASSERT_EQ(n.size(), 3);
    EXPECT_EQ(n[0].Numero, 2u);
    EXPECT_EQ(n[1].Numero, 5u);
    EXPECT_EQ(n[1].Domaine, SemainesCtx(1, 2) + SemainesCtx(4, 4));
    EXPECT_EQ(n[1].NbOccurrences, 1);
    EXPECT_EQ(n[2].Numero, 9u);
    EXPECT_TRUE(t.Check(c));
    EXPECT_EQ(t.NombreInfos(c), 3);

    EXPECT_EQ(t.GetDomaine(c, 9), SemainesCtx(7, 7));
    EXPECT_EQ(t.GetDomaine(c, 6), cDomaineVide);
    // Id 5 holds week 2 and id 2 holds week 3, so both meet the weeks asked; id 9 holds only week
    // 7 and is left out.
    EXPECT_EQ(t.GetNumerosSurDomaine(c, SemainesCtx(2, 3)), (TypeEnsembleCardinal{2, 5}));
    EXPECT_TRUE(t.GetNumerosEtDomaines(CoordCtx(0, 0)).isEmpty());

    // A slot past the end of the day is outside, not the next day's first cell.
    const TypeCoordGrille dehors = CoordCtx(0, 4);
    // With 4 slots a day, 0 x 4 + 4 would also be the index of day 1, slot 0. The weeks given are
    // still returned, but nothing is stored.
    EXPECT_EQ(t.AjouterDomaine(dehors, 1, SemainesCtx(1, 1)), SemainesCtx(1, 1));
    EXPECT_EQ(t.GetInfo(dehors), nullptr);
    EXPECT_EQ(t.GetInfo(CoordCtx(1, 0)), nullptr);
}

// Each reference is put at the head of the place's list, so adding 10, 10, 4 reads back as 4, 10,
// 10, with the repeated reference kept twice.
TEST(InfosParPlace, TheNewestReferenceComesFirst) {
    TInfosParPlace t(TypeGrille::Master(1, 3));
    const TypeCoordGrille c = CoordCtx(0, 1);
    t.AjouterReferenceSurDomaine(c, 10, SemainesCtx(1, 1));
    t.AjouterReferenceSurDomaine(c, 10, SemainesCtx(2, 2));  // no merging here
    t.AjouterReferenceSurDomaine(c, 4, SemainesCtx(3, 3));
    std::vector<intptr_t> refs;
    for (TInfoPlace* i = t.GetInfo(c); i; i = i->FInfoSuivante) refs.push_back(i->Reference);
    EXPECT_EQ(refs, (std::vector<intptr_t>{4, 10, 10}));
    EXPECT_EQ(t.NombreInfos(c), 3);
    EXPECT_TRUE(t.GetInfo(c)->Concerne(SemainesCtx(3, 5)));
    EXPECT_FALSE(t.GetInfo(c)->Concerne(SemainesCtx(4, 5)));
}

// The guard is declared outside the inner block and takes the master before the evaluation context
// is destroyed, so the last checks read it once that context is gone.
TEST(ContexteEval, DetachingTheMasterKeepsItAlive) {
    auto* master = new MasterCtx;
    std::unique_ptr<TContexteMaster> garde;
    {
        TContexteEval e(master, 12, 3);
        EXPECT_EQ(e.FGrilleEval.FCoordFin, CoordCtx(4, 17));
        EXPECT_EQ(e.FDomaineEvalue, cDomainePlein);
        // The table of direct hindrances does not exist until the first one is added.
        EXPECT_EQ(e.FGenantsDirects, nullptr);
        e.AjouterGenantDirect(CoordCtx(0, 1), 30, SemainesCtx(1, 2));
        ASSERT_NE(e.FGenantsDirects, nullptr);
        EXPECT_EQ(e.FGenantsDirects->GetDomaine(CoordCtx(0, 1), 30), SemainesCtx(1, 2));
        garde.reset(e._DetacherContexteMaster());
    }
    EXPECT_EQ(garde.get(), master);
    EXPECT_EQ(garde->GrilleMaster().NbCases(), 100);
}

}  // namespace
}  // namespace orv
