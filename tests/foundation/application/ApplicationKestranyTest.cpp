/*
 * Runs a whole application inside the test process and checks the order of its steps, its
 * services, its messages and its handling of exceptions. TAppTest writes a word to a journal as
 * the steps run; services and event handlers write to the same journal, so one string comparison
 * checks the sequence. Work for the running loop is planted through surLancer, and a call to
 * Terminer is what ends a loop that started normally. Message handlers write to a separate string.
 * Extensions and services are global, so TearDown clears them before freeing the application.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <thread>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/ServicesApplication.h"
#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "support/Isolation.h"

using namespace orv;
using orv::test::VariableEnvironnement;

// Lets gtest print the text when a comparison fails. It is found through QString's own namespace,
// the global one, so it must stay outside the unnamed namespace below.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Records what it is asked to show, and answers a fixed button.
class TGestionEnregistreuseKestrany : public TObjetInterfacable, public IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    TGestionEnregistreuseKestrany(QString* journal, int reponse)
        : TObjetInterfacable(true), m_journal(journal), m_reponse(reponse) {}
    // Logs the show flag, text, kind and buttons, as in msg(1,mauvais,3,8);, then gives the fixed
    // answer whatever the buttons are.
    int AfficherMessageSimple(bool afficher, const QString& message, const QString&, int genre, int boutons,
                              QObject*, bool, bool) override {
        *m_journal += QString("msg(%1,%2,%3,%4);").arg(afficher).arg(message).arg(genre).arg(boutons);
        return m_reponse;
    }
    void AfficherMessageSimpleTemporise(const QString& message, const QString&, int delaiMs, int, int,
                                        bool) override {
        *m_journal += QString("tempo(%1,%2);").arg(message).arg(delaiMs);
    }
    bool EstDisponible() override { return true; }

private:
    QString* m_journal;
    int m_reponse;
};

class TAppTest : public TApplicationKestrany {
    ORV_CLASSE(TAppTest, TApplicationKestrany)
public:
    explicit TAppTest(QString* journal) : m_journal(journal) {}
    // Zero lets Executer go on; another value stops it right after the command line.
    int reponseLigne = 0;
    std::function<void()> surLancer;

    int TraiterLigneDeCommande() override {
        *m_journal += "ligne;";
        return reponseLigne;
    }
    void Initialiser() override {
        *m_journal += "init;";
        TApplicationKestrany::Initialiser();
    }
    // The base Lancer is not called: the test's own step runs in its place and may throw to
    // imitate a failed start.
    void Lancer() override {
        *m_journal += "lancer;";
        if (surLancer) surLancer();
    }
    void BoucleMessages() override {
        *m_journal += "boucle;";
        TApplicationKestrany::BoucleMessages();
    }
    void Finaliser() override {
        *m_journal += "fin;";
        TApplicationKestrany::Finaliser();
    }
    // Reached through the closing event, which the base Finaliser sends when the initialisation
    // level is back to 0.
    void Fermeture() { *m_journal += "fermeture;"; }
    void PremierMessage(TApplicationKestrany*) { *m_journal += "premier;"; }

private:
    QString* m_journal;
};

// A service that writes its name to the journal and may run a step of its own.
class TServiceJournal : public TServiceKestrany {
public:
    TServiceJournal(QString nom, QString* journal, std::function<void()> action = {})
        : TServiceKestrany(std::move(nom), nullptr), m_journal(journal), m_action(std::move(action)) {}

protected:
    void Traiter(Ref<IErreur>&) override {
        *m_journal += GetNom() + ";";
        if (m_action) m_action();
    }

private:
    QString* m_journal;
    std::function<void()> m_action;
};

class ApplicationKestrany : public ::testing::Test {
protected:
    void SetUp() override {
        app = CreerPossede<TAppTest>(&journal);
        app->GestionnaireEvenements().Event<TNotifFermetureApplication>().Add(
            {app.get(), &TAppTest::Fermeture});
        app->SurPremierMessage().Add({app.get(), &TAppTest::PremierMessage});
    }
    // One test also calls this by hand between its cases, so it has to leave things ready for a
    // new SetUp.
    void TearDown() override {
        TSingletonDictionnaireExtensions::ViderExtensions();
        TServicesApplication::Finaliser();
        app.reset();
    }
    // Kept out of SetUp because some tests need to run without a message stack.
    void EnregistrerPile() {
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(Creer<TPileGestionMessageSimple>(
                Creer<TGestionEnregistreuseKestrany>(&messages, MS_ReponseOui))));
    }
    // Ends the loop from inside it, after `ms`.
    void TerminerApres(int ms) {
        // The timer fires from the event loop, so even with 0 ms Terminer is called while the loop
        // runs. It needs the Qt application as context, and the tests therefore call it from
        // surLancer.
        QTimer::singleShot(ms, QCoreApplication::instance(), [this] { app->Terminer(); });
    }

    QString journal, messages;
    Possede<TAppTest> app;
};

}  // namespace

TEST_F(ApplicationKestrany, RunsEveryStepInOrderUntilTerminated) {
    app->surLancer = [this] { TerminerApres(0); };
    EXPECT_EQ(app->Executer(), 0);
    // The first message arrives inside the loop, hence premier after boucle; fermeture is written
    // from within Finaliser, after its own fin.
    EXPECT_EQ(journal, "ligne;init;lancer;boucle;premier;fin;fermeture;");
    EXPECT_EQ(app->NiveauInitialisation(), 0);
}

TEST_F(ApplicationKestrany, NonZeroCommandLineAnswerSkipsEverythingElse) {
    app->reponseLigne = 1;
    // The status is 0 although the command line answered 1, and Finaliser is not run because
    // nothing was initialised.
    EXPECT_EQ(app->Executer(), 0);
    EXPECT_EQ(journal, "ligne;");
}

TEST_F(ApplicationKestrany, FailedStartIsShownThenEndsThroughLoopAndFinaliser) {
    struct Cas {
        const char* nom;
        std::function<void()> lever;
        const char* journal;
        const char* messages;
    };
    // What Lancer throws, then the steps and messages expected. After an Exception the loop is
    // entered but ends before a first message, so premier is missing; an empty message and EAbort
    // show nothing. The thrown int is not an Exception and skips the loop, yet Finaliser still
    // runs.
    const Cas cas[] = {
        {"error", [] { throw EConvertError(QString("mauvais")); }, "ligne;init;lancer;boucle;fin;fermeture;",
         "msg(1,mauvais,3,8);"},
        {"empty message", [] { throw Exception(QString()); }, "ligne;init;lancer;boucle;fin;fermeture;", ""},
        {"abort", [] { throw EAbort(QString("silencieux")); }, "ligne;init;lancer;boucle;fin;fermeture;", ""},
        {"not an exception", [] { throw 42; }, "ligne;init;lancer;fin;fermeture;", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new application for each case. The two strings belong to the fixture and survive
        // SetUp, so they are cleared by hand.
        TearDown();
        SetUp();
        journal.clear();
        messages.clear();
        EnregistrerPile();
        app->surLancer = c.lever;
        EXPECT_NE(app->Executer(), 0);  // a failed start must be visible to the service manager
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(ApplicationKestrany, NestedInitialiserOnlyCountsAndFinaliserMatchesIt) {
    // The level goes 1, 2, 1, 0, and the closing event is sent once, by the last Finaliser.
    app->Initialiser();
    app->Initialiser();
    EXPECT_EQ(app->NiveauInitialisation(), 2);
    app->Finaliser();
    EXPECT_EQ(journal, "init;init;fin;");  // no closing event at level 2
    app->Finaliser();
    EXPECT_EQ(journal, "init;init;fin;fin;fermeture;");
    EXPECT_EQ(app->NiveauInitialisation(), 0);
}

TEST_F(ApplicationKestrany, CurrentApplicationIsTheFirstRegistered) {
    // Starts from an empty registry, whatever was registered before.
    TInstanceApplicationKestrany::Liberer();
    try {
        ApplicationCourante();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Kestrany : Application non initialisée"));
    }
    app->EnregistrerCommeInstance();
    QString autre;
    auto second = CreerPossede<TAppTest>(&autre);
    second->EnregistrerCommeInstance();
    EXPECT_EQ(&ApplicationCourante(), app.get());
    app.reset();  // freeing the registered object unregisters it
    // Null and not second: an application that came too late to be registered does not take the
    // place of the first.
    EXPECT_EQ(TInstanceApplicationKestrany::Instance(), nullptr);
}

TEST_F(ApplicationKestrany, IdleServicesRunBeforeBlockingByPriorityAndOnceAfterTheLoop) {
    // Held outside the lambda, because the loop uses the services and the test reads them after
    // Executer.
    std::vector<Possede<TServiceJournal>> services;
    app->surLancer = [&] {
        auto ajouter = [&](const char* nom, TypeGenreService g, TypePriorite p) {
            services.push_back(CreerPossede<TServiceJournal>(QString(nom), &journal));
            TServicesApplication::Ajouter(services.back().get(), g, p, true);
        };
        // Added in another order than they must run in: default services come before idle ones,
        // and priority decides within a kind, giving d1, d3, i1, i2.
        ajouter("d3", S_Defaut, PS_3);
        ajouter("d1", S_Defaut, PS_1);
        ajouter("i2", S_OnIdle, PS_2);
        ajouter("i1", S_OnIdle, PS_1);
        TerminerApres(30);  // the loop has to block at least once
    };
    EXPECT_EQ(app->Executer(), 0);
    // Start and end are compared separately because the number of passes during the 30 ms is not
    // fixed. The four services run before the first message, and the default ones again between
    // the loop and fin.
    EXPECT_TRUE(journal.startsWith("ligne;init;lancer;boucle;d1;d3;i1;i2;")) << journal.toStdString();
    EXPECT_TRUE(journal.endsWith("d1;d3;fin;fermeture;")) << journal.toStdString();
    for (auto& s : services) EXPECT_FALSE(s->GetServiceActif());
}

TEST_F(ApplicationKestrany, ErrorsInTheLoopAreReportedAndTheLoopGoesOn) {
    EnregistrerPile();
    Possede<TServiceJournal> panne;
    int passages = 0;
    // Keeps Terminer from being called twice, as a default service is served once more after the
    // loop has ended.
    bool fin = false;
    app->surLancer = [&] {
        panne = CreerPossede<TServiceJournal>(QString("panne"), &journal, [&] {
            if (++passages == 1) throw Exception(QString("service en panne"));
            // Served again after its failure: once the timer's failure is in too, the loop ends.
            if (!fin && messages.contains("minuterie en panne")) {
                fin = true;
                app->Terminer();
            }
        });
        TServicesApplication::Ajouter(panne.get(), S_Defaut, PS_1, true);
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [] { throw Exception(QString("minuterie en panne")); });
        TerminerApres(10'000);  // a bound, should the service never run again
    };
    // Unlike a failed start, errors inside the loop leave the status at 0.
    EXPECT_EQ(app->Executer(), 0);
    EXPECT_TRUE(messages.contains("msg(1,service en panne,3,8);")) << messages.toStdString();
    EXPECT_TRUE(messages.contains("msg(1,minuterie en panne,3,8);")) << messages.toStdString();
    EXPECT_GT(passages, 1);  // the failed service was not left marked busy
    EXPECT_FALSE(panne->EnCours());
}

TEST_F(ApplicationKestrany, PostedEventsAndTimersAreServedOnTheMainThread) {
    bool minuterieSurPrincipal = false, evenementSurPrincipal = false;
    app->surLancer = [&] {
        QTimer::singleShot(5, QCoreApplication::instance(),
                           [&] { minuterieSurPrincipal = EstThreadPrincipal(); });
        // The thread is joined before the loop starts, so its call waits in the queue until the
        // loop serves it. A blocking connection would deadlock here, with the main thread waiting
        // in join.
        std::thread([&] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { evenementSurPrincipal = EstThreadPrincipal(); },
                Qt::QueuedConnection);
        }).join();
        TerminerApres(20);
    };
    EXPECT_EQ(app->Executer(), 0);
    EXPECT_TRUE(minuterieSurPrincipal);
    EXPECT_TRUE(evenementSurPrincipal);
}

TEST_F(ApplicationKestrany, SimpleMessagesGoToTheTopHandlerOnTheMainThreadOnly) {
    // With no stack registered, the question gets a default answer.
    EXPECT_EQ(MessageSimple(true, "sans pile", "", MS_Question, MS_BoutonsOuiNon), MS_ReponseOui);
    EnregistrerPile();
    QString haut;
    Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple();
    ASSERT_TRUE(pile);
    // The stack answers false although the one handler it was created with answers true.
    EXPECT_FALSE(pile->EstDisponible());
    // The answer 7 tells this handler from the bottom one, which answers MS_ReponseOui.
    pile->Empiler(Creer<TGestionEnregistreuseKestrany>(&haut, 7));
    EXPECT_EQ(MessageSimple(true, "q", "", MS_Question, MS_BoutonsOuiNon), 7);
    MessageSimpleTemporise("t", "", 5000, MS_Information, MS_BoutonsOK);
    EXPECT_EQ(haut, "msg(1,q,1,3);tempo(t,5000);");
    pile->Depiler();
    // After Depiler the bottom handler is asked again, and the show flag of false is passed on to
    // it.
    EXPECT_EQ(MessageSimple(false, "r", "", MS_Information, MS_BoutonsOK), MS_ReponseOui);
    EXPECT_EQ(messages, "msg(0,r,0,8);");

    // Both variables start with values other than those expected, so the checks show that the
    // thread really set them.
    int reponse = 0;
    bool pileVue = true;
    std::thread([&] {
        reponse = MessageSimple(true, "fond", "", MS_Question, MS_BoutonsOuiNon);
        pileVue = bool(PileGestionMessageSimple());
    }).join();
    EXPECT_EQ(reponse, MS_ReponseOui);
    EXPECT_FALSE(pileVue);
    // Unchanged: the call from the other thread was answered without reaching a handler.
    EXPECT_EQ(messages, "msg(0,r,0,8);");

    pile->Depiler();
    // A stack without handlers still answers, with MS_ReponseOui even though the buttons are
    // MS_BoutonsOK.
    EXPECT_EQ(pile->AfficherMessageSimple(true, "vide", "", MS_Erreur, MS_BoutonsOK, nullptr, false, false),
              MS_ReponseOui);
}

TEST(GestionMessageSimpleNonInteractif, AnswersDefaultsWithoutWaiting) {
    Ref<IGestionMessageSimple> g = Creer<TGestionMessageSimpleNonInteractif>();
    // Plain numbers fix the values callers get: 6 for the yes/no question and 1 for the OK boxes,
    // whether to be shown or not.
    EXPECT_EQ(g->AfficherMessageSimple(true, "question", "titre", MS_Question, MS_BoutonsOuiNon, nullptr,
                                       false, false),
              6);
    EXPECT_EQ(g->AfficherMessageSimple(true, "erreur", "", MS_Erreur, MS_BoutonsOK, nullptr, false, true), 1);
    EXPECT_EQ(g->AfficherMessageSimple(false, "cache", "", 4, MS_BoutonsOK, nullptr, false, false), 1);
    g->AfficherMessageSimpleTemporise("temporise", "", 5000, MS_Information, MS_BoutonsOK, false);
}

TEST_F(ApplicationKestrany, FoldersAreMadeUnderTheDataAndTemporaryFolders) {
    QTemporaryDir donnees, temp;
    // The variables are set before the folders are asked for, so that these are made under the
    // temporary roots.
    VariableEnvironnement xdg("XDG_DATA_HOME", donnees.path().toUtf8());
    VariableEnvironnement tmp("TMPDIR", temp.path().toUtf8());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID, static_cast<IInformationApplication*>(
                                          Creer<TInformationApplication>(TypeVersion({7, 2}, "x"), "Appli")));
    // Program name, major version (7 of 7.2) and class name form the folder:
    // /Kestrany/test_foundation_application-7-TAppTest/ under both roots.
    const QString attendu = "/Kestrany/" + app->NomProgramme + "-7-TAppTest/";
    EXPECT_EQ(app->GetRepertoireDonnees(), donnees.path() + attendu);
    EXPECT_EQ(app->GetRepertoireTemporaire(), temp.path() + attendu);
    // Asking for a path also creates the folder, since both roots started out empty.
    EXPECT_TRUE(QDir(donnees.path() + attendu).exists());
    EXPECT_TRUE(QDir(temp.path() + attendu).exists());
    // Checked on its own, because the expected paths are built from NomProgramme and would match
    // with another name too.
    EXPECT_EQ(app->NomProgramme, "test_foundation_application");
    EXPECT_EQ(InformationApplication()->NomProduitGenre(), "Appli");
}

TEST_F(ApplicationKestrany, AssertionHandlerIsInstalledWhileTheApplicationRuns) {
    // Kept to check that Executer puts back the handler that was in place before it.
    const TProcAssertion avant = ProcAssertion();
    TProcAssertion pendant = nullptr;
    bool boiteMontree = false;
    EnregistrerPile();
    app->surLancer = [&] {
        pendant = ProcAssertion();
        // A dialog box of the assertion code reaches the message handlers.
        boiteMontree = MessageBoxBoutons("Assertion", "texte", boite::MB_OK) == MS_ReponseOui;
        TerminerApres(0);
    };
    EXPECT_EQ(app->Executer(), 0);
    EXPECT_EQ(pendant, &GestionnaireAssertion);
    EXPECT_TRUE(boiteMontree);
    // The box arrives with kind 0 and buttons 8, the values of MS_Information and MS_BoutonsOK;
    // its title is not logged.
    EXPECT_TRUE(messages.contains("msg(1,texte,0,8)")) << messages.toStdString();
    EXPECT_EQ(ProcAssertion(), avant);
}
