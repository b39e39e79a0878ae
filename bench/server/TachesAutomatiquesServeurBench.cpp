// The scheduler's refresh, run at every commit of the served base: re-arming its 46
// automatic timers when nothing changed (every kind active, on a fixed time or a regular
// interval), beside a refresh that finds no planning in service.
#include <benchmark/benchmark.h>

#include "server/TachesAutomatiquesServeur.h"
#include "support/ParametresBaseFactices.h"

namespace {

using namespace orv;

// Measures how long the scheduler takes to refresh when its settings have not moved. The fixture
// activates each import and export in a parameter block, then gives the scheduler two callbacks,
// one returning that block and one telling whether a planning is in service. Rafraichir reaches
// the settings through them, on a virtual clock that the benchmarks do not advance. One benchmark
// arms the timers before its loop, and the other turns the service flag off first.
struct TBancTachesAutomatiques {
    // A fixed starting moment gives each run the same due times to compute.
    TBancTachesAutomatiques() : Horloge(EncodeDate(2026, 12, 14) + 0.5) {
        Bloc.SetPersistance(&Persistance);
        using F = TypeFrequenceImportExport;
        // Even indexes get a regular interval and odd ones a fixed time: 0 is an interval, 1 a
        // fixed time. Heure and Intervalle are both filled below, so either choice finds its
        // value.
        const auto frequence = [](int32_t k) { return k % 2 ? F::FE_HeureFixe : F::FE_IntervalleRegulier; };
        for (int32_t k = 0; k < cNombreImportsAscii; ++k) {
            TParametresImportAutoASCII p;
            p.Actif = true;
            p.Frequence = frequence(k);
            p.Heure = 0.25;
            p.Intervalle = 6;
            Bloc.SetImportAutoASCII(TypeImportAsciiAutomatique(k), p);
        }
        for (int32_t k = 0; k < cNombreExportsAscii; ++k) {
            TParametresExportAutoASCII p;
            p.Actif = true;
            p.Frequence = frequence(k);
            p.Heure = 0.25;
            p.Intervalle = 6;
            Bloc.SetExportAutoASCII(TypeExportAsciiAutomatique(k), p);
        }
        for (int32_t k = 0; k < cNombreExportsICAL; ++k) {
            TParametresExportAutoICAL p;
            p.Actif = true;
            p.Frequence = frequence(k);
            p.Heure = 0.25;
            p.Intervalle = 6;
            Bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp(k), p);
        }
        TParametresExportAutoSQL sql;
        sql.Actif = true;
        sql.Frequence = F::FE_IntervalleRegulier;
        sql.Intervalle = 6;
        Bloc.SetExportAutoSQL(sql);
        TParametresExportAutoSemravel semravel;
        semravel.Actif = true;
        semravel.Frequence = F::FE_HeureFixe;
        semravel.Heure = 0.25;
        Bloc.SetExportAutoSemravel(semravel);
        Taches = Ref<TTachesAutomatiquesServeur>(Creer<TTachesAutomatiquesServeur>(&Horloge));
        // The callbacks capture this, so the fixture must stay where it was built. EnService is
        // read at each call, which lets a benchmark change it after construction.
        Taches->Parametres = [this] { return &Bloc; };
        Taches->PlanningEnService = [this] { return EnService; };
    }
    ~TBancTachesAutomatiques() {
        // The scheduler is released before the block and the clock it uses, and the block is then
        // detached from its persistence.
        Taches = nullptr;
        Bloc.SetPersistance(nullptr);
    }

    test::TPersistanceParametresFactice Persistance;
    TParametresTaches Bloc;
    TMinuteriesVirtuelles Horloge;
    Ref<TTachesAutomatiquesServeur> Taches;
    bool EnService = true;
};

void BM_ProgrammerTachesAutomatiques(benchmark::State& state) {
    TBancTachesAutomatiques banc;
    banc.Taches->Rafraichir();
    // The count after the first refresh is the starting point; subtracting it below leaves only
    // the re-armings made inside the loop.
    const int64_t armes = banc.Taches->NombreRearmements();
    for (auto _ : state) banc.Taches->Rafraichir();
    state.counters["rearmements"] = double(banc.Taches->NombreRearmements() - armes);
    state.counters["armes"] = double(armes);
}
BENCHMARK(BM_ProgrammerTachesAutomatiques);

void BM_ProgrammerTachesAutomatiques_Baseline(benchmark::State& state) {
    TBancTachesAutomatiques banc;
    // Cleared before any refresh, so no timer has been armed when the loop starts.
    banc.EnService = false;
    for (auto _ : state) banc.Taches->Rafraichir();
}
BENCHMARK(BM_ProgrammerTachesAutomatiques_Baseline);

}  // namespace
