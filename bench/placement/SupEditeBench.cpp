// The free weeks of the busiest teacher of the university planning for one of its placed
// courses, over the whole year, its own relation left out: what the course service asks
// before it adds or moves a resource. Beside an OR of the week sets of the teacher's
// courses, the least any such answer has to read.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlanningFigures.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/Parcours.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_supedite {

const TPlanningGenere& UniversiteSE() {
    static const TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    return p;
}

struct TCasSE {
    uint32_t Cours = 0;
    uint32_t Relation = 0;
    std::vector<uint32_t> Relations;  // every relation of the teacher
};

const TCasSE& CasSE() {
    static const TCasSE cas = [] {
        const TPlanningGenere& p = UniversiteSE();
        auto* relations = p.Base->ObjetRequis<TXiRelationCours>();
        auto* cours = p.Base->ObjetRequis<TXiCours>();
        TCasSE c;
        relations->ListerRelationsDeRessource(p.ProfesseurCharge, c.Relations);
        for (uint32_t n : c.Relations) {
            TypeRelationCours rel;
            relations->LireArticle(n, rel);
            TypeCours lu;
            cours->LireArticle(rel.NumeroCours, lu);
            if (EtatCoursPlace(lu.Etat) && lu.ParenteCours != TypeParenteCours::CoursPere && c.Cours == 0) {
                c.Cours = rel.NumeroCours;
                c.Relation = n;
            }
        }
        return c;
    }();
    return cas;
}

void BM_SupEdite_SemainesLibres(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteSE();
    const TCasSE& cas = CasSE();
    TParcoursPlanning parcours(*p.Base);
    TSupEdite edite(parcours, AppelantServeur());
    parcours.PositionnerRessource(p.ProfesseurCharge);
    parcours.PositionnerCours(cas.Cours);
    for (auto _ : state)
        benchmark::DoNotOptimize(edite.CalculerSemainesLibres(false, cDomainePlein, 0, cas.Relation));
    state.counters["courses"] = double(cas.Relations.size());
}
BENCHMARK(BM_SupEdite_SemainesLibres);

void BM_SupEdite_SemainesLibres_Baseline(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteSE();
    auto* relations = p.Base->ObjetRequis<TXiRelationCours>();
    auto* cours = p.Base->ObjetRequis<TXiCours>();
    std::vector<uint32_t> liste;
    for (auto _ : state) {
        liste.clear();
        relations->ListerRelationsDeRessource(p.ProfesseurCharge, liste);
        TypeDomaine occupees;
        for (uint32_t n : liste) {
            const TypeRelationCours* rel = relations->GetPointeurArticleExistant(n);
            occupees.AjouterDomaine(rel->DomaineRelation *
                                    cours->GetPointeurArticleExistant(rel->NumeroCours)->DomaineCours);
        }
        benchmark::DoNotOptimize(occupees);
    }
}
BENCHMARK(BM_SupEdite_SemainesLibres_Baseline);

}  // namespace orv::bench_supedite
