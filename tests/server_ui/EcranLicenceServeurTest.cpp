// The identification dialog of the server window: its profile warning, what "Valider" gives
// the start-up sequence, and what a person sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "server/fenetre/EcranLicenceServeur.h"
#include "server/fenetre/PasswordDlgSkinee.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {
namespace {

// Checks who gets the missing-profile warning, first through MessageProfilNonAffecte alone, then
// through the modal dialog opened by SaisirIdentificationServeur, and last on a
// TEcranLicenceServeur shown directly. The fixture builds a users base with one planning, one user
// in a group there and one user in none. The last login typed lives outside the dialog, in
// DernierLoginSaisi, so it links one opening to the next and has to be cleared around each test.
// Messages are collected by a witness and compared as text.
const QString kAvertissementDurand =
    u"L'utilisateur durand n'a été affecté à aucun profil d'utilisation pour le planning Lycée Nord.\r\n"
    u"Effectuez cette opération dans Serveur Orvelane (Utilisateurs > Affectation des utilisateurs)"_qs;

class EcranLicenceFixture : public ::testing::Test {
protected:
    // The remembered login is cleared before and after each test: left over, it would replace SPR
    // as the login first proposed and could raise a warning as soon as the dialog opens.
    void SetUp() override {
        DernierLoginSaisi() = TypeLoginCrypte{};
        Profil = Base.Profil(u"Lycée Nord"_qs, u"4000"_qs);
        Base.Enregistrer(Profil);
        Durand = Base.Utilisateur(u"DURAND"_qs);  // assigned to no planning
        Affecte = Base.Utilisateur(u"MOREAU"_qs);
        Base.Affecter(Affecte, Profil, Base.Groupe(u"Lecteurs"_qs, GA_Consult));
    }
    void TearDown() override { DernierLoginSaisi() = TypeLoginCrypte{}; }

    test::TBaseUtilisateursEssai Base;
    test::MessagesSimplesTemoin Messages;
    uint32_t Profil = 0, Durand = 0, Affecte = 0;
};

TEST_F(EcranLicenceFixture, WarnsOnlyAUserWithoutAGroupInThePlanningInService) {
    const struct {
        const char* Nom;
        QString Login;
        bool Averti;
    } cas[] = {
        {"sans groupe", u"durand"_qs, true},
        {"affecte", u"MOREAU"_qs, false},
        {"superviseur", u"SPR"_qs, false},
        {"inconnu", u"PERSONNE"_qs, false},
        {"vide", u" "_qs, false},
    };
    // Only a known user without a group is warned. The supervisor SPR, a login the base does not
    // know and a blank one all give an empty text. The message repeats the login as it was passed,
    // here in lower case.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(MessageProfilNonAffecte(c.Login), c.Averti ? kAvertissementDurand : QString());
    }
    // No planning in service, or one the users base does not know: nobody is warned.
    Base.Planning->Numero = 0;
    EXPECT_TRUE(MessageProfilNonAffecte(u"durand"_qs).isEmpty());
    // Only one profile was registered, so this number matches none in the base.
    Base.Planning->Numero = Profil + 100;
    EXPECT_TRUE(MessageProfilNonAffecte(u"durand"_qs).isEmpty());
}

TEST_F(EcranLicenceFixture, ValiderGivesTheTypedPairAndWarnsWhenUnassigned) {
    const struct {
        const char* Nom;
        QString Login;
        QStringList Messages;
    } cas[] = {
        {"sans groupe", u"durand"_qs, {kAvertissementDurand}},
        // Shown again, the dialog proposes the last login and warns at once.
        {"affecte", u"moreau"_qs, {QString(kAvertissementDurand).replace(u"durand"_qs, u"DURAND"_qs)}},
    };
    // The order of the two cases matters. The first opens on SPR, and durand is warned about on
    // validation. The second opens on the remembered DURAND, which gives the warning in capitals
    // before anything is typed; moreau then adds none, so one message is expected each time.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Messages->Messages.clear();
        QStringList proposes;
        // The handler must be in place before SaisirIdentificationServeur is called, because that
        // call does not return until the dialog is closed.
        test::ReponsesAux<TEcranLicenceServeur> reponseModale({[&](TEcranLicenceServeur& modale) {
            auto* e = &modale;
            proposes << e->EditLogin->text() << e->EditMotDePasse->text();
            e->EditLogin->setText(u"  "_qs + c.Login + u" "_qs);
            QTest::keyClicks(e->EditMotDePasse, u"mot de passe"_qs);
            QTest::mouseClick(e->BtnValider, Qt::LeftButton);
        }});
        // The old password is preset to show two things: it is replaced by the typed one, and it
        // is not offered in the dialog, whose password edit opens empty.
        QString login, motDePasse = u"ancien"_qs;
        EXPECT_TRUE(SaisirIdentificationServeur(login, motDePasse));
        EXPECT_EQ(login, c.Login);  // trimmed
        EXPECT_EQ(motDePasse, u"mot de passe");
        EXPECT_EQ(Messages->Messages, c.Messages);
        // The login is remembered in capitals, while the caller receives it as typed: durand is
        // returned, DURAND is kept.
        EXPECT_EQ(DernierLoginSaisi().VersChaine(), c.Login.toUpper());
        // Shown first with the supervisor's login, or the last one typed, and no password.
        EXPECT_EQ(proposes, QStringList({&c == &cas[0] ? u"SPR"_qs : u"DURAND"_qs, QString()}));
    }
}

TEST_F(EcranLicenceFixture, CancellingGivesNothing) {
    test::ReponsesAux<TEcranLicenceServeur> reponseModale({[](TEcranLicenceServeur& modale) {
        auto* e = &modale;
        e->EditLogin->setText(u"durand"_qs);
        QTest::mouseClick(e->BtnAnnuler, Qt::LeftButton);
    }});
    // Both variables start with a value so that an unwanted write on cancel would show. Cancelling
    // also leaves the login unremembered and gives no warning, though durand has no group.
    QString login = u"avant"_qs, motDePasse = u"avant"_qs;
    EXPECT_FALSE(SaisirIdentificationServeur(login, motDePasse));
    EXPECT_EQ(login, u"avant");
    EXPECT_EQ(motDePasse, u"avant");
    EXPECT_TRUE(Messages->Messages.isEmpty());
    EXPECT_TRUE(DernierLoginSaisi().VersChaine().isEmpty());
}

TEST_F(EcranLicenceFixture, ShowsItsTextsAndEnterInThePasswordValidates) {
    TEcranLicenceServeur ecran;
    ecran.show();
    // Focus events reach the edits only in the active window, and the trimming of the login
    // depends on leaving its edit.
    QApplication::setActiveWindow(&ecran);
    EXPECT_EQ(ecran.GetCaption(), u"Identification");
    EXPECT_EQ(ecran.LUserName->text(), u"Identifiant de connexion :");
    EXPECT_EQ(ecran.LPassword->text(), u"Mot de passe :");
    EXPECT_EQ(ecran.BtnValider->Caption(), u"Valider");
    EXPECT_EQ(ecran.BtnAnnuler->Caption(), u"Annuler");
    EXPECT_EQ(ecran.EditLogin->text(), u"SPR");
    EXPECT_EQ(ecran.EditLogin->maxLength(), 32);
    EXPECT_EQ(ecran.EditMotDePasse->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ecran.focusWidget(), ecran.EditLogin);
    ecran.EditLogin->setText(u" durand "_qs);
    // Return in the login edit only moves on to the password; in the password edit, the keypad's
    // Enter closes the dialog with mrOk.
    QTest::keyClick(ecran.EditLogin, Qt::Key_Return);
    EXPECT_EQ(ecran.focusWidget(), ecran.EditMotDePasse);
    EXPECT_EQ(ecran.EditLogin->text(), u"durand");  // leaving it trimmed it, nothing more
    QTest::keyClicks(ecran.EditMotDePasse, u"secret"_qs);
    QTest::keyClick(ecran.EditMotDePasse, Qt::Key_Enter);
    EXPECT_EQ(ecran.result(), mrOk);
    EXPECT_FALSE(ecran.isVisible());
    EXPECT_EQ(ecran.Login, u"durand"_qs);
    EXPECT_EQ(ecran.MotDePasse, u"secret"_qs);
    ecran.show();
    QApplication::setActiveWindow(&ecran);
    QTest::keyClicks(ecran.EditMotDePasse, u"abc"_qs);

    // What a person sees: the labels left of their edits, the edits' white ground, the two
    // buttons under them, all inside the form.
    const QImage image = ecran.grab().toImage();
    // Positions are mapped to the form, since pos() would be relative to each control's own parent
    // and could not be compared with the others or with the image.
    const auto zone = [&](QWidget* AControle) {
        return QRect(AControle->mapTo(&ecran, QPoint(0, 0)), AControle->size());
    };
    const QRect login = zone(ecran.EditLogin), motDePasse = zone(ecran.EditMotDePasse);
    const QRect valider = zone(ecran.BtnValider), annuler = zone(ecran.BtnAnnuler);
    EXPECT_LT(zone(ecran.LUserName).right(), login.left());
    EXPECT_LT(login.bottom(), motDePasse.top());
    EXPECT_LT(motDePasse.bottom(), valider.top());
    EXPECT_LT(annuler.right(), valider.left());
    for (const QRect& r : {login, motDePasse, valider, annuler})
        EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(r));
    // Four pixels in from the right edge at mid-height: clear of the border and of the bullets,
    // which start at the left.
    EXPECT_EQ(image.pixelColor(motDePasse.right() - 4, motDePasse.center().y()), QColor(Qt::white));
    // The password's bullets are dark pixels inside its edit.
    int sombres = 0;
    // Scans 38 pixels of the middle row, from left + 2 to left + 39. Lightness runs from 0 to 255,
    // so under 128 is the darker half.
    for (int x = motDePasse.left() + 2; x < motDePasse.left() + 40; ++x)
        if (image.pixelColor(x, motDePasse.center().y()).lightness() < 128) ++sombres;
    EXPECT_GT(sombres, 0);
    // The client area in the form's colour.
    EXPECT_EQ(image.pixelColor(ecran.Client()->mapTo(&ecran, QPoint(4, 4))), VersQColor(ecran.Color()));
    // The dialog is a local object, so it gives up the active window before it is destroyed.
    QApplication::setActiveWindow(nullptr);
    ecran.close();
}

}  // namespace
}  // namespace orv
