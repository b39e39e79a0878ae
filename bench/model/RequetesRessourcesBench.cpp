// Resource queries on the university-sized planning: the sites of the course with the
// most resources, and the components of a large group (every class, TD group and room
// group of the planning), each beside the same answer from a linear scan of the
// relation table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include "bench/PlanningFigures.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/RequetesSites.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_requetes_ressources {

// Keeps the planning together with the number of the group added to it; the number stays 0 until
// the group has been inserted.
struct TPlanningRequetes {
    TPlanningGenere P;
    uint32_t GrandGroupe = 0;
};

// The university planning with one group holding every class, TD group and room group.
TPlanningRequetes& Planning() {
    static TPlanningRequetes p = [] {
        // Only P is given here, so GrandGroupe takes its default of 0. The table pointers below
        // belong to the base held by r and are used only while the lambda runs.
        TPlanningRequetes r{GenererPlanning(orv::bench::UniversiteFigures(), 2)};
        auto* ressources = r.P.Base->ObjetRequis<TXiRessource>();
        auto* liens = r.P.Base->ObjetRequis<TXiRelationRessources>();
        TypeRessource g;
        ressources->InitialiserArticleDeGenre(g, TypeGenreRessource::Groupe);
        g.Nom = QStringLiteral("Tous");
        // The group has to be inserted before the links, since each of them stores the number
        // returned here.
        r.GrandGroupe = ressources->AjouterArticle(g);
        // One link is added per member, with the group on side 1 and the member on side 2. The
        // baseline's scan relies on that orientation.
        for (const auto* membres : {&r.P.Classes, &r.P.TD, &r.P.GroupesSalles})
            for (uint32_t m : *membres) {
                TypeRelationRessources l;
                liens->InitialiserArticle(&l);
                l.GenreRessource1 = TypeGenreRessource::Groupe;
                l.NumeroRessource1 = r.GrandGroupe;
                // The genre is read from the member's own record, so the same loop serves all
                // three lists.
                l.GenreRessource2 = ressources->GetGenre(m);
                l.NumeroRessource2 = m;
                liens->AjouterArticle(l);
            }
        return r;
    }();
    return p;
}

// Planning() is called before the loop, so building the planning and its large group is not timed.
// The baseline uses the same static, and neither of them changes it.
void BM_RequetesRessources_ListerComposantes(benchmark::State& state) {
    TPlanningRequetes& p = Planning();
    auto* requetes = p.P.Base->ObjetRequis<TRequetesRessources>();
    TCardinalDynArray composantes;
    for (auto _ : state) {
        requetes->ListerComposantes(p.GrandGroupe, false, composantes);
        benchmark::DoNotOptimize(composantes.data());
    }
    state.counters["composantes"] = double(composantes.size());
}
BENCHMARK(BM_RequetesRessources_ListerComposantes)->Unit(benchmark::kMicrosecond);

// Every relation of the table looked at, the group's members kept in key order.
void BM_RequetesRessources_ListerComposantes_Baseline(benchmark::State& state) {
    TPlanningRequetes& p = Planning();
    auto* liens = p.P.Base->ObjetRequis<TXiRelationRessources>();
    auto* ressources = p.P.Base->ObjetRequis<TXiRessource>();
    // The numbers are listed once before the loop, so the timed part covers reading the relations
    // and not the making of this list. It remains valid because no relation is added meanwhile.
    const std::vector<uint32_t> numeros = liens->ListeNumeros();
    // The first value is a sort key with the genre in the upper 32 bits and the number in the
    // lower: genre 2 and number 7 give 2 * 4294967296 + 7 = 8589934599. Sorting therefore orders
    // by genre first, then by number.
    std::vector<std::pair<uint64_t, uint32_t>> trouves;
    TCardinalDynArray composantes;
    for (auto _ : state) {
        trouves.clear();
        for (uint32_t n : numeros) {
            const TypeRelationRessources* l = liens->GetPointeurArticle(n, TModeArticleAbsent::Nul);
            // The null test has to come first. The member's existence is checked last, so that
            // lookup is made only for links of the large group.
            if (l && l->GenreRessource1 == TypeGenreRessource::Groupe &&
                l->NumeroRessource1 == p.GrandGroupe && ressources->ArticleExiste(l->NumeroRessource2))
                trouves.push_back(
                    {uint64_t(l->GenreRessource2) << 32 | l->NumeroRessource2, l->NumeroRessource2});
        }
        std::sort(trouves.begin(), trouves.end());
        // The array is refilled from the sorted pairs in each iteration, and clearing it first
        // keeps the counter at the size of one answer.
        composantes.clear();
        for (const auto& t : trouves) composantes.append(t.second);
        benchmark::DoNotOptimize(composantes.data());
    }
    state.counters["composantes"] = double(composantes.size());
}
BENCHMARK(BM_RequetesRessources_ListerComposantes_Baseline)->Unit(benchmark::kMicrosecond);

void BM_RequetesSites_GetSitesDuCours(benchmark::State& state) {
    TPlanningRequetes& p = Planning();
    auto* requetes = p.P.Base->ObjetRequis<TRequetesSites>();
    uint32_t site = 0;
    bool avecSalles = false;
    std::vector<TypeCardinalDomaine> sites;
    for (auto _ : state) {
        // site, avecSalles and sites are all filled by the call. The counter uses only the length
        // of the list, which the baseline reproduces as the number of entries in its map.
        requetes->GetSitesDuCours(p.P.CoursCharge, cDomainePlein, 0, site, avecSalles, sites);
        benchmark::DoNotOptimize(sites.data());
    }
    state.counters["sites"] = double(sites.size());
}
BENCHMARK(BM_RequetesSites_GetSitesDuCours)->Unit(benchmark::kMicrosecond);

// The course's room relations found by a scan of every course relation.
void BM_RequetesSites_GetSitesDuCours_Baseline(benchmark::State& state) {
    TPlanningRequetes& p = Planning();
    auto* relations = p.P.Base->ObjetRequis<TXiRelationCours>();
    auto* ressources = p.P.Base->ObjetRequis<TXiRessource>();
    auto* cours = p.P.Base->ObjetRequis<TXiCours>();
    const std::vector<uint32_t> numeros = relations->ListeNumeros();
    std::map<uint32_t, TypeDomaine> parSite;
    for (auto _ : state) {
        parSite.clear();
        const TypeCours* c = cours->GetPointeurArticle(p.P.CoursCharge, TModeArticleAbsent::Nul);
        // A course that has a site of its own gives that single site with all its weeks, and its
        // rooms are not looked at. The scan is needed only when the course is missing or its site
        // is 0.
        if (c && c->NumeroSite != 0) {
            parSite[c->NumeroSite] = c->DomaineCours;
        } else {
            for (uint32_t n : numeros) {
                const TypeRelationCours* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                // Keeps the room relations of this course that have at least one week; a relation
                // with no week is disjoint from the full domain and adds no site.
                if (!r || r->NumeroCours != p.P.CoursCharge || r->Genre != TypeGenreRessource::Salle ||
                    r->DomaineRelation.EstDisjoint(cDomainePlein))
                    continue;
                // A room without a record is skipped. Indexing the map creates an empty domain the
                // first time a site is met, and later rooms add their weeks to it: two rooms of
                // one site on weeks 1 to 5 and 4 to 8 give one entry for weeks 1 to 8. Rooms whose
                // site is 0 are gathered under key 0.
                if (const TypeRessource* s =
                        ressources->GetPointeurArticle(r->NumeroRessource, TModeArticleAbsent::Nul))
                    parSite[s->NumeroSite].AjouterDomaine(r->DomaineRelation);
            }
        }
        benchmark::DoNotOptimize(parSite.size());
    }
    state.counters["sites"] = double(parSite.size());
}
BENCHMARK(BM_RequetesSites_GetSitesDuCours_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace orv::bench_requetes_ressources
