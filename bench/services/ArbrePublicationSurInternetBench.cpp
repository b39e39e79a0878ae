// The web-publication tree's pass, which every load of a base runs: on a base that already
// holds the tree (nothing to write) beside reading the same nodes by their key straight
// from the table, and on an empty table (the whole tree made through the service).
#include <benchmark/benchmark.h>

#include <memory>

#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetPublicationSurInternet.h"
#include "services/tables/ServicePublicationSurInternet.h"
#include "support/ContexteAppelEssai.h"

using namespace orv;

namespace {

// A planning base whose proxy list holds the publication service.
struct TBaseArbreBanc {
    TBaseArbreBanc() {
        CreerServiceInvocable<TServicePublicationSurInternet>(&Liste, nullptr, Base.get());
        TSetupBaseXi::SetProxiesServices(*Base, &Liste);
        Gestionnaire = Ref<TGestionnaireArticlesInitiauxPublicationSurInternet>(
            Creer<TGestionnaireArticlesInitiauxPublicationSurInternet>(Base.get(), TypeVersion()));
    }
    ~TBaseArbreBanc() {
        Gestionnaire = nullptr;
        TSetupBaseXi::SetProxiesServices(*Base, nullptr);
        Liste.Vider();
    }
    void Passe() { Gestionnaire->CreerArticlesInitiaux(false); }
    TXiPublicationSurInternet& Table() { return *Base->ObjetRequis<TXiPublicationSurInternet>(); }

    std::unique_ptr<TBaseXiOV> Base{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
    // The initial rows are the server's own work, as the base's registry runs them.
    test::TAppelEssai Appel{Base.get(), AppelantServeur()};
    TListeProxiesServicesInvocables Liste;
    Ref<TGestionnaireArticlesInitiauxPublicationSurInternet> Gestionnaire;
};

void BM_ArbrePublication_PasseAJour(benchmark::State& state) {
    TBaseArbreBanc banc;
    banc.Passe();
    for (auto _ : state) banc.Passe();
    state.counters["noeuds"] = banc.Table().NombreArticles();
}
BENCHMARK(BM_ArbrePublication_PasseAJour)->Unit(benchmark::kMillisecond);

// Each node of the same tree found by its key and read, in number order.
void BM_ArbrePublication_PasseAJour_Baseline(benchmark::State& state) {
    TBaseArbreBanc banc;
    banc.Passe();
    TXiPublicationSurInternet& t = banc.Table();
    const std::vector<uint32_t> numeros = t.ListeNumeros();
    for (auto _ : state) {
        uint32_t somme = 0;
        for (const uint32_t n : numeros) {
            const TypePublicationSurInternet& p = *t.GetPointeurArticleExistant(n);
            const uint32_t trouve = t.ChercherVariable(p.IdentPere, p.Nom, p.Indice);
            somme += trouve + uint32_t(t.GetPointeurArticleExistant(trouve)->Valeur.size());
        }
        benchmark::DoNotOptimize(somme);
    }
}
BENCHMARK(BM_ArbrePublication_PasseAJour_Baseline)->Unit(benchmark::kMillisecond);

void BM_ArbrePublication_NouvelleBase(benchmark::State& state) {
    TBaseArbreBanc banc;
    for (auto _ : state) {
        state.PauseTiming();
        banc.Table().Vider();
        state.ResumeTiming();
        banc.Passe();
    }
}
BENCHMARK(BM_ArbrePublication_NouvelleBase)->Unit(benchmark::kMillisecond);

}  // namespace
