/*
 * Tests the grid geometry used for placement: rectangles of days and slots with both corners
 * included, the walk over their cells, and tables holding one value per cell. Coordinates are
 * written day first, then slot. Coordinates outside a grid are an ordinary input here: index
 * lookups report false, reads come back empty and writes are dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "placement/engine/Grille.h"

namespace orv {
namespace {

TypeCoordGrille C(int32_t j, int32_t h) {
    return TypeCoordGrille::Creer(j, h);
}

// Debut and Fin are both inclusive and are not compared when Vide is true.
struct CasPlageTouchee {
    const char* Nom;
    TypeCoordGrille Ref;
    int32_t DureeRef, DureeEtudiee;
    bool Vide;
    int32_t Debut, Fin;  // slots of the reference day
};

// Grid: days 0 to 4, slots 0 to 9.
TEST(Grille, PlageToucheeGivesTheStartsThatOverlapTheReferenceRunClippedToTheGrid) {
    const TypeGrille g = TypeGrille::Master(5, 10);
    // The first case has the reference on slots 5 and 6 and a run of 3 to place: it overlaps when
    // it starts from 5 - 3 + 1 = 3 up to 6. With the reference at slot 0 the same reckoning gives
    // -2 to 1, clipped to 0 to 1; at slot 9 it gives 7 to 10, clipped to 7 to 9.
    const CasPlageTouchee cas[] = {
        {"middle of the day", C(2, 5), 2, 3, false, 3, 6},
        {"start of the day", C(1, 0), 2, 3, false, 0, 1},
        {"end of the day", C(1, 9), 2, 3, false, 7, 9},
        {"one slot each", C(0, 4), 1, 1, false, 4, 4},
        {"day outside the grid", C(5, 5), 2, 3, true, 0, 0},
        {"run before the grid", C(0, -5), 2, 3, true, 0, 0},
        {"run after the grid", C(0, 12), 2, 3, true, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TypeGrille p = g.PlageTouchee(c.Ref, c.DureeRef, c.DureeEtudiee);
        EXPECT_EQ(p.EstVide(), c.Vide);
        if (c.Vide) continue;
        EXPECT_EQ(p.FCoordDebut, C(c.Ref.Jour, c.Debut));
        EXPECT_EQ(p.FCoordFin, C(c.Ref.Jour, c.Fin));
        EXPECT_EQ(p.NbCases(), c.Fin - c.Debut + 1);
    }
}

TEST(Grille, LineariserIsDayMajorAndNeverWrapsToTheNextDay) {
    const TypeGrille g = TypeGrille::Creer(C(1, 2), C(3, 5));  // 3 days of 4 slots
    // A value no index can take, so the failing calls below can be shown to leave the output
    // untouched.
    int32_t i = -7;
    EXPECT_TRUE(g._Lineariser(C(1, 2), i));
    EXPECT_EQ(i, 0);
    // (2 - 1) * 4 + (3 - 2) = 5: the whole days before it, then the slots counted from the grid's
    // first one.
    EXPECT_TRUE(g._Lineariser(C(2, 3), i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(g._Lineariser(C(3, 5), i));
    EXPECT_EQ(i, 11);
    i = -7;
    // Without the slot check this would compute 4, the index of C(2, 2).
    EXPECT_FALSE(g._Lineariser(C(1, 6), i));  // one past the day's last slot
    EXPECT_FALSE(g._Lineariser(C(2, 1), i));
    EXPECT_FALSE(g._Lineariser(C(4, 2), i));
    EXPECT_FALSE(g._Lineariser(C(0, 5), i));
    EXPECT_FALSE(g._Lineariser(C(-1, -1), i));
    EXPECT_EQ(i, -7);
}

TEST(Grille, ConcerneTestsTheDayAndWhetherTheRunMeetsTheSlots) {
    const TypeGrille g = TypeGrille::Creer(C(0, 4), C(2, 6));
    EXPECT_TRUE(g.Concerne(C(1, 2), 3));   // slots 2-4 meet slot 4
    EXPECT_FALSE(g.Concerne(C(1, 1), 3));  // slots 1-3 end before it
    // Slots 6 to 10 run past the grid's last slot but still meet slot 6.
    EXPECT_TRUE(g.Concerne(C(1, 6), 5));
    EXPECT_FALSE(g.Concerne(C(1, 7), 1));
    EXPECT_FALSE(g.Concerne(C(3, 4), 1));
}

TEST(Grille, InitialisersSetCornersAndCounts) {
    TypeGrille g;
    g.InitVide();
    EXPECT_TRUE(g.EstVide());
    EXPECT_EQ(g.NbCases(), 0);
    g.InitMaster(5, 20);
    EXPECT_EQ(g.FCoordFin, C(4, 19));
    EXPECT_EQ(g.NbCases(), 100);
    g.InitPlaceUnique(C(3, 7));
    EXPECT_EQ(g.NbCases(), 1);
    EXPECT_TRUE(g.Contient(C(3, 7)));
    EXPECT_FALSE(g.Contient(C(3, 8)));
    TypeCoordGrille h;
    h.InitHorsGrille();
    EXPECT_TRUE(h.EstInvalide());
    // Being invalid is a special mark, not a bounds test: a negative day alone does not count.
    EXPECT_FALSE(C(-1, 0).EstInvalide());
    EXPECT_EQ(C(1, 9).Comparer(C(2, 0)), -1);
    EXPECT_EQ(C(2, 1).Comparer(C(2, 0)), 1);
    EXPECT_EQ(C(2, 1).Comparer(C(2, 1)), 0);
    EXPECT_EQ(C(2, 1).Dump(), QStringLiteral("<2, 1>"));
}

// The walk starts before its first cell, so MoveNext must precede Courant. The extra call after
// the loop checks that a finished walk stays finished.
std::vector<TypeCoordGrille> Parcourir(const TypeGrille& g, const TypeGrille& exclue) {
    TypeParcoursGrille p;
    p.InitAvecExclusion(g, exclue);
    std::vector<TypeCoordGrille> r;
    while (p.MoveNext()) r.push_back(p.Courant());
    EXPECT_FALSE(p.MoveNext());
    return r;
}

TEST(Grille, AWalkGoesDayAfterDaySlotAfterSlotSkippingTheExcludedGrid) {
    const TypeGrille g = TypeGrille::Creer(C(0, 1), C(1, 3));
    EXPECT_EQ(Parcourir(g, TypeGrille::Vide()),
              (std::vector<TypeCoordGrille>{C(0, 1), C(0, 2), C(0, 3), C(1, 1), C(1, 2), C(1, 3)}));
    // The first and the last coordinates excluded.
    EXPECT_EQ(Parcourir(g, TypeGrille::Creer(C(0, 0), C(0, 1))),
              (std::vector<TypeCoordGrille>{C(0, 2), C(0, 3), C(1, 1), C(1, 2), C(1, 3)}));
    EXPECT_EQ(Parcourir(g, TypeGrille::Creer(C(1, 3), C(1, 3))),
              (std::vector<TypeCoordGrille>{C(0, 1), C(0, 2), C(0, 3), C(1, 1), C(1, 2)}));
    EXPECT_TRUE(Parcourir(g, g).empty());
    EXPECT_TRUE(Parcourir(TypeGrille::Vide(), TypeGrille::Vide()).empty());
}

TEST(Grille, PerCellTablesReadEmptyAndIgnoreWritesOutsideTheGrid) {
    const TypeGrille g = TypeGrille::Creer(C(0, 0), C(1, 2));
    TypeDomaine d;
    d.AjouterIntervalle(2, 4);

    TIntegerParSemaineParPlace entiers(g);
    entiers.Add(C(1, 2), d, 5);
    entiers.Add(C(1, 2), TypeDomaine::DepuisImage(int64_t(1) << 53 | int64_t(1) << 2), 1);  // week 53 dropped
    entiers.Add(C(1, 3), d, 5);
    // Week 2 got 5 from the first call and 1 from the second; week 4 got only the 5.
    EXPECT_EQ(entiers.GetVals(C(1, 2))[2], 6);
    EXPECT_EQ(entiers.GetVals(C(1, 2))[4], 5);
    EXPECT_EQ(entiers.GetVals(C(1, 2))[5], 0);
    EXPECT_EQ(entiers.GetVals(C(1, 3))[2], 0);
    EXPECT_EQ(entiers.GetVals(C(0, 2))[2], 0);
    TypeIntegerParSemaine modele;
    modele[52] = 9;
    entiers.SetVals(C(0, 0), modele);
    entiers.SetVals(C(2, 0), modele);
    EXPECT_EQ(entiers.GetVals(C(0, 0))[52], 9);
    entiers.Clear();
    EXPECT_EQ(entiers.GetVals(C(0, 0))[52], 0);

    TypeDomaineParPlace domaines;
    domaines.Init(g);
    TypeDomaine e;
    e.AjouterIntervalle(4, 6);
    domaines.Add(C(0, 1), d);
    domaines.Add(C(0, 1), e);
    domaines.SetDomaine(C(0, 3), d);
    TypeDomaine attendu;
    attendu.AjouterIntervalle(2, 6);
    // Adding merges with the weeks already there: 2 to 4 and 4 to 6 give 2 to 6.
    EXPECT_EQ(domaines.GetDomaine(C(0, 1)), attendu);
    EXPECT_TRUE(domaines.GetDomaine(C(0, 3)).EstVide());
    EXPECT_TRUE(domaines.GetDomaine(C(0, 2)).EstVide());
}

}  // namespace
}  // namespace orv
