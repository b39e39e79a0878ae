// The search for parts sharing students without a link over the university planning, as the
// verification of a large base runs it (every class, and across classes), beside one pass
// over the memberships that counts the pairs of parts sharing a student in a hash map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/RelationRessourceEleve.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "support/ContexteAppelEssai.h"
#include "support/ElevesEnCommunEssai.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace {

// The university planning with a few pairs of classes sharing students.
TPlanningGenere& UniversiteElevesEnCommun() {
    static TPlanningGenere planning = [] {
        TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures(), 3);
        auto* configuration = p.Base->ObjetRequis<TParametresConfiguration>();
        configuration->SetGestionParEleves(true);
        configuration->SetLienSelonAutresClasses(true);
        for (size_t i = 0; i + 1 < p.Classes.size() && i < 8; i += 2)
            PartagerElevesEssai(*p.Base, p.Classes[i], p.Classes[i + 1], 3);
        return p;
    }();
    return planning;
}

void BM_ElevesEnCommun(benchmark::State& state) {
    TBaseXiOV& base = *UniversiteElevesEnCommun().Base;
    const std::vector<uint32_t> classes = ClassesDeLaBase(base);
    for (auto _ : state) {
        TElevesEnCommun tables(base);
        benchmark::DoNotOptimize(tables.Chercher(classes, true));
        benchmark::DoNotOptimize(tables.NombreLignesParties());
    }
}
BENCHMARK(BM_ElevesEnCommun)->Unit(benchmark::kMillisecond);

void BM_ElevesEnCommun_Baseline(benchmark::State& state) {
    TBaseXiOV& base = *UniversiteElevesEnCommun().Base;
    auto* membres = base.ObjetRequis<TXiRelationRessourceEleve>();
    for (auto _ : state) {
        std::unordered_map<uint32_t, std::vector<uint32_t>> parEleve;
        const TypeRelationRessourceEleve* r = nullptr;
        for (const uint32_t n : membres->ListeNumeros())
            if (membres->TrouverPointeurArticle(n, r)) parEleve[r->NumeroEleve].push_back(r->NumeroRessource);
        std::unordered_map<uint64_t, uint32_t> paires;
        for (auto& [eleve, parties] : parEleve) {
            std::sort(parties.begin(), parties.end());
            for (size_t i = 0; i < parties.size(); ++i)
                for (size_t j = i + 1; j < parties.size(); ++j)
                    ++paires[uint64_t(parties[i]) << 32 | parties[j]];
        }
        benchmark::DoNotOptimize(paires.size());
    }
}
BENCHMARK(BM_ElevesEnCommun_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
