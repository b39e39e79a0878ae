// The room service on a university-sized planning: shrinking the busiest room group to what
// its courses use at once, beside the walk alone that counts those rooms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/PlanningFigures.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Ressource.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/Parcours.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

// The room group with the most courses, its need and a count above it to start from.
struct TGroupeOccupe {
    test::TPlanningServicesCours S{orv::bench::UniversiteFigures()};
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    Ref<IServiceSalle> Salles = ServiceDeLaBaseRequis<IServiceSalle>(*S.Liste());
    uint32_t Groupe = 0;
    size_t Cours = 0;
    int32_t Besoin = 0, Depart = 0;

    TGroupeOccupe() {
        TParcoursPlanning parcours(S.Base());
        for (const uint32_t g : S.P.GroupesSalles) {
            const size_t n = parcours.ListerCoursDeRessource(g, cDomainePlein).size();
            if (n <= Cours) continue;
            Cours = n;
            Groupe = g;
        }
        if (Groupe == 0) return;
        Besoin = std::max(2, Mesurer());
        Depart = std::max(Ressources->GetPointeurArticleExistant(Groupe)->NombreSalles, Besoin + 1);
    }
    int32_t Mesurer() {
        TParcoursPlanning parcours(S.Base());
        TOccupationRessource occupation(parcours);
        parcours.PositionnerRessource(Groupe);
        return occupation.NombreSallesNecessaires();
    }
    void Remettre() {
        TypeRessource r = *Ressources->GetPointeurArticleExistant(Groupe);
        r.NombreSalles = Depart;
        Ressources->ModifierArticle(Groupe, r);
    }
};

// The seconds AFaire takes on the wall clock.
template <typename F>
double Chronometrer(F&& AFaire) {
    const auto debut = std::chrono::steady_clock::now();
    AFaire();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// Built once: generating the university planning dwarfs the call measured.
TGroupeOccupe& Groupe() {
    static TGroupeOccupe g;
    return g;
}

void BM_ServiceSalle_ModifierNombreSallesGroupeOccupe(benchmark::State& state) {
    TGroupeOccupe& g = Groupe();
    if (g.Groupe == 0) state.SkipWithError("no room group");
    // Every call shrinks the count from above the need down to it, which walks the group's
    // courses; putting the count back is not timed. Both benchmarks read the wall clock around
    // the timed work only: pausing the timer would cost as much as a tenth of the call.
    for (auto _ : state) {
        g.Remettre();
        state.SetIterationTime(Chronometrer([&] { g.Salles->ModifierNombreSalles(g.Groupe, g.Besoin); }));
    }
    if (g.Groupe && g.Ressources->GetPointeurArticleExistant(g.Groupe)->NombreSalles != g.Besoin)
        state.SkipWithError("the count was not written");
    state.counters["cours"] = double(g.Cours);
}
BENCHMARK(BM_ServiceSalle_ModifierNombreSallesGroupeOccupe)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The walk alone: the rooms the group's members and courses use at once.
void BM_ServiceSalle_ModifierNombreSallesGroupeOccupe_Baseline(benchmark::State& state) {
    TGroupeOccupe& g = Groupe();
    if (g.Groupe == 0) state.SkipWithError("no room group");
    for (auto _ : state) state.SetIterationTime(Chronometrer([&] { benchmark::DoNotOptimize(g.Mesurer()); }));
    state.counters["cours"] = double(g.Cours);
}
BENCHMARK(BM_ServiceSalle_ModifierNombreSallesGroupeOccupe_Baseline)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace
