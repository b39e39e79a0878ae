// The course evaluator on the university planning. "Every place of a busy course": a new
// course of the busiest teacher, the large class (with its parts) and a group of rooms,
// evaluated through the placing entry, which fills the value, impossible weeks and best
// weeks of every place and then the diagnostics of every place; beside a plain bitset scan
// of the same resources' occupation computing the free weeks at every coordinate. The same
// course through the evaluator alone, diagnosed and given its best weeks at each of the 100
// start coordinates, shows what the entry adds. "Best place for 500 unplaced courses": for
// each, a complete evaluation and MeilleurePlaceCours, beside the bitset scan of the same
// courses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/Diagnostics.h"
#include "placement/engine/EvaluateurCours.h"
#include "placement/ops/RessourcesLiees.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_evaluateur_cours {

// Times the placing entry, the evaluator alone and a bitset scan on one generated planning, built
// on first use and then shared by the benchmarks. CoursChargeEvc inserts a course and its
// relations into that planning on its first call, while CoursNonPlacesEvc reads from it. The
// benchmarks fetch their course or list before the timed loop, so this preparation stays out of
// the figures. Their _Baseline twins hand the same course or list to TScanBitsetEvc, which rereads
// the tables on each call and carries no occupation from one course to the next.
TPlanningGenere& UniversiteEvc() {
    static TPlanningGenere planning = GenererPlanning(orv::bench::UniversiteFigures());
    return planning;
}

// A course of 2 places over the year, not placed, with the busiest teacher, the large
// class and the first group of rooms.
uint32_t CoursChargeEvc() {
    // The static makes the insertion happen once. Without it, each benchmark run that asks for the
    // course would add another one to the shared planning.
    static const uint32_t cours = [] {
        TPlanningGenere& p = UniversiteEvc();
        TBaseXiOV& b = *p.Base;
        auto* tableCours = b.ObjetRequis<TXiCours>();
        auto* relations = b.ObjetRequis<TXiRelationCours>();
        auto* ressources = b.ObjetRequis<TXiRessource>();
        TypeCours c;
        tableCours->InitialiserArticle(&c);
        c.NumeroMatiere = p.Matieres.at(0);
        c.Duree = 2;
        c.DomainePotentiel = cDomainePlein;
        c.NombreSemaines = 52;
        c.Etat = APoser;
        c.Place = b.ObjetRequis<TParametresTemps>()->PlaceIndefinie();
        const uint32_t n = tableCours->AjouterArticle(c);
        // One relation per resource, over the full year, so the weeks of the evaluated course are
        // not narrowed by its relations.
        for (uint32_t r : {p.ProfesseurCharge, p.GrandeClasse, p.GroupesSalles.at(0)}) {
            TypeRelationCours rel;
            relations->InitialiserArticle(&rel);
            rel.NumeroCours = n;
            rel.NumeroRessource = r;
            // The genre is copied into the relation because Scanner reads it there, not in the
            // resource table, to decide which relations to skip.
            rel.Genre = ressources->GetGenre(r);
            rel.DomaineRelation = cDomainePlein;
            relations->AjouterArticle(rel);
        }
        return n;
    }();
    return cours;
}

// Up to 500 courses that are neither placed nor parents.
const std::vector<uint32_t>& CoursNonPlacesEvc() {
    // Chosen once, so the evaluator and its baseline work through the same courses in the same
    // order.
    static const std::vector<uint32_t> liste = [] {
        TPlanningGenere& p = UniversiteEvc();
        auto* tableCours = p.Base->ObjetRequis<TXiCours>();
        std::vector<uint32_t> res;
        for (uint32_t n : p.Cours) {
            TypeCours c;
            if (!tableCours->EssayerLireArticle(n, &c)) continue;
            if (EtatCoursPlace(c.Etat) || c.ParenteCours == TypeParenteCours::CoursPere) continue;
            res.push_back(n);
            // The cap keeps the first 500 matches. A planning with fewer gives a shorter list,
            // which is why the benchmarks report its real size in the "cours" counter.
            if (res.size() == 500) break;
        }
        return res;
    }();
    return liste;
}

// The lower bound: the placed courses of the course's resources and linked resources
// or-ed into one week mask per place, then at each start the weeks free over its run.
struct TScanBitsetEvc {
    // A place number is day * 20 + slot: place 47 is day 2, slot 7. The scan holds only for a grid
    // of this shape.
    static constexpr int32_t cJours = 5, cPlaces = 20;
    std::array<uint64_t, cJours * cPlaces> Occupe{};

    // Returns the largest number of free weeks and puts its start in AMeilleure. If the course is
    // longer than a day of 20 places, no start is tried: the result is -1 and AMeilleure is left
    // as it came.
    int32_t Scanner(TBaseXiOV& ABase, uint32_t ACours, TypeCoordGrille& AMeilleure) {
        auto* tableCours = ABase.ObjetRequis<TXiCours>();
        auto* relations = ABase.ObjetRequis<TXiRelationCours>();
        TypeCours evalue;
        tableCours->LireArticle(ACours, evalue);
        // The benchmarks reuse one scan object, so the masks of the previous course must be
        // cleared or they would count as occupation for this one.
        Occupe.fill(0);
        std::vector<uint32_t> propres, autres;
        TCardinalDynArray liees;
        relations->ListerRelationsDuCours(ACours, propres);
        for (uint32_t numero : propres) {
            TypeRelationCours rel;
            relations->LireArticle(numero, rel);
            if (rel.Genre == TypeGenreRessource::Groupe) continue;
            ListeRessourcesLiees(rel.NumeroRessource, cLieesAvecComposantes | cLieesSallesDuGroupe, liees,
                                 &ABase);
            for (uint32_t r : liees) {
                relations->ListerRelationsDeRessource(r, autres);
                for (uint32_t a : autres) {
                    TypeRelationCours ra;
                    relations->LireArticle(a, ra);
                    // The evaluated course is reached again through its own resources and must not
                    // occupy places against itself.
                    if (ra.NumeroCours == ACours) continue;
                    TypeCours c;
                    tableCours->LireArticle(ra.NumeroCours, c);
                    // Besides unplaced courses, this drops places outside the 100 of the grid,
                    // which keeps the index into Occupe valid.
                    if (!EtatCoursPlace(c.Etat) || c.Place < 0 || c.Place >= cJours * cPlaces) continue;
                    // The resource is taken only in the weeks common to the course and its
                    // relation: a course of weeks 1 to 10 with a relation over weeks 5 to 20 marks
                    // weeks 5 to 10.
                    const uint64_t semaines = uint64_t((c.DomaineCours * ra.DomaineRelation).Image());
                    // The run is cut at the end of its day, so it never spills into the next one:
                    // at slot 18 with a duration of 4, only slots 18 and 19 are marked.
                    for (int32_t k = 0; k < c.Duree && (c.Place % cPlaces) + k < cPlaces; ++k)
                        Occupe[size_t(c.Place + k)] |= semaines;
                }
            }
        }
        // Also clears the bits that are not weeks, which the complement of the occupation sets to
        // one further down.
        const uint64_t voulu = uint64_t((evalue.DomainePotentiel * cDomainePlein).Image());
        int32_t meilleur = -1;
        for (int32_t j = 0; j < cJours; ++j)
            for (int32_t h = 0; h + evalue.Duree <= cPlaces; ++h) {
                // A week is free only if it is free in each slot of the run. With weeks 1 to 4
                // wanted, a first slot busy in week 1 and a second busy in week 3, weeks 2 and 4
                // remain and libres is 2.
                uint64_t occupe = 0;
                for (int32_t k = 0; k < evalue.Duree; ++k) occupe |= Occupe[size_t(j * cPlaces + h + k)];
                const int32_t libres = std::popcount(voulu & ~occupe);
                // The strict comparison keeps the earliest start among equals. As meilleur begins
                // at -1, the first start is accepted even with no free week, so a result of 0
                // still comes with a coordinate.
                if (libres > meilleur) {
                    meilleur = libres;
                    AMeilleure = TypeCoordGrille::Creer(j, h);
                }
            }
        return meilleur;
    }
};

// The values and best weeks of every place, then the same with every place's diagnostics.
void BM_EvaluerPlacesCoursSurDomaine(benchmark::State& state) {
    TPlanningGenere& p = UniversiteEvc();
    const uint32_t cours = CoursChargeEvc();
    const bool avecDiagnostics = state.range(0) != 0;
    const auto nbPlaces = uint32_t(p.Base->ObjetRequis<TParametresTemps>()->NombrePlacesSemaine());
    // Values, diagnostics and result are created once and passed to each evaluation, so their
    // construction is not timed.
    TValPlaces valeurs(nbPlaces);
    TDiagnostics diagnostics(nbPlaces, p.Base.get());
    TypeResultatEvaluationCours resultat;
    int64_t possibles = 0;
    for (auto _ : state) {
        EvaluerPlacesCoursSurDomaine(*p.Base, cours, cDomainePlein, 0, &valeurs,
                                     avecDiagnostics ? &diagnostics : nullptr, true, false, false, false, {},
                                     {}, TypePonderationsCalculateur::ParDefaut(), resultat);
        benchmark::DoNotOptimize(resultat);
    }
    // Counted after the loop, from the values left by the last evaluation, so the count costs the
    // measurement nothing.
    for (uint32_t place = 0; place < nbPlaces; ++place) possibles += valeurs.PlacePossible(place);
    state.counters["places_possibles"] = double(possibles);
    state.counters["semaines"] = double(resultat.Domaine.NombreSemaines());
}
// Argument 0 passes a null diagnostics pointer and argument 1 a real one; the gap between the two
// runs is the price of the diagnostics.
BENCHMARK(BM_EvaluerPlacesCoursSurDomaine)
    ->ArgName("diagnostics")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Has no diagnostics argument: its single figure serves as the reference for both runs above.
void BM_EvaluerPlacesCoursSurDomaine_Baseline(benchmark::State& state) {
    TPlanningGenere& p = UniversiteEvc();
    const uint32_t cours = CoursChargeEvc();
    TScanBitsetEvc scan;
    for (auto _ : state) {
        TypeCoordGrille coord;
        benchmark::DoNotOptimize(scan.Scanner(*p.Base, cours, coord));
    }
}
BENCHMARK(BM_EvaluerPlacesCoursSurDomaine_Baseline)->Unit(benchmark::kMicrosecond);

void BM_EvaluateurCours_DiagnosticParCoordonnee(benchmark::State& state) {
    TPlanningGenere& p = UniversiteEvc();
    const uint32_t cours = CoursChargeEvc();
    int64_t contraintes = 0, cousins = 0;
    for (auto _ : state) {
        // The evaluation is rebuilt in each iteration, so the time covers its construction as well
        // as the walk over the coordinates.
        auto eval = TEvaluateurCours::CreerEvaluationMaster(
            cours, cDomainePlein, {}, TypePonderationsCalculateur::ParDefaut(), false, false, p.Base.get());
        std::unique_ptr<TDiagnosticPlace> diag = eval->CreerDiagnosticPlace();
        TypeParcoursGrille parcours;
        parcours.Init(eval->FContexte->FGrilleEval);
        while (parcours.MoveNext()) {
            eval->GetDiagnosticPlace(parcours.Courant(), diag.get(), false);
            TypeDomaine impossible;
            benchmark::DoNotOptimize(
                eval->MeilleurDomaine(parcours.Courant(), cDomainePlein, false, impossible));
        }
        // Read here because eval dies with the iteration. The counts are overwritten, not
        // accumulated, and so describe one evaluation.
        contraintes = eval->NbContraintesAppliquees();
        cousins = 0;
        for (TRessourceEvaluee* r : eval->FContexte->FRessourcesEvaluees)
            for (int d = 0; d < cNbDependancesCousinage; ++d) cousins += r->FCousinages[size_t(d)].Count();
    }
    state.counters["contraintes"] = double(contraintes);
    state.counters["cousins"] = double(cousins);
}
BENCHMARK(BM_EvaluateurCours_DiagnosticParCoordonnee)->Unit(benchmark::kMicrosecond);

// Repeats the scan of the same course as the placing entry's baseline, so the two baselines
// measure the same work.
void BM_EvaluateurCours_DiagnosticParCoordonnee_Baseline(benchmark::State& state) {
    TPlanningGenere& p = UniversiteEvc();
    const uint32_t cours = CoursChargeEvc();
    TScanBitsetEvc scan;
    for (auto _ : state) {
        TypeCoordGrille coord;
        benchmark::DoNotOptimize(scan.Scanner(*p.Base, cours, coord));
    }
}
BENCHMARK(BM_EvaluateurCours_DiagnosticParCoordonnee_Baseline)->Unit(benchmark::kMicrosecond);

void BM_EvaluateurCours_MeilleurePlace500(benchmark::State& state) {
    TPlanningGenere& p = UniversiteEvc();
    const std::vector<uint32_t>& liste = CoursNonPlacesEvc();
    auto* tableCours = p.Base->ObjetRequis<TXiCours>();
    int64_t trouves = 0;
    for (auto _ : state) {
        trouves = 0;
        for (uint32_t n : liste) {
            TypeCours c;
            tableCours->LireArticle(n, c);
            // Built over the full year; the course's own potential weeks and number of weeks come
            // in with the MeilleurePlaceCours call.
            auto eval = TEvaluateurCours::CreerEvaluationMaster(
                n, cDomainePlein, {}, TypePonderationsCalculateur::ParDefaut(), false, false, p.Base.get());
            TypeCoordGrille coord;
            TypeDomaine semaines;
            // The results are summed over the list, and the reset at the top of the iteration
            // limits the "places" counter to one pass.
            trouves += eval->MeilleurePlaceCours(c.DomainePotentiel, c.NombreSemaines, {}, coord, semaines);
        }
    }
    state.counters["cours"] = double(liste.size());
    state.counters["places"] = double(trouves);
}
// The iteration count is set explicitly here instead of being left to the library, as one
// iteration evaluates the whole list.
BENCHMARK(BM_EvaluateurCours_MeilleurePlace500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

void BM_EvaluateurCours_MeilleurePlace500_Baseline(benchmark::State& state) {
    TPlanningGenere& p = UniversiteEvc();
    const std::vector<uint32_t>& liste = CoursNonPlacesEvc();
    // One scan object serves the whole list and is refilled for each course.
    TScanBitsetEvc scan;
    for (auto _ : state)
        for (uint32_t n : liste) {
            TypeCoordGrille coord;
            benchmark::DoNotOptimize(scan.Scanner(*p.Base, n, coord));
        }
    state.counters["cours"] = double(liste.size());
}
BENCHMARK(BM_EvaluateurCours_MeilleurePlace500_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_evaluateur_cours
