// Placing a course on the university planning. "With blockers to lift": a new course of the
// busiest teacher put, with lifting allowed, where one of that teacher's placed courses
// stands in its weeks, so that each call finds the blockers, lifts them and places the
// course; beside the same course put at a place where nothing blocks. Each iteration puts
// back the records the call changed, outside the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/EvaluateurCours.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_placement_cours {

TPlanningGenere& UniversitePlc() {
    static TPlanningGenere planning = GenererPlanning(orv::bench::UniversiteFigures());
    return planning;
}

struct TCasPlc {
    uint32_t Cours = 0;
    uint32_t PlaceGenee = 0;  // where the teacher's course stands
    uint32_t PlaceLibre = 0;  // where nothing stands
    TypeDomaine Semaines;
    std::vector<uint32_t> Genants;
    std::vector<uint32_t> ASauver;  // every record a call may write
};

const TCasPlc& CasPlc() {
    static const TCasPlc cas = [] {
        TPlanningGenere& p = UniversitePlc();
        TBaseXiOV& b = *p.Base;
        auto* tableCours = b.ObjetRequis<TXiCours>();
        auto* relations = b.ObjetRequis<TXiRelationCours>();
        auto* parente = b.ObjetRequis<TXiRelationParenteCours>();
        TCasPlc k;
        // a placed, unlocked course of the teacher whose place blocks only unlocked courses
        std::vector<uint32_t> liste;
        relations->ListerRelationsDeRessource(p.ProfesseurCharge, liste);
        TypeCours c;
        tableCours->InitialiserArticle(&c);
        c.NumeroMatiere = p.Matieres.at(0);
        c.Duree = 2;
        c.Etat = APoser;
        c.Place = b.ObjetRequis<TParametresTemps>()->PlaceIndefinie();
        c.DomainePotentiel = cDomainePlein;
        c.NombreSemaines = 52;
        k.Cours = tableCours->AjouterArticle(c);
        TypeRelationCours rel;
        relations->InitialiserArticle(&rel);
        rel.NumeroCours = k.Cours;
        rel.NumeroRessource = p.ProfesseurCharge;
        rel.Genre = TypeGenreRessource::Professeur;
        rel.DomaineRelation = cDomainePlein;
        relations->AjouterArticle(rel);

        for (uint32_t r : liste) {
            const TypeCours* g =
                tableCours->GetPointeurArticleExistant(relations->GetPointeurArticleExistant(r)->NumeroCours);
            if (g->Etat != Pose || g->DomaineCours.EstVide()) continue;
            const TypeNumerosEtDomaines genants = TEvaluateurCours::GetGenantsDirects(
                k.Cours, g->DomaineCours, uint32_t(g->Place), {}, false, false, &b);
            bool libres = !genants.empty();
            for (const TypeNumeroEtDomaine& x : genants)
                libres =
                    libres && !EtatCoursVerrouille(tableCours->GetPointeurArticleExistant(x.Numero)->Etat);
            if (!libres) continue;
            k.PlaceGenee = uint32_t(g->Place);
            k.Semaines = g->DomaineCours;
            for (const TypeNumeroEtDomaine& x : genants) k.Genants.push_back(x.Numero);
            break;
        }
        for (uint32_t place = 0; place < 100; ++place)
            if (TEvaluateurCours::GetGenantsDirects(k.Cours, k.Semaines, place, {}, false, false, &b)
                    .empty()) {
                k.PlaceLibre = place;
                break;
            }
        k.ASauver = {k.Cours};
        for (uint32_t g : k.Genants) {
            k.ASauver.push_back(g);
            if (const uint32_t pere = parente->GetCoursPere(g)) {
                k.ASauver.push_back(pere);
                std::vector<uint32_t> freres;
                parente->ListerCoursFils(pere, freres);
                k.ASauver.insert(k.ASauver.end(), freres.begin(), freres.end());
            }
        }
        return k;
    }();
    return cas;
}

void PoserPlc(benchmark::State& state, bool AAvecGenants) {
    TPlanningGenere& p = UniversitePlc();
    TBaseXiOV& b = *p.Base;
    const TCasPlc& k = CasPlc();
    auto* tableCours = b.ObjetRequis<TXiCours>();
    std::vector<TypeCours> sauves;
    for (uint32_t n : k.ASauver) sauves.push_back(*tableCours->GetPointeurArticleExistant(n));
    int64_t poses = 0;
    for (auto _ : state) {
        TypeResultatPose r;
        PoserCoursDetaille(ContexteEnCours(), b, k.Cours, Pose, AAvecGenants ? k.PlaceGenee : k.PlaceLibre,
                           k.Semaines, {}, true, cDomainePlein, true, false, {}, r);
        poses += tableCours->GetPointeurArticleExistant(k.Cours)->Etat == Pose;
        state.PauseTiming();
        for (size_t i = 0; i < k.ASauver.size(); ++i) tableCours->ModifierArticle(k.ASauver[i], sauves[i]);
        state.ResumeTiming();
    }
    state.counters["genants"] = double(AAvecGenants ? k.Genants.size() : 0);
    state.counters["poses"] = benchmark::Counter(double(poses), benchmark::Counter::kAvgIterations);
}

void BM_PlacementCours_PoserAvecGenants(benchmark::State& state) {
    PoserPlc(state, true);
}
BENCHMARK(BM_PlacementCours_PoserAvecGenants)->Unit(benchmark::kMicrosecond);

void BM_PlacementCours_PoserAvecGenants_Baseline(benchmark::State& state) {
    PoserPlc(state, false);
}
BENCHMARK(BM_PlacementCours_PoserAvecGenants_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace orv::bench_placement_cours
