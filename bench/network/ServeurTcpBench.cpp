// Connections through the server component on 127.0.0.1, all on the main loop: a peer
// connects, sends its 306-byte host record, reads the server's answer and closes, and
// the server drops the record; beside a bare connect, accept and close of the same
// non-blocking sockets. Each connection leaves a socket in TIME_WAIT on the connecting
// side for 60 s: runs made back to back slow connect down as these pile up, the second
// benchmark of a run more than the first.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QtEndian>
#include <functional>

#include "network/tcp/CommunicationTcpServeur.h"
#include "support/BoucleEvenements.h"

using namespace orv;

namespace {

// The packet of CM_ENVOYER_HOST with a client record.
QByteArray PaquetHostServeurTcpBanc() {
    TypeEnvoiHostClient host;
    host.GenreProcess = GP_Client;
    host.Host = TypeChaineCourte31Ansi::DepuisChaine(u"poste-banc");
    const QByteArray record = host.Octets();
    const QByteArray message =
        ConstruireMessageOrdre({0, GE_Unique}, CM_ENVOYER_HOST,
                               reinterpret_cast<const uint8_t*>(record.constData()), uint32_t(record.size()));
    QByteArray paquet;
    TCommunicationIp::ConstruirePaquet(reinterpret_cast<const uint8_t*>(message.constData()), message.size(),
                                       paquet);
    return paquet;
}

void BM_ServeurTcp_AccepterHostFermer(benchmark::State& state) {
    test::AssurerApplication();
    TCommunicationTcpServeur serveur;
    serveur.AdresseLocale = QStringLiteral("127.0.0.1");
    serveur.PortLocal = QStringLiteral("0");
    if (!serveur.Activer(true)) {
        state.SkipWithError("activation");
        return;
    }
    const uint16_t port = serveur.PortEcoute();
    const QByteArray paquet = PaquetHostServeurTcpBanc();
    QByteArray tampon(4096, '\0');
    for (auto _ : state) {
        platform::SocketTcp poste;
        QByteArray recu;
        poste.OnConnecte = [&] {
            int code = 0;
            poste.Envoyer(paquet.constData(), paquet.size(), code);
        };
        poste.OnLecture = [&] {
            int code = 0;
            int64_t n;
            while ((n = poste.Recevoir(tampon.data(), tampon.size(), code)) > 0)
                recu.append(tampon.constData(), n);
        };
        int code = 0;
        poste.Connecter(QStringLiteral("127.0.0.1"), port, code);
        // The whole answer: a packet head, then as many bytes as it declares.
        test::AttendreSansDelai([&] {
            return recu.size() >= 6 && recu.size() >= 6 + qFromLittleEndian<int32_t>(recu.constData() + 2);
        });
        poste.Fermer();
        test::AttendreSansDelai([&] { return serveur.ClientsConnectes().Nombre() == 0; });
    }
    serveur.Desactiver(0, true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServeurTcp_AccepterHostFermer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ServeurTcp_AccepterHostFermer_Baseline(benchmark::State& state) {
    test::AssurerApplication();
    platform::ServeurTcp ecoute;
    int code = 0;
    if (!ecoute.Ecouter(QStringLiteral("127.0.0.1"), 0, code)) {
        state.SkipWithError("listen");
        return;
    }
    std::unique_ptr<platform::SocketTcp> accepte;
    ecoute.OnAcceptation = [&](std::unique_ptr<platform::SocketTcp> s) { accepte = std::move(s); };
    for (auto _ : state) {
        platform::SocketTcp poste;
        bool connecte = false;
        poste.OnConnecte = [&] { connecte = true; };
        poste.Connecter(QStringLiteral("127.0.0.1"), ecoute.PortEcoute(), code);
        test::AttendreSansDelai([&] { return connecte && accepte; });
        poste.Fermer();
        accepte.reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServeurTcp_AccepterHostFermer_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
