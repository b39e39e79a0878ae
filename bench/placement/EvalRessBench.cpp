// The place value of one resource, asked as an evaluation asks it: every start place of
// the week for a course of two places, and at each place every week in turn. The resource
// is the busiest teacher of the university planning, with its placed courses as cousins.
// The cached calculator beside the same calculator computing every answer.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/engine/EvalRess.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_evalress {

const TPlanningGenere& UniversiteER() {
    static const TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    return p;
}

// The busiest teacher's calculator: its placed courses marked as cousins.
TEvalRess& CalculateurER() {
    static TEvalRess e = [] {
        const TPlanningGenere& p = UniversiteER();
        TBaseXiOV& b = *p.Base;
        TEvalRess r(*b.ObjetRequis<TParametresTemps>(), *b.ObjetRequis<TParametresDemiPension>());
        r.Initialiser(TypeGenreRessource::Professeur);
        auto* relations = b.ObjetRequis<TXiRelationCours>();
        auto* cours = b.ObjetRequis<TXiCours>();
        std::vector<uint32_t> liste;
        relations->ListerRelationsDeRessource(p.ProfesseurCharge, liste);
        for (uint32_t n : liste) {
            TypeRelationCours rel;
            relations->LireArticle(n, rel);
            TypeCours c;
            cours->LireArticle(rel.NumeroCours, c);
            if (EtatCoursPlace(c.Etat))
                r.AjouterCousin(c.Place, c.Duree, rel.DomaineRelation * c.DomaineCours);
        }
        return r;
    }();
    return e;
}

constexpr int32_t cDureeER = 2;

template <bool ACache>
void ParcourirER(benchmark::State& state) {
    const TEvalRess& e = CalculateurER();
    const TypePonderationsCalculateur p = TypePonderationsCalculateur::ParDefaut();
    int64_t appels = 0;
    for (auto _ : state) {
        int64_t total = 0;
        for (int32_t place = 0; place + cDureeER <= e.Nombre(); ++place)
            for (int32_t semaine = 1; semaine <= 52; ++semaine)
                total += ACache ? e.ValeurDeLaPlace(place, semaine, cDureeER, p)
                                : e.ValeurDeLaPlaceSansCache(place, semaine, cDureeER, p);
        benchmark::DoNotOptimize(total);
        appels += int64_t(e.Nombre() - cDureeER + 1) * 52;
    }
    state.SetItemsProcessed(appels);
}

void BM_EvalRess_ValeurDeLaPlace(benchmark::State& state) {
    ParcourirER<true>(state);
}
BENCHMARK(BM_EvalRess_ValeurDeLaPlace);

void BM_EvalRess_ValeurDeLaPlace_Baseline(benchmark::State& state) {
    ParcourirER<false>(state);
}
BENCHMARK(BM_EvalRess_ValeurDeLaPlace_Baseline);

}  // namespace orv::bench_evalress
