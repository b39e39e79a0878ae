// The check of a change of weeks on the university planning: for 1,000 placed simple
// courses, one week added after their last one and their first week removed, each checked
// with the reduced description kept; beside one engine evaluation of each course at its
// own place over its weeks (its best weeks there), what a week change costs the engine
// once it is allowed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "placement/engine/EvaluateurCours.h"
#include "placement/engine/Evaluation.h"
#include "placement/ops/Parcours.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_controles_modification {

TPlanningGenere& UniversiteCmc() {
    static TPlanningGenere planning = GenererPlanning(orv::bench::UniversiteFigures());
    return planning;
}

// The first 1,000 placed simple courses with two weeks or more, below week 52.
const std::vector<uint32_t>& CoursCmc() {
    static const std::vector<uint32_t> cours = [] {
        std::vector<uint32_t> v;
        TXiCours& table = *UniversiteCmc().Base->ObjetRequis<TXiCours>();
        for (uint32_t n : table.ListeNumeros()) {
            const TypeCours& c = *table.GetPointeurArticleExistant(n);
            if (c.ParenteCours == TypeParenteCours::CoursSimple && EtatCoursPlace(c.Etat) &&
                c.DomaineCours.NombreSemaines() >= 2 && c.DomaineCours.DerniereSemaine() < 52)
                v.push_back(n);
            if (v.size() == 1000) break;
        }
        return v;
    }();
    return cours;
}

void BM_TesterModificationExistenceCours(benchmark::State& state) {
    TPlanningGenere& p = UniversiteCmc();
    TXiCours& table = *p.Base->ObjetRequis<TXiCours>();
    TParcoursPlanning parcours(*p.Base);
    const std::vector<uint32_t>& cours = CoursCmc();
    int64_t autorises = 0;
    for (auto _ : state) {
        autorises = 0;
        for (uint32_t n : cours) {
            const TypeCours& c = *table.GetPointeurArticleExistant(n);
            TypeParamModifExistenceCours r;
            r.DCAAjouter.AjouterSemaine(c.DomaineCours.DerniereSemaine() + 1);
            r.DCAEnlever.AjouterSemaine(c.DomaineCours.PremiereSemaine());
            parcours.PositionnerCours(n);
            autorises += TesterModificationExistenceCours(parcours, r, true) == cModifExistenceAutorisee;
        }
        benchmark::DoNotOptimize(autorises);
    }
    state.counters["cours"] = double(cours.size());
    state.counters["autorises"] = double(autorises);
}
BENCHMARK(BM_TesterModificationExistenceCours)->Unit(benchmark::kMillisecond);

void BM_TesterModificationExistenceCours_Baseline(benchmark::State& state) {
    TPlanningGenere& p = UniversiteCmc();
    TXiCours& table = *p.Base->ObjetRequis<TXiCours>();
    const int32_t placesParJour = p.Base->ObjetRequis<TParametresTemps>()->PlacesParJour();
    const std::vector<uint32_t>& cours = CoursCmc();
    for (auto _ : state) {
        for (uint32_t n : cours) {
            const TypeCours& c = *table.GetPointeurArticleExistant(n);
            auto eval = TEvaluateurCours::CreerEvaluationPlaceUnique(n, c.DomaineCours, uint32_t(c.Place), {},
                                                                     true, false, p.Base.get());
            if (!eval) continue;
            TypeCoordGrille coord;
            coord.Init(c.Place / placesParJour, TypeHoraire(c.Place % placesParJour));
            TypeDomaine impossible;
            benchmark::DoNotOptimize(eval->MeilleurDomaine(coord, c.DomaineCours, false, impossible));
        }
    }
    state.counters["cours"] = double(cours.size());
}
BENCHMARK(BM_TesterModificationExistenceCours_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_controles_modification
