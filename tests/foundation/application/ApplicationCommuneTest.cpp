/*
 * Exercises the service actions of the common application's command line, and the extensions,
 * events and result texts around it. The fixture points the service manager at a temporary folder,
 * registers a message handler that records what would be shown, then creates the application.
 * Tests set the process arguments, run the command line and look at the recorded messages and the
 * unit files. Folder, extensions and arguments are global, so TearDown resets them. An answer of 1
 * from TraiterLigneDeCommande means the program ends, after success as well as failure; Executer
 * tells the two apart by its status.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"

using namespace orv;
using platform::ServiceManager;

namespace {

// Records the messages it is asked to show.
class TGestionEnregistreuse : public TObjetInterfacable, public IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    explicit TGestionEnregistreuse(QStringList* journal) : TObjetInterfacable(true), m_journal(journal) {}
    // Logs kind/buttons:message, such as 3/8:Paramètre "Titre" manquant. The message is inserted
    // last, so a percent marker inside it is not replaced by a later arg.
    int AfficherMessageSimple(bool, const QString& message, const QString&, int genre, int boutons, QObject*,
                              bool, bool) override {
        m_journal->append(QString("%1/%2:%3").arg(genre).arg(boutons).arg(message));
        return MS_ReponseOK;
    }
    void AfficherMessageSimpleTemporise(const QString&, const QString&, int, int, int, bool) override {}
    bool EstDisponible() override { return false; }

private:
    // Not owned: it points at the fixture's messages, which must outlive the handler.
    QStringList* m_journal;
};

class TAppCommuneTest : public TApplicationCommuneKestrany {
    ORV_CLASSE(TAppCommuneTest, TApplicationCommuneKestrany)
public:
    QStringList affiches;
    // Keeps title and text in a list of their own, apart from the messages that go through the
    // handler stack.
    void AfficherMessage(const QString& titre, const QString& message) override {
        affiches.append(titre + "|" + message);
    }
};

// A process without the rights to manage services.
class TAppSansDroits : public TAppCommuneTest {
    ORV_CLASSE(TAppSansDroits, TAppCommuneTest)
protected:
    // A fixed answer makes the refusal testable whatever account runs the tests.
    bool PeutGererServices() const override { return false; }
};

class TModeCommitSuspendu : public TObjetInterfacable, public IModeCommit {
    ORV_INTERFACES(TObjetInterfacable, IModeCommit)
public:
    TModeCommitSuspendu() : TObjetInterfacable(true) {}
    // Answers true where the mode registered by Lancer answers false, so a test can tell which of
    // the two is in place.
    bool EstJournalSuspendu() override { return true; }
};

class ApplicationCommune : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is redirected first, before an application that could write units exists.
        ServiceManager::SetUnitFolder(unites.path());
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(
                Creer<TPileGestionMessageSimple>(Creer<TGestionEnregistreuse>(&messages))));
        app = Possede<TAppCommuneTest>(CreerApplication<TAppCommuneTest>());
    }
    void TearDown() override {
        // The application goes first, while the extensions it may use are still registered.
        app.reset();
        TSingletonDictionnaireExtensions::ViderExtensions();
        ServiceManager::SetUnitFolder({});
        TCmdLine::DefinirParametres({});
        ServiceNT().SetArgumentsLigneDeCommande({});
    }
    int Ligne(const QStringList& parametres) {
        // The first entry takes the place of the program path, and it is what an installed unit
        // starts.
        TCmdLine::DefinirParametres(QStringList{"/opt/orv/serveur"} + parametres);
        return app->TraiterLigneDeCommande();
    }
    // A missing unit gives an empty text, which is how the tests recognise an uninstalled service.
    QString Unite(const QString& nom) {
        QFile f(unites.path() + "/" + nom + ".service");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir unites;
    QStringList messages;
    Possede<TAppCommuneTest> app;
};

// Vérification holds A and B, and A holds A1. The second level lets a test tell depth-first order
// (A, A1, B) from level order (A, B, A1).
Ref<IResultat> Arbre() {
    Ref<IResultat> r = NouveauResultat<TErreur>(u"Vérification");
    Ref<IResultat> a = NouveauResultat<TErreur>(u"A");
    a->AjouterResultat(NouveauResultat<TErreur>(u"A1").get());
    r->AjouterResultat(a.get());
    r->AjouterResultat(NouveauResultat<TErreur>(u"B").get());
    return r;
}

}  // namespace

TEST_F(ApplicationCommune, CommandLineWithoutServiceActionGoesOnWithTheStart) {
    // The switch in lower case is not taken as an install request, which would have ended with 1
    // and a message about a missing value.
    EXPECT_EQ(Ligne({"-datadir", "/tmp/x", "-Identifiant", "X", "-installerservicent"}), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ApplicationCommune, MissingSwitchValueIsShownAndEndsTheProgram) {
    // The first missing value is the one reported: the third line lacks both Titre and Descriptif
    // but names Titre. The second line shows that a slash introduces a switch as well as a dash.
    const struct {
        QStringList ligne;
        const char* manquant;
    } cas[] = {
        {{"-DesinstallerServiceNT", "-Identifiant", "X"}, "NomApplication"},
        {{"/DesinstallerServiceNT", "-NomApplication", "N"}, "Identifiant"},
        {{"-InstallerServiceNT", "-Identifiant", "X", "-NomApplication", "N"}, "Titre"},
        {{"-InstallerServiceNT", "-Identifiant", "X", "-Titre", "T", "-NomApplication", "N"}, "Descriptif"},
        {{"-DesinstallerServicesNTKestrany", "-Identifiant", "X"}, "Critere"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne.join(' ').toStdString());
        messages.clear();
        EXPECT_EQ(Ligne(c.ligne), 1);
        EXPECT_EQ(messages, QStringList{QString("3/8:Paramètre \"%1\" manquant").arg(c.manquant)});
    }
    // Parameters are checked before a unit is written, so the folder is still empty.
    EXPECT_TRUE(QDir(unites.path()).isEmpty());
}

TEST_F(ApplicationCommune, InstallKeepsEveryOtherParameterAsOneArgumentOfTheService) {
    // A parameter holding quotes and a line break cannot add switches to the service.
    const QString piege = "c:\\b\" -evil \"\n-x";
    EXPECT_EQ(
        Ligne({"-InstallerServiceNT", "-Identifiant", "orv-test", "-Titre", "Serveur test", "-Descriptif",
               "Le serveur", "-Groupe", "G", "-NomApplication", "Serveur N", "/base", piege}),
        1);
    // The installer's own switches and their values are taken out. What remains goes to the
    // service as separate arguments and is not joined into the single parameter string, which
    // stays empty.
    EXPECT_EQ(ServiceNT().ArgumentsLigneDeCommande(), (QStringList{"/base", piege}));
    EXPECT_EQ(TApplicationKestrany::ParametresServiceNT(), "");
    EXPECT_EQ(TApplicationKestrany::GroupeServiceNT(), "G");
    EXPECT_EQ(messages,
              QStringList{"0/8:Au prochain démarrage de l'ordinateur Serveur N sera exécuté comme un "
                          "service système."});
    const QString unite = Unite("orv-test");
    EXPECT_TRUE(unite.contains("Description=Kestrany - Serveur test\n")) << unite.toStdString();
    // Arguments are quoted one by one: a backslash is doubled, a quote gets a backslash and the
    // line break becomes \x0a, so the awkward text stays one argument on one line. The switch -svc
    // is added at the end.
    EXPECT_TRUE(unite.contains(
        "ExecStart=\"/opt/orv/serveur\" \"/base\" \"c:\\\\b\\\" -evil \\\"\\x0a-x\" \"-svc\"\n"))
        << unite.toStdString();

    messages.clear();
    EXPECT_EQ(Ligne({"-DesinstallerServiceNT", "-Identifiant", "orv-test", "-NomApplication", "Serveur N"}),
              1);
    EXPECT_EQ(Unite("orv-test"), "");
    EXPECT_EQ(messages,
              QStringList{"0/8:Au prochain démarrage de l'ordinateur Serveur N ne sera plus exécuté "
                          "comme un service système."});
}

TEST_F(ApplicationCommune, UninstallAllReportsEachServiceMatchingTheCriterion) {
    for (const char* id : {"orv-a", "orv-b"}) {
        messages.clear();
        Ligne({"-InstallerServiceNT", "-Identifiant", id, "-Titre", QString("Serveur %1").arg(id),
               "-Descriptif", "D", "-NomApplication", "N"});
        ASSERT_FALSE(Unite(id).isEmpty());
    }
    messages.clear();
    EXPECT_EQ(Ligne({"-DesinstallerServicesNTKestrany", "-Critere", "orv-b"}), 1);
    EXPECT_EQ(Unite("orv-b"), "");
    EXPECT_FALSE(Unite("orv-a").isEmpty());
    // An assertion rather than an expectation, because messages[0] is read next and would be out
    // of range on an empty list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("0/8:Le service Kestrany - Serveur orv-b a été supprimé"))
        << messages[0].toStdString();
    // Nothing matches: nothing to report.
    messages.clear();
    app->DesinstallerServicesAvecRapport("inconnu");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ApplicationCommune, StartRegistersACommitModeUnlessOneIsThere) {
    // First cycle: Initialiser registers no commit mode, Lancer adds the default one and Finaliser
    // takes it away again.
    app->Initialiser();
    EXPECT_FALSE(ModeCommit());
    app->Lancer();
    ASSERT_TRUE(ModeCommit());
    EXPECT_FALSE(ModeCommit()->EstJournalSuspendu());
    app->Finaliser();
    EXPECT_FALSE(ModeCommit());

    // Second cycle on the same application: a mode registered beforehand is kept, as its answer of
    // true shows.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IModeCommit::IID, static_cast<IModeCommit*>(Creer<TModeCommitSuspendu>()));
    app->Initialiser();
    app->Lancer();
    EXPECT_TRUE(ModeCommit()->EstJournalSuspendu());
    app->Finaliser();
    EXPECT_EQ(app->NiveauInitialisation(), 0);
}

TEST_F(ApplicationCommune, ExtensionAccessorsAnswerNilOrRaiseForTheExclusiveMode) {
    Ref<IConsultationEtatModeExclusif> consultation;
    // Two ways to ask for the same absent extension: this one answers false, the next raises an
    // error naming the interface.
    EXPECT_FALSE(EssayerConsultationEtatModeExclusif(consultation));
    try {
        ConsultationEtatModeExclusif();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Erreur interne : Extension \"IConsultationEtatModeExclusif\" non trouvée");
    }
}

TEST_F(ApplicationCommune, CommonApplicationIsTheRegisteredOneOrAnInvalidCast) {
    {
        // An application of the base class can be registered, but it is not a common one, so the
        // accessor's cast fails.
        Possede<TApplicationKestrany> autre(CreerApplication<TApplicationKestrany>());
        autre->EnregistrerCommeInstance();
        EXPECT_THROW(ApplicationCommuneKestrany(), EInvalidCast);
        // Ownership is given up before Liberer, so that the registry and not this guard is left to
        // dispose of the object.
        autre.release();
        TInstanceApplicationKestrany::Liberer();
    }
    app->EnregistrerCommeInstance();
    EXPECT_EQ(&ApplicationCommuneKestrany(), app.get());
    app.reset();
    EXPECT_FALSE(TInstanceApplicationKestrany::Instance());
}

TEST_F(ApplicationCommune, ResultTextsListEverySubResultInOrder) {
    const Ref<IResultat> r = Arbre();
    // The root's text, a heading, then one line per sub-result with parents before children;
    // deeper levels are not indented.
    EXPECT_EQ(MessageAvecDetail(r.get()), "Vérification\n\nDétail :\n\nA\nA1\nB");
    EXPECT_EQ(MessageResultatComplet(r.get(), " / "), "Vérification / A / A1 / B");
    // Without sub-results neither the heading nor a separator is added.
    const Ref<IResultat> seul = NouveauResultat<TErreur>(u"Seul");
    EXPECT_EQ(MessageAvecDetail(seul.get()), "Seul");
    EXPECT_EQ(MessageResultatComplet(seul.get(), " / "), "Seul");
}

TEST_F(ApplicationCommune, VerificationErrorsAreShownWithTheirDetails) {
    Ref<IErreur> erreur = Supports<IErreur>(Arbre());
    // The application listens to its own event source, so broadcasting the error is enough to have
    // it shown through AfficherMessage.
    app->GestionnaireEvenements().Event<TErreurVerificationEvent>().Diffuser(erreur.get());
    EXPECT_EQ(app->affiches, QStringList{"Erreur Base de données|Vérification\n\nDétail :\n\nA\nA1\nB"});
}

TEST_F(ApplicationCommune, XmlSelfTestPassesAndMissingParameterRaises) {
    EXPECT_NO_THROW(app->VerifierServicesXML());
    // The first argument says whether the parameter is missing, so false passes quietly.
    EXPECT_NO_THROW(VerifierParametre(false, "X"));
    try {
        VerifierParametre(true, "Base");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Paramètre \"Base\" manquant");
    }
}

TEST_F(ApplicationCommune, WithoutTheRightsServiceActionsAreRefusedClearlyAndNothingIsWritten) {
    Possede<TAppSansDroits> sansDroits(CreerApplication<TAppSansDroits>());
    const QString refus =
        "3/8:L'installation et la suppression des services nécessitent les droits du superutilisateur (root) "
        ": "
        "relancez la commande avec ces droits.";
    // The line is complete, so the refusal cannot come from a missing parameter. It is set
    // directly because Ligne runs the fixture's application.
    TCmdLine::DefinirParametres({"/opt/orv/serveur", "-InstallerServiceNT", "-Identifiant", "orv-x", "-Titre",
                                 "T", "-Descriptif", "D", "-NomApplication", "N"});
    EXPECT_EQ(sansDroits->TraiterLigneDeCommande(), 1);
    sansDroits->InstallerServiceNT();
    sansDroits->DesinstallerServiceNT();
    sansDroits->DesinstallerServicesNTKestrany("orv");
    // One refusal from the command line and three from the direct calls, with the same text for
    // installing and uninstalling.
    EXPECT_EQ(messages, QStringList(4, refus));
    EXPECT_TRUE(QDir(unites.path()).isEmpty());
}

TEST_F(ApplicationCommune, ProcessStatusTellsAFailedServiceActionFromADoneOne) {
    TCmdLine::DefinirParametres({"/opt/orv/serveur", "-InstallerServiceNT", "-Identifiant", "orv-s", "-Titre",
                                 "T", "-Descriptif", "D", "-NomApplication", "N"});
    // The command line ends the program here too, but the status is 0 because the installation
    // succeeded.
    EXPECT_EQ(app->Executer(), 0);
    // Installing the same service again fails: the status says so.
    Possede<TAppCommuneTest> encore(CreerApplication<TAppCommuneTest>());
    EXPECT_EQ(encore->Executer(), 1);
    Possede<TAppCommuneTest> manquant(CreerApplication<TAppCommuneTest>());
    // The service exists but NomApplication is missing, which counts as a failed action and gives
    // status 1.
    TCmdLine::DefinirParametres({"/opt/orv/serveur", "-DesinstallerServiceNT", "-Identifiant", "orv-s"});
    EXPECT_EQ(manquant->Executer(), 1);
}
