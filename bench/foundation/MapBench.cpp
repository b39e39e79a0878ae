// The map template against std::map in the same binary: 100 000 keys set in a
// shuffled order, then every key read back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "bench/IterationsFigures.h"
#include "foundation/types/Mapping.h"

using namespace orv;

namespace {

// Fills a new map with shuffled keys and reads them all back, once with TMappingCardinalCardinal
// and once with std::map. Both take the same key order from Cles, and each iteration includes
// building and destroying its map. The sums of the values read keep the lookups from being
// dropped.
constexpr uint32_t kNombreCles = orv::bench::TailleFigures<uint32_t>(100000, 1000);

const std::vector<uint32_t>& Cles() {
    static const std::vector<uint32_t> cles = [] {
        std::vector<uint32_t> v(kNombreCles);
        // The keys are distinct and spaced by 7, so 0, 1, 2 give 1, 8, 15, and key 0 is not used.
        for (uint32_t i = 0; i < kNombreCles; ++i) v[i] = i * 7 + 1;
        std::shuffle(v.begin(), v.end(), std::mt19937(1234));
        return v;
    }();
    return cles;
}

void BM_Map_SetGet(benchmark::State& state) {
    const auto& cles = Cles();
    for (auto _ : state) {
        TMappingCardinalCardinal m;
        m.Init(false);
        for (uint32_t k : cles) m.SetValue(k, k + 1);
        uint64_t somme = 0;
        for (uint32_t k : cles) somme += m.GetValue(k);
        benchmark::DoNotOptimize(somme);
    }
    // Each key counts twice, once for the set and once for the get.
    state.SetItemsProcessed(int64_t(state.iterations()) * kNombreCles * 2);
}
BENCHMARK(BM_Map_SetGet)->Unit(benchmark::kMillisecond);

void BM_Map_SetGet_Baseline(benchmark::State& state) {
    const auto& cles = Cles();
    for (auto _ : state) {
        std::map<uint32_t, uint32_t> m;
        for (uint32_t k : cles) m[k] = k + 1;
        uint64_t somme = 0;
        for (uint32_t k : cles) {
            auto it = m.find(k);
            // An absent key would add 0 instead of being inserted, as operator[] would do.
            somme += it == m.end() ? 0 : it->second;
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNombreCles * 2);
}
BENCHMARK(BM_Map_SetGet_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
