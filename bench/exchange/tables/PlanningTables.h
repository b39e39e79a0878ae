// The university preset the tables' benchmarks walk, generated once per process (the small
// planning in the test command's brief runs).
#pragma once

#include "bench/IterationsFigures.h"
#include "support/GenerateurPlanning.h"

namespace orv::bench {

inline test::TPlanningGenere& PlanningUniversiteTables() {
    static test::TPlanningGenere p = test::GenererPlanning(
        TailleFigures(test::TDescriptionPlanning::Universite(), test::TDescriptionPlanning::Minuscule()));
    return p;
}

}  // namespace orv::bench
