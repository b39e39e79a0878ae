/*
 * Checks the SMTP settings dialog, first through its model without any window, then through the
 * real widgets. The model turns settings into editable text, names the first wrong field and turns
 * the text back into settings; the dialog adds focus, messages and the result code. The last test
 * goes through ObtenirParametresSmtp, which asks an installed editor when settings are incomplete.
 * That test alters process-wide hooks and the stored registry key, and puts them back to nothing
 * before it ends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QTest>

#include "foundation/application/VueModele.h"
#include "messaging/forms/FicheParametresInternet.h"
#include "platform/Registry.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/PairsTls.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

using M = TModeleParametresInternet;

// A valid starting point that the tests spoil one detail at a time. The blanks around the server
// name are deliberate: Lire has to trim them.
TypeParametresSmtp Complets() {
    TypeParametresSmtp p;
    p.Confirmes = true;
    p.NomServeur = u"  smtp.orvelane.test "_s;
    p.NomExpediteur = u"Serveur"_s;
    p.AdresseExpediteur = u"s@x"_s;
    return p;
}

TEST(ModeleParametresInternet, ValidatesInTheDialogsOrder) {
    struct Cas {
        const char* Nom;
        // Each lambda captures nothing, so it converts to a plain function pointer. The first two
        // rows spoil two fields at once, which proves the order: the name is reported before the
        // address, and the address before the server.
        void (*Changer)(M&);
        M::Champ Champ;
        QString Message;
    } cas[] = {
        {"no name", [](M& m) { m.Parametres.NomExpediteur.clear(), m.Parametres.AdresseExpediteur.clear(); },
         M::Champ::Nom, u"Vous devez spécifier le nom de l'expéditeur."_s},
        {"no address", [](M& m) { m.Parametres.AdresseExpediteur.clear(), m.Parametres.NomServeur.clear(); },
         M::Champ::Adresse, u"Vous devez spécifier l'adresse électronique de l'expéditeur."_s},
        {"copies without address", [](M& m) { m.Parametres.ConserverUneCopie = true; },
         M::Champ::AdresseCopies,
         u"Vous devez spécifier l'adresse électronique de destination des copies."_s},
        {"no server", [](M& m) { m.Parametres.NomServeur = u"  "_s; }, M::Champ::Serveur,
         u"Vous devez spécifier le nom ou l'adresse IP du serveur de messagerie."_s},
        {"login missing", [](M& m) { m.Parametres.AvecAuthentification = true; }, M::Champ::Identifiant,
         u"Vous devez spécifier un identifiant pour la connexion au serveur de messagerie."_s},
        {"complete", [](M&) {}, M::Champ::Aucun, {}},
    };
    for (const Cas& c : cas) {
        M m(Complets());
        c.Changer(m);
        const auto [champ, message] = m.Valider();
        EXPECT_EQ(champ, c.Champ) << c.Nom;
        EXPECT_EQ(message, c.Message) << c.Nom;
    }
}

TEST(ModeleParametresInternet, ShowsAndReadsBackTheSettings) {
    TypeParametresSmtp p = Complets();
    // The settings count milliseconds while the slider counts seconds, hence 45000 and 45.
    p.TimeOut = 45000;
    // The two flags are set together although the dialog offers a single choice. No encryption
    // wins, so Lire gives TLSImplicite back as false.
    p.TLSImplicite = p.IgnorerStartTls = true;
    M m(p);
    EXPECT_EQ(m.Reglette, 45);
    EXPECT_EQ(m.LibelleDelai(), u"45 secondes"_s);
    EXPECT_EQ(m.Tls, M::Chiffrement::NonChiffre);
    // An empty port is accepted and read as 25, unlike a text that is no number.
    m.Port.clear();
    EXPECT_EQ(m.Valider().first, M::Champ::Aucun);
    const TypeParametresSmtp lu = m.Lire();
    EXPECT_EQ(lu.PortIpServeur, 25);
    EXPECT_EQ(lu.TimeOut, 45000u);
    EXPECT_FALSE(lu.TLSImplicite);
    EXPECT_TRUE(lu.IgnorerStartTls);
    EXPECT_EQ(lu.NomServeur, u"smtp.orvelane.test"_s);
    m.Port = u"vingt"_s;
    EXPECT_THROW(m.Lire(), EConvertError);
    // A zero delay is not shown as zero: the slider stands at 10 seconds.
    p.TimeOut = 0;
    EXPECT_EQ(M(p).Reglette, 10);
}

TEST(ModeleParametresInternet, RefusesAPortTheSettingsCannotHoldBeforeReadingIt) {
    const struct {
        const char* Texte;
        // No value means that the text is refused. The field has 16 bits, so 65536 would wrap to 0
        // if it were converted without a check. Blanks around the number and leading zeros are
        // accepted, as " 587 " and "00025" show; a sign or a blank inside is not.
        std::optional<uint16_t> Port;
    } cas[] = {
        {"99999", std::nullopt}, {"65536", std::nullopt}, {"0", std::nullopt},   {"vingt", std::nullopt},
        {"-25", std::nullopt},   {"2 5", std::nullopt},   {"+25", std::nullopt}, {"65535", 65535},
        {" 587 ", 587},          {"00025", 25},
    };
    for (const auto& c : cas) {
        M m(Complets());
        m.Port = QString::fromLatin1(c.Texte);
        const auto [champ, message] = m.Valider();
        // LirePort, Valider and Lire must agree on every row, otherwise a port passed by the
        // validation could still raise an exception when read.
        EXPECT_EQ(M::LirePort(m.Port), c.Port) << c.Texte;
        if (c.Port) {
            EXPECT_EQ(champ, M::Champ::Aucun) << c.Texte;
            EXPECT_EQ(m.Lire().PortIpServeur, *c.Port) << c.Texte;
            continue;
        }
        EXPECT_EQ(champ, M::Champ::Port) << c.Texte;
        // The message quotes the text as typed, without its outer blanks, and not a converted
        // number.
        EXPECT_EQ(message, u"'"_s + m.Port.trimmed() +
                               u"' n'est pas un numéro de port valide : donnez un nombre de 1 à 65535."_s)
            << c.Texte;
        EXPECT_THROW(m.Lire(), EConvertError) << c.Texte;
    }
}

TEST(FicheParametresInternet, AWrongPortIsSaidInTheDialogWhichStaysOpenOnIt) {
    test::MessagesSimplesTemoin messages;
    TFicheParametresInternet fiche;
    fiche.Montrer(Complets());
    fiche.show();
    // Letters never reach the field; digits past five neither.
    fiche.EditPortSmtp->clear();
    fiche.EditPortSmtp->setFocus();
    // The letters are dropped and 7, 0, 0, 0, 0 fill the five places, so the 9 is lost. Five
    // digits can still exceed 65535, which is why the validation has to check the range as well.
    QTest::keyClicks(fiche.EditPortSmtp, u"7a0b0009"_s);
    EXPECT_EQ(fiche.EditPortSmtp->text(), u"70000"_s);
    // The focus is moved away first, so finding it on the port field afterwards proves that the
    // validation put it there.
    fiche.EditName->setFocus();
    // Starting from 0 shows that the refused validation did not end the dialog with another
    // result.
    fiche.setResult(0);
    fiche.BtnValiderClick();
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0],
              u"'70000' n'est pas un numéro de port valide : donnez un nombre de 1 à 65535."_s);
    EXPECT_EQ(fiche.result(), 0);
    EXPECT_TRUE(fiche.isVisible());
    EXPECT_EQ(fiche.focusWidget(), fiche.EditPortSmtp);
    fiche.EditPortSmtp->setText(u"2525"_s);
    fiche.BtnValiderClick();
    EXPECT_EQ(fiche.result(), mrOk);
    EXPECT_EQ(fiche.Lire().PortIpServeur, 2525);
}

TEST(FicheParametresInternet, ValidatesThenConfirmsWhatItShows) {
    test::MessagesSimplesTemoin messages;
    TypeParametresSmtp p = Complets();
    p.Confirmes = false;  // taken from elsewhere: confirmed by "Valider" only
    p.TimeOut = 45000;
    TFicheParametresInternet fiche;
    fiche.Montrer(p);
    EXPECT_EQ(fiche.LabelValeurTimeout->text(), u"45 secondes"_s);
    // Complets sets neither TLS flag, so this is the choice shown by default.
    EXPECT_TRUE(fiche.rbTLSExplicite->Checked());
    EXPECT_FALSE(fiche.PanelAuthentificationSMTP->isEnabled());
    fiche.EditName->clear();
    fiche.BtnValiderClick();
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0], u"Vous devez spécifier le nom de l'expéditeur."_s);
    // A refused validation must not confirm anything; the flag turns true only after the
    // successful click further down.
    EXPECT_FALSE(fiche.Lire().Confirmes);
    fiche.EditName->setText(u"Serveur"_s);
    // Clearing the port must not block the validation, since the empty field is read as 25.
    fiche.EditPortSmtp->clear();
    fiche.BtnValiderClick();
    EXPECT_EQ(fiche.result(), mrOk);
    const TypeParametresSmtp lu = fiche.Lire();
    EXPECT_TRUE(lu.Confirmes);
    EXPECT_EQ(lu.PortIpServeur, 25);
    EXPECT_EQ(lu.TimeOut, 45000u);
}

TEST(FicheParametresInternet, AProfileRetrievedGivesItsServerPartOnly) {
    TypeParametresSmtp p = Complets();
    p.AvecAuthentification = true;
    p.Identifiant = u"jean"_s;
    p.MotDePasse = u"secret"_s;
    TFicheParametresInternet fiche;
    fiche.Montrer(p);
    fiche.SetProfils({});
    // The dialog is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the button would appear along with its dialog.
    EXPECT_FALSE(fiche.BtnRecuperationProfils->isVisibleTo(&fiche));
    TypeProfilMessagerie academie{u"{a}"_s, u"Académie"_s, {}};
    academie.Parametres.NomServeur = u"smtp.academie.test"_s;
    academie.Parametres.PortIpServeur = 465;
    academie.Parametres.TLSImplicite = true;
    academie.Parametres.TimeOut = 20000;
    academie.Parametres.NomExpediteur = u"pas le mien"_s;
    fiche.SetProfils({TypeProfilMessagerie{u"{b}"_s, u"Autre"_s, {}}, academie});
    EXPECT_TRUE(fiche.BtnRecuperationProfils->isVisibleTo(&fiche));
    // The index follows the order of the list given to SetProfils, so 1 is the second profile.
    fiche.RecupererProfil(1);
    const TypeParametresSmtp lu = fiche.Lire();
    EXPECT_EQ(lu.NomServeur, u"smtp.academie.test"_s);
    EXPECT_EQ(lu.PortIpServeur, 465);
    EXPECT_TRUE(lu.TLSImplicite);
    EXPECT_EQ(lu.TimeOut, 20000u);
    // The profile asks for no authentication, so the login typed for the former server is cleared
    // with it. The sender's name and address belong to the user and stay, even though the profile
    // carries a name of its own.
    EXPECT_FALSE(lu.AvecAuthentification);
    EXPECT_TRUE(lu.Identifiant.isEmpty());
    EXPECT_EQ(lu.NomExpediteur, p.NomExpediteur);
    EXPECT_EQ(lu.AdresseExpediteur, p.AdresseExpediteur);
}

TEST(FicheParametresInternet, TestsTheSettingsAgainstARealServer) {
    // Without a usable test authority the TLS exchange could not take place, so the test stops
    // here rather than fail later for a less obvious cause.
    ASSERT_TRUE(test::AutoriteEssai::Instance().Valide());
    test::PairSmtp pair(test::PairSmtp::AvecCertificat() +
                        QStringList{u"--starttls"_s, u"--auth"_s, u"jean:secret"_s});
    ASSERT_TRUE(pair.Pret());
    test::MessagesSimplesTemoin messages;
    TypeParametresSmtp p = Complets();
    p.NomServeur = u"localhost"_s;
    p.PortIpServeur = pair.Port();
    p.AvecAuthentification = true;
    p.Identifiant = u"jean"_s;
    p.MotDePasse = u"secret"_s;
    p.FichierAutoriteTls = test::AutoriteEssai::Instance().Ca();
    TFicheParametresInternet fiche;
    fiche.Montrer(p);
    fiche.CheckBoxRequiertAuthentification->SetChecked(true);
    fiche.BtnTesterSmtpClick();
    // The object stays alive through the second click, which uses its port. Only the port differs
    // between the two attempts, so the failure comes from there.
    const test::PortSansEcoute sansEcoute;
    fiche.EditPortSmtp->setText(QString::number(sansEcoute.Port()));
    fiche.BtnTesterSmtpClick();
    // One message for each click, the success first; the order matters for the indexes below.
    ASSERT_EQ(messages->Messages.size(), 2);
    EXPECT_EQ(messages->Messages[0],
              u"La connexion avec le serveur de messagerie a pu être établie à partir de ce poste."_s);
    EXPECT_EQ(messages->Titres[1], u"La connexion avec le serveur de messagerie a échoué"_s);
    EXPECT_EQ(messages->Messages[1], u"Erreur socket asynchrone 10061"_s)
        << messages->Messages[1].toStdString();
}

TEST(FicheParametresInternet, TheGrabShowsTheSettings) {
    TypeParametresSmtp p = Complets();
    p.AvecAuthentification = true;
    p.Identifiant = u"jean"_s;
    p.MotDePasse = u"secret"_s;
    p.TimeOut = 30000;
    TFicheParametresInternet fiche;
    fiche.Montrer(p);
    fiche.show();
    // Runs the pending layout and paint events, so that the grab shows the finished window.
    QCoreApplication::processEvents();
    const QImage image = fiche.grab().toImage();
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> couleurs;
    // One pixel in three is read in each direction, a ninth of the image, which is enough to count
    // colours. A window left blank would not give more than four.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) couleurs.insert(image.pixel(x, y));
    EXPECT_GT(couleurs.size(), 4);
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_s;
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"ParametresConnexion.png"_s));
    fiche.hide();
}

// A sender with incomplete settings asks the dialog the window layer installed; without
// it (service mode) the sender stops and the headless view journals why, once.
TEST(ParametresInternet, IncompleteSettingsAskTheInstalledDialogElseStopJournaled) {
    using platform::Registry;
    using platform::RegistryRoot;
    const QString cle = QString::fromUtf16(cCleParametresSmtp);
    // Both keys are removed because loading falls back on the older one, and settings left there
    // would count as complete.
    Registry::DeleteKey(RegistryRoot::CurrentUser, cle);
    Registry::DeleteKey(RegistryRoot::CurrentUser, u"\\Software\\Kestrany\\Internet"_s);
    QStringList journal;
    // The lambda holds a reference to journal, so the view model has to be uninstalled before
    // journal is destroyed.
    InstallerVueModele(
        Ref<IVueModele>(Creer<TVueModeleSansPersonne>([&](const QString& l) { journal << l; })));
    TypeParametresSmtp p;
    // With no editor installed the call ends in EAbort, and the reason is found in the journal
    // alone.
    EXPECT_THROW(ObtenirParametresSmtp(p), EAbort);
    EXPECT_EQ(journal, QStringList{u"Paramètres de messagerie : Les paramètres d'envoi des e-mails sont "
                                   u"incomplets."_s});
    TypeParametresSmtp lu;
    ChargerParametresSmtp(lu);
    EXPECT_TRUE(lu.SontIncomplets()) << "nothing was saved";

    // Static, so that the lambda can count without a capture.
    static int demandes = 0;
    DefinirEditeurParametresSmtp([](TypeParametresSmtp& AParametres, TCustomTraceur*) {
        ++demandes;
        AParametres = Complets();
        return true;
    });
    // The first call goes through the editor, which fills in the settings and returns true; the
    // second finds them complete and does not ask.
    ObtenirParametresSmtp(p);
    ObtenirParametresSmtp(p);
    // The editor and the view model serve the whole process, so both are removed before the next
    // test runs.
    DefinirEditeurParametresSmtp(nullptr);
    InstallerVueModele(nullptr);
    EXPECT_EQ(demandes, 1) << "complete settings are not asked again";
    EXPECT_EQ(journal.size(), 1);
    // Loading into the other variable proves that the accepted settings were stored, not merely
    // returned in p.
    ChargerParametresSmtp(lu);
    EXPECT_FALSE(lu.SontIncomplets());
    EXPECT_EQ(lu.AdresseExpediteur, u"s@x"_s);
    Registry::DeleteKey(RegistryRoot::CurrentUser, cle);
}

}  // namespace
}  // namespace orv
