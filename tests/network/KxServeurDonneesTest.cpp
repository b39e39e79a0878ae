#include <gtest/gtest.h>

#include "foundation/runtime/Extensions.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/invocation/OrdresAutoTest.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/NetBase.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteurExtremiteEssai.h"
#include "support/JournauxTemoin.h"

using namespace orv;
using namespace orv::test;

namespace {

// The user and statut the last witness request ran under, and whether it must fail.
struct TTemoinUtilisateurKx {
    // Zero together with NonAutorise is what a run outside an order in progress records, so a test
    // expecting a real user cannot pass by accident on that path.
    uint32_t Ident = 0;
    TypeStatutConnection Statut = NonAutorise;
    bool Echouer = false;
    int Executions = 0;
};
// Static because an order travels as a class name and bytes: the instance that runs on the server
// is not the one the test built, so its fields could not bring the findings back.
TTemoinUtilisateurKx& TemoinUtilisateurKx() {
    static TTemoinUtilisateurKx t;
    return t;
}

// A request that notes who it runs as.
class TRequeteTemoinUtilisateurKx : public TRequeteReseau {
    ORV_CLASSE(TRequeteTemoinUtilisateurKx, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    // Points into the fixture's bench, so it is valid only between SetUp and TearDown; null is
    // read as "no order in progress".
    static inline TPipelineEssai* Pipeline = nullptr;  // the bench's
    // Counts the run first, records the user next and throws last, so a failing run still leaves
    // its user and statut to be checked, and Executions at 0 proves that the body was not entered.
    Ref<IResultat> Traiter() override {
        TTemoinUtilisateurKx& t = TemoinUtilisateurKx();
        ++t.Executions;
        // The emptiness test must come before back(), which is undefined on an empty container.
        const bool dansUnOrdre = Pipeline && !Pipeline->EnCours.empty();
        t.Ident = dansUnOrdre ? Pipeline->EnCours.back().Appelant.Ident : 0;
        t.Statut = dansUnOrdre ? Pipeline->EnCours.back().Appelant.Statut : NonAutorise;
        if (t.Echouer) throw Exception(QStringLiteral("échec voulu"));
        return {};
    }
};

// The served base's processing steps, counted.
class TBaseServieKx : public TObjetInterfacable, public virtual IBaseDeDonnees {
    ORV_INTERFACES(TObjetInterfacable, IBaseDeDonnees)
public:
    TBaseServieKx() : TObjetInterfacable(false) {}
    bool EstEnSimulation() override { return false; }
    bool TransactionEnCours() override { return false; }
    // Returns true so that the step is accepted, and counts it; comparing Debuts with Fins
    // afterwards shows whether each step begun was also ended, including when the request threw.
    bool CommencerTraitement() override {
        ++Debuts;
        return true;
    }
    void TerminerTraitement() override { ++Fins; }
    int Debuts = 0, Fins = 0;
};

// Looks the login up in the controller's base rather than in the server's copy, so the expected
// ident comes from the source the server is meant to agree with. The search gives a record number,
// which is then turned into the user's ident.
uint32_t IdentLoginKx(TControleurEssai& AControleur, const QString& ALogin) {
    TypeLoginCrypte login;
    login.DepuisChaine(ALogin);
    TXiUtilisateur& u = *AControleur.Base().Utilisateurs();
    return u.IdentParNumero(u.ChercherParLogin(login));
}

struct KxServeurDonnees : ::testing::Test {
    // The order matters: classes are declared before an order can be rebuilt from its name, and
    // the bench must be ready before its listening port is read for the client.
    void SetUp() override {
        DeclarerOrdresAutoTest();
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TRequeteTemoinUtilisateurKx::ClassType()));
        // The witness outlives each test, so an Echouer or Executions left by an earlier one would
        // otherwise leak into this one.
        TemoinUtilisateurKx() = {};
        TRequeteTemoinUtilisateurKx::Pipeline = Banc.Pipeline.get();
        ASSERT_TRUE(Banc.Pret());
        Client = std::make_unique<TClientEssai>(Banc.Serveur->PortEcoute());
    }
    // The client goes first, while the server it is linked to still exists; the pipeline pointer
    // is cleared because the bench is destroyed right after.
    void TearDown() override {
        Client.reset();
        TRequeteTemoinUtilisateurKx::Pipeline = nullptr;
    }

    // A client logged in as the fixture's modifying user.
    void Loguer() {
        // A fatal assertion here leaves only this helper, not the calling test; a caller that must
        // stop on a failed login has to wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Client->Connecter());
        const auto reponse = Client->Loguer(QString::fromUtf16(LoginModificationEssai),
                                            QString::fromUtf16(MotDePasseModificationEssai));
        ASSERT_TRUE(reponse.has_value());
        ASSERT_EQ(*reponse, std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk)));
    }
    TypeClientIP ClientServeur() {
        TypeClientIP c;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; on failure the caller gets a default record.
        EXPECT_TRUE(Banc.Serveur->LireClient(Client->Kx().IdentConnexion(), c));
        return c;
    }

    // Declared before Client so that it is destroyed after it.
    TBancServeurDonnees Banc;
    std::unique_ptr<TClientEssai> Client;
};

}  // namespace

TEST_F(KxServeurDonnees, TheControllerDecidesTheRelayedLoginAndBothDirectionsAreCipheredAfterIt) {
    // The data server's own link is logged in and fetched the users base from the controller.
    EXPECT_EQ(*Banc.ReponseLoginPartenaire, std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk)));
    TypeLoginCrypte modif;
    modif.DepuisChaine(QString::fromUtf16(LoginModificationEssai));
    // A search that finds nobody gives 0, so any other number proves that the user is in the copy.
    EXPECT_NE(Banc.BaseServeur->GetBaseXi()->Utilisateurs()->ChercherParLogin(modif), 0u)
        << "the copy holds the controller's users";

    Loguer();
    EXPECT_TRUE(Client->Chiffre());
    const TypeClientIP c = ClientServeur();
    EXPECT_EQ(c.Statut, AutoriseModif);
    EXPECT_EQ(c.IdentUtilisateur, IdentLoginKx(*Banc.Controleur, QString::fromUtf16(LoginModificationEssai)));
    TypeInfosFluxDonnees flux;
    ASSERT_TRUE(Banc.Serveur->CommunicationTcpServeur().GetInfosFluxDonnees(c.IdentConnexion, flux));
    // Format[0] is what the server emits and Format[1] what it receives; both must have switched.
    EXPECT_EQ(flux.Format[0].Mode, cModeFluxChiffre);
    EXPECT_EQ(flux.Format[1].Mode, cModeFluxChiffre);
    // Each step reached the controller under the number it gave the client.
    const QString n = QString::number(c.IdentConnexionServeur);
    // The client has two numbers: IdentConnexion on the data server and IdentConnexionServeur on
    // the controller. The calls are listed under the second, so for number 7 the last entry looked
    // for is exactly "Login 3 #7".
    for (const QString& etape :
         {u"IdentConnexion"_qs, u"Identification"_qs, u"Authentification"_qs, u"Login 3"_qs})
        EXPECT_TRUE(Banc.Controleur->Appels.contains(etape + u" #"_qs + n)) << etape.toStdString();
}

// Ciphering follows authentication and not the login's outcome: the guest proves who it is, gets a
// ciphered link and is still refused, whereas a wrong password or an unknown login leaves the link
// in clear.
TEST_F(KxServeurDonnees, RefusedLoginsComeBackAsTheControllerAnswersThem) {
    using TReponseKx = std::optional<std::pair<uint8_t, uint8_t>>;
    struct Cas {
        const char* Nom;
        QString Login, MotDePasse;
        uint8_t Statut, Resultat;
        bool Chiffre;      // authenticated, whatever the login's answer
        TReponseKx Force;  // the controller's answer to the login, when not its own decision
    };
    const Cas cas[] = {
        {"wrong password", u"MODIF"_qs, u"autre"_qs, NonAutorise, MotDePasseIncorrect, false, {}},
        {"unknown login", u"PERSONNE"_qs, u"secret"_qs, NonAutorise, LoginInconnu, false, {}},
        {"guest asking to modify", u"INV"_qs, QString(), NonAutorise, MotDePasseIncorrect, true, {}},
        // Still a demand, though LoginOk: no login is granted, so the record keeps none.
        {"answered with a pending statut", u"MODIF"_qs, QString::fromUtf16(MotDePasseModificationEssai),
         DemandeModif, LoginOk, true, std::make_pair(uint8_t(DemandeModif), uint8_t(LoginOk))},
    };
    for (const Cas& k : cas) {
        // Assigned on each turn, so an empty Force also removes the answer forced by the case
        // before.
        Banc.Controleur->ReponseLogin = k.Force;
        // A new client for each case, so that neither ciphering nor a statut carries over from the
        // previous login.
        TClientEssai client(Banc.Serveur->PortEcoute());
        ASSERT_TRUE(client.Connecter()) << k.Nom;
        const auto reponse = client.Loguer(k.Login, k.MotDePasse);
        ASSERT_TRUE(reponse.has_value()) << k.Nom;
        EXPECT_EQ(*reponse, std::make_pair(k.Statut, k.Resultat)) << k.Nom;
        EXPECT_EQ(client.Chiffre(), k.Chiffre) << k.Nom;
        TypeClientIP c;
        ASSERT_TRUE(Banc.Serveur->LireClient(client.Kx().IdentConnexion(), c)) << k.Nom;
        EXPECT_EQ(c.Statut, k.Statut) << k.Nom;
        // Answered by the controller, a login not granted is not kept.
        if (k.Chiffre) {
            // Checked only for authenticated cases; the record's login is not examined when the
            // attempt stopped earlier.
            EXPECT_EQ(c.Login.VersChaine(), QString()) << k.Nom;
        }
    }
    Banc.Controleur->ReponseLogin.reset();
}

// Worked totals: a granted login ends at 25 + 25 - 25 = 25 points, an unknown one at 25 + 25 + 100
// = 150 and a refused authentication at 25 + 25 + 330 = 380.
TEST_F(KxServeurDonnees, FailedIdentificationsAndAuthenticationsCostTheClientsAddress) {
    // The end's own weights: connecting costs 25 and the host record 25; a successful
    // authentication gives 25 back, a failed one costs 330, a failed identification 100.
    struct Cas {
        const char* Nom;
        QString Login;
        std::optional<uint8_t> Authentification;  // the controller's answer, when forced
        uint32_t Points;
    };
    const QString modif = QString::fromUtf16(LoginModificationEssai);
    const Cas cas[] = {
        {"granted", modif, {}, 25 + 25 - 25},
        {"unknown login", u"PERSONNE"_qs, {}, 25 + 25 + 100},
        {"authentication refused", modif, uint8_t(MotDePasseIncorrect), 25 + 25 + 330},
    };
    TClassBlackListageClientServeur& liste = *Banc.Serveur->BlackListage();
    for (const Cas& k : cas) {
        // All the clients share the local address, so without this the points of one case would be
        // added to the next.
        liste.EffacerBlacklist();
        Banc.Controleur->ReponseAuthentification = k.Authentification;
        TClientEssai client(Banc.Serveur->PortEcoute());
        ASSERT_TRUE(client.Connecter()) << k.Nom;
        const QString motDePasse = QString::fromUtf16(MotDePasseModificationEssai);
        // Only the arrival of an answer is required, because two of the three cases are meant to
        // fail; it also ensures the attempt is over before the points are read.
        ASSERT_TRUE(client.Loguer(k.Login, motDePasse).has_value()) << k.Nom;
        TypeBlackListageCSIP e;
        ASSERT_TRUE(liste.ChercherEnregistrement(u"127.0.0.1"_qs, QString(), e)) << k.Nom;
        EXPECT_EQ(e.PointBlackList, k.Points) << k.Nom;
    }
    Banc.Controleur->ReponseAuthentification.reset();
}

TEST_F(KxServeurDonnees, ForcedAnswersOfTheControllerReachTheClient) {
    // The credentials sent below are the right ones, so the refusal can only come from this forced
    // answer, which the server must pass on unchanged.
    Banc.Controleur->ReponseLogin = std::make_pair(uint8_t(NonAutorise), uint8_t(ConnexionRefusee));
    ASSERT_TRUE(Client->Connecter());
    const auto reponse = Client->Loguer(QString::fromUtf16(LoginModificationEssai),
                                        QString::fromUtf16(MotDePasseModificationEssai));
    ASSERT_TRUE(reponse.has_value());
    EXPECT_EQ(*reponse, std::make_pair(uint8_t(NonAutorise), uint8_t(ConnexionRefusee)));
    const TypeClientIP c = ClientServeur();
    EXPECT_EQ(c.Statut, NonAutorise);
    EXPECT_EQ(c.Login.VersChaine(), QString()) << "a refused client keeps no login";
}

// AutoriseModif is a statut that a login grants, not one that a client may demand. The server must
// answer by itself, which the unchanged number of "Login" calls on the controller shows.
TEST_F(KxServeurDonnees, AClientAskingForAGrantedStatutIsRefusedWithoutReachingTheController) {
    ASSERT_TRUE(Client->Connecter());
    // filter() keeps the entries that contain the text, so this counts the login calls already
    // made and the comparison below sees only new ones.
    const qsizetype logins = Banc.Controleur->Appels.filter(u"Login"_qs).size();
    Client->Kx().DemanderLogin(0, AutoriseModif);
    std::optional<std::pair<uint8_t, uint8_t>> reponse;
    // Declared after reponse, which its callback captures by reference, so it is destroyed before
    // it.
    TEcouteurExtremiteEssai ecouteur(Client->Kx());
    ecouteur.ReponseLogin = [&](TKxClient&, int32_t, uint8_t, uint32_t, uint32_t, uint8_t s, uint8_t r) {
        reponse = std::make_pair(s, r);
    };
    ASSERT_TRUE(AttendreQue([&] { return reponse.has_value(); }));
    EXPECT_EQ(*reponse, std::make_pair(uint8_t(NonAutorise), uint8_t(UtilisateurDejaLogue)));
    EXPECT_EQ(Banc.Controleur->Appels.filter(u"Login"_qs).size(), logins);
}

TEST_F(KxServeurDonnees, EachRequestRunsAsTheClientsUserInsideAProcessingStepOfTheServedBase) {
    TBaseServieKx base;
    Banc.Serveur->DefinirSupportBase(&base);
    Loguer();

    // The normal run comes first and the throwing one second, so the last turn also shows that an
    // exception leaves neither an order in progress nor a step open.
    for (bool echouer : {false, true}) {
        TemoinUtilisateurKx().Echouer = echouer;
        TRequeteTemoinUtilisateurKx requete(Client->Interlocuteur());
        if (echouer)
            EXPECT_THROW(requete.Executer(TComportementSynchrone::Classe(), 0), Exception);
        else
            requete.Executer(TComportementSynchrone::Classe(), 0);
        EXPECT_EQ(TemoinUtilisateurKx().Ident,
                  IdentLoginKx(*Banc.Controleur, QString::fromUtf16(LoginModificationEssai)));
        EXPECT_EQ(TemoinUtilisateurKx().Statut, AutoriseModif);
        // Gone with its order, even when the order raised.
        EXPECT_TRUE(Banc.Pipeline->EnCours.empty()) << echouer;
    }
    // One successful run and one that threw: two steps begun, two ended.
    EXPECT_EQ(base.Debuts, 2);
    EXPECT_EQ(base.Fins, 2);
    // The notices of a request's start and end reach the client on their own, so the test waits
    // for the second end before it counts the starts.
    ASSERT_TRUE(AttendreQue([&] { return Client->FinsRequete == 2; }));
    EXPECT_EQ(Client->DebutsRequete, 2);
    // The base is a local of this test, while the server lives until the fixture is destroyed, so
    // the pointer must be withdrawn here.
    Banc.Serveur->DefinirSupportBase(nullptr);
}

TEST_F(KxServeurDonnees, TheGuestOfADesktopClientActsAsItselfNeverAsTheSuperUser) {
    // A controller that lets the guest consult (the stand-in's own rules would not).
    Banc.Controleur->ReponseLogin = std::make_pair(uint8_t(AutoriseConsult), uint8_t(LoginOk));
    ASSERT_TRUE(Client->Connecter());
    // The guest asks for consultation explicitly, the demand that matches the answer forced above.
    ASSERT_EQ(*Client->Loguer(u"INV"_qs, QString(), DemandeConsult),
              std::make_pair(uint8_t(AutoriseConsult), uint8_t(LoginOk)));
    TRequeteTemoinUtilisateurKx requete(Client->Interlocuteur());
    requete.Executer(TComportementSynchrone::Classe(), 0);
    // The ident must be that of the INV account itself, and the statut the one the controller
    // granted, with nothing added by the server.
    EXPECT_EQ(TemoinUtilisateurKx().Ident, IdentLoginKx(*Banc.Controleur, u"INV"_qs));
    EXPECT_EQ(TemoinUtilisateurKx().Statut, AutoriseConsult);
}

TEST(KxServeurDonneesFlux, ARequestNeedsBothDirectionsCipheredInModeTwoOrThree) {
    // Each direction is judged alone and must be 2 or 3: 2/3 passes although the modes differ,
    // while 3/1 fails because one ciphered direction does not make up for the other.
    const struct {
        uint8_t Emission, Reception;
        bool Permis;
    } cas[] = {{1, 1, false}, {2, 1, false}, {1, 2, false}, {2, 2, true},
               {3, 3, true},  {2, 3, true},  {3, 1, false}, {0, 2, false}};
    for (const auto& c : cas) {
        TypeInfosFluxDonnees flux;
        flux.Format[0].Mode = c.Emission;
        flux.Format[1].Mode = c.Reception;
        EXPECT_EQ(FluxDonneesPermetRequete(flux), c.Permis) << int(c.Emission) << "/" << int(c.Reception);
    }
}

TEST_F(KxServeurDonnees, ARequestOnALinkTheServerAnswersInClearIsRefusedAndOtherOrdersStillRun) {
    Loguer();
    // The server writes in clear to this client from now on, and the client reads so.
    TypeInfosFluxDonnees flux;
    const int32_t n = ClientServeur().IdentConnexion;
    ASSERT_TRUE(Banc.Serveur->CommunicationTcpServeur().GetInfosFluxDonnees(n, flux));
    // A default format stands for clear; only the server's emission is reset, its reception stays
    // ciphered.
    flux.Format[0] = TypeFormatFluxDonnees();
    Banc.Serveur->CommunicationTcpServeur().SetInfosFluxDonnees(n, flux);
    TypeInfosFluxDonnees fluxClient;
    ASSERT_TRUE(Client->Kx().CommunicationTcpClient().GetInfosFluxDonnees(0, fluxClient));
    // The client's reception is the other end of the server's emission. Both must change together,
    // or the client would decipher bytes sent in clear and could not read the refusal.
    fluxClient.Format[1] = TypeFormatFluxDonnees();
    Client->Kx().CommunicationTcpClient().SetInfosFluxDonnees(0, fluxClient);

    TRequeteTemoinUtilisateurKx requete(Client->Interlocuteur());
    EXPECT_THROW(requete.Executer(TComportementSynchrone::Classe(), 0), Exception);
    EXPECT_EQ(Client->MessageDerniereException(), u" Réponse forcée sur requete non autorisée"_qs);
    // The exception alone could have come from the request's own body; zero runs shows that it was
    // refused before.
    EXPECT_EQ(TemoinUtilisateurKx().Executions, 0);
    // An order that is no request runs all the same.
    EXPECT_EQ(DemanderIdentifiantConnexion(Client->Interlocuteur()), uint32_t(n));
}

// Answers carry no link to their order and are matched by sequence, so one answer too many would
// shift those that follow. Four orders are sent: one that wants no answer, one that does, one
// unreadable, and one after login; three answers must come back.
TEST_F(KxServeurDonnees, BeforeLoginOnlyAnOrderThatWaitsForAnAnswerIsAnsweredSoAnswersStayInStep) {
    ASSERT_TRUE(Client->Connecter());
    const QString classe = TRequeteTemoinUtilisateurKx::ClassType().NomClasse();
    // Same class and same content, so AvecReponse alone explains why one is answered and the other
    // is not.
    TRequeteTemoinUtilisateurKx sansReponse, avecReponse;
    sansReponse.AvecReponse = false;
    avecReponse.AvecReponse = true;
    Client->EnvoyerOrdreBrut(classe, EcrireRequeteOrdre(sansReponse));
    Client->EnvoyerOrdreBrut(classe, EcrireRequeteOrdre(avecReponse));
    // Waits for the first answer received, which must be the refusal of the second order, since
    // the first expects none.
    ASSERT_TRUE(AttendreQue([&] { return !Client->ReponsesRecues.isEmpty(); }));
    EXPECT_EQ(Client->MessageDerniereException(), u" Réponse forcée sur requete non autorisée"_qs);
    // Bytes that cannot be read as an order may be waited on: answered too.
    Client->EnvoyerOrdreBrut(u"TOrdreQuePersonneNeConnait"_qs, QByteArray("illisible"));

    // Once logged in, an order's own answer comes next: nothing answered the first order.
    const auto reponse = Client->Loguer(QString::fromUtf16(LoginModificationEssai),
                                        QString::fromUtf16(MotDePasseModificationEssai));
    ASSERT_TRUE(reponse.has_value());
    ASSERT_EQ(*reponse, std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk)));
    Client->EnvoyerOrdreBrut(classe, EcrireRequeteOrdre(avecReponse));
    ASSERT_TRUE(AttendreQue([&] { return Client->ReponsesRecues.contains(classe); }));
    const QString refus = TOrdreDeclencherException::ClassType().NomClasse();
    // Refusals for the second order and the unreadable one, then the real answer. Had the first
    // order been answered too, a third refusal would stand before the class name.
    EXPECT_EQ(Client->ReponsesRecues, (QStringList{refus, refus, classe}));
    // Only the order sent after login ran; the two sent before it left no trace.
    EXPECT_EQ(TemoinUtilisateurKx().Executions, 1);
}

TEST_F(KxServeurDonnees, AnOrderOfAnUnknownClassIsRelayedToTheControllerAndItsAnswerComesBack) {
    Loguer();
    // Stands for an order that the controller alone knows; the bytes it returns must reach the
    // client untouched.
    Banc.Controleur->TraiterOrdreInconnu = [](const QString&, const QByteArray&) {
        return QByteArray("fait");
    };
    Client->EnvoyerOrdreBrut(u"TOrdreReserveAuControleur"_qs, QByteArray("demande"));
    ASSERT_TRUE(AttendreQue([&] { return !Client->ReponsesRecues.isEmpty(); }));
    EXPECT_EQ(Client->ReponsesRecues, QStringList{u"TOrdreReserveAuControleur"_qs});
    EXPECT_EQ(Client->DerniereReponse, QByteArray("fait"));
    const QString n = QString::number(ClientServeur().IdentConnexionServeur);
    // The relayed call carries the class name and the client's number on the controller, so the
    // controller can tell for whom the order is made.
    EXPECT_TRUE(Banc.Controleur->Appels.contains(u"Ordre TOrdreReserveAuControleur #"_qs + n));
}

// An order that loses its context before it runs is answered with a refusal, runs nothing and
// is journaled: it never runs as the server's own work, and its client never waits for an
// answer that does not come.
TEST_F(KxServeurDonnees, AnOrderThatLosesItsContextIsRefusedRunsNothingAndIsJournaled) {
    // Held by a reference declared before the guard below, so the journal is still alive when the
    // guard removes it from the extensions.
    const Ref<test::TJournauxTemoin> journaux(::orv::Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
    // A destructor does the clean-up because an ASSERT leaves the test at once; the journal is
    // registered in a process-wide singleton and would otherwise stay there for the next tests.
    struct Retrait {
        test::TPipelineEssai& Pipeline;
        ~Retrait() {
            Pipeline.PerdreContexte = false;
            TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        }
    } retrait{*Banc.Pipeline};
    ASSERT_NO_FATAL_FAILURE(Loguer());
    // Set after the login, so the order below is the first one sent under it.
    Banc.Pipeline->PerdreContexte = true;
    TRequeteTemoinUtilisateurKx requete;
    requete.AvecReponse = true;
    Client->EnvoyerOrdreBrut(TRequeteTemoinUtilisateurKx::ClassType().NomClasse(),
                             EcrireRequeteOrdre(requete));
    ASSERT_TRUE(AttendreQue([&] { return !Client->ReponsesRecues.isEmpty(); }));
    EXPECT_EQ(Client->ReponsesRecues, QStringList{TOrdreDeclencherException::ClassType().NomClasse()});
    EXPECT_TRUE(Client->MessageDerniereException().contains(u"Appel sans contexte"_qs))
        << Client->MessageDerniereException().toStdString();
    EXPECT_EQ(TemoinUtilisateurKx().Executions, 0);
    // Journaled once, where it was raised.
    ASSERT_EQ(journaux->Evenements.size(), 1) << journaux->Evenements.join(u'\n').toStdString();
    EXPECT_TRUE(journaux->Evenements.first().contains(u"Appel sans contexte"_qs))
        << journaux->Evenements.first().toStdString();
}

TEST(KxServeurDonneesSansControleur, AClientConnectingWhileTheControllerLinkIsDownIsDisconnectedWithCause4) {
    // False starts the bench without its link to the controller; the server listens all the same,
    // which is why the client can reach it.
    TBancServeurDonnees banc(false);
    ASSERT_TRUE(banc.Pret());
    TClientEssai client(banc.Serveur->PortEcoute());
    // Opens the link directly rather than through Connecter(), since the outcome awaited is a
    // disconnection.
    client.Kx().OuvrirCommunications(cCommunicationTcp);
    ASSERT_TRUE(AttendreQue([&] { return client.Deconnecte; }));
    // Compares the whole list, so a second disconnection or another cause would fail as well.
    EXPECT_EQ(client.CausesDeconnexion, std::vector<uint8_t>{MDA_ArretFonctionServeur});
    EXPECT_EQ(client.Kx().IdentConnexion(), 0);
}

TEST(KxClientLienControleur, TheLinkToTheControllerDefaultsToPort49300OnTheLocalMachine) {
    AssurerApplication();
    TAutorisationOrdresLienServeur autorisation;
    TKxClient lien(nullptr, autorisation);
    // Only configures the link; no connection is opened, so the test needs neither a controller
    // nor a free port.
    lien.ConfigurerLienControleur();
    EXPECT_EQ(lien.CommunicationTcp()->PortServeur, u"49300"_qs);
    EXPECT_EQ(lien.CommunicationTcp()->AdresseServeur, u"127.0.0.1"_qs);
    EXPECT_EQ(lien.GenreProcess(), GP_Serveur);
    EXPECT_EQ(lien.GenreProduit(), 4);
    EXPECT_EQ(lien.VersionAttendue(), u"OV"_qs);
    EXPECT_EQ(lien.StatutLogin, DemandeInvite);
}

TEST_F(KxServeurDonnees, AnIdentificationAnswerWithoutAChallengeEndsTheLoginAsFailed) {
    // Accepted, yet no user: the answer carries no challenge to prove anything with.
    Banc.Controleur->ReponseIdentification = uint8_t(0);
    ASSERT_TRUE(Client->Connecter());
    const auto reponse = Client->Loguer(u"PERSONNE"_qs, u"x"_qs);
    ASSERT_TRUE(reponse.has_value());
    EXPECT_EQ(*reponse, std::make_pair(uint8_t(NonAutorise), uint8_t(MotDePasseIncorrect)));
    // The login must stop before the authentication step: the controller has no such call under
    // this client's number, so the refusal came from the data server.
    EXPECT_TRUE(Banc.Controleur->Appels
                    .filter(u"Authentification #"_qs + QString::number(ClientServeur().IdentConnexionServeur))
                    .isEmpty());
    EXPECT_FALSE(Client->Chiffre());
}

// The self-test orders, through the data server.
TEST_F(KxServeurDonnees, SelfTestOrdersAnswerWithTheirNumberOrTheirFailure) {
    Loguer();
    struct Cas {
        const char* Nom;
        bool Exception;
        uint32_t Temps;
    };
    for (const Cas& k :
         {Cas{"at once", false, 0}, Cas{"after a wait", false, 20}, Cas{"failing", true, 5000}}) {
        TPremierOrdre ordre(Client->Interlocuteur());
        // The number must still be 77 once the answer has been received, which shows that it made
        // the round trip.
        ordre.SetIdentificateur(77);
        ordre.SetGenererException(k.Exception);
        ordre.SetTempsExecutionServeur(k.Temps);
        if (k.Exception) {
            try {
                ordre.Executer(TComportementSynchrone::Classe(), 0);
                // Reached only if the order returned without throwing, which is itself the
                // failure.
                ADD_FAILURE() << k.Nom;
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), u"TTestEnvoiOrdresReseauAsynchroneEtSynchrone"_qs);
            }
        } else {
            ordre.Executer(TComportementSynchrone::Classe(), 0);
            EXPECT_EQ(ordre.Identificateur(), 77u) << k.Nom;
        }
    }

    // A reference to a shared counter that the answers bring down. It is set before the orders
    // leave, so reaching 0 means that both answers were handled.
    auto& attendues = TTestEnvoiOrdresReseauAsynchroneEtSynchrone::ReponsesAttendues();
    attendues = 2;
    TDeuxiemeOrdre deuxieme(Client->Interlocuteur());
    deuxieme.SetIdentificateur(2);
    TTroisiemeOrdre troisieme(Client->Interlocuteur());
    troisieme.SetIdentificateur(3);
    deuxieme.Executer(TComportementAsynchrone::Classe(), 0);
    troisieme.Executer(TComportementAsynchrone::Classe(), 0);
    ASSERT_TRUE(AttendreQue([&] { return attendues == 0; }));
    // The last line written names order 3, sent second: the asynchronous answers were handled in
    // the order of sending.
    EXPECT_EQ(TTestEnvoiOrdresReseauAsynchroneEtSynchrone::DerniereLigne(),
              u"Réception de la réponse de l'ordre n° 3 (TTroisiemeOrdre)"_qs);
}
