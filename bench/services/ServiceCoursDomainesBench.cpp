// The week change of courses on the university planning: two weeks added to 500 placed
// courses through the registry (each lifted, changed with its relations, placed again at
// its place), beside the engine's evaluation of every place of the same courses.
#include <benchmark/benchmark.h>

#include "bench/PlanningFigures.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/Diagnostics.h"
#include "services/courses/ServiceCours.h"
#include "support/PlanningServicesCours.h"

using namespace orv;
using namespace orv::test;

namespace {

struct TPosteDomainesBanc : TPlanningServicesCours {
    TPosteDomainesBanc() : TPlanningServicesCours(orv::bench::UniversiteFigures()) {}
    TParametresTemps* Temps = P.Base->ObjetRequis<TParametresTemps>();
    TXiCours* Cours = P.Base->ObjetRequis<TXiCours>();
};

TPosteDomainesBanc& PosteDomaines() {
    static TPosteDomainesBanc poste;
    return poste;
}

TypeDomaine SemainesAjouteesBanc() {
    TypeDomaine d;
    d.AjouterIntervalle(51, 52);
    return d;
}

// The first 500 placed fixed simple courses without the added weeks.
TCardinalDynArray CoursPourDomaines(TPosteDomainesBanc& AP) {
    TCardinalDynArray cours;
    for (uint32_t n : AP.P.Cours) {
        const TypeCours* c = AP.Cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (c && c->ParenteCours == TypeParenteCours::CoursSimple && c->Etat == Pose && !c->CoursMobile &&
            c->DomaineCours.EstDisjoint(SemainesAjouteesBanc()))
            cours.append(n);
        if (cours.size() == 500) break;
    }
    return cours;
}

void BM_ServiceCours_ModifierDomainesTableau500(benchmark::State& state) {
    TPosteDomainesBanc& p = PosteDomaines();
    const TCardinalDynArray cours = CoursPourDomaines(p);
    TypeParamModifExistenceCours param;
    param.DCAAjouter = SemainesAjouteesBanc();
    param.PeriodeAffichage = cDomainePlein;
    param.PlaceFutur = p.Temps->PlaceIndefinie();
    for (auto _ : state) {
        // Each iteration starts from the same planning: the change is rolled back untimed.
        Ref<ITransactionBase> t;
        p.P.Base->DebuterTransaction(false, t);
        TTableauNumeros<TXiCours> dest;
        benchmark::DoNotOptimize(p.Service->ModifierDomainesTableau(
            cours, param, false, 0, dest, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
        state.PauseTiming();
        state.counters["changes"] = double(dest.size());
        t->Annuler();
        state.ResumeTiming();
    }
    state.counters["cours"] = double(cours.size());
}
BENCHMARK(BM_ServiceCours_ModifierDomainesTableau500)->Unit(benchmark::kMillisecond);

void BM_ServiceCours_ModifierDomainesTableau500_Baseline(benchmark::State& state) {
    TPosteDomainesBanc& p = PosteDomaines();
    const TCardinalDynArray cours = CoursPourDomaines(p);
    const auto nb = uint32_t(p.Temps->NombrePlacesSemaine());
    for (auto _ : state)
        for (uint32_t n : cours) {
            TValPlaces valeurs(nb);
            TDiagnostics diagnostics(nb, p.P.Base.get());
            TypeResultatEvaluationCours r;
            EvaluerPlacesCours(*p.P.Base, n, cDomainePlein, &valeurs, &diagnostics, false, true, false, false,
                               {}, {}, r);
            benchmark::DoNotOptimize(valeurs.DomaineImpossible(0));
        }
    state.counters["cours"] = double(cours.size());
}
BENCHMARK(BM_ServiceCours_ModifierDomainesTableau500_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
