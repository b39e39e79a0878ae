#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

#include "network/frames/ChiffreurClientServeur.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/CommunicationTcpClient.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteursReseau.h"

using namespace orv;

namespace {

// What the server stand-in received: the order, its destination and its parameters.
struct TOrdreRecuClientTcp {
    uint32_t Id = 0;
    TypeInfosEchange Destination;
    QByteArray Parametres;
};

// The server's side of the link: a transport over one socket that records the orders
// the client sends and can answer them.
class TPairServeurClientTcp : public TCommunicationTcp {
public:
    TPairServeurClientTcp() {
        // Only the orders listed here reach Recus. Others the client sends, such as
        // CM_ENVOYER_HOST, appear only in Ordres, so a test that counts on Recus must have its
        // order in this list.
        for (const uint32_t id :
             {CM_DEMANDER_LOGIN, CM_ANNULER_LOGIN, CM_DEMANDER_IDENTIFICATION, CM_DEMANDER_AUTHENTIFICATION,
              CM_DEMANDER_IDENT_CONNEXION, CM_ENVOYER_TRAITEMENT_LONG})
            AjouterOrdre(id, QString::number(id, 16), 0, 0x10000,
                         [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t recu,
                                const uint8_t* p, uint32_t n) {
                             // This QByteArray constructor copies the n bytes, so the record stays
                             // valid after the handler returns. Reaction is then given a reference
                             // into the vector, which holds only until the next order is recorded.
                             Recus.push_back({recu, i, QByteArray(reinterpret_cast<const char*>(p), n)});
                             if (Reaction) Reaction(Recus.back());
                             return true;
                         });
        CreerSocket();
        Activer(true);
    }
    // Deactivation runs in this destructor because the overrides below and FConnexion still exist
    // here; in the base destructor, virtual calls would no longer reach them.
    ~TPairServeurClientTcp() override { Desactiver(0, true); }

    // Takes ownership of the socket and replaces any connection held before. The socket is stored
    // before BrancherSocket is called, since ConnexionDuSocket recognises a socket only by
    // comparing it with the one in FConnexion.
    void Adopter(std::unique_ptr<platform::SocketTcp> socket) {
        FConnexion = std::make_unique<TConnexionTcp>();
        FConnexion->Socket = std::move(socket);
        BrancherSocket(*FConnexion->Socket);
    }
    // Null while there is no connection; the bench reads that as "free to adopt the next socket",
    // and tests read it as "the link is down".
    platform::SocketTcp* Socket() const { return FConnexion ? FConnexion->Socket.get() : nullptr; }
    // Destroys the connection and its socket without a deactivation, so the client sees the link
    // drop with no notice from this side.
    void Fermer() { FConnexion.reset(); }
    // An order to the client's link n.
    void Envoyer(int32_t n, uint32_t id, const QByteArray& parametres = {}) {
        // The number n only fills in the destination of the order. It does not choose a socket:
        // EnvoyerPaquet ignores the destination and writes to the single connection.
        EnvoyerOrdre({n, GE_Unique}, id, parametres.constData(), uint32_t(parametres.size()));
    }
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> r;
        for (const auto& o : Recus) r.push_back(o.Id);
        return r;
    }

    std::vector<TOrdreRecuClientTcp> Recus;  // orders of the table above, in order
    std::vector<uint32_t> Ordres;            // every order dispatched
    std::function<void(const TOrdreRecuClientTcp&)> Reaction;

protected:
    QString PortUtilise() const override { return QStringLiteral("0"); }
    void EnvoyerPaquet(const TypeInfosEchange&, const QByteArray& paquet) override {
        // Without a connection the packet is dropped silently, so a test that sends too early
        // fails later, in its wait for the effect.
        if (FConnexion) EnvoyerPaquetConnexion(*FConnexion, paquet);
    }
    TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* s) override {
        // Sockets are matched by address. One that is not ours gives null, which makes the two
        // closing methods below leave the current connection alone.
        return FConnexion && FConnexion->Socket.get() == s ? FConnexion.get() : nullptr;
    }
    void FermerConnexion(platform::SocketTcp* s, uint8_t) override {
        if (ConnexionDuSocket(s)) FConnexion.reset();
    }
    void DeconnexionSocket(platform::SocketTcp* s) override {
        if (ConnexionDuSocket(s)) FConnexion.reset();
    }
    void AvantTraitementOrdre(const sockaddr_in&, const TypeInfosEchange&, uint32_t id) override {
        // Records the id whether or not the constructor registered it, which is how the tests see
        // host records and the keep-alive order.
        Ordres.push_back(id);
    }
    bool AutoriserLecture(uint32_t, const QString&, int32_t) override { return true; }
    bool ChangerTraitementLongClient(uint8_t, int32_t) override { return false; }
    bool ChangerTraitementLongGlobal(uint8_t) override { return false; }
    uint8_t GenreClient() const override { return GP_Client; }
    TypeInfosEchange DestinationTraitementLongGlobal(int32_t) const override { return {0, GE_TousConnectes}; }
    TypeInfosEchange DestinationDiffusion() const override { return {0, GE_TousConnectes}; }
    TypeInfosEchange DestinationPrincipale() const override { return {0, GE_Unique}; }
    TypeInfosEchange DestinationConnexion(int32_t i) const override { return {i, GE_Unique}; }

private:
    std::unique_ptr<TConnexionTcp> FConnexion;
};

// Packs 32-bit values as consecutive little-endian bytes, whatever the byte order of the machine.
// For example {0, 5} gives the 8 bytes 00 00 00 00 05 00 00 00; three values give 12 bytes and
// four give 16.
QByteArray OctetsLEClientTcp(std::initializer_list<uint32_t> valeurs) {
    QByteArray r;
    for (const uint32_t v : valeurs) {
        char o[4];
        // Writes the four bytes into o; the append then needs its explicit length because zero
        // bytes are part of the data.
        qToLittleEndian(v, o);
        r.append(o, 4);
    }
    return r;
}

// A client in mode 0 and the server's listener on 127.0.0.1; the first connection
// accepted goes to Pair, the others are kept raw.
struct TBancClientTcp {
    // A null minuteries leaves the client with no timer factory from the test; a given one must
    // outlive the bench. Port 0 lets the system choose a free port, which is read back from
    // PortEcoute below.
    explicit TBancClientTcp(IFabriqueMinuteries* minuteries = nullptr, uint16_t port = 0)
        : Client(minuteries) {
        test::AssurerApplication();
        int code = 0;
        EXPECT_TRUE(Serveur.Ecouter(QStringLiteral("127.0.0.1"), port, code));
        // The choice depends on whether Pair holds a socket now, not on a count. After a link has
        // dropped, the next accepted socket goes to Pair again, which the reconnecting test relies
        // on.
        Serveur.OnAcceptation = [this](std::unique_ptr<platform::SocketTcp> s) {
            if (!Pair.Socket())
                Pair.Adopter(std::move(s));
            else
                Autres.push_back(std::move(s));
        };
        Client.AdresseServeur = QStringLiteral("127.0.0.1");
        Client.PortServeur = QString::number(Serveur.PortEcoute());
        Ecouteur.Poser(Client);
        Ecouteur.Connexion = [this](TCommunicationTcp&, int32_t, int32_t) { ++Connexions; };
        Ecouteur.Deconnexion = [this](TCommunicationTcp&, int32_t, int32_t) { ++Deconnexions; };
    }
    bool Connecter() {
        // Activer only starts the connection, and the two ends learn of it separately. Waiting for
        // both means a test can send in either direction as soon as this returns true.
        return Client.Activer() && test::AttendreQue([&] { return Client.Connecte() && Pair.Socket(); });
    }
    // The server's answer for this link: number n.
    bool Numeroter(int32_t n) {
        // The first value is a token: 0 makes n the number of this link, while another value
        // announces a relayed peer. Needs a connected Pair, otherwise the packet is dropped and
        // the wait runs out.
        Pair.Envoyer(n, CM_ENVOYER_IDENT_CONNEXION, OctetsLEClientTcp({0, uint32_t(n)}));
        return test::AttendreQue([&] { return Client.IdentConnexion() == n; });
    }
    // The orders of the stand-in's table that arrived, once `n` of them are there.
    const std::vector<TOrdreRecuClientTcp>& Recus(size_t n) {
        // Waits for at least n records, so more may be present. The returned reference is to the
        // live vector, which keeps growing as orders arrive.
        EXPECT_TRUE(test::AttendreQue([&] { return Pair.Recus.size() >= n; }));
        return Pair.Recus;
    }

    platform::ServeurTcp Serveur;
    TPairServeurClientTcp Pair;
    std::vector<std::unique_ptr<platform::SocketTcp>> Autres;
    TCommunicationTcpClient Client;
    int Connexions = 0;
    int Deconnexions = 0;
    // Declared last, so it is destroyed first, before the client it listens to and the counters
    // its callbacks change.
    test::TEcouteurTcpEssai Ecouteur;
};

// A port of the services database that can be listened on here; 0 when none.
uint16_t PortServiceLibreClientTcp(QString& nom) {
    for (const char* candidat : {"http-alt", "x11", "postgresql", "mysql", "webcache"}) {
        uint16_t reseau = 0;
        if (!PortService(QString::fromLatin1(candidat), QStringLiteral("tcp"), reseau)) continue;
        // The trial listener lives for one pass of the loop, so it is gone by the time the bench
        // listens on the same port.
        platform::ServeurTcp essai;
        int code = 0;
        // PortService gives the port in network byte order. Port 8080 is 0x1F90, which a
        // little-endian machine would read unconverted as 0x901F, or 36895.
        if (!essai.Ecouter(QStringLiteral("127.0.0.1"), qFromBigEndian(reseau), code)) continue;
        nom = QString::fromLatin1(candidat);
        return qFromBigEndian(reseau);
    }
    return 0;
}

TypeLoginCrypte LoginClientTcp(const char* texte) {
    TypeLoginCrypte l;
    l.DepuisChaine(QString::fromLatin1(texte));
    return l;
}

TypeMotDePasseCrypte MotDePasseClientTcp(const char* texte) {
    TypeMotDePasseCrypte m;
    m.SetValeur(QString::fromLatin1(texte));
    return m;
}

}  // namespace

TEST(CommunicationTcpClient, ConnectsByAddressWithoutItsSpacesByHostNameOrByServiceName) {
    struct Cas {
        const char* Adresse;
    };
    for (const Cas& c : {Cas{" 127.0.0.1 "}, Cas{"127. 0. 0. 1"}, Cas{"localhost"}}) {
        SCOPED_TRACE(c.Adresse);
        TBancClientTcp banc;
        // Replaces the address set by the bench's constructor; this has to happen before
        // Connecter, which activates the client.
        banc.Client.AdresseServeur = QString::fromLatin1(c.Adresse);
        EXPECT_TRUE(banc.Connecter());
        EXPECT_EQ(banc.Connexions, 1);
        EXPECT_EQ(banc.Client.SocketCourante()->TexteAdresseDistante(), QStringLiteral("127.0.0.1"));
    }

    QString service;
    const uint16_t port = PortServiceLibreClientTcp(service);
    // Skipping leaves the test here, after the address cases above have already run.
    if (port == 0) GTEST_SKIP() << "no port of the services database is free here";
    TBancClientTcp banc(nullptr, port);
    // The listener was opened by number and the client is given only the name, so a connection
    // proves that the name was resolved to that port.
    banc.Client.PortServeur = service;
    EXPECT_TRUE(banc.Connecter());
    EXPECT_EQ(ntohs(banc.Client.SocketCourante()->AdresseDistante().sin_port), port);
}

TEST(CommunicationTcpClient, AStartThatCannotConnectLeavesTheComponentInactive) {
    {
        // A port that is neither a number nor a service: refused at once.
        TBancClientTcp banc;
        banc.Client.PortServeur = QStringLiteral("service-inconnu-ici");
        EXPECT_FALSE(banc.Client.Activer());
        EXPECT_FALSE(banc.Client.Actif());
    }
    {
        // A server that refuses the connection: the error is kept and the link reported down.
        TBancClientTcp banc;
        // The client already holds this port number, so it now connects to a port nobody listens
        // on.
        banc.Serveur.Fermer();
        // Activation succeeds because the connection is only under way at this point. The refusal
        // comes later and makes the component inactive, hence the wait, and it counts as one
        // disconnection although no link was ever up.
        ASSERT_TRUE(banc.Client.Activer());
        EXPECT_TRUE(test::AttendreQue([&] { return !banc.Client.Actif(); }));
        EXPECT_EQ(banc.Client.CodeErreur(), platform::cSocketErreurConnexionRefusee);
        EXPECT_EQ(banc.Deconnexions, 1);
        EXPECT_FALSE(banc.Client.Connecte());
    }
    {
        TBancClientTcp banc;
        // Modes 0 (connect) and 1 (listen) are the ones used elsewhere here; activation in mode 2
        // is refused.
        banc.Client.ModeConnexion = 2;
        EXPECT_FALSE(banc.Client.Activer());
    }
}

TEST(CommunicationTcpClient, InListenModeTheServersFirstConnectionIsServedAndASecondIgnored) {
    test::AssurerApplication();
    TCommunicationTcpClient client;
    client.ModeConnexion = 1;
    client.AdresseLocale = QStringLiteral("127.0.0.1");
    // With port 0 the system picks the port, so the real one must be read from PortEcoute after
    // activation.
    client.PortLocal = QStringLiteral("0");
    int connexions = 0;
    test::TEcouteurTcpEssai ecouteur(client);
    ecouteur.Connexion = [&](TCommunicationTcp&, int32_t, int32_t) { ++connexions; };
    ASSERT_TRUE(client.Activer());
    ASSERT_NE(client.PortEcoute(), 0);

    auto connecter = [&] {
        auto s = std::make_unique<platform::SocketTcp>();
        bool connecte = false;
        s->OnConnecte = [&] { connecte = true; };
        int code = 0;
        EXPECT_TRUE(s->Connecter(QStringLiteral("127.0.0.1"), client.PortEcoute(), code));
        EXPECT_TRUE(test::AttendreQue([&] { return connecte; }));
        // The callback refers to the local variable connecte, which ends with this lambda; it is
        // removed before the socket is handed out.
        s->OnConnecte = nullptr;
        return s;
    };
    TPairServeurClientTcp serveur;
    serveur.Adopter(connecter());
    ASSERT_TRUE(test::AttendreQue([&] { return client.Connecte(); }));
    EXPECT_EQ(connexions, 1);

    // The second connection is closed; the first one still carries orders both ways.
    std::unique_ptr<platform::SocketTcp> second = connecter();
    EXPECT_TRUE(test::AttendreQue([&] {
        char c;
        int code = 0;
        return second->Recevoir(&c, 1, code) < 0 || !second->EstOuvert();
    }));
    EXPECT_EQ(connexions, 1);
    // One order each way: the number 4 travels to the client, then the cancelled login travels
    // back and is the only entry in Recus.
    serveur.Envoyer(4, CM_ENVOYER_IDENT_CONNEXION, OctetsLEClientTcp({0, 4}));
    EXPECT_TRUE(test::AttendreQue([&] { return client.IdentConnexion() == 4; }));
    client.AnnulerLogin(0);
    EXPECT_TRUE(test::AttendreQue([&] { return serveur.Recus.size() == 1; }));
}

TEST(CommunicationTcpClient, TheConnectionNumberTakes8Or16BytesAndIgnoresOtherSizes) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    std::vector<QString> evenements;
    test::TEcouteurTcpEssai ecouteur(banc.Client);
    ecouteur.ReceptionIdentConnexion = [&](TCommunicationTcpClient&, uint32_t jeton, int32_t n) {
        evenements.push_back(QStringLiteral("reception %1 %2").arg(jeton).arg(n));
    };
    ecouteur.AttributionIdentConnexion = [&](TCommunicationTcp&, int32_t jeton, int32_t n) {
        evenements.push_back(QStringLiteral("attribution %1 %2").arg(jeton).arg(n));
    };

    // 12 bytes: nothing at all; then 8 bytes: the number, both server numbers alike,
    // the events and this side's host record.
    banc.Pair.Envoyer(5, CM_ENVOYER_IDENT_CONNEXION, OctetsLEClientTcp({0, 7, 8}));
    ASSERT_TRUE(banc.Numeroter(5));
    EXPECT_EQ(evenements, (std::vector<QString>{"reception 0 5", "attribution 0 5"}));
    EXPECT_EQ(banc.Client.IdentConnexionServeur1(), 5);
    EXPECT_EQ(banc.Client.IdentConnexionServeur2(), 5);
    // The host record travels the other way, so it may still be on its way when the client already
    // has its number.
    EXPECT_TRUE(test::AttendreQue(
        [&] { return !banc.Pair.Ordres.empty() && banc.Pair.Ordres.back() == CM_ENVOYER_HOST; }));

    // The same number again: the server numbers are taken, nothing else happens.
    banc.Pair.Envoyer(5, CM_ENVOYER_IDENT_CONNEXION, OctetsLEClientTcp({0, 5, 21, 22}));
    // A relayed peer's number: reported, but the link keeps its own and sends no record.
    banc.Pair.Envoyer(5, CM_ENVOYER_IDENT_CONNEXION, OctetsLEClientTcp({9, 6}));
    // Two events came from the first number and two come from the relayed peer. If the repeated
    // number had raised events, entry 2 would be "reception 0 5" instead of "reception 9 6".
    ASSERT_TRUE(test::AttendreQue([&] { return evenements.size() == 4; }));
    EXPECT_EQ(evenements[2], QStringLiteral("reception 9 6"));
    EXPECT_EQ(evenements[3], QStringLiteral("attribution 9 6"));
    EXPECT_EQ(banc.Client.IdentConnexion(), 5);
    EXPECT_EQ(banc.Client.IdentConnexionServeur1(), 21);
    EXPECT_EQ(banc.Client.IdentConnexionServeur2(), 22);

    // 16 bytes for a new number.
    banc.Pair.Envoyer(8, CM_ENVOYER_IDENT_CONNEXION, OctetsLEClientTcp({0, 8, 31, 32}));
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Client.IdentConnexion() == 8; }));
    EXPECT_EQ(banc.Client.IdentConnexionServeur1(), 31);
    EXPECT_EQ(banc.Client.IdentConnexionServeur2(), 32);
    // One host record per number of this link, none for the relayed peer.
    EXPECT_TRUE(test::AttendreQue(
        [&] { return std::count(banc.Pair.Ordres.begin(), banc.Pair.Ordres.end(), CM_ENVOYER_HOST) == 2; }));
    // Anything sent after them arrives after them.
    banc.Client.AnnulerLogin(0);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Pair.Ordres.back() == CM_ANNULER_LOGIN; }));
    // A further host record would have arrived before the cancelled login, so a count of 2 now
    // proves that neither the repeated number 5 nor the relayed 6 caused one.
    EXPECT_EQ(std::count(banc.Pair.Ordres.begin(), banc.Pair.Ordres.end(), CM_ENVOYER_HOST), 2);
}

TEST(CommunicationTcpClient, AWaitForAnAnswerEndsWithTheAnswerOrFailsAtItsTimeLimit) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(3));

    // No answer: false once the limit has passed.
    QElapsedTimer chrono;
    chrono.start();
    // No Reaction is set yet, so the peer records the order and stays silent until the 300 ms run
    // out.
    EXPECT_FALSE(banc.Client.EnvoyerOrdreEtAttendre({3, GE_Unique}, CM_ENVOYER_TRAITEMENT_LONG, 300));
    // Qt's coarse timers may fire up to 5% early.
    EXPECT_GE(chrono.elapsed(), 280);
    EXPECT_LT(chrono.elapsed(), 5000);
    EXPECT_TRUE(banc.Client.ReponseRecue());

    // Either answer ends the wait with success, whatever its result byte.
    std::vector<std::tuple<int32_t, int, uint32_t>> reponses;
    test::TEcouteurTcpEssai ecouteur(banc.Client);
    ecouteur.ReponseOrdreUtil = [&](TCommunicationTcpClient&, int32_t n, uint8_t r, uint32_t v) {
        reponses.emplace_back(n, r, v);
    };
    // Reaction answers while EnvoyerOrdreEtAttendre is still waiting, so the wait has to let the
    // peer's socket events run. It replies to the number the order was addressed to.
    banc.Pair.Reaction = [&](const TOrdreRecuClientTcp& o) {
        // One result byte, 00, then the value in little-endian order: 04 03 02 01 is 0x01020304.
        // The explicit length of 5 is needed because the text begins with a zero byte.
        banc.Pair.Envoyer(o.Destination.IdentConnexion, CM_REPONDRE_ORDRE_UTIL,
                          QByteArray("\x00\x04\x03\x02\x01", 5));
    };
    // A limit of 0 does not expire at once: the call lasts until the answer comes. Its result byte
    // is 0 and the wait still returns true.
    EXPECT_TRUE(banc.Client.EnvoyerOrdreEtAttendre({3, GE_Unique}, CM_ENVOYER_TRAITEMENT_LONG, 0));
    EXPECT_EQ(banc.Client.ResultatReponseOrdreUtil(), 0);
    EXPECT_EQ(banc.Client.ValeurReponseOrdreUtil(), 0x01020304u);
    EXPECT_EQ(reponses, (std::vector<std::tuple<int32_t, int, uint32_t>>{{3, 0, 0x01020304u}}));
    // The answer to the wait is given, the component's flag is as before it.
    EXPECT_FALSE(banc.Client.ReponseOk());

    banc.Pair.Reaction = [&](const TOrdreRecuClientTcp& o) {
        banc.Pair.Envoyer(o.Destination.IdentConnexion, CM_REPONDRE_TRAITEMENT_LONG, QByteArray("\x07", 1));
    };
    EXPECT_TRUE(banc.Client.EnvoyerOrdreEtAttendre({3, GE_Unique}, CM_ENVOYER_TRAITEMENT_LONG, 5000));
    EXPECT_EQ(banc.Client.ResultatTraitementLong(), 7);

    // The link dropped during the wait: failed at once, without waiting for a limit.
    banc.Pair.Reaction = [&](const TOrdreRecuClientTcp&) { banc.Pair.Fermer(); };
    chrono.restart();
    EXPECT_FALSE(banc.Client.EnvoyerOrdreEtAttendre({3, GE_Unique}, CM_ENVOYER_TRAITEMENT_LONG, 0));
    EXPECT_LT(chrono.elapsed(), 5000);
    EXPECT_FALSE(banc.Client.Actif());
    // On a component without a link: false at once too.
    EXPECT_FALSE(banc.Client.EnvoyerOrdreEtAttendre({3, GE_Unique}, CM_ENVOYER_TRAITEMENT_LONG, 0));
}

TEST(CommunicationTcpClient, TheIdentificationMaskHolds16DistinctPositionsAndTravelsEnciphered) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(2));
    const TypeLoginCrypte login = LoginClientTcp("utilisateur");
    const TypeLoginCrypte loginEtendu = LoginClientTcp("etendu");
    // Built from the same two logins as the requests, which is what lets it open what the client
    // enciphered.
    TChiffreurClientServeur dechiffreur(login, loginEtendu);

    std::set<std::array<uint8_t, 16>> masques;
    // Gathers by OR the top three bits of the mask bytes, 50 draws of 16 bytes, so a bit that is
    // never drawn would stay 0.
    uint8_t hauts = 0;
    constexpr int cTirages = 50;
    for (int t = 0; t < cTirages; ++t) {
        banc.Client.DemanderIdentificationMasquee(0, 0x5A, login, loginEtendu);
        // A copy, since the next request draws a new mask.
        const std::array<uint8_t, 16> masque = banc.Client.Masque();
        std::set<int> positions;
        for (const uint8_t m : masque) {
            // The low five bits are a position from 0 to 31 and the top three are filler: 0xA3
            // means position 3 with filler 0xA0. A set of 16 positions therefore means that no two
            // bytes share a place.
            positions.insert(m & 31);
            hauts |= m & 0xE0;
        }
        EXPECT_EQ(positions.size(), 16u);
        masques.insert(masque);

        const TOrdreRecuClientTcp& o = banc.Recus(size_t(t) + 1)[size_t(t)];
        ASSERT_EQ(o.Id, CM_DEMANDER_IDENTIFICATION);
        // The request was made for connection 0 and leaves for 2, the number of the link itself.
        EXPECT_EQ(o.Destination, (TypeInfosEchange{2, GE_Unique}));
        // One byte in clear, then 72 enciphered bytes for the 16 of the mask, which is 56 more
        // than the clear text.
        ASSERT_EQ(o.Parametres.size(), 73);
        EXPECT_EQ(uint8_t(o.Parametres[0]), 0x5A);
        uint8_t clair[16];
        ASSERT_TRUE(dechiffreur.TryDechiffrer(o.Parametres.constData() + 1, 72, clair, 16));
        EXPECT_EQ(0, std::memcmp(clair, masque.data(), 16));
    }
    // Every draw is new and the high bits are drawn too.
    EXPECT_EQ(masques.size(), size_t(cTirages));
    EXPECT_EQ(hauts, 0xE0);

    // The masked value: each byte at its position, the rest random.
    uint8_t valeur[16];
    for (int i = 0; i < 16; ++i) valeur[i] = uint8_t(0xA0 + i);
    uint8_t bloc1[32];
    uint8_t bloc2[32];
    // Masking uses the mask of the last request and does not draw another, so Masque() still
    // describes both blocks afterwards.
    banc.Client.MasquerValeur(valeur, bloc1);
    banc.Client.MasquerValeur(valeur, bloc2);
    // If the first mask byte were 0xA3, valeur[0], which is 0xA0, would be found at bloc1[3]. The
    // 16 places that no mask byte names hold random bytes, which is why the two blocks differ.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bloc1[banc.Client.Masque()[size_t(i)] & 31], valeur[i]);
    EXPECT_NE(0, std::memcmp(bloc1, bloc2, 32));
}

TEST(CommunicationTcpClient, TheAuthenticationChallengeIsRandomAndTravelsAfterTheBlock) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(2));
    const TypeLoginCrypte login = LoginClientTcp("utilisateur");
    const TypeLoginCrypte loginEtendu = LoginClientTcp("etendu");
    const TypeMotDePasseCrypte mdp = MotDePasseClientTcp("secret");
    const TypeMotDePasseCrypte mdpEtendu = MotDePasseClientTcp("secret etendu");
    TChiffreurClientServeur dechiffreur(login, mdp, loginEtendu, mdpEtendu);
    uint8_t bloc[32];
    // The values run from 0 to 93 without repeating, so a byte that moved would be noticed.
    for (int i = 0; i < 32; ++i) bloc[i] = uint8_t(i * 3);

    std::vector<std::array<uint8_t, 16>> challenges;
    for (int t = 0; t < 2; ++t) {
        banc.Client.DemanderAuthentificationChallenge(9, bloc, login, mdp, loginEtendu, mdpEtendu);
        // Kept as a copy because the next request replaces the challenge in the client.
        challenges.push_back(banc.Client.Challenge());
        const TOrdreRecuClientTcp& o = banc.Recus(size_t(t) + 1)[size_t(t)];
        ASSERT_EQ(o.Id, CM_DEMANDER_AUTHENTIFICATION);
        // A connection number other than 0 is used as given: 9 here, although the link is number
        // 2.
        EXPECT_EQ(o.Destination, (TypeInfosEchange{9, GE_Unique}));
        // The clear text is the 32-byte block followed by the 16-byte challenge, 48 in all; 56
        // more bytes make 104, the same excess as for the mask.
        ASSERT_EQ(o.Parametres.size(), 104);
        uint8_t clair[48];
        ASSERT_TRUE(dechiffreur.TryDechiffrer(o.Parametres.constData(), 104, clair, 48));
        EXPECT_EQ(0, std::memcmp(clair, bloc, 32));
        EXPECT_EQ(0, std::memcmp(clair + 32, challenges.back().data(), 16));
    }
    EXPECT_NE(challenges[0], challenges[1]);
}

TEST(CommunicationTcpClient, TheLoginStepsLeaveInTheirByteFormsToTheirConnection) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(6));
    sockaddr_in relaye{};
    relaye.sin_family = AF_INET;
    // Port and address are stored in network byte order, so they appear in the message as 12 34
    // and 0A 00 00 05. The zero initialisation above gives the eight zero bytes at its end.
    relaye.sin_port = htons(0x1234);
    relaye.sin_addr.s_addr = htonl(0x0A000005);  // 10.0.0.5

    banc.Client.DemanderLogin(0x11223344, 0, 3);
    banc.Client.AnnulerLogin(12);
    banc.Client.DemanderIdentification(0, "abc", 3);
    banc.Client.DemanderAuthentification(13, "de", 2);
    banc.Client.DemanderIdentConnexion(0x55, relaye);
    const std::vector<TOrdreRecuClientTcp>& recus = banc.Recus(5);
    // Stops the test before the loop indexes five records.
    ASSERT_EQ(recus.size(), 5u);
    struct Attendu {
        uint32_t Id;
        int32_t Connexion;
        QByteArray Parametres;
    };
    // Order and destination both count. Connections 12 and 13 are kept, while a request made for
    // connection 0, or one that names none, goes to the link's number 6. The last entry is 4 bytes
    // for 0x55 followed by the 16 of the address structure.
    const Attendu attendus[] = {
        {CM_DEMANDER_LOGIN, 6, QByteArray("\x44\x33\x22\x11\x03\x00\x00\x00", 8)},
        {CM_ANNULER_LOGIN, 12, {}},
        {CM_DEMANDER_IDENTIFICATION, 6, "abc"},
        {CM_DEMANDER_AUTHENTIFICATION, 13, "de"},
        {CM_DEMANDER_IDENT_CONNEXION, 6,
         QByteArray("\x55\x00\x00\x00\x02\x00\x12\x34\x0A\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00", 20)},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recus[i].Id, attendus[i].Id);
        EXPECT_EQ(recus[i].Destination, (TypeInfosEchange{attendus[i].Connexion, GE_Unique}));
        EXPECT_EQ(recus[i].Parametres.toHex(), attendus[i].Parametres.toHex());
    }
}

TEST(CommunicationTcpClient, ServerNoticesReachTheirEvents) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(4));
    std::vector<QString> evenements;
    test::TEcouteurTcpEssai ecouteur(banc.Client);
    ecouteur.DebutRequete = [&](TCommunicationTcpClient&, int32_t n) {
        evenements.push_back(QStringLiteral("debut %1").arg(n));
    };
    ecouteur.FinRequete = [&](TCommunicationTcpClient&, int32_t n) {
        evenements.push_back(QStringLiteral("fin %1").arg(n));
    };
    ecouteur.ChangementTraitementLong = [&](TCommunicationTcp&, uint8_t etat, uint8_t genre, int32_t n) {
        evenements.push_back(QStringLiteral("traitement long %1 %2 %3").arg(etat).arg(genre).arg(n));
    };
    banc.Pair.Envoyer(4, CM_DEBUT_REQUETE);
    QByteArray traitementLong(int(cTailleMessageTraitementLongModifie), '\0');
    // Only the first byte is set; it is the state, seen both in the event and in
    // TraitementLongServeur.
    traitementLong[0] = 2;
    banc.Pair.Envoyer(4, CM_TRAITEMENT_LONG_MODIFIE, traitementLong);
    banc.Pair.Envoyer(4, CM_FIN_REQUETE);
    ASSERT_TRUE(test::AttendreQue([&] { return evenements.size() == 3; }));
    // The notices share one stream, so the events must come in the order sent, each ending with
    // link number 4.
    EXPECT_EQ(evenements, (std::vector<QString>{"debut 4", "traitement long 2 2 4", "fin 4"}));
    EXPECT_EQ(banc.Client.TraitementLongServeur(), 2);
}

TEST(CommunicationTcpClient, AKeepAliveOrderZeroLeavesOnTheLinkAfter60SecondsWithoutASend) {
    // Declared before the bench, so it is destroyed after the client that uses its timers.
    TMinuteriesVirtuelles horloge;
    TBancClientTcp banc(&horloge);
    banc.Client.EnvoiMaintienConnexion = true;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(7));
    // The host record follows the number. It has to be in before the orders are counted, or it
    // would pass for the keep-alive.
    ASSERT_TRUE(test::AttendreQue(
        [&] { return !banc.Pair.Ordres.empty() && banc.Pair.Ordres.back() == CM_ENVOYER_HOST; }));
    const size_t avant = banc.Pair.Ordres.size();
    // The two steps add up to 60000 ms, after which exactly one more order, with id 0, must reach
    // the peer.
    horloge.Avancer(59999);
    horloge.Avancer(1);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Pair.Ordres.size() == avant + 1; }));
    EXPECT_EQ(banc.Pair.Ordres.back(), 0u);
}

TEST(CommunicationTcpClient, DeactivationTellsTheServerAndPutsBothDirectionsBackToClear) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(3));
    std::vector<int> causes;
    // Listens on the peer, since the cause has to be seen by the side that receives it.
    test::TEcouteurTcpEssai ecouteur(banc.Pair);
    ecouteur.DeconnexionApplicatif = [&](TCommunicationTcp&, int32_t, uint8_t cause, TDateTime) {
        causes.push_back(cause);
    };
    EXPECT_TRUE(banc.Client.Desactiver(5));
    // The client's own state is settled when Desactiver returns; the peer learns of it through the
    // socket and has to be waited for.
    EXPECT_FALSE(banc.Client.Connecte());
    EXPECT_EQ(banc.Client.SocketCourante(), nullptr);
    ASSERT_TRUE(test::AttendreQue([&] { return causes.size() == 1; }));
    EXPECT_EQ(causes[0], 5);
    // The peer must have let go of the old socket before the client reconnects, otherwise the
    // bench would put the new one in Autres and Connecter would have no fresh peer.
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Pair.Socket() == nullptr; }));

    // A ciphered direction falls back to clear; the next link starts without a number.
    ASSERT_TRUE(banc.Connecter());
    ASSERT_TRUE(banc.Numeroter(4));
    TypeInfosFluxDonnees chiffre;
    // Only the sending direction is switched to the ciphered mode; the deactivation below must
    // bring it back to clear.
    chiffre.Format[SE_Emission].Mode = cModeFluxChiffre;
    banc.Client.SetInfosFluxDonnees(0, chiffre);
    EXPECT_TRUE(banc.Client.Desactiver(0));
    TypeInfosFluxDonnees infos;
    banc.Client.GetInfosFluxDonnees(0, infos);
    EXPECT_EQ(infos.Format[SE_Emission].Mode, cModeFluxClair);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Pair.Socket() == nullptr; }));
    ASSERT_TRUE(banc.Connecter());
    // The previous number, 4, is not carried over: the link stays at 0 until the server sends a
    // number.
    EXPECT_EQ(banc.Client.IdentConnexion(), 0);
}

TEST(CommunicationTcpClient, BadDataFromTheServerEndsTheLinkBeforeItIsReported) {
    TBancClientTcp banc;
    ASSERT_TRUE(banc.Connecter());
    // Starts as true so that the final check also fails if the report never comes.
    bool actifAuRapport = true;
    test::TEcouteurIpEssai ecouteurIp(banc.Client);
    ecouteurIp.MauvaisFormat = [&](TCommunicationIp&, const sockaddr_in&, const QString&, const QString&) {
        actifAuRapport = banc.Client.Actif();
    };
    int code = 0;
    // Version 9 of a packet.
    banc.Pair.Socket()->Envoyer("\x09\x01\x00\x00\x00\x00", 6, code);
    ASSERT_TRUE(test::AttendreQue([&] { return !banc.Client.Actif(); }));
    EXPECT_FALSE(actifAuRapport);
}
