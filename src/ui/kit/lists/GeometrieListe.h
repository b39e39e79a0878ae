// The geometry of the kit's own grid, without a display: counts of rows and columns (fixed
// ones included), fixed columns on both edges, per-item sizes, the top-left scrolling cell,
// hit testing and the mapping of the view to the scroll bars' 0..32767 range. The view
// (ListeDessinee) holds one and repaints on its notifications.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/runtime/Exception.h"

namespace orv {

ORV_RESOURCESTRING(Grilles_RS_IndiceHorsLimites, u"Indice de grille hors limites");
ORV_RESOURCESTRING(Grilles_RS_TropDeColonnesFixes,
                   u"Le nombre de colonnes fixes doit être inférieur au nombre de colonnes");
ORV_RESOURCESTRING(Grilles_RS_TropDeLignesFixes,
                   u"Le nombre de lignes fixes doit être inférieur au nombre de lignes");
ORV_RESOURCESTRING(Grilles_RS_TropSupprimees, u"Trop de lignes ou colonnes supprimées");
ORV_RESOURCESTRING(Grilles_RS_GrilleTropGrande, u"Grille trop grande pour l'opération");

// Misuse of the geometry (an index outside the grid, impossible fixed counts).
ORV_DECLARE_EXCEPTION(EInvalidListOperation, Exception);

// A cell: X the column, Y the row.
struct TListCoord {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TListCoord&, const TListCoord&) = default;
};

enum TListOption : uint16_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goThumbTracking,
};
// A set of TListOption: bit n for value n.
using TListOptions = uint16_t;
constexpr TListOptions Opt(TListOption o) {
    return TListOptions(1u << o);
}
constexpr TListOptions cOptionsParDefaut = Opt(goFixedVertLine) | Opt(goFixedHorzLine) | Opt(goVertLine) |
                                           Opt(goHorzLine) | Opt(goRangeSelect) | Opt(goThumbTracking);

// The scroll bars' range: a position maps the view to 0..cPositionMaxBarre.
constexpr int cPositionMaxBarre = 32767;
// No array of sizes grows beyond this many entries.
constexpr int64_t cTailleMaxTableau = 134217725;

// What one axis looks like in a viewport of a given extent.
struct TInfosAxe {
    int EpaisseurLigne = 0;    // effective line width on this axis
    int LimiteFixe = 0;        // end of the leading fixed items (with their lines)
    int LimiteDefilement = 0;  // end of the scrolling area (the trailing fixed items start here)
    int LimiteGrille = 0;      // end of the last drawn item
    int DerniereVisible = 0;   // last fully visible scrolling item
    int PremiereFixeFin = 0;   // first trailing fixed item (the count when none fits)
    int Etendue = 0;           // the viewport extent
};

class TGeometrieListe {
public:
    TGeometrieListe();
    virtual ~TGeometrieListe() = default;

    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    int FixedCols() const { return FFixedCols; }
    int FixedRows() const { return FFixedRows; }
    int RightFixedCols() const { return FRightFixedCols; }
    int DefaultColWidth() const { return FDefaultColWidth; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    int DefaultMinColWidth() const { return FDefaultMinColWidth; }
    int ListLineWidth() const { return FListLineWidth; }
    TListOptions Options() const { return FOptions; }
    bool AOption(TListOption o) const { return FOptions & Opt(o); }

    // 0 also zeroes the fixed columns; a smaller count pulls FixedCols down to count - 1 and
    // drops RightFixedCols when they no longer fit. A failure puts the old counts back.
    void SetColCount(int Value);
    // Below 1 becomes 1 and pulls FixedRows down; always calls RowCountChanged.
    void SetRowCount(int Value);
    void SetFixedCols(int Value);
    void SetFixedRows(int Value);
    void SetRightFixedCols(int Value);
    void SetDefaultColWidth(int Value);
    void SetDefaultRowHeight(int Value);
    void SetDefaultMinColWidth(int Value);
    void SetListLineWidth(int Value);
    void SetOptions(TListOptions Value);

    int ColWidths(int ACol) const;
    int RowHeights(int ARow) const;
    bool TabStops(int ACol) const;
    void SetColWidths(int ACol, int Value);
    void SetRowHeights(int ARow, int Value);
    void SetTabStops(int ACol, bool Value);

    int LeftCol() const { return FTopLeft.X; }
    int TopRow() const { return FTopLeft.Y; }
    TListCoord TopLeft() const { return FTopLeft; }
    TListCoord Current() const { return FCurrent; }
    TListCoord Anchor() const { return FAnchor; }
    void SetCurrent(TListCoord c) { FCurrent = c; }
    void SetAnchor(TListCoord c) { FAnchor = c; }
    // Moves the view; clamped to the scrolling limits of the viewport last given to
    // DefinirTaille. Calls PreTopLeftChanged then TopLeftChanged when it changes.
    void SetLeftCol(int Value);
    void SetTopRow(int Value);
    void DefinirTopLeft(TListCoord Value);

    // The viewport in pixels (the client area without border and scroll bars).
    void DefinirTaille(int ALargeur, int AHauteur);
    int LargeurClient() const { return FLargeur; }
    int HauteurClient() const { return FHauteur; }

    // A single column wider than the viewport scrolls by pixels: its offset, clamped to
    // 0..MaxDecalageColonne (0 with any other number of columns).
    int DecalageColonne() const { return FDecalageColonne; }
    int MaxDecalageColonne() const;
    void SetDecalageColonne(int Value);

    TInfosAxe InfosHorizontales() const;
    TInfosAxe InfosVerticales() const;
    // Scrolling items fully visible in the viewport.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // The largest LeftCol and TopRow that still fill the viewport.
    int MaxLeftCol() const;
    int MaxTopRow() const;

    // The cell under a client point; (-1, -1) outside the cells.
    TListCoord MouseCoord(int X, int Y) const;
    // The column whose right border lies within the hit zone around X (7 pixels, or the
    // line width when wider), when Y is within the fixed rows; -1 otherwise.
    int BordColonneSous(int X, int Y) const;
    // The row whose bottom border lies within the same hit zone around Y, when X is within
    // the fixed columns; -1 otherwise.
    int BordLigneSous(int X, int Y) const;
    // Moves a column (with its width and tab stop) or a row (with its height) from De to Vers,
    // the items between shifting by one; the current and anchor cells follow the item they
    // were on. Then ColumnMoved and ColWidthsChanged, or RowMoved. Nothing when De is Vers.
    void DeplacerColonne(int De, int Vers);
    void DeplacerLigne(int De, int Vers);
    // The client rectangle of a cell (without its lines); empty when not shown.
    QRect RectCellule(int ACol, int ARow) const;
    // [start, end) in client pixels of one column (AHorizontal) or row, without its line;
    // end <= start when it is not shown.
    std::pair<int, int> Bornes(bool AHorizontal, int AIndex) const;

    // Scroll bar positions (0..32767) of the view, and back from a thumb position.
    int PositionBarreHorizontale() const;
    int PositionBarreVerticale() const;
    int LeftColDePosition(int APosition) const;
    int TopRowDePosition(int APosition) const;

protected:
    // Notifications for the view; tests record them.
    virtual void RowCountChanged() {}
    virtual void ColWidthsChanged() {}
    virtual void RowHeightsChanged() {}
    virtual void PreTopLeftChanged(TListCoord, TListCoord) {}
    virtual void TopLeftChanged() {}
    virtual void Repeindre() {}
    virtual void DecalageColonneChange(int /*Decalage*/) {}
    virtual void ColumnMoved(int /*FromIndex*/, int /*ToIndex*/) {}
    virtual void RowMoved(int /*FromIndex*/, int /*ToIndex*/) {}

private:
    void ChangerTailles(int AColCount, int ARowCount);
    void ReinitialiserCellules();
    void VerifierIndice(int AIndex, int ACount) const;
    TInfosAxe InfosAxe(bool AHorizontal) const;
    int Taille(bool AHorizontal, int AIndex) const;
    int DecalageEffectif() const;  // the pixel offset where it applies

    int FColCount = 5, FRowCount = 5;
    int FFixedCols = 1, FFixedRows = 1, FRightFixedCols = 0;
    int FDefaultColWidth = 64, FDefaultRowHeight = 19;
    int FDefaultMinColWidth = 5;
    int FListLineWidth = 1;
    TListOptions FOptions = cOptionsParDefaut;
    std::vector<int> FColWidths;   // empty until one width is set
    std::vector<int> FRowHeights;  // empty until one height is set
    std::vector<bool> FTabStops;   // empty until one is set (default true)
    TListCoord FTopLeft{1, 1}, FCurrent{1, 1}, FAnchor{1, 1};
    int FLargeur = 0, FHauteur = 0;  // viewport, in pixels
    int FDecalageColonne = 0;        // pixels, single column only
};

}  // namespace orv
