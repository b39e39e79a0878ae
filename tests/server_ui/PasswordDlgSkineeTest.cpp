// The login dialog and its loop, driven as a person would: each time the dialog shows, the
// next answer of a script is typed and a button clicked. The refusals go to a recording
// message handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <optional>

#include "foundation/runtime/CmdLine.h"
#include "server/fenetre/PasswordDlgSkinee.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {
namespace {

// Compared whole with what the handler recorded, so the accents and the space before the
// exclamation mark count.
const QString kIncorrect = u"Identifiant ou mot de passe incorrect !"_qs;
const QString kNonAffecte = u"Cet utilisateur n'est affecté à aucun profil d'utilisation."_qs;

// One answer of a script. A default-built login is null and leaves the field alone, whereas an
// empty one is not null and replaces what the field shows.
struct ReponseLogin {
    QString Login;  // null: the login shown is kept
    QString MotDePasse;
    // True by default so that a pair of login and password means validating; false clicks the
    // cancel button after the typing.
    bool Valider = true;
};

// Plays the script on every login dialog that shows, one answer per showing; a dialog shown
// once the script is played out fails the test and is cancelled.
class PersonneAuLogin {
public:
    // Turns each answer into a callback run when a dialog shows. The callbacks hold this object's
    // address, so it must stay in place while dialogs can show; each answer is copied into its
    // callback because the script given is often a temporary.
    explicit PersonneAuLogin(const QList<ReponseLogin>& AScript) {
        std::deque<test::ReponsesAux<TPasswordDlgSkinee>::TReponseTypee> reponses;
        for (const ReponseLogin& r : AScript)
            reponses.push_back([this, r](TPasswordDlgSkinee& d) {
                // Noted before the typing, so the lists hold what the dialog proposed and not what
                // the script put there.
                Noter(d);
                if (!r.Login.isNull()) d.EditLogin->setText(r.Login);
                // Typed key by key and added to what the field already holds, so a password left
                // over from the attempt before would spoil this one.
                QTest::keyClicks(d.EditMotDePasse, r.MotDePasse);
                QTest::mouseClick(r.Valider ? d.OKBtn : d.CancelBtn, Qt::LeftButton);
            });
        FReponses = std::make_unique<test::ReponsesAux<TPasswordDlgSkinee>>(std::move(reponses));
        // Cancelling lets the modal dialog return: a loop that asks once too often then ends in a
        // failed test instead of waiting for an answer forever.
        FReponses->RepondreAuxSuivants([this](QWidget* w) {
            ADD_FAILURE() << "the login dialog showed once more than the script";
            if (auto* d = dynamic_cast<TPasswordDlgSkinee*>(w)) {
                Noter(*d);
                QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
            }
        });
    }
    int Affichages = 0;
    QStringList LoginsAffiches;  // the login field as each showing found it
    QStringList Titres;

private:
    void Noter(TPasswordDlgSkinee& d) {
        ++Affichages;
        LoginsAffiches << d.EditLogin->text();
        Titres << d.GetCaption();
    }
    // Declared last so that it is destroyed first, before the lists its callbacks write to.
    std::unique_ptr<test::ReponsesAux<TPasswordDlgSkinee>> FReponses;
};

// Gives each test a base with one planning and two users who have passwords: Dupont is an
// administrator of the planning, Martin has no place in it. The refusals land in Messages, so a
// test can compare them in order.
class PasswordDlgSkineeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The last login outlives a dialog and a test, and it changes what the next dialog
        // proposes; it is emptied before and after each test.
        DernierLoginSaisi() = TypeLoginCrypte{};
        Profil = Base.Profil(u"Lycée Nord"_qs, u"4000"_qs);
        Base.Enregistrer(Profil);
        Dupont = Utilisateur(u"DUPONT"_qs, u"secret"_qs);
        Martin = Utilisateur(u"MARTIN"_qs, u"martin"_qs);  // assigned to no planning
        Base.Affecter(Dupont, Profil, Base.Groupe(u"Admins"_qs, GA_Admin));
    }
    void TearDown() override {
        // The parameters belong to the whole process. Clearing them here, which runs even after a
        // failed assertion, keeps the autologin of one test from the next.
        TCmdLine::DefinirParametres({});
        DernierLoginSaisi() = TypeLoginCrypte{};
    }
    // Returns the row number, not the identifier. The row is read, changed and written back whole,
    // so the fields other than the password keep their values.
    uint32_t Utilisateur(const QString& ALogin, const QString& AMotDePasse) {
        const uint32_t n = Base.Utilisateur(ALogin);
        TypeUtilisateur u;
        Base.Utilisateurs().LireArticle(n, u);
        u.MotDePasse.SetValeur(AMotDePasse);
        Base.Utilisateurs().ModifierArticle(n, u);
        return n;
    }
    // Returns the user's identifier and writes the row number into Numero. The two are different
    // numbers, which is why the tests pass a row through Base.Ident before comparing it with the
    // result.
    uint32_t Saisir(TPasswordDlgSkinee& ADialogue, const QString& ALogin = {}, bool AMemoriser = true) {
        return SaisirIdentification(ADialogue, QString(), ALogin, QString(), Numero, false, AMemoriser,
                                    false);
    }

    test::TBaseUtilisateursEssai Base;
    test::MessagesSimplesTemoin Messages;
    uint32_t Profil = 0, Dupont = 0, Martin = 0;
    // Starts at a value no test expects, so finding 0 after a refusal proves that the call wrote
    // it.
    uint32_t Numero = 99;
};

TEST_F(PasswordDlgSkineeFixture, ThreeWrongPasswordsEndTheLoopWithNobody) {
    // The second and third answers leave the login alone: the dialog must still show the one typed
    // first. A fourth showing would fail the test, so the script also sets the limit at three.
    PersonneAuLogin personne({{u"DUPONT"_qs, u"faux"_qs}, {{}, u"autre"_qs}, {{}, u"encore"_qs}});
    TPasswordDlgSkinee dialogue;
    EXPECT_EQ(Saisir(dialogue), 0u);
    EXPECT_EQ(Numero, 0u);
    EXPECT_EQ(personne.Affichages, 3);
    EXPECT_EQ(Messages->Messages, QStringList({kIncorrect, kIncorrect, kIncorrect}));
    EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());
    EXPECT_TRUE(DernierLoginSaisi().VersChaine().isEmpty());  // only a good login is remembered
}

TEST_F(PasswordDlgSkineeFixture, ALowerCaseLoginIsCheckedUpperCasedAndRemembered) {
    // The first user is refused for the planning in service, the second, typed in lower case,
    // gets in at the second attempt.
    TPasswordDlgSkinee dialogue;
    uint32_t ident = 0;
    {
        // Martin's password is right, so his refusal is about the planning and reads differently
        // from a wrong password. Dupont's is typed with a capital where the stored one has none,
        // and still passes. The block ends this script before the next one starts answering.
        PersonneAuLogin personne({{u"martin"_qs, u"martin"_qs}, {u"dupont"_qs, u"Secret"_qs}});
        ident = Saisir(dialogue);
    }
    EXPECT_EQ(ident, Base.Ident(Dupont));
    EXPECT_EQ(Numero, Dupont);
    EXPECT_EQ(Messages->Messages, QStringList({kNonAffecte}));
    EXPECT_EQ(dialogue.EditLogin->text(), u"DUPONT");
    EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());  // not kept after the check
    EXPECT_EQ(DernierLoginSaisi().VersChaine(), u"DUPONT");
    // The next dialog proposes it; the caption shown is always "Identification".
    PersonneAuLogin suivante({{{}, u"x"_qs, false}});
    // A new dialog has no text of its own from the first login, so the name it proposes can only
    // come from the remembered one.
    TPasswordDlgSkinee autre;
    EXPECT_EQ(Saisir(autre), 0u);
    EXPECT_EQ(suivante.LoginsAffiches, QStringList({u"DUPONT"_qs}));
    EXPECT_EQ(suivante.Titres, QStringList({u"Identification"_qs}));
    // The one message is still Martin's refusal from the first dialog.
    EXPECT_TRUE(Messages->Messages.size() == 1);  // cancelling shows nothing
}

TEST_F(PasswordDlgSkineeFixture, WithoutAnyLoginTheSuperUserIsProposed) {
    // The script keeps the login it finds, so the user who gets in is the one the dialog proposed.
    PersonneAuLogin personne({{{}, u"superviseur"_qs}});
    TPasswordDlgSkinee dialogue;
    const uint32_t ident = Saisir(dialogue, QString(), false);
    EXPECT_EQ(personne.LoginsAffiches, QStringList({u"SPR"_qs}));
    EXPECT_EQ(ident, Base.Ident(Base.Utilisateurs().NumeroSuperviseur()));
    EXPECT_TRUE(DernierLoginSaisi().VersChaine().isEmpty());  // not asked to remember
}

TEST_F(PasswordDlgSkineeFixture, AnEmptyLoginIsAskedAgainWithoutCounting) {
    // Three blank logins come before the good one. If they counted as attempts, the limit of three
    // would end the loop before the fourth showing.
    PersonneAuLogin personne(
        {{u""_qs, u"x"_qs}, {u""_qs, u"x"_qs}, {u""_qs, u"x"_qs}, {u"DUPONT"_qs, u"secret"_qs}});
    TPasswordDlgSkinee dialogue;
    EXPECT_EQ(Saisir(dialogue), Base.Ident(Dupont));
    EXPECT_EQ(personne.Affichages, 4);
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

TEST_F(PasswordDlgSkineeFixture, AutologinChecksWithoutTheDialogAndEndsOnAnEmptyLogin) {
    TCmdLine::DefinirParametres({u"serveur"_qs, u"-autologin"_qs});
    // With an empty script, the first dialog to show fails the test and is cancelled.
    PersonneAuLogin personne({});
    TPasswordDlgSkinee dialogue;
    // A blank login would be tried again forever: each attempt counts, and the loop ends.
    EXPECT_EQ(SaisirIdentification(dialogue, QString(), u"   "_qs, u"secret"_qs, Numero, false, true, false),
              0u);
    EXPECT_EQ(personne.Affichages, 0);
    // The given pair is checked as it stands.
    EXPECT_EQ(
        SaisirIdentification(dialogue, QString(), u"dupont"_qs, u"secret"_qs, Numero, false, true, false),
        Base.Ident(Dupont));
    EXPECT_EQ(SaisirIdentification(dialogue, QString(), u"dupont"_qs, u"faux"_qs, Numero, false, true, false),
              0u);
    // The list is not cleared between the calls, so these three messages are the total for the
    // blank, the good and the wrong login together.
    EXPECT_EQ(Messages->Messages, QStringList({kIncorrect, kIncorrect, kIncorrect}));
    EXPECT_EQ(personne.Affichages, 0);
}

// One row of the table of confirmations: who types what, with which rights, and the result,
// message and number of showings expected.
struct CasConfirmation {
    const char* Nom;
    uint8_t Genre;
    bool SuperUtilisateur;  // the super user types; else a user of the case's own
    const char* MotDePasse;
    // Optional so that having no group in the planning stays distinct from having a group of any
    // kind.
    std::optional<TypeGenreAutorisation> Groupe;  // in the planning; none: not assigned
    bool AdminPotentiel;
    bool Resultat;
    const char* Message;  // empty: none
    // Serves as the length of the script, the number of showings expected and the number of
    // messages. A refusal over rights ends at the first showing; only the wrong password is asked
    // again, up to three times.
    int Essais = 1;
};

TEST_F(PasswordDlgSkineeFixture, ConfirmationFollowsTheKindsRights) {
    // The rows set the two rights against each other. Kind 1 looks at the group in the planning: a
    // potential administrator without one is refused. Kind 2 looks at AdminPotentiel: an
    // administrator of the planning who lacks it is refused.
    const CasConfirmation cas[] = {
        {"super utilisateur, son login impose", 0, true, "superviseur", {}, false, true, ""},
        {"administrateur du planning", 1, false, "mdp", GA_Admin, false, true, ""},
        {"le super utilisateur passe partout", 1, true, "superviseur", {}, false, true, ""},
        {"aucun groupe dans le planning",
         1,
         false,
         "mdp",
         {},
         true,
         false,
         "Vous n'avez aucune autorisation pour ce planning."},
        {"groupe de modification", 1, false, "mdp", GA_Modif, true, false,
         "Vous n'avez pas les autorisations suffisantes pour activer cette commande."},
        {"administrateur potentiel", 2, false, "mdp", {}, true, true, ""},
        {"pas administrateur potentiel", 2, false, "mdp", GA_Admin, false, false,
         "Vous n'avez pas les autorisations pour administrer un planning."},
        {"mauvais mot de passe, trois fois",
         2,
         false,
         "faux",
         {},
         true,
         false,
         "Identifiant ou mot de passe incorrect !",
         3},
    };
    int numeroCas = 0;
    for (const CasConfirmation& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The cases share one base, so each gets a user of its own, CAS1 to CAS8, and no right
        // given in one case reaches another.
        const QString login = u"CAS"_qs + QString::number(++numeroCas);
        const uint32_t utilisateur = Utilisateur(login, u"mdp"_qs);
        TypeUtilisateur u;
        Base.Utilisateurs().LireArticle(utilisateur, u);
        u.AdminPotentiel = c.AdminPotentiel;
        Base.Utilisateurs().ModifierArticle(utilisateur, u);
        // The group takes the user's login as its name, so it belongs to this case alone.
        if (c.Groupe) Base.Affecter(utilisateur, Profil, Base.Groupe(login, *c.Groupe));
        // One handler records for the whole loop; without this, a case would also find the
        // messages of those before it.
        Messages->Messages.clear();
        QList<ReponseLogin> script;
        // For kind 0 the login stays null, because the dialog imposes the super user and only the
        // password is typed.
        for (int i = 0; i < c.Essais; ++i)
            script << ReponseLogin{c.Genre == 0         ? QString()
                                   : c.SuperUtilisateur ? u"SPR"_qs
                                                        : login,
                                   QString::fromUtf8(c.MotDePasse)};
        PersonneAuLogin personne(script);
        TPasswordDlgSkinee dialogue;
        uint32_t numero = 99;
        EXPECT_EQ(
            ConfirmerMotDePasse(dialogue, Base.Profils().IdentParNumero(Profil), c.Genre, false, numero),
            c.Resultat);
        // A refusal must write 0 over the 99, even when the password was right and only the rights
        // were lacking.
        EXPECT_EQ(numero, !c.Resultat          ? 0u
                          : c.SuperUtilisateur ? Base.Utilisateurs().NumeroSuperviseur()
                                               : utilisateur);
        EXPECT_EQ(personne.Affichages, c.Essais);
        if (c.Genre == 0) {
            EXPECT_TRUE(dialogue.SaisieMotDePasseSeul);
            EXPECT_EQ(personne.LoginsAffiches.value(0), u"SPR");
            EXPECT_FALSE(dialogue.EditLogin->isEnabled());
        }
        QStringList attendus;
        // Each refused attempt shows its message again, so the wrong password is expected three
        // times.
        if (*c.Message)
            for (int i = 0; i < c.Essais; ++i) attendus << QString::fromUtf8(c.Message);
        EXPECT_EQ(Messages->Messages, attendus);
    }
}

TEST_F(PasswordDlgSkineeFixture, TheModelsAdministratorLoginAnswersTheUsersNumber) {
    {
        PersonneAuLogin personne({{u"dupont"_qs, u"secret"_qs}});
        // No dialog is passed in: the function opens its own, which the script reaches when it
        // shows. The answer is the row number, not the identifier that SaisirIdentification
        // returns.
        EXPECT_EQ(SaisirLoginAdministrateurServeur(1, Base.Profils().IdentParNumero(Profil)), Dupont);
    }
    {
        PersonneAuLogin personne({{{}, {}, false}});
        EXPECT_EQ(SaisirLoginAdministrateurServeur(2, 0), 0u);  // cancelled
    }
}

TEST_F(PasswordDlgSkineeFixture, TheShownDialogReadsItsTextsAndHidesThePassword) {
    TPasswordDlgSkinee dialogue;
    EXPECT_EQ(dialogue.GetCaption(), u"Connexion");
    EXPECT_EQ(dialogue.Label2->text(), u"Code de l'utilisateur :");
    // Left there on purpose: showing the dialog must empty it.
    dialogue.EditMotDePasse->setText(u"reste"_qs);
    dialogue.show();
    // Qt gives the keyboard focus only within the active window, and the login is upper-cased when
    // it loses that focus.
    QApplication::setActiveWindow(&dialogue);
    EXPECT_EQ(dialogue.GetCaption(), u"Identification");
    EXPECT_EQ(dialogue.Label2->text(), u"Identifiant de connexion :");
    EXPECT_EQ(dialogue.Label1->text(), u"Mot de passe :");
    EXPECT_EQ(dialogue.OKBtn->Caption(), u"Valider");
    EXPECT_EQ(dialogue.CancelBtn->Caption(), u"Annuler");
    EXPECT_EQ(dialogue.EditLogin->maxLength(), 32);
    EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());
    EXPECT_EQ(dialogue.focusWidget(), dialogue.EditLogin);
    // Enter in the login moves on; Enter in the password validates.
    QTest::keyClicks(dialogue.EditLogin, u"dupont"_qs);
    QTest::keyClick(dialogue.EditLogin, Qt::Key_Return);
    EXPECT_EQ(dialogue.focusWidget(), dialogue.EditMotDePasse);
    EXPECT_EQ(dialogue.EditLogin->text(), u"DUPONT");  // leaving it upper-cased it
    QTest::keyClicks(dialogue.EditMotDePasse, u"abc"_qs);
    QTest::keyClick(dialogue.EditMotDePasse, Qt::Key_Return);
    EXPECT_EQ(dialogue.result(), mrOk);
    EXPECT_FALSE(dialogue.isVisible());
    EXPECT_EQ(dialogue.EditMotDePasse->text(), u"ABC");
    dialogue.show();
    QApplication::setActiveWindow(&dialogue);
    // Typed again so that the image taken below has marks to find.
    QTest::keyClicks(dialogue.EditMotDePasse, u"abc"_qs);

    // What a person sees: the password's marks inside its white edit, the buttons under the
    // edits; with only the password to type, the login's edit is greyed.
    const auto zone = [&](QWidget* AControle) {
        return QRect(AControle->mapTo(&dialogue, QPoint(0, 0)), AControle->size());
    };
    // Counts the dark pixels, under half lightness, among the 38 from 2 to 39 past the left edge
    // at mid-height, where the first marks are drawn.
    const auto sombres = [](const QImage& AImage, const QRect& AZone) {
        int n = 0;
        for (int x = AZone.left() + 2; x < AZone.left() + 40; ++x)
            if (AImage.pixelColor(x, AZone.center().y()).lightness() < 128) ++n;
        return n;
    };
    EXPECT_EQ(dialogue.EditMotDePasse->echoMode(), QLineEdit::Password);
    QImage image = dialogue.grab().toImage();
    const QRect login = zone(dialogue.EditLogin), motDePasse = zone(dialogue.EditMotDePasse);
    // Four pixels in from the right edge, clear of the border and of the short text, so the colour
    // read is the background's.
    EXPECT_EQ(image.pixelColor(motDePasse.right() - 4, motDePasse.center().y()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(login.right() - 4, login.center().y()), QColor(Qt::white));
    EXPECT_GT(sombres(image, motDePasse), 0);
    // "Annuler | Valider", as the controller's identification.
    EXPECT_LT(zone(dialogue.CancelBtn).right(), zone(dialogue.OKBtn).left());
    for (QWidget* b : {static_cast<QWidget*>(dialogue.OKBtn), static_cast<QWidget*>(dialogue.CancelBtn)}) {
        EXPECT_LT(motDePasse.bottom(), zone(b).top());
        EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(zone(b)));
    }
    QApplication::setActiveWindow(nullptr);
    dialogue.close();
    // Set while the dialog is closed, since it is the next showing that greys the login and moves
    // the focus to the password.
    dialogue.SaisieMotDePasseSeul = true;
    dialogue.show();
    EXPECT_FALSE(dialogue.EditLogin->isEnabled());
    EXPECT_EQ(dialogue.focusWidget(), dialogue.EditMotDePasse);
    image = dialogue.grab().toImage();
    // Uses the rectangle measured at the earlier showing, so it relies on the login field not
    // moving between the two.
    EXPECT_NE(image.pixelColor(login.right() - 4, login.center().y()), QColor(Qt::white));
    dialogue.close();
}

}  // namespace
}  // namespace orv
