// The data server and the controller's stand-in on loopback: the whole login of the data
// server's link (identification, authentication, login, fetch of a 5,000-user base)
// beside the same bytes exchanged raw; and a small synchronous request of a logged-in
// client through the data server, ciphered, beside the same request with both
// directions left clear.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <utility>
#include <vector>

#include "bench/IterationsFigures.h"
#include "network/invocation/OrdresAutoTest.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/BoucleLocaleTcp.h"

using namespace orv;
using namespace orv::test;

namespace {

constexpr int cUtilisateursLoginBanc = orv::bench::TailleFigures(5000, 100);
constexpr int64_t cEnteteTrameBanc = 15;  // every frame's header

// The stand-in's users base grown to 5,000 users, in one transaction (it saves its file
// on every change).
void RemplirBaseControleurBanc(TControleurEssai& AControleur) {
    AControleur.AppliquerChangements([](TChangementsBaseUtilisateursEssai& c) {
        for (int i = 0; i < cUtilisateursLoginBanc; ++i) {
            TypeUtilisateur u;
            c.Base.Utilisateurs()->InitialiserArticle(&u);
            u.GenreUtilisateur = GU_Standard;
            u.Nom = QStringLiteral("Utilisateur %1").arg(i);
            u.LoginUtilisateur.DepuisChaine(QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0')));
            u.MotDePasse.SetValeur(QStringLiteral("secret"));
            c.Ajouter(*c.Base.Utilisateurs(), u);
        }
    });
}

void BM_ServeurDonnees_LoginComplet(benchmark::State& state) {
    TBancServeurDonnees banc(false);
    RemplirBaseControleurBanc(*banc.Controleur);
    for (auto _ : state) {
        if (!banc.ConnecterPartenaire()) {
            state.SkipWithError("login");
            return;
        }
        state.PauseTiming();
        if (banc.BaseServeur->GetBaseXi()->Utilisateurs()->NombreArticles() < cUtilisateursLoginBanc)
            state.SkipWithError("users base not fetched");
        banc.Partenaire->FermerCommunications(0, cCommunicationTcp, true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServeurDonnees_LoginComplet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exchanges of that login as (request, answer) sizes, frame headers included: the
// number, the host records, identification, authentication, login, the base fetch.
std::vector<std::pair<int64_t, int64_t>> EchangesLoginBanc(TControleurEssai& AControleur) {
    TCommandeRecupererBaseUtilisateurs commande;
    const int64_t requete = EcrireRequeteOrdre(commande).size();
    AControleur.Gestion().EcrireFlux(commande.Flux(), false);
    const int64_t reponse = EcrireReponseOrdre(commande).size();
    const auto trame = [](int64_t n) { return cEnteteTrameBanc + n; };
    return {{trame(0), trame(16)},   {trame(306), trame(402)}, {trame(33), trame(114)},
            {trame(64), trame(304)}, {trame(8), trame(2)},     {trame(requete), trame(reponse)}};
}

// A loopback TCP connection whose far end answers each request of the list with its answer.
struct TEchangesBrutsServeurDonnees {
    int Client = -1;
    std::thread Echo;
    explicit TEchangesBrutsServeurDonnees(std::vector<std::pair<int64_t, int64_t>> AEchanges) {
        const TConnexionBoucleLocale c = OuvrirConnexionBoucleLocale();
        Client = c.Client;
        Echo = std::thread([serveur = c.Serveur, echanges = std::move(AEchanges)] {
            std::vector<char> tampon;
            for (;;)
                for (const auto& [aller, retour] : echanges) {
                    tampon.resize(size_t(std::max(aller, retour)));
                    if (!RecevoirBoucleLocale(serveur, tampon.data(), aller) ||
                        !EnvoyerBoucleLocale(serveur, tampon.data(), retour)) {
                        close(serveur);
                        return;
                    }
                }
        });
    }
    ~TEchangesBrutsServeurDonnees() {
        shutdown(Client, SHUT_RDWR);
        close(Client);
        Echo.join();
    }
};

void BM_ServeurDonnees_LoginComplet_Baseline(benchmark::State& state) {
    std::vector<std::pair<int64_t, int64_t>> echanges;
    {
        TBancServeurDonnees banc(false);
        RemplirBaseControleurBanc(*banc.Controleur);
        echanges = EchangesLoginBanc(*banc.Controleur);
    }
    TEchangesBrutsServeurDonnees brut(echanges);
    std::vector<char> tampon;
    for (auto _ : state)
        for (const auto& [aller, retour] : echanges) {
            tampon.resize(size_t(std::max(aller, retour)));
            EnvoyerBoucleLocale(brut.Client, tampon.data(), aller);
            RecevoirBoucleLocale(brut.Client, tampon.data(), retour);
        }
    state.counters["octets"] = double(echanges.back().second);
}
BENCHMARK(BM_ServeurDonnees_LoginComplet_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void AppelServeurDonnees(benchmark::State& state, bool AChiffre) {
    DeclarerOrdresAutoTest();
    // The server end refuses requests on clear links: the baseline's asks for them.
    TBancServeurDonnees banc(true, !AChiffre);
    TClientEssai client(banc.Serveur->PortEcoute());
    if (!banc.Pret() || !client.Connecter() ||
        client.Loguer(QString::fromUtf16(LoginModificationEssai),
                      QString::fromUtf16(MotDePasseModificationEssai)) !=
            std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk))) {
        state.SkipWithError("banc");
        return;
    }
    if (!AChiffre) {
        // Same exchange, both ends back to clear frames.
        client.Kx().CommunicationTcpClient().SetInfosFluxDonnees(0, TypeInfosFluxDonnees());
        banc.Serveur->CommunicationTcpServeur().SetInfosFluxDonnees(client.Kx().IdentConnexion(),
                                                                    TypeInfosFluxDonnees());
    }
    for (auto _ : state) {
        TPremierOrdre ordre(client.Interlocuteur());
        ordre.SetIdentificateur(1);
        ordre.Executer(TComportementSynchrone::Classe(), 0);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ServeurDonnees_AppelChiffre(benchmark::State& state) {
    AppelServeurDonnees(state, true);
}
void BM_ServeurDonnees_AppelChiffre_Baseline(benchmark::State& state) {
    AppelServeurDonnees(state, false);
}
BENCHMARK(BM_ServeurDonnees_AppelChiffre)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServeurDonnees_AppelChiffre_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
