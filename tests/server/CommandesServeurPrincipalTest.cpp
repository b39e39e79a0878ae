// The administration window's commands without the window: their refusals and their menu
// states, driven through the main-window model against the controller's stand-in.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "messaging/MajLogiciel.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/ends/ClientBaseUtilisateur.h"
#include "peers/BancModeleServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/VueModeleEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

using C = TypeCommandeServeur;
// The bench is started under this name when a planning is to be served, and the title panel must
// give the same name back.
const QString PlanningCommandes = QStringLiteral("Planning d'essai");

// The bench with its commands, the planning in service and its base "loaded".
struct TBancCommandes {
    // With AServi false the bench starts under another name, and the tests then find the model
    // waiting for a planning to be selected instead of serving one. The operations set below
    // capture this, so the object must stay where it was built for as long as its commands can
    // run.
    explicit TBancCommandes(bool AServi = true) {
        b.Demarrer(false, AServi ? PlanningCommandes : QStringLiteral("DllConvBase"));
        Commandes = std::make_unique<TCommandesServeurPrincipal>(*b.Modele);
        // Notes whether a repair was asked for, then answers with Defauts, so a test chooses what
        // the verification finds and can read the order of the calls afterwards.
        Commandes->Operations.Verifier = [this](bool ACorriger) {
            Verifications << ACorriger;
            return Defauts;
        };
        Commandes->Operations.ServiceInstalle = [] { return false; };
        // The comma expression counts the installation and still reports success; a count of 0
        // after a command therefore proves that the installer was never reached.
        Commandes->Operations.InstallerService = [this] { return ++Installations, true; };
        // A path is on a network drive only if the test has put that exact path in Reseau.
        Commandes->Operations.SurLecteurReseau = [this](const QString& c) { return Reseau.contains(c); };
    }
    // Waits for the data server to be up. The tests assert the result first, because the states
    // and refusals they check depend on the planning really being in service.
    bool Servi() { return b.AttendreEtat(TEtatModele::ServeurActif); }
    // The server's users-base copy.
    static TBaseXiUtilisateurs& Utilisateurs() { return *GetBaseXiUtilisateurs(); }
    // Every planning gone from that copy, with the assignments that name them.
    static void OublierPlannings() {
        // The assignments go before the profiles they name. Both tables are cast to their common
        // base so that one loop can empty them.
        for (TXiClientServeur_* table : {static_cast<TXiClientServeur_*>(Utilisateurs().Affectations()),
                                         static_cast<TXiClientServeur_*>(Utilisateurs().ProfilsServeur())}) {
            // The numbers are copied first, so that no article is deleted from the table while its
            // own list of numbers is being walked.
            std::vector<uint32_t> numeros;
            for (uint32_t n : table->Numeros()) numeros.push_back(n);
            for (uint32_t n : numeros) table->SupprimerArticle(n);
        }
    }

    // Members are destroyed in reverse order, so the commands go before the bench whose model they
    // were built on.
    TBancModeleServeur b;
    MessagesSimplesTemoin Messages;
    std::unique_ptr<TCommandesServeurPrincipal> Commandes;
    // One entry per call of the verification: false for a plain check, true for a check that also
    // repairs.
    QList<bool> Verifications;
    bool Defauts = false;
    int Installations = 0;
    QStringList Reseau;
};

}  // namespace

// Each row breaks one precondition through its preparer, runs one command and compares the last
// message shown and its title. The last row breaks nothing: its text is the plain answer of a
// verification that found no defect.
TEST(CommandesServeurPrincipal, EachCommandRefusesWithItsTextAndRunsNothing) {
    struct Cas {
        const char* nom;
        std::function<void(TBancCommandes&)> preparer;
        C commande;
        const char* titre;
        const char* message;
    };
    const Cas cas[] = {
        {"opening a planning with no planning in the users base",
         [](TBancCommandes& t) {
             // The planning has to be closed first: the same command closes an open planning and
             // would never get as far as looking for one to open.
             t.b.Modele->FermerPlanning();
             t.OublierPlannings();
         },
         C::OuvrirFermerPlanning, "Aucun planning existant !",
         "Vous devez d'abord créer un planning dans l'onglet correspondant."},
        {"putting in service a planning the users base forgot",
         [](TBancCommandes& t) {
             // The data server is stopped first because the command is a switch: while the
             // planning is served it would stop the service instead of trying to publish.
             t.b.Modele->ServeurDonnees().FermerCommunications(0, 0, true);
             t.OublierPlannings();
         },
         C::MettreEnService, "", "Ce planning est inconnu, il est impossible de publier la base."},
        {"a service without an open base", [](TBancCommandes& t) { t.b.Chargee = false; },
         C::CreerServiceWindows, "Création du service système terminée",
         "Exécution comme service système impossible ! Vous devez ouvrir la base que vous souhaitez servir."},
        {"a service for a base on a network file system",
         [](TBancCommandes& t) { t.Reseau << t.b.Ouvertures.last(); }, C::CreerServiceWindows,
         "Création du service système impossible",
         "Exécution comme service système impossible ! Vous ne pouvez pas utiliser le service système si la "
         "base à servir est sur un lecteur réseau."},
        {"an administrative command once the window is locked and nobody logs in",
         [](TBancCommandes& t) { t.b.Modele->Verrouiller(true); }, C::VerifierBase, "Accès impossible !",
         "Vos droits sont insuffisants."},
        {"the verification finding nothing", [](TBancCommandes&) {}, C::VerifierBase, "",
         "Aucun défaut n'a été détecté !"},
    };
    // The bench is rebuilt for each row, so the messages, the network paths and the installation
    // count start empty every time.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TBancCommandes t;
        ASSERT_TRUE(t.Servi()) << t.b.Traces.join(u'\n').toStdString();
        c.preparer(t);
        t.Commandes->Executer(c.commande);
        // This has to stop the test when no message came, since last() may not be called on an
        // empty list.
        ASSERT_FALSE(t.Messages->Messages.isEmpty());
        EXPECT_EQ(t.Messages->Messages.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(t.Messages->Titres.last(), QString::fromUtf8(c.titre));
        EXPECT_EQ(t.Installations, 0);
    }
}

TEST(CommandesServeurPrincipal, TheVerificationOffersTheRepairOfWhatItFound) {
    // 7 simply stands for an answer other than MS_ReponseOui.
    for (const int reponse : {MS_ReponseOui, 7}) {
        TBancCommandes t;
        ASSERT_TRUE(t.Servi());
        t.Defauts = true;
        // The answer is set before the command runs, because the question is put during Executer.
        t.Messages->Reponse = reponse;
        t.Commandes->Executer(C::VerifierBase);
        EXPECT_EQ(t.Messages->Messages.last(),
                  QStringLiteral("Des défauts ont été détectés !\r\nVoulez-vous réparer la base ?"));
        // Accepting the repair leads to a second call with the correcting flag, hence false then
        // true; declining leaves the single check.
        const QList<bool> attendues =
            reponse == MS_ReponseOui ? QList<bool>{false, true} : QList<bool>{false};
        EXPECT_EQ(t.Verifications, attendues);
    }
}

TEST(CommandesServeurPrincipal, MenuStatesFollowThePlanningTheDataServerAndTheBase) {
    // P: a planning in service, nobody in exclusive mode; S: P and the data server stopped.
    struct Ligne {
        C commande;
        // The first two columns are read while the planning is served, actifArrete once the data
        // server is stopped, and the last one on a second bench that has no planning.
        bool visibleP, actifServi, actifArrete, visibleSansPlanning;
    };
    const Ligne lignes[] = {
        {C::OuvrirBase, true, false, true, false},
        {C::NouvelleBase, true, false, true, false},
        {C::ConvertirBase, true, false, true, false},
        {C::Enregistrer, true, false, true, false},
        {C::CreerCopieBase, true, false, false, false},
        {C::VerifierBase, true, true, true, false},
        {C::Quitter, true, true, true, true},
        {C::RechercherBase, true, false, false, false},
        {C::CreerServiceWindows, true, true, true, false},
    };
    {
        // The enclosing block ends this bench before the one without a planning is built, so the
        // two never exist together.
        TBancCommandes t;
        ASSERT_TRUE(t.Servi());
        // These three operations are not set by the bench. They choose and convert nothing, which
        // is enough here: the test reads menu states and executes no command.
        t.Commandes->Operations.ChoisirFichierBase = [] { return QString(); };
        t.Commandes->Operations.ConvertirUneBase = [] { return false; };
        t.Commandes->Operations.NouvelleBase = [] { return false; };
        for (const Ligne& l : lignes) {
            SCOPED_TRACE(TCommandesServeurPrincipal::Libelle(l.commande).toStdString());
            const TEtatCommande e = t.Commandes->Etat(l.commande);
            EXPECT_EQ(e.Visible, l.visibleP);
            // The copy and the search need what the bench does not give.
            EXPECT_EQ(e.Actif, l.actifServi);
        }
        // The three switch commands carry the label of what choosing them would do now, so each
        // one is checked again after the state it depends on has changed.
        EXPECT_EQ(t.Commandes->Etat(C::MettreEnService).Libelle,
                  QStringLiteral("Arrêter la mise en service"));
        EXPECT_EQ(t.Commandes->Etat(C::OuvrirFermerPlanning).Libelle,
                  QStringLiteral("Fermer le planning courant"));
        EXPECT_EQ(t.Commandes->Etat(C::ConnexionControleur).Libelle,
                  QStringLiteral("Arrêter la connexion au contrôleur"));

        // Only the data server stops; the planning stays open and the controller's link stays up.
        // The commands that change or replace the base become active, while the copy and the
        // search stay inactive.
        t.b.Modele->ServeurDonnees().FermerCommunications(0, 0, true);
        for (const Ligne& l : lignes) {
            SCOPED_TRACE(TCommandesServeurPrincipal::Libelle(l.commande).toStdString());
            EXPECT_EQ(t.Commandes->Etat(l.commande).Actif, l.actifArrete);
        }
        EXPECT_EQ(t.Commandes->Etat(C::MettreEnService).Libelle,
                  QStringLiteral("Mettre en service ce planning"));
        EXPECT_TRUE(t.Commandes->Etat(C::MettreEnService).Actif);
        // The users base is reached through the controller's link while it is up.
        EXPECT_EQ(ClientBaseUtilisateur::GetClient(), &t.b.Modele->LienControleur());
        // Without the controller nothing is put in service.
        t.b.Modele->LienControleur().FermerCommunications(0, 0, true);
        EXPECT_EQ(ClientBaseUtilisateur::GetClient(), nullptr);
        // The same item was active a moment ago with the data server already stopped, so the
        // closed link is the only cause of the change.
        EXPECT_FALSE(t.Commandes->Etat(C::MettreEnService).Actif);
        EXPECT_EQ(t.Commandes->Etat(C::ConnexionControleur).Libelle,
                  QStringLiteral("Relancer la connexion au contrôleur"));
    }
    TBancCommandes sansPlanning(false);
    ASSERT_TRUE(sansPlanning.b.AttendreEtat(TEtatModele::EnCoursDeSelectionDePlanning));
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(TCommandesServeurPrincipal::Libelle(l.commande).toStdString());
        // Of the listed commands only Quitter stays visible without a planning. Actif is not
        // checked here, as the table has no column for it.
        EXPECT_EQ(sansPlanning.Commandes->Etat(l.commande).Visible, l.visibleSansPlanning);
    }
    EXPECT_EQ(sansPlanning.Commandes->Etat(C::OuvrirFermerPlanning).Libelle,
              QStringLiteral("Ouvrir un planning"));
}

TEST(CommandesServeurPrincipal, TheTitlePanelSaysWhatIsServedAndTheScheduledWork) {
    TBancCommandes t;
    // Read before the wait for the service, so the panel must also answer while nothing is served
    // yet.
    const TAffichageServeur avant = t.Commandes->Affichage();
    EXPECT_FALSE(avant.TitreNoir);
    EXPECT_FALSE(avant.OngletsAdministration);
    ASSERT_TRUE(t.Servi());
    const TAffichageServeur a = t.Commandes->Affichage();
    EXPECT_EQ(a.Titre, QStringLiteral("Serveur Orvelane - Planning en service"));
    EXPECT_EQ(a.NomPlanning, PlanningCommandes);
    EXPECT_EQ(a.NomBase, QStringLiteral("Essai"));
    EXPECT_TRUE(a.TitreNoir);
    EXPECT_TRUE(a.OngletsAdministration);
    // No tasks block here: neither the backup nor the archive runs.
    EXPECT_EQ(a.Sauvegarde, QStringLiteral("Désactivée"));
    EXPECT_EQ(a.Archivage, QStringLiteral("Désactivé"));
    EXPECT_TRUE(a.Legende.endsWith(QStringLiteral(" connecté"))) << a.Legende.toStdString();

    // The title is followed down its three states, served, open and none, by stopping the data
    // server before closing the planning.
    t.b.Modele->ServeurDonnees().FermerCommunications(0, 0, true);
    EXPECT_EQ(t.Commandes->Affichage().Titre, QStringLiteral("Serveur Orvelane - Planning ouvert"));
    t.b.Modele->FermerPlanning();
    EXPECT_EQ(t.Commandes->Affichage().Titre, QStringLiteral("Serveur Orvelane - Aucun planning ouvert"));
    EXPECT_TRUE(t.Commandes->Affichage().NomBase.isEmpty());
}

TEST(CommandesServeurPrincipal, LockingForgetsTheUserUntilALoginUnlocks) {
    TBancCommandes t;
    ASSERT_TRUE(t.Servi());
    // Without a user at the start, the 0 expected after locking would prove nothing.
    ASSERT_NE(t.b.Modele->UtilisateurCourant(), 0u);
    // The same command locks an open window and, on a locked one, asks for a login; it is run
    // three times here: lock, refused login, accepted login.
    t.Commandes->Executer(C::Verrou);
    EXPECT_TRUE(t.b.Modele->Verrouille());
    EXPECT_EQ(t.b.Modele->UtilisateurCourant(), 0u);
    EXPECT_FALSE(t.Commandes->Affichage().Legende.endsWith(QStringLiteral(" connecté")));
    // Unlocking asks the login dialog; a refusal keeps the window locked.
    QList<uint8_t> modes;
    TVueModeleInstallee vue;
    vue->LoginAdministrateur = [&](uint8_t AMode, uint32_t) {
        // Returning user 0 means that nobody logged in. The mode is kept to show that the dialog
        // was asked exactly once, with mode 1.
        modes << AMode;
        return 0u;
    };
    t.Commandes->Executer(C::Verrou);
    EXPECT_EQ(modes, QList<uint8_t>{1});
    EXPECT_TRUE(t.b.Modele->Verrouille());
    // The supervisor the login dialog proved unlocks it.
    TypeLoginCrypte spr;
    // Users are looked up by the encrypted form of the login, so the plain text has to be
    // converted first.
    spr.DepuisChaine(QStringLiteral("SPR"));
    const uint32_t superviseur = t.Utilisateurs().Utilisateurs()->ChercherParLogin(spr);
    vue->LoginAdministrateur = [&](uint8_t, uint32_t) { return superviseur; };
    t.Commandes->Executer(C::Verrou);
    EXPECT_FALSE(t.b.Modele->Verrouille());
    // The current user is the one the dialog returned, not the one who was there before the lock.
    EXPECT_EQ(t.b.Modele->UtilisateurCourant(), superviseur);
}

// The same login can pass one kind of check and fail another: SPR passes both kinds tried, while
// the other user passes only when his record marks him as a potential administrator and neither
// the super user nor a planning is demanded.
TEST(CommandesServeurPrincipal, TheRightsCheckAsksForTheRightTheCommandNeeds) {
    // Who logs in at the window (through the login dialog), and what each kind of check
    // grants him: the super user only, an administrator of the planning, a potential one.
    struct Cas {
        const char16_t* login;
        bool adminPotentiel;
        // These two choose the right asked for; with both false, being a potential administrator
        // is enough.
        bool superUtilisateurSeul, planning;
        bool attendu;
    };
    const Cas cas[] = {
        {u"SPR", false, true, false, true},
        {u"SPR", false, false, true, true},
        {LoginModificationEssai, false, true, false, false},
        {LoginModificationEssai, false, false, true, false},  // a group without GA_Admin
        {LoginModificationEssai, false, false, false, false},
        {LoginModificationEssai, true, false, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.login).toStdString());
        TBancCommandes t;
        ASSERT_TRUE(t.Servi());
        // Locking makes the identity checked the one the login dialog gives, not that of whoever
        // was logged in when the bench started.
        t.b.Modele->Verrouiller(true);
        TypeLoginCrypte login;
        login.DepuisChaine(QString::fromUtf16(c.login));
        TXiUtilisateur& utilisateurs = *t.Utilisateurs().Utilisateurs();
        const uint32_t n = utilisateurs.ChercherParLogin(login);
        ASSERT_NE(n, 0u);
        TypeUtilisateur u;
        ASSERT_TRUE(utilisateurs.EssayerLireArticle(n, &u));
        // The flag is written in the users base before the check, which has only the user's number
        // from the dialog to go by.
        u.AdminPotentiel = c.adminPotentiel;
        utilisateurs.ModifierArticle(n, u);
        TVueModeleInstallee vue;
        vue->LoginAdministrateur = [n](uint8_t, uint32_t) { return n; };
        t.b.Modele->DemandeInteractive = true;
        // Identifier 0 stands for no planning, so the check then does not look for rights on one.
        EXPECT_EQ(t.b.Modele->VerifierLoginAdministrateur(
                      c.superUtilisateurSeul, c.planning ? t.b.Modele->IdentProfilServeurEnService() : 0,
                      false, true),
                  c.attendu);
        // A granted check also unlocks the window; a refused one leaves it locked and says why.
        EXPECT_EQ(t.b.Modele->Verrouille(), !c.attendu);
        if (!c.attendu) {
            EXPECT_EQ(t.Messages->Messages.last(), QStringLiteral("Vos droits sont insuffisants."));
        }
    }
}

// The automatic update's item says what choosing it does: switch off what is on, or on.
TEST(CommandesServeurPrincipal, TheAutomaticUpdateItemReadsAsTheSwitchStands) {
    // The switch is kept in the registry, so this has to be initialised before the first write; no
    // served planning is needed to read the label.
    InitialiserRegistre(TypeVersion({9, 3}, QStringLiteral("EssaiMenuMiseAJour")), 10);
    TBancCommandes t(false);
    for (const bool active : {true, false}) {
        // One bench serves both values: the label follows the switch at each reading and is not
        // fixed when the commands are built.
        EcrireMiseAJourAutomatique(active);
        EXPECT_EQ(t.Commandes->Etat(C::MiseAJourAutomatique).Libelle,
                  active ? QStringLiteral("Désactiver la mise à jour automatique")
                         : QStringLiteral("Activer la mise à jour automatique"));
    }
    LibererRegistre();
}
