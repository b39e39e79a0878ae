// Head counts and occupations on the university planning. The full head-count computation
// over every membership, beside a plain loop counting the same memberships per resource
// from a vector; the occupation table of the busiest room group over 52 weeks, beside an
// OR of its rooms' course week sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesRessources.h"
#include "placement/ops/EffectifCalcule.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/Parcours.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_operations_ressources {

// Builds one generated planning on first use and lends it to the benchmarks below, which fetch
// their tables from it before their timed loops, so neither generation nor the switch to
// management by student is measured. The head-count benchmarks go over the same membership records
// at three levels of work: the computed table, a bare count and a bare read. The occupation pair
// first picks its room group through a shared search, then compares the engine's table with a
// direct walk over relations and courses. The planning lives as long as the process, so a change
// made by one benchmark would be seen by those after it.
TPlanningGenere& UniversiteOps() {
    static TPlanningGenere planning = [] {
        TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
        p.Base->ObjetRequis<TParametresConfiguration>()->SetGestionParEleves(true);
        return p;
    }();
    return planning;
}

// The table is built once outside the loop, so its construction is not timed and each pass
// calculates into the same object.
void BM_EffectifCalcule_Calculer(benchmark::State& state) {
    TBaseXiOV& b = *UniversiteOps().Base;
    TXiEffectifCalcule table;
    for (auto _ : state) {
        table.Calculer(&b);
        benchmark::DoNotOptimize(table.NombreArticles());
    }
    state.counters["relations"] = double(b.ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles());
    state.counters["periodes"] = double(table.NombreArticles());
}
BENCHMARK(BM_EffectifCalcule_Calculer)->Unit(benchmark::kMicrosecond);

void BM_EffectifCalcule_Calculer_Baseline(benchmark::State& state) {
    TBaseXiOV& b = *UniversiteOps().Base;
    auto* relations = b.ObjetRequis<TXiRelationRessourceEleve>();
    std::vector<uint32_t> ressources;
    // Record numbers start at 1 and the upper bound is included; a number without a record gives
    // null and is skipped.
    for (uint32_t n = 1; n <= relations->NumeroMax(); ++n)
        if (const auto* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            ressources.push_back(r->NumeroRessource);
    // max_element returns end() on an empty vector, which must not be dereferenced, hence the
    // fallback to 0.
    const uint32_t maximum = ressources.empty() ? 0 : *std::max_element(ressources.begin(), ressources.end());
    // Resource numbers index the counts directly, hence the extra slot: for resources 3, 7, 7 the
    // maximum is 7, eight slots are made, and slot 7 ends at 2.
    std::vector<uint32_t> comptes(maximum + 1);
    for (auto _ : state) {
        // Without this reset the counts would pile up from one iteration to the next; its cost is
        // part of the measured time.
        std::fill(comptes.begin(), comptes.end(), 0);
        for (uint32_t r : ressources) ++comptes[r];
        benchmark::DoNotOptimize(comptes.data());
    }
}
BENCHMARK(BM_EffectifCalcule_Calculer_Baseline)->Unit(benchmark::kMicrosecond);

// Only reading every membership from its table: the floor under the full computation.
void BM_EffectifCalcule_LectureRelations(benchmark::State& state) {
    TBaseXiOV& b = *UniversiteOps().Base;
    auto* relations = b.ObjetRequis<TXiRelationRessourceEleve>();
    for (auto _ : state) {
        // The sum makes the loop depend on a field of each record found, so the reads cannot be
        // dropped.
        uint64_t somme = 0;
        for (uint32_t n = 1; n <= relations->NumeroMax(); ++n)
            if (const auto* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul))
                somme += r->NumeroRessource;
        benchmark::DoNotOptimize(somme);
    }
}
BENCHMARK(BM_EffectifCalcule_LectureRelations)->Unit(benchmark::kMicrosecond);

// The room group with the most course relations over itself and its rooms.
uint32_t GroupeChargeOps(std::vector<uint32_t>& ASalles) {
    // Returns the group's number and fills ASalles with the group itself followed by its rooms.
    // With no room group it returns 0 and leaves ASalles as it was.
    TPlanningGenere& p = UniversiteOps();
    auto* relations = p.Base->ObjetRequis<TXiRelationCours>();
    uint32_t meilleur = 0;
    size_t charge = 0;
    for (uint32_t g : p.GroupesSalles) {
        TypeEnsembleCardinal salles;
        p.Base->ObjetRequis<TRequetesSalles>()->SallesDuGroupe(g, salles);
        std::vector<uint32_t> membres{g};
        for (uint32_t s : salles) membres.push_back(s);
        size_t n = 0;
        for (uint32_t s : membres) {
            std::vector<uint32_t> liste;
            relations->ListerRelationsDeRessource(s, liste);
            n += liste.size();
        }
        // The first group is taken even with no relations, and a tie keeps the earlier one: loads
        // of 0, 5, 5 select the second group.
        if (meilleur == 0 || n > charge) {
            meilleur = g;
            charge = n;
            ASalles = membres;
        }
    }
    return meilleur;
}

void BM_CalculerOccupationRessource_GroupeDeSalles(benchmark::State& state) {
    TBaseXiOV& b = *UniversiteOps().Base;
    std::vector<uint32_t> salles;
    const uint32_t groupe = GroupeChargeOps(salles);
    TParcoursPlanning parcours(b);
    TOccupationRessource occupation(parcours);
    // The calculation below is given no resource number; the group reaches it through this
    // position, which must be set before the loop.
    parcours.PositionnerRessource(groupe);
    for (auto _ : state) {
        occupation.CalculerOccupationRessource(true, cDomainePlein);
        benchmark::DoNotOptimize(occupation.TableOccupation()->Lignes[0].data());
    }
    // Counts the group along with its rooms: a group of 4 rooms shows 5.
    state.counters["salles"] = double(salles.size());
}
BENCHMARK(BM_CalculerOccupationRessource_GroupeDeSalles)->Unit(benchmark::kMicrosecond);

void BM_CalculerOccupationRessource_GroupeDeSalles_Baseline(benchmark::State& state) {
    TBaseXiOV& b = *UniversiteOps().Base;
    std::vector<uint32_t> salles;
    // Only the filled list is needed here, so the returned group number is dropped.
    GroupeChargeOps(salles);
    auto* relations = b.ObjetRequis<TXiRelationCours>();
    auto* cours = b.ObjetRequis<TXiCours>();
    for (auto _ : state) {
        // Starts empty at each iteration, so every pass rebuilds the whole union.
        TypeDomaine semaines;
        std::vector<uint32_t> liste;
        for (uint32_t s : salles) {
            relations->ListerRelationsDeRessource(s, liste);
            for (uint32_t n : liste) {
                const TypeRelationCours& r = *relations->GetPointeurArticleExistant(n);
                // A relation whose course has no record adds no weeks, while the relation itself
                // must exist.
                if (const TypeCours* c = cours->GetPointeurArticle(r.NumeroCours, TModeArticleAbsent::Nul))
                    semaines.AjouterDomaine(c->DomaineCours * r.DomaineRelation);
            }
        }
        benchmark::DoNotOptimize(semaines);
    }
}
BENCHMARK(BM_CalculerOccupationRessource_GroupeDeSalles_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace orv::bench_operations_ressources
