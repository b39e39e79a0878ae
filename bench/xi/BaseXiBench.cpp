// A base transaction over a base of 100 tables that changes 5 of them, beside the same
// changes made under table-level transactions of those 5 tables alone.
#include <benchmark/benchmark.h>

#include "xi/BaseXi.h"

using namespace orv;

namespace {

struct TypeValeurBench {
    uint32_t Ident;
    int32_t Valeur;
};
ORV_RECORD(TypeValeurBench, ORV_CHAMP(Ident), ORV_CHAMP(Valeur));

class TXiValeurBench : public TXiClientServeur<TypeValeurBench> {
    ORV_CLASSE(TXiValeurBench, TXiClientServeur<TypeValeurBench>)
};

constexpr int32_t kNombreTables = 100;
constexpr int32_t kTablesTouchees = 5;
constexpr uint32_t kArticlesParTable = 100;

class TBaseBench : public TBaseXi {
public:
    TBaseBench() : TBaseXi(0) {}
    // Each table is filled as soon as it is added: 100 tables of 100 records, 10,000 in all, with
    // Valeur running from 1 to 100 in each.
    void DeclarerTables() override {
        for (int32_t i = 0; i < kNombreTables; ++i) {
            auto* t = AjouterTable(std::make_unique<TXiValeurBench>());
            for (uint32_t n = 1; n <= kArticlesParTable; ++n) {
                // Ident is given as 0 here, and Changer later asks the table for the identifier
                // instead of assuming one.
                TypeValeurBench v{0, int32_t(n)};
                t->AjouterArticle(v);
            }
        }
    }
};

// The touched tables, spread over the base.
std::vector<TXiValeurBench*> TablesTouchees(TBaseXi& base) {
    std::vector<TXiValeurBench*> r;
    // The step is 100 / 5 = 20, which picks tables 0, 20, 40, 60 and 80. The unchecked static_cast
    // holds because DeclarerTables adds no other type of table.
    for (int32_t i = 0; i < kTablesTouchees; ++i)
        r.push_back(
            static_cast<TXiValeurBench*>(base.GetTableFromIndex(i * (kNombreTables / kTablesTouchees))));
    return r;
}

void Changer(TXiValeurBench* t, int64_t tour) {
    // Record numbers start at 1: round 0 changes record 1, round 99 record 100, and round 100
    // comes back to record 1. The value written is the round itself, so it differs from the one
    // the record holds.
    const uint32_t n = uint32_t(tour % kArticlesParTable) + 1;
    // The record is replaced whole, so its present identifier is read back and carried into the
    // new value.
    TypeValeurBench v{t->IdentParNumero(n), int32_t(tour)};
    t->Modifier(n, &v);
}

void BM_BaseXi_TransactionCinqTablesSurCent(benchmark::State& state) {
    auto base = TBaseXi::Creer<TBaseBench>();
    const auto tables = TablesTouchees(*base);
    // One transaction object serves all the rounds, each validating it before the next begins.
    TypeTransactionBaseXi transaction;
    int64_t tour = 0;
    for (auto _ : state) {
        TSetupBaseXi::DebuterTransaction(*base, transaction);
        for (TXiValeurBench* t : tables) Changer(t, tour);
        transaction.Valider();
        ++tour;
    }
    // An item is a whole transaction with its five changes, not a single change.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaseXi_TransactionCinqTablesSurCent);

void BM_BaseXi_TransactionCinqTablesSurCent_Baseline(benchmark::State& state) {
    auto base = TBaseXi::Creer<TBaseBench>();
    const auto tables = TablesTouchees(*base);
    int64_t tour = 0;
    for (auto _ : state) {
        // Each table opens and commits its own level around its single change; the other 95 tables
        // are never visited.
        for (TXiValeurBench* t : tables) {
            t->DebuterTransaction();
            Changer(t, tour);
            t->ValiderTransaction();
        }
        ++tour;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaseXi_TransactionCinqTablesSurCent_Baseline);

// What a base transaction costs by itself: one level opened and closed per table.
void BM_BaseXi_TransactionSansChangement(benchmark::State& state) {
    auto base = TBaseXi::Creer<TBaseBench>();
    TypeTransactionBaseXi transaction;
    for (auto _ : state) {
        TSetupBaseXi::DebuterTransaction(*base, transaction);
        transaction.Valider();
    }
    // An item here is one table's share, so the rate can be read as levels opened and closed per
    // second.
    state.SetItemsProcessed(state.iterations() * kNombreTables);
}
BENCHMARK(BM_BaseXi_TransactionSansChangement);

}  // namespace
