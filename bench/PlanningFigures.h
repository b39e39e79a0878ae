// The generator's planning that a benchmark's figures are taken on, for the benchmarks that
// link the generator (bench/IterationsFigures.h says why the run check takes less).
#pragma once

#include "bench/IterationsFigures.h"
#include "support/GenerateurPlanning.h"

namespace orv::bench {

// The university preset; under the run check, the demo one: the same tables and kinds of
// records, a few of each, generated in a fraction of a second where the university takes
// minutes under the sanitizers.
inline test::TDescriptionPlanning UniversiteFigures() {
    return TailleFigures(test::TDescriptionPlanning::Universite(), test::TDescriptionPlanning::Demo());
}

}  // namespace orv::bench
