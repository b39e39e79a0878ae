// The verification service's run without repair on the consistent university planning,
// beside the same verification called directly: the table verifier, then the course checks.
#include <benchmark/benchmark.h>

#include "basefiles/VerificateursTables.h"
#include "basefiles/VerificationCours.h"
#include "bench/PlanningFigures.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "persistance/NetBase.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

// The planning in service with the table verifier the server gives a base it reads; what
// the generator leaves for the verification to mend is mended first, so that the runs
// measured find nothing.
test::TPlanningServicesCours& Universite() {
    static test::TPlanningServicesCours* s = [] {
        auto* p = new test::TPlanningServicesCours(orv::bench::UniversiteFigures());
        p->NetBase->SetVerificateur(
            Possede<TVerificateurBase>(TVerificateurBaseOV::CreerPourServeur(&p->Base()).release()));
        const Ref<IServiceTests> tests = ServiceDeLaBaseRequis<IServiceTests>(*p->Liste());
        bool trouve = true;
        for (int i = 0; i < 4 && trouve; ++i) {
            TTableauNumeros<TXiCours> repares;
            tests->VerifierBase(TypeGenreVerification::AvecReparation, repares, trouve);
        }
        return p;
    }();
    return *s;
}

void BM_ServiceTests_VerifierBaseExtraction(benchmark::State& state) {
    test::TPlanningServicesCours& s = Universite();
    const Ref<IServiceTests> tests = ServiceDeLaBaseRequis<IServiceTests>(*s.Liste());
    bool trouve = false;
    for (auto _ : state) {
        TTableauNumeros<TXiCours> repares;
        tests->VerifierBase(TypeGenreVerification::AvecExtraction, repares, trouve);
        benchmark::DoNotOptimize(repares);
    }
    if (trouve) state.SkipWithError("the planning is not consistent");
    EtatVerificationCours() = {};
}
BENCHMARK(BM_ServiceTests_VerifierBaseExtraction)->Unit(benchmark::kMillisecond);

void BM_ServiceTests_VerifierBaseExtraction_Baseline(benchmark::State& state) {
    test::TPlanningServicesCours& s = Universite();
    IVerifiable* tables = s.NetBase->GetVerifiable();
    for (auto _ : state) {
        Ref<IOptionsVerification> options;
        CreerOptionsVerification(TypeOptionsVerification{OV_InvocationManuelle}, options);
        Ref<IErreur> rapport;
        tables->Verifier(options.get(), rapport);
        TypeEnsembleCardinal repares;
        benchmark::DoNotOptimize(
            VerifierCoursBaseEnMode(s.Base(), TypeGenreVerification::AvecExtraction, &repares) || rapport);
    }
    EtatVerificationCours() = {};
}
BENCHMARK(BM_ServiceTests_VerifierBaseExtraction_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
