// The week grid as the placement engine sees it: a coordinate is a day and a slot of that
// day, a grid is a rectangle of coordinates, a walk visits a grid day after day and slot
// after slot. Per-cell tables store their cells in the grid's linear order (day-major)
// and treat a coordinate outside the grid as an empty cell that ignores writes, so the
// engine never has to check bounds before it asks.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"

namespace orv {

// A slot within a day, 0 = the first slot of the day.
using TypeHoraire = int32_t;

struct TypeCoordGrille {
    int32_t Jour = 0;  // day index in the grid, 0 = first working day
    TypeHoraire Horaire = 0;

    void Init(int32_t AJour, TypeHoraire AHoraire) {
        Jour = AJour;
        Horaire = AHoraire;
    }
    // (-1, -1): a place outside the grid.
    void InitHorsGrille() { Init(-1, -1); }
    bool EstInvalide() const { return Jour < 0 && Horaire < 0; }
    // -1, 0 or 1; the day decides first, then the slot.
    int32_t Comparer(const TypeCoordGrille& ACoord) const {
        if (Jour != ACoord.Jour) return Jour < ACoord.Jour ? -1 : 1;
        if (Horaire != ACoord.Horaire) return Horaire < ACoord.Horaire ? -1 : 1;
        return 0;
    }
    bool operator==(const TypeCoordGrille&) const = default;
    // "<day, slot>".
    QString Dump() const;

    static TypeCoordGrille Creer(int32_t AJour, TypeHoraire AHoraire) { return {AJour, AHoraire}; }
    static TypeCoordGrille HorsGrille() { return {-1, -1}; }
};

// A rectangle of the grid: the days FCoordDebut.Jour..FCoordFin.Jour and, on each of
// them, the slots FCoordDebut.Horaire..FCoordFin.Horaire, both corners included.
struct TypeGrille {
    TypeCoordGrille FCoordDebut;
    TypeCoordGrille FCoordFin{-1, -1};
    int32_t FNbJours = 0;
    int32_t FNbHoraires = 0;

    void Init(const TypeCoordGrille& ACoordDebut, const TypeCoordGrille& ACoordFin);
    // Corners (0, 0) and (-1, -1), no cell.
    void InitVide();
    void InitPlaceUnique(const TypeCoordGrille& ACoord) { Init(ACoord, ACoord); }
    void InitClone(const TypeGrille& AGrille) { Init(AGrille.FCoordDebut, AGrille.FCoordFin); }
    // Days 0..ANbJours - 1, slots 0..ANbHoraires - 1.
    void InitMaster(int32_t ANbJours, int32_t ANbHoraires);

    int32_t NbCases() const { return FNbJours * FNbHoraires; }
    bool EstVide() const {
        return FCoordFin.Jour < FCoordDebut.Jour || FCoordFin.Horaire < FCoordDebut.Horaire;
    }
    bool Contient(const TypeCoordGrille& ACoord) const {
        return ContientJour(ACoord.Jour) && ContientHoraire(ACoord.Horaire);
    }
    bool ContientJour(int32_t AJour) const { return FCoordDebut.Jour <= AJour && AJour <= FCoordFin.Jour; }
    bool ContientHoraire(TypeHoraire AHoraire) const {
        return FCoordDebut.Horaire <= AHoraire && AHoraire <= FCoordFin.Horaire;
    }
    // The day lies in the grid and the run of ADuree slots from ACoord meets its slots.
    bool Concerne(const TypeCoordGrille& ACoord, int32_t ADuree) const;
    // The cell's index in day-major order; false (and AIndice untouched) outside the
    // grid, a slot past the end of a day included: it never wraps to the next day.
    bool _Lineariser(const TypeCoordGrille& ACoord, int32_t& AIndice) const {
        const int32_t dj = ACoord.Jour - FCoordDebut.Jour, dh = ACoord.Horaire - FCoordDebut.Horaire;
        if (dj < 0 || dj >= FNbJours || dh < 0 || dh >= FNbHoraires) return false;
        AIndice = dj * FNbHoraires + dh;
        return true;
    }
    // The start slots, on the reference day, of the runs of ADureeEtudiee slots that would
    // overlap the run of ADureeRef slots at ACoordRef, within this grid; an empty grid
    // when none does.
    TypeGrille PlageTouchee(const TypeCoordGrille& ACoordRef, int32_t ADureeRef, int32_t ADureeEtudiee) const;

    static TypeGrille Creer(const TypeCoordGrille& ACoordDebut, const TypeCoordGrille& ACoordFin) {
        TypeGrille g;
        g.Init(ACoordDebut, ACoordFin);
        return g;
    }
    static TypeGrille Vide() { return {}; }
    static TypeGrille Master(int32_t ANbJours, int32_t ANbHoraires) {
        TypeGrille g;
        g.InitMaster(ANbJours, ANbHoraires);
        return g;
    }
};

// A walk over the coordinates of a grid, skipping those of an excluded grid:
//     TypeParcoursGrille p;  p.Init(grille);  while (p.MoveNext()) f(p.Courant());
struct TypeParcoursGrille {
    int32_t FEtat = 2;  // 0 not started, 1 running, 2 finished
    TypeGrille FGrille;
    TypeGrille FGrilleExclue;
    TypeCoordGrille FCourant;

    void Init(const TypeGrille& AGrille) { InitAvecExclusion(AGrille, TypeGrille::Vide()); }
    void InitAvecExclusion(const TypeGrille& AGrille, const TypeGrille& AExclue);
    // The next acceptable coordinate; false once the grid is exhausted.
    bool MoveNext();
    const TypeCoordGrille& Courant() const { return FCourant; }

private:
    bool Acceptable() const { return FGrilleExclue.EstVide() || !FGrilleExclue.Contient(FCourant); }
    bool Avancer();
};

// One integer per week and per cell of a grid.
class TIntegerParSemaineParPlace {
public:
    explicit TIntegerParSemaineParPlace(const TypeGrille& AGrille);

    void Clear();
    // The cell's 52 integers; all zero outside the grid.
    TypeIntegerParSemaine GetVals(const TypeCoordGrille& ACoord) const;
    void SetVals(const TypeCoordGrille& ACoord, const TypeIntegerParSemaine& AModele);
    // Adds AIncrement to the cell's integer of every week of ADomaine within 1 to 52.
    void Add(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine, int32_t AIncrement);
    const TypeGrille& Grille() const { return FGrille; }

private:
    TypeGrille FGrille;
    std::vector<TypeIntegerParSemaine> FVals;  // one per cell, in _Lineariser order
};

// One week set per cell of a grid.
struct TypeDomaineParPlace {
    TypeGrille FGrille;
    std::vector<TypeDomaine> FVals;  // one per cell, in _Lineariser order

    void Init(const TypeGrille& AGrille);
    // The cell's weeks; empty outside the grid.
    TypeDomaine GetDomaine(const TypeCoordGrille& ACoord) const;
    void SetDomaine(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine);
    // The cell becomes the union of both, masked.
    void Add(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine);
};

}  // namespace orv
