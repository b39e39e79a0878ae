// The table verifiers of a whole-base verification of the university planning, without
// repair (references, then the record rules; each phase's time as a counter), beside
// loading the same base from its file, which is what a user compares it with.
#include <benchmark/benchmark.h>

#include <chrono>

#include "basefiles/VerificateursTables.h"
#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "model/schema/BaseXiOV.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/FichierUniversite.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

// The university base loaded as the server loads it, for the time of the guard.
struct TBaseUniversiteVerifiee {
    // The global list is given only a plain pointer, so this reference keeps the object alive
    // until the destructor has detached it.
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    // Not owned through this pointer: the destructor releases the base by its number, 0.
    TNetBase* Base = nullptr;

    // The instantiator is registered before Instancier is called, so that the base is created with
    // it. Number 0 and the registration are global, so only one guard may exist at a time.
    explicit TBaseUniversiteVerifiee(const QString& AChemin) {
        DefinirInformationApplication(TypeVersion{10, 0, 5});
        ListeNetBasesGlobale().SetInstanciateurBase(Instanciateur.get());
        Base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        Base->LireFichierBase(AChemin, {}, resultat);
    }
    // Undoes the constructor in reverse: the base is released while its instantiator is still
    // registered, then the list is detached before the member reference goes.
    ~TBaseUniversiteVerifiee() {
        LibererNetBase(0);
        ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
    }
};

void BM_VerificationTablesUniversite(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite(orv::bench::UniversiteFigures());
    if (!f.Erreur.isEmpty() || f.Taille == 0) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    TBaseUniversiteVerifiee b(f.Chemin);
    // Null when there is no base of this type to verify; the early return still runs the guard's
    // destructor.
    auto* base = dynamic_cast<TBaseXiOV*>(b.Base->BaseXi());
    if (!base) {
        state.SkipWithError("base non lue");
        return;
    }
    // Created once, outside the measured time. It works on the base held by b, which is declared
    // earlier and therefore destroyed later.
    Possede<TVerificateurBaseOV> verificateur = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
        static_cast<TBaseXi*>(base), false, TypeOptionsVerification{});
    double references = 0, regles = 0;
    for (auto _ : state) {
        // Options, recorded errors and results are new in each round, so nothing found earlier
        // carries over. Creating them counts in the benchmark's total but not in the two counters,
        // as t0 is taken afterwards.
        Ref<IOptionsVerification> options;
        CreerOptionsVerification({OV_InvocationManuelle}, options);
        TypeArticlesEnErreur enErreur;
        const auto t0 = std::chrono::steady_clock::now();
        Ref<IErreur> e1, e2;
        verificateur->VerifierReferencementsBase(options.get(), &enErreur, e1);
        const auto t1 = std::chrono::steady_clock::now();
        // Receives the same enErreur as the first phase, with whatever that phase recorded, so the
        // order of the two calls matters.
        verificateur->VerifierSpecifiquesBase(options.get(), &enErreur, e2);
        const auto t2 = std::chrono::steady_clock::now();
        references += std::chrono::duration<double, std::milli>(t1 - t0).count();
        regles += std::chrono::duration<double, std::milli>(t2 - t1).count();
        benchmark::DoNotOptimize(e1.get());
        benchmark::DoNotOptimize(e2.get());
    }
    // An average per round: three rounds of 40, 42 and 44 ms give 42.
    state.counters["references_ms"] = references / double(state.iterations());
    state.counters["regles_ms"] = regles / double(state.iterations());
}
BENCHMARK(BM_VerificationTablesUniversite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

// Loading the same base from its file (warm).
void BM_VerificationTablesUniversite_Baseline(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite(orv::bench::UniversiteFigures());
    if (!f.Erreur.isEmpty() || f.Taille == 0) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // The guard lives for one round, so the time covers creating, loading and also releasing
        // the base.
        TBaseUniversiteVerifiee b(f.Chemin);
        benchmark::DoNotOptimize(b.Base);
    }
}
BENCHMARK(BM_VerificationTablesUniversite_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

}  // namespace
