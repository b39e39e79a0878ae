// The deletion of courses on the university planning: 1,000 courses deleted over every
// week through the registry (rights, locked weeks, the course lifted off the grid, what
// hangs on it removed, families compacted), beside the same courses and their relations
// deleted directly in the tables.
#include <benchmark/benchmark.h>

#include "bench/PlanningFigures.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/OperationTableau.h"
#include "model/planning/Cours.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "support/PlanningServicesCours.h"

using namespace orv;
using namespace orv::test;

namespace {

struct TPosteSuppressionBanc : TPlanningServicesCours {
    TPosteSuppressionBanc() : TPlanningServicesCours(orv::bench::UniversiteFigures()) {}
    TXiCours* Cours = P.Base->ObjetRequis<TXiCours>();
};

TPosteSuppressionBanc& PosteSuppression() {
    static TPosteSuppressionBanc poste;
    return poste;
}

// The first 1,000 simple courses that may be deleted (neither imposed nor always placed).
TCardinalDynArray CoursPourSuppression(TPosteSuppressionBanc& AP) {
    TCardinalDynArray cours;
    for (uint32_t n : AP.P.Cours) {
        const TypeCours* c = AP.Cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (c && c->ParenteCours == TypeParenteCours::CoursSimple && c->Etat != Impose && c->Etat != TjsPose)
            cours.append(n);
        if (cours.size() == 1000) break;
    }
    return cours;
}

// Each iteration starts from the same planning: the deletion is rolled back untimed.
template <class F>
void IterationSuppression(benchmark::State& state, TPosteSuppressionBanc& AP, F&& AEtapes) {
    Ref<ITransactionBase> t;
    AP.P.Base->DebuterTransaction(false, t);
    AEtapes();
    state.PauseTiming();
    t->Annuler();
    state.ResumeTiming();
}

void BM_ServiceCours_SupprimerTableau1000(benchmark::State& state) {
    TPosteSuppressionBanc& p = PosteSuppression();
    const TCardinalDynArray cours = CoursPourSuppression(p);
    for (auto _ : state)
        IterationSuppression(state, p, [&] {
            const Ref<IResultat> r =
                p.Service->SupprimerTableau(cours, cDomainePlein, false, true, false, 0,
                                            TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            const Ref<IResultatOperationTableau> t = Supports<IResultatOperationTableau>(r);
            state.counters["echecs"] = t ? double(t->NombreArticlesEnErreur()) : 0.0;
        });
    state.counters["cours"] = double(cours.size());
}
BENCHMARK(BM_ServiceCours_SupprimerTableau1000)->Unit(benchmark::kMillisecond);

void BM_ServiceCours_SupprimerTableau1000_Baseline(benchmark::State& state) {
    TPosteSuppressionBanc& p = PosteSuppression();
    const TCardinalDynArray cours = CoursPourSuppression(p);
    for (auto _ : state)
        IterationSuppression(state, p, [&] {
            // Each course with every record that points at it, its relations and their
            // booking links first among them, removed table by table.
            for (uint32_t n : cours) DetruireCours(*p.P.Base, n);
        });
    state.counters["cours"] = double(cours.size());
}
BENCHMARK(BM_ServiceCours_SupprimerTableau1000_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
