// The users base of 5,000 users (with 40 groups, 4 plannings, 5,000 assignments and
// 1,000 online accounts) written as the stream that carries it from the controller, then
// read back into a live users base as the server does after a login; beside copying
// the same bytes there and back with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/IterationsFigures.h"
#include "network/users/GestionNetBaseUtilisateurs.h"

using namespace orv;

namespace orv::bench_flux_utilisateurs {

// Measures writing a users base to a memory stream and reading it back into another base, with
// plain memory copies of the same bytes for scale. One source base is filled on first use and
// shared by the benchmarks, which only write from it. Those that read make their own target before
// the loop and keep it across passes, so from the second pass on the stream is merged into a base
// that already holds its records.
constexpr int kUtilisateurs = orv::bench::TailleFigures(5000, 100);

std::unique_ptr<TGestionBaseUtilisateurs> Gestionnaire() {
    auto g = std::make_unique<TGestionBaseUtilisateurs>(
        InstanciateurBaseUtilisateursStandard(u"Banc"_qs, nullptr));
    // Done here so that callers can use GetBaseXi on the returned manager at once.
    g->Instancier();
    return g;
}

// Plannings, accounts and groups are added first, because users and assignments store the numbers
// that those insertions return.
std::unique_ptr<TGestionBaseUtilisateurs> Source() {
    auto g = Gestionnaire();
    TBaseXiUtilisateurs& b = *g->GetBaseXi();
    std::vector<uint32_t> profils, groupes, comptes;
    for (int p = 0; p < 4; ++p) {
        TypeProfilServeur r;
        b.ProfilsServeur()->InitialiserArticle(&r);
        r.Nom = QStringLiteral("Planning %1").arg(p);
        r.PortTcpEcoute = QString::number(9000 + p);
        profils.push_back(b.ProfilsServeur()->AjouterArticle(r));
    }
    for (int c = 0; c < orv::bench::TailleFigures(1000, 20); ++c) {
        TypeVilmoth r;
        b.Vilmoth()->InitialiserArticle(&r);
        r.Email = QStringLiteral("compte%1@ecole.fr").arg(c);
        comptes.push_back(b.Vilmoth()->AjouterArticle(r));
    }
    for (int i = 0; i < 40; ++i) {
        TypeGroupeUtilisateurs r;
        b.Groupes()->InitialiserArticle(&r);
        r.Nom = QStringLiteral("Profil %1").arg(i);
        // Groups whose index is a multiple of 3 only consult: 0, 3, up to 39, so 14 of the 40; the
        // other 26 may modify.
        r.Autorisations = i % 3 ? GA_Modif : GA_Consult;
        r.Droits = QByteArray(32, char(i));
        groupes.push_back(b.Groupes()->AjouterArticle(r));
    }
    for (int u = 0; u < kUtilisateurs; ++u) {
        TypeUtilisateur r;
        b.Utilisateurs()->InitialiserArticle(&r);
        r.Nom = QStringLiteral("Nom%1").arg(u);
        r.Prenom = QStringLiteral("Prenom%1").arg(u);
        r.Email = QStringLiteral("u%1@ecole.fr").arg(u);
        r.GenreUtilisateur = GU_Standard;
        r.LoginUtilisateur.DepuisChaine(QStringLiteral("u%1").arg(u));
        r.MotDePasse.SetValeur(QStringLiteral("mdp%1").arg(u));
        // One user in five has an online account: user 0 takes account 0, user 5 account 1, user
        // 4,995 account 999. There must be at least a fifth as many accounts as users, so both
        // sizes change together.
        r.NumeroVilmoth = u % 5 == 0 ? comptes[size_t(u / 5)] : 0;
        const uint32_t n = b.Utilisateurs()->AjouterArticle(r);
        TypeAffectationUtilisateur a;
        b.Affectations()->InitialiserArticle(&a);
        a.NumeroUtilisateur = n;
        a.NumeroProfilServeur = profils[size_t(u % 4)];
        // User 41 gets planning 1 and group 1. As 4 divides 40, a given group is met in one
        // planning only.
        a.NumeroGroupeUtilisateurs = groupes[size_t(u % 40)];
        b.Affectations()->AjouterArticle(a);
    }
    return g;
}

TGestionBaseUtilisateurs& SourcePartagee() {
    static const std::unique_ptr<TGestionBaseUtilisateurs> source = Source();
    return *source;
}

void BM_BaseUtilisateursFlux_EcrireLire(benchmark::State& state) {
    TGestionBaseUtilisateurs& source = SourcePartagee();
    auto cible = Gestionnaire();
    int64_t taille = 0;
    for (auto _ : state) {
        // A new stream on each pass keeps Size() equal to the bytes of a single writing.
        TMemoryStream flux;
        source.EcrireFlux(flux, false);
        taille = flux.Size();
        cible->LireFlux(flux, false);
    }
    // Each user has exactly one assignment, so the counts must match; a higher count would mean
    // that repeated reads had added duplicates.
    if (cible->GetBaseXi()->Affectations()->NombreArticles() != kUtilisateurs)
        state.SkipWithError("base read back incomplete");
    // Doubled because the bytes travel once each way, as in the baseline.
    state.SetBytesProcessed(state.iterations() * taille * 2);
    state.counters["octets"] = double(taille);
}
BENCHMARK(BM_BaseUtilisateursFlux_EcrireLire)->Unit(benchmark::kMillisecond);

// The two halves apart: the stream written, and the stream read back (into a temporary
// base, then merged into the live one, whose login index dominates).
void BM_BaseUtilisateursFlux_Ecrire(benchmark::State& state) {
    TGestionBaseUtilisateurs& source = SourcePartagee();
    for (auto _ : state) {
        TMemoryStream flux;
        source.EcrireFlux(flux, false);
        benchmark::DoNotOptimize(flux.Memory());
    }
}
BENCHMARK(BM_BaseUtilisateursFlux_Ecrire)->Unit(benchmark::kMillisecond);

void BM_BaseUtilisateursFlux_Lire(benchmark::State& state) {
    TMemoryStream flux;
    SourcePartagee().EcrireFlux(flux, false);
    auto cible = Gestionnaire();
    // The same stream serves each pass with no rewind here, so the loop relies on LireFlux to
    // start from its beginning.
    for (auto _ : state) cible->LireFlux(flux, false);
}
BENCHMARK(BM_BaseUtilisateursFlux_Lire)->Unit(benchmark::kMillisecond);

void BM_BaseUtilisateursFlux_EcrireLire_Baseline(benchmark::State& state) {
    TMemoryStream flux;
    SourcePartagee().EcrireFlux(flux, false);
    const QByteArray octets(static_cast<const char*>(flux.Memory()), int(flux.Size()));
    QByteArray aller(octets.size(), Qt::Uninitialized), retour(octets.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(aller.data(), octets.constData(), size_t(octets.size()));
        // Makes the compiler treat the first copy as observed, so it cannot merge or drop it
        // before the second.
        benchmark::ClobberMemory();
        std::memcpy(retour.data(), aller.constData(), size_t(aller.size()));
        benchmark::DoNotOptimize(retour.data());
    }
    state.SetBytesProcessed(state.iterations() * octets.size() * 2);
    state.counters["octets"] = double(octets.size());
}
BENCHMARK(BM_BaseUtilisateursFlux_EcrireLire_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_flux_utilisateurs
