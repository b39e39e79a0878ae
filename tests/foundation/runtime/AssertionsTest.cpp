/*
 * Follows failed assertions and requirements through the standard procedure, which raises, and
 * through the installed handler, whose mode chooses between raising, breaking into a debugger and
 * showing a dialog. The fixture replaces the dialog with a hook that records each box and takes
 * its answer from a queue, so a test states its answers first and then checks the boxes.
 * Assertions are identified by file and line, which is why the helpers sit outside the tests and
 * their lines are kept in constants. One test runs its assertions in a traced child.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "support/SousTraceur.h"

using namespace orv;

namespace {

struct Boite {
    QString titre, texte;
    uint32_t flags;
    TypeNomsBoutons boutons;
};

// Installs the handler with a box hook that records each box and answers from a script.
class AssertionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler must be in place and in dialog mode for a failure to reach the hook; the
        // default mode raises instead.
        InstallerGestionnaireAssertion();
        OptionsLibrairies.assertions.asm_int_3 = cAssertDialogue;
        DefinirAfficheurBoiteMessage(
            [this](const QString& t, const QString& x, uint32_t f, const TypeNomsBoutons* b) {
                boites.push_back({t, x, f, b ? *b : TypeNomsBoutons{}});
                // An exhausted script answers "continue", so a test without answers sees one box
                // and the assertion returns.
                if (reponses.empty()) return boite::IDNO;
                const int32_t r = reponses.front();
                reponses.pop_front();
                return r;
            });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the fixture is destroyed. The
        // default options are copied back because they are global.
        DefinirAfficheurBoiteMessage({});
        OptionsLibrairies = OptionsLibrairiesDefaut;
        RetirerGestionnaireAssertion();
    }
    std::vector<Boite> boites;
    std::deque<int32_t> reponses;
};

// An assertion is known by where it fails in the code: kept out of line, each of these is one
// assertion however many tests call it (an inlined copy would be another).
// clang-format off
const int kLigneVerifier = __LINE__ + 1;  // the line of the assertion in Verifier
[[gnu::noinline]] void Verifier(bool condition, const char* message) { ORV_ASSERT_MSG(condition, message); }
// clang-format on
[[gnu::noinline]] void VerifierAutre(bool condition) {
    // A second place of failure, used to show that silencing one assertion leaves another active.
    ORV_ASSERT_MSG(condition, "autre");
}
// clang-format off
const int kLigneExiger = __LINE__ + 1;
void Exiger(int valeur) { ORV_REQUIRE(valeur > 0); }
// clang-format on

}  // namespace

TEST(Assertions, StandardFailureRaisesWithFileAndLine) {
    ASSERT_EQ(ProcAssertion(), &EchecAssertionStandard);
    try {
        Verifier(false, "");
        FAIL();
    } catch (const EAssertionFailed& e) {
        // An empty message falls back to the standard text, followed by the file and line. The
        // constant is __LINE__ + 1, so nothing may be inserted between its definition and
        // Verifier.
        EXPECT_EQ(e.Message(),
                  QString("Échec de l'assertion (%1, ligne %2)").arg(__FILE__).arg(kLigneVerifier));
    }
    EXPECT_NO_THROW(Verifier(true, "x"));
    EXPECT_THROW(Verifier(false, "x"), EAssertionFailed);
}

TEST_F(AssertionsTest, InstallationIsOnceAndRemovalPutsTheStandardBack) {
    EXPECT_EQ(ProcAssertion(), &GestionnaireAssertion);
    // SetUp has already installed the handler. Saving the current procedure again would make the
    // removal below restore the handler itself instead of the standard procedure.
    InstallerGestionnaireAssertion();  // a second installation must not remember itself
    RetirerGestionnaireAssertion();
    EXPECT_EQ(ProcAssertion(), &EchecAssertionStandard);
    // Puts back the state that TearDown expects to undo.
    InstallerGestionnaireAssertion();
}

TEST_F(AssertionsTest, ModeSelectsTheBehaviour) {
    OptionsLibrairies.assertions.asm_int_3 = cAssertStd;
    EXPECT_THROW(Verifier(false, "x"), EAssertionFailed);
    // With no debugger attached there is nothing to break into, so the assertion returns silently;
    // so does the mode value 7 tried next.
    OptionsLibrairies.assertions.asm_int_3 = cAssertAsmInt3;
    EXPECT_NO_THROW(Verifier(false, "x"));
    OptionsLibrairies.assertions.asm_int_3 = TypeOptionAssert(7);
    EXPECT_NO_THROW(Verifier(false, "x"));
    EXPECT_TRUE(boites.empty());
}

TEST_F(AssertionsTest, DialogShowsTheMessageAndTheLocation) {
    Verifier(false, "compte négatif");
    ASSERT_EQ(boites.size(), 1u);
    // The dialog shows the bare file name, whereas the standard exception and the confirmation box
    // carry __FILE__ in full.
    const QString emplacement = QString("AssertionsTest.cpp (ligne %1)").arg(kLigneVerifier);
    EXPECT_EQ(boites[0].titre, QString("Assertion non valide : compte négatif"));
    EXPECT_EQ(boites[0].texte, "compte négatif\r\n\r\n" + emplacement);
    EXPECT_EQ(boites[0].flags, boite::MB_YESNOCANCEL | boite::MB_ICONSTOP | boite::MB_TASKMODAL);
    // Button names are stored at the button's identifier minus one.
    EXPECT_EQ(boites[0].boutons.Nom[boite::IDYES - 1], QString("Arrêter (INT3)"));
    EXPECT_EQ(boites[0].boutons.Nom[boite::IDNO - 1], QString("Continuer"));
    EXPECT_EQ(boites[0].boutons.Nom[boite::IDCANCEL - 1], QString("Tjs ignorer"));

    boites.clear();
    // A message of blanks counts as none: the location moves into the title and the text says that
    // there is no message.
    Verifier(false, "  ");
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].titre, "Assertion non valide : " + emplacement);
    EXPECT_EQ(boites[0].texte, "(Aucun message)\r\n\r\n" + emplacement);

    boites.clear();
    Verifier(false, "");  // the standard text is a title of its own
    EXPECT_EQ(boites[0].titre, QString("Échec de l'assertion"));
    // The list is not cleared between these two calls, so this box is at index 1. The spelling
    // without the accent is also recognised as the standard text and gets no prefix.
    Verifier(false, "Echec de l'assertion");
    EXPECT_EQ(boites[1].titre, QString("Echec de l'assertion"));
}

TEST_F(AssertionsTest, AlwaysIgnoreSilencesThatAssertionUntilRemoval) {
    // Ignore opens the confirmation, No returns to the first box, Ignore opens the confirmation
    // again and Yes accepts it: four answers, four boxes.
    reponses = {boite::IDCANCEL, boite::IDNO, boite::IDCANCEL, boite::IDYES};
    Verifier(false, "x");
    ASSERT_EQ(boites.size(), 4u);  // first box, refused confirmation, first box, confirmation
    EXPECT_EQ(boites[1].titre, QString("Confirmation"));
    EXPECT_EQ(boites[1].texte,
              QString("Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n%1\r\n"
                      "Ligne : %2\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)")
                  .arg(__FILE__)
                  .arg(kLigneVerifier));
    EXPECT_EQ(boites[1].flags, boite::MB_YESNO | boite::MB_ICONQUESTION | boite::MB_TASKMODAL);
    EXPECT_EQ(AssertionsIgnorees().Count(), 1);

    Verifier(false, "x");
    // The assertion is now ignored, so no fifth box appears for it. The other assertion then
    // raises the count to 5.
    EXPECT_EQ(boites.size(), 4u);
    VerifierAutre(false);  // another assertion still asks
    EXPECT_EQ(boites.size(), 5u);

    // Removal also forgets the ignored assertions, so after reinstalling the same assertion asks
    // again and makes box 6.
    RetirerGestionnaireAssertion();
    EXPECT_EQ(AssertionsIgnorees().Count(), 0);
    InstallerGestionnaireAssertion();
    Verifier(false, "x");
    EXPECT_EQ(boites.size(), 6u);
}

TEST_F(AssertionsTest, StopWithoutDebuggerExplainsAndAsksAgain) {
    // Stop cannot work without a debugger, so a second box explains this and gives the process
    // number to attach to. The first question then returns, and Continue ends with 0.
    reponses = {boite::IDYES, boite::IDOK, boite::IDNO};
    EXPECT_EQ(DialogueAssertion("t", "x", "c"), 0);
    ASSERT_EQ(boites.size(), 3u);
    EXPECT_EQ(boites[1].titre, QString("Opération impossible"));
    EXPECT_TRUE(boites[1].texte.startsWith(
        "Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n"));
    EXPECT_TRUE(boites[1].texte.endsWith(QString(" (%1)").arg(QCoreApplication::applicationPid())));
    EXPECT_EQ(boites[2].titre, QString("t"));
}

TEST_F(AssertionsTest, AHandlerThatAlwaysSaysYesDoesNotHang) {
    // Stop would lead to the explanation and back to the question each time, so the dialog has to
    // give up by itself and return 0.
    DefinirAfficheurBoiteMessage([](auto&&...) { return boite::IDYES; });
    EXPECT_EQ(DialogueAssertion("t", "x", "c"), 0);
}

TEST_F(AssertionsTest, WithoutABoxHookTheDialogModeRaises) {
    // With nobody to ask, a failure in dialog mode is raised rather than passed over in silence,
    // and a direct message box returns 0.
    DefinirAfficheurBoiteMessage({});
    EXPECT_THROW(Verifier(false, "x"), EAssertionFailed);
    EXPECT_EQ(MessageBoxBoutons("t", "x", boite::MB_OK), 0);
}

TEST(Assertions, AViolatedRequirementRaisesWithItsConditionFileAndLine) {
    // The tree builds with NDEBUG in its optimised configurations: the check stays.
    ASSERT_EQ(ProcAssertion(), &EchecAssertionStandard);
    EXPECT_NO_THROW(Exiger(1));
    try {
        Exiger(0);
        FAIL();
    } catch (const EAssertionFailed& e) {
        // The message quotes the condition as written in Exiger, and kLigneExiger depends on that
        // function staying directly below its constant.
        EXPECT_EQ(e.Message(), QString("Condition requise non remplie : valeur > 0 (%1, ligne %2)")
                                   .arg(__FILE__)
                                   .arg(kLigneExiger));
    }
}

TEST_F(AssertionsTest, ARequirementGoesThroughTheHandlerAndIsRaisedEvenWhenTheHandlerReturns) {
    // Unlike a plain assertion, a requirement raises even if the handler returns. In the last case
    // two boxes silence the assertion, and the exception still comes.
    struct Cas {
        const char* nom;
        TypeOptionAssert mode;
        std::deque<int32_t> reponses;
        size_t boites;  // boxes the handler shows
    } cas[] = {
        {"standard", cAssertStd, {}, 0},
        {"debugger mode without a debugger", cAssertAsmInt3, {}, 0},
        {"dialog, continue", cAssertDialogue, {boite::IDNO}, 1},
        {"dialog, always ignore", cAssertDialogue, {boite::IDCANCEL, boite::IDYES}, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OptionsLibrairies.assertions.asm_int_3 = c.mode;
        reponses = c.reponses;
        boites.clear();
        EXPECT_THROW(Exiger(-1), EAssertionFailed);
        EXPECT_EQ(boites.size(), c.boites);
        if (c.boites) {
            // Takes the text up to the first carriage return, which leaves the message without the
            // location below it.
            EXPECT_EQ(boites[0].texte.section(u'\r', 0, 0), "Condition requise non remplie : valeur > 0");
        }
    }
}

TEST_F(AssertionsTest, UnderADebuggerTheModeAndTheStopButtonBreakIntoIt) {
    struct Cas {
        const char* nom;
        TypeOptionAssert mode;
        std::deque<int32_t> reponses;
        int boites;  // boxes shown in the child
    } cas[] = {
        {"debugger mode", cAssertAsmInt3, {}, 0},
        {"dialog, stop", cAssertDialogue, {boite::IDYES}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OptionsLibrairies.assertions.asm_int_3 = c.mode;
        reponses = c.reponses;
        boites.clear();
        // The child stops once in its tracer, is let go, and goes on after the assertion.
        const auto r = orv::test::ExecuterSousTraceur([this] {
            Verifier(false, "x");
            // Boxes recorded in the child are not visible in this process, so their number travels
            // back as the exit code.
            return int(boites.size());
        });
        if (!r.Trace) GTEST_SKIP() << "tracing is not allowed here";
        // One stop proves that the break happened exactly once, and the exit code that the child
        // went on after it: 0 boxes in debugger mode, 1 when the dialog's stop button was used.
        EXPECT_EQ(r.Arrets, 1);
        EXPECT_EQ(r.CodeSortie, c.boites);
    }
}

TEST(OptionsLibrairies, DefaultsAreOffButForCheckCurrentAndPacketSize) {
    const TypeOptionsLibrairies& o = OptionsLibrairiesDefaut;
    // The flags are joined into one expectation, so a failure tells that one of them is on but not
    // which.
    EXPECT_FALSE(o.debug || o.trace.actif || o.xi.debugxi || o.xi.decalagenumeros || o.xi.verifximodifie ||
                 o.xi.verifindexes || o.netbase.affichageTrace || o.netbase.verificationpostlecture ||
                 o.database.coutVerificateurs || o.resultatbase.tracer || o.resultatbase.tracerpileappel ||
                 o.serveurhttp.TracesThreadEcoute || o.GestionTransfertFlux.CalculEmpreinteFluxComplet);
    EXPECT_TRUE(o.xi.IgnoreCheckCurrent);
    EXPECT_EQ(o.assertions.asm_int_3, cAssertStd);
    EXPECT_EQ(o.resultatbase.profondeurpileappels, -1);
    EXPECT_EQ(o.reseau.TaillePaquetsFlux, 64u);
    EXPECT_EQ(o.reseau.TraceChargementBase, 0u);
    // The live options are a separate object from the defaults; the assertions fixture copies the
    // defaults into it after each of its tests.
    EXPECT_EQ(OptionsLibrairies.reseau.TaillePaquetsFlux, 64u);
    EXPECT_EQ(DeclNomOptions(QStringLiteral("Options Librairies")).FDescr, QString("Options Librairies"));
}
