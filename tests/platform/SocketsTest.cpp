/*
 * Exercises the listener and socket classes over real loopback connections, then the error-number
 * mapping, the search for the program holding a port, and the host and service tables. A typical
 * test sets callbacks, starts an operation and lets AttendreQue run the event loop until a
 * condition holds. Where the kernel's answer must be forced, as for a short send or a failed
 * accept, a PortSocketsFactice is passed in to script it and record the calls. Listeners mostly
 * ask for port 0 and read the real port back, so runs do not collide.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <numeric>

#include "platform/Sockets.h"
#include "support/BoucleEvenements.h"

using namespace orv::platform;

namespace {

// A listener on 127.0.0.1 port 0 and one client connected to it, both on the loop.
struct LienSockets {
    ServeurTcp Serveur;
    SocketTcp Client;
    // Null until the listener's accept handler has run. Resetting it destroys the accepted socket,
    // which the client sees as its peer closing.
    std::unique_ptr<SocketTcp> Accepte;
    bool Connecte = false;

    // The scripted port serves the client only; the listener keeps its default. Tests declare that
    // port before the link, so it is destroyed after the client that was given it.
    explicit LienSockets(PortSockets* portClient = nullptr) : Client(portClient) {
        orv::test::AssurerApplication();
        int code = -1;
        EXPECT_TRUE(Serveur.Ecouter(QStringLiteral("127.0.0.1"), 0, code)) << code;
        // These handlers capture this, so the link must stay at the address where it was built.
        Serveur.OnAcceptation = [this](std::unique_ptr<SocketTcp> s) { Accepte = std::move(s); };
        Client.OnConnecte = [this] { Connecte = true; };
        EXPECT_TRUE(Client.Connecter(QStringLiteral("127.0.0.1"), Serveur.PortEcoute(), code)) << code;
        // Both flags are needed: the kernel completes a loopback connection from the backlog, so
        // the client can report success before the listener has accepted.
        EXPECT_TRUE(orv::test::AttendreQue([this] { return Connecte && Accepte; }));
    }
};

// Drains the socket on each check until Recevoir returns zero or less, and stops once attendu
// bytes have come. If the wait gives up first, the shorter result is returned, and the caller's
// comparison fails on it.
QByteArray LireTout(SocketTcp& s, int64_t attendu) {
    QByteArray recu;
    orv::test::AttendreQue([&] {
        char tampon[4096];
        int code = 0;
        int64_t n;
        while ((n = s.Recevoir(tampon, sizeof tampon, code)) > 0) recu.append(tampon, n);
        return recu.size() >= attendu;
    });
    return recu;
}

}  // namespace

// The expected values are Winsock error numbers, so ECONNREFUSED must come out as 10061 whatever
// its errno value is here. Zero stays zero.
TEST(Sockets, ErrnoAndResolverCodesMapToTheSocketErrorNumbers) {
    struct Cas {
        int Errno;
        int Code;
    };
    for (const Cas& c : {Cas{0, 0}, Cas{ECONNREFUSED, 10061}, Cas{ECONNRESET, 10054}, Cas{EADDRINUSE, 10048},
                         Cas{ETIMEDOUT, 10060}, Cas{ENOTCONN, 10057}, Cas{EAGAIN, 10035}, Cas{EPIPE, 10058},
                         Cas{EHOSTUNREACH, 10065}, Cas{ECONNABORTED, 10053}})
        EXPECT_EQ(CodeErreurSocket(c.Errno), c.Code) << c.Errno;
    EXPECT_EQ(CodeErreurResolution(EAI_NONAME), 11001);
    EXPECT_EQ(CodeErreurResolution(EAI_AGAIN), 11002);
    EXPECT_EQ(CodeErreurResolution(EAI_FAIL), 11003);
    // EAI_SYSTEM only says that errno holds the cause, so the second argument is mapped instead:
    // ECONNREFUSED gives 10061 again.
    EXPECT_EQ(CodeErreurResolution(EAI_SYSTEM, ECONNREFUSED), 10061);
}

TEST(Sockets, BytesCrossALoopbackLinkBothWaysAndTheSendSizesAreReported) {
    PortSocketsFactice port;
    LienSockets lien(&port);
    EXPECT_EQ(lien.Client.TexteAdresseDistante(), QStringLiteral("127.0.0.1"));
    // sin_port is in network byte order, while PortEcoute gives the port in host order.
    EXPECT_EQ(ntohs(lien.Client.AdresseDistante().sin_port), lien.Serveur.PortEcoute());

    const QByteArray aller(3000, 'a');
    int code = 0;
    EXPECT_EQ(lien.Client.Envoyer(aller.constData(), 1024, code), 1024);
    EXPECT_EQ(lien.Client.Envoyer(aller.constData() + 1024, 1976, code), 1976);
    // One entry for each send, not a running total: 1024 and 1976 make up the 3000 bytes.
    EXPECT_EQ(port.Envois, (std::vector<int64_t>{1024, 1976}));
    EXPECT_EQ(LireTout(*lien.Accepte, 3000), aller);

    const QByteArray retour("bonjour");
    EXPECT_EQ(lien.Accepte->Envoyer(retour.constData(), retour.size(), code), retour.size());
    EXPECT_EQ(LireTout(lien.Client, retour.size()), retour);
}

TEST(Sockets, AScriptedPortTakesPartOfASendThenFailsOneAndWriteReadinessFollowsAShortSend) {
    PortSocketsFactice port;
    LienSockets lien(&port);
    bool inscriptible = false;
    lien.Client.OnEcriture = [&] { inscriptible = true; };
    // The first send takes 500 bytes of 1024 and the second fails. The retry below therefore
    // offers the remaining 524; it can start at the head of the buffer because all its bytes are
    // the same.
    port.Script = {500, -1};
    const QByteArray donnees(1024, 'x');
    int code = 0;
    EXPECT_EQ(lien.Client.Envoyer(donnees.constData(), 1024, code), 500);
    // The short send alone must arm the write notification; the test asks for it in no other way.
    EXPECT_TRUE(orv::test::AttendreQue([&] { return inscriptible; }));
    EXPECT_EQ(lien.Client.Envoyer(donnees.constData(), 524, code), -1);
    EXPECT_EQ(code, cSocketErreurConnexionReinitialisee);
    // The failed send put nothing on the link, so the peer holds just the 500 bytes of the first
    // one.
    EXPECT_EQ(LireTout(*lien.Accepte, 500).size(), 500);
}

// Writes of 1 KB must not wait for acknowledgements: both ends of a link send at once.
TEST(Sockets, BothEndsOfALinkSendWithoutNagleDelay) {
    LienSockets lien;
    ASSERT_TRUE(lien.Accepte);
    for (const SocketTcp* s : std::initializer_list<const SocketTcp*>{&lien.Client, lien.Accepte.get()}) {
        int valeur = 0;
        socklen_t taille = sizeof valeur;
        // The option is read back from the kernel on each descriptor, because setting it on the
        // connecting socket does nothing for the accepted one.
        ASSERT_EQ(::getsockopt(s->Descripteur(), IPPROTO_TCP, TCP_NODELAY, &valeur, &taille), 0);
        EXPECT_NE(valeur, 0);
    }
}

TEST(Sockets, APeerThatClosesIsReportedOnceAndSendingAfterwardsFails) {
    LienSockets lien;
    int deconnexions = 0;
    lien.Client.OnDeconnecte = [&] { ++deconnexions; };
    lien.Accepte.reset();
    EXPECT_TRUE(orv::test::AttendreQue([&] { return deconnexions == 1; }));
    EXPECT_FALSE(lien.Client.EstOuvert());
    int code = 0;
    // Once the end has been reported the socket is closed, so the send gives the not-connected
    // code, not the reset code a scripted failure gave above.
    EXPECT_EQ(lien.Client.Envoyer("x", 1, code), -1);
    EXPECT_EQ(code, cSocketErreurNonConnecte);
}

TEST(Sockets, ARefusedConnectionIsAConnectErrorThenAnEndOfLink) {
    orv::test::AssurerApplication();
    uint16_t portLibre;
    {
        // This listener exists only to learn a port number. It is gone at the end of the block, so
        // nothing listens there and the connection is refused.
        ServeurTcp temporaire;
        int code = 0;
        ASSERT_TRUE(temporaire.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
        portLibre = temporaire.PortEcoute();
    }
    SocketTcp client;
    // Starts at a value other than the expected one, so a missing OnErreur call shows up.
    EvenementErreurSocket evenement = EvenementErreurSocket::General;
    int codeRecu = 0;
    bool fin = false;
    client.OnErreur = [&](EvenementErreurSocket e, int& c) {
        evenement = e;
        codeRecu = c;
    };
    client.OnDeconnecte = [&] { fin = true; };
    int code = 0;
    // True means only that the attempt has started. The refusal comes later through OnErreur, and
    // the wait is on OnDeconnecte because the end of the link is expected after the error.
    ASSERT_TRUE(client.Connecter(QStringLiteral("127.0.0.1"), portLibre, code));
    ASSERT_TRUE(orv::test::AttendreQue([&] { return fin; }));
    EXPECT_EQ(evenement, EvenementErreurSocket::Connexion);
    EXPECT_EQ(codeRecu, cSocketErreurConnexionRefusee);
}

TEST(Sockets, ATakenPortIsRefusedWithAddressInUseAndItsProgramIsFound) {
    orv::test::AssurerApplication();
    ServeurTcp premier;
    int code = 0;
    ASSERT_TRUE(premier.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    ServeurTcp second;
    EXPECT_FALSE(second.Ecouter(QStringLiteral("127.0.0.1"), premier.PortEcoute(), code));
    EXPECT_EQ(code, cSocketErreurAdresseUtilisee);

    QString nom;
    ASSERT_TRUE(ProgrammeUtilisantPort(false, premier.PortEcoute(), nom));
    // The kernel keeps 15 characters of a program's name.
    EXPECT_EQ(nom, QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15));
    premier.Fermer();
    EXPECT_FALSE(ProgrammeUtilisantPort(false, premier.PortEcoute(), nom));
}

namespace {

// A raw descriptor closed when the test ends.
struct DescripteurProgramme {
    // Negative means no descriptor. The destructor matters here because a skip or a failed
    // assertion returns from the test early.
    int Fd = -1;
    ~DescripteurProgramme() {
        if (Fd >= 0) ::close(Fd);
    }
};

}  // namespace

TEST(Sockets, TheProgramOfAPortIsFoundPastTimeWaitEntriesAndInTheIPv6Table) {
    orv::test::AssurerApplication();
    const QString programme = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15);
    // A connection on port P closed first by its accepting side leaves a TIME_WAIT entry
    // on P in the IPv4 table, which no process holds.
    uint16_t port = 0;
    {
        LienSockets lien;
        ASSERT_TRUE(lien.Accepte);
        port = lien.Serveur.PortEcoute();
        lien.Accepte->Fermer();
        // The accepting side reaches TIME_WAIT only after the client has closed its end too.
        // Leaving the block then destroys the listener, so no process is left on the port.
        ASSERT_TRUE(orv::test::AttendreQue([&] { return !lien.Client.EstOuvert(); }));
    }
    QString nom;
    EXPECT_FALSE(ProgrammeUtilisantPort(false, port, nom));

    // Then an IPv6 listener takes P: found past the TIME_WAIT line, in the IPv6 table.
    DescripteurProgramme ecoute6;
    ecoute6.Fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (ecoute6.Fd < 0) GTEST_SKIP() << "no IPv6 here";
    // IPV6_V6ONLY keeps this socket off the IPv4 side of the port, and SO_REUSEADDR lets the bind
    // pass while the TIME_WAIT entry is still there.
    const int un = 1;
    ::setsockopt(ecoute6.Fd, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un);
    ::setsockopt(ecoute6.Fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
    sockaddr_in6 adresse{};
    adresse.sin6_family = AF_INET6;
    adresse.sin6_port = htons(port);
    adresse.sin6_addr = in6addr_loopback;
    if (::bind(ecoute6.Fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    ASSERT_EQ(::listen(ecoute6.Fd, 1), 0);
    ASSERT_TRUE(ProgrammeUtilisantPort(false, port, nom));
    EXPECT_EQ(nom, programme);
}

TEST(Sockets, MachineTablesAnswerForTheLoopbackAndTheServicesDatabase) {
    EXPECT_FALSE(NomMachineLocale().isEmpty());
    EXPECT_TRUE(AdressesLocales().contains(QStringLiteral("127.0.0.1")));
    // netbase may be absent on a minimal machine: then every name is unknown.
    const int http = PortService(QStringLiteral("http"), QStringLiteral("tcp"));
    EXPECT_TRUE(http == 80 || http == -1);
    EXPECT_EQ(PortService(QStringLiteral("pas-un-service"), QStringLiteral("tcp")), -1);
}

TEST(Sockets, AnUnknownHostFailsAtOnceWithTheResolverCode) {
    orv::test::AssurerApplication();
    SocketTcp client;
    int code = 0;
    // The invalid top-level domain is reserved and never resolves. Unlike a refused connection,
    // the failure comes from the call itself, with no callback to wait for.
    EXPECT_FALSE(client.Connecter(QStringLiteral("hote.inexistant.invalid"), 1, code));
    // A machine without a reachable resolver may answer "try again" instead of "unknown host", so
    // both codes are accepted.
    EXPECT_TRUE(code == cSocketErreurHoteInconnu || code == cSocketErreurEssayerPlusTard) << code;
}

TEST(Sockets, AReaderThatTakesNothingIsNotWokenAgainUntilItReads) {
    LienSockets lien;
    int reveils = 0;
    // Deliberately reads nothing: the three bytes stay in the kernel, and a notifier left armed
    // would fire on each of the 50 passes below.
    lien.Accepte->OnLecture = [&] { ++reveils; };
    int code = 0;
    lien.Client.Envoyer("abc", 3, code);
    ASSERT_TRUE(orv::test::AttendreQue([&] { return reveils == 1; }));
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(reveils, 1);

    // Reading wakes it again for what comes next.
    char tampon[8];
    EXPECT_EQ(lien.Accepte->Recevoir(tampon, sizeof tampon, code), 3);
    lien.Client.Envoyer("de", 2, code);
    EXPECT_TRUE(orv::test::AttendreQue([&] { return reveils == 2; }));
}

// The count a read event found is given again until the reader takes bytes; after that,
// what is left, not the old count.
TEST(Sockets, TheWaitingCountFollowsWhatTheReaderTookDuringAReadEvent) {
    LienSockets lien;
    std::vector<int64_t> vus;
    // Ten bytes wait and the buffer takes four, so the three counts are 10, 10 and 6.
    lien.Accepte->OnLecture = [&] {
        vus.push_back(lien.Accepte->OctetsEnAttente());
        vus.push_back(lien.Accepte->OctetsEnAttente());
        char tampon[4];
        int code = 0;
        lien.Accepte->Recevoir(tampon, sizeof tampon, code);
        vus.push_back(lien.Accepte->OctetsEnAttente());
    };
    int code = 0;
    lien.Client.Envoyer("abcdefghij", 10, code);
    ASSERT_TRUE(orv::test::AttendreQue([&] { return vus.size() >= 3; }));
    // The six bytes left over may wake the handler again and add more counts, so only the first
    // three are compared.
    EXPECT_EQ(std::vector<int64_t>(vus.begin(), vus.begin() + 3), (std::vector<int64_t>{10, 10, 6}));
}

// The peer's address is kept for the connection it belongs to: connecting elsewhere asks again.
TEST(Sockets, ASocketConnectedAgainReportsItsNewPeer) {
    LienSockets lien;
    // Asking before the second connection gives the socket an address to keep, which would then be
    // stale if it were not dropped.
    ASSERT_EQ(ntohs(lien.Client.AdresseDistante().sin_port), lien.Serveur.PortEcoute());
    ServeurTcp autre;
    int code = -1;
    ASSERT_TRUE(autre.Ecouter(QStringLiteral("127.0.0.1"), 0, code)) << code;
    std::unique_ptr<SocketTcp> accepte;
    autre.OnAcceptation = [&](std::unique_ptr<SocketTcp> s) { accepte = std::move(s); };
    bool connecte = false;
    lien.Client.OnConnecte = [&] { connecte = true; };
    // There is no Fermer before this call: connecting again has to replace the open link by
    // itself.
    ASSERT_TRUE(lien.Client.Connecter(QStringLiteral("127.0.0.1"), autre.PortEcoute(), code)) << code;
    ASSERT_TRUE(orv::test::AttendreQue([&] { return connecte && accepte; }));
    EXPECT_EQ(ntohs(lien.Client.AdresseDistante().sin_port), autre.PortEcoute());
    lien.Client.Fermer();
    EXPECT_EQ(lien.Client.AdresseDistante().sin_port, 0);
}

TEST(Sockets, AListenerOutOfDescriptorsPausesInsteadOfSpinningThenAcceptsWhatWaited) {
    orv::test::AssurerApplication();
    PortSocketsFactice port;
    port.ErreursAcceptation = {EMFILE};
    ServeurTcp serveur(&port);
    // Must stay longer than the 60 ms watched below, or the pause could end during the watch and a
    // second accept would be counted.
    serveur.PauseSaturationMs = 150;
    std::vector<int> erreurs;
    serveur.OnErreur = [&](EvenementErreurSocket e, int& code) {
        EXPECT_EQ(e, EvenementErreurSocket::Acceptation);
        erreurs.push_back(code);
    };
    std::unique_ptr<SocketTcp> accepte;
    serveur.OnAcceptation = [&](std::unique_ptr<SocketTcp> s) { accepte = std::move(s); };
    int code = 0;
    ASSERT_TRUE(serveur.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    SocketTcp client;
    ASSERT_TRUE(client.Connecter(QStringLiteral("127.0.0.1"), serveur.PortEcoute(), code));
    // Failed attempts count too, so this ends on the scripted EMFILE, before any socket has been
    // handed over.
    ASSERT_TRUE(orv::test::AttendreQue([&] { return port.Acceptations >= 1; }));
    EXPECT_TRUE(serveur.EnPause());

    // While paused the waiting connection wakes nothing: an armed notifier would call
    // accept again on every pass of the loop.
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(port.Acceptations, 1);
    EXPECT_EQ(erreurs, std::vector<int>{cSocketErreurTropDeFichiers});

    // The pause ends by itself and what waited is taken.
    ASSERT_TRUE(orv::test::AttendreQue([&] { return accepte != nullptr; }));
    EXPECT_FALSE(serveur.EnPause());
    // Room for the failed accept, the one that takes the client, and one more that finds the queue
    // empty.
    EXPECT_LE(port.Acceptations, 3);
}

TEST(Sockets, ALinkEndedAfterASendDeliversItThenAnOrderlyEndEvenOverUnreadInput) {
    LienSockets lien;
    QByteArray recu;
    int erreurs = 0, fins = 0;
    lien.Client.OnLecture = [&] {
        char tampon[256];
        int code = 0;
        int64_t n;
        while ((n = lien.Client.Recevoir(tampon, sizeof tampon, code)) > 0) recu.append(tampon, n);
    };
    lien.Client.OnErreur = [&](EvenementErreurSocket, int&) { ++erreurs; };
    lien.Client.OnDeconnecte = [&] { ++fins; };
    int code = 0;
    ASSERT_EQ(lien.Client.Envoyer("jamais lu", 9, code), 9);
    // The nine bytes must have arrived and stay unread. Closing a TCP socket over unread input
    // normally sends a reset, which could cost the client the "adieu" still on its way.
    ASSERT_TRUE(orv::test::AttendreQue([&] { return lien.Accepte->OctetsEnAttente() == 9; }));
    ASSERT_EQ(lien.Accepte->Envoyer("adieu", 5, code), 5);
    lien.Accepte->FermerApresEnvoi();
    EXPECT_FALSE(lien.Accepte->EstOuvert());
    lien.Accepte.reset();  // as a dropped record does, at once
    ASSERT_TRUE(orv::test::AttendreQue([&] { return fins == 1; }));
    EXPECT_EQ(recu, QByteArray("adieu"));
    // A reset would have been reported through OnErreur, so zero errors shows that the end was
    // orderly.
    EXPECT_EQ(erreurs, 0);
}

namespace {
// These flags live outside the test objects because the handler writes one of them after its
// listener has been destroyed.
bool gAppelAcceptationDetruit = false;
bool gDetruitVuPendantAppel = false;
struct TemoinAppelAcceptation {
    ~TemoinAppelAcceptation() { gAppelAcceptationDetruit = true; }
};
}  // namespace

TEST(Sockets, AListenerDestroyedByItsOwnAcceptHandlerKeepsTheHandlerAliveUntilItReturns) {
    orv::test::AssurerApplication();
    gAppelAcceptationDetruit = false;
    auto ecoute = std::make_unique<ServeurTcp>();
    int code = 0;
    ASSERT_TRUE(ecoute->Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    // Starts at true, so the final check passes only if the handler ran to its end and stored
    // false.
    gDetruitVuPendantAppel = true;
    int appels = 0;
    auto temoin = std::make_shared<TemoinAppelAcceptation>();
    ecoute->OnAcceptation = [&ecoute, &appels, temoin](std::unique_ptr<SocketTcp>) {
        ++appels;
        // Destroys the listener whose handler is running. If the handler went with it, its
        // captured witness would be destroyed here and set the flag too early.
        ecoute.reset();
        // Only the file's own state from here: the listener and its members are gone.
        gDetruitVuPendantAppel = gAppelAcceptationDetruit;
    };
    temoin.reset();  // the handler holds the only reference
    SocketTcp client;
    ASSERT_TRUE(client.Connecter(QStringLiteral("127.0.0.1"), ecoute->PortEcoute(), code));
    ASSERT_TRUE(orv::test::AttendreQue([&] { return appels == 1; }));
    EXPECT_FALSE(gDetruitVuPendantAppel);
    // The other half of the rule: once the call has returned, the handler and what it captured are
    // released, not leaked.
    EXPECT_TRUE(gAppelAcceptationDetruit);
}
