// A peer the blacklist refuses, on 127.0.0.1 through the server component: it connects
// and the server closes at once, before any record or byte; beside a bare listener that
// accepts and closes the same way. Refusing must cost the server no more than a
// connection does. Each connection leaves a socket in TIME_WAIT on the connecting side
// for 60 s, so runs made back to back slow down as they pile up.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <functional>

#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "support/BoucleEvenements.h"

using namespace orv;

namespace {

// Connects to the port and waits until the other side has closed.
void ConnecterJusquALaFermetureRefusBanc(uint16_t APort) {
    platform::SocketTcp poste;
    bool ferme = false;
    char tampon[64];
    poste.OnLecture = [&] {
        int code = 0;
        while (poste.Recevoir(tampon, sizeof tampon, code) > 0) {
        }
    };
    poste.OnDeconnecte = [&] { ferme = true; };
    int code = 0;
    poste.Connecter(QStringLiteral("127.0.0.1"), APort, code);
    test::AttendreSansDelai([&] { return ferme; });
    poste.Fermer();
}

void BM_RefusListeNoire_ConnecterFermer(benchmark::State& state) {
    test::AssurerApplication();
    // 127.0.0.1 blacklisted for good: the clock stands still, so it is never released.
    TClassBlackListageClientServeur liste;
    liste.SetHorloge([] { return EncodeDate(2026, 12, 15); });
    const QString evenement = QString::fromUtf16(cEvenementEchangeDonnees);
    liste.DeclarerEvenement(evenement, false, true, 500, 0);
    liste.SetLimiteBlackListage(EntiteIP, 300);
    liste.EnregistrerResultatEvenement(evenement, QStringLiteral("127.0.0.1"), {}, true, {});
    TDateTime delai = 0;
    if (liste.AutoriserEvenement(QStringLiteral("127.0.0.1"), {}, delai)) {
        state.SkipWithError("127.0.0.1 is not refused");
        return;
    }
    TCommunicationTcpServeur serveur;
    serveur.BlackListage = &liste;
    serveur.AdresseLocale = QStringLiteral("127.0.0.1");
    serveur.PortLocal = QStringLiteral("0");
    if (!serveur.Activer(true)) {
        state.SkipWithError("activation");
        return;
    }
    const uint16_t port = serveur.PortEcoute();
    for (auto _ : state) ConnecterJusquALaFermetureRefusBanc(port);
    if (serveur.ClientsConnectes().Nombre() != 0) state.SkipWithError("a refused peer got a record");
    serveur.Desactiver(0, true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefusListeNoire_ConnecterFermer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RefusListeNoire_ConnecterFermer_Baseline(benchmark::State& state) {
    test::AssurerApplication();
    platform::ServeurTcp ecoute;
    int code = 0;
    if (!ecoute.Ecouter(QStringLiteral("127.0.0.1"), 0, code)) {
        state.SkipWithError("listen");
        return;
    }
    // Accepted and closed at once, as the refusal does.
    ecoute.OnAcceptation = [](std::unique_ptr<platform::SocketTcp>) {};
    for (auto _ : state) ConnecterJusquALaFermetureRefusBanc(ecoute.PortEcoute());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefusListeNoire_ConnecterFermer_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
