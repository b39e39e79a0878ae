// Set operations of the cardinal set against the standard algorithms on sorted
// vectors, both on the same two sets of 100 000 article numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/IterationsFigures.h"
#include "foundation/runtime/EnsembleCardinal.h"

using namespace orv;

namespace {

// Measures union, intersection and difference on one pair of sets held in two forms, sorted
// vectors and TypeEnsembleCardinal. D builds the data once, and the templates Ensemble and
// Standard carry the timed loops, so each benchmark only supplies its operation. Both sides report
// 2 * kTaille input items per iteration, which makes their rates comparable.
constexpr int kTaille = orv::bench::TailleFigures(100000, 1000);

struct Donnees {
    std::vector<uint32_t> v1, v2;
    TypeEnsembleCardinal e1, e2;
    Donnees() {
        std::mt19937 rng(1234);
        // Numbers drawn from four times the count: the sets overlap on about a quarter.
        std::uniform_int_distribution<uint32_t> d(1, 4 * kTaille);
        // One generator fills both vectors in turn, so they differ, while the fixed seed repeats
        // the same pair on every run.
        for (auto* v : {&v1, &v2}) {
            while (int(v->size()) < kTaille) {
                v->push_back(d(rng));
                // Duplicates are removed only once the vector is full; if that shortens it,
                // drawing resumes. With 5 wanted, 9 3 3 7 1 shrinks to 1 3 7 9 and one more number
                // is drawn. The loop therefore ends on a sorted vector of exactly kTaille distinct
                // numbers, as the standard algorithms need.
                if (int(v->size()) == kTaille) {
                    std::sort(v->begin(), v->end());
                    v->erase(std::unique(v->begin(), v->end()), v->end());
                }
            }
        }
        e1.Assign(std::span<const uint32_t>(v1));
        e2.Assign(std::span<const uint32_t>(v2));
    }
};

// Built on the first call, which the templates make before their timed loops.
const Donnees& D() {
    static const Donnees d;
    return d;
}

template <class Op>
void Ensemble(benchmark::State& state, Op op) {
    const Donnees& d = D();
    for (auto _ : state) {
        TypeEnsembleCardinal r = op(d.e1, d.e2);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kTaille);
}

template <class Algo>
void Standard(benchmark::State& state, size_t capacite, Algo algo) {
    const Donnees& d = D();
    for (auto _ : state) {
        // The result is allocated in each iteration at its largest possible size, because the
        // algorithms write through a plain iterator and never grow the vector; it is then cut to
        // the part written.
        std::vector<uint32_t> r(capacite);
        auto fin = algo(d.v1.begin(), d.v1.end(), d.v2.begin(), d.v2.end(), r.begin());
        r.resize(size_t(fin - r.begin()));
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kTaille);
}

using It = std::vector<uint32_t>::const_iterator;
using Out = std::vector<uint32_t>::iterator;

void BM_EnsembleCardinal_Union(benchmark::State& s) {
    Ensemble(s, [](const auto& a, const auto& b) { return a + b; });
}
void BM_EnsembleCardinal_Union_Baseline(benchmark::State& s) {
    // Two disjoint sets would fill 2 * kTaille places; an intersection or a difference cannot
    // exceed one input.
    Standard(s, 2 * kTaille, std::set_union<It, It, Out>);
}
void BM_EnsembleCardinal_Intersection(benchmark::State& s) {
    Ensemble(s, [](const auto& a, const auto& b) { return a * b; });
}
void BM_EnsembleCardinal_Intersection_Baseline(benchmark::State& s) {
    Standard(s, kTaille, std::set_intersection<It, It, Out>);
}
void BM_EnsembleCardinal_Difference(benchmark::State& s) {
    Ensemble(s, [](const auto& a, const auto& b) { return a - b; });
}
void BM_EnsembleCardinal_Difference_Baseline(benchmark::State& s) {
    Standard(s, kTaille, std::set_difference<It, It, Out>);
}

}  // namespace

BENCHMARK(BM_EnsembleCardinal_Union);
BENCHMARK(BM_EnsembleCardinal_Union_Baseline);
BENCHMARK(BM_EnsembleCardinal_Intersection);
BENCHMARK(BM_EnsembleCardinal_Intersection_Baseline);
BENCHMARK(BM_EnsembleCardinal_Difference);
BENCHMARK(BM_EnsembleCardinal_Difference_Baseline);
