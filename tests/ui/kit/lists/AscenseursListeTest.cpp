// The skinned list's bars as arithmetic: ranges, thumbs, dropped thumbs and the requests the
// bar buttons send, over a grid of four 64-pixel scrolling columns and four 19-pixel rows.
#include <gtest/gtest.h>

#include "ui/kit/lists/AscenseursListe.h"

namespace orv {
namespace {

// The inner list of a new skinned list: 302 x 77 pixels.
TGeometrieListe GrilleAscenseurs(int ALargeur = 302, int AHauteur = 77) {
    TGeometrieListe g;
    g.DefinirTaille(ALargeur, AHauteur);
    return g;
}

TEST(AscenseursListe, BornesEtPositions) {
    TGeometrieListe g = GrilleAscenseurs();
    // Four columns with three lines between them; the view less the fixed column.
    EXPECT_EQ(BornesAscenseur(g, true), (TBornesAscenseur{1, 259, 237}));
    EXPECT_TRUE(BornesAscenseur(g, true).Actif());
    EXPECT_EQ(BornesAscenseur(g, false), (TBornesAscenseur{1, 79, 57}));
    EXPECT_EQ(PositionAscenseur(g, true), 1);
    g.SetLeftCol(2);
    EXPECT_EQ(PositionAscenseur(g, true), 66);

    // Columns that all fit: the page is the total and the bar is disabled.
    const TGeometrieListe large = GrilleAscenseurs(400, 200);
    EXPECT_EQ(BornesAscenseur(large, true), (TBornesAscenseur{1, 259, 259}));
    EXPECT_FALSE(BornesAscenseur(large, true).Actif());
    // A view narrower than the fixed column still has a page of one.
    EXPECT_EQ(BornesAscenseur(GrilleAscenseurs(30, 10), true).Page, 1);
}

TEST(AscenseursListe, PouceLacheEtRequetes) {
    const TGeometrieListe g = GrilleAscenseurs();
    const TBornesAscenseur b = BornesAscenseur(g, true);  // thumb from 1 to 23
    const struct {
        int position, premier;
    } lacher[] = {
        {1, 1},    // the start
        {66, 1},   // the last pixel of the first column
        {67, 2},   // into the second
        {23, 2},   // the very end of the track: the column after the one under the thumb
        {500, 5},  // beyond every column: the grid clamps it
    };
    for (const auto& c : lacher)
        EXPECT_EQ(PremierDePosition(g, true, c.position, b), c.premier) << c.position;

    const struct {
        TCodeDefilement code;
        int position;
        TBornesAscenseur bornes;
        bool parPixels;
        std::optional<int> pouce;
    } requetes[] = {
        {SB_LINEDOWN, 1, b, false, 1489},
        {SB_PAGEDOWN, 12, b, false, 17873},
        {SB_LINEDOWN, 23, b, false, std::nullopt},  // already at the end
        {SB_PAGEDOWN, 23, b, false, std::nullopt},
        {SB_LINEUP, 23, b, false, 32767},                    // capped
        {SB_LINEUP, 1, {1, 259, 259}, false, std::nullopt},  // nothing to scroll
        {SB_LINEDOWN, 5, b, true, 5},                        // a single column: pixels
    };
    for (const auto& c : requetes)
        EXPECT_EQ(PouceDefilement(c.code, c.position, c.bornes, c.parPixels), c.pouce)
            << int(c.code) << " at " << c.position;
}

}  // namespace
}  // namespace orv
