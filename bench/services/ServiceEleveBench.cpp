// The student service's memberships on a generated planning: a change of promotion of
// 1,000 students (each leaves a class on a date and joins another), and the purge of
// 50,000 memberships after a change of the year's dates; each beside the same relation
// writes made straight in the table.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

constexpr int cElevesPromotions = orv::bench::TailleFigures(1000, 50);
constexpr int cPeriodesParEleve = 50;  // 50,000 memberships in all
constexpr TypeOptionOperationTableau cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// A planning in service with 1,000 more students and two of its classes.
struct TBancAppartenances {
    test::TPlanningServicesCours S;
    Ref<IServiceEleve> Service = ServiceDeLaBaseRequis<IServiceEleve>(*S.Liste());
    TXiRelationRessourceEleve* Relations = S.Base().ObjetRequis<TXiRelationRessourceEleve>();
    TDateTime Premiere = S.Base().ObjetRequis<TParametresTemps>()->PremiereDate();
    uint32_t Depart = S.P.Classes.at(0), Arrivee = S.P.Classes.at(1);
    TCardinalDynArray Eleves;

    TBancAppartenances() {
        auto* eleves = S.Base().ObjetRequis<TXiEleve>();
        for (int i = 0; i < cElevesPromotions; ++i) {
            TypeEleve e;
            eleves->InitialiserArticle(&e);
            e.Nom = u"Banc %1"_qs.arg(i);
            Eleves.append(eleves->AjouterArticle(e));
        }
    }
    uint32_t Relation(uint32_t AEleve, uint32_t AClasse, TDateTime AEntree, TDateTime ASortie) {
        TypeRelationRessourceEleve r;
        Relations->InitialiserArticle(&r);
        r.GenreRessource = TypeGenreRessource::Classe;
        r.NumeroRessource = AClasse;
        r.NumeroEleve = AEleve;
        r.DateEntree = AEntree;
        r.DateSortie = ASortie;
        return Relations->AjouterArticle(r);
    }
    // The bench's students lose every membership, then get those AAjouter makes.
    template <class F>
    void Remettre(F&& AAjouter) {
        for (const uint32_t e : Eleves)
            for (const uint32_t n : Relations->RelationsDEleve(e)) Relations->SupprimerArticle(n);
        for (const uint32_t e : Eleves) AAjouter(e);
    }
    // Each student in the first class for the whole year.
    void PreparerPromotion() {
        Remettre([&](uint32_t e) { Relation(e, Depart, 0, 0); });
    }
    // Times ACorps only, after APreparer each time.
    template <class P, class C>
    void Mesurer(benchmark::State& AState, P&& APreparer, C&& ACorps) {
        for (auto _ : AState) {
            AState.PauseTiming();
            (this->*APreparer)();
            AState.ResumeTiming();
            ACorps();
        }
    }
    // 50 weekly periods per student from the first day of the year.
    void PreparerPurge() {
        Remettre([&](uint32_t e) {
            for (int k = 0; k < cPeriodesParEleve; ++k)
                Relation(e, Depart, Premiere + 7 * k, Premiere + 7 * k + 5);
        });
    }
};

void BM_ServiceEleve_ModifierPromotionsTableau1000(benchmark::State& state) {
    TBancAppartenances b;
    const TDateTime date = b.Premiere + 30;
    b.Mesurer(state, &TBancAppartenances::PreparerPromotion, [&] {
        b.Service->ModifierPromotionsTableau(b.Eleves, date, {}, {}, {b.Arrivee}, {b.Depart}, cContinuer);
    });
    if (b.Relations->RelationsDEleveDansRessource(b.Eleves.front(), b.Arrivee).empty())
        state.SkipWithError("the students did not move");
}
BENCHMARK(BM_ServiceEleve_ModifierPromotionsTableau1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The same writes straight in the table: each student's membership ends the day before,
// and a new one begins on the date.
void BM_ServiceEleve_ModifierPromotionsTableau1000_Baseline(benchmark::State& state) {
    TBancAppartenances b;
    const TDateTime date = b.Premiere + 30;
    b.Mesurer(state, &TBancAppartenances::PreparerPromotion, [&] {
        for (const uint32_t e : b.Eleves) {
            const uint32_t n = b.Relations->RelationEnVigueurALaDate(e, b.Depart, date);
            TypeRelationRessourceEleve r = *b.Relations->GetPointeurArticleExistant(n);
            r.DateSortie = date - 1;
            b.Relations->ModifierArticle(n, r);
            b.Relation(e, b.Arrivee, date, 0);
        }
    });
}
BENCHMARK(BM_ServiceEleve_ModifierPromotionsTableau1000_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The new year runs from day 30 to day 300: 4 periods per student end before it and go,
// one starts before it and opens, 7 end after it and open.
void BM_ServiceEleve_SupprimerPromotionsAffecteesHorsDate50000(benchmark::State& state) {
    TBancAppartenances b;
    b.Mesurer(state, &TBancAppartenances::PreparerPurge,
              [&] { b.Service->SupprimerPromotionsAffecteesHorsDate(b.Premiere + 30, b.Premiere + 300); });
}
BENCHMARK(BM_ServiceEleve_SupprimerPromotionsAffecteesHorsDate50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

void BM_ServiceEleve_SupprimerPromotionsAffecteesHorsDate50000_Baseline(benchmark::State& state) {
    TBancAppartenances b;
    const TDateTime debut = b.Premiere + 30, fin = b.Premiere + 300;
    b.Mesurer(state, &TBancAppartenances::PreparerPurge, [&] {
        for (const uint32_t n : b.Relations->ListeNumeros()) {
            TypeRelationRessourceEleve r = *b.Relations->GetPointeurArticleExistant(n);
            if (r.DateSortie != 0 && r.DateSortie < debut) {
                b.Relations->SupprimerArticle(n);
                continue;
            }
            const bool entree = r.DateEntree != 0 && r.DateEntree < debut;
            const bool sortie = r.DateSortie != 0 && r.DateSortie > fin;
            if (entree) r.DateEntree = 0;
            if (sortie) r.DateSortie = 0;
            if (entree || sortie) b.Relations->ModifierArticle(n, r);
        }
    });
}
BENCHMARK(BM_ServiceEleve_SupprimerPromotionsAffecteesHorsDate50000_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

}  // namespace
