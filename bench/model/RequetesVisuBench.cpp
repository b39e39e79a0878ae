// Sorting classes and their parts for display: 1,000 classes with two TD groups and two
// options each (5,000 resources) through TRequetesVisuClasse.Trier, which compares in
// the French collation without case, beside std::sort of the same texts with a plain
// string compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/IterationsFigures.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/visu/RequetesVisu.h"
#include "support/GenerateurPlanning.h"
#include "support/Planning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_requetes_visu {

constexpr int kClasses = orv::bench::TailleFigures(1000, 20);

// Ressources and Textes run in step: entry i of each stands for the same resource. Code that adds
// to one or reorders one must do the same to the other, or the baseline would no longer sort the
// texts of the resources given to Trier.
struct TPlanningClasses {
    TPlanningGenere P;
    TCardinalDynArray Ressources;  // classes and parts, shuffled
    // Per resource, what the sort compares: class code, partition, part code.
    std::vector<std::vector<QString>> Textes;
};

// The static local is built on the first call and then shared by both benchmarks. Each of them
// calls this before its loop, so the cost of building the planning stays out of the timings.
TPlanningClasses& Planning() {
    static TPlanningClasses p = [] {
        TPlanningClasses r{GenererPlanning(TDescriptionPlanning::Minuscule(), 0), {}, {}};
        TBaseXiOV* b = r.P.Base.get();
        auto* ressources = b->ObjetRequis<TXiRessource>();
        auto* partitions = b->ObjetRequis<TXiPartition>();
        auto* rangements = b->ObjetRequis<TXiRelationRessourcePartition>();
        auto* liens = b->ObjetRequis<TXiRelationRessources>();
        // The fixed seed gives the same codes and the same shuffle on every run, which keeps
        // timings comparable.
        Lcg g{7};
        // Prepares the record for its kind first, then sets the code and the name. The number
        // AjouterArticle returns is what the relations below use to refer to the resource.
        const auto nouvelle = [&](TypeGenreRessource AGenre, const QString& ACode) {
            TypeRessource x;
            ressources->InitialiserArticleDeGenre(x, AGenre);
            x.Code = ACode;
            x.Nom = ACode + QStringLiteral(" nom");
            return ressources->AjouterArticle(x);
        };
        for (int i = 0; i < kClasses; ++i) {
            // Codes are padded with zeros to five digits, so a draw of 42 gives "Classe 00042" and
            // text order agrees with numeric order. Draws are not checked for repeats, so two
            // classes may share a code.
            const QString code = QStringLiteral("Classe %1").arg(g() % 100000, 5, 10, QLatin1Char('0'));
            const uint32_t classe = nouvelle(TypeGenreRessource::Classe, code);
            r.Ressources.append(classe);
            // A class has empty partition and part texts, which places it ahead of its own parts
            // in the baseline's compare.
            r.Textes.push_back({code, {}, {}});
            // The first pass makes the named partition with Gr1 and Gr2, the second the unnamed
            // one with Opt1 and Opt2. With the class itself that gives five resources per class,
            // hence 5,000 for 1,000 classes.
            for (const bool options : {false, true}) {
                TypePartition pa;
                pa.Nom = options ? QString() : QStringLiteral("Groupes");
                pa.NumeroClasse = classe;
                const uint32_t partition = partitions->AjouterArticle(pa);
                for (int k = 1; k <= 2; ++k) {
                    const QString codePartie =
                        (options ? QStringLiteral("Opt%1") : QStringLiteral("Gr%1")).arg(k);
                    const uint32_t partie =
                        nouvelle(options ? TypeGenreRessource::Option : TypeGenreRessource::TD,
                                 code + u' ' + codePartie);
                    // Each part is tied in twice: this relation puts it in its partition, and the
                    // one after it links it to its class.
                    TypeRelationRessourcePartition rp;
                    rp.NumeroRessource = partie;
                    rp.NumeroPartition = partition;
                    rangements->AjouterArticle(rp);
                    TypeRelationRessources l;
                    liens->InitialiserArticle(&l);
                    l.GenreRessource1 = TypeGenreRessource::Classe;
                    l.NumeroRessource1 = classe;
                    l.GenreRessource2 = ressources->GetGenre(partie);
                    l.NumeroRessource2 = partie;
                    liens->AjouterArticle(l);
                    r.Ressources.append(partie);
                    // The options partition has an empty name, so its sort text comes from
                    // NomPartitionSansNomPourTri instead.
                    r.Textes.push_back({code, options ? NomPartitionSansNomPourTri() : pa.Nom, codePartie});
                }
            }
        }
        // A Fisher-Yates shuffle from the end: with 5,000 entries the first step draws j from 0 to
        // 4999, the last from 0 to 1. Both arrays swap the same pair, which keeps them in step.
        for (qsizetype i = r.Ressources.size() - 1; i > 0; --i) {
            const qsizetype j = qsizetype(g() % uint32_t(i + 1));
            std::swap(r.Ressources[i], r.Ressources[j]);
            std::swap(r.Textes[size_t(i)], r.Textes[size_t(j)]);
        }
        return r;
    }();
    return p;
}

void BM_RequetesVisuClasse_Trier(benchmark::State& state) {
    TPlanningClasses& p = Planning();
    auto* visu = p.P.Base->ObjetRequis<TRequetesVisuClasse>();
    // Declared outside the loop because the counter after it reads the size of the last result.
    TCardinalDynArray triees;
    for (auto _ : state) {
        visu->Trier(p.Ressources, triees, {});
        benchmark::DoNotOptimize(triees.data());
    }
    state.counters["ressources"] = double(triees.size());
}
BENCHMARK(BM_RequetesVisuClasse_Trier)->Unit(benchmark::kMillisecond);

// The same texts already gathered, sorted by QString's code-unit compare.
void BM_RequetesVisuClasse_Trier_Baseline(benchmark::State& state) {
    TPlanningClasses& p = Planning();
    std::vector<size_t> ordre(p.Textes.size());
    for (auto _ : state) {
        // The order is reset in each round, since the sort would otherwise start from its own
        // sorted result.
        for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
        // Only indices move. Comparing two vectors of texts goes element by element: class code,
        // then partition, then part code, stopping at the first difference.
        std::sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return p.Textes[a] < p.Textes[b]; });
        benchmark::DoNotOptimize(ordre.data());
    }
    state.counters["ressources"] = double(ordre.size());
}
BENCHMARK(BM_RequetesVisuClasse_Trier_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_requetes_visu
