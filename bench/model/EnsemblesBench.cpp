// Union, intersection and membership of the sorted sets of resources and of numbered
// week sets, 100 to 100,000 elements, beside the standard algorithms on sorted vectors
// of the same elements. These sets sit in the placement engine's inner loops.
//
// Each size holds many pairs of sets, 200,000 elements per side in all, and the runs walk
// through them: a single pair merged again and again lets the branch predictor learn its
// interleaving, which flatters a merge with branches (the standard one) at small sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "bench/IterationsFigures.h"
#include "model/values/CardinalDomaine.h"
#include "model/values/RessourceEx.h"

using namespace orv;

namespace orv::bench_ensembles17 {

constexpr int kSondes = 128;  // lookups per pair of sets

template <class T>
struct Ordre {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

// Elements drawn from about four times the count, so that two sets share about a quarter.
void Tirer(std::mt19937& rng, int n, TypeRessourceEx& r) {
    r.Init(TypeGenreRessourceEx(std::uniform_int_distribution<int>(0, 7)(rng)),
           std::uniform_int_distribution<uint32_t>(1, uint32_t(n / 2 + 1))(rng));
}
// A number comes with one of four week sets.
void Tirer(std::mt19937& rng, int n, TypeCardinalDomaine& c) {
    static const TypeDomaine domaines[] = {
        TypeDomaine::DepuisImage(0x1FFFFFFFFFFFFE), TypeDomaine::DepuisImage(0x0AAAAAAAAAAAAA),
        TypeDomaine::DepuisImage(0x15555555555554), TypeDomaine::DepuisImage(0x000000000FFFFE)};
    c.Init(std::uniform_int_distribution<uint32_t>(1, uint32_t(n))(rng),
           domaines[std::uniform_int_distribution<int>(0, 3)(rng)]);
}

template <class T>
struct Donnees {
    std::vector<T> v1, v2;
    std::vector<T> sondes;  // looked up by the membership benchmarks, half of them present
    TypeEnsembleTrie<T> e1, e2;

    Donnees(std::mt19937& rng, int n) {
        for (auto* v : {&v1, &v2}) {
            while (int(v->size()) < n) {
                T x;
                Tirer(rng, n, x);
                v->push_back(x);
                if (int(v->size()) == n) {
                    std::sort(v->begin(), v->end(), Ordre<T>());
                    v->erase(std::unique(v->begin(), v->end()), v->end());
                }
            }
        }
        e1.Assign(std::span<const T>(v1));
        e2.Assign(std::span<const T>(v2));
        for (int i = 0; i < kSondes; ++i) {
            T x;
            if (i % 2)
                x = v1[std::uniform_int_distribution<size_t>(0, v1.size() - 1)(rng)];
            else
                Tirer(rng, n, x);
            sondes.push_back(x);
        }
    }
};

template <class T>
struct Paires {
    std::vector<Donnees<T>> paires;
    size_t suivante = 0;
    explicit Paires(int n) {
        std::mt19937 rng{static_cast<uint32_t>(n)};
        for (int i = 0; i < std::max(1, orv::bench::TailleFigures(200000, 2000) / n); ++i)
            paires.emplace_back(rng, n);
    }
};

// The next pair of sets of n elements.
template <class T>
const Donnees<T>& D(int n) {
    static std::map<int, Paires<T>> cache;
    auto it = cache.find(n);
    if (it == cache.end()) it = cache.emplace(n, Paires<T>(n)).first;
    Paires<T>& p = it->second;
    p.suivante = (p.suivante + 1) % p.paires.size();
    return p.paires[p.suivante];
}

template <class T, class Op>
void Ensemble(benchmark::State& state, Op op) {
    const int n = int(state.range(0));
    D<T>(n);  // the pairs are made before the timing
    for (auto _ : state) {
        const Donnees<T>& d = D<T>(n);
        TypeEnsembleTrie<T> r = op(d.e1, d.e2);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

// The result vector is sized as the set sizes its result, so both pay one allocation.
template <class T, class Algo>
void Standard(benchmark::State& state, bool somme, Algo algo) {
    const int n = int(state.range(0));
    D<T>(n);  // the pairs are made before the timing
    for (auto _ : state) {
        const Donnees<T>& d = D<T>(n);
        std::vector<T> r(somme ? d.v1.size() + d.v2.size() : std::max(d.v1.size(), d.v2.size()));
        auto fin = algo(d.v1.begin(), d.v1.end(), d.v2.begin(), d.v2.end(), r.begin(), Ordre<T>());
        r.resize(size_t(fin - r.begin()));
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

template <class T>
void Union(benchmark::State& s) {
    Ensemble<T>(s, [](const auto& a, const auto& b) { return a + b; });
}
template <class T>
void UnionStandard(benchmark::State& s) {
    Standard<T>(s, true, [](auto... x) { return std::set_union(x...); });
}
template <class T>
void Intersection(benchmark::State& s) {
    Ensemble<T>(s, [](const auto& a, const auto& b) { return a * b; });
}
template <class T>
void IntersectionStandard(benchmark::State& s) {
    Standard<T>(s, false, [](auto... x) { return std::set_intersection(x...); });
}

template <class T>
void Contains(benchmark::State& state) {
    const int n = int(state.range(0));
    D<T>(n);  // the pairs are made before the timing
    for (auto _ : state) {
        const Donnees<T>& d = D<T>(n);
        int trouves = 0;
        for (const T& x : d.sondes) trouves += d.e1.Contains(x);
        benchmark::DoNotOptimize(trouves);
    }
    state.SetItemsProcessed(state.iterations() * kSondes);
}
template <class T>
void ContainsStandard(benchmark::State& state) {
    const int n = int(state.range(0));
    D<T>(n);  // the pairs are made before the timing
    for (auto _ : state) {
        const Donnees<T>& d = D<T>(n);
        int trouves = 0;
        for (const T& x : d.sondes) trouves += std::binary_search(d.v1.begin(), d.v1.end(), x, Ordre<T>());
        benchmark::DoNotOptimize(trouves);
    }
    state.SetItemsProcessed(state.iterations() * kSondes);
}

}  // namespace orv::bench_ensembles17

using namespace orv::bench_ensembles17;

#define ORV_BENCH_ENSEMBLE17(Nom, Fonction, T)                                                    \
    void BM_##Nom(benchmark::State& s) {                                                          \
        Fonction<T>(s);                                                                           \
    }                                                                                             \
    BENCHMARK(BM_##Nom)->RangeMultiplier(10)->Range(100, orv::bench::TailleFigures(100000, 100)); \
    void BM_##Nom##_Baseline(benchmark::State& s) {                                               \
        Fonction##Standard<T>(s);                                                                 \
    }                                                                                             \
    BENCHMARK(BM_##Nom##_Baseline)->RangeMultiplier(10)->Range(100, orv::bench::TailleFigures(100000, 100))

ORV_BENCH_ENSEMBLE17(EnsembleRessourceEx_Union, Union, TypeRessourceEx);
ORV_BENCH_ENSEMBLE17(EnsembleRessourceEx_Intersection, Intersection, TypeRessourceEx);
ORV_BENCH_ENSEMBLE17(EnsembleRessourceEx_Contains, Contains, TypeRessourceEx);
ORV_BENCH_ENSEMBLE17(EnsembleCardinalDomaine_Union, Union, TypeCardinalDomaine);
ORV_BENCH_ENSEMBLE17(EnsembleCardinalDomaine_Intersection, Intersection, TypeCardinalDomaine);
ORV_BENCH_ENSEMBLE17(EnsembleCardinalDomaine_Contains, Contains, TypeCardinalDomaine);
