#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUdpSocket>
#include <tuple>

#include "foundation/runtime/Extensions.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/invocation/OrdresAutoTest.h"
#include "network/services/GestionModeExclusifServeur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/PresenceEssai.h"
#include "support/AutorisationEssai.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteurExtremiteEssai.h"
#include "support/EcouteurModeExclusifEssai.h"
#include "support/EcouteursReseau.h"

using namespace orv;
using namespace orv::test;

namespace {

TypeLoginCrypte LoginLiensKx(const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return l;
}

// A test client that notes every message it receives.
struct TClientMessagesKx {
    // The callback captures this, so the object must stay where it was built. The listener is
    // declared after the client and is therefore destroyed before it.
    explicit TClientMessagesKx(uint16_t APort) : Client(APort) {
        Ecouteur.Poser(Client.Kx());
        Ecouteur.ReceptionMessage = [this](TKxClientServeur&, const TypeMessageAttente& m) {
            Messages.push_back(m);
            return true;
        };
    }
    // False for a link that does not open, for a login without an answer and for any code other
    // than LoginOk. The second half of the answer is that code; the first is the right granted.
    bool Loguer(const QString& ALogin, const QString& AMotDePasse) {
        if (!Client.Connecter()) return false;
        const auto r = Client.Loguer(ALogin, AMotDePasse);
        return r && r->second == LoginOk;
    }
    // Everything the server sent this client before now has arrived: a request's answer
    // follows it on the link. The request is refused to a client not logged in.
    void Synchroniser() {
        TPremierOrdre ordre(Client.Interlocuteur());
        try {
            // A refusal is an answer too, so the exception is dropped: only the exchange itself
            // matters here.
            ordre.Executer(TComportementSynchrone::Classe(), 0);
        } catch (const Exception&) {
        }
    }
    // The login and the connection in the message are the caller's choice and may be untrue, while
    // the envelope carries the sender's real connection number.
    void Envoyer(int32_t AIdentConnexion, const TypeLoginCrypte& ALogin, const QByteArray& ATexte) {
        TypeMessageAttente m;
        m.IdentConnexion = AIdentConnexion;
        m.LoginEmetteur = ALogin;
        m.Texte = ATexte;
        Client.Kx().EnvoyerMessageBrut({Client.Kx().IdentConnexion(), GE_Unique}, m);
    }

    TClientEssai Client;
    TEcouteurExtremiteEssai Ecouteur;
    std::vector<TypeMessageAttente> Messages;
};

// A request that counts its runs.
class TRequeteTemoinUdpKx : public TRequeteReseau {
    ORV_CLASSE(TRequeteTemoinUdpKx, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    Ref<IResultat> Traiter() override {
        ++Executions();
        return {};
    }
    // Shared by all instances, because the object that runs on the server is not the one the test
    // sent. It keeps its value between tests, so a test sets it to 0 first.
    static int& Executions() {
        static int n = 0;
        return n;
    }
};

// One order in a clear packet, as any program on the network may send it.
QByteArray PaquetLiensKx(uint32_t AOrdreId, const QByteArray& AParametre) {
    // Two layers: the order is framed first, with connection 0, and the result is then wrapped as
    // an IP packet.
    QByteArray paquet;
    const QByteArray message = ConstruireMessageOrdre(
        {0, GE_Unique}, AOrdreId, reinterpret_cast<const uint8_t*>(AParametre.constData()),
        uint32_t(AParametre.size()));
    TCommunicationIp::ConstruirePaquet(reinterpret_cast<const uint8_t*>(message.constData()), message.size(),
                                       paquet);
    return paquet;
}

struct KxServeurDonneesLiens : ::testing::Test {
    void SetUp() override {
        DeclarerOrdresAutoTest();
        // A fatal failure in SetUp keeps the test body from running on a bench that did not start.
        ASSERT_TRUE(Banc.Pret());
    }
    // Takes the controller's number for a connection, not the data server's. The result of the
    // search is not checked, so callers wait on a field such as GenreClient when the record may
    // not be there yet.
    TypeClientIP ClientControleur(int32_t AIdentConnexion) {
        TypeClientIP c;
        Banc.Controleur->Serveur().CommunicationTcpServeur().ChercherClient(AIdentConnexion, c);
        return c;
    }
    // Goes the other way: from the number the client knows to the data server's record of it,
    // which also holds the controller's number.
    TypeClientIP ClientServeur(TClientEssai& AClient) {
        TypeClientIP c;
        Banc.Serveur->LireClient(AClient.Kx().IdentConnexion(), c);
        return c;
    }
    const QString Modif = QString::fromUtf16(LoginModificationEssai);
    const QString MotDePasse = QString::fromUtf16(MotDePasseModificationEssai);

    TBancServeurDonnees Banc;
};

}  // namespace

TEST_F(KxServeurDonneesLiens, HostRecordsAreExchangedWithTheControllerAndEachClientsIsPassedOnToIt) {
    // The data server's own link: its 306 bytes stored there, the controller's 402 here.
    ASSERT_TRUE(AttendreQue([&] { return Banc.Partenaire->HostServeur.PortTCP != 0; }));
    EXPECT_EQ(Banc.Partenaire->HostServeur.PortTCP, Banc.Controleur->PortTcp());
    EXPECT_EQ(Banc.Partenaire->HostServeur.NomFichier.TexteBorne(), QString::fromUtf16(FichierPresenceEssai));
    EXPECT_EQ(Banc.Partenaire->HostServeur.IdentifiantBase.TexteBorne(),
              QString::fromUtf16(IdentifiantBasePresenceEssai));
    // The data server is itself a client of the controller, and this is the controller's record of
    // that link.
    const TypeClientIP lien = ClientControleur(Banc.Partenaire->IdentConnexion());
    EXPECT_EQ(lien.GenreClient, GP_Serveur);
    EXPECT_EQ(lien.GenreProduit, cGenreProduitServeurDonnees);

    // A client's record reaches the controller under the number it knows the client by,
    // and the client gets the data server's record.
    TClientEssai client(Banc.Serveur->PortEcoute());
    // Set before connecting, so that the record sent on joining already carries the 7 looked for
    // on both servers below.
    client.Kx().DefinirGenreProduit(7);
    std::vector<int32_t> recus;
    TEcouteurExtremiteEssai ecouteur(*Banc.Serveur);
    ecouteur.ReceptionHostClient = [&](TKxServeurDonnees&, int32_t n, const TypeEnvoiHostClient&) {
        recus.push_back(n);
    };
    ASSERT_TRUE(client.Connecter());
    ASSERT_TRUE(AttendreQue([&] { return client.Kx().HostServeur.PortTCP != 0; }));
    EXPECT_EQ(client.Kx().HostServeur.PortTCP, Banc.Serveur->PortEcoute());
    EXPECT_EQ(client.Kx().HostServeur.IdentProfilServeur, Banc.Controleur->IdentProfilEssai);
    // The whole list is compared, so a record received twice would fail as well as one under a
    // wrong number.
    EXPECT_EQ(recus, std::vector<int32_t>{client.Kx().IdentConnexion()});
    const int32_t relaye = ClientServeur(client).IdentConnexionServeur;
    // The record has a second link to cross after the data server has it, hence another wait.
    ASSERT_TRUE(AttendreQue([&] { return ClientControleur(relaye).GenreClient == GP_Client; }));
    EXPECT_EQ(ClientControleur(relaye).GenreProduit, 7);
    EXPECT_EQ(ClientServeur(client).GenreProduit, 7);
}

TEST_F(KxServeurDonneesLiens, AMessageGoesToTheOtherSessionsOfItsSendersOwnLoginWhateverLoginItNames) {
    // The controller decides logins, so the account has to exist there before this client tries
    // it.
    Banc.Controleur->AjouterUtilisateur(u"AUTRE"_qs, u"mdp"_qs);
    TClientMessagesKx a(Banc.Serveur->PortEcoute()), b(Banc.Serveur->PortEcoute()),
        autre(Banc.Serveur->PortEcoute()), anonyme(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(a.Loguer(Modif, MotDePasse));
    ASSERT_TRUE(b.Loguer(Modif, MotDePasse));
    ASSERT_TRUE(autre.Loguer(u"AUTRE"_qs, u"mdp"_qs));
    ASSERT_TRUE(anonyme.Client.Connecter());

    // Sent in another's name, it still comes from its own login.
    a.Envoyer(0, LoginLiensKx(u"AUTRE"_qs), "bonjour");
    ASSERT_TRUE(AttendreQue([&] { return !b.Messages.empty(); }));
    EXPECT_EQ(b.Messages[0].Texte, QByteArray("bonjour"));
    // The message named AUTRE, but b reads the sender's own login: the server replaces the name
    // with the one the link logged in as.
    EXPECT_TRUE(b.Messages[0].LoginEmetteur.MemeValeurQue(LoginLiensKx(Modif)));

    // Not sent on: a message for one connection, and any message of a client not logged in.
    a.Envoyer(b.Client.Kx().IdentConnexion(), LoginLiensKx(Modif), "pour toi");
    anonyme.Envoyer(0, LoginLiensKx(Modif), "anonyme");
    // The senders go first: once they have their answers, the server has handled both messages.
    // The receivers go next: once they have theirs, whatever it forwarded has arrived. Checking
    // the lists earlier could pass just because a message was still on its way.
    a.Synchroniser();
    anonyme.Synchroniser();
    for (TClientMessagesKx* c : {&a, &b, &autre}) c->Synchroniser();
    EXPECT_EQ(b.Messages.size(), 1u);
    EXPECT_TRUE(a.Messages.empty()) << "nothing comes back to the sender";
    EXPECT_TRUE(autre.Messages.empty());
}

TEST_F(KxServeurDonneesLiens, TheControllersMessagesReachTheClientItNamesOrTheSessionsOfALogin) {
    TClientMessagesKx a(Banc.Serveur->PortEcoute()), b(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(a.Loguer(Modif, MotDePasse));
    ASSERT_TRUE(b.Loguer(Modif, MotDePasse));
    TKxServeur& controleur = Banc.Controleur->Serveur();

    TypeMessageAttente m;
    // The controller names the client by its own number. The data server has to translate it into
    // the one it uses on its link with a.
    m.IdentConnexion = ClientServeur(a.Client).IdentConnexionServeur;
    m.Texte = "pour a";
    controleur.EnvoyerMessageBrut({m.IdentConnexion, GE_Unique}, m);
    ASSERT_TRUE(AttendreQue([&] { return !a.Messages.empty(); }));
    EXPECT_EQ(a.Messages[0].Texte, QByteArray("pour a"));

    // With 0 as the connection the login decides, and both sessions of that login get the message.
    // The envelope now names the data server's own link instead of a client.
    m.IdentConnexion = 0;
    m.LoginEmetteur = LoginLiensKx(Modif);
    m.Texte = "pour MODIF";
    controleur.EnvoyerMessageBrut({Banc.Partenaire->IdentConnexion(), GE_Unique}, m);
    // a has "pour a" and "pour MODIF", which makes 2; b has only the second.
    ASSERT_TRUE(AttendreQue([&] { return a.Messages.size() == 2 && b.Messages.size() == 1; }));
    EXPECT_EQ(b.Messages[0].Texte, QByteArray("pour MODIF"));
}

namespace {

// Two clients logged in as the same modifying user, the exclusive mode's state manager
// and notifier registered as the program registers them. What each client is told is
// noted as "Mode <0|1>" or "Verrou <0|1>", not run: the server's own state manager is
// registered in this process.
struct KxServeurDonneesModeExclusif : KxServeurDonneesLiens {
    // The base fixture comes first, since the steps here use its running bench. The same state
    // object is then registered for consulting and for changing the mode, and given to both the
    // server and the authorisation, so that they judge by one state.
    void SetUp() override {
        KxServeurDonneesLiens::SetUp();
        TSingletonDictionnaireExtensions::AjouterExtension<TGestionEtatModeExclusifServeur>(
            {IManipulationEtatModeExclusif::IID, IConsultationEtatModeExclusif::IID}, Etat.get());
        TSingletonDictionnaireExtensions::AjouterExtension<IGestionModeExclusifServeur>(
            IGestionModeExclusifServeur::IID,
            Ref<IGestionModeExclusifServeur>(Creer<TGestionModeExclusifServeur>()));
        Banc.Serveur->BrancherModeExclusif(Etat.get());
        Banc.Autorisation.DefinirModeExclusif(Etat.get());
        Ecouteur = std::make_unique<test::TEcouteurModeExclusifEssai>(*Etat, *Banc.Serveur);
        for (const auto& paire : {std::pair{&A, &NotesA}, std::pair{&B, &NotesB}}) {
            TClientEssai* c = paire.first;
            QStringList* notes = paire.second;
            // Stands in for the client's authorisation: it notes the two kinds of notice and
            // answers false to everything, so no order sent to the client runs there.
            Notices.push_back(std::make_unique<test::TAutorisationParFonction>([notes](TOrdreReseau& o) {
                if (auto* n = dynamic_cast<TNotifierChangementModeExclusif*>(&o))
                    *notes << QStringLiteral("Mode %1").arg(int(n->ModeExclusif));
                else if (auto* v = dynamic_cast<TNotifierChangementVerrouModeExclusif*>(&o))
                    *notes << QStringLiteral("Verrou %1").arg(int(v->VerrouModeExclusif));
                return false;
            }));
            // Put in place before connecting, so that no notice can reach the client ahead of it.
            c->Kx().DefinirAutorisation(*Notices.back());
            ASSERT_TRUE(c->Connecter());
            ASSERT_EQ(*c->Loguer(Modif, MotDePasse),
                      std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk)));
        }
    }
    // The listener goes first, since it was built on the state and the server. The state is then
    // unplugged from both, and the extensions are removed from a dictionary that belongs to the
    // whole process, where the next test would otherwise find them.
    void TearDown() override {
        Ecouteur.reset();
        Banc.Autorisation.DefinirModeExclusif(nullptr);
        Banc.Serveur->BrancherModeExclusif(nullptr);
        for (const TGUID& g : {IManipulationEtatModeExclusif::IID, IConsultationEtatModeExclusif::IID,
                               IGestionModeExclusifServeur::IID})
            TSingletonDictionnaireExtensions::SupprimerExtension(g);
    }
    static bool Prendre(TClientEssai& c) {
        TDemanderModeExclusif demande(c.Interlocuteur());
        demande.Executer(TComportementSynchrone::Classe(), 0);
        // The server's decision comes back in the order itself, so the field means something only
        // after Executer has returned.
        return demande.Accepte;
    }
    static bool Liberer(TClientEssai& c, bool AValidees) {
        TLibererModeExclusif liberation(c.Interlocuteur());
        // True gives the mode back with the changes accepted. False gives it back too, but leaves
        // a lock, as the second of these tests shows.
        liberation.ModificationsValidees = AValidees;
        liberation.Executer(TComportementSynchrone::Classe(), 0);
        return liberation.Accepte;
    }
    // Whether a request of that client runs.
    static bool Requete(TClientEssai& c) {
        TPremierOrdre ordre(c.Interlocuteur());
        try {
            ordre.Executer(TComportementSynchrone::Classe(), 0);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }

    Ref<TGestionEtatModeExclusifServeur> Etat = Creer<TGestionEtatModeExclusifServeur>();
    std::unique_ptr<test::TEcouteurModeExclusifEssai> Ecouteur;
    std::vector<std::unique_ptr<test::TAutorisationParFonction>> Notices;  // outlive the clients
    // The base fixture's members are built first, so the server's port is already known when the
    // clients are constructed.
    TClientEssai A{Banc.Serveur->PortEcoute()}, B{Banc.Serveur->PortEcoute()};
    QStringList NotesA, NotesB;
};

}  // namespace

TEST_F(KxServeurDonneesModeExclusif, OneClientAtATimeHoldsTheModeAndTheOthersAreTold) {
    ASSERT_TRUE(Prendre(A));
    EXPECT_TRUE(Etat->GetModeExclusif());
    // The holder is known by the data server's number for it, the one the client itself sees.
    EXPECT_EQ(Etat->GetIdentDemandeur(), A.Kx().IdentConnexion());
    EXPECT_FALSE(Prendre(B)) << "a second client is refused";
    EXPECT_FALSE(Requete(B)) << "the others' requests wait";
    EXPECT_TRUE(Requete(A)) << "the holder works";
    ASSERT_TRUE(AttendreQue([&] { return NotesB.contains(u"Mode 1"_qs); }));

    EXPECT_TRUE(Liberer(A, true));
    EXPECT_FALSE(Etat->GetModeExclusif());
    // The notice travels after the state has changed, so it needs its own wait even though the
    // mode is already free on the server.
    ASSERT_TRUE(AttendreQue([&] { return NotesB.contains(u"Mode 0"_qs); }));
    EXPECT_TRUE(Requete(B));

    // A holder that leaves without releasing takes the mode with it.
    ASSERT_TRUE(Prendre(B));
    B.Kx().FermerCommunications(0, 0, true);
    ASSERT_TRUE(AttendreQue([&] { return !Etat->GetModeExclusif(); }));
    // Succeeds only if the closed link really freed the mode; the clients hold it in turn and
    // nobody is left registered as its holder.
    EXPECT_TRUE(Prendre(A));
}

TEST_F(KxServeurDonneesModeExclusif,
       ReleasingWithoutValidatingLocksTheHolderAndNobodyTakesTheModeUntilItLeaves) {
    ASSERT_TRUE(Prendre(A));
    ASSERT_TRUE(Liberer(A, false));
    // Two locks are checked: one on the client that gave up its changes, and one on the program as
    // a whole, which is what refuses B below.
    EXPECT_TRUE(Etat->GetVerrouModeExclusifClient(A.Kx().IdentConnexion()));
    EXPECT_TRUE(Etat->GetVerrouModeExclusif());
    // The holder is told on its own link, everybody of the program's lock.
    ASSERT_TRUE(
        AttendreQue([&] { return NotesA.count(u"Verrou 1"_qs) == 2 && NotesB.contains(u"Verrou 1"_qs); }));
    EXPECT_FALSE(Prendre(B));

    A.Kx().FermerCommunications(0, 0, true);
    // The lock lasts as long as the connection that caused it. Nothing else is sent to lift it.
    ASSERT_TRUE(AttendreQue([&] { return !Etat->GetVerrouModeExclusif(); }));
    ASSERT_TRUE(AttendreQue([&] { return NotesB.contains(u"Verrou 0"_qs); }));
    EXPECT_TRUE(Prendre(B));
}

TEST_F(KxServeurDonneesLiens, ADataServerIsCreatedWithItsBlacklistWhichTheSecuritySettingsThenTune) {
    // At creation: the blacklist with the five events of a server end, given to both
    // communications, before any settings exist.
    TClassBlackListageClientServeur* b = Banc.Serveur->BlackListage();
    ASSERT_NE(b, nullptr);
    // TCP and UDP share one object, so an address is judged from one set of records whichever way
    // it comes.
    EXPECT_EQ(Banc.Serveur->CommunicationTcpServeur().BlackListage, b);
    EXPECT_EQ(Banc.Serveur->CommunicationUdpServeur().BlackListage, b);
    // Malus and Bonus are the points that the event adds and takes back. Only Authentification has
    // a bonus, so a good login makes up for part of an earlier failure.
    const struct {
        const char16_t* Nom;
        uint32_t Malus, Bonus;
    } creation[] = {{u"Connexion", 25, 0},
                    {u"IdentificationMachine", 25, 0},
                    {u"Identification", 100, 0},
                    {u"Authentification", 330, 25},
                    {u"EchangeDonnées", 500, 0}};
    for (const auto& c : creation) {
        TypeBlackListageCSEvenement e;
        const std::string nom = QString::fromUtf16(c.Nom).toStdString();
        ASSERT_TRUE(b->ChercherEvenement(QString::fromUtf16(c.Nom), e)) << nom;
        // The same flags hold for the five events: counted by IP address and not by machine.
        EXPECT_EQ(std::make_tuple(e.Machine, e.Ip, e.Malus, e.Bonus),
                  std::make_tuple(false, true, c.Malus, c.Bonus))
            << nom;
    }

    // Declared before the settings, which are given its address, so that it is destroyed after
    // them.
    TMinuteriesVirtuelles minuteries;
    Ref<TParametreSecuriteClientServeur> parametres = Creer<TParametreSecuriteClientServeur>(
        Ref<IPersistanceParametresApplicatif>(
            Creer<TPersistanceParametresApplicatif>(Banc.Dossier.filePath(u"securite.xcfg"_qs))),
        false, &minuteries);
    parametres->DossierProgramme = Banc.Dossier.path();
    Banc.Serveur->BrancherSecurite(parametres.get());
    EXPECT_EQ(Banc.Serveur->BlackListage(), b) << "the settings tune the end's own blacklist";
    TypeBlackListageCSEvenement evenement;
    ASSERT_TRUE(b->ChercherEvenement(u"Authentification"_qs, evenement));
    // The event had a malus of 330 at creation, so 100 shows that plugging the settings in was
    // enough to rewrite it. Against the limit of 300 checked next, one failure now uses a third of
    // it.
    EXPECT_EQ(evenement.Malus, 100u) << "the default level 3, not the end's own weights";
    EXPECT_EQ(b->GetLimiteBlackListage(EntiteIP), 300u);
    EXPECT_EQ(Banc.Serveur->CommunicationUdpServeur().Limitation().NombreSignalerPresenceParSecondeMaximum,
              100u);

    parametres->AppliquerTexteParametres(u"version 1.0;NiveauSecurite:1;"_qs);
    // Level 1 switches the list off by a flag; the list itself stays attached.
    EXPECT_TRUE(b->DesactiverLaBlackListe);
    // A client is still served under the settings.
    TClientEssai client(Banc.Serveur->PortEcoute());
    EXPECT_TRUE(client.Connecter());

    // Unplugged, the settings act no more; the blacklist stays as they left it.
    Banc.Serveur->BrancherSecurite(nullptr);
    EXPECT_EQ(Banc.Serveur->BlackListage(), b);
    parametres->AppliquerTexteParametres(u"version 1.0;NiveauSecurite:3;"_qs);
    // Level 3 was just applied to settings that are no longer plugged in. Had they still acted,
    // the flag would have changed back.
    EXPECT_TRUE(b->DesactiverLaBlackListe);
}

namespace {

// The controller stand-in hearing broadcasts, and its data server's link looking for it
// on the loopback broadcast address.
struct KxClientDecouverte : ::testing::Test {
    void SetUp() override {
        AssurerApplication();
        Controleur.AdresseUdp = QStringLiteral("0.0.0.0");  // broadcasts reach only unbound sockets
        // Started before its UDP port is read, as the port is known only afterwards.
        ASSERT_TRUE(Controleur.Demarrer());
        ASSERT_NE(Controleur.PortUdp(), 0);
        Lien.ConfigurerLienControleur();
        Lien.DefinirPortUdpServeur(QString::number(Controleur.PortUdp()));
        // Both the local and the broadcast address are loopback ones, so the search does not leave
        // this machine.
        Lien.CommunicationUdpClient().AdresseLocale = QStringLiteral("127.0.0.1");
        Lien.CommunicationUdpClient().AdresseDiffusion = QStringLiteral("127.255.255.255");
    }
    void TearDown() override { Lien.FermerCommunications(0, 0, true); }

    // The order of these members matters: the controller works in the folder and the link refers
    // to the authorisation, so each is destroyed before what it uses.
    QTemporaryDir Dossier;
    TControleurEssai Controleur{Dossier.path()};
    TAutorisationOrdresLienServeur Autorisation;
    TKxClient Lien{nullptr, Autorisation};
};

}  // namespace

TEST_F(KxClientDecouverte, TheControllerLinkFindsItsServerOnTheLoopbackBroadcastAddressAndJoinsItOverTcp) {
    int changements = 0;
    TEcouteurExtremiteEssai ecouteur(Lien);
    ecouteur.ChangementServeursPresents = [&](TKxClient&) { ++changements; };
    // Only UDP is opened. The TCP link checked below comes entirely from what the discovery finds.
    ASSERT_TRUE(Lien.OuvrirCommunications(cCommunicationUdp));
    ASSERT_TRUE(AttendreQue([&] { return Lien.IdentConnexion() != 0; }));
    EXPECT_FALSE(Lien.UdpActif()) << "discovery stops once joined";
    // At least one and not exactly one, since a server may be heard more than once before the link
    // is made.
    EXPECT_GE(changements, 1);
    // The test never set this port: it was taken from the record the server sent in reply.
    EXPECT_EQ(Lien.CommunicationTcp()->PortServeur, QString::number(Controleur.PortTcp()));
    EXPECT_EQ(Lien.CommunicationTcp()->AdresseServeur, u"127.0.0.1"_qs);
    EXPECT_EQ(Lien.HostServeur.NomFichier.TexteBorne(), QString::fromUtf16(FichierPresenceEssai));
    // The controller heard who asked.
    const auto presents = Controleur.Serveur().ClientsPresents();
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(presents[0].GenreClient, GP_Serveur);
}

TEST_F(KxClientDecouverte, WithoutAutomaticConnectionAServersRecordIsOnlyOffered) {
    // Set before opening, since an answer could otherwise start the TCP link at once.
    Lien.ConnexionTcpAutomatique = false;
    std::vector<uint16_t> offerts;
    TEcouteurExtremiteEssai ecouteur(Lien);
    ecouteur.ReceptionHostServeurUdp = [&](TKxClient&, int32_t, const TypeEnvoiHostServeur& h) {
        offerts.push_back(h.PortTCP);
        return true;
    };
    ASSERT_TRUE(Lien.OuvrirCommunications(cCommunicationUdp));
    ASSERT_TRUE(AttendreQue([&] { return !offerts.empty(); }));
    EXPECT_EQ(offerts.front(), Controleur.PortTcp());
    EXPECT_FALSE(Lien.TcpActif());
    // The search goes on, because it ends only when a server is joined.
    EXPECT_TRUE(Lien.UdpActif());
    ASSERT_EQ(Lien.CommunicationUdpClient().ServeursPresents().size(), 1u);
    // The server is still listed as visible, so somebody can choose it later.
    EXPECT_TRUE(Lien.CommunicationUdpClient().ServeursPresents().begin()->second.Visible);
}

TEST_F(KxServeurDonneesLiens, AnOrderCarriedOverUdpIsNeverRunEvenForALoggedInClientsAddress) {
    // The class is registered so that the server could read and run the order. Being ignored then
    // has to come from the way it arrived, not from an unknown name.
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TRequeteTemoinUdpKx::ClassType()));
    TRequeteTemoinUdpKx::Executions() = 0;
    TCommunicationUdpServeur& udp = Banc.Serveur->CommunicationUdpServeur();
    udp.AdresseLocale = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(Banc.Serveur->OuvrirCommunications(cCommunicationUdp));
    QStringList ignores;
    TEcouteurUdpEssai ecouteur(udp);
    ecouteur.OrdreIgnore = [&](TCommunicationUdp&, const QString& classe) { ignores << classe; };

    TClientEssai client(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(client.Connecter());
    ASSERT_EQ(client.Loguer(Modif, MotDePasse)->second, LoginOk);
    TRequeteTemoinUdpKx requete;
    const QByteArray corps = EcrireRequeteOrdre(requete);
    // A socket apart from the client's, bound to loopback, so the packets come from the same IP
    // address as the logged-in client.
    QUdpSocket emetteur;
    ASSERT_TRUE(emetteur.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
    for (uint8_t genre : {uint8_t(GE_Unique), uint8_t(GE_Diffusion)}) {
        // The order names the client's true connection number, and the loop tries it both as
        // addressed to one and as a broadcast. Neither form gains the rights of the login.
        const QByteArray carrier = ConstruireEnvoiOrdreReseau(
            {client.Kx().IdentConnexion(), genre}, TypeChaineCourte128::DepuisChaine(u"TRequeteTemoinUdpKx"),
            0, uint32_t(cInterlocuteurServeurDonneesEssai),
            reinterpret_cast<const uint8_t*>(corps.constData()), uint32_t(corps.size()));
        emetteur.writeDatagram(PaquetLiensKx(CM_ENVOYER_OrdreReseau, carrier),
                               QHostAddress(QHostAddress::LocalHost), udp.PortEcoute());
    }
    // Waiting until both packets have been reported as ignored gives the zero below its meaning;
    // without it, they might not have arrived yet.
    ASSERT_TRUE(AttendreQue([&] { return ignores.size() == 2; }));
    EXPECT_EQ(TRequeteTemoinUdpKx::Executions(), 0);
    // The same request over the logged-in TCP link runs.
    TRequeteTemoinUdpKx parTcp(client.Interlocuteur());
    parTcp.Executer(TComportementSynchrone::Classe(), 0);
    // The count going to 1 shows that the request itself can run, so UDP was the reason it did
    // not.
    EXPECT_EQ(TRequeteTemoinUdpKx::Executions(), 1);
}

TEST_F(KxServeurDonneesLiens, AClientThatLeavesIsNamedToTheControllerByTheNumberTheControllerGaveIt) {
    std::vector<std::pair<int32_t, uint8_t>> deconnexions;
    TEcouteurExtremiteEssai ecouteur(Banc.Controleur->Serveur());
    ecouteur.DeconnexionApplicatif = [&](TKxClientServeur&, int32_t n, uint8_t cause, TDateTime) {
        deconnexions.emplace_back(n, cause);
    };
    TClientEssai a(Banc.Serveur->PortEcoute()), b(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(a.Connecter());
    ASSERT_TRUE(b.Connecter());
    // The two numberings differ: b's number here is another client's there.
    const int32_t relayeB = ClientServeur(b).IdentConnexionServeur;
    // If the two numbers happened to be equal, the final check could not tell which one was sent,
    // so the test stops here.
    ASSERT_NE(relayeB, b.Kx().IdentConnexion());
    b.Kx().FermerCommunications(0, 0, true);
    ASSERT_TRUE(AttendreQue([&] { return !deconnexions.empty(); }));
    // One single entry: the controller hears of b once and of nobody else.
    EXPECT_EQ(deconnexions, (std::vector<std::pair<int32_t, uint8_t>>{{relayeB, MDA_Silencieux}}));
}

TEST_F(KxServeurDonneesLiens,
       AClientsDisconnectionOrderClosesItsLinkOrRemovesOnlyTheRelayedConnectionItNames) {
    // a is a relay: only a logged-in relay or server may open connections through its link.
    TClientEssai a(Banc.Serveur->PortEcoute()), b(Banc.Serveur->PortEcoute());
    a.Kx().DefinirGenreProcess(GP_Relais);
    ASSERT_TRUE(a.Connecter());
    ASSERT_TRUE(b.Connecter());
    // The login comes before any relaying, since a relay that has not logged in is refused.
    const auto login = a.Loguer(Modif, MotDePasse);
    ASSERT_TRUE(login.has_value());
    ASSERT_EQ(login->second, LoginOk);
    const int32_t lien = a.Kx().IdentConnexion();
    // A reference to the server's live table, so the later lookups see connections come and go.
    const TXiClientConnecte& table = Banc.Serveur->ClientsConnectes();
    // Waits for exactly one relayed connection on the link. The second use works because the first
    // connection has been removed by then; a leftover would make two. The tokens differ, so the
    // two requests cannot be confused.
    const auto relayerUneConnexion = [&](uint32_t AJeton) {
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        a.Kx().DemanderIdentConnexion(int32_t(AJeton), adresse);
        return AttendreQue([&] { return table.Relayes(lien).size() == 1; });
    };
    ASSERT_TRUE(relayerUneConnexion(77));
    const int32_t relaye = table.Relayes(lien).front();

    // The relayed connection leaves alone: the link stays and is still served.
    a.Kx().CommunicationTcp()->EnvoyerDeconnexion({relaye, GE_Unique}, MDA_Silencieux);
    ASSERT_TRUE(AttendreQue([&] { return table.Chercher(relaye) == nullptr; }));
    EXPECT_NE(table.Chercher(lien), nullptr);
    TPremierOrdre ordre(a.Interlocuteur());
    EXPECT_NO_THROW(ordre.Executer(TComportementSynchrone::Classe(), 0));
    EXPECT_FALSE(a.Deconnecte);

    // The link leaves: closed, with what it carries; the other client stays.
    ASSERT_TRUE(relayerUneConnexion(78));
    // A new connection is relayed first, so that closing the link has something to take down with
    // it.
    const int32_t relaye2 = table.Relayes(lien).front();
    a.Kx().CommunicationTcp()->EnvoyerDeconnexion({lien, GE_Unique}, MDA_Silencieux);
    ASSERT_TRUE(AttendreQue([&] { return a.Deconnecte; }));
    EXPECT_EQ(table.Chercher(lien), nullptr);
    EXPECT_EQ(table.Chercher(relaye2), nullptr);
    // b shares nothing with a's link and has to survive both removals.
    EXPECT_NE(table.Chercher(b.Kx().IdentConnexion()), nullptr);
    EXPECT_FALSE(b.Deconnecte);
}

TEST_F(KxServeurDonneesLiens,
       AConnectionRelayedThroughAClientIsAnnouncedToTheControllerAndNumberedForItsCarrier) {
    TClientEssai a(Banc.Serveur->PortEcoute());
    a.Kx().DefinirGenreProcess(GP_Relais);
    ASSERT_TRUE(a.Connecter());
    const auto login = a.Loguer(Modif, MotDePasse);
    ASSERT_TRUE(login.has_value());
    ASSERT_EQ(login->second, LoginOk);
    std::vector<std::pair<uint32_t, int32_t>> numeros;
    TCommunicationTcpClient& tcp = a.Kx().CommunicationTcpClient();
    TEcouteurTcpEssai ecouteurTcp(tcp);
    ecouteurTcp.ReceptionIdentConnexion = [&](TCommunicationTcpClient& c, uint32_t jeton, int32_t n) {
        numeros.emplace_back(jeton, n);
        // The listener only looks on: the call is passed to the next one so that the client end
        // still records its number.
        ecouteurTcp.Suivant->OnReceptionIdentConnexion(c, jeton, n);
    };
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    // Port and address are in network byte order, as sockaddr_in requires, and the controller's
    // copy is compared in that same order.
    adresse.sin_port = htons(4321);
    adresse.sin_addr.s_addr = htonl(0x0A010203);
    a.Kx().DemanderIdentConnexion(77, adresse);

    // The carrier learns the number only once the controller has numbered the connection.
    ASSERT_TRUE(AttendreQue([&] { return !numeros.empty(); }));
    const TXiClientConnecte& table = Banc.Serveur->ClientsConnectes();
    ASSERT_EQ(table.Relayes(a.Kx().IdentConnexion()).size(), 1u);
    const int32_t relaye = table.Relayes(a.Kx().IdentConnexion()).front();
    // The token 77 comes back with the number, which lets a carrier with several requests under
    // way pair each answer with its own.
    EXPECT_EQ(numeros, (std::vector<std::pair<uint32_t, int32_t>>{{77u, relaye}}));
    TypeClientIP ici;
    ASSERT_TRUE(Banc.Serveur->LireClient(relaye, ici));
    EXPECT_TRUE(ici.ConnexionPrete);
    // ici is the data server's record and la the controller's, for the same connection. They are
    // reached through two different numbers.
    const TypeClientIP la = ClientControleur(ici.IdentConnexionServeur);
    EXPECT_TRUE(Banc.Controleur->Appels.contains(
        QStringLiteral("IdentConnexion #%1").arg(ici.IdentConnexionServeur)));
    // For the controller, the parent is the data server's link and not the carrier, which stands
    // one step further away.
    EXPECT_EQ(la.IdentConnexionParent, Banc.Partenaire->IdentConnexion());
    EXPECT_EQ(la.Adresse.sin_addr.s_addr, adresse.sin_addr.s_addr);
    EXPECT_EQ(la.Adresse.sin_port, adresse.sin_port);

    // With the controller's link down nobody could decide its login: it is dropped alone.
    Banc.Partenaire->FermerCommunications(0, 0, true);
    a.Kx().DemanderIdentConnexion(78, adresse);
    ASSERT_TRUE(AttendreQue([&] { return !a.CausesDeconnexion.empty(); }));
    EXPECT_EQ(a.CausesDeconnexion, std::vector<uint8_t>{MDA_ArretFonctionServeur});
    // The first connection was already numbered and stays. The request with token 78 leaves
    // nothing in the table, and no number is announced for it.
    EXPECT_EQ(table.Relayes(a.Kx().IdentConnexion()), std::vector<int32_t>{relaye});
    EXPECT_EQ(numeros.size(), 1u);
}

TEST_F(KxServeurDonneesLiens, TheServerEndPublishesEachChangeOfItsConnectedClientsOnce) {
    struct TAbonneClientsKx {
        void Recevoir(TPublisher*, TypeEvenement, void* AArgument) {
            // The cast holds because this object subscribes to a single event, whose argument is
            // this record.
            const auto& c = *static_cast<const TypeChangementClientsConnectes*>(AArgument);
            Recus.emplace_back(c.Genre, c.IdentConnexion);
        }
        std::vector<std::pair<TypeGenreChangementClientsConnectes, int32_t>> Recus;
    } abonne;
    const QStringList sujet =
        TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
    const TypeEvenement evenement(sujet.constData(), size_t(sujet.size()));
    const TypeCallbackNotification rappel(&abonne, &TAbonneClientsKx::Recevoir);
    // The exclusive mode listens on the same event: it must not see a change twice.
    const Ref<TGestionEtatModeExclusifServeur> mode(::orv::Creer<TGestionEtatModeExclusifServeur>());
    // Plugged in before the client connects, so that it sees the creation.
    Banc.Serveur->BrancherModeExclusif(mode.get());
    Banc.Serveur->Publisher().Abonner(evenement, rappel);

    int32_t n = 0;
    {
        TClientEssai client(Banc.Serveur->PortEcoute());
        ASSERT_TRUE(client.Connecter());
        n = client.Kx().IdentConnexion();
        EXPECT_EQ(mode->Clients().count(n), 1u);
        client.Kx().FermerCommunications(0, 0, true);
        // The removal is the last change of this connection, so once it has arrived, any duplicate
        // published before it has too.
        ASSERT_TRUE(AttendreQue([&] {
            return !abonne.Recus.empty() && abonne.Recus.back().second == n &&
                   abonne.Recus.back().first == GCCC_Suppression;
        }));
    }
    // Taken off with the same event and callback used to subscribe. The subscriber is a local and
    // must not be called after the test ends.
    Banc.Serveur->Publisher().Desabonner(evenement, rappel);
    Banc.Serveur->BrancherModeExclusif(nullptr);
    const auto combien = [&](TypeGenreChangementClientsConnectes AGenre) {
        // Counts pairs of kind and number, so changes of another kind or of another connection do
        // not disturb the result.
        return std::count(abonne.Recus.begin(), abonne.Recus.end(), std::make_pair(AGenre, n));
    };
    EXPECT_EQ(combien(GCCC_Creation), 1);
    EXPECT_EQ(combien(GCCC_Suppression), 1);
    // The mode's own table followed the removal, so the shared event served both listeners.
    EXPECT_EQ(mode->Clients().count(n), 0u);
}

namespace {

// The security settings of the program's defaults, servers admitted with the supervisor's
// account alone, plugged into the bench's data server.
Ref<TParametreSecuriteClientServeur> SecuriteRelaisKx(TBancServeurDonnees& ABanc,
                                                      TMinuteriesVirtuelles& AMinuteries) {
    // The settings get a file in the bench's temporary folder. The caller keeps the returned
    // reference for as long as they are plugged into the server, and unplugs them itself.
    Ref<TParametreSecuriteClientServeur> parametres = Creer<TParametreSecuriteClientServeur>(
        Ref<IPersistanceParametresApplicatif>(
            Creer<TPersistanceParametresApplicatif>(ABanc.Dossier.filePath(u"securite.xcfg"_qs))),
        false, &AMinuteries);
    parametres->DossierProgramme = ABanc.Dossier.path();
    ABanc.Serveur->BrancherSecurite(parametres.get());
    // The text is the full set of defaults with one line added, which names the account a server
    // must log in with to be admitted.
    parametres->AppliquerTexteParametres(TParametreSecuriteClientServeur::TexteParDefaut() +
                                         u"COMPTE:ParametreSecuriteClientServeur_AdresseServeur:%1;"_qs.arg(
                                             QString::fromUtf16(LoginServeurDonneesEssai)));
    return parametres;
}

uint32_t PointsRelaisKx(TClassBlackListageClientServeur& AListe, const QString& AIp) {
    TypeBlackListageCSIP e;
    // An address without a record counts as 0, so a test can compare points before and after its
    // first fault.
    return AListe.ChercherEnregistrement(AIp, {}, e) ? e.PointBlackList : 0;
}

}  // namespace

// Rows of (declared kind, address, account, what it tries, what it gets) for a peer that
// says it is a server and asks to carry a connection from an address it names.
TEST(KxServeurDonneesRelais, OnlyAnAdmittedCarrierRelaysAndWhatItRelaysCountsAgainstItsOwnAddress) {
    TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    TMinuteriesVirtuelles minuteries;
    const Ref<TParametreSecuriteClientServeur> parametres = SecuriteRelaisKx(banc, minuteries);
    TClassBlackListageClientServeur& liste = *banc.Serveur->BlackListage();
    const QString local = u"127.0.0.1"_qs, nommee = u"10.9.8.7"_qs;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    // inet_pton returns 1 only when it could read the text, so any other value ends the test
    // before a wrong address is used.
    ASSERT_EQ(::inet_pton(AF_INET, "10.9.8.7", &adresse.sin_addr), 1);
    const TCommunicationTcpServeur& tcp = banc.Serveur->CommunicationTcpServeur();
    struct Cas {
        const char* Nom;
        const char16_t* Login;
        const char16_t* MotDePasse;
        bool Relaie;
    };
    // The order of the rows matters: both clients come from loopback, and the second row ends with
    // that address blacklisted, after which the first could no longer be tried.
    for (const Cas& k : {Cas{"server kind, loopback, ordinary account: refused", LoginModificationEssai,
                             MotDePasseModificationEssai, false},
                         Cas{"server kind, loopback, admitted account: relays", LoginServeurDonneesEssai,
                             MotDePasseSuperviseurEssai, true}}) {
        SCOPED_TRACE(k.Nom);
        // The declared kind is the same in both rows, so what differs is the account: calling
        // itself a server gives a peer no right to relay.
        TClientEssai porteur(banc.Serveur->PortEcoute(), GP_Serveur);
        ASSERT_TRUE(porteur.Connecter());
        const auto reponse =
            porteur.Loguer(QString::fromUtf16(k.Login), QString::fromUtf16(k.MotDePasse), DemandeAutomatique);
        ASSERT_TRUE(reponse);
        ASSERT_EQ(reponse->second, LoginOk);
        const int32_t lien = porteur.Kx().IdentConnexion();
        // Taken after the login and just before the request, so the rise can be put down to the
        // refused request alone.
        const uint32_t avant = PointsRelaisKx(liste, local);
        porteur.Kx().DemanderIdentConnexion(77, adresse);
        if (!k.Relaie) {
            // Refused and scored against the asker's own address.
            EXPECT_TRUE(AttendreQue([&] { return PointsRelaisKx(liste, local) > avant; }));
            EXPECT_TRUE(tcp.ClientsConnectes().Relayes(lien).empty());
            continue;
        }
        ASSERT_TRUE(AttendreQue([&] {
            const std::vector<int32_t> r = tcp.ClientsConnectes().Relayes(lien);
            TypeClientIP c;
            // The size is tested first, so r[0] is read only when it exists. A non-zero controller
            // number means that the connection has been announced there and can be used.
            return r.size() == 1 && tcp.ChercherClient(r[0], c) && c.IdentConnexionServeur != 0;
        }));
        const int32_t relaye = tcp.ClientsConnectes().Relayes(lien)[0];
        // Identifications nobody can read: each failure costs the carrier's address, never
        // the one it named, until the carrier is blacklisted as a direct client would be.
        const QByteArray illisible(33, '\x5a');
        // At most three attempts, and fewer if the server has already cut the carrier off. Points
        // from the refused row are still on this address, so the count does not start from 0.
        for (int i = 0; i < 3 && !porteur.Deconnecte; ++i) {
            const uint32_t points = PointsRelaisKx(liste, local);
            porteur.Kx().CommunicationTcp()->EnvoyerOrdre({relaye, GE_Unique}, CM_DEMANDER_IDENTIFICATION,
                                                          illisible.constData(), uint32_t(illisible.size()));
            // Waits for each failure to be scored before the next is sent, so no attempt goes by
            // without its cost being seen.
            ASSERT_TRUE(AttendreQue([&] { return PointsRelaisKx(liste, local) > points; }));
        }
        TypeBlackListageCSIP e;
        // The relayed address has no record at all, not merely fewer points: a carrier cannot get
        // somebody else blacklisted by naming them.
        EXPECT_FALSE(liste.ChercherEnregistrement(nommee, {}, e));
        ASSERT_TRUE(liste.ChercherEnregistrement(local, {}, e));
        EXPECT_TRUE(e.EnBlacklist);
    }
    // The settings are declared after the bench and destroyed before it, so they are unplugged
    // while both still exist.
    banc.Serveur->BrancherSecurite(nullptr);
}

// The connected users show who a connection is once its login is granted: an
// identification names a user before any password was checked.
TEST(KxServeurDonneesRelais, AConnectionIsNamedOnlyOnceItsLoginIsGranted) {
    TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    // Supplies a name for whatever user is asked about, so an empty identity below cannot be
    // blamed on a name nobody could give.
    banc.EcouteurPartenaire.IdentiteUtilisateur = [](TKxClient&, uint8_t, uint32_t AIdent, uint32_t,
                                                     QString& A) { A = u"utilisateur %1"_qs.arg(AIdent); };
    // The last value serves twice: whether the login is granted and whether the connection is then
    // named.
    for (const auto& [nom, motDePasse, nomme] :
         {std::tuple{"wrong password", u"pas-le-bon", false},
          std::tuple{"right password", MotDePasseModificationEssai, true}}) {
        SCOPED_TRACE(nom);
        TClientEssai client(banc.Serveur->PortEcoute());
        ASSERT_TRUE(client.Connecter());
        const auto reponse = client.Loguer(QString::fromUtf16(LoginModificationEssai),
                                           QString::fromUtf16(motDePasse), DemandeAutomatique);
        ASSERT_TRUE(reponse);
        EXPECT_EQ(reponse->second == LoginOk, nomme);
        TypeClientIP c;
        // The record must still be found after a wrong password: the refusal leaves the connection
        // in place, so its empty name is a real finding.
        ASSERT_TRUE(banc.Serveur->CommunicationTcpServeur().ChercherClient(client.Kx().IdentConnexion(), c));
        EXPECT_EQ(c.StrIdentiteClient.isEmpty(), !nomme) << c.StrIdentiteClient.toStdString();
    }
}
