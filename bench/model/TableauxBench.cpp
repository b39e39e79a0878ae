// A sorted array of numbers filled with 100,000 random numbers through Ajouter, beside a
// std::vector inserting each at its std::lower_bound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/IterationsFigures.h"
#include "model/values/ArrayOfCardinal.h"

using namespace orv;

namespace orv::bench_tableaux17 {

constexpr int kNombres = orv::bench::TailleFigures(100000, 1000);

// The generator has a fixed seed, so both benchmarks insert the same numbers in the same order.
// Repeated values are possible, as nothing filters them.
std::vector<uint32_t> NombresAleatoires() {
    std::vector<uint32_t> v(kNombres);
    std::mt19937 gen(29);
    for (uint32_t& x : v) x = uint32_t(gen());
    return v;
}

}  // namespace orv::bench_tableaux17

using namespace orv::bench_tableaux17;

void BM_ArrayOfCardinal_AjouterTrie(benchmark::State& state) {
    const std::vector<uint32_t> nombres = NombresAleatoires();
    for (auto _ : state) {
        // A new array in each round makes every round grow from empty; its construction and
        // destruction are part of the time.
        TArrayOfNumero a(true, true);
        for (uint32_t x : nombres) a.Ajouter(x);
        benchmark::DoNotOptimize(a.GetNombreElements());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNombres);
}
BENCHMARK(BM_ArrayOfCardinal_AjouterTrie)->Unit(benchmark::kMillisecond);

void BM_ArrayOfCardinal_AjouterTrie_Baseline(benchmark::State& state) {
    const std::vector<uint32_t> nombres = NombresAleatoires();
    for (auto _ : state) {
        std::vector<uint32_t> v;
        // The search is logarithmic, but each insertion shifts the elements after it, and that
        // comes to dominate as the vector grows. Adding 5 to {3, 7} finds position 1 and moves 7.
        // An equal value is inserted before those already there.
        for (uint32_t x : nombres) v.insert(std::lower_bound(v.begin(), v.end(), x), x);
        benchmark::DoNotOptimize(v.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNombres);
}
BENCHMARK(BM_ArrayOfCardinal_AjouterTrie_Baseline)->Unit(benchmark::kMillisecond);
