// Delivery of one table event to 10^3 subscribers hung on the prefixes of deep paths,
// against a flat vector of std::function callbacks called in a loop.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/types/Publisher.h"

using namespace orv;

namespace {

constexpr int cNombreAbonnes = 1000;

struct TCompteur {
    int64_t total = 0;
    void Recevoir(TPublisher*, TypeEvenement mots, void*) { total += int64_t(mots.size()); }
};

// The event ["XICS", "TXiCours", "ApresModification", "<n>"] and, beside it, the
// paths of other tables and articles, so that the tree is bushy. Each subscriber is
// its own object: the publisher refuses the same callback twice on one node.
void BM_Publisher_Notifier(benchmark::State& state) {
    TPublisher pub;
    std::vector<TCompteur> compteurs(cNombreAbonnes);
    const QStringList evt{"XICS", "TXiCours", "ApresModification", "12"};
    for (int i = 0; i < cNombreAbonnes; ++i) {
        QStringList chemin = evt.mid(0, i % 5);  // root, XICS, table, operation, article
        pub.Abonner(chemin, {&compteurs[size_t(i)], &TCompteur::Recevoir});
        // Siblings that the event does not reach.
        pub.Abonner(
            QStringList{"XICS", "TXiTable" + QString::number(i % 40), "ApresCreation", QString::number(i)},
            {&compteurs[size_t(i)], &TCompteur::Recevoir});
    }
    for (auto _ : state) pub.Notifier(evt);
    int64_t total = 0;
    for (const auto& c : compteurs) total += c.total;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * cNombreAbonnes);
}
BENCHMARK(BM_Publisher_Notifier);

void BM_Publisher_Notifier_Baseline(benchmark::State& state) {
    std::vector<TCompteur> compteurs(cNombreAbonnes);
    const QStringList evt{"XICS", "TXiCours", "ApresModification", "12"};
    std::vector<std::function<void(TypeEvenement)>> callbacks;
    for (int i = 0; i < cNombreAbonnes; ++i)
        callbacks.emplace_back(
            [c = &compteurs[size_t(i)]](TypeEvenement mots) { c->total += int64_t(mots.size()); });
    for (auto _ : state)
        for (const auto& cb : callbacks) cb(evt);
    int64_t total = 0;
    for (const auto& c : compteurs) total += c.total;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * cNombreAbonnes);
}
BENCHMARK(BM_Publisher_Notifier_Baseline);

}  // namespace
