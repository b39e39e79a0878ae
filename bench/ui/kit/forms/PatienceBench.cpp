// A repair or an import reports one step per article it reads: 10^6 steps of Avancer on a
// shown wait form with the refresh limit, beside the loop that reads one course of the
// generated university planning per step. Avancer's share of that loop is what matters.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/PlanningFigures.h"
#include "model/planning/Cours.h"
#include "support/ApplicationKitBanc.h"
#include "support/GenerateurPlanning.h"
#include "ui/kit/forms/Patience.h"

namespace {

using namespace orv;
using namespace orv::test;

constexpr int NombrePas = 1'000'000;

const TPlanningGenere& PlanningBanc() {
    static const TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    return p;
}

void BM_Patience_Avancer(benchmark::State& state) {
    test::ApplicationKitBanc();
    Ref<IProgression> patience(TKXSkinPatience::CreateAvecOptions(
        nullptr, QStringLiteral("Réparation"), optRafraichissementLimite | optPourcentage, nullptr));
    patience->SetValeurMin(0);
    patience->SetValeurMax(NombrePas);
    patience->Afficher();
    for (auto _ : state) {
        patience->SetValeur(0);
        for (int i = 0; i < NombrePas; ++i) patience->Avancer();
        benchmark::DoNotOptimize(patience->EstInterrompu());
    }
    patience->Masquer();
}
BENCHMARK(BM_Patience_Avancer)->Unit(benchmark::kMillisecond);

void BM_Patience_Avancer_Baseline(benchmark::State& state) {
    const TPlanningGenere& p = PlanningBanc();
    TXiCours* cours = p.Base->ObjetRequis<TXiCours>();
    const std::vector<uint32_t>& numeros = p.Cours;
    for (auto _ : state) {
        TypeCours e;
        uint32_t lus = 0;
        for (int i = 0; i < NombrePas; ++i)
            lus += cours->EssayerLireArticle(numeros[size_t(i) % numeros.size()], e);
        benchmark::DoNotOptimize(lus);
    }
}
BENCHMARK(BM_Patience_Avancer_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
