// The merge of the controller's master copy (5,000 users, 20,000 assignments over four
// plannings, 40 profiles, 1,000 accounts) into a local users base that holds the previous
// copy, as every resynchronisation finds it, and into an empty one; beside inserting the
// same rows into empty tables.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/IterationsFigures.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_sync_utilisateurs {

constexpr int kUtilisateurs = orv::bench::TailleFigures(5000, 100);
constexpr int kProfils = 4;  // one assignment per user and planning: 20,000

// Built once, on first use, and shared by all the benchmarks here as a read-only source. It is
// allocated with new and never deleted, so no destructor runs for it at exit.
const TBaseUtilisateursEssai& Maitre() {
    static const TBaseUtilisateursEssai* maitre = [] {
        auto* e = new TBaseUtilisateursEssai();
        std::vector<uint32_t> profils, groupes, comptes;
        for (int p = 0; p < kProfils; ++p)
            profils.push_back(e->Profil(QStringLiteral("Planning %1").arg(p), QString::number(9000 + p)));
        for (int c = 0; c < orv::bench::TailleFigures(1000, 20); ++c)
            comptes.push_back(e->Compte(QStringLiteral("compte%1@ecole.fr").arg(c)));
        // Profiles whose index is a multiple of 3 get GA_Consult, the others GA_Modif: 14 against
        // 26 out of 40.
        for (int g = 0; g < 40; ++g)
            groupes.push_back(e->Groupe(QStringLiteral("Profil %1").arg(g), g % 3 ? GA_Modif : GA_Consult));
        for (int u = 0; u < kUtilisateurs; ++u) {
            // Every fifth user gets an account and the others get 0. Index u / 5 runs from 0 to
            // 999 for 5,000 users, which uses each of the 1,000 accounts once. Raising the user
            // count without the account count would index past the end of comptes.
            const uint32_t n = e->Utilisateur(QStringLiteral("Utilisateur %1").arg(u), GU_Standard,
                                              u % 5 == 0 ? comptes[size_t(u / 5)] : 0);
            // The profile shifts by one from planning to planning and wraps at 40: user 39 gets
            // profiles 39, 0, 1 and 2.
            for (int p = 0; p < kProfils; ++p)
                e->Affecter(n, profils[size_t(p)], groupes[size_t((u + p) % 40)]);
        }
        return e;
    }();
    return *maitre;
}

std::unique_ptr<TBaseXiUtilisateurs> BaseVide() {
    return TBaseXi::Creer<TBaseXiUtilisateurs>(0, false);
}

void BM_SyncUtilisateurs(benchmark::State& state) {
    const TBaseXiUtilisateurs& maitre = *Maitre().Base;
    auto locale = BaseVide();
    // This first merge fills the empty base outside the timed loop, so each timed merge finds the
    // master's rows already in place.
    SynchroniserBaseUtilisateurs(*locale, maitre);
    for (auto _ : state) SynchroniserBaseUtilisateurs(*locale, maitre);
    state.counters["affectations"] = double(locale->Affectations()->NombreArticles());
}
BENCHMARK(BM_SyncUtilisateurs)->Unit(benchmark::kMillisecond);

void BM_SyncUtilisateursBaseVide(benchmark::State& state) {
    const TBaseXiUtilisateurs& maitre = *Maitre().Base;
    for (auto _ : state) {
        // The clock is stopped while the empty base is created, leaving only the merge in the
        // measure.
        state.PauseTiming();
        auto locale = BaseVide();
        state.ResumeTiming();
        SynchroniserBaseUtilisateurs(*locale, maitre);
        state.PauseTiming();
        // The base is destroyed here, with the clock stopped. Left to the end of the loop body,
        // its destructor would run after ResumeTiming and be counted.
        locale.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncUtilisateursBaseVide)->Unit(benchmark::kMillisecond);

// Copies a table article by article. The pointer is dereferenced without a test because each
// number comes from the source's own list, so the article exists.
template <class T>
void Inserer(const TXiClientServeur<T>& ASource, TXiClientServeur<T>& ADestination) {
    for (uint32_t n : ASource.ListeNumeros()) ADestination.Inserer(*ASource.GetPointeurArticleExistant(n));
}

void BM_SyncUtilisateurs_Baseline(benchmark::State& state) {
    const TBaseXiUtilisateurs& maitre = *Maitre().Base;
    for (auto _ : state) {
        state.PauseTiming();
        auto locale = BaseVide();
        state.ResumeTiming();
        // The same master data goes in table by table, with nothing to compare or remove, and
        // assignments go last. Creating and destroying the base are left out of the timing as in
        // BM_SyncUtilisateursBaseVide.
        Inserer(*maitre.Vilmoth(), *locale->Vilmoth());
        Inserer(*maitre.Utilisateurs(), *locale->Utilisateurs());
        Inserer(*maitre.Groupes(), *locale->Groupes());
        Inserer(*maitre.ProfilsServeur(), *locale->ProfilsServeur());
        Inserer(*maitre.Affectations(), *locale->Affectations());
        state.PauseTiming();
        locale.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncUtilisateurs_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_sync_utilisateurs
