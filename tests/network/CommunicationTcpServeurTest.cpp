/*
 * Drives a real TCP server component through loopback sockets and checks what it records, sends
 * and refuses. A bench owns the server, a virtual clock and a log of change notices. Peers made by
 * the bench send orders through the same transport base class and store what comes back. Network
 * effects arrive through the event loop, so tests wait on a condition after socket traffic, while
 * delays are reached by advancing the virtual clock. Connection numbers follow the order in which
 * peers are created, and the expected values rely on that.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtEndian>
#include <cstring>
#include <tuple>

#include "foundation/runtime/Extensions.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteursReseau.h"
#include "support/JournauxTemoin.h"
#include "support/PortFerme.h"
#include "support/ServicesBaseUtilisateursFactices.h"

using namespace orv;

namespace {

// One order as a peer of the server received it.
struct TOrdreRecuServeurTcp {
    uint32_t Id = 0;
    int32_t IdentConnexion = 0;  // the connection its header names
    QByteArray Parametre;
};

// A program connected to the server over one real socket: it sends orders with the
// transport and records every order it receives, the disconnection causes and the end
// of its link.
class TPosteServeurTcpEssai : public TCommunicationTcp {
public:
    // Brings up a client link by hand: base transport first, then the socket, then its handlers,
    // then the connection. The constructor pumps the event loop until the link is up, so a caller
    // gets a peer that can send at once. The checks are EXPECT because the ASSERT macros return
    // from the function, which a constructor does not allow.
    explicit TPosteServeurTcpEssai(uint16_t port) {
        test::AssurerApplication();
        CreerSocket();
        Activer(true);
        // This is the peer's own number for its single link. It is unrelated to the number the
        // server gives: the third peer of a bench is connection 3 for the server and still uses 1
        // here.
        FLien.IdentConnexion = 1;
        FLien.Socket = std::make_unique<platform::SocketTcp>();
        BrancherSocket(*FLien.Socket);
        // Set before Connecter so that the completion cannot arrive while no handler is there to
        // raise the flag awaited below.
        FLien.Socket->OnConnecte = [this] { Connecte = true; };
        int code = 0;
        EXPECT_TRUE(FLien.Socket->Connecter(QStringLiteral("127.0.0.1"), port, code));
        EXPECT_TRUE(test::AttendreQue([this] { return Connecte; }));
        Ecouteur.Poser(*this);
        Ecouteur.DeconnexionApplicatif = [this](TCommunicationTcp&, int32_t, uint8_t cause, TDateTime) {
            Causes.push_back(cause);
        };
    }
    // Deactivation has to run here, while FLien and the overrides of this class still exist. Once
    // the base destructor is running, virtual calls no longer reach this class and the link member
    // is already gone.
    ~TPosteServeurTcpEssai() override { Desactiver(0, true); }

    // Orders sent as from connection aIdent (0: a peer that does not know its number).
    void Envoyer(uint32_t id, const QByteArray& parametre = {}, int32_t ident = 0) {
        // The order goes through the base class, which frames it and comes back to EnvoyerPaquet
        // below. The number is written as given, so a test can claim another connection's number
        // and see how the server reacts.
        EnvoyerOrdre({ident, GE_Unique}, id, parametre.constData(), uint32_t(parametre.size()));
    }
    // Dropping the socket is what closes the link. Ferme() becomes true at once on this side,
    // while the server learns of it through the event loop, hence the waits that follow this call
    // in the tests.
    void Fermer() { FLien.Socket.reset(); }
    void ModesLien(const TypeInfosFluxDonnees& modes) { FLien.InfosFluxDonnees = modes; }
    bool Ferme() const { return !FLien.Socket; }
    // The first order of that identifier received, waiting for it.
    const TOrdreRecuServeurTcp* Attendre(uint32_t id) {
        // The scan does not stop at a match, so if several orders with this identifier are already
        // stored, the last one is returned. Tests clear Recus when an older order could be
        // mistaken for the awaited one. The pointer leads into the vector: it is no longer valid
        // once another order is recorded or the vector is cleared, so read it before waiting again
        // on the same peer.
        const TOrdreRecuServeurTcp* r = nullptr;
        test::AttendreQue([&] {
            for (const auto& o : Recus)
                if (o.Id == id) r = &o;
            // A closed link ends the wait early, since nothing more can arrive. The scan comes
            // first, so an order received before the closing is still found; otherwise the result
            // is null, as it is when the wait runs out.
            return r != nullptr || Ferme();
        });
        return r;
    }
    std::vector<uint32_t> Identifiants() const {
        std::vector<uint32_t> r;
        for (const auto& o : Recus) r.push_back(o.Id);
        return r;
    }

    QString PortUtilise() const override { return QStringLiteral("0"); }
    // The way out for every packet this peer frames. In retaining mode the packet is ciphered with
    // the link's emission format and kept; otherwise it goes to the socket. With the socket gone,
    // the packet is dropped without an error.
    void EnvoyerPaquet(const TypeInfosEchange&, const QByteArray& paquet) override {
        if (Retenir)
            Retenu = ChiffrerPaquet(paquet, FLien.InfosFluxDonnees.Format[SE_Emission]);
        else if (FLien.Socket)
            EnvoyerPaquetConnexion(FLien, paquet);
    }
    // The bytes of that order's frame, as they would leave; nothing is sent.
    QByteArray Trame(uint32_t id) {
        // Works because Envoyer reaches EnvoyerPaquet before it returns, so Retenu is filled by
        // the time it is read. The flag must be lowered again, or the peer's later orders would be
        // kept instead of sent.
        Retenir = true;
        Envoyer(id);
        Retenir = false;
        return Retenu;
    }
    // Bytes as they are, a frame's piece for instance.
    void EnvoyerOctets(const QByteArray& octets) {
        // Bypasses framing and ciphering, so the server can be left with an unfinished frame in
        // its receive buffer.
        if (FLien.Socket) EnvoyerDonnees(FLien.Socket.get(), octets.constData(), octets.size());
    }
    // The peer has one link, so a socket is either that one or unknown. Comparing the pointers
    // also makes the two closing overrides below ignore a socket that is no longer the current
    // one.
    TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* s) override {
        return FLien.Socket && FLien.Socket.get() == s ? &FLien : nullptr;
    }
    // The cause is not kept here: a cause announced by the server comes in through the listener,
    // as a disconnection order. An empty Causes after a closing therefore means that the link
    // ended without such an order.
    void FermerConnexion(platform::SocketTcp* s, uint8_t) override {
        if (ConnexionDuSocket(s)) FLien.Socket.reset();
    }
    void DeconnexionSocket(platform::SocketTcp* s) override {
        if (ConnexionDuSocket(s)) FLien.Socket.reset();
    }
    // First half of recording an order: it notes the identifier and the connection named by the
    // header, and empties the parameters. The order's handler then runs and Noter adds the bytes.
    // Without this step an order would be stored under the identity of the one before it.
    void AvantTraitementOrdre(const sockaddr_in&, const TypeInfosEchange& infos, uint32_t id) override {
        FDernier = {id, infos.IdentConnexion, {}};
    }
    // The host record has its own entry point in the base class instead of a handler registered
    // here. Recording it the same way lets Attendre(CM_ENVOYER_HOST) find the server's answer.
    bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, const uint8_t* p,
                          uint32_t n) override {
        Noter(p, n);
        return true;
    }
    bool AutoriserLecture(uint32_t, const QString&, int32_t) override { return true; }
    bool ChangerTraitementLongClient(uint8_t, int32_t) override { return false; }
    bool ChangerTraitementLongGlobal(uint8_t) override { return false; }
    uint8_t GenreClient() const override { return GP_Client; }
    TypeInfosEchange DestinationTraitementLongGlobal(int32_t) const override { return {0, GE_Unique}; }
    TypeInfosEchange DestinationDiffusion() const override { return {0, GE_Unique}; }
    TypeInfosEchange DestinationPrincipale() const override { return {0, GE_Unique}; }
    TypeInfosEchange DestinationConnexion(int32_t i) const override { return {i, GE_Unique}; }

    // Orders this peer does not know: recorded with their parameters.
    void Enregistrer(uint32_t id, uint32_t min, uint32_t max) {
        // The handler stores the bytes and reports success without acting on them. The two bounds
        // limit the parameter size accepted for the order, and the name is just the identifier in
        // hexadecimal.
        AjouterOrdre(
            id, QString::number(id, 16), min, max,
            [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t n) {
                Noter(p, n);
                return true;
            });
    }
    // Declares the server's orders that the tests want to observe. The bounds are those of each
    // order's parameters: 1 byte for the answer to a long processing, and 403 for its notice, the
    // same size as the state block that the long-processing test sends.
    void EnregistrerOrdresServeur() {
        Enregistrer(CM_ENVOYER_IDENT_CONNEXION, 0, 64);
        Enregistrer(CM_RECONNEXION, 0, 0);
        Enregistrer(CM_DEBUT_REQUETE, 0, 0);
        Enregistrer(CM_FIN_REQUETE, 0, 0);
        Enregistrer(CM_REPONDRE_TRAITEMENT_LONG, 1, 1);
        Enregistrer(CM_TRAITEMENT_LONG_MODIFIE, 403, 403);
    }

    bool Connecte = false;
    bool Retenir = false;  // EnvoyerPaquet keeps the frame in Retenu instead of sending it
    QByteArray Retenu;
    std::vector<TOrdreRecuServeurTcp> Recus;
    std::vector<uint8_t> Causes;
    test::TEcouteurTcpEssai Ecouteur;

private:
    // Second half of recording: completes FDernier, begun by AvantTraitementOrdre, and appends a
    // copy. The QByteArray constructor copies the bytes, so the record does not depend on the
    // transport's receive buffer, which will be reused.
    void Noter(const uint8_t* p, uint32_t n) {
        FDernier.Parametre = QByteArray(reinterpret_cast<const char*>(p), qsizetype(n));
        Recus.push_back(FDernier);
    }

    TConnexionTcp FLien;
    TOrdreRecuServeurTcp FDernier;
};

// A server on 127.0.0.1, port 0, on a virtual clock, recording its change notices.
struct TBancServeurTcp {
    // Port 0 lets the system pick a free port, which peers read back with PortEcoute(), so benches
    // do not compete for a fixed one. The listener is set before activation. The log is then
    // emptied, so a test sees just the notices that come after the start.
    TBancServeurTcp() : Serveur(&Horloge) {
        test::AssurerApplication();
        Serveur.AdresseLocale = QStringLiteral("127.0.0.1");
        Serveur.PortLocal = QStringLiteral("0");
        Ecouteur.Poser(Serveur);
        Ecouteur.ChangementClientsConnectes = [this](TCommunicationTcpServeur&, uint32_t,
                                                     TypeGenreChangementClientsConnectes genre,
                                                     int32_t n) { Changements.emplace_back(genre, n); };
        EXPECT_TRUE(Serveur.Activer(true));
        Changements.clear();
    }

    // A peer whose connection the server has recorded.
    std::unique_ptr<TPosteServeurTcpEssai> Poste() {
        // Returns when the server's count has grown, not merely when the socket is connected. This
        // keeps numbering predictable: the first peer is recorded before the second one connects,
        // so they are 1 and 2. It assumes that no other connection appears or goes away during the
        // wait.
        const int avant = Serveur.ClientsConnectes().Nombre();
        auto p = std::make_unique<TPosteServeurTcpEssai>(Serveur.PortEcoute());
        p->EnregistrerOrdresServeur();
        EXPECT_TRUE(test::AttendreQue([&] { return Serveur.ClientsConnectes().Nombre() > avant; }));
        return p;
    }
    // Marks a connection as login would; a granted program of a kind that acts for others
    // is admitted as that kind unless told otherwise (the end decides it, not this component).
    void Marquer(int32_t n, uint8_t statut, uint8_t genre = GP_Client, uint8_t base = GBD_Nul,
                 uint32_t profil = 0, bool admis = true) {
        // Reads the whole record, changes the login fields and writes it back, so the address,
        // parent and host stay as the server set them. An ASSERT here leaves this helper alone;
        // the calling test goes on with the failure noted.
        TypeClientIP c;
        ASSERT_TRUE(Serveur.ChercherClient(n, c));
        c.Statut = statut;
        c.GenreClient = genre;
        // Admission needs three things: the caller allows it, the kind is not a plain client, and
        // the status counts as logged in, meaning below cStatutPremierNonLogue. So AutoriseModif
        // with GP_Relais is admitted, while the same status with GP_Client is not.
        c.GenreAdmis = admis && genre != GP_Client && statut < cStatutPremierNonLogue;
        c.GenreBaseDemandee = base;
        c.IdentProfilServeur = profil;
        ASSERT_TRUE(Serveur.ModifierClient(n, c));
    }
    bool Existe(int32_t n) const {
        TypeClientIP c;
        return Serveur.ChercherClient(n, c);
    }

    // Must stay declared before Serveur: members are built in order and destroyed in reverse, so
    // the clock whose address the server receives exists before it and outlives it.
    TMinuteriesVirtuelles Horloge;
    std::vector<std::pair<TypeGenreChangementClientsConnectes, int32_t>> Changements;
    TCommunicationTcpServeur Serveur;
    test::TEcouteurTcpEssai Ecouteur;
};

// CM_DEMANDER_IDENT_CONNEXION's 20 bytes: the token, then the relayed peer's address.
QByteArray DemandeIdentConnexionServeurTcp(uint32_t jeton, const char* ip = "10.1.2.3",
                                           uint16_t port = 4000) {
    QByteArray p(20, '\0');
    qToLittleEndian(jeton, p.data());
    qToLittleEndian<uint16_t>(AF_INET, p.data() + 4);
    qToBigEndian(port, p.data() + 6);
    in_addr a{};
    ::inet_pton(AF_INET, ip, &a);
    // The address is already in network order after inet_pton, so it is copied as it is.
    // Converting it would reverse its bytes.
    std::memcpy(p.data() + 8, &a.s_addr, 4);
    return p;
}

std::vector<uint32_t> QuatreValeursServeurTcp(const QByteArray& p) {
    // Reads little-endian values while four whole bytes remain, so 16 bytes give four numbers. A
    // shorter or longer parameter gives another count, which makes the comparison in the test fail
    // instead of reading past the end.
    std::vector<uint32_t> r;
    for (int i = 0; i + 4 <= p.size(); i += 4) r.push_back(qFromLittleEndian<uint32_t>(p.constData() + i));
    return r;
}

}  // namespace

TEST(CommunicationTcpServeur, ConnectionsAreNumberedFromOneAndANumberIsNeverGivenTwice) {
    TBancServeurTcp banc;
    auto premier = banc.Poste();
    auto second = banc.Poste();
    TypeClientIP c;
    ASSERT_TRUE(banc.Serveur.ChercherClient(2, c));
    // A direct connection is its own parent; a relayed one has the number of the connection that
    // asked for it. This is how the two are told apart in the records.
    EXPECT_EQ(c.IdentConnexionParent, 2);
    EXPECT_EQ(c.Statut, NonAutorise);
    EXPECT_EQ(ntohl(c.Adresse.sin_addr.s_addr), 0x7F000001u);

    // Frees number 1 while 2 is still in use. The next peer must get 3 and the next number must
    // then be 4: a freed number handed out again would let an order meant for the old connection
    // reach the new one.
    premier->Fermer();
    ASSERT_TRUE(test::AttendreQue([&] { return !banc.Existe(1); }));
    auto troisieme = banc.Poste();
    EXPECT_TRUE(banc.Existe(3));
    EXPECT_EQ(banc.Serveur.ProchainIdentConnexion(), 4);
    using C = std::pair<TypeGenreChangementClientsConnectes, int32_t>;
    EXPECT_EQ(
        banc.Changements,
        (std::vector<C>{{GCCC_Creation, 1}, {GCCC_Creation, 2}, {GCCC_Suppression, 1}, {GCCC_Creation, 3}}));

    // The records are gone when the call returns, and the last notice is the finalisation with
    // number 0. The peers need the event loop to read the cause and see their link end, hence the
    // wait before Causes is compared.
    banc.Serveur.Desactiver(MDA_ArretFonctionServeur, true);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);
    EXPECT_EQ(banc.Changements.back(), C(GCCC_Finalisation, 0));
    EXPECT_TRUE(test::AttendreQue([&] { return second->Ferme() && troisieme->Ferme(); }));
    EXPECT_EQ(second->Causes, std::vector<uint8_t>{MDA_ArretFonctionServeur});
    EXPECT_EQ(troisieme->Causes, std::vector<uint8_t>{MDA_ArretFonctionServeur});
}

TEST(CommunicationTcpServeur, ARelayedConnectionTakesTheNextNumberAndItsPacketsLeaveOnItsRelay) {
    TBancServeurTcp banc;
    auto relais = banc.Poste();
    // The request is accepted because connection 1 is a logged-in, admitted relay. Profile 42 is
    // there to show below that a relayed connection takes over the profile of its relay.
    banc.Marquer(1, AutoriseConsult, GP_Relais, GBD_Nul, 42);
    std::vector<std::pair<int32_t, int32_t>> attributions;
    test::TEcouteurTcpEssai ecouteur(banc.Serveur);
    // The test plays the part of the program above the transport: the server allots the number and
    // reports it with the token, and this handler sends the answer. Nothing would reach the relay
    // without it. The token comes back unchanged, so the relay can match answers to requests.
    ecouteur.AttributionIdentConnexion = [&](TCommunicationTcp&, int32_t jeton, int32_t n) {
        attributions.emplace_back(jeton, n);
        banc.Serveur.EnvoyerIdentConnexion(n, uint32_t(jeton), uint32_t(n), 0, 0);
    };
    relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(77), 1);
    const TOrdreRecuServeurTcp* reponse = relais->Attendre(CM_ENVOYER_IDENT_CONNEXION);
    ASSERT_NE(reponse, nullptr);
    // The answer travels on the relay's socket, yet its header names connection 2, the one just
    // created. The relay needs that number to know which of its own clients the packet concerns.
    EXPECT_EQ(reponse->IdentConnexion, 2);
    EXPECT_EQ(QuatreValeursServeurTcp(reponse->Parametre), (std::vector<uint32_t>{77, 2, 0, 0}));
    EXPECT_EQ(attributions, (std::vector<std::pair<int32_t, int32_t>>{{77, 2}}));

    TypeClientIP c;
    ASSERT_TRUE(banc.Serveur.ChercherClient(2, c));
    EXPECT_EQ(c.IdentConnexionParent, 1);
    EXPECT_FALSE(c.AvecSocket);
    EXPECT_EQ(c.IdentProfilServeur, 42u);
    EXPECT_EQ(ntohs(c.Adresse.sin_port), 4000);
    EXPECT_EQ(ntohl(c.Adresse.sin_addr.s_addr), 0x0A010203u);
    // A relayed connection has no socket, so sending to it means finding the direct link above it:
    // for 2 that is connection 1.
    EXPECT_EQ(banc.Serveur.ConnexionDirecte(2), 1);

    // A 4-byte request has no address; a packet to the relayed connection leaves on the
    // relay's link, its header naming the relayed number.
    relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, QByteArray(4, '\x05'), 1);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(3); }));
    ASSERT_TRUE(banc.Serveur.ChercherClient(3, c));
    EXPECT_EQ(c.Adresse.sin_addr.s_addr, 0u);
    banc.Serveur.EnvoyerReconnexion(3);
    const TOrdreRecuServeurTcp* reconnexion = relais->Attendre(CM_RECONNEXION);
    ASSERT_NE(reconnexion, nullptr);
    EXPECT_EQ(reconnexion->IdentConnexion, 3);
}

TEST(CommunicationTcpServeur, RemovingALinkRemovesTheConnectionsRelayedThroughItAndThroughThose) {
    TBancServeurTcp banc;
    auto relais = banc.Poste();
    auto autre = banc.Poste();
    banc.Marquer(1, AutoriseModif, GP_Relais);
    relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(1), 1);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(3); }));
    // A data server behind the relay asks in turn for its own clients.
    banc.Marquer(3, AutoriseModif, GP_Serveur);
    // The header names connection 3, although the bytes arrive on link 1. The claim is accepted
    // because 3 lies under that link, so the new connection 4 gets 3 as its parent, and its direct
    // link is found by going up from 4 to 3 to 1.
    relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(2), 3);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(4); }));
    TypeClientIP c;
    ASSERT_TRUE(banc.Serveur.ChercherClient(4, c));
    EXPECT_EQ(c.IdentConnexionParent, 3);
    EXPECT_EQ(banc.Serveur.ConnexionDirecte(4), 1);

    banc.Changements.clear();
    relais->Fermer();
    // Just the disappearance of 1 is awaited. Connections 3 and 4 are then checked without pumping
    // events, so they have to be removed in the same step as their link, or a record would briefly
    // point to a parent that no longer exists.
    ASSERT_TRUE(test::AttendreQue([&] { return !banc.Existe(1); }));
    EXPECT_FALSE(banc.Existe(3));
    EXPECT_FALSE(banc.Existe(4));
    EXPECT_TRUE(banc.Existe(2));
    // Only the link itself is announced; its relayed connections go with it.
    using C = std::pair<TypeGenreChangementClientsConnectes, int32_t>;
    EXPECT_EQ(banc.Changements, (std::vector<C>{{GCCC_Suppression, 1}}));
}

TEST(CommunicationTcpServeur, OnlyALoggedInRelayingLinkMayAskForConnectionNumbersAndOthersAreScored) {
    struct Cas {
        const char* Nom;
        uint8_t Statut;
        uint8_t Genre;
        int32_t EnTete;     // the number the request's header claims
        bool Admis = true;  // its login admitted its kind
    };
    // Each row breaks one condition for being allowed to ask: status, kind or admission. In the
    // last row the header names connection 2, which is a valid relay; the request must still be
    // judged by the link it came on, connection 1, which is not logged in.
    const Cas cas[] = {
        {"not logged in", NonAutorise, GP_Relais, 1},
        {"a client", AutoriseModif, GP_Client, 1},
        {"an HTTP server", AutoriseModif, GP_ServeurHttp, 1},
        {"a relay its login did not admit", AutoriseModif, GP_Relais, 1, false},
        {"claims another link's number", NonAutorise, GP_Relais, 2},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        TBancServeurTcp banc;
        TClassBlackListageClientServeur liste;
        // Declares the event the server reports for a bad request, worth 25 points, so one refusal
        // can be recognised by its exact effect on the score.
        liste.DeclarerEvenement(QStringLiteral("Connexion"), false, true, 25, 0);
        banc.Serveur.BlackListage = &liste;
        auto demandeur = banc.Poste();
        auto relaisLogue = banc.Poste();
        banc.Marquer(1, k.Statut, k.Genre, GBD_Nul, 0, k.Admis);
        banc.Marquer(2, AutoriseModif, GP_Relais);
        TypeBlackListageCSIP avant;
        ASSERT_TRUE(liste.ChercherEnregistrement(QStringLiteral("127.0.0.1"), QString(), avant));

        demandeur->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(9), k.EnTete);
        TypeBlackListageCSIP apres;
        ASSERT_TRUE(test::AttendreQue([&] {
            liste.ChercherEnregistrement(QStringLiteral("127.0.0.1"), QString(), apres);
            return apres.PointBlackList > avant.PointBlackList;
        }));
        EXPECT_EQ(apres.PointBlackList, avant.PointBlackList + 25);
        // A refusal must leave no trace in the table: the two direct links remain, and the next
        // number is still 3, so no number was used up.
        EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 2);
        EXPECT_EQ(banc.Serveur.ProchainIdentConnexion(), 3);
    }
}

TEST(CommunicationTcpServeur, ARelayIsRefusedPastItsCapOfRelayedConnections) {
    TBancServeurTcp banc;
    // With a cap of 2, tokens 1 and 2 produce connections 2 and 3, and token 3 is refused. The
    // link itself does not count towards the cap.
    banc.Serveur.MaximumConnexionsRelayees = 2;
    auto relais = banc.Poste();
    banc.Marquer(1, AutoriseModif, GP_Relais);
    for (uint32_t jeton = 1; jeton <= 3; ++jeton)
        relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(jeton), 1);
    // The order after the three shows they were all read.
    relais->Envoyer(CM_DEMANDER_HOST, {}, 1);
    ASSERT_NE(relais->Attendre(CM_ENVOYER_HOST), nullptr);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Relayes(1), (std::vector<int32_t>{2, 3}));
}

TEST(CommunicationTcpServeur, ExchangeKindsChooseTheDirectLinksAPacketLeavesOn) {
    TBancServeurTcp banc;
    std::vector<std::unique_ptr<TPosteServeurTcpEssai>> postes;
    for (int i = 0; i < 4; ++i) postes.push_back(banc.Poste());
    // Sets up one connection for each distinction made by the table: 1 logged in and asking for a
    // published base, 2 logged in without one, 3 asking for one but not logged in, 4 a relay, and
    // 5 behind that relay. The expected lists depend on these numbers.
    banc.Marquer(1, AutoriseModif, GP_Client, GBD_BasePubliee);
    banc.Marquer(2, AutoriseConsult);
    banc.Marquer(3, DemandeConsult, GP_Client, GBD_BasePubliee);  // asking, not logged in
    banc.Marquer(4, AutoriseModifRestreinte, GP_Relais);
    postes[3]->Envoyer(CM_DEMANDER_IDENT_CONNEXION, QByteArray(4, '\0'), 4);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(5); }));
    banc.Marquer(5, AutoriseModif, GP_Client, GBD_BasePubliee);  // relayed: never a broadcast target

    struct Cas {
        TypeInfosEchange Destination;
        std::vector<int32_t> Liens;
    };
    // In the broadcast kinds the number names a connection to leave out, and 0 leaves out none.
    // Excluding 3 from the logged-in ones changes nothing, since it is not among them. For
    // GE_Unique the number is the target: 5 is reached through its relay 4, and the unknown 99
    // gives an empty list.
    const Cas cas[] = {
        {{0, GE_TousConnectes}, {1, 2, 3, 4}},
        {{2, GE_TousConnectes}, {1, 3, 4}},
        {{2, GE_TousConnectesSauf}, {1, 3, 4}},
        {{0, GE_TousLogues}, {1, 2, 4}},
        {{3, GE_TousLoguesSauf}, {1, 2, 4}},
        {{1, GE_TousLoguesSauf}, {2, 4}},
        {{0, GE_TousLoguesAvecBasePublieeDemandee}, {1}},
        {{0, GE_Diffusion}, {}},
        {{0, 7}, {}},
        {{0, GE_TousLogues | 0x80}, {}},
        {{3, GE_Unique}, {3}},
        {{5, GE_Unique}, {4}},
        {{99, GE_Unique}, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(testing::Message() << "kind " << int(k.Destination.Genre) << " connection "
                                        << k.Destination.IdentConnexion);
        EXPECT_EQ(banc.Serveur.Destinataires(k.Destination), k.Liens);
    }
    // Only the low 7 bits of a kind count when a connection is weighed.
    TypeClientIP c;
    ASSERT_TRUE(banc.Serveur.ChercherClient(3, c));
    // The high bit has a different effect in the two functions: Destinataires above finds no link
    // for GE_TousLogues with 0x80, while EstDestinataire ignores the bit and judges the kind
    // beneath it. Connection 3 passes as connected and fails as not logged in.
    EXPECT_TRUE(TCommunicationTcpServeur::EstDestinataire(c, GE_TousConnectes | 0x80));
    EXPECT_FALSE(TCommunicationTcpServeur::EstDestinataire(c, GE_TousLogues | 0x80));

    // On the wire: the logged-in links get the start of a request, the other does not.
    banc.Serveur.EnvoyerDebutRequete();
    // Sent after the broadcast on purpose. TCP keeps order on a link, so once peer 3 has this
    // order, a request start wrongly sent to it would already be in its list. That makes the exact
    // comparison at the end a proof of absence, with no waiting for a delay.
    banc.Serveur.EnvoyerReconnexion(3);
    for (int i : {0, 1, 3}) ASSERT_NE(postes[size_t(i)]->Attendre(CM_DEBUT_REQUETE), nullptr) << i;
    ASSERT_NE(postes[2]->Attendre(CM_RECONNEXION), nullptr);
    EXPECT_EQ(postes[2]->Identifiants(), std::vector<uint32_t>{CM_RECONNEXION});
}

TEST(CommunicationTcpServeur, ConnectionsInDifferentCipherModesGetOneBroadcastEachInItsOwnForm) {
    TBancServeurTcp banc;
    auto clair = banc.Poste();
    auto chiffre = banc.Poste();
    TypeInfosFluxDonnees modes;
    // Changes what the server sends to connection 2 and nothing else; connection 1 keeps the
    // default form. The key and mode are set directly on both sides, so no negotiation takes place
    // here.
    modes.Format[SE_Emission] = {cModeFluxChiffre, TypeChaineCourte60::DepuisChaine(u"clef de session")};
    banc.Serveur.SetInfosFluxDonnees(2, modes);
    // The peer reads what it receives with the same key.
    TypeInfosFluxDonnees lecture;
    // What the server emits is what the peer receives, so the same format goes into the opposite
    // slot. It must be in place before the broadcast, or the peer could not read the ciphered
    // packet.
    lecture.Format[SE_Reception] = modes.Format[SE_Emission];
    chiffre->ModesLien(lecture);

    // A reader in mode 2 drops clear packets and one in mode 1 ciphered ones: each
    // order arrives only in the form its connection reads.
    banc.Serveur.EnvoyerOrdre({0, GE_TousConnectes}, CM_DEBUT_REQUETE);
    ASSERT_NE(clair->Attendre(CM_DEBUT_REQUETE), nullptr);
    ASSERT_NE(chiffre->Attendre(CM_DEBUT_REQUETE), nullptr);
    EXPECT_EQ(clair->Identifiants(), std::vector<uint32_t>{CM_DEBUT_REQUETE});
    EXPECT_EQ(chiffre->Identifiants(), std::vector<uint32_t>{CM_DEBUT_REQUETE});
}

TEST(CommunicationTcpServeur, AClientRecordIsStoredAndAnsweredInTheFormItsSizeCallsFor) {
    // The older record: kind at byte 0, a length-prefixed name from byte 1, and four 4-byte
    // numbers that start at 37 and end at 53. Here the length is 3, followed by "pc7", and the
    // first of the four numbers is 6.
    QByteArray ancien(53, '\0');  // kind, machine name, a dropped value, four numbers
    ancien[0] = char(GP_Client);
    ancien[1] = 3;
    ancien.replace(2, 3, "pc7");
    qToLittleEndian<uint32_t>(6, ancien.data() + 37);
    TypeEnvoiHostClient courant;
    courant.GenreProcess = GP_ServiceWeb;
    courant.GenreProduit = 4;
    courant.Host = TypeChaineCourte31Ansi::DepuisChaine(u"poste-12");
    struct Cas {
        QByteArray Record;
        uint8_t Genre;
        QString Host;
        qsizetype Reponse;
    };
    // The size of the request selects both the way it is read and the form of the answer: the
    // 53-byte record gets 109 bytes back, the current one 402. An older program therefore does not
    // receive a record longer than it expects.
    const Cas cas[] = {{ancien, GP_Client, QStringLiteral("pc7"), 109},
                       {courant.Octets(), GP_ServiceWeb, QStringLiteral("poste-12"), 402}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Record.size());
        TBancServeurTcp banc;
        std::vector<uint8_t> signales;
        test::TEcouteurIpEssai ecouteurIp(banc.Serveur);
        ecouteurIp.ReceptionHostClient = [&](TCommunicationIp&, int32_t n, const TypeEnvoiHostClient& h) {
            EXPECT_EQ(n, 1);
            signales.push_back(h.GenreProcess);
        };
        auto poste = banc.Poste();
        // Drops the creation notice, so the comparison at the end shows that storing the host
        // record causes exactly one modification notice.
        banc.Changements.clear();
        poste->Envoyer(CM_ENVOYER_HOST, k.Record);
        const TOrdreRecuServeurTcp* reponse = poste->Attendre(CM_ENVOYER_HOST);
        ASSERT_NE(reponse, nullptr);
        EXPECT_EQ(reponse->Parametre.size(), k.Reponse);
        TypeClientIP c;
        ASSERT_TRUE(banc.Serveur.ChercherClient(1, c));
        EXPECT_EQ(c.GenreClient, k.Genre);
        EXPECT_EQ(c.Host, k.Host);
        EXPECT_EQ(signales, std::vector<uint8_t>{k.Genre});
        using C = std::pair<TypeGenreChangementClientsConnectes, int32_t>;
        EXPECT_EQ(banc.Changements, (std::vector<C>{{GCCC_Modification, 1}}));
    }
}

TEST(CommunicationTcpServeur, AKindRefusedAtThePeersAddressIsDisconnectedWithCause7) {
    TBancServeurTcp banc;
    TClassBlackListageClientServeur liste;
    // Without this filter the kind of program would not be looked at. The address is first
    // admitted, then clients are forbidden to it, and servers are listed for it. The same address
    // is thus refused as a client and accepted as a server, which the two halves of the test use.
    liste.FiltrageDesApplications = true;
    liste.AutorisationIP(QStringLiteral("127.0.0.1"), cPrivilegeAutorise);
    liste.InterdictionApplication(cPrivilegeAutorise, cPrivilegeClient);
    liste.AutorisationIP(QStringLiteral("127.0.0.1"), cPrivilegeServeur);
    banc.Serveur.BlackListage = &liste;
    auto poste = banc.Poste();
    TypeEnvoiHostClient host;
    host.GenreProcess = GP_Client;
    poste->Envoyer(CM_ENVOYER_HOST, host.Octets());
    ASSERT_TRUE(test::AttendreQue([&] { return poste->Ferme(); }));
    EXPECT_EQ(poste->Causes, std::vector<uint8_t>{MDA_AdresseIpInterditeACeTypeDeClient});
    // The link is already closed, so this returns at once with what was received before: the
    // refusal came without a host answer, and the server did not describe itself to a refused
    // program.
    EXPECT_EQ(poste->Attendre(CM_ENVOYER_HOST), nullptr);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);

    // A server program from the same address, listed for servers, is no client: it stays.
    auto serveur = banc.Poste();
    host.GenreProcess = GP_Serveur;
    serveur->Envoyer(CM_ENVOYER_HOST, host.Octets());
    ASSERT_NE(serveur->Attendre(CM_ENVOYER_HOST), nullptr);
    // This peer is number 2 because the refused one had used number 1, even though its record is
    // gone.
    EXPECT_EQ(banc.Serveur.GenreClient(2), GP_Serveur);

    // A connection behind a relay is checked as a direct one, at the relay's own address:
    // the address the relay names for it is only its word. Its refused kind takes its
    // record alone; the relay stays and gets no answer in its name.
    banc.Marquer(2, AutoriseModif, GP_Relais);
    liste.AutorisationIP(QStringLiteral("127.0.0.1"), cPrivilegeRelais);
    // The answer to this peer's own host record is still stored. Left there, it would satisfy the
    // last wait before the relay's request had been answered.
    serveur->Recus.clear();
    serveur->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(5), 2);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(3); }));
    host.GenreProcess = GP_Client;
    // Same socket, but the header names relayed connection 3. The refusal must remove that record
    // and leave the shared link open, because closing it would cut off everything else the relay
    // carries.
    serveur->Envoyer(CM_ENVOYER_HOST, host.Octets(), 3);
    ASSERT_TRUE(test::AttendreQue([&] { return !banc.Existe(3); }));
    serveur->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(6), 2);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(4); }));
    host.GenreProcess = GP_Serveur;
    serveur->Envoyer(CM_ENVOYER_HOST, host.Octets(), 4);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Serveur.GenreClient(4) == GP_Serveur; }));
    serveur->Envoyer(CM_DEMANDER_HOST, {}, 2);
    const TOrdreRecuServeurTcp* reponse = serveur->Attendre(CM_ENVOYER_HOST);
    ASSERT_NE(reponse, nullptr);
    EXPECT_EQ(reponse->IdentConnexion, 2);
    EXPECT_TRUE(banc.Existe(2));
}

TEST(CommunicationTcpServeur, ADisconnectionOrderOfAKnownConnectionReachesTheEnd) {
    TBancServeurTcp banc;
    std::vector<std::pair<int32_t, uint8_t>> ordres;
    test::TEcouteurTcpEssai ecouteur(banc.Serveur);
    ecouteur.DeconnexionApplicatif = [&](TCommunicationTcp&, int32_t n, uint8_t cause, TDateTime) {
        ordres.emplace_back(n, cause);
    };
    // Holds number 1, so the false claim below names a connection that really exists. If the
    // header were believed, the disconnection would be reported for this peer instead of
    // connection 2.
    auto autre = banc.Poste();
    auto poste = banc.Poste();
    // Its header claims connection 1: the link it came on is what counts.
    poste->Envoyer(CM_DECONNEXION, TypeDeconnexion{MDA_DeconnexionParAdministrateur}.Octets(), 1);
    ASSERT_TRUE(test::AttendreQue([&] { return !ordres.empty(); }));
    EXPECT_EQ(ordres, (std::vector<std::pair<int32_t, uint8_t>>{{2, MDA_DeconnexionParAdministrateur}}));
}

TEST(CommunicationTcpServeur, ABlacklistedPeerIsDisconnectedWithCause8AndTheEndOfItsPeriod) {
    TBancServeurTcp banc;
    TClassBlackListageClientServeur liste;
    // The list measures its periods on the bench's clock. Otherwise the end of the period sent to
    // the peer could not be compared with Horloge.Maintenant() below.
    liste.SetHorloge([&] { return banc.Horloge.Maintenant(); });
    banc.Serveur.BlackListage = &liste;
    auto poste = banc.Poste();
    TDateTime parametre = 0;
    // This listener also keeps the parameter of the disconnection, the end of the blacklisting
    // period, which the peer's own listener ignores.
    test::TEcouteurTcpEssai ecouteur(*poste);
    ecouteur.DeconnexionApplicatif = [&](TCommunicationTcp&, int32_t, uint8_t cause, TDateTime p) {
        poste->Causes.push_back(cause);
        parametre = p;
    };
    // A single occurrence is worth enough points to blacklist the address. It is recorded after
    // the peer has connected, so the test shows that an established link is checked again when its
    // next order is read.
    liste.DeclarerEvenement(QStringLiteral("Abus"), false, true, 100000, 0);
    liste.EnregistrerResultatEvenement(QStringLiteral("Abus"), QStringLiteral("127.0.0.1"), QString(), true,
                                       QStringLiteral("essai"));
    poste->Envoyer(CM_DEMANDER_HOST);
    ASSERT_TRUE(test::AttendreQue([&] { return poste->Ferme(); }));
    EXPECT_EQ(poste->Causes, std::vector<uint8_t>{MDA_AdresseIpBlacklistee});
    // Its unread request does not turn the end of the link into a reset.
    EXPECT_EQ(poste->CodeErreur(), 0);
    EXPECT_GT(parametre, banc.Horloge.Maintenant());
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);
}

TEST(CommunicationTcpServeur, ALinkSilentFor120SecondsIsDroppedWhenInactiveClientsAreDisconnected) {
    TBancServeurTcp banc;
    banc.Serveur.DeconnecterClientsInactifs = true;
    auto poste = banc.Poste();
    // Advances are in milliseconds. The link is silent for 100 s, then the server reads an order.
    // It survives the next 119 s, 219 s after connecting, and is dropped one second later, 120 s
    // after the read.
    banc.Horloge.Avancer(100000);
    // Reading restarts its clock.
    poste->Envoyer(CM_DEMANDER_HOST);
    ASSERT_NE(poste->Attendre(CM_ENVOYER_HOST), nullptr);
    banc.Horloge.Avancer(119000);
    EXPECT_TRUE(banc.Existe(1));
    banc.Horloge.Avancer(1000);
    EXPECT_FALSE(banc.Existe(1));
    EXPECT_TRUE(test::AttendreQue([&] { return poste->Ferme(); }));
    // The link is simply closed, with no disconnection order, so the peer has no cause to show.
    EXPECT_TRUE(poste->Causes.empty());
}

TEST(CommunicationTcpServeur, ASilentLinkStaysWhileInactiveClientsAreKept) {
    TBancServeurTcp banc;
    auto poste = banc.Poste();
    banc.Marquer(1, AutoriseModif);  // a link not logged in has a delay of its own
    // Five times the 120 s limit: with the idle rule left at its default, a silent logged-in link
    // must not be touched.
    banc.Horloge.Avancer(600000);
    EXPECT_TRUE(banc.Existe(1));
}

TEST(CommunicationTcpServeur, ALinkNotLoggedInIsDroppedAfter120SecondsSilentOrStuckMidFrame) {
    // Whatever the idle rule says: it is off here.
    TBancServeurTcp banc;
    {
        SCOPED_TRACE("silent");
        auto poste = banc.Poste();
        // Tests both sides of the limit: present at 119 999 ms, gone at 120 000.
        banc.Horloge.Avancer(119999);
        EXPECT_TRUE(banc.Existe(1));
        banc.Horloge.Avancer(1);
        EXPECT_FALSE(banc.Existe(1));
        EXPECT_TRUE(test::AttendreQue([&] { return poste->Ferme(); }));
        EXPECT_TRUE(poste->Causes.empty());
    }
    {
        SCOPED_TRACE("a whole frame gives it the delay again, a frame's pieces do not");
        auto poste = banc.Poste();
        // The bench is shared by the blocks and numbers are not reused, so the current peer's
        // number is derived from the next one instead of being written as a constant.
        const int32_t n = banc.Serveur.ProchainIdentConnexion() - 1;
        banc.Horloge.Avancer(100000);
        poste->Envoyer(CM_DEMANDER_HOST);
        ASSERT_NE(poste->Attendre(CM_ENVOYER_HOST), nullptr);
        // The frame is built without being sent, then delivered byte by byte. It must be longer
        // than two bytes, or the second piece would complete it and count as a whole frame.
        const QByteArray trame = poste->Trame(CM_DEMANDER_HOST);
        ASSERT_GT(trame.size(), 2);
        banc.Horloge.Avancer(60000);
        poste->EnvoyerOctets(trame.left(1));
        // Waits until the server has really read the pieces by looking at its receive buffer.
        // Advancing the clock before that would test an empty buffer, not a frame stuck midway. A
        // missing record counts as not received.
        const auto recu = [&](int64_t octets) {
            const TXiClientConnecte::TEntree* e = banc.Serveur.ClientsConnectes().Chercher(n);
            return e && e->Lien.BufferReception->GetSize() == octets;
        };
        ASSERT_TRUE(test::AttendreQue([&] { return recu(1); }));
        banc.Horloge.Avancer(50000);
        poste->EnvoyerOctets(trame.mid(1, 1));
        ASSERT_TRUE(test::AttendreQue([&] { return recu(2); }));
        // Counted from the whole frame: 60 s to the first byte, 50 s to the second, then 9 999 ms,
        // which makes 119 999. Had a piece restarted the delay, the link would still be there
        // after the next millisecond.
        banc.Horloge.Avancer(9999);
        EXPECT_TRUE(banc.Existe(n));
        banc.Horloge.Avancer(1);  // 120 s after the whole frame
        EXPECT_FALSE(banc.Existe(n));
    }
    {
        SCOPED_TRACE("logged in, the idle rule alone applies; logged out, the delay again");
        auto poste = banc.Poste();
        const int32_t n = banc.Serveur.ProchainIdentConnexion() - 1;
        banc.Marquer(n, AutoriseConsult);
        banc.Horloge.Avancer(600000);
        EXPECT_TRUE(banc.Existe(n));
        // Logging out starts a fresh delay. The link has already been silent for 600 s, so
        // counting from its last traffic would drop it at once; instead it keeps 119 999 ms and
        // goes at 120 000.
        banc.Marquer(n, NonAutorise);
        banc.Horloge.Avancer(119999);
        EXPECT_TRUE(banc.Existe(n));
        banc.Horloge.Avancer(1);
        EXPECT_FALSE(banc.Existe(n));
    }
    {
        SCOPED_TRACE("turned off, as a stand-in for another program does");
        banc.Serveur.DeconnecterClientsNonLogues = false;
        auto poste = banc.Poste();
        banc.Horloge.Avancer(600000);
        EXPECT_TRUE(banc.Existe(banc.Serveur.ProchainIdentConnexion() - 1));
    }
}

TEST(CommunicationTcpServeur, ClientsToContactAreTriedEveryTenSecondsAndAgainOnceTheirLinkIsGone) {
    TBancServeurTcp banc;
    platform::ServeurTcp controleur;
    int code = 0;
    ASSERT_TRUE(controleur.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    std::vector<std::unique_ptr<platform::SocketTcp>> acceptes;
    controleur.OnAcceptation = [&](std::unique_ptr<platform::SocketTcp> s) {
        // The accepted socket has to be kept: destroying it closes the link, which is precisely
        // how this test makes the contact disappear later.
        acceptes.push_back(std::move(s));
    };
    // The spaces around the address are deliberate: the contact must still be reached. Adding it
    // does not start an attempt, since that waits for the 10 s tick checked just below.
    banc.Serveur.AjouterClientAContacter(QStringLiteral(" 127.0.0.1 "),
                                         QString::number(controleur.PortEcoute()),
                                         QStringLiteral("contrôleur"));
    banc.Horloge.Avancer(9999);
    EXPECT_FALSE(banc.Serveur.ClientsAContacter()[0].CnxEnCours);
    banc.Horloge.Avancer(1);
    EXPECT_TRUE(banc.Serveur.ClientsAContacter()[0].CnxEnCours);
    // Waits for both ends: the server has recorded the connection and the listener has accepted
    // it. Either can come first in the event loop.
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(1) && acceptes.size() == 1; }));
    TypeClientAContacter contact = banc.Serveur.ClientsAContacter()[0];
    EXPECT_EQ(contact.IdentConnexion, 1);
    EXPECT_FALSE(contact.CnxEnCours);
    EXPECT_TRUE(banc.Changements.empty());  // a contacted link is not announced as created

    // Connected: the next tick leaves it alone.
    banc.Horloge.Avancer(10000);
    EXPECT_FALSE(banc.Serveur.ClientsAContacter()[0].CnxEnCours);

    // Gone: the contact is free again and the next tick makes connection 2.
    acceptes.clear();
    ASSERT_TRUE(test::AttendreQue([&] { return !banc.Existe(1); }));
    EXPECT_EQ(banc.Serveur.ClientsAContacter()[0].IdentConnexion, 0);
    banc.Horloge.Avancer(10000);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(2) && acceptes.size() == 1; }));
    EXPECT_EQ(banc.Serveur.ClientsAContacter()[0].IdentConnexion, 2);
}

TEST(CommunicationTcpServeur, ARefusedAttemptIsClearedAndRetriedAtTheNextTick) {
    TBancServeurTcp banc;
    // Supplies a port on which the connection attempt fails, so no listener has to be set up and
    // closed in the test.
    test::PortFerme ferme;
    int changements = 0;
    test::TEcouteurTcpEssai ecouteur(banc.Serveur);
    ecouteur.ChangementClientsAContacter = [&](TCommunicationTcpServeur&) { ++changements; };
    banc.Serveur.AjouterClientAContacter(QStringLiteral("127.0.0.1"), QString::number(ferme.Port()), {});
    for (int essai = 1; essai <= 2; ++essai) {
        SCOPED_TRACE(essai);
        banc.Horloge.Avancer(10000);
        EXPECT_TRUE(banc.Serveur.ClientsAContacter()[0].CnxEnCours);
        ASSERT_TRUE(test::AttendreQue([&] { return !banc.Serveur.ClientsAContacter()[0].CnxEnCours; }));
    }
    // Gives 5: one notice for the addition, then two for each of the two attempts, one when it
    // starts and one when it fails.
    EXPECT_EQ(changements, 1 + 2 * 2);  // added, then each attempt started and failed
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);
}

TEST(CommunicationTcpServeur, AContactedPeerThatIsRefusedIsClosedAndTriedAgain) {
    TBancServeurTcp banc;
    platform::ServeurTcp controleur;
    int code = 0;
    ASSERT_TRUE(controleur.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    std::vector<std::unique_ptr<platform::SocketTcp>> acceptes;
    controleur.OnAcceptation = [&](std::unique_ptr<platform::SocketTcp> s) {
        acceptes.push_back(std::move(s));
    };
    bool refuser = true;
    test::TEcouteurTcpEssai ecouteur(banc.Serveur);
    // The decision is taken through this callback once the outgoing link is made. Reading refuser
    // by reference lets the second attempt pass with the same listener in place.
    ecouteur.DemandeCreation = [&](const sockaddr_in&) { return !refuser; };
    banc.Serveur.AjouterClientAContacter(QStringLiteral("127.0.0.1"),
                                         QString::number(controleur.PortEcoute()), {});
    banc.Horloge.Avancer(10000);
    ASSERT_TRUE(test::AttendreQue([&] { return acceptes.size() == 1; }));
    // The peer sees its link closed, and the attempt is no longer marked as under way.
    ASSERT_TRUE(test::AttendreQue([&] {
        char octet;
        int c = 0;
        return acceptes[0]->Recevoir(&octet, 1, c) <= 0 && !acceptes[0]->EstOuvert();
    }));
    EXPECT_FALSE(banc.Serveur.ClientsAContacter()[0].CnxEnCours);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);

    refuser = false;
    // The refusal left the contact free, so the ordinary tick tries again. The two accepted
    // sockets are the refused one, still held in the vector, and the one that became connection 1.
    banc.Horloge.Avancer(10000);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(1); }));
    EXPECT_EQ(acceptes.size(), 2u);
}

TEST(CommunicationTcpServeur, ADataServerWhoseProfileIsLoadedLeavesItMarkedUnloaded) {
    struct Cas {
        const char* Nom;
        uint8_t Genre;
        bool Charge;
        bool Appel;
    };
    // Two conditions must hold together for the profile to be marked unloaded: the departing
    // program is a data server, and its profile is loaded. The other rows each remove one of them
    // and expect no call.
    const Cas cas[] = {{"loaded data server", GP_Serveur, true, true},
                       {"data server not loaded", GP_Serveur, false, false},
                       {"client of a loaded profile", GP_Client, true, false}};
    test::TBaseUtilisateursEssai base;
    std::vector<uint32_t> profils;
    for (const Cas& k : cas) {
        const uint32_t profil =
            base.Profil(QString::fromLatin1(k.Nom), QString::number(5000 + int(profils.size())));
        TypeProfilServeur p;
        ASSERT_TRUE(base.Profils().EssayerLireArticle(profil, &p));
        p.Charge = k.Charge;
        base.Profils().ModifierArticle(profil, p);
        profils.push_back(profil);
    }
    base.Enregistrer(profils[0]);
    auto service = Ref<test::TServiceProfilServeurFactice>(Creer<test::TServiceProfilServeurFactice>());
    test::OffrirService<IServiceProfilServeur>(base.Proxies, service.get());

    for (size_t i = 0; i < std::size(cas); ++i) {
        const Cas& k = cas[i];
        SCOPED_TRACE(k.Nom);
        // The service is shared by the cases, so a call from an earlier one must not be counted
        // here.
        service->Journal.clear();
        TBancServeurTcp banc;
        auto poste = banc.Poste();
        banc.Marquer(1, AutoriseModif, k.Genre, GBD_Nul, base.Profils().IdentParNumero(profils[i]));
        poste->Fermer();
        ASSERT_TRUE(test::AttendreQue([&] { return !banc.Existe(1); }));
        const QStringList attendu =
            k.Appel ? QStringList{QStringLiteral("ModifierPlanningCharge(%1,2147483647,0,)").arg(profils[i])}
                    : QStringList{};
        EXPECT_EQ(service->Journal, attendu);
    }
}

TEST(CommunicationTcpServeur, AListenerPortThatCannotBeUsedRaisesItsActivationError) {
    test::AssurerApplication();
    platform::ServeurTcp occupant;
    int code = 0;
    ASSERT_TRUE(occupant.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    TMinuteriesVirtuelles horloge;
    {
        TCommunicationTcpServeur serveur(&horloge);
        serveur.AdresseLocale = QStringLiteral("127.0.0.1");
        // Neither a number nor a known service name, so activation fails while converting the
        // port, before any listening. The same object is then used with a valid port that is
        // already taken, which shows that a failed activation can be followed by another attempt.
        serveur.PortLocal = QStringLiteral("aucun-service-de-ce-nom");
        EXPECT_THROW(serveur.Activer(true), EConversionPortImpossible);
        EXPECT_FALSE(serveur.Actif());
        serveur.PortLocal = QString::number(occupant.PortEcoute());
        try {
            serveur.Activer(true);
            ADD_FAILURE() << "a taken port was accepted";
        } catch (const EActivationImpossible& e) {
            EXPECT_EQ(e.PortNum(), occupant.PortEcoute());
        }
        EXPECT_FALSE(serveur.Actif());
        // The contact timer must not be left running by a failed activation: its ticks would start
        // outgoing connections from a server that is not active.
        EXPECT_FALSE(serveur.TimerContact().Actif());
    }
}

TEST(CommunicationTcpServeur, ALongProcessingIsSharedWithTheLoggedInAndReleasedWhenItsClientLeaves) {
    TBancServeurTcp banc;
    auto premier = banc.Poste();
    auto second = banc.Poste();
    banc.Marquer(1, AutoriseModif);
    banc.Marquer(2, AutoriseModif);
    // A 403-byte state whose first byte says that a processing is under way. That byte is what the
    // tests look at: 1 when one is announced, 0 when it is released.
    QByteArray etat(403, '\0');
    etat[0] = 1;
    premier->Envoyer(CM_ENVOYER_TRAITEMENT_LONG, etat);
    const TOrdreRecuServeurTcp* reponse = premier->Attendre(CM_REPONDRE_TRAITEMENT_LONG);
    ASSERT_NE(reponse, nullptr);
    // The sender gets a one-byte answer, 1 for granted, while the other logged-in peer gets a
    // notice with the state. The two waits are on different peers, so neither invalidates the
    // other's pointer.
    EXPECT_EQ(reponse->Parametre, QByteArray(1, '\x01'));
    const TOrdreRecuServeurTcp* annonce = second->Attendre(CM_TRAITEMENT_LONG_MODIFIE);
    ASSERT_NE(annonce, nullptr);
    EXPECT_EQ(annonce->Parametre.at(0), 1);

    // Another client that announces one while it is held is answered 0.
    second->Envoyer(CM_ENVOYER_TRAITEMENT_LONG, etat);
    reponse = second->Attendre(CM_REPONDRE_TRAITEMENT_LONG);
    ASSERT_NE(reponse, nullptr);
    EXPECT_EQ(reponse->Parametre, QByteArray(1, '\0'));

    // The notice received earlier has the same identifier. Unless it is removed, the wait below
    // would return it and see 1 instead of the release.
    second->Recus.clear();
    premier->Fermer();
    annonce = second->Attendre(CM_TRAITEMENT_LONG_MODIFIE);
    ASSERT_NE(annonce, nullptr);
    EXPECT_EQ(annonce->Parametre.at(0), 0);
    // The holder left without ending its processing. The server must free it by itself, or no
    // other client could ever announce one again.
    EXPECT_EQ(banc.Serveur.TraitementLong, 0);
}

TEST(CommunicationTcpServeur, APeerNamingAnotherConnectionInItsHeaderActsAsItself) {
    TBancServeurTcp banc;
    auto emetteur = banc.Poste();
    auto autre = banc.Poste();
    banc.Marquer(1, AutoriseModif);
    banc.Marquer(2, AutoriseModif);
    std::vector<int32_t> recus, propres;
    // The claims are checked on two paths: orders addressed to the program above the transport,
    // reported through this event, and an order registered directly on the server. Both must show
    // the link the order came on.
    test::TEcouteurTcpEssai ecouteurServeur(banc.Serveur);
    ecouteurServeur.ReceptionOrdreReseau =
        [&](TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange& i, const QString&, uint32_t,
            uint32_t, const uint8_t*, uint32_t) { recus.push_back(i.IdentConnexion); };
    constexpr uint32_t cOrdreDeLEnd = 0x7A01;
    banc.Serveur.AjouterOrdre(
        cOrdreDeLEnd, QStringLiteral("essai"), 0, 0,
        [&](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t*, uint32_t) {
            propres.push_back(i.IdentConnexion);
            return true;
        });
    std::vector<int32_t> reponsesEmetteur, reponsesAutre;
    test::TEcouteurTcpEssai ecouteur(*emetteur);
    ecouteur.ReceptionReponseOrdreReseau = [&](TCommunicationTcp&, const TypeInfosEchange& i, const QString&,
                                               const uint8_t*,
                                               uint32_t) { reponsesEmetteur.push_back(i.IdentConnexion); };
    test::TEcouteurTcpEssai ecouteur2(*autre);
    ecouteur2.ReceptionReponseOrdreReseau = [&](TCommunicationTcp&, const TypeInfosEchange& i, const QString&,
                                                const uint8_t*,
                                                uint32_t) { reponsesAutre.push_back(i.IdentConnexion); };

    // Seven bytes: the length 5, the five letters, and the literal's closing zero.
    const QByteArray pasUnOrdre("\x05pasun", 7);  // the end reads it, not the transport
    // Both orders are sent on link 1 with a header naming 2. The expected result is 1 twice, so
    // answering or acting on behalf of a neighbour is not possible by changing the header.
    for (const char* classe : {"Un", "Deux"})
        emetteur->EnvoyerOrdreReseau({2, GE_Unique},
                                     TypeChaineCourte128::DepuisChaine(QString::fromLatin1(classe)), 0, 0,
                                     pasUnOrdre.constData(), uint32_t(pasUnOrdre.size()));
    emetteur->Envoyer(cOrdreDeLEnd, {}, 2);
    ASSERT_TRUE(test::AttendreQue([&] { return recus.size() == 2 && !propres.empty(); }));
    EXPECT_EQ(recus, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(propres, std::vector<int32_t>{1});
    EXPECT_TRUE(reponsesEmetteur.empty());  // the transport answers no order itself
    // The other peer's own round trip shows nothing was sent to it in the meantime.
    autre->Envoyer(CM_DEMANDER_HOST, {}, 2);
    ASSERT_NE(autre->Attendre(CM_ENVOYER_HOST), nullptr);
    EXPECT_TRUE(reponsesAutre.empty());
}

TEST(CommunicationTcpServeur, AContactRefusedAtCreationWhileItsListIsRebuiltLeavesTheNewListFree) {
    TBancServeurTcp banc;
    TClassBlackListageClientServeur liste;
    liste.DeclarerEvenement(QStringLiteral("Abus"), false, true, 100000, 0);
    banc.Serveur.BlackListage = &liste;
    platform::ServeurTcp controleur;
    int code = 0;
    ASSERT_TRUE(controleur.Ecouter(QStringLiteral("127.0.0.1"), 0, code));
    std::vector<std::unique_ptr<platform::SocketTcp>> acceptes;
    controleur.OnAcceptation = [&](std::unique_ptr<platform::SocketTcp> s) {
        acceptes.push_back(std::move(s));
    };
    const QString port = QString::number(controleur.PortEcoute());
    // Let through at first sight, blacklisted by the time its record is made.
    test::TEcouteurTcpEssai ecouteur(banc.Serveur);
    // Accepts the connection but blacklists its address in the same call. The first check thus
    // passes and the later one, made when the record is created, refuses it.
    ecouteur.DemandeCreation = [&](const sockaddr_in&) {
        liste.EnregistrerResultatEvenement(QStringLiteral("Abus"), QStringLiteral("127.0.0.1"), QString(),
                                           true, QStringLiteral("essai"));
        return true;
    };
    int deconnectes = 0;
    // Rebuilds the contact list in the middle of the server's own handling of the refusal. The new
    // entry has the same address and port, so an index, pointer or address match kept from before
    // this call would wrongly update it.
    ecouteur.ClientDeconnecte = [&](TCommunicationTcp&, int32_t, int32_t) {
        ++deconnectes;
        banc.Serveur.SupprimerClientsAContacter();
        banc.Serveur.AjouterClientAContacter(QStringLiteral("127.0.0.1"), port, QStringLiteral("neuf"));
    };
    banc.Serveur.AjouterClientAContacter(QStringLiteral("127.0.0.1"), port, QStringLiteral("ancien"));
    banc.Horloge.Avancer(10000);
    ASSERT_TRUE(test::AttendreQue([&] { return deconnectes == 1; }));
    const std::vector<TypeClientAContacter> contacts = banc.Serveur.ClientsAContacter();
    ASSERT_EQ(contacts.size(), 1u);
    // The new entry must look untouched: no connection number and no attempt under way. The clock
    // is not advanced after the refusal, so no tick can have started one in the meantime.
    EXPECT_EQ(contacts[0].Nom, QStringLiteral("neuf"));
    EXPECT_EQ(contacts[0].IdentConnexion, 0);
    EXPECT_FALSE(contacts[0].CnxEnCours);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);
}

TEST(CommunicationTcpServeur, AChainOfRelaysUnderOneLinkStopsAtTheLinksCap) {
    TBancServeurTcp banc;
    // The cap covers the whole tree under a direct link, not the children of each relay. Requests
    // 1 and 2 create connections 2 and 3, and the third, made in the name of 3, is refused though
    // 3 has no child yet.
    banc.Serveur.MaximumConnexionsRelayees = 2;
    auto relais = banc.Poste();
    banc.Marquer(1, AutoriseModif, GP_Relais);
    // Each new connection is a data server that asks in turn, one level deeper.
    for (int32_t parent = 1; parent <= 3; ++parent) {
        relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(uint32_t(parent)),
                        parent);
        // The third request creates nothing, so there is no connection to wait for or mark. For
        // the first two the wait is needed, because a record has to exist before it can be marked
        // as an admitted server.
        if (parent < 3) {
            ASSERT_TRUE(test::AttendreQue([&] { return banc.Existe(parent + 1); }));
            banc.Marquer(parent + 1, AutoriseModif, GP_Serveur);
        }
    }
    // The link itself is refused as well: it has one direct child, but the two connections below
    // it already fill the cap.
    relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(9), 1);
    // The order after the requests shows they were all read.
    relais->Envoyer(CM_DEMANDER_HOST, {}, 1);
    ASSERT_NE(relais->Attendre(CM_ENVOYER_HOST), nullptr);
    // One direct link and two relayed connections make 3; the two refused requests add nothing.
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 3);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().NombreRelayesSous(1), 2);
    EXPECT_FALSE(banc.Existe(4));

    // Removing the middle of the chain frees room under the link again.
    banc.Serveur.DeconnecterClient(2);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().NombreRelayesSous(1), 0);
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Relayes(1), std::vector<int32_t>{});
    relais->Envoyer(CM_DEMANDER_IDENT_CONNEXION, DemandeIdentConnexionServeurTcp(10), 1);
    ASSERT_TRUE(test::AttendreQue([&] { return banc.Serveur.ClientsConnectes().Relayes(1).size() == 1; }));
}

TEST(CommunicationTcpServeur, AContactWithABadPortIsJournaledOnceAndNeverTried) {
    TBancServeurTcp banc;
    auto journaux = Ref<test::TJournauxTemoin>(Creer<test::TJournauxTemoin>());
    // The journal is registered in a process-wide dictionary, where the server finds it when it
    // reports the anomaly.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
    banc.Serveur.AjouterClientAContacter(QStringLiteral("127.0.0.1"), QStringLiteral("pas-un-service"),
                                         QStringLiteral("contrôleur"));
    for (int tick = 0; tick < 3; ++tick) {
        banc.Horloge.Avancer(10000);
        EXPECT_FALSE(banc.Serveur.ClientsAContacter()[0].CnxEnCours);
    }
    // Must come before the ASSERT lines: a fatal failure returns from the test and would leave
    // this journal registered for the tests that run afterwards. The local reference keeps the
    // object readable after its removal.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    // Three ticks went by and one entry was written, so the bad port is reported the first time
    // and does not fill the journal every 10 s.
    ASSERT_EQ(journaux->Evenements.size(), 1);
    EXPECT_TRUE(journaux->Evenements[0].startsWith(QStringLiteral("Base|Anomalie|ContacterClients|")));
    // The entry must name both the contact and the port text as entered, so that the faulty
    // setting can be found from the journal alone.
    EXPECT_TRUE(journaux->Evenements[0].contains(QStringLiteral("contrôleur")));
    EXPECT_TRUE(journaux->Evenements[0].contains(QStringLiteral("'pas-un-service'")));
    EXPECT_EQ(banc.Serveur.ClientsConnectes().Nombre(), 0);
}
