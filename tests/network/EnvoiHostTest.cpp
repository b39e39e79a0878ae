/*
 * Checks the binary records with which two peers introduce themselves and disconnect, first as
 * bytes and then as orders crossing between two components. Expected records are laid out by
 * explicit offsets, so an error shared by the real reader and writer cannot hide. A record has no
 * format number: its size alone tells which layout it follows, and older layouts are converted to
 * the current one with defaults for what they lack. In the linked tests a send runs the peer's
 * decoding and handler before it returns, so results are read immediately afterwards.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <vector>

#include "foundation/application/ApplicationDB.h"
#include "network/tcp/CommunicationIp.h"
#include "network/tcp/EnvoiHost.h"
#include "platform/Sockets.h"
#include "support/EcouteursReseau.h"

using namespace orv;

namespace {

// Bytes laid out by offset, independently of the record writers.
class TOctetsHost {
public:
    // Zero-filled, so bytes that a test does not set are expected to be zero when a whole record
    // is compared. Setters return the object so that a layout reads as one chain.
    explicit TOctetsHost(int taille) : FOctets(taille, '\0') {}
    TOctetsHost& Octet(int offset, uint8_t v) {
        FOctets[offset] = char(v);
        return *this;
    }
    TOctetsHost& Mot(int offset, uint16_t v) {
        qToLittleEndian(v, FOctets.data() + offset);
        return *this;
    }
    TOctetsHost& Entier(int offset, uint32_t v) {
        qToLittleEndian(v, FOctets.data() + offset);
        return *this;
    }
    // One length byte, then the characters, with no terminator. Nothing checks the field's width:
    // the caller must leave room for the text and keep it within the 255 that the length byte can
    // express.
    TOctetsHost& Texte(int offset, const QByteArray& t) {
        FOctets[offset] = char(t.size());
        std::memcpy(FOctets.data() + offset + 1, t.constData(), size_t(t.size()));
        return *this;
    }
    // A 272-byte version: its name, then four numbers.
    TOctetsHost& Version(int offset, const QByteArray& nom, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // The name takes 256 bytes, one of length and 255 of characters, so the numbers lie at
        // +256, +260, +264 and +268, and the whole is 272 bytes.
        return Texte(offset, nom).Numeros(offset + 256, a, b, c, d);
    }
    TOctetsHost& Numeros(int offset, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return Entier(offset, a).Entier(offset + 4, b).Entier(offset + 8, c).Entier(offset + 12, d);
    }
    const QByteArray& Octets() const { return FOctets; }

private:
    QByteArray FOctets;
};

TypeNetVersion VersionHost(const char* nom, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    TypeNetVersion v;
    v.NomApplication = QString::fromLatin1(nom);
    v.NoVersion = a;
    v.NoSousVersion = b;
    v.NoRelease = c;
    v.NoSousRelease = d;
    return v;
}

TypeEnvoiHostClient HostClient(uint8_t genre, uint8_t produit, const char* machine, TypeNetVersion v) {
    TypeEnvoiHostClient h;
    h.GenreProcess = genre;
    h.GenreProduit = produit;
    h.Host = QString::fromLatin1(machine);
    h.Version = v;
    return h;
}

struct TCasHostClient {
    const char* Nom;
    QByteArray Octets;
    TypeEnvoiHostClient Attendu;
};

TEST(EnvoiHost, ClientRecordsOfEachKnownSizeConvertToTheCurrentForm) {
    // Differs from the product kind 2 in the current record, so the test can tell a value read
    // from the bytes from the local default used when the record has none.
    constexpr uint8_t cProduitLocal = 7;
    // The sizes add up from the fields. Current: two kind bytes, 32 of machine name and 272 of
    // version make 306. Without the product kind everything moves back one byte, giving 305. The
    // oldest is 1 + 32 + 4 + 16 = 53: four ignored bytes, then version numbers with no name, and
    // the 0xDEADBEEF there must not appear in any result.
    const std::vector<TCasHostClient> cas = {
        {"306 bytes, current",
         TOctetsHost(306)
             .Octet(0, 3)
             .Octet(1, 2)
             .Texte(2, "poste-12")
             .Version(34, "Planif", 6, 1, 2, 40)
             .Octets(),
         HostClient(3, 2, "poste-12", VersionHost("Planif", 6, 1, 2, 40))},
        {"305 bytes, no product kind",
         TOctetsHost(305).Octet(0, 2).Texte(1, "serveur-b").Version(33, "Planif", 5, 0, 9, 1).Octets(),
         HostClient(2, cProduitLocal, "serveur-b", VersionHost("Planif", 5, 0, 9, 1))},
        {"53 bytes, numbers only",
         TOctetsHost(53)
             .Octet(0, 3)
             .Texte(1, "vieux")
             .Entier(33, 0xDEADBEEF)
             .Numeros(37, 4, 3, 2, 1)
             .Octets(),
         HostClient(3, cProduitLocal, "vieux", VersionHost("", 4, 3, 2, 1))},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TypeEnvoiHostClient h;
        ASSERT_TRUE(ConvertirHostClient(c.Octets, cProduitLocal, h));
        EXPECT_EQ(h, c.Attendu);
    }
}

TEST(EnvoiHost, ServerRecordsOfEachKnownSizeConvertToTheCurrentForm) {
    struct TCas {
        const char* Nom;
        QByteArray Octets;
        uint16_t Port;
        TypeNetVersion Version;
        uint32_t Profil;
        const char* Identifiant;
    };
    // The two texts have the same place in all five layouts: the file at 0, the machine at 51.
    // What follows from 83 on differs.
    auto entete = [](int taille) {
        return TOctetsHost(taille).Texte(0, "Planning 2026.pln").Texte(51, "srv-1");
    };
    // In the 402, 361 and 109 forms the port is at 83; in the 360 and 108 forms it is at 84. The
    // full layout is 85 + 272 + 4 + 41 = 402, and 361 is the same without the base identifier. The
    // 0xEE bytes mark gaps, so reading a neighbouring form's offset gives a visibly wrong number.
    // Fields that a form lacks come out as zero or empty.
    const std::vector<TCas> cas = {
        {"402",
         entete(402)
             .Mot(83, 8095)
             .Version(85, "Base", 9, 8, 7, 6)
             .Entier(357, 42)
             .Texte(361, "ID-B")
             .Octets(),
         8095, VersionHost("Base", 9, 8, 7, 6), 42, "ID-B"},
        {"361", entete(361).Mot(83, 8096).Version(85, "Base", 1, 2, 3, 4).Entier(357, 43).Octets(), 8096,
         VersionHost("Base", 1, 2, 3, 4), 43, ""},
        {"360",
         entete(360).Octet(83, 0xEE).Mot(84, 8097).Mot(86, 0xEEEE).Version(88, "Base", 5, 6, 7, 8).Octets(),
         8097, VersionHost("Base", 5, 6, 7, 8), 0, ""},
        {"109",
         entete(109).Mot(83, 8098).Entier(85, 0xEEEEEEEE).Numeros(89, 2, 0, 1, 5).Entier(105, 44).Octets(),
         8098, VersionHost("", 2, 0, 1, 5), 44, ""},
        {"108", entete(108).Mot(84, 8099).Numeros(92, 3, 1, 4, 1).Octets(), 8099, VersionHost("", 3, 1, 4, 1),
         0, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TypeEnvoiHostServeur h;
        ASSERT_TRUE(ConvertirHostServeur(c.Octets, h));
        EXPECT_EQ(h.NomFichier, u"Planning 2026.pln");
        EXPECT_EQ(h.Host, u"srv-1");
        EXPECT_EQ(h.PortTCP, c.Port);
        EXPECT_EQ(h.VersionBase, c.Version);
        EXPECT_EQ(h.IdentProfilServeur, c.Profil);
        EXPECT_EQ(h.IdentifiantBase, QString::fromLatin1(c.Identifiant));
    }
}

TEST(EnvoiHost, RecordsOfAnyOtherSizeGiveAZeroRecord) {
    // An empty record and the sizes next to the known ones: 52 and 54 around 53, 107 and 110
    // around the pair 108 and 109, and so on. A size is matched exactly, never rounded to the
    // nearest form.
    for (int taille : {0, 52, 54, 107, 110, 304, 307, 359, 362, 401, 403}) {
        SCOPED_TRACE(taille);
        const QByteArray o(taille, '\x41');
        // Both results hold values beforehand, and the input bytes are not zero. The comparison
        // thus shows that a refusal resets the output and does not leave old or half-read data in
        // it.
        TypeEnvoiHostClient c = HostClient(3, 1, "x", {});
        TypeEnvoiHostServeur s;
        s.PortTCP = 1;
        EXPECT_FALSE(ConvertirHostClient(o, 1, c));
        EXPECT_EQ(c, TypeEnvoiHostClient());
        EXPECT_FALSE(ConvertirHostServeur(o, s));
        EXPECT_EQ(s, TypeEnvoiHostServeur());
    }
}

TEST(EnvoiHost, APeerTextLongerThanItsFieldIsCutToTheField) {
    // Length bytes of 200 in fields of 31 and 255 bytes: the texts stay readable.
    QByteArray o = TOctetsHost(306).Octet(0, 3).Octets();
    o[2] = char(200);
    // Fills the whole machine field, bytes 3 to 33, so that the cut text has 31 known characters
    // and the next byte is already the version's name length.
    std::memset(o.data() + 3, 'm', 31);
    // 255 is exactly what the name field holds, so nothing is cut here. Its characters are zero
    // bytes and still count, which shows that the length byte decides and not a terminator.
    o[34] = char(255);
    TypeEnvoiHostClient h;
    ASSERT_TRUE(ConvertirHostClient(o, 0, h));
    EXPECT_EQ(h.Host.VersChaine(), QString(31, u'm'));
    EXPECT_EQ(h.Version.NomApplication.VersChaine().size(), 255);
}

TEST(EnvoiHost, CurrentRecordsWriteTheLayoutTheyAreReadFrom) {
    const TypeEnvoiHostClient client = HostClient(5, 3, "relais", VersionHost("Relais", 1, 2, 3, 4));
    const QByteArray oc = client.Octets();
    EXPECT_EQ(oc, TOctetsHost(306)
                      .Octet(0, 5)
                      .Octet(1, 3)
                      .Texte(2, "relais")
                      .Version(34, "Relais", 1, 2, 3, 4)
                      .Octets());

    TypeEnvoiHostServeur serveur;
    serveur.NomFichier = u"b.pln";
    serveur.Host = u"h";
    // Unequal bytes make the order visible: CD must be at 83 and AB at 84. The profile number
    // below serves the same purpose, with 04 first and 01 last.
    serveur.PortTCP = 0xABCD;
    serveur.VersionBase = VersionHost("Base", 7, 0, 0, 1);
    serveur.IdentProfilServeur = 0x01020304;
    serveur.IdentifiantBase = u"{ID}";
    EXPECT_EQ(serveur.Octets(), TOctetsHost(402)
                                    .Texte(0, "b.pln")
                                    .Texte(51, "h")
                                    .Mot(83, 0xABCD)
                                    .Version(85, "Base", 7, 0, 0, 1)
                                    .Entier(357, 0x01020304)
                                    .Texte(361, "{ID}")
                                    .Octets());
    // The 109-byte form for old peers drops the version name and the base identifier. The four
    // bytes from 85 to 88 are expected to be zero, and the numbers start at 89.
    EXPECT_EQ(serveur.OctetsAnciens(), TOctetsHost(109)
                                           .Texte(0, "b.pln")
                                           .Texte(51, "h")
                                           .Mot(83, 0xABCD)
                                           .Numeros(89, 7, 0, 0, 1)
                                           .Entier(105, 0x01020304)
                                           .Octets());
}

struct TOrdreHostRecu {
    uint32_t Id;
    QByteArray Parametre;
};

// Two components joined by memory: what one sends, the other decodes and dispatches.
class TCommunicationHostEssai : public TCommunicationIp {
public:
    // Activated on construction, so the fixture only has to link the two components before they
    // can exchange orders.
    TCommunicationHostEssai() { Activer(); }
    QString PortUtilise() const override { return QStringLiteral("0"); }
    // Hands the packet straight to the peer: its decoding and its handler run inside this call, so
    // no event loop is needed. The connection given by the sender is dropped, and the peer sees a
    // zero address and the name "pair". Without a peer the packet disappears.
    void EnvoyerPaquet(const TypeInfosEchange&, const QByteArray& p) override {
        if (!Pair) return;
        TBufferDynamique b;
        b.Put(p.constData(), p.size());
        Pair->TraiterDonneesRecues(b, sockaddr_in{}, QStringLiteral("pair"), TypeFormatFluxDonnees{});
    }
    bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, const uint8_t* p,
                          uint32_t n) override {
        // The constructor copies the bytes. That matters because p belongs to the decoding in
        // progress, and the test reads the parameters after it has ended.
        Recus.push_back({CM_ENVOYER_HOST, QByteArray(reinterpret_cast<const char*>(p), n)});
        return true;
    }
    bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, const uint8_t* p,
                            uint32_t n) override {
        Recus.push_back({CM_DECONNEXION, QByteArray(reinterpret_cast<const char*>(p), n)});
        return false;
    }
    bool TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, const uint8_t*,
                            uint32_t n) override {
        // Records how many bytes came, not their values.
        Recus.push_back({CM_DEMANDER_HOST, QByteArray(int(n), '\0')});
        return true;
    }

    // Not owned. The fixture points each component at the other, and both live and die with it.
    TCommunicationHostEssai* Pair = nullptr;
    std::vector<TOrdreHostRecu> Recus;
};

struct LienHost : ::testing::Test {
    void SetUp() override {
        serveur.Pair = &client;
        client.Pair = &serveur;
        ecouteurServeur.Poser(serveur);
        ecouteurClient.Poser(client);
        ecouteurServeur.RemplirHostServeur = [this](TCommunicationIp&, int32_t connexion,
                                                    TypeEnvoiHostServeur& h) {
            connexionsRemplies.push_back(connexion);
            h.NomFichier = u"Cours.pln";
            // Written to be overridden: the answer must carry the machine's real name, whatever a
            // handler puts here.
            h.Host = u"nom-choisi-par-le-programme";
            h.PortTCP = 4100;
            h.VersionBase = VersionHost("Base", 3, 2, 1, 0);
            h.IdentProfilServeur = 77;
            h.IdentifiantBase = u"B-1";
        };
    }
    TCommunicationHostEssai serveur, client;
    test::TEcouteurIpEssai ecouteurServeur, ecouteurClient;
    std::vector<int32_t> connexionsRemplies;
};

TEST_F(LienHost, AnOldClientIsAnsweredInTheOldFormAndACurrentOneInTheCurrentForm) {
    // The platform layer names the machine for the whole transport.
    const QString machine = platform::NomMachineLocale().left(31);
    // The size of the client's own record tells which form it can read: 53 gets the 109-byte
    // answer, 305 and 306 the 402-byte one.
    for (uint32_t tailleClient : {53u, 305u, 306u}) {
        SCOPED_TRACE(tailleClient);
        // Keeps index 0 for the answer of this round.
        client.Recus.clear();
        serveur.RepondreHostClient({9, GE_Unique}, tailleClient);
        ASSERT_EQ(client.Recus.size(), 1u);
        const QByteArray& o = client.Recus[0].Parametre;
        ASSERT_EQ(uint32_t(o.size()), tailleClient == 53 ? 109u : 402u);
        TypeEnvoiHostServeur h;
        ASSERT_TRUE(TCommunicationIp::ConvertirHostServeur(reinterpret_cast<const uint8_t*>(o.constData()),
                                                           uint32_t(o.size()), h));
        EXPECT_EQ(h.NomFichier, u"Cours.pln");
        EXPECT_EQ(h.Host, machine);  // this machine's name, whatever the handler wrote
        EXPECT_EQ(h.PortTCP, 4100);
        EXPECT_EQ(h.IdentProfilServeur, 77u);
        EXPECT_EQ(h.VersionBase.NoVersion, 3u);
        EXPECT_EQ(h.VersionBase.NoRelease, 1u);
        // The old form has no room for the name or the identifier, so they come back empty, while
        // the version numbers cross in both forms.
        EXPECT_EQ(h.VersionBase.NomApplication, tailleClient == 53 ? u"" : u"Base");
        EXPECT_EQ(h.IdentifiantBase, tailleClient == 53 ? u"" : u"B-1");
    }
    // One call of the handler per answer, each with the connection number that the caller passed.
    EXPECT_EQ(connexionsRemplies, (std::vector<int32_t>{9, 9, 9}));
}

TEST_F(LienHost, AClientRecordFilledByItsHandlerCrossesWhole) {
    client.GenreProduit = 4;
    ecouteurClient.RemplirHostClient = [](TCommunicationIp&, int32_t, TypeEnvoiHostClient& h) {
        h = HostClient(GP_Client, 4, "poste", VersionHost("Client", 1, 0, 0, 0));
    };
    client.DemanderHost({0, GE_TousConnectes});
    client.EnvoyerHostClientRempli({0, GE_TousConnectes});
    // Both orders have already been handled, in the order they were sent, because delivery happens
    // inside the send.
    ASSERT_EQ(serveur.Recus.size(), 2u);
    EXPECT_EQ(serveur.Recus[0].Id, CM_DEMANDER_HOST);
    const QByteArray& o = serveur.Recus[1].Parametre;
    TypeEnvoiHostClient h;
    ASSERT_TRUE(
        serveur.ConvertirHostClient(reinterpret_cast<const uint8_t*>(o.constData()), uint32_t(o.size()), h));
    EXPECT_EQ(h, HostClient(GP_Client, 4, "poste", VersionHost("Client", 1, 0, 0, 0)));

    // The older forms take the receiving component's own product kind.
    serveur.GenreProduit = 9;
    // A 53-byte record has no product kind, so the converter fills in the 9 just set on the
    // receiver, not the 4 of the sender.
    const QByteArray ancien = TOctetsHost(53).Octet(0, GP_Serveur).Texte(1, "srv").Octets();
    ASSERT_TRUE(serveur.ConvertirHostClient(reinterpret_cast<const uint8_t*>(ancien.constData()), 53, h));
    EXPECT_EQ(h.GenreProduit, 9);
}

TEST_F(LienHost, ReceptionOfAServerRecordAnswersWhatItsHandlerSays) {
    TypeEnvoiHostServeur h;
    // With no handler installed the answer is true, so a record is accepted unless a handler
    // refuses it.
    EXPECT_TRUE(client.SignalerReceptionHostServeur(1, {}, h));  // no handler
    std::vector<qsizetype> tailles;
    ecouteurClient.ReceptionHostServeur = [&](TCommunicationIp&, int32_t, QByteArrayView o,
                                              const TypeEnvoiHostServeur&) {
        // The handler receives the raw bytes beside the converted record; the three bytes of "abc"
        // arrive as they are, although they form no valid record.
        tailles.push_back(o.size());
        return false;
    };
    EXPECT_FALSE(client.SignalerReceptionHostServeur(1, QByteArrayView("abc"), h));
    EXPECT_EQ(tailles, std::vector<qsizetype>{3});
}

TEST(Deconnexion, EachCauseTravelsInSixteenBytesWithItsDate) {
    struct TCas {
        TypeModeDeconnexionApplicatif Mode;
        TDateTime Parametre;
    };
    // A time with milliseconds, so that a loss of precision in transit would show.
    const TDateTime finBlacklistage = EncodeDate(2026, 12, 13) + EncodeTime(19, 42, 5, 250);
    const TCas cas[] = {
        {MDA_Aucun, 0},
        {MDA_Silencieux, 0},
        {MDA_DeconnexionParAdministrateur, 0},
        {MDA_Reserve3, 0},
        {MDA_ArretFonctionServeur, 0},
        {MDA_VersionsIncompatibles, 0},
        {MDA_AdresseIpInterdite, 0},
        {MDA_AdresseIpInterditeACeTypeDeClient, 0},
        {MDA_AdresseIpBlacklistee, finBlacklistage},
        {MDA_DeconnexionParAdministrateurAvantRedemarrage, 0},
    };
    // Ties the table to the number of modes: a mode added without a case here stops the
    // compilation.
    static_assert(std::size(cas) == NombreModesDeconnexionApplicatif);
    for (const auto& c : cas) {
        SCOPED_TRACE(int(c.Mode));
        // The mode is in byte 0, seven zero bytes follow, and the date is a little-endian double
        // from byte 8: 1 + 7 + 8 = 16. Comparing the doubles exactly is right because their bits
        // are carried unchanged.
        const QByteArray o = TypeDeconnexion{c.Mode, c.Parametre}.Octets();
        ASSERT_EQ(o.size(), 16);
        EXPECT_EQ(uint8_t(o[0]), c.Mode);
        EXPECT_EQ(o.mid(1, 7), QByteArray(7, '\0'));
        EXPECT_EQ(qFromLittleEndian<double>(o.constData() + 8), c.Parametre);

        // The unused bytes are whatever the peer left there.
        QByteArray recu = o;
        // Fills the gap with a non-zero pattern. A reader that took the mode as a wider integer
        // would get a wrong value.
        std::memset(recu.data() + 1, 0xA5, 7);
        TypeDeconnexion d;
        ASSERT_TRUE(d.LireOctets(recu));
        EXPECT_EQ(d.Mode, c.Mode);
        EXPECT_EQ(d.Parametre, c.Parametre);
    }
    TypeDeconnexion d{MDA_Silencieux, 1};
    EXPECT_FALSE(d.LireOctets(QByteArray(15, '\0')));
    EXPECT_FALSE(d.LireOctets(QByteArray(17, '\0')));
    // A refused record leaves the object as it was, unlike the host converters, which reset their
    // output.
    EXPECT_EQ(d.Mode, MDA_Silencieux);
}

TEST_F(LienHost, ADisconnectionOrderReachesThePeerWithItsCauseAndDate) {
    const TDateTime fin = EncodeDate(2026, 12, 13) + EncodeTime(20, 0, 0, 0);
    // Same record as above, now through a complete send: packed, decoded by the peer and
    // dispatched by order number before the call returns.
    serveur.EnvoyerDeconnexion({3, GE_Unique}, MDA_AdresseIpBlacklistee, fin);
    ASSERT_EQ(client.Recus.size(), 1u);
    EXPECT_EQ(client.Recus[0].Id, CM_DECONNEXION);
    TypeDeconnexion d;
    ASSERT_TRUE(d.LireOctets(client.Recus[0].Parametre));
    EXPECT_EQ(d.Mode, MDA_AdresseIpBlacklistee);
    EXPECT_EQ(d.Parametre, fin);
}

}  // namespace
