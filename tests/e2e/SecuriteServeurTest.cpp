// The running server's blacklist: a peer that sends garbage is refused once its address
// crosses the threshold, while a client at another address goes on working. The bad peer
// connects from 127.0.0.2 (Linux routes the whole of 127/8 to the loopback), the good
// one, orv-client, from 127.0.0.1. Service mode, a fresh server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "LancementServeur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "server/ModeleSecuriteClientServeur.h"
#include "support/BoucleEvenements.h"

using namespace orv;
using namespace orv::test;

namespace {

// A blocking TCP connection from ASource to 127.0.0.1:APort; -1 when it fails.
int ConnecterDepuisSecurite(const char* ASource, uint16_t APort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, ASource, &source.sin_addr);
    sockaddr_in serveur{};
    serveur.sin_family = AF_INET;
    serveur.sin_port = htons(APort);
    ::inet_pton(AF_INET, "127.0.0.1", &serveur.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&serveur), sizeof serveur) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what comes for ADelai ms at most; true when the server closed the connection.
bool LireJusquALaFermetureSecurite(int AFd, QByteArray& ALu, int ADelai) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ADelai) {
        pollfd p{AFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char tampon[4096];
        const ssize_t n = ::read(AFd, tampon, sizeof tampon);
        if (n <= 0) return true;
        ALu.append(tampon, qsizetype(n));
    }
    return false;
}

// Writes the bytes; false when the connection is gone.
bool EcrireSecurite(int AFd, const QByteArray& AOctets) {
    return ::send(AFd, AOctets.constData(), size_t(AOctets.size()), MSG_NOSIGNAL) == AOctets.size();
}

}  // namespace

TEST(SecuriteServeur, AClientSendingBadFramesFrom127002IsRefusedAtTheThresholdWhileOneOn127001GoesOn) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());

    // Under the threshold the peer is served: it is given its connection number.
    int fd = ConnecterDepuisSecurite("127.0.0.2", run.PortDonnees);
    ASSERT_GE(fd, 0) << "binding 127.0.0.2 needs the loopback of 127/8";
    QByteArray lu;
    EXPECT_FALSE(LireJusquALaFermetureSecurite(fd, lu, 2000));
    EXPECT_FALSE(lu.isEmpty()) << "the server numbers a new connection at once";

    // A frame of an unknown version. At the server's default level (3) a bad data
    // exchange costs 500 points and an address is refused from 300: this one frame
    // crosses the threshold.
    ASSERT_TRUE(EcrireSecurite(fd, QByteArray("\x09\x01\x00\x00\x00\x00", 6)));
    // The next bytes on that link find the address refused and the link dropped.
    bool ferme = false;
    for (int i = 0; i < 50 && !ferme; ++i) {
        ::usleep(100000);
        if (!EcrireSecurite(fd, QByteArray(1, '\x01'))) break;
        ferme = LireJusquALaFermetureSecurite(fd, lu, 100);
    }
    EXPECT_TRUE(ferme || LireJusquALaFermetureSecurite(fd, lu, 2000));
    ::close(fd);

    // A new connection from that address is closed at once, before a byte.
    fd = ConnecterDepuisSecurite("127.0.0.2", run.PortDonnees);
    ASSERT_GE(fd, 0);
    lu.clear();
    EXPECT_TRUE(LireJusquALaFermetureSecurite(fd, lu, 5000));
    EXPECT_TRUE(lu.isEmpty());
    ::close(fd);

    // The client on 127.0.0.1 logs in and works as ever.
    const QByteArray sortie = run.PlacementDemo();
    EXPECT_TRUE(sortie.contains("logged in as DEMO")) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("split-off course")) << sortie.toStdString();

    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}

// The running program's own defaults: a peer that says it is a server, logged in as the
// demo's ordinary user, is not admitted as one (the demo's users file lets only the
// supervisor administer). It may not carry connections in others' names: each request is
// refused and costs its own address, until that address is blacklisted and the link closed.
TEST(SecuriteServeur, APeerDeclaredAServerWithAnOrdinaryAccountCarriesNoConnectionAndIsBlacklistedForAsking) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    {
        TClientEssai porteur(run.PortDonnees, GP_Serveur);
        ASSERT_TRUE(porteur.Connecter());
        const auto reponse = porteur.Loguer(u"DEMO"_qs, u"demo"_qs, DemandeAutomatique);
        ASSERT_TRUE(reponse);
        ASSERT_EQ(reponse->second, LoginOk) << "the account itself is granted: it works as a client";
        sockaddr_in nommee{};
        nommee.sin_family = AF_INET;
        ASSERT_EQ(::inet_pton(AF_INET, "10.9.8.7", &nommee.sin_addr), 1);
        // At the default level a refused request costs 20 points and an address is refused
        // from 300: sixteen requests cross the threshold, the next bytes find it refused.
        for (int i = 0; i < 40; ++i) porteur.Kx().DemanderIdentConnexion(100 + i, nommee);
        // The refusal is found by bytes that come after the threshold: the forty requests may
        // arrive in one read, so one more now and then until the link closes.
        QElapsedTimer relance;
        relance.start();
        EXPECT_TRUE(AttendreQue([&] {
            if (!porteur.CausesDeconnexion.empty()) return true;
            if (relance.elapsed() > 100) {
                porteur.Kx().DemanderIdentConnexion(200, nommee);
                relance.restart();
            }
            return false;
        }));
        EXPECT_EQ(porteur.CausesDeconnexion.empty() ? 0 : porteur.CausesDeconnexion.front(),
                  uint8_t(MDA_AdresseIpBlacklistee));
    }
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}

// The security frame's rules over the settings a running data server applies: a range typed
// in the controlled list (managed by interdiction) refuses its address at once, deleting it
// serves the address again, and the monitoring panel reads the server's connections.
TEST(SecuriteServeur, ARangeTypedInTheSecurityFrameIsRefusedByTheRunningServerUntilItIsDeleted) {
    test::TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    auto* securite = Creer<TParametreSecuriteClientServeur>(Ref<IPersistanceParametresApplicatif>(), false);
    banc.Serveur->BrancherSecurite(securite);
    const uint16_t port = banc.Serveur->PortEcoute();
    // True when the server numbers the connection, false when it closes it before a byte. The
    // server runs on this thread: the wait serves its events.
    const auto servi = [port](const char* ASource) {
        const int fd = ConnecterDepuisSecurite(ASource, port);
        EXPECT_GE(fd, 0) << "binding " << ASource << " needs the loopback of 127/8";
        QByteArray lu;
        bool ferme = false;
        test::AttendreQue(
            [&] {
                char tampon[4096];
                const ssize_t n = ::recv(fd, tampon, sizeof tampon, MSG_DONTWAIT);
                if (n > 0) lu.append(tampon, qsizetype(n));
                ferme = ferme || n == 0;
                return ferme || !lu.isEmpty();
            },
            5000);
        ::close(fd);
        return !ferme && !lu.isEmpty();
    };
    EXPECT_TRUE(servi("127.0.0.2"));

    TModeleParametreSecuriteClientServeur fiche(securite);
    ASSERT_TRUE(fiche.ParInterdiction()) << "the server's default manages by interdiction";
    EXPECT_EQ(fiche.NombreEcritures(), 0);
    EXPECT_TRUE(fiche.SaisirPremiereAdresse(u"127.0.0.2"_qs).isEmpty());
    EXPECT_TRUE(fiche.SaisirDerniereAdresse(TypeListeSecurite::Controlees, u"127.0.0.2"_qs).isEmpty());
    EXPECT_EQ(securite->GetTexteParametres(), fiche.EcrireTexte());
    EXPECT_FALSE(servi("127.0.0.2"));
    EXPECT_TRUE(servi("127.0.0.1"));

    fiche.SupprimerLigne(TypeListeSecurite::Controlees, 0);
    EXPECT_TRUE(servi("127.0.0.2"));

    // The panel reads what the server's blacklist saw of those connections.
    TModelePanneauControleSecuriteClientServeur panneau(securite);
    EXPECT_EQ(panneau.Rappel(), u"Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)"_qs);
    bool vu = false;
    for (const auto& e : panneau.Connectes()) vu = vu || (e.IP_1 == 127 && e.IP_4 == 2);
    EXPECT_TRUE(vu) << "127.0.0.2 among the connected addresses";
}
