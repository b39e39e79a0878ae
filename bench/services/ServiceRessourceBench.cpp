// The resource service on a university-sized planning: deleting a class with 20 TD groups
// and 500 students through the service, beside deleting the same rows straight in the
// tables; creating 100 TD groups at once, beside creating them one by one.
#include <benchmark/benchmark.h>

#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "support/PlanningServicesRessource.h"

using namespace orv;

namespace {

constexpr int cTD = 20;
constexpr int cEleves = 500;

// The planning and the class to delete, made again before each deletion.
struct TClasseADetruire {
    test::TPlanningServicesRessource S{test::TDescriptionPlanning::Universite()};
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    TXiPartition* Partitions = S.Base().ObjetRequis<TXiPartition>();
    TXiRelationRessourcePartition* Appartenances = S.Base().ObjetRequis<TXiRelationRessourcePartition>();
    TXiRelationRessources* Relations = S.Base().ObjetRequis<TXiRelationRessources>();
    TXiRelationRessourceEleve* Inscriptions = S.Base().ObjetRequis<TXiRelationRessourceEleve>();
    uint32_t Classe = 0, Partition = 0;
    std::vector<uint32_t> TD;
    int Rang = 0;

    void Preparer() {
        const QString nom = u"Bench %1"_qs.arg(++Rang);
        S.Service->CreerRessource(TypeGenreRessource::Classe, {}, nom, {}, 0, true, 0, 0, Classe);
        TypePartition p;
        Partitions->InitialiserArticle(&p);
        p.Nom = u"Groupes"_qs;
        p.NumeroClasse = Classe;
        Partition = Partitions->AjouterArticle(p);
        TD.clear();
        for (int i = 0; i < cTD; ++i) {
            uint32_t td = 0;
            S.Service->CreerRessource(TypeGenreRessource::TD, {}, u"TD %1"_qs.arg(i), {}, Partition, true, 0,
                                      0, td);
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
        for (const uint32_t td : TD) S.Service->Supprimer(td);
        Partitions->SupprimerArticle(Partition);
    }
};

void BM_ServiceRessource_SupprimerClasse20TD500Eleves(benchmark::State& state) {
    TClasseADetruire c;
    if (int(c.S.P.Eleves.size()) < cEleves) state.SkipWithError("fewer than 500 students");
    for (auto _ : state) {
        state.PauseTiming();
        c.Preparer();
        state.ResumeTiming();
        c.SupprimerPartitionParService();
        c.S.Service->Supprimer(c.Classe);
    }
    if (c.Ressources->ArticleExiste(c.Classe)) state.SkipWithError("the class is still there");
}
BENCHMARK(BM_ServiceRessource_SupprimerClasse20TD500Eleves)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows deleted straight in the tables, with no check and no step.
void BM_ServiceRessource_SupprimerClasse20TD500Eleves_Baseline(benchmark::State& state) {
    TClasseADetruire c;
    if (int(c.S.P.Eleves.size()) < cEleves) state.SkipWithError("fewer than 500 students");
    auto* disponibilites = c.S.Base().ObjetRequis<TXiDisponibiliteRessource>();
    for (auto _ : state) {
        state.PauseTiming();
        c.Preparer();
        state.ResumeTiming();
        for (const uint32_t n : c.Inscriptions->RelationsDeRessource(c.Classe))
            c.Inscriptions->SupprimerArticle(n);
        std::vector<uint32_t> lignes;
        for (const uint32_t td : c.TD) {
            c.Appartenances->SupprimerArticle(c.Appartenances->ChercherRelationDeRessource(td));
            for (const uint32_t n : c.Relations->ListerRelationsVersRessource(td))
                c.Relations->SupprimerArticle(n);
            c.Ressources->SupprimerArticle(td);
        }
        c.Partitions->SupprimerArticle(c.Partition);
        for (const uint32_t n : c.Relations->ListerRelationsVersRessource(c.Classe))
            c.Relations->SupprimerArticle(n);
        for (const uint32_t n : disponibilites->ListeNumeros())
            if (disponibilites->GetPointeurArticleExistant(n)->NumeroRessource == c.Classe)
                disponibilites->SupprimerArticle(n);
        c.Ressources->SupprimerArticle(c.Classe);
    }
}
BENCHMARK(BM_ServiceRessource_SupprimerClasse20TD500Eleves_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A class with one partition to fill with TD groups.
struct TPartitionARemplir {
    test::TPlanningServicesRessource S{test::TDescriptionPlanning::Universite()};
    TXiPartition* Partitions = S.Base().ObjetRequis<TXiPartition>();
    int Rang = 0;

    uint32_t Nouvelle() {
        uint32_t classe = 0;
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
    TCardinalDynArray crees;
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
BENCHMARK(BM_ServiceRessource_CreationAutomatique100TD)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ServiceRessource_CreationAutomatique100TD_Baseline(benchmark::State& state) {
    TPartitionARemplir p;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t partition = p.Nouvelle();
        state.ResumeTiming();
        for (int i = 1; i <= 100; ++i) {
            uint32_t td = 0;
            p.S.Service->CreerRessource(TypeGenreRessource::TD, {}, u"TD %1"_qs.arg(i, 2, 10, QChar(u'0')),
                                        {}, partition, true, 0, 0, td);
        }
    }
}
BENCHMARK(BM_ServiceRessource_CreationAutomatique100TD_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
