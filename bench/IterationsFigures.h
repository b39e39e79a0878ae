// The iterations a benchmark fixes for its figures, taken in a Release build. The CI
// build's run check (ctest -L bench) only asks that each benchmark runs without error,
// under the sanitizers: one iteration shows it, at a fraction of the cost.
#pragma once

#include <benchmark/benchmark.h>

namespace orv::bench {

constexpr benchmark::IterationCount IterationsFigures(benchmark::IterationCount AFigures) {
#ifdef ORV_BENCH_CONTROLE
    (void)AFigures;
    return 1;
#else
    return AFigures;
#endif
}

}  // namespace orv::bench
