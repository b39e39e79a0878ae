// The resource service on a university-sized planning: deleting a class with 20 TD groups
// and 500 students through the service (its TD groups first, then by the class alone with
// the whole cascade through the real services), beside deleting the same rows straight in
// the tables; creating 100 TD groups at once, beside creating them one by one.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "support/PlanningServicesCours.h"
#include "support/PlanningServicesRessource.h"

using namespace orv;

namespace {

constexpr int cTD = 20;
constexpr int cEleves = orv::bench::TailleFigures(500, 20);

// The planning and the class to delete, made again before each deletion; B the services
// in place: the recording stand-in of the resource service among the other kinds' real
// services, or the server's whole registry.
template <class B>
struct TClasseADetruireSur {
    B S{orv::bench::UniversiteFigures()};
    Ref<IServiceRessource> Service = ServiceDeLaBaseRequis<IServiceRessource>(*S.Base().ProxiesServices());
    TXiRessource* Ressources = S.Base().template ObjetRequis<TXiRessource>();
    TXiPartition* Partitions = S.Base().template ObjetRequis<TXiPartition>();
    TXiRelationRessourcePartition* Appartenances =
        S.Base().template ObjetRequis<TXiRelationRessourcePartition>();
    TXiRelationRessources* Relations = S.Base().template ObjetRequis<TXiRelationRessources>();
    TXiRelationRessourceEleve* Inscriptions = S.Base().template ObjetRequis<TXiRelationRessourceEleve>();
    TNumero<TXiRessource> Classe;
    uint32_t Partition = 0;
    std::vector<uint32_t> TD;
    int Rang = 0;

    void Preparer() {
        const QString nom = u"Bench %1"_qs.arg(++Rang);
        Service->CreerRessource(TypeGenreRessource::Classe, {}, nom, {}, 0, true, 0, 0, Classe);
        TypePartition p;
        Partitions->InitialiserArticle(&p);
        p.Nom = u"Groupes"_qs;
        p.NumeroClasse = Classe;
        Partition = Partitions->AjouterArticle(p);
        TD.clear();
        for (int i = 0; i < cTD; ++i) {
            TNumero<TXiRessource> td;
            Service->CreerRessource(TypeGenreRessource::TD, {}, u"TD %1"_qs.arg(i), {}, Partition, true, 0, 0,
                                    td);
            TD.push_back(td);
        }
        for (int i = 0; i < cEleves && i < int(S.P.Eleves.size()); ++i) {
            TypeRelationRessourceEleve r;
            Inscriptions->InitialiserArticle(&r);
            r.GenreRessource = TypeGenreRessource::Classe;
            r.NumeroRessource = Classe;
            r.NumeroEleve = S.P.Eleves[size_t(i)];
            Inscriptions->AjouterArticle(r);
        }
    }
    // The partition service's part, until it exists: its TDs through the service, then it.
    void SupprimerPartitionParService() {
        for (const uint32_t td : TD) Service->Supprimer(td);
        Partitions->SupprimerArticle(Partition);
    }
};
using TClasseADetruire = TClasseADetruireSur<test::TPlanningServicesRessource>;

void BM_ServiceRessource_SupprimerClasse20TD500Eleves(benchmark::State& state) {
    TClasseADetruire c;
    if (int(c.S.P.Eleves.size()) < cEleves) {
        state.SkipWithError("fewer students than the class takes");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        c.Preparer();
        state.ResumeTiming();
        c.SupprimerPartitionParService();
        c.Service->Supprimer(c.Classe);
    }
    if (c.Ressources->ArticleExiste(c.Classe)) state.SkipWithError("the class is still there");
}
BENCHMARK(BM_ServiceRessource_SupprimerClasse20TD500Eleves)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The rows of the class deleted straight in the tables, with no check and no step.
template <class C>
void SupprimerDirectement(C& c, TXiDisponibiliteRessource* ADisponibilites) {
    for (const uint32_t n : c.Inscriptions->RelationsDeRessource(c.Classe))
        c.Inscriptions->SupprimerArticle(n);
    for (const uint32_t td : c.TD) {
        c.Appartenances->SupprimerArticle(c.Appartenances->ChercherRelationDeRessource(td));
        for (const uint32_t n : c.Relations->ListerRelationsVersRessource(td))
            c.Relations->SupprimerArticle(n);
        c.Ressources->SupprimerArticle(td);
    }
    // The class's partitions: the one filled here and the unnamed one the partition service
    // gives every class.
    for (const uint32_t p : c.Partitions->GetPartitionsDeClasse(c.Classe)) c.Partitions->SupprimerArticle(p);
    for (const uint32_t n : c.Relations->ListerRelationsVersRessource(c.Classe))
        c.Relations->SupprimerArticle(n);
    for (const uint32_t n : ADisponibilites->ListeNumeros())
        if (ADisponibilites->GetPointeurArticleExistant(n)->NumeroRessource == c.Classe)
            ADisponibilites->SupprimerArticle(n);
    c.Ressources->SupprimerArticle(c.Classe);
}

// The same rows deleted straight in the tables.
template <class C>
void SupprimerClasseDirectement(benchmark::State& state) {
    C c;
    if (int(c.S.P.Eleves.size()) < cEleves) {
        state.SkipWithError("fewer students than the class takes");
        return;
    }
    auto* disponibilites = c.S.Base().template ObjetRequis<TXiDisponibiliteRessource>();
    for (auto _ : state) {
        state.PauseTiming();
        c.Preparer();
        state.ResumeTiming();
        SupprimerDirectement(c, disponibilites);
    }
}
void BM_ServiceRessource_SupprimerClasse20TD500Eleves_Baseline(benchmark::State& state) {
    SupprimerClasseDirectement<TClasseADetruire>(state);
}
BENCHMARK(BM_ServiceRessource_SupprimerClasse20TD500Eleves_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The class deleted by the resource service alone: its partitions, their TD groups and
// every other row go through the real services of the cascade.
using TClasseEnCascade = TClasseADetruireSur<test::TPlanningServicesCours>;

void BM_ServiceRessource_SupprimerClasseEnCascade(benchmark::State& state) {
    TClasseEnCascade c;
    if (int(c.S.P.Eleves.size()) < cEleves) {
        state.SkipWithError("fewer students than the class takes");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        c.Preparer();
        state.ResumeTiming();
        c.Service->Supprimer(c.Classe);
    }
    if (c.Ressources->ArticleExiste(c.Classe) || c.Ressources->ArticleExiste(c.TD.front()) ||
        c.Partitions->ArticleExiste(c.Partition))
        state.SkipWithError("the class, a TD group or the partition is still there");
}
BENCHMARK(BM_ServiceRessource_SupprimerClasseEnCascade)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The class's own rows (its TD groups, their partition, its students) deleted straight in
// the tables; the rows the other services add at creation are not counted.
void BM_ServiceRessource_SupprimerClasseEnCascade_Baseline(benchmark::State& state) {
    SupprimerClasseDirectement<TClasseADetruire>(state);
}
BENCHMARK(BM_ServiceRessource_SupprimerClasseEnCascade_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// A class with one partition to fill with TD groups.
struct TPartitionARemplir {
    test::TPlanningServicesRessource S{orv::bench::UniversiteFigures()};
    TXiPartition* Partitions = S.Base().ObjetRequis<TXiPartition>();
    int Rang = 0;

    uint32_t Nouvelle() {
        TNumero<TXiRessource> classe;
        S.Service->CreerRessource(TypeGenreRessource::Classe, {}, u"Promo %1"_qs.arg(++Rang), {}, 0, true, 0,
                                  0, classe);
        TypePartition p;
        Partitions->InitialiserArticle(&p);
        p.Nom = u"Groupes"_qs;
        p.NumeroClasse = classe;
        return Partitions->AjouterArticle(p);
    }
};

void BM_ServiceRessource_CreationAutomatique100TD(benchmark::State& state) {
    TPartitionARemplir p;
    TTableauNumeros<TXiRessource> crees;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t partition = p.Nouvelle();
        state.ResumeTiming();
        p.S.Service->CreationAutomatiqueTDOptions(false, false, false, false, {}, u"TD ##"_qs, 100,
                                                  {partition}, true, 10,
                                                  TypeOptionOperationTableau::OOT_AnnulerSiErreur, crees);
    }
    state.counters["crees"] = double(crees.size());
}
BENCHMARK(BM_ServiceRessource_CreationAutomatique100TD)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

void BM_ServiceRessource_CreationAutomatique100TD_Baseline(benchmark::State& state) {
    TPartitionARemplir p;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t partition = p.Nouvelle();
        state.ResumeTiming();
        for (int i = 1; i <= 100; ++i) {
            TNumero<TXiRessource> td;
            p.S.Service->CreerRessource(TypeGenreRessource::TD, {}, u"TD %1"_qs.arg(i, 2, 10, QChar(u'0')),
                                        {}, partition, true, 0, 0, td);
        }
    }
}
BENCHMARK(BM_ServiceRessource_CreationAutomatique100TD_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

}  // namespace
