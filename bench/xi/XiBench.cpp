// Record tables beside the same work on standard containers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "bench/IterationsFigures.h"
#include "support/Planning.h"
#include "xi/MergeSort.h"

using namespace orv;
using namespace orv::test;

namespace {

constexpr size_t kNombre = orv::bench::TailleFigures<size_t>(100000, 1000);

// The records are generated at the first call and then shared, so the table and its baseline work
// on identical data.
const std::vector<TypeCoursBench>& Cours() {
    static const auto c = GenererCours(kNombre);
    return c;
}

// The standard-container form of the same table and indexes.
struct TableStd {
    // The three maps hold positions in this vector, not pointers, so a copy of the whole structure
    // is consistent by itself. The rollback baseline relies on this for its snapshots.
    std::vector<TypeCoursBench> articles;
    std::map<uint32_t, uint32_t> unique;
    std::multimap<std::pair<uint32_t, uint32_t>, uint32_t> parMatiere;
    // std::greater puts the longest Duree first and, for equal durations, the highest Matiere
    // first.
    std::multimap<std::pair<int32_t, uint32_t>, uint32_t, std::greater<>> dansDomaine;
    void Inserer(const TypeCoursBench& c) {
        // The position is taken before the push_back, so it is the one the new record will occupy.
        const uint32_t n = uint32_t(articles.size());
        // The unique key is tried first: a Numero already present returns here, before the vector
        // or the other maps have changed.
        if (!unique.emplace(c.Numero, n).second) return;
        articles.push_back(c);
        parMatiere.emplace(std::make_pair(c.Matiere, c.Professeur), n);
        // Only records flagged DansDomaine enter this map, so it can be smaller than the others.
        if (c.DansDomaine) dansDomaine.emplace(std::make_pair(c.Duree, c.Matiere), n);
    }
};

std::unique_ptr<TXiCoursBench> TableRemplie() {
    auto xi = std::make_unique<TXiCoursBench>();
    for (const auto& c : Cours()) xi->Inserer(c);
    // Asking for the counts places the entries still pending in both indexes. Without this, the
    // first timed query of a benchmark would pay for the whole placement.
    xi->ParMatiere->Nombre();
    xi->DansDomaine->Nombre();
    return xi;
}

void BM_Insertion(benchmark::State& state) {
    for (auto _ : state) {
        TXiCoursBench xi;
        for (const auto& c : Cours()) xi.Inserer(c);
        // Pending entries are placed by the first query: part of the cost.
        benchmark::DoNotOptimize(xi.ParMatiere->Nombre() + xi.DansDomaine->Nombre());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_Insertion)->Unit(benchmark::kMillisecond);

void BM_Insertion_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        TableStd t;
        // Reserving keeps the vector's regrowth out of the baseline; the map nodes are still
        // allocated one by one.
        t.articles.reserve(kNombre);
        for (const auto& c : Cours()) t.Inserer(c);
        benchmark::DoNotOptimize(t.parMatiere.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_Insertion_Baseline)->Unit(benchmark::kMillisecond);

void BM_RechercheCle(benchmark::State& state) {
    auto xi = TableRemplie();
    // The baseline uses the same seed, so both sides look for the same sequence of keys.
    Lcg g{7};
    TypeCoursBench cle{};
    for (auto _ : state) {
        // The modulo gives 0 to kNombre - 1, and the added 1 shifts it to 1 to kNombre. Only
        // Numero is filled in; the other fields stay zero.
        cle.Numero = 1 + g() % kNombre;
        benchmark::DoNotOptimize(xi->Unique->ChercherPremier(cle));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RechercheCle);

void BM_RechercheCle_Baseline(benchmark::State& state) {
    TableStd t;
    for (const auto& c : Cours()) t.Inserer(c);
    Lcg g{7};
    for (auto _ : state) {
        auto it = t.unique.find(1 + g() % kNombre);
        benchmark::DoNotOptimize(it);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RechercheCle_Baseline);

void BM_RechercheCleNonUnique(benchmark::State& state) {
    auto xi = TableRemplie();
    Lcg g{7};
    TypeCoursBench cle{};
    for (auto _ : state) {
        // 400 by 1500 makes 600,000 possible pairs. A table of 100,000 records holds at most one
        // in six of them, so the figure is mostly that of searches that find nothing.
        cle.Matiere = 1 + g() % 400;
        cle.Professeur = 1 + g() % 1500;
        benchmark::DoNotOptimize(xi->ParMatiere->ChercherPremier(cle));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RechercheCleNonUnique);

void BM_RechercheCleNonUnique_Baseline(benchmark::State& state) {
    TableStd t;
    for (const auto& c : Cours()) t.Inserer(c);
    Lcg g{7};
    for (auto _ : state) {
        // The declarators are evaluated from left to right, so Matiere is drawn before Professeur
        // as in the indexed version, and both sides keep the same keys.
        const uint32_t m = 1 + g() % 400, p = 1 + g() % 1500;
        auto it = t.parMatiere.find(std::make_pair(m, p));
        benchmark::DoNotOptimize(it);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RechercheCleNonUnique_Baseline);

// Begin and commit an empty level on 100 tables, as a base transaction does.
void BM_TransactionVide100Tables(benchmark::State& state) {
    std::vector<std::unique_ptr<TXiCoursBench>> tables;
    for (int i = 0; i < 100; ++i) tables.push_back(std::make_unique<TXiCoursBench>());
    // The loop works through base pointers, while the vector above keeps ownership of the tables.
    std::vector<TXi*> xis;
    for (auto& t : tables) xis.push_back(t.get());
    for (auto _ : state) {
        for (TXi* xi : xis) xi->DebuterTransaction();
        // Levels are committed in the reverse of the order they were opened.
        for (auto it = xis.rbegin(); it != xis.rend(); ++it) (*it)->ValiderTransaction();
    }
}
BENCHMARK(BM_TransactionVide100Tables);

// The least a transaction over 100 containers can cost: a counter each.
void BM_TransactionVide100Tables_Baseline(benchmark::State& state) {
    std::vector<int32_t> niveaux(100);
    for (auto _ : state) {
        for (auto& n : niveaux) ++n;
        // The barrier makes the increments count as visible writes; otherwise the compiler could
        // cancel them against the decrements that follow.
        benchmark::ClobberMemory();
        for (auto& n : niveaux) --n;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransactionVide100Tables_Baseline);

// Change one record in each of 5 tables of `range(0)` records, then roll back; with
// range(1) = 1 the change moves the record in two sorted indexes, with 0 it touches no key.
void BM_Changer5TablesAnnuler(benchmark::State& state) {
    const size_t taille = size_t(state.range(0));
    const bool cles = state.range(1) != 0;
    std::vector<std::unique_ptr<TXiCoursBench>> tables;
    for (int i = 0; i < 5; ++i) {
        auto xi = std::make_unique<TXiCoursBench>();
        // The size must not exceed kNombre, since operator[] does not check its index.
        for (size_t k = 0; k < taille; ++k) xi->Inserer(Cours()[k]);
        // The pending entries are placed now, so that the timed changes start from settled
        // indexes.
        xi->ParMatiere->Nombre();
        xi->DansDomaine->Nombre();
        tables.push_back(std::move(xi));
    }
    Lcg g{3};
    for (auto _ : state) {
        // All five levels are open before the first change, and none is rolled back until the last
        // change is done.
        for (auto& t : tables) t->DebuterTransaction();
        for (auto& t : tables) {
            const uint32_t n = 1 + g() % uint32_t(taille);
            // The record is copied, edited and handed back through Modifier; the stored one is not
            // written directly.
            TypeCoursBench c = *t->GetPointeurArticle(n, TModeArticleAbsent::Exception);
            if (cles) {
                c.Matiere = 1 + g() % 400;
                // The 30 does not build up over the iterations, because the rollback restores the
                // former duration each time.
                c.Duree += 30;
            } else {
                // Flipping the lowest bit guarantees a value different from the stored one, so the
                // change is a real one.
                c.Semaines ^= 1;
            }
            t->Modifier(n, c);
        }
        for (auto& t : tables) t->AnnulerTransaction();
    }
}
BENCHMARK(BM_Changer5TablesAnnuler)->Apply([](benchmark::internal::Benchmark* b) {
    // Both sizes are passed first with cles at 0, then at 1; that value arrives as range(1).
    for (const int64_t cles : {0, 1}) orv::bench::ArgsFigures(b, {1000, 100000}, {cles});
});

// The same with whole-copy snapshots of standard containers.
void BM_Changer5TablesAnnuler_Baseline(benchmark::State& state) {
    const size_t taille = size_t(state.range(0));
    std::vector<TableStd> tables(5);
    for (auto& t : tables)
        for (size_t k = 0; k < taille; ++k) t.Inserer(Cours()[k]);
    Lcg g{3};
    for (auto _ : state) {
        // All five tables are copied with their maps, so the cost grows with the number of
        // records, however few are changed.
        std::vector<TableStd> copies = tables;
        for (auto& t : tables) {
            // Positions in the vector start at 0, unlike the table's record numbers, hence no
            // added 1.
            const uint32_t n = g() % uint32_t(taille);
            t.articles[n].Matiere = 1 + g() % 400;
        }
        // Moving the copies back avoids a second copy, but destroying the changed tables still
        // counts in the time.
        tables = std::move(copies);
    }
}
BENCHMARK(BM_Changer5TablesAnnuler_Baseline)->Apply([](benchmark::internal::Benchmark* b) {
    orv::bench::ArgsFigures(b, {1000, 100000});
});

void BM_ParcoursIndex(benchmark::State& state) {
    auto xi = TableRemplie();
    for (auto _ : state) {
        TypeParcoursIndexType<TypeCoursBench> p;
        // The cursor starts ahead of the first record: Suivant has to succeed before Article is
        // read, even for the first one.
        p.InitAuPremier(xi->ParMatiere);
        uint64_t somme = 0;
        while (p.Suivant()) somme += p.Article().Duree;
        // Using the sum keeps the compiler from dropping the walk and forces every record to be
        // read, not just the index.
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_ParcoursIndex)->Unit(benchmark::kMicrosecond);

void BM_ParcoursIndex_Baseline(benchmark::State& state) {
    TableStd t;
    for (const auto& c : Cours()) t.Inserer(c);
    for (auto _ : state) {
        uint64_t somme = 0;
        // The map gives the key order and each position then leads into the vector, so records are
        // read in key order, not in the order they are stored.
        for (const auto& [cle, n] : t.parMatiere) somme += t.articles[n].Duree;
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_ParcoursIndex_Baseline)->Unit(benchmark::kMicrosecond);

// Pending entries arrive nearly sorted: article order of a key mostly following
// insertion order, with 1% of neighbours swapped.
std::vector<TypeCoursBench*> PresqueTries(std::vector<TypeCoursBench>& stock) {
    // The pointers returned point into the caller's stock, which must outlive them and must not be
    // resized.
    stock = Cours();
    std::sort(stock.begin(), stock.end(),
              [](const auto& a, const auto& b) { return CleMatiereProf::Comparer(a, b, 0) < 0; });
    Lcg g{11};
    // Writing i + 1 < size, not i < size - 1, keeps an empty stock from wrapping round to a huge
    // bound. Swaps follow one another, so a record can drift several places when successive draws
    // hit.
    for (size_t i = 0; i + 1 < stock.size(); ++i)
        if (g() % 100 == 0) std::swap(stock[i], stock[i + 1]);
    std::vector<TypeCoursBench*> r;
    for (auto& c : stock) r.push_back(&c);
    return r;
}
int32_t OrdreEntrees(const TypeCoursBench* a, const TypeCoursBench* b) {
    // An entry compared with itself must give 0; without this test the last line would answer 1.
    if (a == b) return 0;
    if (const int32_t c = CleMatiereProf::Comparer(*a, *b, 0)) return c;
    // Equal keys are settled by Numero, which makes the order total as long as no two records
    // share a number. Both sorts then have a single correct result.
    return a->Numero < b->Numero ? -1 : 1;
}

void BM_FusionPresqueTriee(benchmark::State& state) {
    std::vector<TypeCoursBench> stock;
    const auto source = PresqueTries(stock);
    auto cmp = [](const TypeCoursBench* a, const TypeCoursBench* b) { return OrdreEntrees(a, b); };
    TMergeSort<TypeCoursBench*, decltype(cmp)> tri(cmp);
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting is done in place, so each iteration needs a fresh copy of the nearly sorted
        // pointers, made while the clock is stopped.
        auto v = source;
        state.ResumeTiming();
        // Sort takes the index of the last element, not a count: 100,000 entries give 99,999.
        tri.Sort(v.data(), int32_t(v.size()) - 1);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_FusionPresqueTriee)->Unit(benchmark::kMicrosecond);

void BM_FusionPresqueTriee_Baseline(benchmark::State& state) {
    std::vector<TypeCoursBench> stock;
    const auto source = PresqueTries(stock);
    for (auto _ : state) {
        state.PauseTiming();
        auto v = source;
        state.ResumeTiming();
        std::stable_sort(v.begin(), v.end(), [](const TypeCoursBench* a, const TypeCoursBench* b) {
            // The three-way result becomes the strict "less than" that std::stable_sort requires.
            return OrdreEntrees(a, b) < 0;
        });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_FusionPresqueTriee_Baseline)->Unit(benchmark::kMicrosecond);

// The pending merge as the index does it: 10^5 entries inserted then placed at once.
void BM_FusionEnAttenteIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The table carries this one index only, so the time is that of a single merge.
        auto xi = std::make_unique<TXiTypee<TypeCoursBench>>();
        auto* index = xi->CreerIndex<CleMatiereProf>(false);
        for (const auto& c : Cours()) xi->Inserer(c);
        state.ResumeTiming();
        // Only this count is timed: it makes the index place everything the insertions left
        // pending.
        benchmark::DoNotOptimize(index->Nombre());
        state.PauseTiming();
        // The table is destroyed with the clock stopped, which keeps the release of its records
        // out of the figure.
        xi.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_FusionEnAttenteIndex)->Unit(benchmark::kMillisecond);

}  // namespace
