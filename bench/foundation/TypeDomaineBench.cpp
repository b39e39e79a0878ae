// Week-set operations as the planning inner loops call them, against std::bitset<64>
// (same storage, no mask) and std::set<int> (a general set of week numbers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bitset>
#include <random>
#include <set>
#include <vector>

#include "foundation/types/TypeDomaine.h"

using namespace orv;

namespace {

// Times single operations on week sets, with the inputs prepared before each loop. Images produces
// the raw 64-bit patterns, and Domaines, Bitsets and Ensembles turn the same patterns into the
// three representations, so a benchmark and its baseline see matching data. The loops step through
// the sets with a running index taken modulo cNombre, and the results pass through DoNotOptimize
// so that the work is kept.
constexpr size_t cNombre = 256;  // sets cycled through, so that nothing folds to a constant

std::vector<uint64_t> Images() {
    // The fixed seed makes each call return the same patterns, which is what keeps the separately
    // built representations in step.
    std::mt19937_64 gen(42);
    std::vector<uint64_t> v(cNombre);
    // Bits outside the mask are cleared here, before any conversion, so the bitsets do not carry
    // bits that a TypeDomaine would not hold.
    for (auto& x : v) x = gen() & TypeDomaine::cMasque;
    return v;
}

std::vector<TypeDomaine> Domaines() {
    std::vector<TypeDomaine> v;
    for (uint64_t x : Images()) v.push_back(TypeDomaine::DepuisImage(int64_t(x)));
    return v;
}

std::vector<std::bitset<64>> Bitsets() {
    std::vector<std::bitset<64>> v;
    for (uint64_t x : Images()) v.emplace_back(x);
    return v;
}

std::vector<std::set<int>> Ensembles() {
    std::vector<std::set<int>> v;
    for (uint64_t x : Images()) {
        std::set<int> s;
        // Bit k stands for week k, and bit 0 is not looked at: the pattern 10, with bits 1 and 3
        // set, gives the weeks 1 and 3.
        for (int k = 1; k <= 52; ++k)
            if ((x >> k) & 1) s.insert(k);
        v.push_back(std::move(s));
    }
    return v;
}

void BM_TypeDomaine_Union(benchmark::State& state) {
    const auto v = Domaines();
    size_t i = 0;
    for (auto _ : state) {
        // Each set is combined with its neighbour, and the modulo on both indices wraps the last
        // pair: at i = 255 the sets are 255 and 0.
        TypeDomaine r = v[i % cNombre] + v[(i + 1) % cNombre];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_Union);

void BM_TypeDomaine_Union_Baseline(benchmark::State& state) {
    const auto v = Bitsets();
    size_t i = 0;
    for (auto _ : state) {
        std::bitset<64> r = v[i % cNombre] | v[(i + 1) % cNombre];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_Union_Baseline);

void BM_TypeDomaine_Intersection(benchmark::State& state) {
    const auto v = Domaines();
    size_t i = 0;
    for (auto _ : state) {
        TypeDomaine r = v[i % cNombre] * v[(i + 1) % cNombre];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_Intersection);

void BM_TypeDomaine_Intersection_Baseline(benchmark::State& state) {
    const auto v = Bitsets();
    size_t i = 0;
    for (auto _ : state) {
        std::bitset<64> r = v[i % cNombre] & v[(i + 1) % cNombre];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_Intersection_Baseline);

void BM_TypeDomaine_NombreSemaines(benchmark::State& state) {
    const auto v = Domaines();
    size_t i = 0;
    for (auto _ : state) {
        int n = v[i % cNombre].NombreSemaines();
        benchmark::DoNotOptimize(n);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_NombreSemaines);

void BM_TypeDomaine_NombreSemaines_Baseline(benchmark::State& state) {
    const auto v = Bitsets();
    size_t i = 0;
    for (auto _ : state) {
        size_t n = v[i % cNombre].count();
        benchmark::DoNotOptimize(n);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_NombreSemaines_Baseline);

void BM_TypeDomaine_PremiereSemaine(benchmark::State& state) {
    const auto v = Domaines();
    size_t i = 0;
    for (auto _ : state) {
        uint32_t s = v[i % cNombre].PremiereSemaine();
        benchmark::DoNotOptimize(s);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_PremiereSemaine);

void BM_TypeDomaine_PremiereSemaine_Baseline(benchmark::State& state) {
    const auto v = Bitsets();
    size_t i = 0;
    for (auto _ : state) {
        // _Find_first is a libstdc++ extension, not standard C++. It returns the bitset's size,
        // 64, when no bit is set, whereas PremiereSemaine signals an empty set with 0.
        size_t s = v[i % cNombre]._Find_first();
        benchmark::DoNotOptimize(s);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_PremiereSemaine_Baseline);

// Walks every week of a set, first then next, as the placement loops do; per set.
void BM_TypeDomaine_ParcoursSemaines(benchmark::State& state) {
    const auto v = Domaines();
    size_t i = 0;
    for (auto _ : state) {
        // The walk empties the set it works on, so it takes a copy; the copy is part of the
        // measured time.
        TypeDomaine d = v[i % cNombre];
        uint32_t somme = 0;
        // The first week is asked for again after each removal, until 0 says that none is left.
        // Removing the week is what moves the loop on: weeks 3 and 8 are visited as 3, then 8,
        // then 0.
        for (uint32_t s = d.PremiereSemaine(); s != 0; s = d.PremiereSemaine()) {
            somme += s;
            d.EnleverSemaine(s);
        }
        benchmark::DoNotOptimize(somme);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_ParcoursSemaines);

void BM_TypeDomaine_ParcoursSemaines_Baseline(benchmark::State& state) {
    const auto v = Ensembles();
    size_t i = 0;
    for (auto _ : state) {
        uint32_t somme = 0;
        // The std::set is walked in ascending order, like the loop above, but is only read and
        // needs no copy.
        for (int s : v[i % cNombre]) somme += uint32_t(s);
        benchmark::DoNotOptimize(somme);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_ParcoursSemaines_Baseline);

void BM_TypeDomaine_ToStringFromString(benchmark::State& state) {
    const auto v = Domaines();
    size_t i = 0;
    for (auto _ : state) {
        // A new set receives the parsed text in each iteration, so nothing carries over from the
        // previous round; the time covers both formatting and parsing.
        TypeDomaine lu;
        bool ok = lu.FromString(v[i % cNombre].ToString());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(lu);
        ++i;
    }
}
BENCHMARK(BM_TypeDomaine_ToStringFromString);

}  // namespace
