/*
 * Checks the choice of a TCP port for a server profile from the ports already taken, and the
 * decision whether a profile is hosted on a given computer. Both are run through tables of named
 * cases, with host name and local addresses passed in so that the hosting results do not depend on
 * the machine running the tests.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "model/users/TablesUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"

using namespace orv;

namespace {

TEST(PortTcpLibre, FollowsTheLowestAndHighestRule) {
    struct Cas {
        const char* nom;
        QStringList ports;
        int32_t attendu;
    };
    // With 65535 taken nothing fits above, so the port below the lowest is tried, but not below
    // 49152. Failing that, the search climbs from the lowest: ports 49152, 49153 and 65535 give
    // 49154, and ssh, port 22, gives 23. The service names rely on the system knowing them.
    const Cas cas[] = {
        {"no profile: the default", {}, 49500},
        {"one above the highest", {u"50000"_qs, u"49800"_qs}, 50001},
        {"the highest counts from 49152", {u"1000"_qs}, 49153},
        {"only 65535: one below the lowest", {u"65535"_qs}, 65534},
        {"65535 and a lowest above 49152", {u"50000"_qs, u"65535"_qs}, 49999},
        {"65535 and 49152: the first free above", {u"49152"_qs, u"49153"_qs, u"65535"_qs}, 49154},
        {"a service name counts as its port", {u"ssh"_qs, u"65535"_qs}, 23},
        {"a service name among others", {u"ftp"_qs, u"ssh"_qs, u"65535"_qs}, 23},
        {"a text that is no port is not counted", {u"pas-un-service"_qs, u"50000"_qs}, 50001},
        {"no port counted: the default", {u"pas-un-service"_qs, u"70000"_qs}, 49500},
        {"spaces around a number", {u" 50010 "_qs}, 50011},
    };
    for (const Cas& c : cas) EXPECT_EQ(PortTcpLibre(c.ports, 49500), c.attendu) << c.nom;
}

TEST(PortTcpLibre, EveryPortFromTheLowestTakenGivesNone) {
    QStringList ports;
    for (int p = 65500; p <= 65535; ++p) ports.append(QString::number(p));
    EXPECT_EQ(PortTcpLibre(ports, 49500), 65499);
    // Taking 49152 closes the way down, and the loop fills the gap up to 65499. The answer is then
    // 0, not the default port.
    ports.append(u"49152"_qs);
    for (int p = 49153; p < 65500; ++p) ports.append(QString::number(p));
    EXPECT_EQ(PortTcpLibre(ports, 49500), 0);
}

// The address stays in network byte order, as inet_pton writes it.
TypeAdresseIPv4 Adresse(const char* ATexte) {
    in_addr a{};
    ::inet_pton(AF_INET, ATexte, &a);
    TypeAdresseIPv4 r;
    r.Famille = AF_INET;
    r.Adresse = a.s_addr;
    return r;
}

TEST(ProfilHebergeSurCePoste, NeedsNoHostOrThisHostAndOneOfItsAddresses) {
    struct Cas {
        const char* nom;
        QString poste;
        const char* adresse;
        QStringList adressesLocales;
        bool attendu;
    };
    const QStringList locales{u"127.0.0.1"_qs, u"192.168.1.20"_qs};
    const Cas cas[] = {
        {"no host named", {}, "0.0.0.0", locales, true},
        {"no host named, but no address here", {}, "0.0.0.0", {}, false},
        {"this host and one of its addresses", u"poste-1"_qs, "192.168.1.20", locales, true},
        {"the name in another case", u"POSTE-1"_qs, "192.168.1.20", locales, true},
        {"this host, another address", u"poste-1"_qs, "192.168.1.21", locales, false},
        {"another host, this address", u"poste-2"_qs, "192.168.1.20", locales, false},
    };
    for (const Cas& c : cas) {
        TypeProfilServeur p;
        p.PosteHote = c.poste;
        p.AdresseHote = Adresse(c.adresse);
        EXPECT_EQ(ProfilHebergeSur(p, u"poste-1"_qs, c.adressesLocales), c.attendu) << c.nom;
    }
}

}  // namespace
