// The teacher service's annual service over an array of 500 teachers (each element: the
// split by the statute, the resource written, the weekly quotas spread), beside the same
// resource and quota writes made straight in the tables.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "platform/MulDiv.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace bench_professeurs {
namespace {

constexpr int cProfesseurs = 500;
constexpr TypeOptionOperationTableau cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// A planning in service with 500 more teachers, each with its quota row.
struct TBancApports {
    test::TPlanningServicesCours S;
    Ref<IServiceProfesseur> Service = ServiceDeLaBaseRequis<IServiceProfesseur>(*S.Liste());
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    TXiQuotitesProfesseur* Quotites = S.Base().ObjetRequis<TXiQuotitesProfesseur>();
    TXiStatutProfesseur* Statuts = S.Base().ObjetRequis<TXiStatutProfesseur>();
    TCardinalDynArray Professeurs;

    TBancApports() {
        for (int i = 0; i < cProfesseurs; ++i) {
            TNumero<TXiRessource> n;
            Service->Creer(u"B%1"_qs.arg(i), u"Banc %1"_qs.arg(i), {}, 0, n);
            Professeurs.append(n);
        }
    }
};

void BM_ServiceProfesseur_ModifierApportAnnuelDuTableau500(benchmark::State& state) {
    TBancApports b;
    int32_t quotite = 5200;
    for (auto _ : state) {
        quotite += 52;
        b.Service->ModifierApportAnnuelDuTableau(b.Professeurs, quotite, cContinuer);
    }
    if (b.Ressources->GetPointeurArticleExistant(b.Professeurs.front())->QuotiteService != quotite)
        state.SkipWithError("the service did not change");
}
BENCHMARK(BM_ServiceProfesseur_ModifierApportAnnuelDuTableau500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(10));

// The same writes straight in the tables: the three parts, the resource, then every week
// of the quota row.
void BM_ServiceProfesseur_ModifierApportAnnuelDuTableau500_Baseline(benchmark::State& state) {
    TBancApports b;
    const int32_t t3Min = b.S.Base().ObjetRequis<TParametresStatutProfesseur>()->T3Min();
    int32_t quotite = 5200;
    for (auto _ : state) {
        quotite += 52;
        for (const uint32_t p : b.Professeurs) {
            TypeRessource r = *b.Ressources->GetPointeurArticleExistant(p);
            const TypeStatutProfesseur& s = *b.Statuts->GetPointeurArticleExistant(r.NumeroStatut);
            r.QuotiteService = quotite;
            r.QuotiteT3 = platform::MulDiv(quotite, t3Min, s.Quotite);
            r.QuotiteT1 =
                platform::MulDiv(quotite - r.QuotiteT3 - s.T2Forfait, s.T1, s.Quotite - s.T3 - s.T2Forfait);
            r.QuotiteT2 = b.Statuts->AppliquerCoefficient(r.NumeroStatut, r.QuotiteT1);
            b.Ressources->ModifierArticle(p, r);
            const uint32_t n = b.Quotites->NumeroQuotitesProfesseur(p);
            TypeQuotitesProfesseur q = *b.Quotites->GetPointeurArticleExistant(n);
            TypeDomaine annee;
            annee.AjouterIntervalle(1, 52);
            q.Quotites.Remplir(quotite / 52, annee);
            b.Quotites->ModifierArticle(n, q);
        }
    }
}
BENCHMARK(BM_ServiceProfesseur_ModifierApportAnnuelDuTableau500_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(10));

// One teacher created through the service where state.range(0) teachers already are, as a
// long import's line is at its start and deep into it: the cost of a line must not grow with
// the teachers there. The table is filled straight; each creation is the service's whole
// (checks, the identity sought, the row and its quota row, in its transaction).
void BM_ServiceProfesseur_CreerParmi(benchmark::State& state) {
    test::TPlanningServicesCours s;
    const Ref<IServiceProfesseur> service = ServiceDeLaBaseRequis<IServiceProfesseur>(*s.Liste());
    TXiRessource& ressources = *s.Base().ObjetRequis<TXiRessource>();
    const int presents = int(state.range(0));
    for (int i = 0; i < presents; ++i) {
        TypeRessource r;
        ressources.InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
        r.Nom = u"Present%1"_qs.arg(i);
        r.Prenom = u"Prenom"_qs;
        ressources.AjouterArticle(r);
    }
    int i = 0;
    for (auto _ : state) {
        TNumero<TXiRessource> n;
        service->Creer({}, u"Nom%1"_qs.arg(i++), u"Prenom"_qs, 0, n);
    }
    if (ressources.NombreRessourcesDeGenre(TypeGenreRessource::Professeur) < presents + i)
        state.SkipWithError("a creation was refused");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceProfesseur_CreerParmi)
    ->Apply([](benchmark::internal::Benchmark* b) {
        orv::bench::ArgsFigures(b, {1000, 120000});
    })
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(orv::bench::IterationsFigures(2000));

}  // namespace
}  // namespace bench_professeurs
