/*
 * Checks how IPv4 addresses, end points and port texts are read, printed and serialised, and how
 * network errors and client-server events are worded and delivered. Addresses are followed from
 * text to four bytes and back, with the stored value kept in network byte order. An end point is
 * then written to a memory stream and read back from it. The message tests open real listening
 * sockets on the loopback, since the wording depends on whether a program holds the port. The
 * event test subscribes to one topic and checks that a different event does not reach the
 * subscriber.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundation/types/BinaryFormatter.h"
#include "network/tcp/AdresseIP.h"
#include "platform/Sockets.h"
#include "support/BoucleEvenements.h"

using namespace orv;

namespace {}  // namespace

// Sends the same text through three entry points, the one returning an object, the one filling an
// integer and the one giving an error with a normalised text, and requires them to agree on what
// is an address.
TEST(AdresseIP, ParsesDottedTextsWithSpacesAndRefusesOthersWithoutRaising) {
    struct Cas {
        const char* Texte;
        const char* Attendu;  // nullptr: refused
    };
    // The cases cover blanks around and inside the text, both ends of the range, a number above
    // 255, too many parts, and a non-ASCII character that must not count as a digit.
    for (const Cas& c : {Cas{" 192.168. 1.10 ", "192.168.1.10"}, Cas{"255.255.255.255", "255.255.255.255"},
                         Cas{"0.0.0.0", "0.0.0.0"}, Cas{"256.1.1.1", nullptr}, Cas{"", nullptr},
                         Cas{"abc", nullptr}, Cas{"1.2.3.4.5", nullptr}, Cas{"1\xef\xbc\x90.0.0.1", nullptr},
                         // Past the stack buffer of the allocation-free form.
                         Cas{"10.0.0.1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"
                             "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t",
                             "10.0.0.1"}}) {
        const QString texte = QString::fromUtf8(c.Texte);
        const std::unique_ptr<TIPAddress> a = TIPAddress::Parse(texte);
        // The allocation-free form follows the same rules.
        uint32_t binaire = 1;
        EXPECT_EQ(TIPAddress::Parse(QStringView(texte), binaire), c.Attendu != nullptr) << c.Texte;
        EXPECT_EQ(binaire, a ? a->GetAddressBytes() : 0u) << c.Texte;
        Ref<IErreur> erreur;
        QString normalise;
        const bool ok = TIPAddress::TryParse(texte, erreur, normalise);
        if (c.Attendu) {
            // Fatal, because the next line dereferences the pointer.
            ASSERT_TRUE(a) << c.Texte;
            EXPECT_EQ(a->ToString(), QString::fromUtf8(c.Attendu));
            EXPECT_TRUE(ok);
            EXPECT_FALSE(erreur);
            EXPECT_EQ(normalise, QString::fromUtf8(c.Attendu));
        } else {
            EXPECT_FALSE(a) << c.Texte;
            EXPECT_FALSE(ok);
            ASSERT_TRUE(erreur);
            // The message quotes the text as it was given, blanks included, and not a normalised
            // form.
            EXPECT_EQ(erreur->GetMessage(),
                      QStringLiteral("la chaîne %1 n'est pas une adresse valide").arg(texte));
        }
    }
}

TEST(AdresseIP, GivesTheFourBytesInWrittenOrderAndKnowsTheWellKnownAddresses) {
    // Starting from 9 shows that the refused text further down sets all four bytes to 0, including
    // the first three, which were readable numbers.
    uint8_t a = 9, b = 9, c = 9, d = 9;
    EXPECT_TRUE(TIPAddress::Parse(QStringLiteral("10.1.2.3"), a, b, c, d));
    // Widened to int so that a failure prints numbers instead of characters.
    EXPECT_EQ((std::array<int, 4>{a, b, c, d}), (std::array<int, 4>{10, 1, 2, 3}));
    EXPECT_FALSE(TIPAddress::Parse(QStringLiteral("10.1.2.300"), a, b, c, d));
    EXPECT_EQ((std::array<int, 4>{a, b, c, d}), (std::array<int, 4>{0, 0, 0, 0}));

    // The stored value is in network order, hence the htonl on the expected side. The broadcast
    // value below needs none, as its bytes are all equal.
    EXPECT_EQ(TIPAddress::Loopback().GetAddressBytes(), htonl(INADDR_LOOPBACK));
    EXPECT_TRUE(TIPAddress::Loopback().IsLoopback());
    EXPECT_FALSE(TIPAddress::Broadcast().IsLoopback());
    EXPECT_EQ(TIPAddress::Broadcast().GetAddressBytes(), 0xFFFFFFFFu);
    EXPECT_EQ(TIPAddress::Any().ToString(), QStringLiteral("0.0.0.0"));
    const TIPAddress l = TIPAddress::Loopback();
    EXPECT_TRUE(TIPAddress::Equal(&l, &l));
    EXPECT_FALSE(TIPAddress::Equal(&l, nullptr));
    // The swapped results suppose a little-endian host; on a big-endian one both conversions would
    // return their argument unchanged.
    EXPECT_EQ(TIPAddress::HostToNetworkOrder(uint16_t(0x1234)), uint16_t(0x3412));
    EXPECT_EQ(TIPAddress::NetworkToHostOrder(uint64_t(0x0102030405060708)), uint64_t(0x0807060504030201));
}

TEST(AdresseIP, AnEndPointPrintsAddressColonPortAndTravelsAsAddressThenPortInNetworkOrder) {
    // 49152 is 0xC000, whose two bytes differ, so a port written in the wrong order would show.
    TIPEndPoint point(TIPAddress::Loopback(), 49152);
    EXPECT_EQ(point.ToString(), QStringLiteral("127.0.0.1:49152"));
    const sockaddr_in s = point.VersSockAddr();
    EXPECT_EQ(s.sin_family, AF_INET);
    EXPECT_EQ(ntohs(s.sin_port), 49152);
    EXPECT_EQ(s.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

    TMemoryStream flux;
    {
        // The writing formatter is destroyed before the bytes are compared and before a second
        // formatter reads the same stream.
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
        point.Serialiser(&f, nullptr);
    }
    EXPECT_EQ(flux.Donnees(), QByteArray("\x7F\x00\x00\x01\xC0\x00", 6));

    // Writing left the position at the end, so the stream is rewound before reading.
    flux.SetPosition(0);
    TIPEndPoint lu;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    lu.Deserialiser(&f, nullptr);
    EXPECT_EQ(lu.ToString(), point.ToString());
}

TEST(AdresseIP, NetworkExceptionsSpellTheirMessages) {
    EXPECT_EQ(EConversionPortImpossible(QStringLiteral("serveur-x")).Message(),
              QStringLiteral("Impossible d'activer l'application sur le port 'serveur-x'. Vérifier votre "
                             "configuration réseau ou essayer avec le n° de port correspondant."));
    EXPECT_EQ(EErreurReseau(10054, QStringLiteral("10.0.0.7")).Message(),
              QStringLiteral("Une erreur réseau est survenue (\"(10054)\" sur le socket \"10.0.0.7\")."));

    test::AssurerApplication();
    // A port nobody holds: the general text.
    uint16_t libre;
    {
        // Port 0 lets the system choose a free port. The listener goes away with this block, so
        // the number kept in libre has no listener of this test when the message is built.
        platform::ServeurTcp s;
        int code = 0;
        ASSERT_TRUE(s.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
        libre = s.PortEcoute();
    }
    EXPECT_EQ(
        EActivationImpossible(DP_UDP, libre).Message(),
        QStringLiteral("Impossible d'activer l'application sur le port UDP %1. Vérifier qu'il n'est pas "
                       "déjà utilisé par une autre application.")
            .arg(libre));
    // A port this test holds: the text names this program.
    platform::ServeurTcp occupe;
    int code = 0;
    // This listener lives until the end of the test, so the port is still held when the lookup and
    // the message search for its owner.
    ASSERT_TRUE(occupe.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    QString programme;
    // The expected program name comes from the same lookup, since the name of the test executable
    // is not fixed.
    ASSERT_TRUE(ProgrammeUtilisantPortTcp(occupe.PortEcoute(), programme));
    EXPECT_EQ(
        EActivationImpossible(DP_TCP, occupe.PortEcoute()).Message(),
        QStringLiteral("Impossible d'activer l'application sur le port TCP %1 car l'application %2 utilise "
                       "ce port.")
            .arg(occupe.PortEcoute())
            .arg(programme));
}

TEST(AdresseIP, ClientServerEventsAreOneWordTopicsNamedAfterTheEvent) {
    EXPECT_EQ(TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes),
              QStringList{QStringLiteral("ECS_OnChangementClientsConnectes")});
    EXPECT_EQ(TPublisherClientServeur::QuelEvenementClientServeur(QStringLiteral("ECS_OnErreurSocketTCP")),
              ECS_OnErreurSocketTCP);
    // Names are matched with their exact case; an unknown one gives -1.
    EXPECT_EQ(TPublisherClientServeur::QuelEvenementClientServeur(QStringLiteral("ecs_onerreursockettcp")),
              -1);

    struct Abonne {
        void Recevoir(TPublisher*, TypeEvenement, void* arg) {
            // The cast holds because the message published below is a TypeMsgErreurSocketTCP; the
            // callback itself receives an untyped pointer.
            Recus.push_back(static_cast<TypeMsgErreurSocketTCP*>(arg)->Adresse);
        }
        std::vector<QString> Recus;
    } abonne;
    TPublisherClientServeur publisher;
    const QStringList topic = TPublisherClientServeur::EvenementClientServeur(ECS_OnErreurSocketTCP);
    // The event is passed as a pointer and a length over the strings of topic, so that list is a
    // named variable that outlives the call.
    publisher.Abonner(TypeEvenement(topic.constData(), size_t(topic.size())),
                      TypeCallbackNotification(&abonne, &Abonne::Recevoir));
    TypeMsgErreurSocketTCP msg{platform::EvenementErreurSocket::Reception, QStringLiteral("10.0.0.7")};
    // Published first under another event: had it been delivered, the list would hold two
    // addresses.
    publisher.NotifierEvenementClientServeur(ECS_OnChangementStatut, &msg);
    publisher.NotifierEvenementClientServeur(ECS_OnErreurSocketTCP, &msg);
    EXPECT_EQ(abonne.Recus, std::vector<QString>{QStringLiteral("10.0.0.7")});
}

TEST(AdresseIP, APortTextIsANumberElseATcpServiceName) {
    struct Cas {
        const char* Texte;
        int Attendu;
    };
    // 65535 is the last port and 65536 the first value refused. Empty, blank and unknown texts
    // give -1, which cannot be confused with a port.
    for (const Cas& c : {Cas{"8080", 8080}, Cas{" 21 ", 21}, Cas{"65535", 65535}, Cas{"65536", -1},
                         Cas{"", -1}, Cas{"  ", -1}, Cas{"pas-un-service", -1}}) {
        EXPECT_EQ(PortDeTexte(QString::fromLatin1(c.Texte)), c.Attendu) << c.Texte;
    }
    // netbase may be absent on a minimal machine: then the name is unknown.
    const int http = PortDeTexte(QStringLiteral(" http "));
    EXPECT_TRUE(http == 80 || http == -1);
}
