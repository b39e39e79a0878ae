/*
 * Drives UDP peer discovery over real loopback sockets while its timers run on a virtual clock. A
 * real server and client talk to each other, or a bare socket plays one side with packets built by
 * hand; presence tables, listener callbacks and received orders are then checked. Datagrams arrive
 * through the Qt event loop, so a test waits for a visible effect before it moves the clock. Where
 * silence is expected, a second datagram that does have an effect follows the first, and that
 * effect shows that the first has been handled.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QHostAddress>
#include <QUdpSocket>
#include <QtEndian>

#include "network/tcp/CommunicationUdp.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteursReseau.h"

using namespace orv;
using namespace orv::test;

namespace {

// A packet of one order, deflated without compression so that its size is exact.
QByteArray PaquetBrutUdp(uint32_t AOrdreId, const QByteArray& AParametre) {
    const QByteArray message = ConstruireMessageOrdre(
        {0, GE_Unique}, AOrdreId, reinterpret_cast<const uint8_t*>(AParametre.constData()),
        uint32_t(AParametre.size()));
    // taille goes in as the room available and comes out as the bytes written. compressBound gives
    // the worst case, so the buffer is large enough even though nothing is compressed, and the
    // resize below cuts off the unused end.
    uLongf taille = compressBound(uLong(message.size()));
    QByteArray corps(qsizetype(taille), '\0');
    compress2(reinterpret_cast<Bytef*>(corps.data()), &taille,
              reinterpret_cast<const Bytef*>(message.constData()), uLong(message.size()), 0);
    corps.resize(qsizetype(taille));
    QByteArray paquet(cTailleEntetePaquet, '\0');
    // Packet header: the protocol version in byte 0, the format in byte 1, then the size of the
    // deflated body as a little-endian 32-bit number from byte 2. The size does not count the
    // header itself.
    paquet[0] = char(VersionProtocole);
    paquet[1] = char(cFormatPaquetClair);
    qToLittleEndian(uint32_t(corps.size()), paquet.data() + 2);
    return paquet + corps;
}

// The order identifier of a packet as a peer sent it, and the size of its parameters;
// 0 when it does not read.
uint32_t OrdreDuPaquetUdp(const QByteArray& APaquet, uint32_t* ATaille = nullptr) {
    // Without this test, a datagram shorter than the header would give a negative body size, which
    // turns into a huge unsigned length for uncompress.
    if (APaquet.size() < cTailleEntetePaquet) return 0;
    // 65536 bytes is the largest message this helper inflates. A longer one makes uncompress fail,
    // and the packet then counts as unreadable.
    QByteArray message(1 << 16, '\0');
    uLongf taille = uLongf(message.size());
    if (uncompress(reinterpret_cast<Bytef*>(message.data()), &taille,
                   reinterpret_cast<const Bytef*>(APaquet.constData()) + cTailleEntetePaquet,
                   uLong(APaquet.size() - cTailleEntetePaquet)) != Z_OK ||
        taille < uLongf(cTailleEnteteOrdre))
        return 0;
    // Written on success alone, so a caller that reads the size after a failure must have
    // initialised it.
    if (ATaille) *ATaille = qFromLittleEndian<uint32_t>(message.constData() + cOffsetTailleParametre);
    return qFromLittleEndian<uint32_t>(message.constData() + cOffsetOrdreID);
}

// A bare socket on 127.0.0.1 standing for a peer: it sends packets and lists the
// orders it receives.
struct TPairUdpBrut {
    // The application object has to exist before the socket can signal readyRead through an event
    // loop. Port 0 lets the system pick a free port, so that several of these peers can live side
    // by side; Port() gives the one chosen.
    TPairUdpBrut() {
        AssurerApplication();
        Socket.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress);
        QObject::connect(&Socket, &QUdpSocket::readyRead, &Socket, [this] {
            // Drains the whole queue: one readyRead may stand for several datagrams, and Qt does
            // not emit it again while one is left unread.
            while (Socket.hasPendingDatagrams()) {
                QByteArray d(int(Socket.pendingDatagramSize()), '\0');
                Socket.readDatagram(d.data(), d.size());
                uint32_t taille = 0;
                // Recus and Tailles grow together, so the same index describes the same datagram
                // in both. An unreadable datagram is kept too, as order 0 with size 0.
                Recus.push_back(OrdreDuPaquetUdp(d, &taille));
                Tailles.push_back(taille);
            }
        });
    }
    void Envoyer(const QByteArray& APaquet, uint16_t APort) {
        Socket.writeDatagram(APaquet, QHostAddress(QHostAddress::LocalHost), APort);
    }
    // Counts from the construction of the socket, not from the last call. A test that expects one
    // more order therefore waits for the next total.
    int Nombre(uint32_t AOrdre) const { return int(std::count(Recus.begin(), Recus.end(), AOrdre)); }
    uint16_t Port() const { return Socket.localPort(); }

    QUdpSocket Socket;
    std::vector<uint32_t> Recus;
    std::vector<uint32_t> Tailles;  // of each order's parameters
};

QByteArray DemandePresenceUdp(const QString& AVersion) {
    TypeDemandePresence d;
    d.GenreProcess = GP_Client;
    d.VersionAttendue = AVersion;
    return d.Octets();
}

// Both sides on loopback, their broadcasts sent where the test says.
struct CommunicationUdp : ::testing::Test {
    void SetUp() override {
        AssurerApplication();
        for (TCommunicationUdp* c :
             {static_cast<TCommunicationUdp*>(&Serveur), static_cast<TCommunicationUdp*>(&Client)}) {
            c->AdresseLocale = QStringLiteral("127.0.0.1");
            c->AdresseDiffusion = QStringLiteral("127.0.0.1");
        }
        Serveur.Limitation().NombreSignalerPresenceParSecondeMaximum = 1000;
        EcouteurIpServeur.Poser(Serveur);
        EcouteurIpServeur.RemplirHostServeur = [](TCommunicationIp&, int32_t, TypeEnvoiHostServeur& h) {
            h.NomFichier = QStringLiteral("Planning.orv");
            h.PortTCP = 49301;
            h.IdentifiantBase = QStringLiteral("BASE-1");
        };
        EcouteurIpClient.Poser(Client);
        EcouteurIpClient.RemplirHostClient = [](TCommunicationIp&, int32_t, TypeEnvoiHostClient& h) {
            h.GenreProcess = GP_Client;
            h.GenreProduit = 4;
            h.Host = QStringLiteral("poste-essai");
        };
    }
    void TearDown() override {
        Client.Desactiver(0, true);
        Serveur.Desactiver(0, true);
    }
    // True for exactly one entry that is also marked visible. An entry alone does not satisfy it,
    // and the first test reads the fields of the server's host record as soon as it holds.
    bool ServeurVisible() const {
        const auto& s = Client.ServeursPresents();
        return s.size() == 1 && s.begin()->second.Visible;
    }

    // Declared first because both components receive its address when they are built; being first,
    // it is also destroyed after them.
    TMinuteriesVirtuelles Horloge;
    TCommunicationUdpServeur Serveur{&Horloge};
    TCommunicationUdpClient Client{&Horloge};
    TEcouteurIpEssai EcouteurIpServeur, EcouteurIpClient;
};

}  // namespace

TEST_F(CommunicationUdp, AClientFindsAServerOnTheLoopbackBroadcastAddressAndBothExchangeHostRecords) {
    Serveur.AdresseLocale = QStringLiteral("0.0.0.0");  // broadcasts reach only unbound sockets
    ASSERT_TRUE(Serveur.Activer());
    // The broadcast address of the loopback network, so the request does not leave the machine. It
    // and the port are set before the client is activated, since activation sends the first
    // request.
    Client.AdresseDiffusion = QStringLiteral("127.255.255.255");
    Client.PortServeur = QString::number(Serveur.PortEcoute());
    int changements = 0;
    TEcouteurUdpEssai ecouteur(Client);
    ecouteur.ChangementServeurs = [&](TCommunicationUdp&) { ++changements; };
    ASSERT_TRUE(Client.Activer());

    ASSERT_TRUE(AttendreQue([&] { return ServeurVisible(); }));
    const TypeServeurIP& s = Client.ServeursPresents().begin()->second;
    EXPECT_EQ(s.Fichier, u"Planning.orv");
    EXPECT_EQ(s.PortTCPEcoute, 49301);
    EXPECT_EQ(s.IdentifiantBase, u"BASE-1");
    EXPECT_EQ(ntohs(s.Adresse.sin_port), Serveur.PortEcoute());
    EXPECT_GE(changements, 2) << "the entry's creation and its host record";

    // The size alone is not enough to wait for: the entry can exist before the client's own host
    // record has filled in its kind, machine name and product.
    ASSERT_TRUE(AttendreQue([&] {
        return Serveur.ClientsPresents().size() == 1 &&
               Serveur.ClientsPresents().begin()->second.GenreClient == GP_Client;
    }));
    const TypeClientIP& c = Serveur.ClientsPresents().begin()->second;
    EXPECT_EQ(c.Host, u"poste-essai");
    EXPECT_EQ(c.GenreProduit, 4);
    EXPECT_EQ(c.Proto, DP_UDP);
    EXPECT_EQ(c.Statut, NonAutorise);
}

TEST_F(CommunicationUdp, AClientAsksEveryFiveSecondsAndDropsAServerTwentySecondsAfterItsLastDatagram) {
    // A bare socket in the server's place answers nothing by itself, so the client's timers are
    // the sole source of repeated requests.
    TPairUdpBrut serveur;
    Client.PortServeur = QString::number(serveur.Port());
    int changements = 0;
    TEcouteurUdpEssai ecouteur(Client);
    ecouteur.ChangementServeurs = [&](TCommunicationUdp&) { ++changements; };
    ASSERT_TRUE(Client.Activer());
    ASSERT_TRUE(AttendreQue([&] { return serveur.Nombre(CM_DEMANDER_PRESENCE) == 1; }));
    // 4999 + 1 = 5000 ms completes the first period. The clock moves timers, not datagrams, so the
    // request still has to be awaited on the real socket.
    Horloge.Avancer(4999);
    Horloge.Avancer(1);
    ASSERT_TRUE(AttendreQue([&] { return serveur.Nombre(CM_DEMANDER_PRESENCE) == 2; }));

    // One answer, then silence.
    serveur.Envoyer(PaquetBrutUdp(CM_SIGNALER_PRESENCE, {}), Client.PortEcoute());
    // The host request is the client's reaction to the presence signal. Once it arrives, the entry
    // exists and its twenty seconds have begun, so the clock can move without a race.
    ASSERT_TRUE(AttendreQue([&] { return serveur.Nombre(CM_DEMANDER_HOST) == 1; }));
    ASSERT_EQ(Client.ServeursPresents().size(), 1u);
    // Forgets the change reported when the entry was created. The entry is still there at 19999 ms
    // and gone at 20000, and that removal must be notified exactly once.
    changements = 0;
    Horloge.Avancer(19999);
    EXPECT_EQ(Client.ServeursPresents().size(), 1u);
    Horloge.Avancer(1);
    EXPECT_TRUE(Client.ServeursPresents().empty());
    EXPECT_EQ(changements, 1);
}

TEST_F(CommunicationUdp, AnyDatagramOfAPeerRestartsItsTwentySeconds) {
    TPairUdpBrut serveur;
    Client.PortServeur = QString::number(serveur.Port());
    ASSERT_TRUE(Client.Activer());
    serveur.Envoyer(PaquetBrutUdp(CM_SIGNALER_PRESENCE, {}), Client.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.Nombre(CM_DEMANDER_HOST) == 1; }));
    Horloge.Avancer(15000);
    serveur.Envoyer(PaquetBrutUdp(CM_SIGNALER_PRESENCE, {}), Client.PortEcoute());
    // Waits for the second signal to be handled before the clock moves again. The two advances add
    // up to 30000 ms, beyond the limit of 20000 counted from the first signal; counted from the
    // second, 15000 have passed and the entry stays.
    ASSERT_TRUE(AttendreQue([&] { return serveur.Nombre(CM_DEMANDER_HOST) == 2; }));
    Horloge.Avancer(15000);
    EXPECT_EQ(Client.ServeursPresents().size(), 1u);
    EXPECT_EQ(Client.ServeursPresents().begin()->second.IdentConnexion, 1) << "the same entry";
}

TEST_F(CommunicationUdp, AClientThatHearsItsOwnBroadcastMakesNoEntryForItself) {
    ASSERT_TRUE(Client.Activer());
    // The client's port is known once it is bound, so it can be aimed at itself after activation
    // and no sooner. The request sent by activation went elsewhere, hence the explicit call.
    Client.PortServeur = QString::number(Client.PortEcoute());
    Client.DemanderPresence();  // to itself
    // A peer's datagram sent after it arrives after it.
    TPairUdpBrut serveur;
    serveur.Envoyer(PaquetBrutUdp(CM_SIGNALER_PRESENCE, {}), Client.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return !Client.ServeursPresents().empty(); }));
    ASSERT_EQ(Client.ServeursPresents().size(), 1u);
    // The port tells whose entry this is: an entry made from the client's own request would also
    // end the wait and also count as one.
    EXPECT_EQ(ntohs(Client.ServeursPresents().begin()->second.Adresse.sin_port), serveur.Port());
}

TEST_F(CommunicationUdp, OnlyATwelveByteRequestWithAnAcceptedVersionIsAnswered) {
    Serveur.VersionAttendue = QStringLiteral("OV");
    ASSERT_TRUE(Serveur.Activer());
    const QByteArray douze = DemandePresenceUdp(QStringLiteral("OV"));
    // The first two cases break the length by one byte on either side of twelve, the third keeps
    // the length and changes the version. An empty version is accepted although the server expects
    // "OV".
    const struct {
        const char* Nom;
        QByteArray Parametre;
        bool Repondue;
    } cas[] = {
        {"11 bytes", douze.left(11), false},
        {"13 bytes", douze + '\0', false},
        {"a foreign version", DemandePresenceUdp(QStringLiteral("XX")), false},
        {"the expected version", douze, true},
        {"no version", DemandePresenceUdp(QString()), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new socket has a new port, so the server meets a new peer in each case and the counts
        // start from zero.
        TPairUdpBrut client;
        client.Envoyer(PaquetBrutUdp(CM_DEMANDER_PRESENCE, c.Parametre), Serveur.PortEcoute());
        // Every new peer is asked who it is first; a second datagram follows the first.
        client.Envoyer(PaquetBrutUdp(CM_DEMANDER_HOST, {}), Serveur.PortEcoute());
        // The host record answers the second datagram, so the first has been dealt with by then.
        // That allows the absence of a presence signal to be asserted without a delay.
        ASSERT_TRUE(AttendreQue([&] { return client.Nombre(CM_ENVOYER_HOST) == 1; }));
        EXPECT_EQ(client.Nombre(CM_SIGNALER_PRESENCE), c.Repondue ? 1 : 0);
        EXPECT_EQ(client.Nombre(CM_DEMANDER_HOST), 1);
        const auto host = std::find(client.Recus.begin(), client.Recus.end(), CM_ENVOYER_HOST);
        EXPECT_EQ(client.Tailles[size_t(host - client.Recus.begin())], cTailleHostServeur);
    }
}

TEST(DemandePresence, TwelveBytesTheProcessKindThenTheVersionCutToTenCharacters) {
    TypeDemandePresence d;
    d.GenreProcess = GP_Serveur;
    d.VersionAttendue = QStringLiteral("OV");
    // One byte of process kind, one of length, then ten for the characters: 1 + 1 + 2 + 8 zeros =
    // 12. The size is passed explicitly because the literal contains zero bytes.
    EXPECT_EQ(d.Octets(), QByteArray("\x02\x02OV\0\0\0\0\0\0\0\0", 12));

    // A length beyond ten is read as ten; the bytes after the characters are not read.
    TypeDemandePresence lue;
    // 0xC8 announces 200 characters where ten follow. The literal is split after it because the
    // hexadecimal escape would otherwise take in the letters A to F.
    ASSERT_TRUE(
        lue.LireOctets(QByteArray("\x03\xC8"
                                  "ABCDEFGHIJ",
                                  12)));
    EXPECT_EQ(lue.GenreProcess, GP_Client);
    EXPECT_EQ(lue.VersionAttendue.TexteBorne(), u"ABCDEFGHIJ"_qs);
    ASSERT_TRUE(lue.LireOctets(QByteArray("\x03\x01Xyyyyyyyyy", 12)));
    EXPECT_EQ(lue.VersionAttendue.TexteBorne(), u"X"_qs);
    EXPECT_FALSE(lue.LireOctets(QByteArray(11, '\0')));
}

TEST_F(CommunicationUdp, ATruncatedPacketIsDroppedWithItsDatagramAndSpoilsNothingAfterIt) {
    ASSERT_TRUE(Serveur.Activer());
    TPairUdpBrut client;
    const QByteArray demande = PaquetBrutUdp(CM_DEMANDER_HOST, {});
    // The header still announces the full body, of which three bytes are missing. Were the
    // fragment kept for completion, the start of the next datagram would be taken as its end and
    // that request would go unanswered.
    client.Envoyer(demande.left(demande.size() - 3), Serveur.PortEcoute());
    client.Envoyer(demande, Serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return client.Nombre(CM_ENVOYER_HOST) == 1; }));
}

TEST_F(CommunicationUdp, ASecondServerOnTheSamePortIsToldOfTheFirst) {
    // A port given to both: only a given port is shared.
    uint16_t port = 0;
    {
        // Borrows a free port from the system to learn its number. The block closes the socket
        // before the server binds the same port, which this exclusive binding would otherwise
        // prevent.
        QUdpSocket libre;
        ASSERT_TRUE(libre.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
        port = libre.localPort();
    }
    Serveur.PortLocal = QString::number(port);
    Serveur.AdresseLocale = QStringLiteral("0.0.0.0");
    ASSERT_TRUE(Serveur.Activer());
    TCommunicationUdpServeur second(&Horloge);
    second.AdresseLocale = QStringLiteral("0.0.0.0");
    second.AdresseDiffusion = QStringLiteral("127.255.255.255");
    second.PortLocal = QString::number(Serveur.PortEcoute());
    std::vector<uint16_t> detectes;
    TEcouteurUdpEssai ecouteur(second);
    ecouteur.DetectionServeur = [&](TCommunicationUdpServeur&, const sockaddr_in& a, const TypeClientIP&) {
        detectes.push_back(ntohs(a.sin_port));
    };
    second.ChercherAutresServeurs = true;
    ASSERT_TRUE(second.Activer());
    ASSERT_TRUE(AttendreQue([&] { return !detectes.empty(); }));
    EXPECT_EQ(detectes.front(), Serveur.PortEcoute());
    // TearDown knows nothing of this local server, so it is stopped here, while its listener and
    // the vector that the listener writes to still exist.
    second.Desactiver(0, true);
}

TEST_F(CommunicationUdp, ADatagramOf20482BytesIsReadWholeAndTheOrderItCarriesIsNeverRun) {
    ASSERT_TRUE(Serveur.Activer());
    QStringList ignores;
    TEcouteurUdpEssai ecouteur(Serveur);
    ecouteur.OrdreIgnore = [&](TCommunicationUdp&, const QString& classe) { ignores << classe; };
    // A carrier sized so that the datagram is exactly the largest read.
    auto paquet = [](qsizetype n) {
        const QByteArray donnees(n, 'x');
        return PaquetBrutUdp(CM_ENVOYER_OrdreReseau,
                             ConstruireEnvoiOrdreReseau(
                                 {0, GE_Unique}, TypeChaineCourte128::DepuisChaine(u"TRequeteQuelconque"), 0,
                                 1, reinterpret_cast<const uint8_t*>(donnees.constData()), uint32_t(n)));
    };
    QByteArray datagramme = paquet(20000);
    // The first packet measures the overhead, the second corrects for it. With a limit of 20482
    // and an overhead of 100, say, the first is 20100 bytes, so n becomes 20000 + 382 and the
    // packet 20482. This needs an overhead that does not vary between the two sizes, which storing
    // without compression provides; the assertion below confirms it.
    datagramme = paquet(20000 + cTailleMaxDatagramme - datagramme.size());
    ASSERT_EQ(datagramme.size(), cTailleMaxDatagramme);

    TPairUdpBrut client;
    client.Envoyer(datagramme, Serveur.PortEcoute());
    // The class name can be reported once the packet has been inflated and its order decoded, so a
    // datagram cut short in reading would leave this wait unfulfilled.
    ASSERT_TRUE(AttendreQue([&] { return !ignores.isEmpty(); }));
    EXPECT_EQ(ignores, QStringList{u"TRequeteQuelconque"_qs});
    EXPECT_EQ(client.Nombre(CM_REPONDRE_OrdreReseau), 0);
}
