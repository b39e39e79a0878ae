// The complete planning base: building it empty (every block, table with its keys and
// query of the schema), beside as many empty standard containers; and loading the
// university planning into it (time and peak memory), beside copying the same records
// of every table into plain vectors.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "support/GenerateurPlanning.h"
#include "support/PicMemoire.h"
#include "xi/XiClientServeur.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_base_complete {

// --- an empty complete base ---

std::unique_ptr<TBaseXiOV> BaseVideComplete(TGestionUtilisateurConnecteFactice* AConnecte) {
    // The user object is passed as a bare pointer; the callers hold their Ref to it for longer
    // than the base they build.
    return TBaseXi::Creer<TBaseXiOV>(0, AConnecte, TSchemaBaseXiOV::Planning());
}

// What the base is made of, counted once: tables, their keys, blocks and queries.
struct TTailleBaseComplete {
    // Objets adds the blocks and the queries together, since the baseline gives each of them one
    // vector, as it does each table.
    int32_t Tables = 0, Cles = 0, Objets = 0;
};

const TTailleBaseComplete& TailleBaseComplete() {
    // One base is built on the first call, counted and destroyed; later calls return the stored
    // counts.
    static const TTailleBaseComplete t = [] {
        Ref<TGestionUtilisateurConnecteFactice> connecte = Creer<TGestionUtilisateurConnecteFactice>();
        auto b = BaseVideComplete(connecte.get());
        TTailleBaseComplete r;
        r.Tables = b->NombreTables();
        for (int32_t i = 0; i < r.Tables; ++i) r.Cles += b->GetTableFromIndex(i)->NombreHooks();
        r.Objets = b->NombreParametresBase() + b->NombreRequetes();
        return r;
    }();
    return t;
}

void BM_BaseComplete_ConstructionVide(benchmark::State& state) {
    // The user is created once before the loop, so the time covers building and destroying the
    // base.
    Ref<TGestionUtilisateurConnecteFactice> connecte = Creer<TGestionUtilisateurConnecteFactice>();
    for (auto _ : state) {
        auto b = BaseVideComplete(connecte.get());
        benchmark::DoNotOptimize(b.get());
    }
    // Read after the loop, because the first call builds a base of its own that must not be timed.
    const TTailleBaseComplete& t = TailleBaseComplete();
    state.counters["tables"] = t.Tables;
    state.counters["cles"] = t.Cles;
    // The peak is measured on one more base, built after the timed loop. Bytes are divided by
    // 1,000: 2,500,000 bytes show as 2,500.
    state.counters["pic_Ko"] = double(PicMemoireOctets([&] {
                                   auto b = BaseVideComplete(connecte.get());
                                   benchmark::DoNotOptimize(b.get());
                               })) /
                               1e3;
}
BENCHMARK(BM_BaseComplete_ConstructionVide)->Unit(benchmark::kMicrosecond);

// One empty vector per table and object, one empty map per key.
void BM_BaseComplete_ConstructionVide_Baseline(benchmark::State& state) {
    // Fetched before the loop, since the first call may build a complete base to count its parts.
    const TTailleBaseComplete& t = TailleBaseComplete();
    auto construire = [&] {
        // An empty inner vector owns no heap memory, so this line makes one block holding a vector
        // header for each table, block and query.
        std::vector<std::vector<std::byte>> tables(size_t(t.Tables + t.Objets));
        std::vector<std::map<uint32_t, uint32_t>> cles(size_t(t.Cles));
        benchmark::DoNotOptimize(tables.data());
        benchmark::DoNotOptimize(cles.data());
    };
    for (auto _ : state) construire();
    state.counters["pic_Ko"] = double(PicMemoireOctets(construire)) / 1e3;
}
BENCHMARK(BM_BaseComplete_ConstructionVide_Baseline)->Unit(benchmark::kMicrosecond);

// --- the university planning in the complete schema ---

void BM_BaseComplete_ChargementUniversite(benchmark::State& state) {
    for (auto _ : state) {
        // The generator runs inside the loop, so the cost of making the rows is timed along with
        // loading them, and so is destroying the base.
        TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
        benchmark::DoNotOptimize(p.Base.get());
    }
    int64_t articles = 0;
    {
        // This planning is built just to count its rows. The enclosing block frees it before the
        // peak is measured, so the two do not exist together.
        TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
        for (int32_t i = 0; i < p.Base->NombreTables(); ++i)
            articles += p.Base->GetTableFromIndex(i)->NombreArticles();
    }
    state.counters["articles"] = double(articles);
    state.counters["pic_Mo"] = double(PicMemoireOctets([] {
                                   TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
                                   benchmark::DoNotOptimize(p.Base.get());
                               })) /
                               1e6;
}
BENCHMARK(BM_BaseComplete_ChargementUniversite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(2));

// The records of every table of the generated planning, each table's in one vector of
// records of its size, copied as their type copies them.
class TEnregistrementsComplets {
public:
    explicit TEnregistrementsComplets(const TBaseXiOV& ABase) {
        for (int32_t i = 0; i < ABase.NombreTables(); ++i) {
            const TXiClientServeur_* t = ABase.GetTableFromIndex(i);
            TTableCopiee c{t->Description(), {}, 0};
            // The buffer gets its full size before the first record is placed and does not grow
            // afterwards, because records are constructed in place inside it.
            c.Octets.resize(size_t(t->NombreArticles()) * c.Description.TailleContenu);
            // Article numbers start at 1 and may have gaps, where Article gives null. The records
            // found are packed side by side: with numbers 1, 3 and 5 in use, they fill places 0, 1
            // and 2.
            for (uint32_t n = 1; n <= t->NumeroMax(); ++n)
                if (const TArticleXi_* a = t->Article(n)) c.Ajouter(t->ContenuArticle(a));
            // Moving the vector hands over its buffer, so the records keep their addresses.
            FTables.push_back(std::move(c));
        }
    }
    // This copy is the work the baseline times. It goes record by record through Ajouter, since
    // copying the raw bytes of records that need finalising would leave two tables sharing the
    // same contents.
    TEnregistrementsComplets(const TEnregistrementsComplets& AAutre) {
        FTables.reserve(AAutre.FTables.size());
        for (const TTableCopiee& s : AAutre.FTables) {
            TTableCopiee c{s.Description, {}, 0};
            c.Octets.resize(s.Octets.size());
            for (size_t k = 0; k < s.Nombre; ++k)
                c.Ajouter(s.Octets.data() + k * s.Description.TailleContenu);
            FTables.push_back(std::move(c));
        }
    }
    // The byte vectors know nothing of the records inside them, so records built by Construire are
    // finalised here before the buffers go. Records copied with memcpy need nothing.
    ~TEnregistrementsComplets() {
        for (TTableCopiee& c : FTables)
            if (c.Description.AFinaliser)
                for (size_t k = 0; k < c.Nombre; ++k)
                    c.Description.Reinitialiser(c.Octets.data() + k * c.Description.TailleContenu, false);
    }

private:
    struct TTableCopiee {
        TypeDescriptionArticle Description;
        std::vector<std::byte> Octets;
        // Counts the records already built, which is also the place of the next one; the
        // destructor relies on it to finalise no more than those.
        size_t Nombre;
        // The caller must have sized Octets for one more record, as nothing is checked here. With
        // records of 48 bytes and 3 already present, the new one goes at offset 144.
        void Ajouter(const void* ARecord) {
            void* place = Octets.data() + Nombre * Description.TailleContenu;
            if (Description.AFinaliser)
                Description.Construire(place, ARecord);
            else
                std::memcpy(place, ARecord, Description.TailleContenu);
            ++Nombre;
        }
    };
    std::vector<TTableCopiee> FTables;
};

void BM_BaseComplete_ChargementUniversite_Baseline(benchmark::State& state) {
    TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    // The planning is generated and its records extracted once, before the timing; each iteration
    // copies that source and destroys the copy.
    const TEnregistrementsComplets source(*p.Base);
    for (auto _ : state) {
        TEnregistrementsComplets copie(source);
        benchmark::DoNotOptimize(&copie);
    }
    state.counters["pic_Mo"] = double(PicMemoireOctets([&] {
                                   TEnregistrementsComplets copie(source);
                                   benchmark::DoNotOptimize(&copie);
                               })) /
                               1e6;
}
BENCHMARK(BM_BaseComplete_ChargementUniversite_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(2));

}  // namespace orv::bench_base_complete
