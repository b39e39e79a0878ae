// Filling the check-box tree of 500 nodes, each insertion sorting the whole tree, beside a
// bare QTreeWidget given the same nodes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include "support/ApplicationKitBanc.h"
#include "ui/kit/controls/ArbreCoches.h"

namespace orv {
namespace {

constexpr int cRacines = 50;
constexpr int cFils = 9;  // 50 roots of 10 nodes: 500

void BM_RemplirArbreCoches(benchmark::State& AState) {
    test::ApplicationKitBanc();
    // The children are given in reverse order, so that every level needs sorting.
    TOrdresNodeTreeControl racines(cRacines);
    // Node i gets rank i, so the wanted order is simply ascending.
    for (int i = 0; i < cRacines; ++i) racines.SetElement(i, i);
    // The trees receive raw pointers to these orders. Holding each one by unique_ptr keeps its
    // address fixed while the vector grows, and declaring them outside the loop lets them outlive
    // every tree.
    std::vector<std::unique_ptr<TOrdresNodeTreeControl>> ordres;
    for (int i = 0; i < cRacines; ++i) {
        ordres.push_back(std::make_unique<TOrdresNodeTreeControl>(cFils));
        for (int j = 0; j < cFils; ++j) ordres.back()->SetElement(j, j);
    }
    for (auto _ : AState) {
        TKXSkinTreeControl arbre;
        arbre.resize(300, 400);
        // Root 49 goes in first and root 0 last, so each new root belongs ahead of those already
        // there.
        for (int i = cRacines - 1; i >= 0; --i) {
            TKXSkinDataNoeud* r = arbre.AjouterNoeud(nullptr, TypeControlNoeud::cCaseCocherPropager, true,
                                                     QStringLiteral("Racine %1").arg(i), i, &racines, i);
            // Child identifiers run from 1000 (root 0, child 0) to 1000 + 49 * 9 + 8 = 1449, clear
            // of the roots' 0 to 49. Children with an even j start checked, five of the nine.
            for (int j = cFils - 1; j >= 0; --j)
                arbre.AjouterNoeud(r, TypeControlNoeud::cCaseCocher, j % 2 == 0,
                                   QStringLiteral("Fils %1").arg(j), 1000 + i * cFils + j,
                                   ordres[size_t(i)].get(), j);
        }
        benchmark::DoNotOptimize(arbre.PremierNoeud());
    }
}
BENCHMARK(BM_RemplirArbreCoches)->Unit(benchmark::kMillisecond);

void BM_RemplirArbreCoches_Baseline(benchmark::State& AState) {
    test::ApplicationKitBanc();
    for (auto _ : AState) {
        QTreeWidget arbre;
        arbre.resize(300, 400);
        // Nodes are given here in their final order, so this side pays for insertion alone and
        // sorts nothing.
        for (int i = 0; i < cRacines; ++i) {
            auto* r = new QTreeWidgetItem(QStringList{QStringLiteral("Racine %1").arg(i)});
            // The tree takes ownership of the root, and the root of its children, so the bare new
            // calls are released with the tree at the end of the iteration.
            arbre.addTopLevelItem(r);
            for (int j = 0; j < cFils; ++j)
                r->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Fils %1").arg(j)}));
        }
        arbre.expandAll();
        benchmark::DoNotOptimize(arbre.topLevelItem(0));
    }
}
BENCHMARK(BM_RemplirArbreCoches_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
