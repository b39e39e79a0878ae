// Remote calls between a client end and a server end on loopback, on one main loop:
// a small synchronous call (one integer in, one out) and a call with a 1 MB parameter,
// each beside a raw ping-pong of the same bytes over a loopback TCP socket (an echo
// thread answers); the server's throughput with 8 clients calling at once; and the
// marshalling of one call (request and answer written and read, no socket) beside memcpy
// of the same bytes.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QtEndian>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "bench/IterationsFigures.h"
#include "foundation/runtime/Extensions.h"
#include "network/ends/KxExtremites.h"
#include "network/invocation/InvocationServices.h"
#include "support/BoucleEvenements.h"
#include "support/BoucleLocaleTcp.h"
#include "support/KxServeurPipelineEssai.h"
#include "support/LiaisonInvocationEssai.h"

using namespace orv;
using orv::test::EnvoyerBoucleLocale;
using orv::test::OuvrirConnexionBoucleLocale;
using orv::test::RecevoirBoucleLocale;
using orv::test::TConnexionBoucleLocale;

namespace orv {
struct IServiceBancInvocation : virtual IInterface {
    ORV_INTERFACE_ID("{5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1E10}");
    virtual int32_t Incrementer(int32_t a) = 0;
    virtual int32_t Longueur(const QByteArray& octets) = 0;
};
ORV_INTERFACE(IServiceBancInvocation, nullptr, ORV_METHODE(Incrementer, "A"),
              ORV_METHODE(Longueur, "Octets"));
}  // namespace orv

namespace {

constexpr int32_t cTailleGrosParametreBanc = 1 << 20;

class TServiceBancInvocation : public TServiceInvocable, public virtual IServiceBancInvocation {
    ORV_INTERFACES(TServiceInvocable, IServiceBancInvocation)
public:
    using TServiceInvocable::TServiceInvocable;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceBancInvocation::IID, NouveauProxyGenerique<IServiceBancInvocation>(),
                         0xFFFFFFFFu);
    }
    int32_t Incrementer(int32_t a) override { return a + 1; }
    int32_t Longueur(const QByteArray& octets) override { return int32_t(octets.size()); }
};

// A listener on a free loopback port, and that port.
int EcouteBouclageBanc(uint16_t& port) {
    const int ecoute = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &l);
    listen(ecoute, 1);
    port = ntohs(a.sin_port);
    return ecoute;
}

// A blocking link to a loopback port, without Nagle delay.
int ConnexionBouclageBanc(uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int un = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    return s;
}

// A loopback relay between the client end and the server that keeps the bytes each way,
// so that a real call's frames can be replayed by raw clients. Runs on its own thread
// from Demarrer until destroyed.
struct TRelaisEnregistreurBanc {
    uint16_t Port = 0;  // where the client end connects
    std::thread Fil;
    std::atomic<bool> Fin{false};
    std::mutex Verrou;
    QByteArray VersServeur, VersClient;  // under Verrou
    int Ecoute = -1;

    void Demarrer(uint16_t portServeur) {
        Ecoute = EcouteBouclageBanc(Port);
        Fil = std::thread([this, portServeur] { Relayer(portServeur); });
    }
    ~TRelaisEnregistreurBanc() {
        Fin = true;
        if (Fil.joinable()) Fil.join();
        if (Ecoute >= 0) close(Ecoute);
    }
    QByteArray Copie(const QByteArray& octets) {
        std::lock_guard v(Verrou);
        return octets;
    }

private:
    void Relayer(uint16_t portServeur) {
        pollfd attente{Ecoute, POLLIN, 0};
        int pret = 0;
        while (!Fin && pret <= 0) pret = poll(&attente, 1, 20);
        if (Fin) return;
        const int client = accept(Ecoute, nullptr, nullptr);
        const int serveur = ConnexionBouclageBanc(portServeur);
        char tampon[1 << 16];
        pollfd fds[2] = {{client, POLLIN, 0}, {serveur, POLLIN, 0}};
        while (!Fin) {
            if (poll(fds, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = recv(fds[i].fd, tampon, sizeof tampon, 0);
                if (n <= 0) {
                    Fin = true;
                    break;
                }
                {
                    std::lock_guard v(Verrou);
                    (i == 0 ? VersServeur : VersClient).append(tampon, n);
                }
                EcrireTout(fds[1 - i].fd, tampon, n);
            }
        }
        close(client);
        close(serveur);
    }
    static void EcrireTout(int s, const char* p, int64_t n) {
        while (n > 0) {
            const ssize_t r = send(s, p, size_t(n), MSG_NOSIGNAL);
            if (r <= 0) return;
            p += r, n -= r;
        }
    }
};

struct TBancInvocation {
    test::TKxServeurPipelineEssai Serveur;  // no login: its invocations run in the server's name
    TKxClient Client{nullptr, test::AutorisationTousOrdres()};
    TListeProxiesServicesApplicatifServeur* ListeServeur = new TListeProxiesServicesApplicatifServeur;
    Ref<IInterlocuteur> Interlocuteur;
    TListeProxiesServicesInvocables ListeClient;
    TProxyServiceInvocable* Proxy = nullptr;

    // With a relay, the client end reaches the server through it.
    explicit TBancInvocation(TRelaisEnregistreurBanc* relais = nullptr) {
        test::AssurerApplication();
        CreerServiceInvocable<TServiceBancInvocation>(ListeServeur);
        // One interlocutor number for both ends of the process: the server end serves its
        // list under it, the client end sends through it.
        auto* i = Creer<test::TInterlocuteurLiaisonEssai>(
            78, Client, std::unique_ptr<TListeProxiesServicesInvocables>(ListeServeur));
        Interlocuteur = Ref<IInterlocuteur>(static_cast<IInterlocuteur*>(i));
        Serveur.TenirInterlocuteur(78, Interlocuteur);
        Serveur.OuvrirCommunications(cCommunicationTcp);
        Client.CommunicationTcpClient().AdresseServeur = QStringLiteral("127.0.0.1");
        if (relais) relais->Demarrer(Serveur.PortEcoute());
        Client.DefinirPortTcpServeur(QString::number(relais ? relais->Port : Serveur.PortEcoute()));
        Client.OuvrirCommunications(cCommunicationTcp);
        test::AttendreQue([&] { return Client.IdentConnexion() != 0; });
        ChargerProxiesDistants(ListeClient, CreerInvocateurReseauDefaut(Interlocuteur.get(), 1));
        Proxy =
            dynamic_cast<TProxyServiceInvocable*>(ListeClient.GetProxy(IServiceBancInvocation::IID).get());
    }
    ~TBancInvocation() {
        ListeClient.Vider();
        Client.FermerCommunications(0, 0, true);
        Serveur.FermerCommunications(0, 0, true);
        Serveur.OublierInterlocuteurs();
    }
};

// The order's bytes on the wire, for the baselines to move as many.
int64_t OctetsRequeteBanc(int32_t tailleParametres) {
    DeclarerClassesInvocation();
    TOrdreInvocationService o;
    o.Parametres = QByteArray(tailleParametres, 'x');
    return EcrireRequeteOrdre(o).size();
}
int64_t OctetsReponseBanc() {
    TOrdreInvocationService o;
    o.Resultat = QByteArray(4, 'x');
    return EcrireReponseOrdre(o).size();
}

// A loopback TCP connection whose far end reads `aller` bytes and writes `retour`
// bytes back, as long as the bench runs.
struct TPingPongBanc {
    int Client = -1;
    std::thread Echo;
    TPingPongBanc(int64_t aller, int64_t retour) {
        const TConnexionBoucleLocale c = OuvrirConnexionBoucleLocale();
        Client = c.Client;
        const int serveur = c.Serveur;
        Echo = std::thread([serveur, aller, retour] {
            std::vector<char> tampon(size_t(std::max(aller, retour)));
            for (;;) {
                if (!Lire(serveur, tampon.data(), aller)) break;
                if (!Ecrire(serveur, tampon.data(), retour)) break;
            }
            close(serveur);
        });
    }
    ~TPingPongBanc() {
        shutdown(Client, SHUT_RDWR);
        close(Client);
        Echo.join();
    }
    static bool Lire(int s, char* p, int64_t n) { return RecevoirBoucleLocale(s, p, n); }
    static bool Ecrire(int s, const char* p, int64_t n) { return EnvoyerBoucleLocale(s, p, n); }
};

void BM_InvocationServices_AppelSynchrone(benchmark::State& state) {
    TBancInvocation banc;
    int32_t a = 0;
    for (auto _ : state) a = AppelerDistant<&IServiceBancInvocation::Incrementer>(*banc.Proxy, a);
    if (a != int32_t(state.iterations())) state.SkipWithError("wrong answers");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvocationServices_AppelSynchrone)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InvocationServices_AppelSynchrone_Baseline(benchmark::State& state) {
    const int64_t aller = OctetsRequeteBanc(4), retour = OctetsReponseBanc();
    TPingPongBanc pingPong(aller, retour);
    std::vector<char> tampon(size_t(std::max(aller, retour)), 'x');
    for (auto _ : state) {
        TPingPongBanc::Ecrire(pingPong.Client, tampon.data(), aller);
        TPingPongBanc::Lire(pingPong.Client, tampon.data(), retour);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvocationServices_AppelSynchrone_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InvocationServices_Parametre1Mo(benchmark::State& state) {
    TBancInvocation banc;
    const QByteArray octets(cTailleGrosParametreBanc, 'x');
    for (auto _ : state)
        if (AppelerDistant<&IServiceBancInvocation::Longueur>(*banc.Proxy, octets) !=
            cTailleGrosParametreBanc)
            state.SkipWithError("wrong answer");
    state.SetBytesProcessed(state.iterations() * cTailleGrosParametreBanc);
}
BENCHMARK(BM_InvocationServices_Parametre1Mo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InvocationServices_Parametre1Mo_Baseline(benchmark::State& state) {
    const int64_t aller = OctetsRequeteBanc(cTailleGrosParametreBanc + 4), retour = OctetsReponseBanc();
    TPingPongBanc pingPong(aller, retour);
    std::vector<char> tampon(size_t(aller), 'x');
    for (auto _ : state) {
        TPingPongBanc::Ecrire(pingPong.Client, tampon.data(), aller);
        TPingPongBanc::Lire(pingPong.Client, tampon.data(), retour);
    }
    state.SetBytesProcessed(state.iterations() * cTailleGrosParametreBanc);
}
BENCHMARK(BM_InvocationServices_Parametre1Mo_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- 8 clients calling at once
//
// Interfaced objects count references without atomics and the interlocutors
// belong to the main thread, so client ends cannot run on threads of this process. The
// clients are raw: each replays, on its own loopback link, the request frame of one real
// call recorded through a real client end, and checks every answer against the answer
// that call got. The server end runs alone on the main thread: its one core.

constexpr int cClientsSimultanesBanc = 8;
constexpr int cAppelsParClientBanc = orv::bench::TailleFigures(500, 20);  // per client and iteration

// The inflated message of a clear frame (head: version, format, 32-bit length); empty when
// it is not one.
QByteArray MessageTrameBanc(const char* trame, qsizetype taille) {
    if (taille < cTailleEntetePaquet || uint8_t(trame[0]) != VersionProtocole ||
        uint8_t(trame[1]) != cFormatPaquetClair ||
        qFromLittleEndian<uint32_t>(trame + 2) != uint32_t(taille - cTailleEntetePaquet))
        return {};
    QByteArray z(4, Qt::Uninitialized);
    qToBigEndian<quint32>(1u << 16, z.data());  // qUncompress's size hint
    z.append(trame + cTailleEntetePaquet, taille - cTailleEntetePaquet);
    return qUncompress(z);
}

// The order identifier of a message (0 when it is not one) and its parameters.
uint32_t OrdreMessageBanc(const QByteArray& message, QByteArray& parametres) {
    if (message.size() < cTailleEnteteOrdre ||
        qFromLittleEndian<uint32_t>(message.constData() + cOffsetTailleParametre) !=
            uint32_t(message.size() - cTailleEnteteOrdre))
        return 0;
    parametres = message.mid(cTailleEnteteOrdre);
    return qFromLittleEndian<uint32_t>(message.constData() + cOffsetOrdreID);
}

// The frames of a byte run, whole ones only.
std::vector<QByteArray> TramesBanc(const QByteArray& octets) {
    std::vector<QByteArray> trames;
    qsizetype i = 0;
    while (octets.size() - i >= cTailleEntetePaquet) {
        const qsizetype n = cTailleEntetePaquet + qFromLittleEndian<uint32_t>(octets.constData() + i + 2);
        if (octets.size() - i < n) break;
        trames.push_back(octets.mid(i, n));
        i += n;
    }
    return trames;
}

// One real call, Incrementer(41), as it crossed the relay: the client's request frame and
// the parameters of the server's answer. Empty when the call did not go as one frame each way.
struct TAppelEnregistreBanc {
    QByteArray Requete;
    QByteArray ParametresReponse;
};

TAppelEnregistreBanc EnregistrerAppelBanc(TBancInvocation& banc, TRelaisEnregistreurBanc& relais) {
    const qsizetype aller = relais.Copie(relais.VersServeur).size();
    const qsizetype retour = relais.Copie(relais.VersClient).size();
    if (AppelerDistant<&IServiceBancInvocation::Incrementer>(*banc.Proxy, 41) != 42) return {};
    const std::vector<QByteArray> requetes = TramesBanc(relais.Copie(relais.VersServeur).mid(aller));
    TAppelEnregistreBanc appel;
    QByteArray parametres;
    if (requetes.size() != 1 ||
        OrdreMessageBanc(MessageTrameBanc(requetes[0].constData(), requetes[0].size()), parametres) !=
            CM_ENVOYER_OrdreReseau)
        return {};
    for (const QByteArray& t : TramesBanc(relais.Copie(relais.VersClient).mid(retour)))
        if (OrdreMessageBanc(MessageTrameBanc(t.constData(), t.size()), parametres) ==
            CM_REPONDRE_OrdreReseau)
            appel.ParametresReponse = parametres;
    if (!appel.ParametresReponse.isEmpty()) appel.Requete = requetes[0];
    return appel;
}

// A raw client: a blocking loopback link to the server.
struct TClientBrutBanc {
    int Socket = -1;
    explicit TClientBrutBanc(uint16_t port) {
        Socket = ConnexionBouclageBanc(port);
        timeval delai{5, 0};  // a server that stops answering fails the run rather than hanging it
        setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    }
    ~TClientBrutBanc() { close(Socket); }
    // Sends the request and reads frames until the answer; other orders are passed over.
    bool Appeler(const TAppelEnregistreBanc& appel, std::vector<char>& tampon) {
        if (!TPingPongBanc::Ecrire(Socket, appel.Requete.constData(), appel.Requete.size())) return false;
        for (;;) {
            if (!TPingPongBanc::Lire(Socket, tampon.data(), cTailleEntetePaquet)) return false;
            const int64_t corps = qFromLittleEndian<uint32_t>(tampon.data() + 2);
            if (corps > int64_t(tampon.size()) - cTailleEntetePaquet) return false;
            if (!TPingPongBanc::Lire(Socket, tampon.data() + cTailleEntetePaquet, corps)) return false;
            QByteArray parametres;
            const uint32_t ordre =
                OrdreMessageBanc(MessageTrameBanc(tampon.data(), cTailleEntetePaquet + corps), parametres);
            if (ordre == 0) return false;
            if (ordre == CM_REPONDRE_OrdreReseau) return parametres == appel.ParametresReponse;
        }
    }
};

void BM_InvocationServices_AppelsSimultanes(benchmark::State& state) {
    TRelaisEnregistreurBanc relais;
    TBancInvocation banc(&relais);
    const TAppelEnregistreBanc appel = EnregistrerAppelBanc(banc, relais);
    if (appel.Requete.isEmpty()) {
        state.SkipWithError("the call could not be recorded");
        return;
    }
    QAbstractEventDispatcher* boucle = QAbstractEventDispatcher::instance();
    std::mutex verrou;
    std::condition_variable depart;
    int tour = 0;  // under verrou; -1 ends the threads
    std::atomic<int> finis{0}, erreurs{0};
    std::vector<std::thread> fils;
    for (int i = 0; i < cClientsSimultanesBanc; ++i)
        fils.emplace_back([&, port = banc.Serveur.PortEcoute()] {
            TClientBrutBanc client(port);
            std::vector<char> tampon(1 << 16);
            for (int vu = 0;;) {
                {
                    std::unique_lock v(verrou);
                    depart.wait(v, [&] { return tour != vu; });
                    if (tour < 0) return;
                    vu = tour;
                }
                for (int n = 0; n < cAppelsParClientBanc; ++n)
                    if (!client.Appeler(appel, tampon)) {
                        ++erreurs;
                        break;
                    }
                ++finis;
                boucle->wakeUp();
            }
        });
    // One round: every client makes its calls while this thread serves them.
    auto round = [&] {
        finis = 0;
        {
            std::lock_guard v(verrou);
            ++tour;
        }
        depart.notify_all();
        while (finis < cClientsSimultanesBanc) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    round();  // the links are accepted and warmed up
    for (auto _ : state) round();
    {
        std::lock_guard v(verrou);
        tour = -1;
    }
    depart.notify_all();
    for (auto& f : fils) f.join();
    if (erreurs > 0) state.SkipWithError("a client got a wrong answer or none");
    state.SetItemsProcessed(state.iterations() * cClientsSimultanesBanc * cAppelsParClientBanc);
}
BENCHMARK(BM_InvocationServices_AppelsSimultanes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both sides of one small call without the socket: the request written by the typed
// caller and read by the order and the proxy list, the answer written and read back.
void BM_InvocationServices_Marshalling(benchmark::State& state) {
    DeclarerClassesInvocation();
    TListeProxiesServicesApplicatifServeur liste;
    CreerServiceInvocable<TServiceBancInvocation>(&liste);
    int64_t octets = 0;
    int32_t a = 0;
    for (auto _ : state) {
        TBinaryFormatter requete(TEncoding::UTF8(), true);
        requete.WriteLongInt(a);
        TOrdreInvocationService ordre;
        ordre.Service = IServiceBancInvocation::IID;
        ordre.IndiceMethode = 3;
        ordre.Parametres = static_cast<TMemoryStream*>(requete.GetStream())->Donnees();
        const QByteArray envoi = EcrireRequeteOrdre(ordre);
        Possede<TOrdreReseau> recu =
            LireRequeteOrdre(reinterpret_cast<const uint8_t*>(envoi.constData()), uint32_t(envoi.size()));
        auto& o = static_cast<TOrdreInvocationService&>(*recu);
        liste.InvoquerViaProxy(o.Service, o.IndiceMethode, nullptr, o.Parametres, o.DonneesAnnexes,
                               o.Resultat);
        const QByteArray reponse = EcrireReponseOrdre(o);
        LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()), uint32_t(reponse.size()),
                         ordre);
        TMemoryStream flux;
        flux.Charger(ordre.Resultat);
        TBinaryFormatter lecteur(TEncoding::UTF8(), true, &flux);
        lecteur.ReadLongInt(a);
        octets += envoi.size() + reponse.size();
    }
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_InvocationServices_Marshalling)->Unit(benchmark::kNanosecond);

void BM_InvocationServices_Marshalling_Baseline(benchmark::State& state) {
    const int64_t aller = OctetsRequeteBanc(4), retour = OctetsReponseBanc();
    std::vector<char> source(size_t(aller + retour), 'x'), destination(size_t(aller + retour));
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), size_t(aller));
        std::memcpy(destination.data() + aller, source.data() + aller, size_t(retour));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (aller + retour));
}
BENCHMARK(BM_InvocationServices_Marshalling_Baseline)->Unit(benchmark::kNanosecond);

}  // namespace
