// The course-level verification of the university planning without repair, pass by pass
// (with the client's check of the student groups that follows it) and whole, beside loading the same base
// from its file (what a user compares it with); and the check of one busy course, which the course service
// runs after every creation and grouping, beside walking that course's relations, children and availabilities
// through the queries alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "basefiles/VerificationCours.h"
#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "foundation/runtime/ChargementSerie.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "support/FichierUniversite.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace {

// Runs the course checks on one generated planning, built at the first call and kept for the whole
// process, so it must not be altered by a benchmark. Passe drives the separate passes: it sets the
// shared verification state, runs the passes it is given, then resets that state for whatever
// follows. The whole verification and the single-course check call their functions directly. The
// two baselines load a planning of the same figures from its file, and walk the tables around the
// busy course.
TPlanningGenere& Universite() {
    static TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures(), 2);
    return p;
}

// One pass (or all) in extraction mode: every defect found, nothing corrected.
template <class F>
void Passe(benchmark::State& state, F&& APasse) {
    TBaseXiOV& base = *Universite().Base;
    // Built once, outside the measured time, so the same object serves every round.
    TPassesVerificationCours verificateur(base);
    // A reference to state shared beyond this function: the assignments below change what other
    // callers of EtatVerificationCours() see.
    TEtatVerificationCours& etat = EtatVerificationCours();
    for (auto _ : state) {
        etat.AppliquerGenre(TypeGenreVerification::AvecExtraction);
        // Emptied in each round; otherwise the causes found earlier would still be there and the
        // rounds would not start alike.
        etat.CausesTrouvees = {};
        // Raised only around the passes, and lowered before the result is read.
        etat.VerificationEnCours = true;
        APasse(verificateur);
        etat.VerificationEnCours = false;
        benchmark::DoNotOptimize(etat.CausesTrouvees);
    }
    // Back to the default state, so the extraction mode and the last causes do not leak into the
    // next benchmark.
    etat = {};
}

// Gives the mode as an argument and leaves the shared state to VerifierCoursBaseEnMode, unlike the
// benchmarks that go through Passe.
void BM_VerificationBase(benchmark::State& state) {
    TBaseXiOV& base = *Universite().Base;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            VerifierCoursBaseEnMode(base, TypeGenreVerification::AvecExtraction, nullptr));
}
BENCHMARK(BM_VerificationBase)->Unit(benchmark::kMillisecond);

void BM_VerificationBase_Baseline(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite(orv::bench::UniversiteFigures());
    // Leaves before the global list is touched, so there is nothing to undo on this path.
    if (!f.Erreur.isEmpty() || f.Taille == 0) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    DefinirInformationApplication(TypeVersion{10, 0, 5});
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    // The list receives a plain pointer to an object held by this function, so it has to be
    // detached before returning, as the last statement does.
    ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
    TPorteeChargement coteACote(false);
    for (auto _ : state) {
        // Each round instantiates base 0 afresh; the release at the end of the round makes the
        // number available again.
        auto* netBase = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        netBase->LireFichierBase(f.Chemin, {}, resultat);
        benchmark::DoNotOptimize(instanciateur->GetBasePubliee());
        // Releasing the base is needed between rounds but is not part of loading, so the clock is
        // stopped around it.
        state.PauseTiming();
        LibererNetBase(0);
        state.ResumeTiming();
    }
    ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
}
// The number of rounds is fixed here instead of being chosen by the library from the measured
// time.
BENCHMARK(BM_VerificationBase_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

// Three passes share one figure, so a change in the time does not tell which of them caused it.
void BM_VerificationBase_Disponibilites(benchmark::State& state) {
    Passe(state, [](TPassesVerificationCours& v) {
        v.CorrigerBornesDisponibilites();
        v.VerifierChevauchementsDisponibilitesCours();
        v.VerifierChevauchementsDisponibilitesRessources();
    });
}
BENCHMARK(BM_VerificationBase_Disponibilites)->Unit(benchmark::kMillisecond);

// Times this pass alone, with the state reset by Passe in each round; the other single-pass
// benchmarks work the same way.
void BM_VerificationBase_Cours(benchmark::State& state) {
    Passe(state, [](TPassesVerificationCours& v) { v.VerifierLesCours(); });
}
BENCHMARK(BM_VerificationBase_Cours)->Unit(benchmark::kMillisecond);

void BM_VerificationBase_RelationsRessources(benchmark::State& state) {
    Passe(state, [](TPassesVerificationCours& v) { v.VerifierRelationsEntreRessources(); });
}
BENCHMARK(BM_VerificationBase_RelationsRessources)->Unit(benchmark::kMillisecond);

void BM_VerificationBase_Ressources(benchmark::State& state) {
    Passe(state, [](TPassesVerificationCours& v) { v.VerifierLesRessources(); });
}
BENCHMARK(BM_VerificationBase_Ressources)->Unit(benchmark::kMillisecond);

void BM_VerificationBase_LiensEntreParties(benchmark::State& state) {
    Passe(state, [](TPassesVerificationCours& v) { v.VerifierLiensEntreParties(); });
}
BENCHMARK(BM_VerificationBase_LiensEntreParties)->Unit(benchmark::kMillisecond);

// The client's check of the student groups that follows the run when students are managed.
void BM_VerificationBase_ConformiteGroupesEleves(benchmark::State& state) {
    TBaseXiOV& base = *Universite().Base;
    // ClassesDeLaBase is called in every round, so building the list of classes counts in the
    // time.
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifierConformiteGroupesEleves(base, ClassesDeLaBase(base)));
}
BENCHMARK(BM_VerificationBase_ConformiteGroupesEleves)->Unit(benchmark::kMillisecond);

void BM_VerificationBase_Superpositions(benchmark::State& state) {
    Passe(state, [](TPassesVerificationCours& v) { v.VerifierSuperpositions(); });
}
BENCHMARK(BM_VerificationBase_Superpositions)->Unit(benchmark::kMillisecond);

void BM_VerifierUnCours(benchmark::State& state) {
    TPlanningGenere& p = Universite();
    for (auto _ : state) benchmark::DoNotOptimize(VerifierUnCours(*p.Base, p.CoursCharge));
    // The shared state is cleared once, after the last round; nothing is reset between rounds,
    // unlike in Passe.
    EtatVerificationCours() = {};
}
BENCHMARK(BM_VerifierUnCours)->Unit(benchmark::kMicrosecond);

void BM_VerifierUnCours_Baseline(benchmark::State& state) {
    TPlanningGenere& p = Universite();
    // The four tables are looked up once before the loop, so only the queries on them are timed.
    auto* cours = p.Base->ObjetRequis<TXiCours>();
    auto* relations = p.Base->ObjetRequis<TXiRelationCours>();
    auto* parentes = p.Base->ObjetRequis<TXiRelationParenteCours>();
    auto* dispos = p.Base->ObjetRequis<TXiDisponibiliteCours>();
    std::vector<uint32_t> liste;
    for (auto _ : state) {
        TypeDomaine semaines;
        const uint32_t pere = parentes->GetCoursPere(p.CoursCharge);
        // The walk starts from the father when there is one and it still exists, otherwise from
        // the course itself. For course 12 with father 7 present, tete is 7; with a father of 0 or
        // one that is missing, tete is 12.
        const uint32_t tete = pere && cours->ArticleExiste(pere) ? pere : p.CoursCharge;
        liste.clear();
        parentes->ListerCoursFils(tete, liste);
        // The head is added after its children, so liste holds at least one course even when there
        // are no children.
        liste.push_back(tete);
        // Iterates over a copy, which costs one allocation per round within the measured time.
        for (const uint32_t n : std::vector<uint32_t>(liste)) {
            // semaines accumulates the domains of the courses, their relations and their
            // availabilities; using it after the loop keeps the compiler from dropping the
            // lookups.
            semaines.AjouterDomaine(cours->GetPointeurArticleExistant(n)->DomaineCours);
            std::vector<uint32_t> r;
            relations->ListerRelationsDuCours(n, r);
            for (const uint32_t k : r)
                semaines.AjouterDomaine(relations->GetPointeurArticleExistant(k)->DomaineRelation);
            std::vector<uint32_t> d;
            dispos->ListerDisponibilitesDuCours(n, d);
            for (const uint32_t k : d)
                semaines.AjouterDomaine(dispos->GetPointeurArticleExistant(k)->DomaineDisponibilite);
        }
        benchmark::DoNotOptimize(semaines);
    }
}
BENCHMARK(BM_VerifierUnCours_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
