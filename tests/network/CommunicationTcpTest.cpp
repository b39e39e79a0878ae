/*
 * Exercises the TCP transport over real sockets on 127.0.0.1. A test link built on the transport
 * class holds one connection and counts the closures and orders it is given; a bench connects it
 * to a peer that is either a raw socket or a second link. Two things are simulated: a scripted
 * port decides how many bytes the link's writes take, and a virtual clock drives its timers, so
 * partial sends, errors and timeouts can be reproduced without real waiting. Arrivals remain
 * asynchronous, so the tests let the event loop run until a condition holds before they check what
 * the peer received.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/settings/KxRegistre.h"
#include "network/tcp/CommunicationTcp.h"
#include "network/tcp/TraceSimple.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteursReseau.h"

using namespace orv;

namespace {

// An order that asks for an answer and a command that does not.
class TOrdreEssaiTransportTcp : public TOrdreReseau {
    ORV_CLASSE(TOrdreEssaiTransportTcp, TOrdreReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Texte, QString, 1))
public:
    using TOrdreReseau::TOrdreReseau;
    // Gives no result, because the tests look at how the order is written, carried and reported,
    // not at its execution.
    Ref<IResultat> Traiter() override { return {}; }
};

class TCommandeEssaiTransportTcp : public TCommandeReseau {
    ORV_CLASSE(TCommandeEssaiTransportTcp, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override { return {}; }
};

// One link over one socket, as the client component will hold it; it records what
// the transport asks of it and what it receives.
class TLienTcpEssai : public TCommunicationTcp {
public:
    explicit TLienTcpEssai(IFabriqueMinuteries* minuteries = nullptr) : TCommunicationTcp(minuteries) {
        CreerSocket();
        Activer(true);
    }
    // Desactiver has to run here and not be left to the base destructor: during this body virtual
    // calls still reach the overrides below and FConnexion is still alive.
    ~TLienTcpEssai() override { Desactiver(0, true); }

    // Takes ownership of a socket that is already connected. The socket is moved into the
    // connection first and hooked up afterwards, so BrancherSocket receives the object that stays
    // in place. The connection number is always 1, which matters when a test compares it with the
    // identifiers carried by packets.
    void Adopter(std::unique_ptr<platform::SocketTcp> socket) {
        FConnexion = std::make_unique<TConnexionTcp>();
        FConnexion->IdentConnexion = 1;
        FConnexion->Socket = std::move(socket);
        BrancherSocket(*FConnexion->Socket);
    }
    TConnexionTcp* Connexion() const { return FConnexion.get(); }
    platform::SocketTcp* Socket() const { return FConnexion ? FConnexion->Socket.get() : nullptr; }
    using TCommunicationTcp::SurveillerInactivite;

    QString PortUtilise() const override { return QStringLiteral("0"); }
    // The destination is ignored since there is a single connection. Without a connection the
    // packet is dropped silently, which lets a test call EnvoyerOrdre on a link that never had a
    // socket.
    void EnvoyerPaquet(const TypeInfosEchange&, const QByteArray& paquet) override {
        if (FConnexion) EnvoyerPaquetConnexion(*FConnexion, paquet);
    }
    // Null once the link is closed, and null for a socket that is not the one held. Both closing
    // methods below rely on this to ignore late or repeated notifications.
    TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* s) override {
        return FConnexion && FConnexion->Socket.get() == s ? FConnexion.get() : nullptr;
    }
    // Counts a closure once: after the reset, a second call for the same socket finds no
    // connection and returns before the increment. Resetting also destroys the socket, and that is
    // how the peer comes to see the end of the stream.
    void FermerConnexion(platform::SocketTcp* s, uint8_t) override {
        if (!ConnexionDuSocket(s)) return;
        ++Fermetures;
        FConnexion.reset();
    }
    // Drops the connection without touching Fermetures, so the counter reflects closures requested
    // through FermerConnexion and not plain disconnections.
    void DeconnexionSocket(platform::SocketTcp* s) override {
        if (ConnexionDuSocket(s)) FConnexion.reset();
    }
    void AvantTraitementOrdre(const sockaddr_in&, const TypeInfosEchange&, uint32_t id) override {
        Ordres.push_back(id);
    }
    // The client's keep-alive: an empty order 0.
    void MaintienConnexion() override { EnvoyerOrdre(DestinationPrincipale(), 0); }
    bool AutoriserLecture(uint32_t, const QString&, int32_t) override { return true; }
    bool ChangerTraitementLongClient(uint8_t, int32_t) override { return false; }
    bool ChangerTraitementLongGlobal(uint8_t) override { return false; }
    uint8_t GenreClient() const override { return GP_Client; }
    TypeInfosEchange DestinationTraitementLongGlobal(int32_t) const override { return {0, GE_TousConnectes}; }
    TypeInfosEchange DestinationDiffusion() const override { return {0, GE_TousConnectes}; }
    TypeInfosEchange DestinationPrincipale() const override { return {0, GE_Unique}; }
    TypeInfosEchange DestinationConnexion(int32_t i) const override { return {i, GE_Unique}; }

    int Fermetures = 0;
    std::vector<uint32_t> Ordres;  // every order dispatched, in order

private:
    std::unique_ptr<TConnexionTcp> FConnexion;
};

// A link on 127.0.0.1: `Lien` on the connecting socket, whose sends go through a
// scripted port, and the accepting side either as raw bytes or as a second link.
struct TBancTcp {
    // Leaves the bench fully connected or records a test failure. With pairLien the accepted
    // socket goes to PairLien and PairBrut stays null; otherwise it is the reverse, so a test may
    // use just the peer it asked for.
    explicit TBancTcp(bool pairLien) : Lien(&Horloge) {
        test::AssurerApplication();
        int code = 0;
        // Port 0 lets the system pick a free port; PortEcoute gives the real number to the client
        // below.
        EXPECT_TRUE(Ecoute.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
        std::unique_ptr<platform::SocketTcp> accepte;
        Ecoute.OnAcceptation = [&](std::unique_ptr<platform::SocketTcp> s) { accepte = std::move(s); };
        // The connecting socket alone is built on the scripted port, so Port.Envois lists the
        // writes of Lien and none of the peer's.
        auto client = std::make_unique<platform::SocketTcp>(&Port);
        bool connecte = false;
        client->OnConnecte = [&] { connecte = true; };
        EXPECT_TRUE(client->Connecter(QStringLiteral("127.0.0.1"), Ecoute.PortEcoute(), code));
        // The two ends learn of the connection through separate events that may come in either
        // order, so both are awaited before the sockets change owner.
        EXPECT_TRUE(test::AttendreQue([&] { return connecte && accepte; }));
        Lien.Adopter(std::move(client));
        if (pairLien) {
            // This second link gets no virtual clock, so advancing Horloge acts on the timers of
            // Lien alone.
            PairLien = std::make_unique<TLienTcpEssai>();
            PairLien->Adopter(std::move(accepte));
        } else {
            PairBrut = std::move(accepte);
        }
    }

    // Bytes the raw peer received until `attendu` arrived or the link ended.
    QByteArray LireBrut(int64_t attendu) {
        test::AttendreQue([&] {
            char tampon[8192];
            int code = 0;
            int64_t n;
            while ((n = PairBrut->Recevoir(tampon, sizeof tampon, code)) > 0) RecuBrut.append(tampon, n);
            return RecuBrut.size() >= attendu || n < 0 || (n == 0 && !PairBrut->EstOuvert());
        });
        return RecuBrut;
    }
    // True once the raw peer sees the end of the stream.
    bool FinVueParLePair() {
        // Data still in transit is added to RecuBrut before the end is reported, so a test can
        // check afterwards exactly what got through before the closure.
        return test::AttendreQue([&] {
            char tampon[8192];
            int code = 0;
            const int64_t n = PairBrut->Recevoir(tampon, sizeof tampon, code);
            if (n > 0) RecuBrut.append(tampon, n);
            // 0 is also "nothing yet": only a closed socket is the end.
            return n < 0 || (n == 0 && !PairBrut->EstOuvert());
        });
    }

    // Declaration order matters: Horloge and Port are handed to Lien and its socket by address, so
    // they must be built before Lien and destroyed after it.
    TMinuteriesVirtuelles Horloge;
    platform::PortSocketsFactice Port;
    platform::ServeurTcp Ecoute;
    TLienTcpEssai Lien;
    std::unique_ptr<platform::SocketTcp> PairBrut;
    std::unique_ptr<TLienTcpEssai> PairLien;
    QByteArray RecuBrut;
};

// Byte i is (i * 7 + graine) modulo 256: seed 1 starts 1, 8, 15 and seed 2 starts 2, 9, 16. Two
// packets with these seeds differ at each position, so a swap between them shows up in a
// comparison.
QByteArray OctetsNumerotesTcp(int n, int graine = 0) {
    QByteArray r(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) r[i] = char((i * 7 + graine) & 0xFF);
    return r;
}

// The packet of one order, as the component builds it.
QByteArray PaquetOrdreTcp(uint32_t id, const QByteArray& parametre = {}) {
    const QByteArray message =
        ConstruireMessageOrdre({0, GE_Unique}, id, reinterpret_cast<const uint8_t*>(parametre.constData()),
                               uint32_t(parametre.size()));
    QByteArray paquet;
    EXPECT_TRUE(TCommunicationIp::ConstruirePaquet(reinterpret_cast<const uint8_t*>(message.constData()),
                                                   message.size(), paquet));
    return paquet;
}

}  // namespace

TEST(CommunicationTcp, APacketLeavesInWritesOfAtMost1024Bytes) {
    TBancTcp banc(false);
    const QByteArray paquet = OctetsNumerotesTcp(3000);
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), paquet.constData(), paquet.size());
    // Envois holds the length offered at each write, not the length taken. Here 3000 = 1024 + 1024
    // + 952, and as all of it is taken the queue stays empty.
    EXPECT_EQ(banc.Port.Envois, (std::vector<int64_t>{1024, 1024, 952}));
    EXPECT_TRUE(banc.Lien.Connexion()->BufferEmission->EstVide());
    EXPECT_EQ(banc.LireBrut(3000), paquet);
}

TEST(CommunicationTcp, WhatTheSocketDoesNotTakeIsQueuedAndLeavesBeforeAnyLaterPacket) {
    TBancTcp banc(false);
    // The first write takes 500 of 1024 bytes; the flush tried before the second packet
    // takes nothing; then the socket takes everything again.
    banc.Port.Script = {500, 0};
    const QByteArray premier = OctetsNumerotesTcp(3000, 1);
    const QByteArray second = OctetsNumerotesTcp(200, 2);
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), premier.constData(), premier.size());
    // A short write ends the attempt: after 500 of 1024 bytes no second write follows, and the
    // remaining 3000 - 500 = 2500 bytes are queued.
    EXPECT_EQ(banc.Port.Envois, (std::vector<int64_t>{1024}));
    EXPECT_EQ(banc.Lien.Connexion()->BufferEmission->GetSize(), 2500);

    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), second.constData(), second.size());
    // The one new write is the flush of the old queue. As it takes nothing, the second packet is
    // not offered to the socket but appended: 2500 + 200 = 2700.
    EXPECT_EQ(banc.Port.Envois, (std::vector<int64_t>{1024, 1024}));
    EXPECT_EQ(banc.Lien.Connexion()->BufferEmission->GetSize(), 2700);

    // The next write-ready event flushes the queue in order.
    EXPECT_EQ(banc.LireBrut(3200), premier + second);
    EXPECT_TRUE(banc.Lien.Connexion()->BufferEmission->EstVide());
    // The three new writes cover the 2700 queued bytes without regard to packet boundaries: the
    // last one, 652, joins the final 452 bytes of the first packet to the 200 of the second.
    EXPECT_EQ(banc.Port.Envois, (std::vector<int64_t>{1024, 1024, 1024, 1024, 652}));

    // With the queue emptied by the flush, a packet goes straight out behind it.
    banc.Port.Script = {100};
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), premier.constData(), 300);
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), second.constData(), 50);
    EXPECT_EQ(banc.Port.Envois.back(), 50);
    EXPECT_EQ(banc.LireBrut(3550), premier + second + premier.left(300) + second.left(50));
}

TEST(CommunicationTcp, AQueuePastItsLimitClosesTheLink) {
    test::AssurerApplication();
    // The default limit, 200 MiB (200 * 1048576 bytes), is read from a fresh link because the
    // bench's own link is given a small one below.
    EXPECT_EQ(TLienTcpEssai().TailleMaximaleFileEmission, 0xC800000);
    TBancTcp banc(false);
    // A peer that does not read: the socket takes nothing any more.
    banc.Port.Script = std::deque<int64_t>(20, 0);
    banc.Lien.TailleMaximaleFileEmission = 4096;
    const QByteArray paquet = OctetsNumerotesTcp(2048);
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), paquet.constData(), paquet.size());
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), paquet.constData(), paquet.size());
    EXPECT_EQ(banc.Lien.Fermetures, 0);
    // Two packets of 2048 bytes bring the queue exactly to the limit of 4096, which is still
    // accepted. The single byte sent next would make 4097, and that closes the link.
    EXPECT_EQ(banc.Lien.Connexion()->BufferEmission->GetSize(), 4096);
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), paquet.constData(), 1);
    EXPECT_EQ(banc.Lien.Fermetures, 1);
    EXPECT_EQ(banc.Lien.Connexion(), nullptr);
    EXPECT_TRUE(banc.FinVueParLePair());
}

TEST(CommunicationTcp, ASocketErrorInTheMiddleOfAPacketClosesTheLink) {
    struct Cas {
        const char* Nom;
        std::deque<int64_t> Script;
        int64_t RecuAvantFin;
    };
    // A scripted -1 is a failed write. In the direct case 1024 bytes leave before it. In the queue
    // case 500 leave at once, then the flush sends 1024 and fails, so the peer gets 1524.
    for (const Cas& c :
         {Cas{"direct send", {1024, -1}, 1024}, Cas{"flush of the queue", {500, 1024, -1}, 1524}}) {
        SCOPED_TRACE(c.Nom);
        TBancTcp banc(false);
        banc.Port.Script = c.Script;
        const QByteArray paquet = OctetsNumerotesTcp(3000);
        banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), paquet.constData(), paquet.size());
        // A flush runs on the next write-ready event.
        EXPECT_TRUE(test::AttendreQue([&] { return banc.Lien.Fermetures == 1; }));
        // The error code and the event it occurred in are read from the link itself, so they
        // remain available after the connection object is gone.
        EXPECT_EQ(banc.Lien.CodeErreur(), platform::cSocketErreurConnexionReinitialisee);
        EXPECT_EQ(banc.Lien.ErreurEvenement(), platform::EvenementErreurSocket::Envoi);
        EXPECT_TRUE(banc.FinVueParLePair());
        // FinVueParLePair has to run first, since it is what fills RecuBrut in this test.
        EXPECT_EQ(banc.RecuBrut, paquet.left(c.RecuAvantFin));
    }
}

TEST(CommunicationTcp, AKeepAliveOrderZeroLeavesAfter60SecondsWithoutASend) {
    TBancTcp banc(true);
    banc.Lien.EnvoiMaintienConnexion = true;
    const QByteArray ordre = PaquetOrdreTcp(CM_ENVOYER_MESSAGE, QByteArray(424, 'm'));
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), ordre.constData(), ordre.size());
    // Taken after the first order has left, so the counts below are relative to it: each order or
    // keep-alive adds one write.
    const size_t envois = banc.Port.Envois.size();

    banc.Horloge.Avancer(59999);
    EXPECT_EQ(banc.Port.Envois.size(), envois);
    banc.Horloge.Avancer(1);
    EXPECT_EQ(banc.Port.Envois.size(), envois + 1);
    // The clock is virtual but the bytes cross a real socket, so the event loop must run before
    // the peer has both orders.
    EXPECT_TRUE(test::AttendreQue([&] { return banc.PairLien->Ordres.size() == 2; }));
    EXPECT_EQ(banc.PairLien->Ordres, (std::vector<uint32_t>{CM_ENVOYER_MESSAGE, 0}));

    // Every send starts the 60 s again.
    banc.Horloge.Avancer(30000);
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), ordre.constData(), ordre.size());
    // The order sent 30 s after the keep-alive moves the deadline: 59999 ms later the count is
    // envois + 2, the keep-alive and this order. Without a restart another keep-alive would
    // already have left 30 s into this step.
    banc.Horloge.Avancer(59999);
    EXPECT_EQ(banc.Port.Envois.size(), envois + 2);
    banc.Horloge.Avancer(1);
    EXPECT_EQ(banc.Port.Envois.size(), envois + 3);

    // Without the switch no keep-alive is sent.
    banc.Lien.EnvoiMaintienConnexion = false;
    banc.Lien.EnvoyerDonnees(banc.Lien.Socket(), ordre.constData(), ordre.size());
    banc.Horloge.Avancer(600000);
    // Ten periods of 60 s pass and the one write added is the order itself.
    EXPECT_EQ(banc.Port.Envois.size(), envois + 4);
}

TEST(CommunicationTcp, AConnectionSilentFor120SecondsIsDroppedOnlyWhenAsked) {
    for (const bool deconnecter : {true, false}) {
        SCOPED_TRACE(deconnecter);
        TBancTcp banc(true);
        banc.Lien.DeconnecterClientsInactifs = deconnecter;
        // The watch is started by hand, since Adopter does not start it.
        banc.Lien.SurveillerInactivite(*banc.Lien.Connexion());

        // Something read at 119 s starts the silence again.
        banc.Horloge.Avancer(119000);
        banc.PairLien->EnvoyerOrdre({0, GE_Unique}, CM_REPONDRE_ORDRE_UTIL, "\x01\x02\x03\x04\x05", 5);
        // The order must actually be read before the clock moves again, because it is the reading
        // that restarts the 120 s.
        ASSERT_TRUE(test::AttendreQue([&] { return banc.Lien.Ordres.size() == 1; }));
        // Now 119999 ms have passed since the last read, although 238999 ms have passed since the
        // watch began. The next millisecond completes the 120 s of silence.
        banc.Horloge.Avancer(119999);
        EXPECT_EQ(banc.Lien.Fermetures, 0);
        banc.Horloge.Avancer(1);
        EXPECT_EQ(banc.Lien.Fermetures, deconnecter ? 1 : 0);
        EXPECT_EQ(banc.Lien.Connexion() == nullptr, deconnecter);
    }
}

// The transport decides nothing of an order: whatever its bytes, an order carrier goes on to
// the end with its class name, selector and interlocutor, and the transport answers none of
// them itself (the server's end judges each order).
TEST(CommunicationTcp, EveryNetworkOrderGoesOnToTheEndAndTheTransportAnswersNone) {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TOrdreEssaiTransportTcp::ClassType()));
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeEssaiTransportTcp::ClassType()));
    TBancTcp banc(true);
    std::vector<QString> reponses;
    // This listener sits on the sending side and would catch an answer; the second one sits on the
    // receiving link and notes what is reported there.
    test::TEcouteurTcpEssai ecouteur(*banc.PairLien);
    ecouteur.ReceptionReponseOrdreReseau = [&](TCommunicationTcp&, const TypeInfosEchange&,
                                               const QString& classe, const uint8_t*,
                                               uint32_t) { reponses.push_back(classe); };
    std::vector<QString> recus;
    test::TEcouteurTcpEssai ecouteur2(banc.Lien);
    ecouteur2.ReceptionOrdreReseau = [&](TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange&,
                                         const QString& classe, uint32_t valeur, uint32_t interlocuteur,
                                         const uint8_t*, uint32_t) {
        recus.push_back(QStringLiteral("%1/%2/%3").arg(classe).arg(valeur).arg(interlocuteur));
    };

    struct Cas {
        const char* Nom;
        std::function<QByteArray()> Octets;
    };
    // The last case passes length 7 for six written characters, so the closing zero of the literal
    // is part of the bytes sent.
    const std::vector<Cas> cas = {
        {"order expecting an answer",
         [] {
             TOrdreEssaiTransportTcp o;
             o.AvecReponse = true;
             return EcrireRequeteOrdre(o);
         }},
        {"command expecting none",
         [] {
             TCommandeEssaiTransportTcp c;
             c.AvecReponse = false;
             return EcrireRequeteOrdre(c);
         }},
        {"bytes that are no order", [] { return QByteArray("\x05pasun", 7); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        recus.clear();
        const QByteArray octets = c.Octets();
        // The class name X is given separately and matches none of the contents, so receiving
        // X/7/3 in all three cases shows that the name comes from the carrier and not from the
        // bytes.
        banc.PairLien->EnvoyerOrdreReseau({0, GE_Unique},
                                          TypeChaineCourte128::DepuisChaine(QStringLiteral("X")), 7, 3,
                                          octets.constData(), uint32_t(octets.size()));
        ASSERT_TRUE(test::AttendreQue([&] { return recus.size() == 1; }));
        EXPECT_EQ(recus[0], QStringLiteral("X/7/3"));
    }
    TOrdreEssaiTransportTcp accepte;
    // Here the class name is taken from the order object instead of being passed in; the selector
    // 0x40 is reported as 64.
    EnvoyerOrdreReseau(*banc.PairLien, {0, GE_Unique}, accepte, 0x40, 2);
    // The entry of the last case is still in recus, hence a size of 2 and the check on index 1.
    ASSERT_TRUE(test::AttendreQue([&] { return recus.size() == 2; }));
    EXPECT_EQ(recus[1], QStringLiteral("TOrdreEssaiTransportTcp/64/2"));
    EXPECT_TRUE(reponses.empty());
}

TEST(CommunicationTcp, ADisconnectionOrderIsReportedAndWhatFollowsItWaitsForTheNextRead) {
    TBancTcp banc(true);
    struct Deconnexion {
        int32_t Ident;
        uint8_t Cause;
        TDateTime Parametre;
    };
    std::vector<Deconnexion> deconnexions;
    test::TEcouteurTcpEssai ecouteur(banc.Lien);
    ecouteur.DeconnexionApplicatif = [&](TCommunicationTcp&, int32_t i, uint8_t cause, TDateTime p) {
        deconnexions.push_back({i, cause, p});
    };
    // Layout of the parameter: the cause is in byte 0 and the date is a little-endian double in
    // bytes 8 to 15; bytes 1 to 7 stay zero.
    QByteArray deconnexion(16, '\0');
    deconnexion[0] = 3;
    qToLittleEndian(45000.5, deconnexion.data() + 8);
    const QByteArray deux = PaquetOrdreTcp(CM_DECONNEXION, deconnexion) +
                            PaquetOrdreTcp(CM_REPONDRE_ORDRE_UTIL, QByteArray(5, 'u'));
    // Both packets in one write, so that they arrive in one read.
    banc.PairLien->EnvoyerDonnees(banc.PairLien->Socket(), deux.constData(), deux.size());
    ASSERT_TRUE(test::AttendreQue([&] { return deconnexions.size() == 1; }));
    // The expected identifier is 0, as in the destination the packet was built with, and not the 1
    // that Adopter gives the connection.
    EXPECT_EQ(deconnexions[0].Ident, 0);
    EXPECT_EQ(deconnexions[0].Cause, 3);
    EXPECT_EQ(deconnexions[0].Parametre, 45000.5);
    // The second packet has arrived with the first but is not dispatched yet: handling stops after
    // the disconnection order.
    EXPECT_EQ(banc.Lien.Ordres, (std::vector<uint32_t>{CM_DECONNEXION}));

    // New data triggers another read, which first dispatches the order left waiting and then this
    // one, so arrival order is kept.
    banc.PairLien->EnvoyerOrdre({0, GE_Unique}, CM_ENVOYER_MESSAGE, QByteArray(424, 'm').constData(), 424);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Lien.Ordres.size() == 3; }));
    EXPECT_EQ(banc.Lien.Ordres,
              (std::vector<uint32_t>{CM_DECONNEXION, CM_REPONDRE_ORDRE_UTIL, CM_ENVOYER_MESSAGE}));
}

TEST(CommunicationTcp, TheDebugTraceIsWrittenInTheDataFolderAtTheRegistryLevel) {
    test::AssurerApplication();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    struct TContexteEssai : IContexteProcessus {
        QString Dossier;
        QString RepertoireDonnees() override { return Dossier; }
        QString NomDuProgramme() const override { return QStringLiteral("serveur"); }
    } contexte;
    // The file name is appended directly to this folder, so the closing slash is required.
    contexte.Dossier = dossier.path() + QLatin1Char('/');
    DefinirContexteProcessus(&contexte);
    TRegistre registre;
    registre.SetRacine(QStringLiteral("Software\\Kestrany\\Traces"));
    // The level must be in the registry before CreerTraceDebug runs; the 2 written here is what
    // NiveauActivation returns below.
    registre.EcrireMachineClefInt(QStringLiteral("DebugME"), 2);

    struct TLienTrace : TLienTcpEssai {
        using TCommunicationTcp::CreerTraceDebug;
    } lien;
    lien.CreerTraceDebug();
    ASSERT_TRUE(lien.TraceDebug());
    EXPECT_EQ(lien.TraceDebug()->GetNomFichier(),
              contexte.Dossier + QStringLiteral("serveur.DebugME.traces"));
    EXPECT_EQ(lien.TraceDebug()->NiveauActivation(), 2);
    // This link never adopted a socket, so EnvoyerPaquet drops the packet; the trace line is
    // written all the same.
    lien.EnvoyerOrdre({0, GE_Unique}, CM_ENVOYER_MESSAGE, QByteArray(424, 'm').constData(), 424);
    // Read through a second handle while the link still holds its trace, so the line must already
    // have reached the file when EnvoyerOrdre returns.
    QFile fichier(lien.TraceDebug()->GetNomFichier());
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fichier.readAll().contains("EnvoyerOrdre (Ordre : 12)"));
    // The context was registered by address and is a local object, so it is withdrawn before the
    // scope ends.
    RetirerContexteProcessus(&contexte);
}

TEST(CommunicationTcp, AUserOrderAnswerCarriesTheResultByteThenTheValueToItsConnection) {
    TBancTcp banc(true);
    TypeInfosEchange destination;
    QByteArray parametre;
    // The handler is registered before the answer is sent. It copies the parameter so that the
    // checks do not depend on the receiver's buffer, and sets it last, so a parameter that is not
    // empty means the destination is known too.
    banc.PairLien->AjouterOrdre(
        CM_REPONDRE_ORDRE_UTIL, QStringLiteral("CM_REPONDRE_ORDRE_UTIL"), 5, 5,
        [&](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            destination = i;
            parametre = QByteArray(reinterpret_cast<const char*>(p), n);
            return true;
        });
    banc.Lien.EnvoyerReponseOrdreUtil(5, 1, 0x01020304);
    ASSERT_TRUE(test::AttendreQue([&] { return !parametre.isEmpty(); }));
    // The result byte 1 comes first, then 0x01020304 in little-endian order: 04 03 02 01, five
    // bytes in all.
    EXPECT_EQ(parametre, QByteArray("\x01\x04\x03\x02\x01", 5));
    // The 5 is the connection number passed to EnvoyerReponseOrdreUtil, carried in the packet; it
    // is unrelated to the number 1 of the bench's connection.
    EXPECT_EQ(destination, (TypeInfosEchange{5, GE_Unique}));
}
