// The course service on the university planning: one interactive move of a busy course
// through the registry (evaluate, place, split, journal, commit) beside the engine's
// evaluation of every place alone; array operations on 1,000 courses that split each (a
// weighting change, unplacing on part of their weeks); compacting a family of 100 children.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/PlanningFigures.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/Diagnostics.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "support/PlanningServicesCours.h"

using namespace orv;
using namespace orv::test;

namespace {

// The university planning in service, built once.
struct TPosteServiceCoursBanc : TPlanningServicesCours {
    TPosteServiceCoursBanc() : TPlanningServicesCours(orv::bench::UniversiteFigures()) {}
    // A transaction left open around one iteration's work, so that each starts afresh.
    Ref<ITransactionBase> Ouvrir() {
        Ref<ITransactionBase> t;
        P.Base->DebuterTransaction(false, t);
        return t;
    }

    TParametresTemps* Temps = P.Base->ObjetRequis<TParametresTemps>();
    TXiCours* Cours = P.Base->ObjetRequis<TXiCours>();
};

TPosteServiceCoursBanc& Poste() {
    static TPosteServiceCoursBanc poste;
    return poste;
}

// The first ANombre placed simple courses of more than two weeks.
TCardinalDynArray CoursPosesSimples(TPosteServiceCoursBanc& AP, int ANombre) {
    TCardinalDynArray cours;
    for (uint32_t n : AP.P.Cours) {
        const TypeCours* c = AP.Cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (c && c->ParenteCours == TypeParenteCours::CoursSimple && c->Etat == Pose &&
            c->DomaineCours.NombreSemaines() > 2)
            cours.append(n);
        if (cours.size() == ANombre) break;
    }
    return cours;
}

// One iteration of AOperation inside a transaction rolled back out of the timing; the
// counter "crees" gives the courses the operation added.
template <class F>
void IterationAnnulee(benchmark::State& AState, TPosteServiceCoursBanc& AP, F&& AOperation) {
    AState.PauseTiming();
    const size_t avant = AP.Cours->ListeNumeros().size();
    AState.ResumeTiming();
    Ref<ITransactionBase> t = AP.Ouvrir();
    AOperation();
    AState.PauseTiming();
    AState.counters["crees"] = double(AP.Cours->ListeNumeros().size() - avant);
    t->Annuler();
    AState.ResumeTiming();
}

void EvaluerToutesPlaces(TPosteServiceCoursBanc& AP, uint32_t ACours) {
    const auto nb = uint32_t(AP.Temps->NombrePlacesSemaine());
    TValPlaces valeurs(nb);
    TDiagnostics diagnostics(nb, AP.P.Base.get());
    TypeResultatEvaluationCours r;
    EvaluerPlacesCours(*AP.P.Base, ACours, cDomainePlein, &valeurs, &diagnostics, false, true, false, false,
                       {}, {}, r);
    benchmark::DoNotOptimize(valeurs.DomaineImpossible(0));
}

void BM_ServiceCours_ModifierPlaceSurDomaine(benchmark::State& state) {
    TPosteServiceCoursBanc& p = Poste();
    const uint32_t cours = p.P.CoursCharge;
    // Where the engine itself would put it, on the first half of those weeks: a split.
    TypeResultatEvaluationCours meilleure;
    EvaluerPlacesCours(*p.P.Base, cours, cDomainePlein, nullptr, nullptr, true, true, false, false, {}, {},
                       meilleure);
    TypeDomaine semaines;
    for (int s : meilleure.Domaine.ToDynArray())
        if (semaines.NombreSemaines() * 2 < meilleure.Domaine.NombreSemaines())
            semaines.AjouterSemaine(unsigned(s));
    // "crees" counts the parent's two children: the course was split.
    for (auto _ : state)
        IterationAnnulee(state, p, [&] {
            TNumero<TXiCours> dest, hors;
            p.Service->ModifierPlaceSurDomaine(cours, dest, hors, meilleure.Place, Pose, semaines, false,
                                               false, false, false, cDomainePlein, TypeDomaine(), false);
        });
}
BENCHMARK(BM_ServiceCours_ModifierPlaceSurDomaine)->Unit(benchmark::kMillisecond);

void BM_ServiceCours_ModifierPlaceSurDomaine_Baseline(benchmark::State& state) {
    TPosteServiceCoursBanc& p = Poste();
    for (auto _ : state) EvaluerToutesPlaces(p, p.P.CoursCharge);
}
BENCHMARK(BM_ServiceCours_ModifierPlaceSurDomaine_Baseline)->Unit(benchmark::kMillisecond);

// 1,000 placed simple courses unplaced on part of their weeks: each one splits.
void BM_ServiceCours_DepositionnerTableau1000(benchmark::State& state) {
    TPosteServiceCoursBanc& p = Poste();
    const TCardinalDynArray cours = CoursPosesSimples(p, 1000);
    TypeDomaine traitement;
    traitement.AjouterIntervalle(1, 26);
    for (auto _ : state)
        IterationAnnulee(state, p, [&] {
            TTableauNumeros<TXiCours> dest;
            benchmark::DoNotOptimize(p.Service->DepositionnerTableau(
                cours, false, traitement, 0, dest, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
        });
    state.counters["cours"] = double(cours.size());
}
BENCHMARK(BM_ServiceCours_DepositionnerTableau1000)->Unit(benchmark::kMillisecond);

// A weighting change on 1,000 placed courses over part of their weeks, as the service's
// array frame and treated-domain split frame make it: each course splits, the part inside
// the weeks takes the weighting.
void BM_ServiceCours_PonderationTableau1000(benchmark::State& state) {
    TPosteServiceCoursBanc& p = Poste();
    auto* service = dynamic_cast<TServiceCours*>(p.Service.get());
    const TCardinalDynArray cours = CoursPosesSimples(p, 1000);
    const std::vector<uint32_t> ponderations = p.P.Base->ObjetRequis<TXiPonderation>()->ListeNumeros();
    TypeDomaine traitement;
    traitement.AjouterIntervalle(1, 26);
    for (auto _ : state)
        IterationAnnulee(state, p, [&] {
            TCardinalDynArray dest;
            benchmark::DoNotOptimize(service->OperationTableauCours(
                cours, TypeOperationUtilisateur::TO_CoursPonderation,
                TypeOperationUtilisateur::TO_CoursPonderation, true, false, &dest,
                TypeOptionOperationTableau::OOT_ContinuerSiErreur, [&](uint32_t n) {
                    uint32_t resultat = n;
                    service->DansTransaction([&] {
                        resultat = service->AppliquerSurDomaineTraite(n, traitement, false, [&](uint32_t c) {
                            TypeCours k = *p.Cours->GetPointeurArticleExistant(c);
                            k.NumeroPonderation = k.NumeroPonderation == ponderations.front()
                                                      ? ponderations.back()
                                                      : ponderations.front();
                            p.Cours->ModifierArticle(c, k);
                        });
                    });
                    return std::pair<Ref<IResultat>, uint32_t>{nullptr, resultat};
                }));
        });
}
BENCHMARK(BM_ServiceCours_PonderationTableau1000)->Unit(benchmark::kMillisecond);

// A parent of 100 unplaced children over the same weeks: alike (each merges into the
// first) or each of its own duration (every pair compared, none merged).
void BancCompacterFamille(benchmark::State& state, bool AAlike) {
    TPosteServiceCoursBanc& p = Poste();
    auto* parentes = p.P.Base->ObjetRequis<TXiRelationParenteCours>();
    auto* service = dynamic_cast<TServiceCours*>(p.Service.get());
    TypeDomaine semaines;
    semaines.AjouterIntervalle(1, 30);
    for (auto _ : state) {
        state.PauseTiming();
        Ref<ITransactionBase> t = p.Ouvrir();
        TypeCours modele = *p.Cours->GetPointeurArticleExistant(p.P.CoursNonPose);
        modele.Ident = 0;
        modele.ParenteCours = TypeParenteCours::CoursPere;
        modele.Etat = APoser;
        modele.Place = p.Temps->PlaceIndefinie();
        modele.CoursMobile = false;
        modele.DomaineCours = modele.DomainePotentiel = semaines;
        modele.NombreSemaines = 30;
        const uint32_t pere = p.Cours->AjouterArticle(modele);
        for (int i = 0; i < 100; ++i) {
            TypeCours f = modele;
            f.ParenteCours = TypeParenteCours::CoursFils;
            if (!AAlike) f.Duree = 1 + i;
            const uint32_t n = p.Cours->AjouterArticle(f);
            TypeRelationParenteCours lien;
            lien.NumeroCoursPere = pere;
            lien.NumeroCoursFils = n;
            parentes->AjouterArticle(lien);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(TCompactageServiceCours(*service).CompacterFamilleCours(pere));
        state.PauseTiming();
        std::vector<uint32_t> restants;
        parentes->ListerCoursFils(pere, restants);
        state.counters["restants"] = double(restants.size());
        t->Annuler();
        state.ResumeTiming();
    }
}
void BM_ServiceCours_CompacterFamilleCours100Alike(benchmark::State& state) {
    BancCompacterFamille(state, true);
}
BENCHMARK(BM_ServiceCours_CompacterFamilleCours100Alike)->Unit(benchmark::kMillisecond);
void BM_ServiceCours_CompacterFamilleCours100Distincts(benchmark::State& state) {
    BancCompacterFamille(state, false);
}
BENCHMARK(BM_ServiceCours_CompacterFamilleCours100Distincts)->Unit(benchmark::kMillisecond);

}  // namespace
