// A small synchronous request of a logged-in client through the data server, logged
// into the controller's stand-in on loopback: ciphered, beside the same request with
// both directions left clear.
#include <benchmark/benchmark.h>

#include "network/services/OrdresAutoTest.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"

using namespace orv;
using namespace orv::test;

namespace {

void AppelServeurDonnees(benchmark::State& state, bool AChiffre) {
    DeclarerOrdresAutoTest();
    TBancServeurDonnees banc;
    TClientEssai client(banc.Serveur->PortEcoute());
    if (!banc.Pret() || !client.Connecter() ||
        client.Loguer(QString::fromUtf16(LoginModificationEssai), QString::fromUtf16(MotDePasseModificationEssai)) !=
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
