// The course service on a university-sized planning: copying 100 parent courses, each
// with its children, relations and checks, through the base's registry.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

// The parent courses copied: the demo planning of the run check has a few.
constexpr qsizetype cPeres = orv::bench::TailleFigures(100, 2);

void BM_ServiceCours_DupliquerTableau100Peres(benchmark::State& state) {
    test::TPlanningServicesCours s(orv::bench::UniversiteFigures());
    TCardinalDynArray peres;
    auto* cours = s.Base().ObjetRequis<TXiCours>();
    for (const uint32_t n : cours->Numeros())
        if (peres.size() < cPeres && cours->EstCoursPere(n)) peres.append(n);
    if (peres.size() < cPeres) state.SkipWithError("too few parent courses");
    TTableauNumeros<TXiCours> copies;
    for (auto _ : state) {
        s.Service->DupliquerTableau(peres, cDomainePlein, copies,
                                    TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        benchmark::DoNotOptimize(copies.size());
    }
    state.counters["copies"] = double(copies.size());
}
BENCHMARK(BM_ServiceCours_DupliquerTableau100Peres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

}  // namespace
