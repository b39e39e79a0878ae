/*
 * Checks how a server settles its connection to the controller, from registry values held under
 * two roots, from the command line, and from the choice the main model makes between these two
 * sets. A set is filled in order, Initialiser or a copy first, then Lire, which also hands the
 * values to the link; most tests then look at the set, and several at the link as well. The
 * registry folder and the command line are static state shared by the whole process, so they are
 * put in place before a read and reset after each test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/settings/KxRegistre.h"
#include "network/ends/AutorisationOrdres.h"
#include "network/ends/KxExtremites.h"
#include "network/tcp/CommunicationIp.h"
#include "network/tcp/ParametresReseau.h"
#include "platform/Registry.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/ParametresReseauServeurOv.h"
#include "support/BoucleEvenements.h"

using namespace orv;
using platform::Registry;
using platform::RegistryRoot;

namespace {

const QString kClefServeurReseau = u"Software\\Essai\\Serveur"_qs;
// Must stay below the constant it is built from: within one file such objects are constructed in
// order of definition, so placed first it would read a string not yet constructed.
const QString kClefConnexionReseau = kClefServeurReseau + u"\\Connexion"_qs;

// A controller link and a registry of its own in a temporary folder.
class ParametresReseauServeurOvTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs without its temporary
    // folder. TearDown is still called in that case.
    void SetUp() override {
        test::AssurerApplication();
        ASSERT_TRUE(m_dossier.isValid());
        // Comes before any read or write: the folder is static, and a value written earlier would
        // land in whichever folder was in force.
        Registry::SetFolder(m_dossier.path());
        // The link is owned, not counted.
        m_client = std::make_unique<TKxClient>(nullptr, m_autorisation);
        // Gives the link the values the tests count on as defaults, such as port 49300, which a
        // later test still finds there after a change made to a set alone.
        m_client->ConfigurerLienControleur();
        m_registre.SetRacine(kClefServeurReseau);
    }
    // Both settings are static and would outlive the fixture. The next test in the process would
    // otherwise start with this command line and with a registry folder that is deleted along with
    // m_dossier.
    void TearDown() override {
        TCmdLine::DefinirParametres({});
        Registry::SetFolder(QString());
    }
    // Returns void because ASSERT_EQ needs it. A failure leaves this helper only, so the calling
    // test is marked failed but goes on.
    static void Ecrire(RegistryRoot ARacine, const QString& ANom, const QString& AValeur) {
        ASSERT_EQ(Registry::WriteString(ARacine, kClefConnexionReseau, ANom, AValeur), 0);
    }
    // The type of the literal picks the overload: 50100 is stored as an integer, u"50100"_qs as a
    // string. The difference counts, since the older port names hold integers and the current ones
    // strings.
    static void Ecrire(RegistryRoot ARacine, const QString& ANom, int32_t AValeur) {
        ASSERT_EQ(Registry::WriteInteger(ARacine, kClefConnexionReseau, ANom, AValeur), 0);
    }
    // Builds a new set over the same link and registry at each call, so a second call shows what
    // is stored now and not what an earlier set remembers. Initialiser comes before Lire so that a
    // value missing from the registry still has its default. The set works on the fixture's
    // registry object, so it must not outlive the fixture.
    std::unique_ptr<TParametresReseauServeurOvRegistre> LireRegistre() {
        auto p = std::make_unique<TParametresReseauServeurOvRegistre>(m_client.get(), &m_registre);
        p->Initialiser();
        p->Lire();
        return p;
    }

    // Declared first, hence destroyed last: its destructor removes the folder from disk once the
    // other members are gone.
    QTemporaryDir m_dossier;
    TAutorisationOrdresLienServeur m_autorisation;  // outlives the link
    std::unique_ptr<TKxClient> m_client;
    TRegistre m_registre;
};

}  // namespace

// The two roots hold different ports, 50001 for the user and 50002 for the machine, so the port
// read back tells which root won. A user date one day later gives 50001. Equal dates give 50002,
// and so does a machine date one second later. A user date that cannot be read loses even to a
// machine date in 2000.
TEST_F(ParametresReseauServeurOvTest, TheRootSavedLaterWinsValueByValueAndTheMachineWinsATie) {
    struct Cas {
        const char* Nom;
        QString DateUser, DateMachine;
        QString PortAttendu, AdresseAttendue;
    };
    const Cas cas[] = {
        {"user plus recent", u"02/01/2020 10:00:00"_qs, u"01/01/2020 10:00:00"_qs, u"50001"_qs,
         u"10.0.0.9"_qs},
        {"egalite", u"01/01/2020 10:00:00"_qs, u"01/01/2020 10:00:00"_qs, u"50002"_qs, u"10.0.0.9"_qs},
        {"machine plus recente", u"01/01/2020 10:00:00"_qs, u"01/01/2020 10:00:01"_qs, u"50002"_qs,
         u"10.0.0.9"_qs},
        {"date illisible chez user", u"hier"_qs, u"01/01/2000 00:00:00"_qs, u"50002"_qs, u"10.0.0.9"_qs},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The cases share one folder, so both keys are removed to start each from nothing. The
        // results are not checked because on the first turn neither key exists yet.
        Registry::DeleteKey(RegistryRoot::CurrentUser, kClefConnexionReseau);
        Registry::DeleteKey(RegistryRoot::LocalMachine, kClefConnexionReseau);
        Ecrire(RegistryRoot::CurrentUser, u"Derniere Sauvegarde"_qs, c.DateUser);
        Ecrire(RegistryRoot::LocalMachine, u"Derniere Sauvegarde"_qs, c.DateMachine);
        Ecrire(RegistryRoot::CurrentUser, u"Port UDP Controleur"_qs, u"50001"_qs);
        Ecrire(RegistryRoot::LocalMachine, u"Port UDP Controleur"_qs, u"50002"_qs);
        // Held by the machine only: taken whichever root wins.
        Ecrire(RegistryRoot::LocalMachine, u"Parametres Ip Fixe"_qs, u"10.0.0.9"_qs);
        // The mirror of the address above: held by the user only, and expected to be read as off
        // even in the three cases the machine wins.
        Ecrire(RegistryRoot::CurrentUser, u"Verrouillage automatique actif"_qs, 0);

        auto p = LireRegistre();
        EXPECT_EQ(p->ParametresConnexionAuControleur().PortUdpServeur(), c.PortAttendu);
        EXPECT_EQ(p->ParametresConnexionAuControleur().AdresseIpServeur(), c.AdresseAttendue);
        EXPECT_FALSE(p->VerrouillageAutomatique());
        // The registry object belongs to the caller, so Lire must hand it back on the root it had;
        // other code using it would otherwise work under another key.
        EXPECT_EQ(m_registre.Racine(), kClefServeurReseau);
        // Read values reach the link.
        EXPECT_EQ(m_client->CommunicationUdp()->PortServeur, c.PortAttendu);
        EXPECT_EQ(m_client->CommunicationTcp()->AdresseServeur, c.AdresseAttendue);
    }
}

// Neither root has the connection key here, so this also covers Lire on a missing key: it must
// leave the defaults alone instead of failing or emptying the values.
TEST_F(ParametresReseauServeurOvTest, AnEmptyRegistryKeepsTheLinkDefaults) {
    auto p = LireRegistre();
    const TParametresConnexionClient& c = p->ParametresConnexionAuControleur();
    EXPECT_EQ(c.PortUdpServeur(), u"49300"_qs);
    EXPECT_EQ(c.PortTcpServeur(), u"49300"_qs);
    EXPECT_EQ(c.AdresseIpServeur(), u"127.0.0.1"_qs);
    EXPECT_TRUE(c.RechercheUdpActivee());
    EXPECT_TRUE(p->VerrouillageAutomatique());
    EXPECT_TRUE(p->NomProfil().isEmpty());
}

// Goes through a change of storage form: ports held as integers under the older names are read,
// then a string under the current name takes over, then Ecrire removes the integer names and puts
// strings under both roots.
TEST_F(ParametresReseauServeurOvTest, TheOlderIntegerPortIsReadAndEcrireLeavesOnlyTheStringForm) {
    // Each older port sits under a different root and neither root has a save date, so both must
    // be searched, name by name, to find 50100 and 50200.
    Ecrire(RegistryRoot::LocalMachine, u"Port UDP Envoi"_qs, 50100);
    Ecrire(RegistryRoot::CurrentUser, u"Port TCP Envoi"_qs, 50200);
    auto p = LireRegistre();
    EXPECT_EQ(p->ParametresConnexionAuControleur().PortUdpServeur(), u"50100"_qs);
    EXPECT_EQ(p->ParametresConnexionAuControleur().PortTcpServeur(), u"50200"_qs);

    // A later string form under either root replaces it.
    Ecrire(RegistryRoot::CurrentUser, u"Port UDP Controleur"_qs, u"50300"_qs);
    // A new set is read for this check. The set p was read before the string existed, and it is p
    // that is changed and written below.
    EXPECT_EQ(LireRegistre()->ParametresConnexionAuControleur().PortUdpServeur(), u"50300"_qs);

    p->ParametresConnexionAuControleur().SetRechercheUdpActivee(false);
    p->ParametresConnexionAuControleur().SetAdresseIpServeur(u"10.1.2.3"_qs);
    p->SetVerrouillageAutomatique(false);
    p->Ecrire();
    EXPECT_EQ(m_registre.Racine(), kClefServeurReseau);
    for (RegistryRoot racine : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        int32_t entier = 0;
        QString texte;
        // A result other than 0 means there is no such integer any more. Both names are tried
        // under both roots, so the UDP one is gone from the machine, where it was written, and the
        // TCP one from the user.
        EXPECT_NE(Registry::ReadInteger(racine, kClefConnexionReseau, u"Port UDP Envoi"_qs, entier), 0);
        EXPECT_NE(Registry::ReadInteger(racine, kClefConnexionReseau, u"Port TCP Envoi"_qs, entier), 0);
        // Before Ecrire this port existed only as an integer under the user root; finding the text
        // 50200 under both roots shows the change of form and the copy to the machine. ASSERT is
        // used because the text means nothing if the read failed.
        ASSERT_EQ(Registry::ReadString(racine, kClefConnexionReseau, u"Port TCP Controleur"_qs, texte), 0);
        EXPECT_EQ(texte, u"50200"_qs);
        ASSERT_EQ(Registry::ReadString(racine, kClefConnexionReseau, u"Derniere Sauvegarde"_qs, texte), 0);
        // Only the form can be checked, the moment of writing not being known beforehand:
        // 01/01/2020 10:00:00 would match, 1/1/2020 10:00 would not. It is the form of the dates
        // compared between the two roots in the first test.
        EXPECT_TRUE(
            QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_qs).match(texte).hasMatch())
            << texte.toStdString();
    }
    auto relu = LireRegistre();
    EXPECT_FALSE(relu->ParametresConnexionAuControleur().RechercheUdpActivee());
    EXPECT_EQ(relu->ParametresConnexionAuControleur().AdresseIpServeur(), u"10.1.2.3"_qs);
    EXPECT_FALSE(relu->VerrouillageAutomatique());
}

// Covers what counts as giving the controller link. -CU or -CT does, and so does a single bare
// parameter, although it names no port; -P alone does not. The planning name is read in every case
// that has one.
TEST_F(ParametresReseauServeurOvTest, TheCommandLineGivesThePlanningAndTheControllerLink) {
    struct Cas {
        const char* Nom;
        QStringList Parametres;
        QString Profil;
        // Present is the expected PrmCnxPresent, Udp whether the controller is to be searched for
        // by UDP instead of joined directly.
        bool Present, Udp;
        QString PortUdp, PortTcp, Adresse;
    };
    const QString exe = u"/opt/orv/serveur"_qs;
    const Cas cas[] = {
        {"un seul parametre",
         {exe, u"Planning 1"_qs},
         u"Planning 1"_qs,
         true,
         true,
         u"49300"_qs,
         u"49300"_qs,
         u"127.0.0.1"_qs},
        {"P et CU",
         {exe, u"-P"_qs, u"Ecole"_qs, u"-CU"_qs, u"50000"_qs},
         u"Ecole"_qs,
         true,
         true,
         u"50000"_qs,
         u"49300"_qs,
         u"127.0.0.1"_qs},
        {"CT sans CA, barre oblique",
         {exe, u"/P"_qs, u"Ecole"_qs, u"/CT"_qs, u"50001"_qs},
         u"Ecole"_qs,
         true,
         false,
         u"49300"_qs,
         u"50001"_qs,
         u"127.0.0.1"_qs},
        {"CU et CT: le direct gagne",
         {exe, u"-CT"_qs, u"50001"_qs, u"-CA"_qs, u"10.0.0.5"_qs, u"-CU"_qs, u"50000"_qs},
         QString(),
         true,
         false,
         u"50000"_qs,
         u"50001"_qs,
         u"10.0.0.5"_qs},
        {"P seul",
         {exe, u"-P"_qs, u"Ecole"_qs},
         u"Ecole"_qs,
         false,
         true,
         u"49300"_qs,
         u"49300"_qs,
         u"127.0.0.1"_qs},
        {"apres -- rien ne compte",
         {exe, u"-P"_qs, u"Ecole"_qs, u"--"_qs, u"-CU"_qs, u"50000"_qs},
         u"Ecole"_qs,
         false,
         true,
         u"49300"_qs,
         u"49300"_qs,
         u"127.0.0.1"_qs},
        {"un seul avant --",
         {exe, u"Ecole"_qs, u"--"_qs, u"-CT"_qs, u"1"_qs},
         u"Ecole"_qs,
         true,
         true,
         u"49300"_qs,
         u"49300"_qs,
         u"127.0.0.1"_qs},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // One link serves all the cases and takes the values each of them reads. Without this the
        // 50000 of the second case could remain for the third, which expects 49300.
        m_client->ConfigurerLienControleur();
        TCmdLine::DefinirParametres(c.Parametres);
        TParametresReseauServeurOvLigneDeCommande p(m_client.get());
        p.Initialiser();
        p.Lire();
        EXPECT_EQ(p.NomProfil(), c.Profil);
        EXPECT_EQ(p.PrmCnxPresent(), c.Present);
        const TParametresConnexionClient& cnx = p.ParametresConnexionAuControleur();
        EXPECT_EQ(cnx.RechercheUdpActivee(), c.Udp);
        EXPECT_EQ(cnx.PortUdpServeur(), c.PortUdp);
        EXPECT_EQ(cnx.PortTcpServeur(), c.PortTcp);
        EXPECT_EQ(cnx.AdresseIpServeur(), c.Adresse);
        EXPECT_EQ(m_client->CommunicationTcp()->PortServeur, c.PortTcp);
        EXPECT_EQ(m_client->CommunicationTcp()->AdresseServeur, c.Adresse);
    }
}

TEST_F(ParametresReseauServeurOvTest, ACopyTakesTheRegistrySetAndTheCommandLineOverridesIt) {
    Ecrire(RegistryRoot::LocalMachine, u"Port TCP Controleur"_qs, u"50400"_qs);
    // Off in the registry, so that finding the search on at the end can only be the effect of -CU.
    Ecrire(RegistryRoot::LocalMachine, u"Activer Recherche UDP"_qs, 0);
    Ecrire(RegistryRoot::LocalMachine, u"Parametres Ip Fixe"_qs, u"10.0.0.7"_qs);
    auto registre = LireRegistre();
    registre->SetNomProfil(u"Ecole"_qs);
    TCmdLine::DefinirParametres({u"serveur"_qs, u"-CU"_qs, u"50500"_qs});
    TParametresReseauServeurOvLigneDeCommande ligne(m_client.get());
    // Before Lire, not after: copying last would put the registry's port and switched-off search
    // over what -CU gave.
    ligne.CopierDepuis(*registre);
    ligne.Lire();
    EXPECT_EQ(ligne.NomProfil(), u"Ecole"_qs);
    EXPECT_TRUE(ligne.ParametresConnexionAuControleur().RechercheUdpActivee());
    EXPECT_EQ(ligne.ParametresConnexionAuControleur().PortUdpServeur(), u"50500"_qs);
    EXPECT_EQ(ligne.ParametresConnexionAuControleur().PortTcpServeur(), u"50400"_qs);
    EXPECT_EQ(ligne.ParametresConnexionAuControleur().AdresseIpServeur(), u"10.0.0.7"_qs);
}

// A port is accepted as a number or as the name of a known service, so ssh passes and
// pas-un-service does not. The bounds tried are 0, refused, and 65536, one above the largest port
// and refused too.
TEST_F(ParametresReseauServeurOvTest, VerifierChecksThePortInUseSilently) {
    struct Cas {
        const char* Nom;
        bool Udp;
        QString Port;
        bool Attendu;
    };
    const Cas cas[] = {
        {"udp 0", true, u"0"_qs, false},
        {"udp inconnu", true, u"pas-un-service"_qs, false},
        {"udp 50000", true, u"50000"_qs, true},
        {"udp reserve", true, u"49151"_qs, true},
        {"tcp service connu", false, u"ssh"_qs, true},
        {"tcp 65536", false, u"65536"_qs, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TParametresConnexionClient cnx(m_client.get());
        cnx.Initialiser();
        cnx.SetRechercheUdpActivee(c.Udp);
        // The port not in use is never looked at.
        if (c.Udp) {
            cnx.SetPortUdpServeur(c.Port);
            // The first case shows that 0 is refused, so a check that also looked at the unused
            // port would turn the cases expected true into false.
            cnx.SetPortTcpServeur(u"0"_qs);
        } else {
            cnx.SetPortTcpServeur(c.Port);
            cnx.SetPortUdpServeur(u"0"_qs);
        }
        EXPECT_EQ(cnx.Verifier(), c.Attendu);
    }
}

// The mode decides which values are written out: with the search on, only the UDP port, without it
// the TCP port and the address. The quotes keep a name with a space, such as Planning 1, in one
// parameter.
TEST_F(ParametresReseauServeurOvTest, BuildsTheCommandLineOfAPlanning) {
    TParametresReseauServeurOvLigneDeCommande p(m_client.get());
    p.Initialiser();
    TParametresConnexionClient& c = p.ParametresConnexionAuControleur();
    c.SetPortUdpServeur(u"49300"_qs);
    c.SetPortTcpServeur(u"50001"_qs);
    c.SetAdresseIpServeur(u"10.0.0.5"_qs);
    // The search is on here without being set, as Initialiser leaves it. The TCP port and the
    // address, though filled in, do not appear.
    EXPECT_EQ(p.ConstruireParametresLigneDeCommande(u"Ecole"_qs), u"-P \"Ecole\" -CU \"49300\""_qs);
    c.SetRechercheUdpActivee(false);
    EXPECT_EQ(p.ConstruireParametresLigneDeCommande(u"Ecole"_qs),
              u"-P \"Ecole\" -CT \"50001\" -CA \"10.0.0.5\""_qs);
}

// By default a setter changes the set alone: after 50001 the link still has 49300. Once
// SetSynchrone(true) is called, each of the three setters used here reaches the link with no
// separate step to apply it.
TEST_F(ParametresReseauServeurOvTest, ASynchronousSetAppliesEachValueAtOnce) {
    TParametresConnexionClient c(m_client.get());
    c.SetPortTcpServeur(u"50001"_qs);
    EXPECT_EQ(m_client->CommunicationTcp()->PortServeur, u"49300"_qs);
    c.SetSynchrone(true);
    c.SetPortTcpServeur(u"50002"_qs);
    c.SetAdresseIpServeur(u"10.0.0.8"_qs);
    c.SetConnexionTcpAutomatique(false);
    EXPECT_EQ(m_client->CommunicationTcp()->PortServeur, u"50002"_qs);
    EXPECT_EQ(m_client->CommunicationTcp()->AdresseServeur, u"10.0.0.8"_qs);
    EXPECT_FALSE(m_client->ConnexionTcpAutomatique);
}

TEST_F(ParametresReseauServeurOvTest, TheProgramUsesTheRegistryUnlessTheCommandLineGivesTheController) {
    // A registry that joins 10.1.2.3:50001 directly, the automatic lock off.
    Ecrire(RegistryRoot::LocalMachine, u"Activer Recherche UDP"_qs, 0);
    Ecrire(RegistryRoot::LocalMachine, u"Parametres Ip Fixe"_qs, u"10.1.2.3"_qs);
    Ecrire(RegistryRoot::LocalMachine, u"Port TCP Controleur"_qs, u"50001"_qs);
    Ecrire(RegistryRoot::LocalMachine, u"Verrouillage automatique actif"_qs, 0);
    struct Cas {
        const char* Nom;
        QStringList Parametres;
        QString JeuCourant, Adresse, PortTcp, Planning;
        bool Verrouillage;
    };
    const QString exe = u"/opt/orv/serveur"_qs;
    const Cas cas[] = {
        {"rien", {exe}, u"Registre"_qs, u"10.1.2.3"_qs, u"50001"_qs, QString(), false},
        {"P seul",
         {exe, u"-P"_qs, u"Ecole"_qs},
         u"Registre"_qs,
         u"10.1.2.3"_qs,
         u"50001"_qs,
         u"Ecole"_qs,
         false},
        // The command line's set starts from the registry's values, but not its lock.
        {"un seul parametre",
         {exe, u"Ecole"_qs},
         u"LigneDeCommande"_qs,
         u"10.1.2.3"_qs,
         u"50001"_qs,
         u"Ecole"_qs,
         true},
        {"CT",
         {exe, u"-P"_qs, u"Ecole"_qs, u"-CT"_qs, u"50002"_qs},
         u"LigneDeCommande"_qs,
         u"127.0.0.1"_qs,
         u"50002"_qs,
         u"Ecole"_qs,
         true},
        {"DllConvBase",
         {exe, u"DllConvBase"_qs},
         u"LigneDeCommande"_qs,
         u"10.1.2.3"_qs,
         u"50001"_qs,
         QString(),
         true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Set before the model is built, since CreerParametresReseau reads this static state to
        // choose its set.
        TCmdLine::DefinirParametres(c.Parametres);
        // Declared before the model, which is given it by reference, and so destroyed after it.
        TMulticastEventsManager evenements;
        TModeleServeurPrincipal modele(evenements, TParametresLienControleur{});
        modele.CreerParametresReseau(m_registre);
        ASSERT_TRUE(modele.ParametresReseau());
        EXPECT_EQ(modele.ParametresReseau()->NomJeuCourant(), c.JeuCourant);
        EXPECT_FALSE(modele.Parametres().RechercheUdp);
        EXPECT_EQ(modele.Parametres().Adresse, c.Adresse);
        EXPECT_EQ(modele.Parametres().PortTcp, c.PortTcp);
        EXPECT_EQ(modele.NomPlanningADemarrer(), c.Planning);
        EXPECT_EQ(modele.VerrouillageAutomatique(), c.Verrouillage);
        // Applied to the link, which joins the controller only when the sequence says so.
        EXPECT_EQ(modele.LienControleur().CommunicationTcp()->AdresseServeur, c.Adresse);
        EXPECT_EQ(modele.LienControleur().CommunicationTcp()->PortServeur, c.PortTcp);
        EXPECT_FALSE(modele.LienControleur().ConnexionTcpAutomatique);
    }
    // Each model wrote the registry's set back as it went, the registry's own lock kept.
    int32_t verrou = -1;
    // The user root was left empty at the start, so what is found there was written by a model.
    // The value is 0 although three cases ran with the lock on, and starting from -1 keeps a
    // failed read from passing for it.
    EXPECT_EQ(Registry::ReadInteger(RegistryRoot::CurrentUser, kClefConnexionReseau,
                                    u"Verrouillage automatique actif"_qs, verrou),
              0);
    EXPECT_EQ(verrou, 0);
    QString port;
    EXPECT_EQ(Registry::ReadString(RegistryRoot::CurrentUser, kClefConnexionReseau, u"Port TCP Controleur"_qs,
                                   port),
              0);
    EXPECT_EQ(port, u"50001"_qs);
}

// A server run on the command line's set writes back on its way out only what the
// registry held or what was changed there: the default port, and the command line's, stay
// out of the registry.
TEST_F(ParametresReseauServeurOvTest, TheCommandLineRunWritesBackNoValueTheRegistryDidNotHold) {
    const QString exe = u"/opt/orv/serveur"_qs;
    TCmdLine::DefinirParametres(
        {exe, u"-P"_qs, u"Ecole"_qs, u"-CT"_qs, u"50002"_qs, u"-CA"_qs, u"127.0.0.1"_qs});
    // The model lives only as long as the call, so whatever it writes back is in the registry by
    // the time the caller looks. The port in use is 50002 on both runs, even when the registry
    // holds 50400.
    const auto lancer = [this] {
        TMulticastEventsManager evenements;
        TModeleServeurPrincipal modele(evenements, TParametresLienControleur{});
        modele.CreerParametresReseau(m_registre);
        EXPECT_EQ(modele.Parametres().PortTcp, u"50002"_qs);
    };
    // A missing key gives an empty list, just as an empty key does. Sorting makes the comparison
    // independent of the order in which the registry returns the names.
    const auto valeurs = [](RegistryRoot ARacine) {
        QStringList noms;
        Registry::ValueNames(ARacine, kClefConnexionReseau, noms);
        noms.sort();
        return noms;
    };
    lancer();
    // Not even a save date may appear: with no value to keep, nothing at all is written.
    for (RegistryRoot racine : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
        EXPECT_EQ(valeurs(racine), QStringList()) << valeurs(racine).join(u", "_qs).toStdString();

    // The machine holds the port alone: it is what both roots get, no other value.
    Ecrire(RegistryRoot::LocalMachine, u"Port TCP Controleur"_qs, u"50400"_qs);
    lancer();
    for (RegistryRoot racine : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        // The user root held nothing before this run, so its port is a copy of the machine's. The
        // save date comes with it under both roots.
        EXPECT_EQ(valeurs(racine), (QStringList{u"Derniere Sauvegarde"_qs, u"Port TCP Controleur"_qs}));
        QString port;
        EXPECT_EQ(Registry::ReadString(racine, kClefConnexionReseau, u"Port TCP Controleur"_qs, port), 0);
        EXPECT_EQ(port, u"50400"_qs);
    }

    // A value changed in the registry's set (the lock, from the window) is written.
    {
        // The inner block ends the model's life before the registry is read below.
        TMulticastEventsManager evenements;
        TModeleServeurPrincipal modele(evenements, TParametresLienControleur{});
        modele.CreerParametresReseau(m_registre);
        modele.SetVerrouillageAutomatique(false);
    }
    int32_t verrou = -1;
    EXPECT_EQ(Registry::ReadInteger(RegistryRoot::CurrentUser, kClefConnexionReseau,
                                    u"Verrouillage automatique actif"_qs, verrou),
              0);
    EXPECT_EQ(verrou, 0);
    // Writing the lock must not bring along values still at their default, such as this port.
    EXPECT_FALSE(valeurs(RegistryRoot::CurrentUser).contains(u"Port UDP Controleur"_qs));
}
