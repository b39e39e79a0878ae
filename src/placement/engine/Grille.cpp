/*
 * Computes rectangles of cells, steps through them and guards the per-cell tables. Corners and
 * counts describe the same rectangle twice: Contient and the walk read the corners, while
 * _Lineariser reads the counts, so both must change together. The tables pass each single-cell
 * read or write through _Lineariser, which is what makes off-grid access harmless.
 */
#include "placement/engine/Grille.h"

#include <algorithm>
#include <bit>

#include "placement/model/SemainesDomaine.h"

namespace orv {

QString TypeCoordGrille::Dump() const {
    return QStringLiteral("<%1, %2>").arg(Jour).arg(Horaire);
}

// Both corners are included, hence the + 1: days 1 to 3 and slots 2 to 5 give 3 days of 4 slots,
// 12 cells.
void TypeGrille::Init(const TypeCoordGrille& ACoordDebut, const TypeCoordGrille& ACoordFin) {
    FCoordDebut = ACoordDebut;
    FCoordFin = ACoordFin;
    FNbJours = ACoordFin.Jour - ACoordDebut.Jour + 1;
    FNbHoraires = ACoordFin.Horaire - ACoordDebut.Horaire + 1;
}

void TypeGrille::InitVide() {
    FCoordDebut.Init(0, 0);
    FCoordFin.Init(-1, -1);
    FNbJours = 0;
    FNbHoraires = 0;
}

void TypeGrille::InitMaster(int32_t ANbJours, int32_t ANbHoraires) {
    FCoordDebut.Init(0, 0);
    FCoordFin.Init(ANbJours - 1, ANbHoraires - 1);
    FNbJours = ANbJours;
    FNbHoraires = ANbHoraires;
}

// The run covers ACoord.Horaire to ACoord.Horaire + ADuree - 1. In a grid of slots 4 to 7, a run
// of 2 from slot 2 stops at 3 and misses it, while a run of 3 reaches 4 and meets it.
bool TypeGrille::Concerne(const TypeCoordGrille& ACoord, int32_t ADuree) const {
    if (!ContientJour(ACoord.Jour)) return false;
    return !(FCoordDebut.Horaire >= ACoord.Horaire + ADuree || FCoordFin.Horaire < ACoord.Horaire);
}

TypeGrille TypeGrille::PlageTouchee(const TypeCoordGrille& ACoordRef, int32_t ADureeRef,
                                    int32_t ADureeEtudiee) const {
    // For a reference run of 2 at slot 5 and a studied run of 3, starts 3 to 6 overlap: the run
    // from 3 ends on 5, the run from 6 begins on the last reference slot. Only the starts are
    // clamped to the grid; a run may extend past its end.
    const TypeHoraire debut = std::max(ACoordRef.Horaire - ADureeEtudiee + 1, FCoordDebut.Horaire);
    const TypeHoraire fin = std::min(ACoordRef.Horaire + ADureeRef - 1, FCoordFin.Horaire);
    if (!ContientJour(ACoordRef.Jour) || debut > FCoordFin.Horaire || fin < FCoordDebut.Horaire)
        return Vide();
    return Creer({ACoordRef.Jour, debut}, {ACoordRef.Jour, fin});
}

void TypeParcoursGrille::InitAvecExclusion(const TypeGrille& AGrille, const TypeGrille& AExclue) {
    FGrille = AGrille;
    FGrilleExclue = AExclue;
    FCourant = AGrille.FCoordDebut;
    // An empty grid starts out finished, so MoveNext does not offer its first corner.
    FEtat = AGrille.EstVide() ? 2 : 0;
}

// The next coordinate in walk order, acceptable or not; false past the last day.
bool TypeParcoursGrille::Avancer() {
    if (FCourant.Horaire < FGrille.FCoordFin.Horaire) {
        ++FCourant.Horaire;
        return true;
    }
    if (FCourant.Jour >= FGrille.FCoordFin.Jour) return false;
    ++FCourant.Jour;
    // Back to the grid's first slot, which need not be 0: slots 2 to 3 over days 0 to 1 are walked
    // as (0,2), (0,3), (1,2), (1,3).
    FCourant.Horaire = FGrille.FCoordDebut.Horaire;
    return true;
}

bool TypeParcoursGrille::MoveNext() {
    if (FEtat == 2) return false;
    // The first call tests the starting corner without moving; advancing at once would skip that
    // cell.
    if (FEtat == 0) {
        FEtat = 1;
        if (Acceptable()) return true;
    }
    while (Avancer())
        if (Acceptable()) return true;
    FEtat = 2;
    return false;
}

TIntegerParSemaineParPlace::TIntegerParSemaineParPlace(const TypeGrille& AGrille)
    : FGrille(AGrille), FVals(size_t(std::max(0, AGrille.NbCases()))) {}

void TIntegerParSemaineParPlace::Clear() {
    std::fill(FVals.begin(), FVals.end(), TypeIntegerParSemaine{});
}

TypeIntegerParSemaine TIntegerParSemaineParPlace::GetVals(const TypeCoordGrille& ACoord) const {
    int32_t i;
    return FGrille._Lineariser(ACoord, i) ? FVals[size_t(i)] : TypeIntegerParSemaine{};
}

void TIntegerParSemaineParPlace::SetVals(const TypeCoordGrille& ACoord,
                                         const TypeIntegerParSemaine& AModele) {
    int32_t i;
    if (FGrille._Lineariser(ACoord, i)) FVals[size_t(i)] = AModele;
}

// AIncrement may be negative and nothing stops at zero, so an earlier Add is undone by the
// opposite increment on the same weeks.
void TIntegerParSemaineParPlace::Add(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                     int32_t AIncrement) {
    int32_t i;
    if (!FGrille._Lineariser(ACoord, i)) return;
    TypeIntegerParSemaine& v = FVals[size_t(i)];
    PourChaqueSemaine(ADomaine, [&](int w) { v[w] += AIncrement; });
}

// Also resets a table already in use: each cell restarts with no week.
void TypeDomaineParPlace::Init(const TypeGrille& AGrille) {
    FGrille = AGrille;
    FVals.assign(size_t(std::max(0, AGrille.NbCases())), cDomaineVide);
}

TypeDomaine TypeDomaineParPlace::GetDomaine(const TypeCoordGrille& ACoord) const {
    int32_t i;
    return FGrille._Lineariser(ACoord, i) ? FVals[size_t(i)] : cDomaineVide;
}

void TypeDomaineParPlace::SetDomaine(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) {
    int32_t i;
    if (FGrille._Lineariser(ACoord, i)) FVals[size_t(i)] = ADomaine;
}

void TypeDomaineParPlace::Add(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) {
    int32_t i;
    if (FGrille._Lineariser(ACoord, i)) FVals[size_t(i)] = FVals[size_t(i)] + ADomaine;
}

}  // namespace orv
