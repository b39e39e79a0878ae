// The choice of the best week set at one start coordinate, for a course of the busiest
// teacher of the university planning evaluated with five threshold constraints over its
// resources' real cousins, beside std::sort of 52 weekly totals (the part no selection
// avoids); and that course's place diagnostics over the 100 coordinates of the 5 x 20 grid,
// with one diagnostic reused (cleared between coordinates, nothing freed) beside a new
// diagnostic made at each coordinate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "bench/PlanningFigures.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/constraints/ContrainteSeuil.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/Evaluation.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_meilleur_domaine {

// At most AMaximum places a day for the resource, the evaluated course included.
class TContrainteMaxJour : public TContrainteSeuilStd {
public:
    TContrainteMaxJour(TContexteEval* AContexte, TRessourceEvaluee* ARessource, int32_t AMaximum)
        : TContrainteSeuilStd(AContexte, ARessource), FMaximum(AMaximum) {}
    // The evaluated course's own length is taken off the maximum, leaving what the other courses
    // may use: a maximum of 6 and a duration of 2 give a threshold of 4.
    int32_t Seuil() override { return FMaximum - FContexte->FDureeEvaluee; }
    TypeSymptome Symptome() override { return DMaxHeureJourRessource; }

private:
    int32_t FMaximum;
};

// Supplies the course versions of the place value and the diagnostic, so that the base evaluation
// can run here on constraints added by hand, without TEvaluateurCours.
class TEvaluationBench : public TEvaluation {
public:
    using TEvaluation::TEvaluation;
    std::unique_ptr<TValeurPlace> CreerValeurPlace() override {
        return std::make_unique<TValeurPlaceCours>();
    }
    std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() override {
        return std::make_unique<TDiagnosticPlaceCours>(cDomainePlein, false);
    }
};

TPlanningGenere& Universite() {
    static TPlanningGenere planning = GenererPlanning(orv::bench::UniversiteFigures());
    return planning;
}

// Every other course of each evaluated resource becomes a cousin: fixed when placed, not
// placed otherwise, over the weeks they share.
void DeclarerCousinsBench(TContexteEvalCours& AContexte, TBaseXiOV& ABase) {
    auto* relations = ABase.Objet<TXiRelationCours>();
    auto* cours = ABase.Objet<TXiCours>();
    for (TRessourceEvaluee* r : AContexte.FRessourcesEvaluees) {
        // The cast is unchecked: the context must hold only resources of type TRessourceEvalueeOV.
        auto* evaluee = static_cast<TRessourceEvalueeOV*>(r);
        std::vector<uint32_t> liste;
        relations->ListerRelationsDeRessource(evaluee->FNumero, liste);
        for (uint32_t numero : liste) {
            TypeRelationCours relation;
            if (!relations->EssayerLireArticle(numero, &relation) ||
                relation.NumeroCours == AContexte.FCoursEvalue)
                continue;
            TypeCours autre;
            if (!cours->EssayerLireArticle(relation.NumeroCours, &autre)) continue;
            const bool place = EtatCoursPlace(autre.Etat);
            // A placed course counts in its actual weeks, an unplaced one in the weeks it could
            // take. Both are then reduced to the weeks of the relation and of the resource's
            // presence, which may leave an empty set; the cousin is still created.
            const TypeDomaine semaines = (place ? autre.DomaineCours : autre.DomainePotentiel) *
                                         relation.DomaineRelation * evaluee->DomainePresence;
            AContexte.CreerCousinage(
                evaluee, AContexte.GetRessourceOV(evaluee->FNumero), numero, relation.NumeroCours, semaines,
                autre, place ? TypeDependanceCousinage::cFixe : TypeDependanceCousinage::cNonPlace);
        }
    }
}

// A course of the busiest teacher with five kept threshold constraints.
std::unique_ptr<TEvaluationBench> EvaluationBench() {
    TPlanningGenere& planning = Universite();
    TBaseXiOV& base = *planning.Base;
    std::vector<uint32_t> coursProf;
    base.Objet<TXiRelationCours>()->ListerCoursNonPeresDeRessource(planning.ProfesseurCharge, coursProf);
    TypeCours contenu;
    // The first listed course is evaluated; at(0) throws if the teacher has none.
    const uint32_t evalue = coursProf.at(0);
    base.Objet<TXiCours>()->EssayerLireArticle(evalue, &contenu);

    auto* master = new TContexteMasterOV(5, 20, cDomainePlein, &base);
    auto contexte = std::make_unique<TContexteEvalCours>(master, evalue, contenu.Duree, cDomaineVide);
    // The raw pointer is taken before the move empties contexte. It stays valid as long as eval,
    // which then owns the context.
    TContexteEvalCours* ctx = contexte.get();
    auto eval = std::make_unique<TEvaluationBench>(std::move(contexte));
    DeclarerCousinsBench(*ctx, base);
    const size_t nbRessources = ctx->FRessourcesEvaluees.size();
    // Tries the resources in turn and raises the maximum by 2 after each full round: with 3
    // resources, k = 0 to 2 use 4 places and k = 3 to 5 use 6. The loop ends at five kept
    // constraints or after 50 tries, so fewer than five is possible. It needs at least one
    // resource, since the count is a divisor.
    for (int32_t k = 0; eval->NbContraintesAppliquees() < 5 && k < 50; ++k) {
        auto c = std::make_unique<TContrainteMaxJour>(ctx, ctx->FRessourcesEvaluees[size_t(k) % nbRessources],
                                                      4 + 2 * (k / int32_t(nbRessources)));
        // Ownership passes to the evaluation only if Appliquer accepts the constraint; a refused
        // one is destroyed at the end of the turn.
        if (c->Appliquer()) eval->AjouterContrainte(std::move(c));
    }
    eval->Finaliser();
    return eval;
}

// Lists the grid day by day, so index 27 is day 1, slot 7.
std::vector<TypeCoordGrille> CoordonneesGrille() {
    std::vector<TypeCoordGrille> res;
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t h = 0; h < 20; ++h) res.push_back(TypeCoordGrille::Creer(j, h));
    return res;
}

// Each iteration handles one coordinate and moves to the next, returning to the first after the
// last, so the figure is an average over the grid and not the cost of one start.
void BM_MeilleurDomaine(benchmark::State& state) {
    auto eval = EvaluationBench();
    const std::vector<TypeCoordGrille> coords = CoordonneesGrille();
    size_t i = 0;
    for (auto _ : state) {
        TypeDomaine impossible;
        benchmark::DoNotOptimize(eval->MeilleurDomaine(coords[i], cDomainePlein, true, impossible));
        benchmark::DoNotOptimize(impossible);
        i = (i + 1) % coords.size();
    }
    // Shows how many constraints were really kept, as the search for five can stop short.
    state.counters["contraintes"] = eval->NbContraintesAppliquees();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MeilleurDomaine)->Unit(benchmark::kMicrosecond);

void BM_MeilleurDomaine_Baseline(benchmark::State& state) {
    std::array<int64_t, 52> totaux{};
    // The fixed seed gives the same 52 totals in each run, which keeps the figures comparable.
    uint64_t x = 19;
    for (int64_t& t : totaux) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // Widened before the multiplication because the product does not fit in 32 bits: a
        // remainder of 5 gives -10737418235. Only six values are possible, so the sort meets many
        // ties.
        t = -int64_t((x >> 33) % 6) * 2147483647;
    }
    for (auto _ : state) {
        // Sorting a fresh copy keeps the input unsorted for the next iteration; the copy is part
        // of the measured time.
        std::array<int64_t, 52> tri = totaux;
        std::sort(tri.begin(), tri.end());
        benchmark::DoNotOptimize(tri);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MeilleurDomaine_Baseline)->Unit(benchmark::kMicrosecond);

void BM_DiagnosticsCours(benchmark::State& state) {
    auto eval = EvaluationBench();
    const std::vector<TypeCoordGrille> coords = CoordonneesGrille();
    // Built outside the loop, so neither its construction nor its destruction is timed.
    TDiagnosticPlaceCours diag(cDomainePlein, false);
    for (auto _ : state)
        for (const TypeCoordGrille& c : coords)
            benchmark::DoNotOptimize(eval->GetDiagnosticPlace(c, &diag, false));
    // One iteration covers all the coordinates, so the items are multiplied by their number and
    // the rate is per coordinate.
    state.SetItemsProcessed(int64_t(state.iterations() * coords.size()));
}
BENCHMARK(BM_DiagnosticsCours)->Unit(benchmark::kMicrosecond);

void BM_DiagnosticsCours_Baseline(benchmark::State& state) {
    auto eval = EvaluationBench();
    const std::vector<TypeCoordGrille> coords = CoordonneesGrille();
    for (auto _ : state)
        for (const TypeCoordGrille& c : coords) {
            // Construction and destruction fall inside the timed loop here, which is the only
            // difference from BM_DiagnosticsCours.
            TDiagnosticPlaceCours diag(cDomainePlein, false);
            benchmark::DoNotOptimize(eval->GetDiagnosticPlace(c, &diag, false));
        }
    state.SetItemsProcessed(int64_t(state.iterations() * coords.size()));
}
BENCHMARK(BM_DiagnosticsCours_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace orv::bench_meilleur_domaine
