// The kit's grid over 100,000 rows and 10 columns, offscreen, its owner computing every text
// while painting, beside a QTableView over a QAbstractTableModel holding the same texts:
// one scroll step (a row down, then the view painted into an image: offscreen, a repaint
// would wait for an exposed window), and setting the row count to
// 100,000 and back to 0 (the table view's model reset to the same counts).
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "support/ApplicationKitBanc.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"

namespace {

using namespace orv;

constexpr int cLignes = 100'000;
constexpr int cColonnes = 10;

QString TexteCelluleBanc(int AColonne, int ALigne) {
    return QStringLiteral("L%1 C%2").arg(ALigne).arg(AColonne);
}

// A list of 10 columns whose cells draw the owner's texts, 800 x 600 and shown.
struct ListeBanc {
    TEvenementsListe proprietaire;
    TTarquoStringList liste;

    explicit ListeBanc(int ALignes) {
        liste.SetEvenements(&proprietaire);
        liste.SetFixedCols(0);
        for (int c = 0; c < cColonnes; ++c)
            liste.AjouterColonneAvecMethodes(
                QStringLiteral("Colonne %1").arg(c), 80,
                [c](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                    DessinerTexteCellule(*l->Canvas(), r, 3, 2, QStringLiteral("Colonne %1").arg(c),
                                         ftCentre);
                },
                {},
                [c](TTarquoStringList* l, int, int row, QRect& r, TListTarquoDrawState) {
                    DessinerTexteCellule(*l->Canvas(), r, 3, 2, TexteCelluleBanc(c, row), ftGauche);
                },
                {}, QString());
        liste.DefinirNombreLignes(ALignes, 0, 0);
        liste.resize(800, 600);
        liste.show();
    }
};

class ModeleBanc : public QAbstractTableModel {
public:
    int lignes = cLignes;
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : lignes; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : cColonnes; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return TexteCelluleBanc(i.column(), i.row() + 1);
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return QStringLiteral("Colonne %1").arg(s);
    }
    void Redefinir(int ALignes) {
        beginResetModel();
        lignes = ALignes;
        endResetModel();
    }
};

struct TableBanc {
    ModeleBanc modele;
    QTableView vue;

    explicit TableBanc(int ALignes) {
        modele.lignes = ALignes;
        vue.setModel(&modele);
        vue.verticalHeader()->hide();
        // Fixed row heights and column widths, as the grid has: nothing is measured per row.
        vue.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        vue.verticalHeader()->setDefaultSectionSize(20);
        vue.horizontalHeader()->setDefaultSectionSize(81);
        vue.resize(800, 600);
        vue.show();
    }
};

void BM_Liste_DefilerUneLigne(benchmark::State& state) {
    test::ApplicationKitBanc();
    ListeBanc b(cLignes);
    QImage image(b.liste.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int haut = b.liste.FixedRows();
    for (auto _ : state) {
        haut = haut >= b.liste.MaxTopRow() ? b.liste.FixedRows() : haut + 1;
        b.liste.SetTopRow(haut);
        b.liste.viewport()->render(&image);
    }
    benchmark::DoNotOptimize(b.liste.TopRow());
}
BENCHMARK(BM_Liste_DefilerUneLigne)->Unit(benchmark::kMillisecond);

void BM_Liste_DefilerUneLigne_Baseline(benchmark::State& state) {
    test::ApplicationKitBanc();
    TableBanc b(cLignes);
    QScrollBar* barre = b.vue.verticalScrollBar();
    QImage image(b.vue.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        barre->setValue(barre->value() >= barre->maximum() ? 0 : barre->value() + 1);
        b.vue.viewport()->render(&image);
    }
    benchmark::DoNotOptimize(barre->value());
}
BENCHMARK(BM_Liste_DefilerUneLigne_Baseline)->Unit(benchmark::kMillisecond);

void BM_Liste_DefinirNombreLignes(benchmark::State& state) {
    test::ApplicationKitBanc();
    ListeBanc b(0);
    for (auto _ : state) {
        b.liste.DefinirNombreLignes(cLignes, 0, 0);
        b.liste.DefinirNombreLignes(0, 0, 0);
    }
    benchmark::DoNotOptimize(b.liste.RowCount());
}
BENCHMARK(BM_Liste_DefinirNombreLignes)->Unit(benchmark::kMicrosecond);

void BM_Liste_DefinirNombreLignes_Baseline(benchmark::State& state) {
    test::ApplicationKitBanc();
    TableBanc b(0);
    for (auto _ : state) {
        b.modele.Redefinir(cLignes);
        b.modele.Redefinir(0);
    }
    benchmark::DoNotOptimize(b.modele.lignes);
}
BENCHMARK(BM_Liste_DefinirNombreLignes_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
