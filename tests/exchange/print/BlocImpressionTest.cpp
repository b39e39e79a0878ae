/*
 * Checks, in exact pixels, the rectangles a print block hands out, along with two helpers: the
 * spread of blocks over a page grid and the list of page-number places. A block takes its
 * rectangle from Reset, and its answers then depend on the state set since: line height, reference
 * line, reserve and columns. Calls inside a test therefore build on one another, and moving one
 * changes the numbers after it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "exchange/print/BlocImpression.h"
#include "exchange/screens/UtilitairesImpression.h"

namespace orv {
namespace {

// Three columns of 100 pixels from the block's left edge.
class TColonnesFixes : public TColonnesImprimable {
public:
    int NbColonnes() const override { return 3; }
    int GetOffsetColonne(int ANum) const override { return 100 * ANum; }
    int GetLargeurColonne(int) const override { return 100; }
};

TEST(BlocImpression, LinesFollowTheReferenceTheReserveAndTheFreeHeight) {
    TBlocImpression b;
    b.Reset(nullptr, QRect(10, 20, 600, 300));
    EXPECT_EQ(b.GetLignes(0, 1), QRect(10, 20, 600, 300));

    b.SetNbLignesLibres(10);
    EXPECT_EQ(b.HauteurCellule(), 30);
    EXPECT_EQ(b.GetLignes(3, 1).y() - 20, 90);
    EXPECT_EQ(b.NbLignesLibres(), 10);

    // The reference moves; with the numbers following, line 5 stays on its pixels.
    const QRect avant = b.GetCellule(5, 0);
    b.AvancerLigneRef(2, true);
    EXPECT_EQ(b.GetCellule(5, 0), avant);
    b.AvancerLigneRef(2, false);
    EXPECT_EQ(b.GetCellule(5, 0), avant.translated(0, 60));
    EXPECT_EQ(b.PremierPixelYLibre(), 20 + 120);
    b.AvancerLigneRef(0.5);
    EXPECT_EQ(b.PremierPixelYLibre(), 20 + 135);

    b.Reset(nullptr, QRect(0, 0, 600, 300));
    b.SetReserve(40);
    b.SetHauteurCellule(-1);
    EXPECT_EQ(b.HauteurCellule(), 260);
    b.AvancerALaReserve();
    EXPECT_EQ(b.GetLignes(0, 1), RectLTRB(0, 260, 600, 300));
}

TEST(BlocImpression, ColumnsAddressCellsFromTheBlocksLeftEdge) {
    TColonnesFixes colonnes;
    TBlocImpression b;
    b.Reset(nullptr, QRect(50, 0, 400, 100));
    b.SetHauteurCellule(10);
    b.SetColonnes(&colonnes);
    EXPECT_EQ(colonnes.LargeurVisible(), 400);
    EXPECT_EQ(b.GetCellule(1, 1), RectLTRB(150, 10, 250, 20));
    EXPECT_EQ(b.GetCellulesParRange(0, 0, 1, 1), RectLTRB(50, 0, 250, 20));
    EXPECT_EQ(b.GetCellulesParNombre(0, 2, 1, -1), RectLTRB(250, 0, 450, 10));  // to the block's right
    b.SetColonnes(nullptr);
    EXPECT_EQ(b.GetCellule(1, 0), RectLTRB(50, 10, 450, 20));
}

TEST(BlocImpression, FramingOutsideTheBlockIsRefusedWithTheUsersText) {
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter p(&image);
    TBlocImpression b;
    b.Reset(&p, QRect(10, 10, 50, 50));
    EXPECT_NO_THROW(b.EncadrerRect(QRect(10, 10, 50, 50), Trait(impTraitCadre)));
    EXPECT_NO_THROW(b.EncadrerRect(QRect(0, 0, 100, 100), 0));  // no side: nothing checked
    try {
        // One pixel too wide is enough: the frame would end at x 61 where the block ends at 60.
        b.EncadrerRect(QRect(10, 10, 51, 50), Trait(impTraitCadre));
        FAIL() << "framed outside the block";
    } catch (const EExceptionImpressionAnnoncee& e) {
        EXPECT_TRUE(e.Message().startsWith(u"La zone d'impression déterminée")) << e.Message().toStdString();
    }
}

TEST(RepartiteurBloc, GridsFollowTheTableAndTurnForLandscape) {
    const struct {
        int Blocs, Colonnes, Rangees;
    } cas[] = {{-3, 1, 1}, {0, 1, 1},  {1, 1, 1},  {2, 1, 2},  {4, 2, 2},  {5, 2, 3},  {6, 2, 3},
               {7, 2, 4},  {9, 3, 3},  {10, 2, 5}, {11, 3, 4}, {13, 3, 5}, {16, 4, 4}, {17, 3, 6},
               {20, 4, 5}, {21, 5, 5}, {26, 6, 6}, {49, 7, 7}, {50, 8, 8}, {64, 8, 8}, {65, 1, 1}};
    const TRepartiteurBloc r;
    for (const auto& c : cas) {
        // Seven blocks get 2 × 4 with one cell empty, and landscape swaps the sides to 4 × 2.
        // Zero, negative counts and 65 fall back to a single cell.
        EXPECT_EQ(r.RepartirBlocs(c.Blocs, poPortrait), QSize(c.Colonnes, c.Rangees)) << c.Blocs;
        EXPECT_EQ(r.RepartirBlocs(c.Blocs, poLandscape), QSize(c.Rangees, c.Colonnes)) << c.Blocs;
    }
    // The exact counts are those whose grid has no empty cell.
    for (int n = 1; n <= 64; ++n) {
        const QSize g = r.RepartirBlocs(n, poPortrait);
        const auto exacts = TRepartiteurBloc::NbExactsPourRepartirBlocs();
        // Compared both ways: 9 fills its 3 × 3 and must be listed, while 7 leaves a cell of its 2
        // × 4 empty and must not be.
        EXPECT_EQ(g.width() * g.height() == n, std::find(exacts.begin(), exacts.end(), n) != exacts.end())
            << n;
    }
}

TEST(ReservationRectsNumeroPage, EachPageHasOnePlaceAndTheLastCanBeSet) {
    TReservationRectsNumeroPage r;
    EXPECT_EQ(r.DernierRect(), QRect(0, 0, 0, 0));
    r.SetDernierRect(QRect(1, 1, 1, 1));  // ignored without a couple
    EXPECT_TRUE(r.AjouterPage(3));
    EXPECT_FALSE(r.AjouterPage(3));
    EXPECT_EQ(r.Count(), 1);
    r.SetDernierRect(QRect(5, 6, 7, 8));
    EXPECT_TRUE(r.AjouterPage(4));
    EXPECT_EQ(r.GetRectPageNumero(3), QRect(5, 6, 7, 8));
    // An empty rectangle is the answer both for page 4, added but not placed yet, and for page 9,
    // never added, so it can't tell the two apart.
    EXPECT_TRUE(r.GetRectPageNumero(4).isEmpty());
    EXPECT_TRUE(r.GetRectPageNumero(9).isEmpty());
    r.Vider();
    EXPECT_EQ(r.Count(), 0);
}

}  // namespace
}  // namespace orv
