/*
 * Converts a list's scrolling, on either axis, between item indexes and pixel positions counted
 * from 1 at the first item that is not fixed. BornesAscenseur measures the track and page that
 * PremierDePosition and PouceDefilement need, and TopLeftSansVide pulls the first item back when
 * room would be left after the last. No state is kept: results depend on the geometry and
 * arguments alone.
 */
#include "ui/kit/lists/AscenseursListe.h"

#include <algorithm>

namespace orv {
namespace {

int TailleAxe(const TGeometrieListe& g, bool AHorizontal, int AIndex) {
    return AHorizontal ? g.ColWidths(AIndex) : g.RowHeights(AIndex);
}

int LigneAxe(const TGeometrieListe& g, bool AHorizontal) {
    return AHorizontal ? g.InfosHorizontales().EpaisseurLigne : g.InfosVerticales().EpaisseurLigne;
}

int64_t MulDivPouce(int64_t a, int64_t b, int64_t c) {
    // Adding half the divisor rounds to nearest: 5 * 10 / 4 gives 13. The divisor must be
    // positive, which PouceDefilement checks first.
    return (a * b + c / 2) / c;
}

}  // namespace

TBornesAscenseur BornesAscenseur(const TGeometrieListe& g, bool AHorizontal) {
    const int lw = LigneAxe(g, AHorizontal);
    const int count = AHorizontal ? g.ColCount() : g.RowCount();
    const int fixes = AHorizontal ? g.FixedCols() : g.FixedRows();
    int total = 0;
    // No line is counted after the last item: three of 20 with lines of 1 make 62.
    for (int i = fixes; i < count; ++i) total += TailleAxe(g, AHorizontal, i) + (i < count - 1 ? lw : 0);
    total = std::max(total, 1);
    int page = AHorizontal ? g.LargeurClient() : g.HauteurClient();
    for (int i = 0; i < fixes; ++i) page -= TailleAxe(g, AHorizontal, i) + lw;
    // Capped at the total, so a list that fits has Page equal to Maximum and PouceDefilement gives
    // no thumb.
    page = std::max(1, std::min(std::max(page, 0), total));
    return {1, total, page};
}

int PositionAscenseur(const TGeometrieListe& g, bool AHorizontal) {
    const int lw = LigneAxe(g, AHorizontal);
    const int premier = AHorizontal ? g.LeftCol() : g.TopRow();
    int position = 1;
    for (int i = AHorizontal ? g.FixedCols() : g.FixedRows(); i < premier; ++i)
        position += TailleAxe(g, AHorizontal, i) + lw;
    return position;
}

int PremierDePosition(const TGeometrieListe& g, bool AHorizontal, int APosition, const TBornesAscenseur& b) {
    const int lw = LigneAxe(g, AHorizontal);
    const int count = AHorizontal ? g.ColCount() : g.RowCount();
    int acc = 1;
    int i = AHorizontal ? g.FixedCols() : g.FixedRows();
    while (i < count) {
        // With items of 20 and lines of 1, acc goes 22, 43: position 30 stops at 43 and answers
        // the second scrolling item, or the third at the track's end.
        acc += TailleAxe(g, AHorizontal, i) + lw;
        ++i;
        if (acc >= APosition) {
            // At the very end of the track the item after the one under the thumb comes first,
            // so that the last item shows whole.
            if (APosition != b.Maximum - b.Page + 1) --i;
            break;
        }
    }
    return i;
}

std::optional<int> PouceDefilement(TCodeDefilement ACode, int APosition, const TBornesAscenseur& b,
                                   bool AParPixels) {
    if (b.Maximum <= b.Page) return std::nullopt;
    if (ACode != SB_LINEUP && APosition + b.Page - 1 >= b.Maximum) return std::nullopt;
    if (AParPixels) return APosition;
    return int(
        std::min<int64_t>(cPositionMaxBarre, MulDivPouce(APosition, cPositionMaxBarre, b.Maximum - b.Page)));
}

TListCoord TopLeftSansVide(const TGeometrieListe& g) {
    TListCoord r = g.TopLeft();
    {
        const int lw = LigneAxe(g, true);
        int place = g.LargeurClient() - lw;
        for (int i = g.ColCount() - 1; i >= g.ColCount() - g.RightFixedCols() && i >= 0; --i) {
            const int t = g.ColWidths(i) + lw;
            if (t >= place) break;
            place -= t;
        }
        int fixes = 0;
        for (int i = 0; i < g.FixedCols(); ++i) fixes += g.ColWidths(i) + lw;
        int candidat = g.LeftCol();
        for (int i = g.ColCount() - g.RightFixedCols() - 1; i >= g.FixedCols(); --i) {
            place -= g.ColWidths(i) + lw;
            if (place < fixes) break;
            candidat = i;
        }
        // Moves back only; a first column already further left is kept.
        if (candidat < r.X && candidat >= g.FixedCols()) r.X = candidat;
    }
    {
        const int lw = LigneAxe(g, false);
        int place = g.HauteurClient() + lw;
        int fixes = 0;
        for (int i = 0; i < g.FixedRows(); ++i) fixes += g.RowHeights(i) + lw;
        int candidat = g.TopRow();
        for (int i = g.RowCount() - 1; i >= g.FixedRows(); --i) {
            // With a height of 100, ten rows of 20, lines of 1 and none fixed, place runs 101, 80,
            // 59, 38, 17, then negative: row 6 is the furthest first row.
            place -= g.RowHeights(i) + lw;
            if (place < fixes) break;
            candidat = i;
        }
        if (candidat < r.Y && candidat >= g.FixedRows()) r.Y = candidat;
    }
    return r;
}

}  // namespace orv
