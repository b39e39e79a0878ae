// The week-set map at 100,000 keys, filled in ascending or random order and read back
// in random order, beside std::map doing the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "bench/IterationsFigures.h"
#include "model/values/AssociationCardinalDomaine.h"

using namespace orv;

namespace orv::bench_assoc17 {

constexpr uint32_t kCles = orv::bench::TailleFigures<uint32_t>(100000, 1000);

// Keys spread over the Cardinal range, in ascending order or shuffled (arg 0 or 1).
std::vector<uint32_t> Cles(bool AAleatoire) {
    std::vector<uint32_t> cles(kCles);
    // The keys run 5, 42, 79 and so on up to 3,699,968 for 100,000 of them. They are distinct, so
    // each insertion adds a new key.
    for (uint32_t i = 0; i < kCles; ++i) cles[i] = i * 37u + 5u;
    // The seed is fixed, so the map and its baseline receive the keys in the same order.
    if (AAleatoire) std::shuffle(cles.begin(), cles.end(), std::mt19937(17));
    return cles;
}
TypeDomaine DomaineDe(uint32_t ACle) {
    // Each key names two weeks from 1 to 52: key 79 gives weeks 28 and 2. The two can coincide, as
    // for key 1855, which names week 36 twice.
    TypeDomaine d;
    d.AjouterSemaine(1 + ACle % 52);
    d.AjouterSemaine(1 + (ACle / 52) % 52);
    return d;
}
std::vector<uint32_t> Lectures() {
    std::vector<uint32_t> cles = Cles(true);
    // A second shuffle with another seed makes the reading order differ from the random filling
    // order, so reads do not follow the order of insertion.
    std::shuffle(cles.begin(), cles.end(), std::mt19937(71));
    return cles;
}

}  // namespace orv::bench_assoc17

using namespace orv::bench_assoc17;

void BM_AssociationCardinalDomaine_Set(benchmark::State& state) {
    const std::vector<uint32_t> cles = Cles(state.range(0) != 0);
    for (auto _ : state) {
        // The map is created, filled and destroyed within the iteration, so its release is timed
        // too. Computing each value is also inside the loop, on both sides.
        auto a = std::make_unique<TAssociationCardinalDomaine>();
        for (uint32_t c : cles) a->SetValeur(c, DomaineDe(c));
        benchmark::DoNotOptimize(a->NombreCles());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCles);
}
BENCHMARK(BM_AssociationCardinalDomaine_Set)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AssociationCardinalDomaine_Set_Baseline(benchmark::State& state) {
    const std::vector<uint32_t> cles = Cles(state.range(0) != 0);
    for (auto _ : state) {
        std::map<uint32_t, TypeDomaine> m;
        for (uint32_t c : cles) m[c] = DomaineDe(c);
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCles);
}
BENCHMARK(BM_AssociationCardinalDomaine_Set_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AssociationCardinalDomaine_Get(benchmark::State& state) {
    TAssociationCardinalDomaine a;
    // Filling is not timed. The argument changes only the order in which the keys went in; the
    // reads are the same in both cases.
    for (uint32_t c : Cles(state.range(0) != 0)) a.SetValeur(c, DomaineDe(c));
    const std::vector<uint32_t> lectures = Lectures();
    for (auto _ : state) {
        // Unsigned: 100,000 images of up to 53 bits add up past a signed 64-bit sum.
        uint64_t somme = 0;
        // Adding up the images makes each value read contribute to a result that is kept, so no
        // read can be dropped.
        for (uint32_t c : lectures) somme += uint64_t(a.GetValeur(c).Image());
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCles);
}
BENCHMARK(BM_AssociationCardinalDomaine_Get)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AssociationCardinalDomaine_Get_Baseline(benchmark::State& state) {
    std::map<uint32_t, TypeDomaine> m;
    for (uint32_t c : Cles(state.range(0) != 0)) m[c] = DomaineDe(c);
    const std::vector<uint32_t> lectures = Lectures();
    for (auto _ : state) {
        uint64_t somme = 0;
        for (uint32_t c : lectures) {
            // A missing key would count as an empty set. The keys read are the very ones inserted,
            // so each lookup finds its entry.
            auto it = m.find(c);
            somme += uint64_t((it == m.end() ? TypeDomaine() : it->second).Image());
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCles);
}
BENCHMARK(BM_AssociationCardinalDomaine_Get_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
