// The skinned list's own scroll bars as plain arithmetic over the inner grid: the range of
// each bar (pixels of the scrolling items), the thumb of the view, the view of a dropped
// thumb, the scroll request a bar button sends, and how far the view is pulled back so that
// no empty space shows after the last column or row.
#pragma once

#include <optional>

#include "ui/kit/lists/GeometrieListe.h"

namespace orv {

// The scroll request codes a bar sends to the grid.
enum TCodeDefilement : uint8_t {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
};

// A bar's range: positions Minimum..Maximum, of which Page are shown at once; the thumb
// position runs from Minimum to Maximum - Page + 1.
struct TBornesAscenseur {
    int Minimum = 1;
    int Maximum = 1;
    int Page = 1;
    bool Actif() const { return Maximum - Minimum >= Page; }
    friend bool operator==(const TBornesAscenseur&, const TBornesAscenseur&) = default;
};

// Total: the scrolling items' sizes with a line after each but the last (at least 1); page:
// the viewport less the leading fixed items with their lines, within 1..total.
TBornesAscenseur BornesAscenseur(const TGeometrieListe& AGrille, bool AHorizontal);
// 1 + the scrolling items before LeftCol (TopRow), each with its line.
int PositionAscenseur(const TGeometrieListe& AGrille, bool AHorizontal);
// The first scrolling item for a dropped thumb: the item under it, or the one after when
// the thumb lies at the very end of its track. May pass the last item; the grid clamps it.
int PremierDePosition(const TGeometrieListe& AGrille, bool AHorizontal, int APosition,
                      const TBornesAscenseur& ABornes);
// The thumb sent with a scroll request from a bar at APosition, or nothing when the request
// would not move: no room to scroll, or already at the end for any code but SB_LINEUP. A
// single column (AParPixels) sends the position itself, else the position over 0..32767.
std::optional<int> PouceDefilement(TCodeDefilement ACode, int APosition, const TBornesAscenseur& ABornes,
                                   bool AParPixels);
// The LeftCol and TopRow that leave no empty space after the last column and row, when they
// are smaller than the current ones; else the current ones.
TListCoord TopLeftSansVide(const TGeometrieListe& AGrille);

}  // namespace orv
