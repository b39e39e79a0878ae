// The grid's geometry without a display: fixed counts and their errors, widths, the view's
// limits, hit testing and the scroll bars' mapping; the selected rows.
#include <gtest/gtest.h>

#include <QStringList>

#include "ui/kit/lists/GeometrieListe.h"
#include "ui/kit/lists/SelectionListe.h"

namespace orv {
namespace {

class GeometrieEspionne : public TGeometrieListe {
public:
    int rowCountChanged = 0;
    int topLeftChanged = 0;

protected:
    void RowCountChanged() override { ++rowCountChanged; }
    void TopLeftChanged() override { ++topLeftChanged; }
};

QString MessageDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const EInvalidListOperation& e) {
        return e.Message();
    }
    return {};
}

TEST(GeometrieListe, LesErreursDeGeometrieDonnentLeursTextes) {
    GeometrieEspionne g;  // 5 x 5, one fixed row and column
    EXPECT_EQ(MessageDe([&] { g.ColWidths(5); }), u"Indice de grille hors limites");
    EXPECT_EQ(MessageDe([&] { g.SetRowHeights(-1, 3); }), u"Indice de grille hors limites");
    EXPECT_EQ(MessageDe([&] { g.SetFixedRows(-1); }), u"Indice de grille hors limites");
    EXPECT_EQ(MessageDe([&] { g.SetFixedCols(5); }),
              u"Le nombre de colonnes fixes doit être inférieur au nombre de colonnes");
    EXPECT_EQ(MessageDe([&] { g.SetRightFixedCols(4); }),
              u"Le nombre de colonnes fixes doit être inférieur au nombre de colonnes");
    EXPECT_EQ(MessageDe([&] { g.SetFixedRows(6); }),
              u"Le nombre de lignes fixes doit être inférieur au nombre de lignes");
    EXPECT_EQ(MessageDe([&] { g.SetRowCount(int(cTailleMaxTableau) + 1); }), u"");  // no array yet
    g.SetRowCount(5);
    g.SetRowHeights(1, 25);
    EXPECT_EQ(MessageDe([&] { g.SetRowCount(int(cTailleMaxTableau) + 1); }),
              u"Grille trop grande pour l'opération");
    EXPECT_EQ(g.RowCount(), 5);  // the old counts are back
    EXPECT_EQ(g.RowHeights(1), 25);
    // Every row fixed is allowed: a list without data rows.
    g.SetFixedRows(5);
    EXPECT_EQ(g.FixedRows(), 5);
}

TEST(GeometrieListe, LesComptesEntrainentLesFixesEtAppellentRowCountChanged) {
    GeometrieEspionne g;
    g.SetColCount(6);
    g.SetRightFixedCols(2);
    g.SetColCount(0);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.RightFixedCols(), 0);

    g.SetColCount(6);
    g.SetFixedCols(3);
    g.SetRightFixedCols(2);
    g.SetColCount(4);  // 3 + 2 no longer fit
    EXPECT_EQ(g.FixedCols(), 3);
    EXPECT_EQ(g.RightFixedCols(), 0);
    g.SetColCount(2);
    EXPECT_EQ(g.FixedCols(), 1);

    g.rowCountChanged = 0;
    g.SetRowCount(g.RowCount());
    EXPECT_EQ(g.rowCountChanged, 1);
    g.SetFixedRows(3);
    g.SetRowCount(0);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
}

TEST(GeometrieListe, LaLargeurMinimaleReleveLesColonnesTropEtroites) {
    TGeometrieListe g;
    g.SetColCount(3);
    g.SetFixedCols(0);
    g.SetColWidths(0, 10);
    g.SetColWidths(1, 30);
    g.SetColWidths(2, 15);
    g.SetDefaultMinColWidth(20);
    EXPECT_EQ(g.ColWidths(0), 20);
    EXPECT_EQ(g.ColWidths(1), 30);
    EXPECT_EQ(g.ColWidths(2), 20);
    g.SetColWidths(1, 3);
    EXPECT_EQ(g.ColWidths(1), 20);
    g.SetDefaultColWidth(40);  // drops the per-column widths
    EXPECT_EQ(g.ColWidths(1), 40);
}

TEST(GeometrieListe, CelluleSousUnPointEtRectangleDeCellule) {
    // Columns 64 px and rows 19 px with 1-px lines: column c starts at 65 * c, row r at 20 * r.
    TGeometrieListe g;
    g.SetColCount(10);
    g.SetRowCount(100);
    g.DefinirTaille(300, 200);
    const struct {
        int x, y;
        TListCoord attendu;
    } cas[] = {
        {0, 0, {0, 0}},    {64, 19, {0, 0}},   {65, 20, {1, 1}},   {299, 199, {4, 9}},
        {-1, 5, {-1, -1}}, {300, 5, {-1, -1}}, {5, 200, {-1, -1}},
    };
    for (const auto& c : cas) EXPECT_EQ(g.MouseCoord(c.x, c.y), c.attendu) << c.x << "," << c.y;
    EXPECT_EQ(g.RectCellule(2, 3), QRect(130, 60, 64, 19));
    g.SetTopRow(10);
    EXPECT_EQ(g.MouseCoord(70, 25), (TListCoord{1, 10}));
    EXPECT_EQ(g.RectCellule(2, 3), QRect());  // scrolled out
    EXPECT_EQ(g.RectCellule(2, 0), QRect(130, 0, 64, 19));

    // A right fixed column sits at the right edge.
    g.SetRightFixedCols(1);
    EXPECT_EQ(g.MouseCoord(299, 5).X, 9);
    EXPECT_EQ(g.RectCellule(9, 0).left(), 300 - 65);
}

TEST(GeometrieListe, LaVueResteDansSesLimitesEtSeLitSurLesBarres) {
    // 101 rows of 19 px + 1 in 200 px: 10 rows show, one of them fixed, so the last top row
    // that fills the view is 101 - 9 = 92.
    GeometrieEspionne g;
    g.SetRowCount(101);
    g.DefinirTaille(300, 200);
    EXPECT_EQ(g.VisibleRowCount(), 9);
    EXPECT_EQ(g.MaxTopRow(), 92);
    g.SetTopRow(1000);
    EXPECT_EQ(g.TopRow(), 92);
    g.SetTopRow(-5);
    EXPECT_EQ(g.TopRow(), 1);
    const struct { int topRow, position; } cas[] = {{1, 0}, {92, 32767}, {47, 16564}, {2, 360}};
    for (const auto& c : cas) {
        g.SetTopRow(c.topRow);
        EXPECT_EQ(g.PositionBarreVerticale(), c.position) << c.topRow;
        EXPECT_EQ(g.TopRowDePosition(c.position), c.topRow) << c.topRow;
    }
    // Nothing to scroll: the range is empty.
    g.SetRowCount(5);
    EXPECT_EQ(g.TopRow(), 1);
    EXPECT_EQ(g.PositionBarreVerticale(), 0);
    EXPECT_EQ(g.TopRowDePosition(32767), 1);
}

class GeometrieDeplacements : public TGeometrieListe {
public:
    QStringList journal;

protected:
    void ColumnMoved(int De, int Vers) override { journal << QString("Colonne(%1,%2)").arg(De).arg(Vers); }
    void RowMoved(int De, int Vers) override { journal << QString("Ligne(%1,%2)").arg(De).arg(Vers); }
    void ColWidthsChanged() override { journal << "Largeurs"; }
};

TEST(GeometrieListe, DeplacerUnElementEmporteSaTailleEtLaCelluleCourante) {
    // Five columns 10, 20, 30, 40, 50 wide; the current cell on column 3, the anchor on 1.
    const struct {
        int de, vers;
        std::vector<int> largeurs;
        int courante, ancre;
    } cas[] = {
        {1, 3, {10, 30, 40, 20, 50}, 2, 3},  // forwards: the columns between step back
        {3, 1, {10, 40, 20, 30, 50}, 1, 2},  // backwards: they step forward
        {4, 0, {50, 10, 20, 30, 40}, 4, 2},
        {2, 2, {10, 20, 30, 40, 50}, 3, 1},  // in place: nothing happens
    };
    for (const auto& c : cas) {
        GeometrieDeplacements g;
        for (int i = 0; i < 5; ++i) g.SetColWidths(i, 10 * (i + 1));
        g.SetTabStops(c.de, false);
        g.SetCurrent({3, 1});
        g.SetAnchor({1, 1});
        g.journal.clear();
        g.DeplacerColonne(c.de, c.vers);
        std::vector<int> largeurs;
        for (int i = 0; i < 5; ++i) largeurs.push_back(g.ColWidths(i));
        EXPECT_EQ(largeurs, c.largeurs) << c.de << "->" << c.vers;
        EXPECT_FALSE(g.TabStops(c.vers)) << c.de << "->" << c.vers;
        EXPECT_EQ(g.Current().X, c.courante) << c.de << "->" << c.vers;
        EXPECT_EQ(g.Anchor().X, c.ancre) << c.de << "->" << c.vers;
        const QStringList attendu =
            c.de == c.vers ? QStringList{}
                           : QStringList{QString("Colonne(%1,%2)").arg(c.de).arg(c.vers), "Largeurs"};
        EXPECT_EQ(g.journal, attendu);
    }

    GeometrieDeplacements g;
    g.SetRowHeights(1, 30);
    g.SetCurrent({1, 1});
    g.DeplacerLigne(1, 4);
    EXPECT_EQ(g.RowHeights(4), 30);
    EXPECT_EQ(g.RowHeights(1), 19);
    EXPECT_EQ(g.Current().Y, 4);
    EXPECT_EQ(g.journal, QStringList{"Ligne(1,4)"});
    EXPECT_THROW(g.DeplacerLigne(1, 5), EInvalidListOperation);
}

TEST(GeometrieListe, BordsDeLignesSousLesColonnesFixes) {
    // Rows 19 px with 1-px lines: the line under row r is at 20 * r + 19; the zone is 7 px.
    TGeometrieListe g;
    g.SetRowCount(100);
    g.DefinirTaille(300, 200);
    EXPECT_EQ(g.BordLigneSous(10, 19), 0);
    EXPECT_EQ(g.BordLigneSous(10, 22), 0);
    EXPECT_EQ(g.BordLigneSous(10, 23), -1);
    EXPECT_EQ(g.BordLigneSous(10, 42), 1);
    EXPECT_EQ(g.BordLigneSous(70, 39), -1);  // outside the fixed column
    g.SetTopRow(50);
    EXPECT_EQ(g.BordLigneSous(10, 39), 50);  // the first scrolling row shown
}

TEST(SelectionListe, LignesSelectionneesEnOrdre) {
    TLignesSelectionnees s;
    EXPECT_FALSE(s.EstLigneSelectionnee(1));
    EXPECT_TRUE(s.AjouterLigneSelectionnee(5));
    EXPECT_TRUE(s.AjouterLigneSelectionnee(2));
    EXPECT_FALSE(s.AjouterLigneSelectionnee(5));
    EXPECT_EQ(s.GetLigneSelectionnee(0), 0u);
    EXPECT_EQ(s.GetLigneSelectionnee(1), 2u);
    EXPECT_EQ(s.GetLigneSelectionnee(2), 5u);
    EXPECT_EQ(s.GetLigneSelectionnee(3), 0u);
    EXPECT_TRUE(s.RetirerLigneSelectionnee(2));
    EXPECT_FALSE(s.RetirerLigneSelectionnee(2));
    s.DefinirSelection({0, 2}, 1);
    EXPECT_EQ(s.Lignes(), (std::vector<uint32_t>{1, 3}));
}

}  // namespace
}  // namespace orv
