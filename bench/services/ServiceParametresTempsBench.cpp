// The time service on the university planning: the first date moved two weeks later with
// its shift (absences, roll calls, calendars, courses, booking requests, availabilities,
// quotas, course relations, resources and statutes moved back), beside loading that base from its
// file as the served base loads it (warm). Aim: no longer than the load.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "basefiles/FormatNetBase.h"
#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/FluxArrivant.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationFamille.h"
#include "persistance/FichiersCompagnons.h"
#include "persistance/ListeBases.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/FichierUniversite.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

void BM_ServiceParametresTemps_ModifierPremiereDateDecalage2(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<test::TPlanningServicesCours>(orv::bench::UniversiteFigures());
        const Ref<IServiceParametresTemps> service =
            ServiceDeLaBaseRequis<IServiceParametresTemps>(*s->Liste());
        const TDateTime premiere = s->Base().ObjetRequis<TParametresTemps>()->PremiereDate();
        state.ResumeTiming();
        service->ModifierPremiereDate(premiere + 14, 2);
        state.PauseTiming();
        if (s->Base().ObjetRequis<TParametresTemps>()->PremiereDate() != premiere + 14)
            state.SkipWithError("the first date did not move");
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServiceParametresTemps_ModifierPremiereDateDecalage2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

// The same base loaded from its file, published with its local services.
void BM_ServiceParametresTemps_ModifierPremiereDateDecalage2_Baseline(benchmark::State& state) {
    test::TFichierUniversite& f = test::FichierUniversite(orv::bench::UniversiteFigures());
    if (!f.Erreur.isEmpty()) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    test::DefinirInformationApplication(TypeVersion{10, 0, 5});
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
    for (auto _ : state) {
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        base->LireFichierBase(f.Chemin, {}, resultat);
        benchmark::DoNotOptimize(instanciateur->GetBasePubliee());
        state.PauseTiming();
        LibererNetBase(0);
        state.ResumeTiming();
    }
    ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
}
BENCHMARK(BM_ServiceParametresTemps_ModifierPremiereDateDecalage2_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

}  // namespace
