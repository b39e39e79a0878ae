// The iterations and the sizes a benchmark fixes for its figures, taken in a Release build.
// The CI build's run check (ctest -L bench) only asks that each benchmark runs without error,
// under the sanitizers: one iteration on a small size shows it, at a fraction of the cost.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orv::bench {

// True in the build of the run check (ORV_BENCH_CONTROLE, the CI build type), false where the
// figures are taken.
#ifdef ORV_BENCH_CONTROLE
constexpr bool cControle = true;
#else
constexpr bool cControle = false;
#endif

constexpr benchmark::IterationCount IterationsFigures(benchmark::IterationCount AFigures) {
    return cControle ? 1 : AFigures;
}

// The size (a count, a preset, a planning's description) the figures are taken at, or under
// the check AControle: a smaller one on which the benchmark runs the same code to the same
// end. Both are built; the figures' is the one that counts outside the check.
template <class T>
constexpr T TailleFigures([[maybe_unused]] T AFigures, [[maybe_unused]] T AControle) {
    if constexpr (cControle)
        return AControle;
    else
        return AFigures;
}

// The runs of a benchmark over sizes, the smallest first (Arg, or Args of the size and then
// ASuite); under the check only the smallest runs:
// BENCHMARK(F)->Apply([](benchmark::internal::Benchmark* b) { ArgsFigures(b, {1000, 100000}); }).
inline void ArgsFigures(benchmark::internal::Benchmark* ABenchmark, std::initializer_list<int64_t> ATailles,
                        std::initializer_list<int64_t> ASuite = {}) {
    for (int64_t taille : ATailles) {
        std::vector<int64_t> args{taille};
        args.insert(args.end(), ASuite.begin(), ASuite.end());
        ABenchmark->Args(args);
        if (cControle) break;
    }
}

}  // namespace orv::bench
