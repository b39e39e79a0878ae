// One rights check of a call's caller as every service call makes it (the caller read from
// the context on the base), recomputed from the users base (a university-sized one: 2,000
// users, 30 profiles, 4 plannings), beside a bit test on a set already at hand.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/users/DroitsUtilisateurs.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_droits {

// Made once and registered for the whole run.
TBaseUtilisateursEssai& BaseDroits() {
    static TBaseUtilisateursEssai* base = [] {
        auto* e = new TBaseUtilisateursEssai();
        std::vector<uint32_t> profils, groupes;
        for (int p = 0; p < 4; ++p)
            profils.push_back(e->Profil(QStringLiteral("Planning %1").arg(p), QString::number(9000 + p)));
        for (int g = 0; g < 30; ++g)
            groupes.push_back(e->Groupe(QStringLiteral("Profil %1").arg(g), g % 3 ? GA_Modif : GA_Consult));
        uint32_t dernier = 0;
        for (int u = 0; u < orv::bench::TailleFigures(2000, 100); ++u) {
            dernier = e->Utilisateur(QStringLiteral("Utilisateur %1").arg(u));
            for (int p = 0; p < 4; ++p)
                e->Affecter(dernier, profils[size_t(p)], groupes[size_t((u + p) % 30)]);
        }
        e->Enregistrer(profils[1]);
        e->Connecter(dernier);
        return e;
    }();
    return *base;
}

void BM_DroitModifierDesCours(benchmark::State& state) {
    const TBaseXi* base = BaseDroits().Base.get();
    for (auto _ : state) benchmark::DoNotOptimize(DroitModifierDesCours(AppelantDe(base)));
}
BENCHMARK(BM_DroitModifierDesCours);

void BM_DroitModifierDesCours_Baseline(benchmark::State& state) {
    TypeEnsembleDroits droits = DroitsParDefautModification;
    for (auto _ : state) {
        benchmark::DoNotOptimize(droits);
        benchmark::DoNotOptimize(droits.Contient(26));
    }
}
BENCHMARK(BM_DroitModifierDesCours_Baseline);

}  // namespace orv::bench_droits
