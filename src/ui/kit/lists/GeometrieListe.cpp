/*
 * Works out in pixels, with no display, where a grid's rows and columns fall, and keeps the view
 * and the current cell within the grid. InfosAxe measures one axis from the counts, sizes, line
 * width and viewport; hit testing, cell bounds and scroll limits start from its result, so they
 * agree with each other. New counts go through ChangerTailles, which resizes the size arrays and
 * then pulls the view back through DefinirTopLeft. The viewport is 0 by 0 until DefinirTaille is
 * called, so the scroll limits depend on that call.
 */
#include "ui/kit/lists/GeometrieListe.h"

#include <algorithm>

namespace orv {

TGeometrieListe::TGeometrieListe() {
    ReinitialiserCellules();
}

// Checks an index handed in by a caller. Taille reads the arrays without any check, so the
// accessors and the moves come through here first.
void TGeometrieListe::VerifierIndice(int AIndex, int ACount) const {
    if (AIndex < 0 || AIndex >= ACount)
        throw EInvalidListOperation(LoadResString(Grilles_RS_IndiceHorsLimites));
}

// Puts the view, the current cell and the anchor on the first scrolling cell. FTopLeft is written
// directly, so neither PreTopLeftChanged nor TopLeftChanged is called.
void TGeometrieListe::ReinitialiserCellules() {
    FTopLeft = FCurrent = FAnchor = TListCoord{FFixedCols, FFixedRows};
}

// Keeps the rule Taille relies on: a size array is either empty, meaning default sizes, or holds
// one entry per column or row. The fixed counts must already suit the new counts, because
// DefinirTopLeft measures the fixed items too.
void TGeometrieListe::ChangerTailles(int AColCount, int ARowCount) {
    const int ancienCols = FColCount, ancienRows = FRowCount;
    try {
        // Only the per-item arrays are bounded: without them a count costs nothing.
        if ((AColCount > cTailleMaxTableau && (!FColWidths.empty() || !FTabStops.empty())) ||
            (ARowCount > cTailleMaxTableau && !FRowHeights.empty()))
            throw EInvalidListOperation(LoadResString(Grilles_RS_GrilleTropGrande));
        // An empty array stays empty, so a grid with default sizes allocates nothing here. Added
        // items take the default size.
        if (!FColWidths.empty()) FColWidths.resize(size_t(AColCount), FDefaultColWidth);
        if (!FTabStops.empty()) FTabStops.resize(size_t(AColCount), true);
        if (!FRowHeights.empty()) FRowHeights.resize(size_t(ARowCount), FDefaultRowHeight);
        // The counts change only once the three arrays have their new length, since a resize can
        // throw for lack of memory.
        FColCount = AColCount;
        FRowCount = ARowCount;
    } catch (...) {
        // The counts and arrays go back to what they were; the failure still rises.
        FColCount = ancienCols;
        FRowCount = ancienRows;
        if (!FColWidths.empty()) FColWidths.resize(size_t(ancienCols), FDefaultColWidth);
        if (!FTabStops.empty()) FTabStops.resize(size_t(ancienCols), true);
        if (!FRowHeights.empty()) FRowHeights.resize(size_t(ancienRows), FDefaultRowHeight);
        throw;
    }
    // The current and anchor cells stay inside the grid, the view within its limits.
    auto dansGrille = [&](TListCoord c) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. With 3 rows that are all fixed the bounds are 3 and 3, so Y becomes 3, one
        // past the last row.
        return TListCoord{std::clamp(c.X, FFixedCols, std::max(FFixedCols, FColCount - 1)),
                          std::clamp(c.Y, FFixedRows, std::max(FFixedRows, FRowCount - 1))};
    };
    FCurrent = dansGrille(FCurrent);
    FAnchor = dansGrille(FAnchor);
    // Runs after the counts are set because MaxLeftCol and MaxTopRow read them; a view past the
    // new end moves back and notifies.
    DefinirTopLeft(FTopLeft);
    Repeindre();
}

void TGeometrieListe::SetColCount(int Value) {
    Value = std::max(Value, 0);
    // The fixed counts are lowered before the arrays shrink, or the measuring in ChangerTailles
    // would read sizes of columns that are gone. With 1 fixed and 2 right fixed columns, going to
    // 3 columns gives 1 + 2 >= 3, so the right ones drop to 0.
    if (Value == 0) {
        FFixedCols = 0;
        FRightFixedCols = 0;
    } else {
        if (FFixedCols >= Value) FFixedCols = Value - 1;
        if (FFixedCols + FRightFixedCols >= Value) FRightFixedCols = 0;
    }
    ChangerTailles(Value, FRowCount);
}

void TGeometrieListe::SetRowCount(int Value) {
    Value = std::max(Value, 1);
    // Unlike columns, rows may all be fixed: the fixed count can equal the row count.
    if (FFixedRows > Value) FFixedRows = Value;
    ChangerTailles(FColCount, Value);
    RowCountChanged();
}

void TGeometrieListe::SetFixedCols(int Value) {
    if (Value < 0) throw EInvalidListOperation(LoadResString(Grilles_RS_IndiceHorsLimites));
    // At least one column must be left to scroll. With 5 columns and 1 fixed on the right, 3 is
    // accepted (3 + 1 < 5) and 4 is refused. 0 passes even in a grid without columns.
    if (Value > 0 && Value + FRightFixedCols >= FColCount)
        throw EInvalidListOperation(LoadResString(Grilles_RS_TropDeColonnesFixes));
    FFixedCols = Value;
    // The border between fixed and scrolling cells has moved, so the old view could start on a
    // column that is now fixed.
    ReinitialiserCellules();
    Repeindre();
}

void TGeometrieListe::SetRightFixedCols(int Value) {
    if (Value < 0) throw EInvalidListOperation(LoadResString(Grilles_RS_IndiceHorsLimites));
    if (Value > 0 && FFixedCols + Value >= FColCount)
        throw EInvalidListOperation(LoadResString(Grilles_RS_TropDeColonnesFixes));
    FRightFixedCols = Value;
    Repeindre();
}

void TGeometrieListe::SetFixedRows(int Value) {
    if (Value < 0) throw EInvalidListOperation(LoadResString(Grilles_RS_IndiceHorsLimites));
    if (Value > FRowCount) throw EInvalidListOperation(LoadResString(Grilles_RS_TropDeLignesFixes));
    FFixedRows = Value;
    ReinitialiserCellules();
    Repeindre();
}

void TGeometrieListe::SetDefaultColWidth(int Value) {
    // Widths set one by one are dropped, so the columns all return to the new default, itself
    // never below the minimum.
    FDefaultColWidth = std::max(Value, FDefaultMinColWidth);
    FColWidths.clear();
    ColWidthsChanged();
    Repeindre();
}

void TGeometrieListe::SetDefaultRowHeight(int Value) {
    FDefaultRowHeight = Value;
    FRowHeights.clear();
    RowHeightsChanged();
    Repeindre();
}

void TGeometrieListe::SetDefaultMinColWidth(int Value) {
    FDefaultMinColWidth = Value;
    // The default width keeps to the minimum as well, so no column is ever narrower.
    FDefaultColWidth = std::max(FDefaultColWidth, Value);
    bool change = false;
    for (int& w : FColWidths)
        if (w < Value) {
            w = Value;
            change = true;
        }
    if (change) ColWidthsChanged();
    Repeindre();
}

void TGeometrieListe::SetListLineWidth(int Value) {
    FListLineWidth = std::max(Value, 0);
    Repeindre();
}

void TGeometrieListe::SetOptions(TListOptions Value) {
    FOptions = Value;
    Repeindre();
}

int TGeometrieListe::ColWidths(int ACol) const {
    VerifierIndice(ACol, FColCount);
    return FColWidths.empty() ? FDefaultColWidth : FColWidths[size_t(ACol)];
}

int TGeometrieListe::RowHeights(int ARow) const {
    VerifierIndice(ARow, FRowCount);
    return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[size_t(ARow)];
}

bool TGeometrieListe::TabStops(int ACol) const {
    VerifierIndice(ACol, FColCount);
    return FTabStops.empty() ? true : bool(FTabStops[size_t(ACol)]);
}

void TGeometrieListe::SetColWidths(int ACol, int Value) {
    VerifierIndice(ACol, FColCount);
    // The first individual width fills the array with the default for the other columns. With 5
    // columns of 64 and a minimum of 5, setting column 2 to 3 gives 64, 64, 5, 64, 64.
    if (FColWidths.empty()) FColWidths.assign(size_t(FColCount), FDefaultColWidth);
    FColWidths[size_t(ACol)] = std::max(Value, FDefaultMinColWidth);
    ColWidthsChanged();
    Repeindre();
}

void TGeometrieListe::SetRowHeights(int ARow, int Value) {
    VerifierIndice(ARow, FRowCount);
    if (FRowHeights.empty()) FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
    FRowHeights[size_t(ARow)] = Value;
    RowHeightsChanged();
    Repeindre();
}

void TGeometrieListe::SetTabStops(int ACol, bool Value) {
    VerifierIndice(ACol, FColCount);
    if (FTabStops.empty()) FTabStops.assign(size_t(FColCount), true);
    FTabStops[size_t(ACol)] = Value;
}

void TGeometrieListe::DefinirTaille(int ALargeur, int AHauteur) {
    FLargeur = std::max(ALargeur, 0);
    FHauteur = std::max(AHauteur, 0);
    // A larger viewport shows more items and so lowers the largest first cell; asking for the same
    // view again clamps it to the new limit.
    DefinirTopLeft(FTopLeft);
    // A 300 pixel column in a 200 pixel viewport may be offset by up to 100; at 250 pixels the
    // limit is 50, and an offset of 80 is brought back to 50.
    if (FDecalageColonne > MaxDecalageColonne()) SetDecalageColonne(FDecalageColonne);
}

// The stored offset may outlive a change in the number of columns, so it is filtered here rather
// than read directly.
int TGeometrieListe::DecalageEffectif() const {
    return FColCount == 1 && FFixedCols == 0 ? FDecalageColonne : 0;
}

int TGeometrieListe::MaxDecalageColonne() const {
    if (FColCount != 1 || FFixedCols != 0) return 0;
    return std::max(0, Taille(true, 0) - FLargeur);
}

void TGeometrieListe::SetDecalageColonne(int Value) {
    const int v = std::clamp(Value, 0, MaxDecalageColonne());
    if (v == FDecalageColonne) return;
    FDecalageColonne = v;
    DecalageColonneChange(v);
    Repeindre();
}

int TGeometrieListe::Taille(bool AHorizontal, int AIndex) const {
    if (AHorizontal) return FColWidths.empty() ? FDefaultColWidth : FColWidths[size_t(AIndex)];
    return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[size_t(AIndex)];
}

// Measures the leading fixed items, then the trailing ones, then the scrolling items in the space
// between. With 5 columns of 64, lines of 1, one fixed column and 200 pixels, LimiteFixe is 65;
// columns 1 and 2 end at 129 and 194, and column 3 is cut, so DerniereVisible is 2 and
// LimiteGrille is 200.
TInfosAxe TGeometrieListe::InfosAxe(bool AHorizontal) const {
    TInfosAxe r;
    const int count = AHorizontal ? FColCount : FRowCount;
    const int fixes = AHorizontal ? FFixedCols : FFixedRows;
    const int debut = AHorizontal ? FTopLeft.X : FTopLeft.Y;
    const bool lignes = AHorizontal ? (AOption(goFixedVertLine) || AOption(goVertLine))
                                    : (AOption(goFixedHorzLine) || AOption(goHorzLine));
    r.EpaisseurLigne = lignes ? FListLineWidth : 0;
    r.Etendue = AHorizontal ? FLargeur : FHauteur;
    for (int i = 0; i < fixes; ++i) r.LimiteFixe += Taille(AHorizontal, i) + r.EpaisseurLigne;
    r.LimiteDefilement = r.Etendue;
    r.PremiereFixeFin = count;
    // Trailing fixed columns are placed from the last one inwards. The first that would run over
    // the leading fixed ones stops the loop, and it stays hidden with those before it.
    if (AHorizontal)
        for (int i = count - 1; i >= count - FRightFixedCols; --i) {
            const int t = Taille(true, i) + r.EpaisseurLigne;
            if (r.LimiteDefilement - t < r.LimiteFixe) break;
            r.LimiteDefilement -= t;
            r.PremiereFixeFin = i;
        }
    const int fin = AHorizontal ? count - FRightFixedCols : count;
    int pos = r.LimiteFixe;
    // One before the first item, so that the visible counts come out as 0 when no item fits whole.
    r.DerniereVisible = debut - 1;
    for (int i = debut; i < fin && pos < r.LimiteDefilement; ++i) {
        pos += Taille(AHorizontal, i);
        // Tested before the line is added: an item is fully visible even when the line after it
        // falls outside.
        if (pos <= r.LimiteDefilement) r.DerniereVisible = i;
        pos += r.EpaisseurLigne;
    }
    r.LimiteGrille = std::min(pos, r.LimiteDefilement);
    return r;
}

TInfosAxe TGeometrieListe::InfosHorizontales() const {
    return InfosAxe(true);
}

TInfosAxe TGeometrieListe::InfosVerticales() const {
    return InfosAxe(false);
}

int TGeometrieListe::VisibleColCount() const {
    return std::max(0, InfosHorizontales().DerniereVisible - FTopLeft.X + 1);
}

int TGeometrieListe::VisibleRowCount() const {
    return std::max(0, InfosVerticales().DerniereVisible - FTopLeft.Y + 1);
}

namespace {
// The smallest first item from which the items up to AFin fit in the scrolling area; the
// last item alone when none fits.
int MaxDebut(const TInfosAxe& AInfos, int AFixes, int AFin, auto ATaille) {
    int debut = AFin;
    int pos = AInfos.LimiteFixe;
    while (debut > AFixes) {
        const int t = ATaille(debut - 1) + AInfos.EpaisseurLigne;
        if (pos + t - AInfos.EpaisseurLigne > AInfos.LimiteDefilement) break;
        pos += t;
        --debut;
    }
    if (debut == AFin) --debut;
    // With no scrolling item the step back above would land on a fixed one; the result never goes
    // below the fixed count.
    return std::max(debut, AFixes);
}
}  // namespace

int TGeometrieListe::MaxLeftCol() const {
    return MaxDebut(InfosHorizontales(), FFixedCols, FColCount - FRightFixedCols,
                    [this](int i) { return Taille(true, i); });
}

int TGeometrieListe::MaxTopRow() const {
    return MaxDebut(InfosVerticales(), FFixedRows, FRowCount, [this](int i) { return Taille(false, i); });
}

void TGeometrieListe::DefinirTopLeft(TListCoord Value) {
    TListCoord nouveau{std::clamp(Value.X, FFixedCols, std::max(FFixedCols, MaxLeftCol())),
                       std::clamp(Value.Y, FFixedRows, std::max(FFixedRows, MaxTopRow()))};
    if (nouveau == FTopLeft) return;
    const TListCoord ancien = FTopLeft;
    // Called while FTopLeft still holds the old cell, so a view can compare both states before the
    // change.
    PreTopLeftChanged(ancien, nouveau);
    FTopLeft = nouveau;
    TopLeftChanged();
}

void TGeometrieListe::SetLeftCol(int Value) {
    DefinirTopLeft({Value, FTopLeft.Y});
}

void TGeometrieListe::SetTopRow(int Value) {
    DefinirTopLeft({FTopLeft.X, Value});
}

// Each axis is searched in its three zones: leading fixed, trailing fixed, scrolling. A line
// belongs to the item before it: with a fixed column ending at 65 and a column 1 of 64, X = 129 is
// on the line after column 1 and gives 1.
TListCoord TGeometrieListe::MouseCoord(int X, int Y) const {
    auto coord = [this](bool horizontal, int p) {
        const TInfosAxe a = InfosAxe(horizontal);
        if (p < 0 || p >= a.Etendue) return -1;
        const int fixes = horizontal ? FFixedCols : FFixedRows;
        const int count = horizontal ? FColCount : FRowCount;
        int pos = 0;
        if (p < a.LimiteFixe) {
            for (int i = 0; i < fixes; ++i) {
                pos += Taille(horizontal, i) + a.EpaisseurLigne;
                if (p < pos) return i;
            }
            return -1;
        }
        if (p >= a.LimiteDefilement) {
            pos = a.LimiteDefilement;
            for (int i = a.PremiereFixeFin; i < count; ++i) {
                pos += Taille(horizontal, i) + a.EpaisseurLigne;
                if (p < pos) return i;
            }
            return -1;
        }
        // The pixel offset of a single wide column starts it left of the viewport, as in Bornes,
        // so a click finds what is drawn there.
        pos = a.LimiteFixe - (horizontal ? DecalageEffectif() : 0);
        const int fin = horizontal ? count - FRightFixedCols : count;
        for (int i = horizontal ? FTopLeft.X : FTopLeft.Y; i < fin; ++i) {
            pos += Taille(horizontal, i) + a.EpaisseurLigne;
            if (p < pos) return i;
        }
        return -1;
    };
    const int col = coord(true, X), row = coord(false, Y);
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

// Follows the same zones as MouseCoord. Items scrolled out, or trailing fixed ones that did not
// fit, give {0, 0}. With the pixel offset the start can be negative.
std::pair<int, int> TGeometrieListe::Bornes(bool AHorizontal, int AIndex) const {
    const TInfosAxe a = InfosAxe(AHorizontal);
    const int fixes = AHorizontal ? FFixedCols : FFixedRows;
    const int count = AHorizontal ? FColCount : FRowCount;
    if (AIndex < 0 || AIndex >= count) return {0, 0};
    int pos = 0;
    if (AIndex < fixes) {
        for (int i = 0; i < AIndex; ++i) pos += Taille(AHorizontal, i) + a.EpaisseurLigne;
        return {pos, pos + Taille(AHorizontal, AIndex)};
    }
    if (AHorizontal && AIndex >= count - FRightFixedCols) {
        if (AIndex < a.PremiereFixeFin) return {0, 0};
        pos = a.LimiteDefilement;
        for (int i = a.PremiereFixeFin; i < AIndex; ++i) pos += Taille(true, i) + a.EpaisseurLigne;
        return {pos, pos + Taille(true, AIndex)};
    }
    const int debut = AHorizontal ? FTopLeft.X : FTopLeft.Y;
    if (AIndex < debut) return {0, 0};
    pos = a.LimiteFixe - (AHorizontal ? DecalageEffectif() : 0);
    for (int i = debut; i < AIndex && pos < a.LimiteDefilement; ++i)
        pos += Taille(AHorizontal, i) + a.EpaisseurLigne;
    if (pos >= a.LimiteDefilement) return {0, 0};
    // An item reaching past the scrolling area is cut at its edge: a column from 195 to 259 in an
    // area ending at 200 gives 195 to 200.
    return {pos, std::min(pos + Taille(AHorizontal, AIndex), a.LimiteDefilement)};
}

int TGeometrieListe::BordColonneSous(int X, int Y) const {
    const TInfosAxe v = InfosVerticales();
    if (Y < 0 || Y >= v.LimiteFixe) return -1;
    const TInfosAxe h = InfosHorizontales();
    // Half the zone on each side: 7 / 2 is 3, so a column ending at 129 answers from 126 to 132.
    // Where zones of narrow columns overlap, the lower index wins.
    const int demi = std::max(7, h.EpaisseurLigne) / 2;
    for (int c = 0; c < FColCount; ++c) {
        const auto [debut, fin] = Bornes(true, c);
        if (fin <= debut) continue;
        const int ligne = fin + h.EpaisseurLigne / 2;  // the middle of the line after it
        if (X >= ligne - demi && X <= ligne + demi) return c;
    }
    return -1;
}

int TGeometrieListe::BordLigneSous(int X, int Y) const {
    const TInfosAxe h = InfosHorizontales();
    if (X < 0 || X >= h.LimiteFixe) return -1;
    const TInfosAxe v = InfosVerticales();
    const int demi = std::max(7, v.EpaisseurLigne) / 2;
    for (int r = 0; r < FRowCount; ++r) {
        const auto [debut, fin] = Bornes(false, r);
        // Rows between the fixed ones and the top row are hidden too, but shown rows follow them,
        // so the search goes on there.
        if (fin <= debut) {
            if (r >= FTopLeft.Y) break;  // the rows below do not show either
            continue;
        }
        const int ligne = fin + v.EpaisseurLigne / 2;
        if (Y >= ligne - demi && Y <= ligne + demi) return r;
    }
    return -1;
}

namespace {
// Moves one entry of an array (when it exists) from De to Vers.
template <typename T>
void Pivoter(std::vector<T>& ATableau, int De, int Vers) {
    if (ATableau.empty()) return;
    const auto de = ATableau.begin() + De, vers = ATableau.begin() + Vers;
    if (De < Vers)
        std::rotate(de, de + 1, vers + 1);
    else
        std::rotate(vers, de, de + 1);
}

// Where an item at AIndex lands when the item at De moves to Vers.
int SuivreDeplacement(int AIndex, int De, int Vers) {
    if (AIndex == De) return Vers;
    if (De < Vers && AIndex > De && AIndex <= Vers) return AIndex - 1;
    if (Vers < De && AIndex >= Vers && AIndex < De) return AIndex + 1;
    return AIndex;
}
}  // namespace

void TGeometrieListe::DeplacerColonne(int De, int Vers) {
    VerifierIndice(De, FColCount);
    VerifierIndice(Vers, FColCount);
    if (De == Vers) return;
    Pivoter(FColWidths, De, Vers);
    Pivoter(FTabStops, De, Vers);
    FCurrent.X = SuivreDeplacement(FCurrent.X, De, Vers);
    FAnchor.X = SuivreDeplacement(FAnchor.X, De, Vers);
    // Sent once the widths, tab stops and cells are in their new order, so a handler reads the
    // final state.
    ColumnMoved(De, Vers);
    ColWidthsChanged();
    Repeindre();
}

void TGeometrieListe::DeplacerLigne(int De, int Vers) {
    VerifierIndice(De, FRowCount);
    VerifierIndice(Vers, FRowCount);
    if (De == Vers) return;
    Pivoter(FRowHeights, De, Vers);
    FCurrent.Y = SuivreDeplacement(FCurrent.Y, De, Vers);
    FAnchor.Y = SuivreDeplacement(FAnchor.Y, De, Vers);
    RowMoved(De, Vers);
    Repeindre();
}

QRect TGeometrieListe::RectCellule(int ACol, int ARow) const {
    const auto [x0, x1] = Bornes(true, ACol);
    const auto [y0, y1] = Bornes(false, ARow);
    if (x1 <= x0 || y1 <= y0) return {};
    // This QRect constructor takes the last pixel inside the rectangle, hence the - 1: bounds 65
    // to 129 give 65 to 128, a width of 64.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

namespace {
// A * B / C rounded to the nearest, in 64 bits.
int MulDivArrondi(int64_t A, int64_t B, int64_t C) {
    if (C == 0) return 0;
    const int64_t p = A * B;
    return int((p >= 0 ? p + C / 2 : p - C / 2) / C);
}
}  // namespace

// With 1 fixed column and a MaxLeftCol of 3 the range is 2, so a LeftCol of 2 gives 32767 / 2
// rounded, 16384. When nothing scrolls the bar rests at 0.
int TGeometrieListe::PositionBarreHorizontale() const {
    const int plage = MaxLeftCol() - FFixedCols;
    if (plage <= 0) return 0;
    return std::clamp(MulDivArrondi(FTopLeft.X - FFixedCols, cPositionMaxBarre, plage), -cPositionMaxBarre,
                      cPositionMaxBarre);
}

int TGeometrieListe::PositionBarreVerticale() const {
    const int plage = MaxTopRow() - FFixedRows;
    if (plage <= 0) return 0;
    return std::clamp(MulDivArrondi(FTopLeft.Y - FFixedRows, cPositionMaxBarre, plage), -cPositionMaxBarre,
                      cPositionMaxBarre);
}

// Inverse of PositionBarreHorizontale: 16384 * 2 / 32767 rounds to 1, giving column 2 again. When
// more than 32767 steps exist, several share a position and the way back is approximate.
int TGeometrieListe::LeftColDePosition(int APosition) const {
    return FFixedCols + MulDivArrondi(APosition, MaxLeftCol() - FFixedCols, cPositionMaxBarre);
}

int TGeometrieListe::TopRowDePosition(int APosition) const {
    return FFixedRows + MulDivArrondi(APosition, MaxTopRow() - FFixedRows, cPositionMaxBarre);
}

}  // namespace orv
