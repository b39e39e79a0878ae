// The main window's start-up sequence against the controller's stand-in, in process on
// loopback: from the search to the planning in service, and each way it stops short.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <optional>

#include "basefiles/FichierNetBase.h"
#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MessageSimple.h"
#include "network/invocation/OrdresAutoTest.h"
#include "network/services/GestionModeExclusif.h"
#include "network/tcp/AdresseIP.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/BancModeleServeur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/ControleurEssai.h"
#include "placement/model/JournalOperationsCours.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/AutorisationEssai.h"
#include "support/BoucleEvenements.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ParametresBaseFactices.h"
#include "support/VueModeleEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

using TEtat = TModeleServeurPrincipal::TypeEtat;

// Given as the start-up parameter, this name makes the model open the planning by itself once it
// is logged in; a name the controller does not know stops it at the selection.
const QString PlanningEssai = QStringLiteral("Planning d'essai");

}  // namespace

// Runs the whole start-up twice, with a known address and with a discovery search, then checks
// what each side holds: the model's states and traces, the controller's record of the calls it
// heard, and the profile declared there. It ends by closing the planning, which has to undo the
// loading, the service and the timers.
TEST(ModeleServeurPrincipal, StepsFromTheControllerSearchToThePlanningInService) {
    struct Cas {
        const char* nom;
        bool recherche;
        QStringList etats;
    };
    const QStringList suite = {"EnCoursDeConnexion",
                               "ConnecteAuControleur",
                               "ConnexionPrete",
                               "LoginSaisi",
                               "EnCoursDeLogin",
                               "Logue",
                               "EnCoursDeSelectionDePlanning",
                               "PlanningSelectionne",
                               "BaseChargee",
                               "ServeurAActiver",
                               "EnCoursDActivation",
                               "ServeurActif"};
    // The two runs differ in their second state alone, ControleurTrouve or
    // EnRechercheDuControleur; the same twelve states follow. The lists hold the states entered,
    // so the initial SuspendreRecherche is not among them.
    for (const Cas& c :
         {Cas{"direct", false, QStringList{"DeconnecteDuControleur", "ControleurTrouve"} + suite},
          Cas{"discovery", true, QStringList{"DeconnecteDuControleur", "EnRechercheDuControleur"} + suite}}) {
        SCOPED_TRACE(c.nom);
        TBancModeleServeur b;
        b.Demarrer(c.recherche, PlanningEssai);
        ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
        EXPECT_EQ(b.Traces.first().toStdString(),
                  "Changement d'état SuspendreRecherche -> DeconnecteDuControleur");
        // Joined into one text, so that a failure prints both whole sequences side by side.
        EXPECT_EQ(b.Etats().join(u' ').toStdString(), c.etats.join(u' ').toStdString());
        // The login alone is traced, never the password.
        EXPECT_TRUE(b.Traces.contains(QStringLiteral("Login saisi : \"SPR\"")));
        // The controller heard the guest's pair with the supervisor behind, flag 0, and
        // granted modification on the supervisor's behalf.
        ASSERT_EQ(b.Controleur->Identifications.size(), 1u);
        EXPECT_EQ(b.Controleur->Identifications[0].Drapeau, 0);
        EXPECT_EQ(b.Controleur->Identifications[0].Login, QStringLiteral("INV"));
        EXPECT_EQ(b.Controleur->Identifications[0].LoginEtendu, QStringLiteral("SPR"));
        // The text ends with the identifier of our own link, which ties the granted decision to
        // this connection.
        EXPECT_TRUE(b.Controleur->Appels.contains(
            QStringLiteral("Decision 0,0 #%1").arg(b.Modele->LienControleur().IdentConnexion())));
        EXPECT_EQ(b.Ouvertures, QStringList{b.Dossier.filePath(QStringLiteral("Essai.orv"))});
        // Declared loaded and in service at the controller, the data server listening.
        const TypeProfilServeur p = b.ProfilControleur();
        EXPECT_TRUE(p.Charge);
        EXPECT_TRUE(p.EnService);
        EXPECT_TRUE(b.Modele->ServeurDonnees().TcpActif());
        EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), b.Controleur->IdentProfilEssai);
        // The users base came whole once logged in.
        EXPECT_GT(b.BaseServeur->GetBaseXi()->Utilisateurs()->ListeNumeros().size(), 2u);
        // Our host record: this program, version 10.0.5.3.
        TypeClientIP client;
        ASSERT_TRUE(b.Controleur->Serveur().CommunicationTcpServeur().ChercherClient(
            b.Modele->LienControleur().IdentConnexion(), client));
        EXPECT_EQ(TypeVersion(client.Version).EnChaine().toStdString(), "10.0.5.3");

        // What the data server tells its clients: the base served and this program's version.
        TypeEnvoiHostServeur host;
        // The listener is asked directly to fill the record it would send, so no client has to
        // connect for this check.
        b.Modele->ServeurDonnees().Ecouteur()->RemplirHost(b.Modele->ServeurDonnees(), host);
        EXPECT_EQ(host.NomFichier.TexteBorne().toStdString(), "Essai.orv");
        EXPECT_EQ(host.VersionBase.VersTypeVersion().EnChaine().toStdString(), "10.0.5.3");

        // The scheduled backup and archive are the model's, reached as the served base
        // reaches them after a read; closing the planning disarms both.
        test::TPersistanceParametresFactice persistance;
        // Both local objects are destroyed before the bench, which was declared earlier. The model
        // reaches them through the lambda set below, so that lambda is taken away and the
        // persistence detached before the end of the loop body.
        TParametresTaches taches;
        taches.SetPersistance(&persistance);
        // The due date is still to come, as is the archive's below, so the timers can be seen
        // armed rather than already run.
        taches.SetSauvegardeServeur({true, 4, QStringLiteral("Sauvegardes"), Now() + 1});
        TypeParametresArchivage archivage;
        archivage.ArchivageActif = true;
        archivage.DateProchainArchivage = Now() + 1;
        taches.SetArchivageServeur(archivage);
        b.Modele->Taches().Parametres = [&] { return &taches; };
        // Fetched from the extension dictionary and not from the model, because the served base
        // knows this interface only. Finding it there also proves that the model registered
        // itself.
        const Ref<IReplanificationSauvegardes> replanification =
            ExtensionEnregistree<IReplanificationSauvegardes>();
        ASSERT_TRUE(replanification);
        replanification->ReplanifierSauvegarde(true);
        replanification->ReplanifierArchivage(true);
        EXPECT_TRUE(b.Modele->Taches().TimerSauvegarde().Actif());
        EXPECT_TRUE(b.Modele->Taches().TimerArchivage().Actif());

        // Closing the planning stops the data server and declares it unloaded.
        EXPECT_TRUE(b.Modele->FermerPlanning());
        // Checked while Parametres is still set: the timers stop because the planning closed, not
        // because their settings went away.
        EXPECT_FALSE(b.Modele->Taches().TimerSauvegarde().Actif());
        EXPECT_FALSE(b.Modele->Taches().TimerArchivage().Actif());
        b.Modele->Taches().Parametres = nullptr;
        taches.SetPersistance(nullptr);
        EXPECT_FALSE(b.Modele->ServeurDonnees().Actif());
        EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), 0u);
        EXPECT_FALSE(b.ProfilControleur().Charge);
        EXPECT_FALSE(b.ProfilControleur().EnService);
    }
}

TEST(ModeleServeurPrincipal, EachRefusalStopsTheSequenceWithItsMessage) {
    struct Cas {
        const char* nom;
        std::function<void(TBancModeleServeur&)> preparer;
        QString parametre1;
        QString message;
        TEtat etatFinal;
    };
    const std::vector<Cas> cas = {
        {"controller 10.0.6",
         [](TBancModeleServeur& b) {
             b.Controleur->Version = TypeVersion({10, 0, 6, 0}, QStringLiteral("C"));
         },
         PlanningEssai, "Les versions de 10.0.5.3 et 10.0.6.0 sont incompatibles", TEtat::RechercheSuspendue},
        {"controller 10.1.0",
         [](TBancModeleServeur& b) {
             b.Controleur->Version = TypeVersion({10, 1, 0}, QStringLiteral("C"));
         },
         PlanningEssai, "sont incompatibles : veuillez vérifier vos installations.",
         TEtat::RechercheSuspendue},
        {"another data server",
         [](TBancModeleServeur& b) {
             b.Controleur->Version = TypeVersion({10, 0, 5, 3}, QStringLiteral("Serveur Orvelane"));
         },
         PlanningEssai, "Vous ne pouvez pas vous connecter à Serveur Orvelane", TEtat::RechercheSuspendue},
        {"supervisor logged in elsewhere: back to the ready connection, which tries again later",
         [](TBancModeleServeur& b) {
             b.Controleur->ReponseLogin = std::make_pair(uint8_t(NonAutorise), uint8_t(1));
         },
         PlanningEssai, "Le superviseur est déjà connecté sur un autre poste.", TEtat::ConnexionPrete},
        {"wrong password", [](TBancModeleServeur& b) { b.Controleur->ReponseAuthentification = 3; },
         PlanningEssai, "Échec lors de l'identification", TEtat::RechercheSuspendue},
        {"unknown login", [](TBancModeleServeur& b) { b.Controleur->ReponseIdentification = 4; },
         PlanningEssai, "Échec lors de l'identification", TEtat::RechercheSuspendue},
        {"unknown planning", [](TBancModeleServeur&) {}, QStringLiteral("Inconnu"),
         "Impossible de trouver le planning \"Inconnu\" !", TEtat::EnCoursDeSelectionDePlanning},
        {"inaccessible base files", [](TBancModeleServeur& b) { b.FichiersAccessibles = false; },
         PlanningEssai, "Les fichiers de la base sont inaccessibles !", TEtat::ServeurInactif},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TBancModeleServeur b;
        // Runs before Demarrer, so that the altered version or answer is in place when the model
        // first asks for it.
        c.preparer(b);
        b.Demarrer(false, c.parametre1);
        // The message is awaited first and the state after it, as the state may change only once
        // the message has been given. The expected texts are fragments of the traced lines.
        ASSERT_TRUE(b.AttendreTrace(c.message)) << b.Traces.join(u'\n').toStdString();
        EXPECT_TRUE(b.AttendreEtat(c.etatFinal)) << b.Traces.join(u'\n').toStdString();
        EXPECT_FALSE(b.Modele->ServeurDonnees().Actif());
    }
}

TEST(ModeleServeurPrincipal, OtherLoginAnswersGoBackToTheReadyConnection) {
    TBancModeleServeur b;
    b.Controleur->ReponseLogin = std::make_pair(uint8_t(NonAutorise), uint8_t(9));
    b.Demarrer(false, PlanningEssai);
    // ConnexionPrete is also passed on the way to the login, so the current state would prove
    // nothing. The check finds EnCoursDeLogin in the list of states entered and looks at the one
    // right after it; the size is tested first because the list may still end there.
    ASSERT_TRUE(AttendreQue([&] {
        const QStringList e = b.Etats();
        const qsizetype n = e.indexOf(QStringLiteral("EnCoursDeLogin"));
        return n >= 0 && e.size() > n + 1 && e[n + 1] == QStringLiteral("ConnexionPrete");
    })) << b.Traces.join(u'\n').toStdString();
    EXPECT_FALSE(b.Etats().contains(QStringLiteral("Logue")));
}

// Follows one model through several openings of the same planning: none at start, none for unknown
// identifiers, a failed one with nobody to ask, and at last one that a person accepts. The steps
// depend on each other, since each finds the planning as the one before left it.
TEST(ModeleServeurPrincipal, DllConvBaseOpensNoPlanningAndTheUserChoosesOne) {
    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("DllConvBase"));
    ASSERT_TRUE(b.AttendreEtat(TEtat::EnCoursDeSelectionDePlanning));
    // The parameter is not kept as a planning name, so nothing is left to open once the login has
    // succeeded.
    EXPECT_TRUE(b.Modele->NomPlanningADemarrer().isEmpty());
    // One more turn of the loop gives an unwanted opening the chance to show before the state is
    // looked at again.
    QCoreApplication::processEvents();
    EXPECT_EQ(b.Modele->Etat(), TEtat::EnCoursDeSelectionDePlanning);
    EXPECT_TRUE(b.Ouvertures.isEmpty());
    // Identifier 0 and unknown identifiers open nothing.
    EXPECT_FALSE(b.Modele->ChargerPlanning(0, false));
    EXPECT_FALSE(b.Modele->ChargerPlanning(987654, false));
    EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), 0u);
    // A base that cannot be opened, with nobody to answer the question (no handler, or the
    // one of a program without a screen): the planning stays closed and keeps its base at
    // the controller, so that the next start tries it again.
    b.BaseOuvrable = false;
    // Noted before the failed attempts, to be compared after each of them: a failure must not cost
    // the planning its base.
    const QString base = b.ProfilControleur().BaseAssociee;
    for (const bool nonInteractif : {false, true}) {
        SCOPED_TRACE(nonInteractif);
        // The first round runs with no handler at all. The second installs one that never has a
        // person behind it; both have to end with the same refusal.
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
        if (nonInteractif)
            TSingletonDictionnaireExtensions::AjouterExtension(
                IPileGestionMessageSimple::IID,
                static_cast<IPileGestionMessageSimple*>(
                    Creer<TPileGestionMessageSimple>(Creer<TGestionMessageSimpleNonInteractif>())));
        // Emptied so that the message looked for below comes from this round.
        b.Traces.clear();
        EXPECT_FALSE(b.Modele->ChargerPlanning(b.Controleur->IdentProfilEssai, false));
        // The controller's record is changed by a message sent to it, so the test waits for it
        // instead of reading at once.
        EXPECT_TRUE(AttendreQue([&] { return !b.ProfilControleur().Charge; }));
        EXPECT_EQ(b.ProfilControleur().BaseAssociee, base);
        EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), 0u);
        EXPECT_TRUE(b.Traces.join(u'\n').contains(u"la base lui reste associée"_qs))
            << b.Traces.join(u'\n').toStdString();
    }
    // A person who says yes opens the planning without its base, whose association goes.
    TVueModeleInstallee personne;
    personne.Vue->Reponse = TypeReponseVue::Oui;
    // The base still cannot be opened, yet the call succeeds: the yes loads the planning alone.
    // The price is checked next, as the association with the base disappears at the controller.
    EXPECT_TRUE(b.Modele->ChargerPlanning(b.Controleur->IdentProfilEssai, false));
    EXPECT_TRUE(AttendreQue([&] { return b.ProfilControleur().BaseAssociee.isEmpty(); }));
    EXPECT_TRUE(b.ProfilControleur().Charge);
    EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), b.Controleur->IdentProfilEssai);
    ASSERT_EQ(personne.Vue->Questions.size(), 1);
    EXPECT_TRUE(personne.Vue->Questions[0].startsWith(u"Chargement impossible de la base Essai.orv | "_qs))
        << personne.Vue->Questions[0].toStdString();
    EXPECT_TRUE(personne.Vue->Questions[0].contains(u"sera définitivement perdue"_qs));
}

// Asking for ServeurInactif without a link to the controller leads straight to RechercheSuspendue.
// The single trace line, which starts from DeconnecteDuControleur, shows that ServeurInactif is
// not entered on the way.
TEST(ModeleServeurPrincipal, AnInactiveServerWithoutTheControllerMeansTheSearchIsSuspended) {
    TBancModeleServeur b;
    b.Demarrer(false, PlanningEssai);
    // Called right after Demarrer with no turn of the loop between, so the model is still in its
    // first state and has no link yet.
    b.Modele->ChangerEtat(TEtat::ServeurInactif);
    EXPECT_EQ(b.Modele->Etat(), TEtat::RechercheSuspendue);
    EXPECT_EQ(b.Traces.last(),
              QStringLiteral("Changement d'état DeconnecteDuControleur -> RechercheSuspendue"));
    // A value outside the enumeration gets a placeholder and does not fail, so a trace can always
    // be written.
    EXPECT_EQ(TModeleServeurPrincipal::NomEtat(200), QStringLiteral("???"));
}

namespace {

// A loopback port nobody listens on: bound once by the system's choice, then released.
uint16_t PortSansEcoute() {
    // The port field stays 0, which lets the system choose a free one; getsockname then reads back
    // which it was. The socket never listens, and once it is closed a connection to that port is
    // refused at once, with no delay to wait for.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    ::close(s);
    return ntohs(a.sin_port);
}

}  // namespace

TEST(ModeleServeurPrincipal, AnUnreachableControllerIsSaidInWordsOnTheWindowAndInTheJournal) {
    TBancModeleServeur b;
    TParametresLienControleur p;
    p.RechercheUdp = false;
    p.Adresse = QStringLiteral("127.0.0.1");
    p.PortTcp = QString::number(PortSansEcoute());
    b.Modele = std::make_unique<TModeleServeurPrincipal>(b.Evenements, p, PlanningEssai, false,
                                                         [&](const QString& l) { b.Traces << l; });
    b.Modele->Installer();
    ASSERT_TRUE(b.AttendreTrace(u"Le serveur est introuvable (connexion refusée)."_qs))
        << b.Traces.join(u'\n').toStdString();
    EXPECT_EQ(b.Modele->RaisonDeconnexion(), u"connexion refusée"_qs);
    // The window's text is derived from the model by this object, so the wording on screen can be
    // checked without a window.
    TCommandesServeurPrincipal commandes(*b.Modele);
    EXPECT_EQ(commandes.Affichage().TexteEtat, u"Déconnecté : connexion refusée"_qs);
    const QString traces = b.Traces.join(u'\n');
    // The raw error number and the text with a doubled blank must not come back beside the wording
    // in plain words.
    EXPECT_FALSE(traces.contains(u"erreur n°"_qs)) << traces.toStdString();
    EXPECT_FALSE(traces.contains(u"du  réseau"_qs)) << traces.toStdString();
}

TEST(ModeleServeurPrincipal, SocketErrorsAreNamedInWords) {
    // An error without wording of its own keeps its number in the text, as 4242 does here, so that
    // it can still be looked up.
    const struct {
        int Code;
        const char16_t* Texte;
    } cas[] = {{platform::cSocketErreurConnexionRefusee, u"connexion refusée"},
               {platform::cSocketErreurDelaiDepasse, u"aucune réponse dans le délai"},
               {platform::cSocketErreurHoteInconnu, u"nom ou adresse inconnu"},
               {platform::cSocketErreurConnexionReinitialisee, u"connexion coupée"},
               {4242, u"erreur réseau inattendue (code 4242)"}};
    for (const auto& c : cas)
        EXPECT_EQ(TexteErreurSocketServeur(c.Code), QString::fromUtf16(c.Texte)) << c.Code;
}

namespace {

// A message box that stays open while the loop runs inside it, as a modal one does.
class TMessageModalEssai : public TObjetInterfacable, public virtual IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    TMessageModalEssai() : TObjetInterfacable(true) {}
    // Pendant runs before the answer is returned, that is, while the caller still considers its
    // message open. This is what lets a test turn the event loop inside the message.
    int AfficherMessageSimple(bool, const QString&, const QString&, int, int, QObject*, bool, bool) override {
        if (Pendant) Pendant();
        return MS_ReponseOK;
    }
    void AfficherMessageSimpleTemporise(const QString&, const QString&, int, int, int, bool) override {}
    bool EstDisponible() override { return false; }
    std::function<void()> Pendant;
};

}  // namespace

// A modal message runs its own event loop, in which the model's queued steps could be taken before
// the message is answered. The test turns the loop from inside the first message and checks that
// the requested state stays as it was; the step that follows comes only after the closing.
TEST(ModeleServeurPrincipal, NoStepIsTakenWhileAMessageIsShownAndTheNextFollowsItsClosing) {
    TBancModeleServeur b;
    auto* modal = Creer<TMessageModalEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        static_cast<IPileGestionMessageSimple*>(Creer<TPileGestionMessageSimple>(modal)));
    // Empty until the first message has been seen, which also lets the test tell "no message came"
    // from a wrong state.
    std::optional<TEtat> pendant;
    modal->Pendant = [&] {
        // Only the first message is observed. Without this guard a later one would ask for
        // SuspendreRecherche again and overwrite the state noted.
        if (pendant) return;
        // From SuspendreRecherche the model goes on to RechercheSuspendue by itself as soon as
        // steps are allowed, so staying here through 100 ms of events shows that they are held
        // back.
        b.Modele->ChangerEtat(TEtat::SuspendreRecherche);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pendant = b.Modele->Etat();
    };
    b.Demarrer(false, QStringLiteral("Inconnu"));
    ASSERT_TRUE(b.AttendreEtat(TEtat::RechercheSuspendue)) << b.Traces.join(u'\n').toStdString();
    ASSERT_TRUE(pendant.has_value());
    EXPECT_EQ(*pendant, TEtat::SuspendreRecherche);  // no step while the message was open
    // The count has to come back to zero, since it is what tells that no message is open any more.
    EXPECT_EQ(b.Modele->NombreMessagesOuverts(), 0);
    // The dictionary is shared by the whole process, so the modal handler must not outlive this
    // test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

TEST(ModeleServeurPrincipal, CredentialsForAnotherControllerAreNeverSent) {
    TBancModeleServeur b;
    // The last argument starts the model without a login, so that the one given next is the only
    // one it has.
    b.Demarrer(false, PlanningEssai, true);
    b.Modele->DefinirLoginSuperviseur(QStringLiteral("SPR"), QString::fromUtf16(MotDePasseSuperviseurEssai),
                                      QStringLiteral("10.9.9.9"));
    ASSERT_TRUE(b.AttendreEtat(TEtat::RechercheSuspendue)) << b.Traces.join(u'\n').toStdString();
    // Looks through each call the controller heard: a suspended search alone would not prove that
    // nothing had been sent beforehand.
    for (const QString& appel : b.Controleur->Appels)
        EXPECT_FALSE(appel.startsWith(QStringLiteral("Identification"))) << appel.toStdString();
    EXPECT_TRUE(b.Modele->ConnexionSuspendue());
}

// With no login at hand the model asks the view. An answer carries the sequence through to the
// server in service, and a refusal suspends the search.
TEST(ModeleServeurPrincipal, WithoutCredentialsTheIdentificationHookAnswersOrTheSearchStops) {
    for (bool repond : {true, false}) {
        SCOPED_TRACE(repond);
        TBancModeleServeur b;
        TVueModeleInstallee vue;
        b.Demarrer(false, PlanningEssai, true);
        // Can be set after Demarrer, because the model asks only once the event loop turns. The
        // login is padded with blanks and in lower case, as a person may type it, and still has to
        // be accepted. Returning false means that the person gave up, even though both fields are
        // filled.
        vue->Identification = [repond](QString& login, QString& motDePasse) {
            login = QStringLiteral(" spr ");
            motDePasse = QString::fromUtf16(MotDePasseSuperviseurEssai);
            return repond;
        };
        EXPECT_TRUE(b.AttendreEtat(repond ? TEtat::ServeurActif : TEtat::RechercheSuspendue))
            << b.Traces.join(u'\n').toStdString();
    }
}

TEST(ModeleServeurPrincipal, ANewerControllerSeenBeforeLoginWaitsForTheLoginToOfferTheUpdate) {
    TBancModeleServeur b;
    b.Controleur->Version = TypeVersion({10, 0, 5, 9}, QStringLiteral("C"));
    b.Demarrer(false, PlanningEssai);
    std::vector<TEtat> etats;
    // Returns false to decline the update, so the start-up goes on to ServeurActif. The state at
    // each call is kept, to check both the number of offers and their moment.
    b.Operations->SurMiseAJour = [&](const TypeVersion& AVersion) {
        EXPECT_EQ(AVersion, TypeVersion({10, 0, 5, 9}));
        etats.push_back(b.Modele->Etat());
        return false;
    };
    ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif));
    ASSERT_EQ(etats.size(), 1u) << "once, and only once the login succeeded";
    // Relies on the states being declared in the order of the sequence, so "Logue or later" is a
    // plain comparison.
    EXPECT_GE(etats[0], TEtat::Logue);
}

TEST(ModeleServeurPrincipal, TheAdministratorCheckNeedsAnAuthenticatedUser) {
    TBancModeleServeur b;
    // Started without a planning, so that the model rests in a logged-in state while both forms of
    // the check are tried.
    b.Demarrer(false, QStringLiteral("DllConvBase"));
    // A typed login the controller has not accepted yet proves nothing.
    EXPECT_FALSE(b.Modele->VerifierLoginAdministrateur(false, 0, false, true));
    EXPECT_FALSE(b.Modele->VerifierLoginAdministrateur(true, 0, false, true));
    ASSERT_TRUE(b.AttendreEtat(TEtat::EnCoursDeSelectionDePlanning));
    // The same call was refused before the login. Once the controller has authenticated the user
    // it passes, and so does the form that names the planning by its identifier.
    EXPECT_TRUE(b.Modele->VerifierLoginAdministrateur(true, 0, false, true));
    EXPECT_TRUE(b.Modele->VerifierLoginAdministrateur(false, b.Controleur->IdentProfilEssai, false, true));
}

TEST(ModeleServeurPrincipal, OrdersThatChangeTheBaseFollowTheExclusiveMode) {
    struct Cas {
        uint32_t attributs;
        bool exclusif, detenteur, autorise;
    };
    // An order without bit 1 passes even in the exclusive mode. With it, the order passes while
    // nobody holds the mode; once somebody does, 1 alone is refused to both sides, 1 | 8 passes
    // for the holder only, and 1 | 4 passes for the others but not for the holder.
    for (const Cas& c :
         {Cas{0, true, false, true}, Cas{4, true, false, true}, Cas{1, false, false, true},
          Cas{1, true, true, false}, Cas{1, true, false, false}, Cas{1 | 8, true, true, true},
          Cas{1 | 8, true, false, false}, Cas{1 | 4, true, false, true}, Cas{1 | 4, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.attributs << ' ' << c.exclusif << ' ' << c.detenteur);
        EXPECT_EQ(OrdreAutoriseModeExclusif(c.attributs, c.exclusif, c.detenteur), c.autorise);
    }
    TOrdreInvocationService requete;
    TOrdreIdentifiantConnexion commande;
    // A service call counts as a change that the holder may still make. The connection's own
    // command carries no attribute, so the exclusive mode does not hold it back.
    EXPECT_EQ(AttributsOrdreReseau(requete), cAttributOrdreModification | cAttributOrdreDetenteur);
    EXPECT_EQ(AttributsOrdreReseau(commande), 0u);
}

TEST(ModeleServeurPrincipal, TheStopQuestionNamesTheUsersAndEachKindOfPublication) {
    struct Cas {
        int n, p1, p2;
        QString texte;
    };
    const QString fin = u"Confirmez-vous l'arrêt de la mise en service ?"_qs;
    // No user and no publication give an empty text, so there is nothing to ask. One user is
    // written in words, more with their number. A publication is named and not counted: 2 in the
    // last case gives the same single line as 1 does above it.
    const Cas cas[] = {
        {0, 0, 0, QString()},
        {1, 0, 0, u"Un utilisateur est connecté au planning\r\n"_qs + fin},
        {3, 1, 0,
         u"3 utilisateurs sont connectés au planning\r\nLe planning est publié par Orvelane.net\r\n"_qs +
             fin},
        {2, 1, 1,
         u"2 utilisateurs sont connectés au planning\r\nLe planning est publié par Orvelane.net\r\n"
         u"Le planning est publié par le service web\r\n"_qs +
             fin},
        {0, 0, 2, u"Le planning est publié par le service web\r\n"_qs + fin},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.n << ' ' << c.p1 << ' ' << c.p2);
        EXPECT_EQ(QuestionArretServeur(c.n, c.p1, c.p2), c.texte);
    }
}

// The controller goes away while the planning is served, then comes back. The loss must not stop
// the data server, and the return has to declare the planning again without opening its base a
// second time.
TEST(ModeleServeurPrincipal, AfterLosingTheControllerTheServedPlanningIsDeclaredAgain) {
    TBancModeleServeur b;
    b.Demarrer(false, PlanningEssai);
    ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif));
    b.Controleur->Fermer(MDA_ArretFonctionServeur);
    ASSERT_TRUE(b.AttendreEtat(TEtat::RechercheSuspendue)) << b.Traces.join(u'\n').toStdString();
    EXPECT_TRUE(
        b.Traces.contains(QStringLiteral("Votre connexion a été interrompue par l'administrateur système.")));
    // The data server keeps serving; the planning is the one to open again.
    EXPECT_TRUE(b.Modele->ServeurDonnees().TcpActif());
    // The name is put back as the planning to start, which is how the next login finds the one to
    // declare.
    EXPECT_EQ(b.Modele->NomPlanningADemarrer(), PlanningEssai);

    // A suspended search forgets the login: the identification screen answers again.
    EXPECT_FALSE(b.Modele->LoginDejaSaisi());
    TVueModeleInstallee vue;
    vue->Identification = [](QString& login, QString& motDePasse) {
        login = QStringLiteral("SPR");
        motDePasse = QString::fromUtf16(MotDePasseSuperviseurEssai);
        return true;
    };
    b.Traces.clear();
    // The same method stops a live link or starts again from a suspended search; here it starts
    // again.
    b.Modele->ArreterOuRelancerConnexionControleur();
    // Both sides are awaited, as the local state may be reached before the controller's record
    // shows the planning in service.
    ASSERT_TRUE(AttendreQue([&] {
        return b.Modele->Etat() == TEtat::ServeurActif && b.ProfilControleur().EnService;
    })) << b.Traces.join(u'\n').toStdString();
    EXPECT_TRUE(b.ProfilControleur().Charge);
    EXPECT_EQ(b.Ouvertures.size(), 1);  // the base stayed loaded
    // The name has been used up by the declaration; were it kept, a later login would try to start
    // the planning again.
    EXPECT_TRUE(b.Modele->NomPlanningADemarrer().isEmpty());
}

TEST(ModeleServeurPrincipal, ClosingThePlanningAfterABareClientLeftDoesNotHang) {
    TBancModeleServeur b;
    b.Demarrer(false, PlanningEssai);
    ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
    {
        // This client connects without logging in and leaves at the end of the block, so the
        // planning is closed with a connection that never had a user behind it.
        TClientEssai client(b.Modele->ServeurDonnees().PortEcoute());
        ASSERT_TRUE(client.Connecter());
    }
    EXPECT_TRUE(b.Modele->FermerPlanning());
    EXPECT_FALSE(b.ProfilControleur().Charge);
}

// A client of the data server has to get an answer to its synchronous orders even when the link to
// the controller is gone. Both ways of losing the link are tried, each with an order served here
// and one meant for the controller.
TEST(ModeleServeurPrincipal, ALoggedInClientIsAnsweredAfterTheControllerLinkClosed) {
    DeclarerOrdresAutoTest();
    for (const bool parLeControleur : {true, false}) {
        SCOPED_TRACE(parLeControleur ? "closed by the controller" : "closed here");
        TBancModeleServeur b;
        b.Demarrer(false, PlanningEssai);
        ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
        TClientEssai client(b.Modele->ServeurDonnees().PortEcoute());
        ASSERT_TRUE(client.Connecter());
        const auto login = client.Loguer(QString::fromUtf16(LoginModificationEssai),
                                         QString::fromUtf16(MotDePasseModificationEssai));
        ASSERT_TRUE(login && login->second == LoginOk);
        if (parLeControleur)
            b.Controleur->Fermer(MDA_ArretFonctionServeur);
        else
            b.Modele->ArreterOuRelancerConnexionControleur();
        ASSERT_TRUE(b.AttendreEtat(TEtat::RechercheSuspendue)) << b.Traces.join(u'\n').toStdString();
        // Bounded, so that a lost answer fails here instead of hanging the run.
        client.Kx().DelaiAttenteSynchrone = 5000;
        struct Cas {
            const char* nom;
            int32_t interlocuteur;
        };
        // The second target is the one that can no longer be reached. Its order may well be
        // refused, but the refusal has to come back to the client.
        for (const Cas& c :
             {Cas{"served here", cInterlocuteurServeurDonneesEssai}, Cas{"for the controller", 2}}) {
            SCOPED_TRACE(c.nom);
            Ref<IInterlocuteur> vers = CreerInterlocuteurServeur(
                c.interlocuteur, {Ref<ICommuniquantReseau>(&client.Kx())}, nullptr, 0);
            TPremierOrdre ordre(vers.get());
            QString erreur;
            // An exception is accepted here, because a refusal is an answer too. What fails the
            // test is the text that says no reply came within the 5000 ms set above.
            try {
                ordre.Executer(TComportementSynchrone::Classe(), 0);
            } catch (const Exception& e) {
                erreur = e.Message();
            }
            EXPECT_FALSE(erreur.contains(QStringLiteral("pas de réponse"))) << erreur.toStdString();
        }
    }
}

// Two refusals that call for another try are checked with a long delay, to see that none comes
// early, then one with a short delay, to see that it does come.
TEST(ModeleServeurPrincipal, ARetryingLoginAnswerWaitsItsDelayBeforeTheNextAttempt) {
    for (const uint8_t reponse : {uint8_t(UtilisateurDejaLogue), uint8_t(9)}) {
        SCOPED_TRACE(int(reponse));
        TBancModeleServeur b;
        b.Controleur->ReponseLogin = std::make_pair(uint8_t(NonAutorise), reponse);
        b.Demarrer(false, PlanningEssai);
        // Set after Demarrer, which creates the model, and before the loop turns, so that it holds
        // from the first refusal. One minute is far beyond the 300 ms watched below.
        b.Modele->DelaiNouvelEssaiLogin = 60000;
        const auto logins = [&] {
            return std::count_if(b.Controleur->Appels.begin(), b.Controleur->Appels.end(),
                                 [](const QString& a) { return a.startsWith(QStringLiteral("Login")); });
        };
        // The state alone would also be true before the first attempt, so the count of logins
        // heard by the controller is awaited with it.
        ASSERT_TRUE(AttendreQue([&] { return logins() == 1 && b.Modele->Etat() == TEtat::ConnexionPrete; }))
            << b.Controleur->Appels.join(u'\n').toStdString();
        // Many turns of the loop: no second attempt before the delay.
        QElapsedTimer chrono;
        chrono.start();
        while (chrono.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(logins(), 1) << b.Controleur->Appels.join(u'\n').toStdString();
        EXPECT_EQ(b.Modele->Etat(), TEtat::ConnexionPrete);
    }
    // Once the delay is over the login is sent again.
    TBancModeleServeur b;
    b.Controleur->ReponseLogin = std::make_pair(uint8_t(NonAutorise), uint8_t(UtilisateurDejaLogue));
    b.Demarrer(false, PlanningEssai);
    b.Modele->DelaiNouvelEssaiLogin = 50;
    // At least two and not exactly two: with a delay of 50 ms more attempts may have gone out
    // between two looks.
    EXPECT_TRUE(AttendreQue([&] {
        return std::count_if(b.Controleur->Appels.begin(), b.Controleur->Appels.end(),
                             [](const QString& a) { return a.startsWith(QStringLiteral("Login")); }) >= 2;
    })) << b.Controleur->Appels.join(u'\n').toStdString();
}

// After a lost link the controller no longer knows the clients that stayed connected to the data
// server, so each needs a new number from it. The test counts those requests, and follows the
// calls that synchronise the administered users.
TEST(ModeleServeurPrincipal, BackWithTheControllerTheClientsAreNumberedAgainAndTheUsersSynchronised) {
    TBancModeleServeur b;
    QList<TypeVersion> synchronisations;
    b.Demarrer(false, PlanningEssai);
    b.Operations->SurSynchroniser = [&](const TypeVersion& v) { synchronisations << v; };
    // Gives the base file a version older than the program's, so that the synchronisation of the
    // Logue step can be told from one made with another version.
    b.Operations->SurVersionLue = [] { return TypeVersion({10, 0, 4, 2}, QString()); };
    ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
    TClientEssai client(b.Modele->ServeurDonnees().PortEcoute());
    ASSERT_TRUE(client.Connecter());
    const auto numerotations = [&] {
        return std::count_if(b.Controleur->Appels.begin(), b.Controleur->Appels.end(),
                             [](const QString& a) { return a.startsWith(QStringLiteral("IdentConnexion")); });
    };
    // The one client connected has been numbered once; the second request awaited below is
    // therefore for this same client, which never left.
    ASSERT_EQ(numerotations(), 1);

    b.Controleur->Fermer(MDA_ArretFonctionServeur);
    ASSERT_TRUE(b.AttendreEtat(TEtat::RechercheSuspendue));
    // A suspended search has forgotten the login, so it is given again before the link is started.
    b.Modele->DefinirLoginSuperviseur(QStringLiteral("SPR"), QString::fromUtf16(MotDePasseSuperviseurEssai));
    b.Modele->ArreterOuRelancerConnexionControleur();
    ASSERT_TRUE(AttendreQue([&] { return b.Modele->Etat() == TEtat::ServeurActif && numerotations() == 2; }))
        << b.Controleur->Appels.join(u'\n').toStdString();
    // The Logue step gives the version the base file was written by.
    EXPECT_TRUE(synchronisations.contains(TypeVersion({10, 0, 4, 2}, QString())));

    // A change of the users base at the controller reaches the administered users.
    synchronisations.clear();
    // Inverting the field makes a real change whatever its value was. Writing a fixed value could
    // leave the record as it is and cause no notice.
    b.Controleur->AppliquerChangements([&](TChangementsBaseUtilisateursEssai& c) {
        c.Modifier(*c.Base.ProfilsServeur(), b.Controleur->ProfilEssai,
                   [](TypeProfilServeur& p) { p.Iconifier = !p.Iconifier; });
    });
    EXPECT_TRUE(AttendreQue([&] { return !synchronisations.isEmpty(); }));
}

namespace {

// Notes each exclusive-mode entry with the login of the user it runs for.
class TJournalModeExclusifModeleEssai : public TObjetInterfacable,
                                        public virtual IJournalisationOperationCours {
    ORV_INTERFACES(TObjetInterfacable, IJournalisationOperationCours)
public:
    TJournalModeExclusifModeleEssai() : TObjetInterfacable(true) {}
    std::unique_ptr<TListeFichiers> ListerFichiersJournaux() override { return {}; }
    void JournaliserOperation(TypeOperationUtilisateur, uint8_t, uint32_t) override {}
    void JournaliserIntitule(const QString&, uint8_t, uint32_t) override {}
    void SupprimerJournauxInutiles() override {}
    void JournaliserModeExclusif(bool AEntree, bool AEnregistrement, const QString& ALogin) override {
        // Kept as "entry saved login": "1 0 X" is X taking the mode and "0 1 X" is X leaving it
        // with changes saved.
        Entrees << QStringLiteral("%1 %2 %3").arg(int(AEntree)).arg(int(AEnregistrement)).arg(ALogin);
    }
    void OuvrirJournalDuJour() override {}
    void FermerJournal() override {}

    QStringList Entrees;
};

}  // namespace

TEST(ModeleServeurPrincipal, TheExclusiveModeIsJournaledUnderTheLoginOfTheClientThatTookAndLeftIt) {
    // This reference keeps the journal alive after the extension is removed, so that its entries
    // can still be read at the end.
    Ref<TJournalModeExclusifModeleEssai> journal = Creer<TJournalModeExclusifModeleEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IJournalisationOperationCours::IID, static_cast<IJournalisationOperationCours*>(journal.get()));
    {
        TBancModeleServeur b;
        b.Demarrer(false, PlanningEssai);
        ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
        // The server's notices would reach this process's own state of the mode: noted only.
        test::TAutorisationParFonction notices([](TOrdreReseau&) { return false; });
        TClientEssai client(b.Modele->ServeurDonnees().PortEcoute());
        client.Kx().DefinirAutorisation(notices);
        ASSERT_TRUE(client.Connecter());
        const auto login = client.Loguer(QString::fromUtf16(LoginModificationEssai),
                                         QString::fromUtf16(MotDePasseModificationEssai));
        ASSERT_TRUE(login && login->second == LoginOk);
        client.Kx().DelaiAttenteSynchrone = 5000;
        TDemanderModeExclusif demande(client.Interlocuteur());
        demande.Executer(TComportementSynchrone::Classe(), 0);
        ASSERT_TRUE(demande.Accepte);
        TLibererModeExclusif liberation(client.Interlocuteur());
        // Says that the changes are kept, which is where the second figure of the "0 1" entry
        // comes from.
        liberation.ModificationsValidees = true;
        liberation.Executer(TComportementSynchrone::Classe(), 0);
        ASSERT_TRUE(liberation.Accepte);
    }
    // Done after the block above, so that the bench is already gone and no model calls a journal
    // that has been withdrawn.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournalisationOperationCours::IID);
    const QString modif = QString::fromUtf16(LoginModificationEssai);
    EXPECT_EQ(journal->Entrees, (QStringList{u"1 0 "_qs + modif, u"0 1 "_qs + modif}));
}

namespace {

const QString QuestionPosteDistant =
    u"Problème au chargement du planning | Le nom du poste ou l'adresse IP associés à ce planning ne "
    u"correspondent pas au poste local. Voulez-vous remplacer le poste associé et continuer le chargement "
    u"du planning ?"_qs;

// The test planning's profile at the controller, changed before the server reads it.
void ModifierProfilEssai(TBancModeleServeur& b, const std::function<void(TypeProfilServeur&)>& AChangement) {
    // Reads the whole record, lets the caller change it and writes it back, so the fields not
    // touched keep their values. It has to run before Demarrer for the server to see the change
    // from its first reading.
    TXiProfilServeur& profils = *b.Controleur->Base().ProfilsServeur();
    TypeProfilServeur p;
    // In a helper a failed ASSERT leaves only the helper: the test is marked as failed but goes on
    // with an unchanged profile.
    ASSERT_TRUE(profils.EssayerLireArticle(b.Controleur->ProfilEssai, &p));
    AChangement(p);
    profils.ModifierArticle(b.Controleur->ProfilEssai, &p);
}

}  // namespace

// The planning named at start-up but bound to another computer: the question goes through
// the view; nobody there (a service) or a person saying no leaves it unloaded and its host as
// it was, a yes takes it over and serves it.
TEST(ModeleServeurPrincipal, AStartUpPlanningOfAnotherComputerIsTakenOverOnlyWhenSomeoneSaysSo) {
    // The empty value stands for nobody there. It differs from Non in having no view installed,
    // yet both have to leave the planning and its host untouched.
    for (const std::optional<TypeReponseVue> reponse :
         {std::optional<TypeReponseVue>(), std::optional(TypeReponseVue::Non),
          std::optional(TypeReponseVue::Oui)}) {
        SCOPED_TRACE(!reponse ? "nobody" : *reponse == TypeReponseVue::Oui ? "yes" : "no");
        TBancModeleServeur b;
        ModifierProfilEssai(b, [](TypeProfilServeur& p) { p.PosteHote = u"poste-distant"_qs; });
        // An optional, so that the view is installed only for the rounds in which a person
        // answers.
        std::optional<TVueModeleInstallee> personne;
        if (reponse) {
            personne.emplace();
            personne->Vue->Reponse = *reponse;
        }
        // The last argument runs the model as a service, which goes with having nobody to ask.
        b.Demarrer(false, PlanningEssai, false, !reponse);
        // An empty optional is not equal to any value, so the round with nobody there takes the
        // refusal path below along with Non.
        if (reponse == TypeReponseVue::Oui) {
            ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
            EXPECT_EQ(personne->Vue->Questions, QStringList{QuestionPosteDistant});
            // Saying yes rewrites the host to this computer, so the question does not come back at
            // the next start.
            EXPECT_EQ(b.ProfilControleur().PosteHote, NomMachineLocale());
            EXPECT_TRUE(b.ProfilControleur().Charge);
            // While it joined the controller the person saw why the window waited.
            EXPECT_TRUE(personne->Vue->Attentes.contains(u"Connexion au Contrôleur Orvelane en cours ..."_qs))
                << personne->Vue->Attentes.join(u'\n').toStdString();
            continue;
        }
        ASSERT_TRUE(b.AttendreTrace(u"Impossible de charger le planning \"Planning d'essai\" !"_qs))
            << b.Traces.join(u'\n').toStdString();
        // The question and its answer are in the trace, whoever answered.
        EXPECT_TRUE(
            b.Traces.contains(QString(QuestionPosteDistant).replace(u" | "_qs, u" : "_qs) + u" -> Non"_qs))
            << b.Traces.join(u'\n').toStdString();
        // With nobody there no view exists to have recorded a question; the trace above is then
        // its only mark.
        if (personne) EXPECT_EQ(personne->Vue->Questions, QStringList{QuestionPosteDistant});
        EXPECT_TRUE(b.Ouvertures.isEmpty());
        EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), 0u);
        EXPECT_EQ(b.ProfilControleur().PosteHote, u"poste-distant"_qs);
        EXPECT_FALSE(b.ProfilControleur().Charge);
    }
}

// A service may not serve a base on a network file system.
TEST(ModeleServeurPrincipal, AServiceRefusesABaseOnANetworkFileSystem) {
    TBancModeleServeur b;
    b.Demarrer(false, PlanningEssai, false, true);
    // Answers that any path is on a network drive, so the refusal depends on neither the real disk
    // nor the base's location. It can be set after Demarrer because no step is taken before the
    // loop turns.
    b.Operations->LecteurReseau = [](const QString&) { return true; };
    ASSERT_TRUE(
        b.AttendreTrace(u"Un service système a été créé pour ce planning. Il est donc impossible de "
                        u"servir une base qui est sur un lecteur réseau."_qs))
        << b.Traces.join(u'\n').toStdString();
    // The refusal has to come before the base is opened, not after.
    EXPECT_TRUE(b.Ouvertures.isEmpty());
}

// A planning chosen by a person: what is held elsewhere or here is refused with its message,
// another computer's planning is asked about, and one in service is left only on a yes.
TEST(ModeleServeurPrincipal, OpeningAChosenPlanningRefusesWhatIsHeldAndAsksTheRest) {
    // Each case gives the profile as the controller holds it, the person's answer, and then
    // exactly which questions and messages should appear. The "free" case answers Non on purpose:
    // it opens all the same, which shows that nothing was asked.
    struct Cas {
        const char* nom;
        std::function<void(TypeProfilServeur&)> profil;
        TypeReponseVue reponse;
        QStringList questions, messages;
        bool ouvert;
    };
    const Cas cas[] = {
        {"held by another server",
         [](TypeProfilServeur& p) { p.Charge = true; },
         TypeReponseVue::Oui,
         {},
         {u"Chargement impossible ! | Ce planning est déjà ouvert par un autre serveur."_qs},
         false},
        {"another computer's, kept",
         [](TypeProfilServeur& p) { p.PosteHote = u"poste-distant"_qs; },
         TypeReponseVue::Non,
         {QuestionPosteDistant},
         {},
         false},
        {"another computer's, taken over",
         [](TypeProfilServeur& p) { p.PosteHote = u"poste-distant"_qs; },
         TypeReponseVue::Oui,
         {QuestionPosteDistant},
         {},
         true},
        {"free", [](TypeProfilServeur&) {}, TypeReponseVue::Non, {}, {}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TBancModeleServeur b;
        ModifierProfilEssai(b, c.profil);
        TVueModeleInstallee personne;
        personne.Vue->Reponse = c.reponse;
        // Starts with no planning named, so that the opening under test is the one called
        // explicitly below.
        b.Demarrer(false, QStringLiteral("DllConvBase"));
        ASSERT_TRUE(b.AttendreEtat(TEtat::EnCoursDeSelectionDePlanning))
            << b.Traces.join(u'\n').toStdString();
        EXPECT_EQ(b.Modele->OuvrirPlanning(b.Controleur->IdentProfilEssai, false), c.ouvert);
        EXPECT_EQ(personne.Vue->Questions, c.questions);
        EXPECT_EQ(personne.Vue->Messages, c.messages);
        EXPECT_EQ(b.Modele->IdentProfilServeurEnService(), c.ouvert ? b.Controleur->IdentProfilEssai : 0u);
        if (c.ouvert) {
            // Opening binds the planning to this computer, even where no host question was asked;
            // the controller's record follows a moment later.
            EXPECT_TRUE(AttendreQue([&] { return b.ProfilControleur().PosteHote == NomMachineLocale(); }));
            // Open here already: refused with the way to give it another base.
            personne.Vue->Messages.clear();
            // The planning is now held by this very server, so the same call is refused with a
            // message of its own, not the one for another server.
            EXPECT_FALSE(b.Modele->OuvrirPlanning(b.Controleur->IdentProfilEssai, false));
            ASSERT_EQ(personne.Vue->Messages.size(), 1);
            EXPECT_TRUE(personne.Vue->Messages[0].startsWith(
                u"Chargement impossible ! | Ce planning est déjà ouvert par ce serveur.\r\nSi vous souhaitez"_qs));
        }
    }
}

// The bench has one planning only, so a second is added at the controller before the start. A no
// has to leave the first in service as it was; a yes closes it and puts the second in its place.
TEST(ModeleServeurPrincipal, AnotherPlanningReplacesTheOneInServiceOnlyOnAYes) {
    for (const TypeReponseVue reponse : {TypeReponseVue::Non, TypeReponseVue::Oui}) {
        SCOPED_TRACE(reponse == TypeReponseVue::Oui ? "yes" : "no");
        TBancModeleServeur b;
        // A second planning, the supervisor administering it as he does the first.
        TBaseXiUtilisateurs& base = b.Controleur->Base();
        TypeProfilServeur second;
        base.ProfilsServeur()->InitialiserArticle(&second);
        second.Nom = u"Second planning"_qs;
        second.PortTcpEcoute = u"49999"_qs;  // never listened on: the second planning has no base
        const uint32_t n = base.ProfilsServeur()->AjouterArticle(second);
        TypeLoginCrypte spr;
        spr.DepuisChaine(u"SPR"_qs);
        const uint32_t superviseur = base.Utilisateurs()->ChercherParLogin(spr);
        TypeGroupeUtilisateurs groupe;
        // The supervisor's group on the first planning is looked up and reused for the second.
        // Without an assignment to it he would not administer that planning, and the opening could
        // be refused for want of rights.
        const uint32_t g =
            base.Affectations()->LireGroupeUtilisateur(superviseur, b.Controleur->ProfilEssai, groupe);
        ASSERT_NE(g, 0u);
        TypeAffectationUtilisateur a;
        base.Affectations()->InitialiserArticle(&a);
        a.NumeroUtilisateur = superviseur;
        a.NumeroProfilServeur = n;
        a.NumeroGroupeUtilisateurs = g;
        base.Affectations()->AjouterArticle(a);
        // Two different keys: the assignment above refers to the profile by its record number,
        // while OuvrirPlanning takes the identifier.
        const uint32_t identSecond = base.ProfilsServeur()->IdentParNumero(n);

        TVueModeleInstallee personne;
        personne.Vue->Reponse = reponse;
        b.Demarrer(false, PlanningEssai);
        ASSERT_TRUE(b.AttendreEtat(TEtat::ServeurActif)) << b.Traces.join(u'\n').toStdString();
        const bool ouvert = b.Modele->OuvrirPlanning(identSecond, false);
        EXPECT_EQ(ouvert, reponse == TypeReponseVue::Oui);
        EXPECT_EQ(
            personne.Vue->Questions,
            QStringList{u"Chargement d'un planning | Pour charger un autre planning, Orvelane va quitter le "
                        u"planning en cours. Voulez-vous continuer ?"_qs});
        EXPECT_EQ(b.Modele->IdentProfilServeurEnService(),
                  ouvert ? identSecond : b.Controleur->IdentProfilEssai);
        // The first planning is the one read here: still loaded after a no, unloaded after a yes.
        EXPECT_EQ(b.ProfilControleur().Charge, !ouvert);
    }
}

// Data the controller's end cannot read: not a controller this program joins.
TEST(ModeleServeurPrincipal, UnreadableDataFromTheControllerSuspendsTheSearch) {
    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("DllConvBase"));
    ASSERT_TRUE(b.AttendreEtat(TEtat::EnCoursDeSelectionDePlanning));
    TCommunicationTcp* tcp = b.Modele->LienControleur().CommunicationTcp();
    ASSERT_TRUE(tcp && tcp->EcouteurIp());
    // Calls the listener's handler directly, as the network layer would on data it cannot decode,
    // so no malformed message has to be built and sent. The model has to suspend the search even
    // though it is already logged in.
    tcp->EcouteurIp()->OnMauvaisFormatEchangeDonnees(*tcp, sockaddr_in{}, QString(), u"essai"_qs);
    EXPECT_TRUE(b.AttendreEtat(TEtat::RechercheSuspendue)) << b.Traces.join(u'\n').toStdString();
    EXPECT_TRUE(b.Traces.join(u'\n').contains(
        u"Connexion impossible : Le contrôleur choisi n'est pas compatible avec un "_qs))
        << b.Traces.join(u'\n').toStdString();
}
