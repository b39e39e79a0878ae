// 50 MB through one loopback connection on the main loop: the transport's sends (writes
// of at most 1024 bytes, the rest queued and flushed on write-ready), beside the same
// non-blocking sockets written 64 KB at a time, and beside a blocking socketpair copy of
// the same bytes (a writer thread, the reader here).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

#include "network/tcp/CommunicationTcp.h"

using namespace orv;

namespace {

// A whole number of packets: 52,428,800 / 65,536 = 800. The send loops count in packets and the
// reader waits for this exact total, so a size that is not a multiple would leave extra bytes for
// the next iteration.
constexpr int64_t cTailleTransportBanc = 50 << 20;
constexpr int64_t cPaquetTransportBanc = 64 << 10;

// The sockets report through Qt's event loop, which needs an application object. QCoreApplication
// keeps references to argc and argv, hence the statics; the object is left alive until the process
// ends, and later calls find it and return.
void AssurerApplicationTransportBanc() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char nom[] = "bench_network";
    static char* argv[] = {nom, nullptr};
    new QCoreApplication(argc, argv);
}

// One link, as the client component holds it.
class TLienTransportBanc : public TCommunicationTcp {
public:
    TLienTransportBanc() {
        CreerSocket();
        Activer(true);
    }
    ~TLienTransportBanc() override { Desactiver(0, true); }
    // Takes over a socket that is already connected. BrancherSocket comes after the move, since
    // the callbacks must lead back to the socket that Connexion now owns.
    void Adopter(std::unique_ptr<platform::SocketTcp> s) {
        Connexion.Socket = std::move(s);
        BrancherSocket(*Connexion.Socket);
    }
    QString PortUtilise() const override { return QStringLiteral("0"); }
    // With a single connection, the lookup is a comparison; a socket other than the adopted one
    // gets null.
    TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* s) override {
        return Connexion.Socket.get() == s ? &Connexion : nullptr;
    }
    // Reading is always allowed, and the overrides below give neutral answers: the benchmark
    // pushes raw bytes and sends no orders that would need a destination.
    bool AutoriserLecture(uint32_t, const QString&, int32_t) override { return true; }
    bool ChangerTraitementLongClient(uint8_t, int32_t) override { return false; }
    bool ChangerTraitementLongGlobal(uint8_t) override { return false; }
    uint8_t GenreClient() const override { return GP_Client; }
    TypeInfosEchange DestinationTraitementLongGlobal(int32_t) const override { return {}; }
    TypeInfosEchange DestinationDiffusion() const override { return {}; }
    TypeInfosEchange DestinationPrincipale() const override { return {}; }
    TypeInfosEchange DestinationConnexion(int32_t) const override { return {}; }

    // Owns the adopted socket and holds the emission buffer that the benchmark watches to pace its
    // sends.
    TConnexionTcp Connexion;
};

// A connected pair on 127.0.0.1; the accepting end counts and drops what it reads.
struct TPaireTransportBanc {
    TPaireTransportBanc() {
        AssurerApplicationTransportBanc();
        int code = 0;
        // Port 0 lets the system pick a free port, which PortEcoute gives back for the connection
        // below.
        Ecoute.Ecouter(QStringLiteral("127.0.0.1"), 0, code);
        Ecoute.OnAcceptation = [this](std::unique_ptr<platform::SocketTcp> s) { Lecteur = std::move(s); };
        Ecrivain = std::make_unique<platform::SocketTcp>();
        // Connecting and accepting are reported separately by the event loop, in no fixed order,
        // so the wait needs both: the writer's flag and the socket handed to Lecteur.
        bool connecte = false;
        Ecrivain->OnConnecte = [&] { connecte = true; };
        Ecrivain->Connecter(QStringLiteral("127.0.0.1"), Ecoute.PortEcoute(), code);
        while (!connecte || !Lecteur) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Installed once Lecteur exists. It reads until the socket has nothing left, so one
        // notification may cover several packets.
        Lecteur->OnLecture = [this] {
            int c = 0;
            int64_t n;
            while ((n = Lecteur->Recevoir(Tampon.data(), Tampon.size(), c)) > 0) Recu += n;
        };
    }
    void AttendreRecu(int64_t total) {
        while (Recu < total) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    platform::ServeurTcp Ecoute;
    std::unique_ptr<platform::SocketTcp> Ecrivain;
    std::unique_ptr<platform::SocketTcp> Lecteur;
    QByteArray Tampon = QByteArray(256 << 10, '\0');
    // Never reset, it grows across iterations; the benchmarks therefore note its value at the
    // start of each one and wait for that value plus the total.
    int64_t Recu = 0;
};

void BM_Transport_Loopback50Mo(benchmark::State& state) {
    TPaireTransportBanc paire;
    TLienTransportBanc lien;
    // The pair keeps only its reading end from here on; the link owns the writer and closes it
    // when it is deactivated.
    lien.Adopter(std::move(paire.Ecrivain));
    platform::SocketTcp* socket = lien.Connexion.Socket.get();
    const QByteArray paquet(cPaquetTransportBanc, 'p');
    for (auto _ : state) {
        const int64_t debut = paire.Recu;
        for (int64_t envoye = 0; envoye < cTailleTransportBanc; envoye += paquet.size()) {
            // Packets queue behind what the socket did not take; the loop flushes them.
            while (!lien.Connexion.BufferEmission->EstVide())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            lien.EnvoyerDonnees(socket, paquet.constData(), paquet.size());
        }
        // The time includes delivery: an iteration ends when the reader has counted the last byte,
        // not when the kernel has accepted it.
        paire.AttendreRecu(debut + cTailleTransportBanc);
    }
    state.SetBytesProcessed(state.iterations() * cTailleTransportBanc);
}
BENCHMARK(BM_Transport_Loopback50Mo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Transport_Loopback50Mo_Ecritures64K(benchmark::State& state) {
    TPaireTransportBanc paire;
    platform::SocketTcp& socket = *paire.Ecrivain;
    bool inscriptible = false;
    socket.OnEcriture = [&] { inscriptible = true; };
    const QByteArray paquet(cPaquetTransportBanc, 'p');
    for (auto _ : state) {
        const int64_t debut = paire.Recu;
        // The counter advances by what the socket really took, so there is no step in the loop
        // header. A retry starts again at the beginning of the packet, which is harmless because
        // its bytes are all alike.
        for (int64_t envoye = 0; envoye < cTailleTransportBanc;) {
            int code = 0;
            const int64_t demande = std::min<int64_t>(paquet.size(), cTailleTransportBanc - envoye);
            const int64_t n = socket.Envoyer(paquet.constData(), demande, code);
            if (n < 0) break;
            envoye += n;
            if (n < demande) {
                // Cleared after the short write and before waiting. The callback runs only inside
                // processEvents, on this same thread, so no notification can slip in between and
                // be lost.
                inscriptible = false;
                while (!inscriptible) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        }
        paire.AttendreRecu(debut + cTailleTransportBanc);
    }
    state.SetBytesProcessed(state.iterations() * cTailleTransportBanc);
}
BENCHMARK(BM_Transport_Loopback50Mo_Ecritures64K)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Transport_Loopback50Mo_Baseline(benchmark::State& state) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    const QByteArray paquet(cPaquetTransportBanc, 'p');
    QByteArray tampon(256 << 10, '\0');
    for (auto _ : state) {
        // Both ends block, so one thread could not do both jobs: it would hang in write as soon as
        // the socket's buffer filled with nobody reading.
        std::thread ecrivain([&] {
            for (int64_t envoye = 0; envoye < cTailleTransportBanc;) {
                const ssize_t n = ::write(fds[0], paquet.constData(), size_t(paquet.size()));
                if (n <= 0) return;
                envoye += n;
            }
        });
        for (int64_t recu = 0; recu < cTailleTransportBanc;) {
            const ssize_t n = ::read(fds[1], tampon.data(), size_t(tampon.size()));
            if (n <= 0) break;
            recu += n;
        }
        // The thread uses this function's locals by reference and must be finished before the next
        // iteration starts another writer on the same descriptor.
        ecrivain.join();
    }
    ::close(fds[0]);
    ::close(fds[1]);
    state.SetBytesProcessed(state.iterations() * cTailleTransportBanc);
}
BENCHMARK(BM_Transport_Loopback50Mo_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
