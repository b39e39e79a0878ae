// The users tab's figures: the users list's refresh after a change order (its display table
// rebuilt in login order and the list given its row count), beside sorting the same display
// texts alone; and the merge of the controller's users base into the server's copy when
// logins were swapped, beside the same merge when as many rows changed without a swap.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <algorithm>
#include <memory>

#include "admin/users/FicheListeUtilisateurs.h"
#include "bench/IterationsFigures.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "support/ApplicationKitBanc.h"
#include "support/BaseUtilisateursFactice.h"

namespace orv {
namespace {

constexpr int cUtilisateursBench = bench::TailleFigures(5000, 50);
constexpr int cPlanningsBench = bench::TailleFigures(100, 4);
constexpr int cEchangesBench = bench::TailleFigures(100, 4);

QString LoginBench(int i) {
    // Spread over the alphabet, so that the login order is not the creation order.
    return QStringLiteral("U%1_%2").arg((i * 7919) % cUtilisateursBench, 5, 10, QChar(u'0')).arg(i);
}

// A users base of that size: its users, plannings and each user assigned to one of them.
void RemplirBaseBench(test::TBaseUtilisateursEssai& ABase, std::vector<uint32_t>& AUtilisateurs) {
    std::vector<uint32_t> profils;
    for (int p = 0; p < cPlanningsBench; ++p)
        profils.push_back(ABase.Profil(QStringLiteral("Planning %1").arg(p), QString::number(49500 + p)));
    const uint32_t groupe = ABase.Groupes().ChercherParNom(QStringLiteral("Modification"));
    for (int i = 0; i < cUtilisateursBench; ++i) {
        const uint32_t u = ABase.Utilisateur(LoginBench(i));
        ABase.Affecter(u, profils[size_t(i) % profils.size()], groupe);
        AUtilisateurs.push_back(u);
    }
}

// The users list over a registered base of the figures' size.
// The users list over a registered base of the figures' size; the registration goes with it.
struct TListeBench {
    TListeBench() {
        test::ApplicationKitBanc();
        RemplirBaseBench(Base, Utilisateurs);
        Base.Enregistrer(0);
        Fiche = std::make_unique<TFicheListeUtilisateurs>();
        Fiche->resize(900, 600);
    }
    ~TListeBench() {
        Fiche.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IPlanningEnService::IID);
    }
    test::TBaseUtilisateursEssai Base;
    std::vector<uint32_t> Utilisateurs;
    std::unique_ptr<TFicheListeUtilisateurs> Fiche;
};

void BM_ListeUtilisateurs_Actualiser(benchmark::State& AState) {
    TListeBench b;
    TXiUtilisateur& table = b.Base.Utilisateurs();
    int i = 0;
    for (auto _ : AState) {
        // A change order: one user's e-mail changes in the copy, then its listeners hear it
        // (the list among them), as the order's arrival does.
        const uint32_t u = b.Utilisateurs[size_t(i++) % b.Utilisateurs.size()];
        TypeUtilisateur r;
        table.LireArticle(u, r);
        r.Email = QStringLiteral("u%1@ecole.fr").arg(i);
        table.ModifierArticle(u, r);
        TypeNotifierChangementUtilisateurs().Notifier(&table, cGenreModificationModification,
                                                      table.IdentParNumero(u));
    }
    AState.counters["lignes"] = b.Fiche->Modele().NombreLignes();
}
BENCHMARK(BM_ListeUtilisateurs_Actualiser)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(200));

void BM_ListeUtilisateurs_Actualiser_Baseline(benchmark::State& AState) {
    TListeBench b;
    // The texts the list shows in its first column, in the table's order.
    QStringList textes;
    for (uint32_t u : b.Utilisateurs) textes << b.Base.Utilisateurs().LireLogin(u).VersChaine();
    for (auto _ : AState) {
        QStringList tries = textes;
        tries.detach();
        std::sort(tries.begin(), tries.end());
        benchmark::DoNotOptimize(tries.data());
    }
    AState.counters["lignes"] = double(textes.size());
}
BENCHMARK(BM_ListeUtilisateurs_Actualiser_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(200));

// Two copies of the controller's base, B made from A by changing cEchangesBench pairs of
// users: their logins swapped (AEchange), or their e-mails changed. The server's copy is
// merged from each in turn, so that every merge meets the same changes.
struct TSyncBench {
    explicit TSyncBench(bool AEchange) : Locale(false) {
        std::vector<uint32_t> a, b;
        RemplirBaseBench(A, a);
        RemplirBaseBench(B, b);
        for (int k = 0; k < cEchangesBench; ++k) {
            const uint32_t u1 = b[size_t(2 * k)], u2 = b[size_t(2 * k + 1)];
            TypeUtilisateur r1, r2;
            B.Utilisateurs().LireArticle(u1, r1);
            B.Utilisateurs().LireArticle(u2, r2);
            if (AEchange) {
                std::swap(r1.LoginUtilisateur, r2.LoginUtilisateur);
                TypeUtilisateur cote = r1;
                cote.LoginUtilisateur.DepuisChaine(u"DE_COTE");
                B.Utilisateurs().ModifierArticle(u1, cote);
                B.Utilisateurs().ModifierArticle(u2, r2);
            } else {
                r1.Email = QStringLiteral("a%1@ecole.fr").arg(k);
                r2.Email = QStringLiteral("b%1@ecole.fr").arg(k);
                B.Utilisateurs().ModifierArticle(u2, r2);
            }
            B.Utilisateurs().ModifierArticle(u1, r1);
        }
        SynchroniserBaseUtilisateurs(*Locale.Base, *A.Base);
    }
    test::TBaseUtilisateursEssai A, B, Locale;
};

void SynchroniserEnAlternance(benchmark::State& AState, bool AEchange) {
    TSyncBench s(AEchange);
    bool versB = true;
    for (auto _ : AState) {
        SynchroniserBaseUtilisateurs(*s.Locale.Base, versB ? *s.B.Base : *s.A.Base);
        versB = !versB;
    }
    const int attendus = s.A.Utilisateurs().NombreArticles();
    if (s.Locale.Utilisateurs().NombreArticles() != attendus)
        AState.SkipWithError("users were lost in the merge");
    AState.counters["utilisateurs"] = attendus;
}

void BM_SynchroniserUtilisateurs_LoginsEchanges(benchmark::State& AState) {
    SynchroniserEnAlternance(AState, true);
}
BENCHMARK(BM_SynchroniserUtilisateurs_LoginsEchanges)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(40));

void BM_SynchroniserUtilisateurs_LoginsEchanges_Baseline(benchmark::State& AState) {
    SynchroniserEnAlternance(AState, false);
}
BENCHMARK(BM_SynchroniserUtilisateurs_LoginsEchanges_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(40));

}  // namespace
}  // namespace orv
