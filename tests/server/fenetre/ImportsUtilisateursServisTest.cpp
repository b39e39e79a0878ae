// The users imports from the administration window as the program installs it, over the
// controller's stand-in: a text file, then the entries of a directory started for the test
// (slapd on loopback, StartTLS with the test authority); the users land in the stand-in's
// saved users file, the server's copy follows, and an imported user logs in with the
// password the import gave.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <optional>

#include "admin/selection/EcranSelection.h"
#include "admin/users/FicheListeUtilisateurs.h"
#include "admin/users/FichesImportUtilisateurs.h"
#include "exchange/screens/FrameImportSelectionChamps.h"
#include "foundation/application/VueModele.h"
#include "foundation/settings/KxRegistre.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/BancModeleServeur.h"
#include "peers/client/ClientEssai.h"
#include "server/ApplicationServeur.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/InstallationFenetreServeur.h"
#include "support/AnnuaireEssai.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "support/VueModeleEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Polices.h"

using namespace orv;
using namespace orv::test;

namespace {

// The tab is brought to the front before the search, and the panel's descendants are then tried
// one by one with dynamic_cast, so the first list of that type wins. The result is null when the
// panel holds none, which SetUp turns into a failure before a test can use the pointer.
TFicheListeUtilisateurs* ListeUtilisateursDeLaFenetre() {
    TFormServeurPrincipalNouveau* f = FenetreServeurPrincipale();
    f->AfficherOnglet(u"UTLS"_qs, u"LST_UTIL"_qs, true);
    for (QWidget* w : f->SkinPanelArrondi->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<TFicheListeUtilisateurs*>(w)) return e;
    return nullptr;
}

// Zero means that the server's copy has no such user: the callers poll until the number is
// something else, or compare it with 0. They pass the login in upper case.
uint32_t NumeroCopie(const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return GetBaseXiUtilisateurs()->Utilisateurs()->ChercherParLogin(l);
}

// The captures land beside the executable. The folder is made first because saving an image does
// not create it, and a failed save marks the test as failed without stopping it.
void Capturer(QWidget& AFiche, const QString& ANom) {
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(AFiche.grab().toImage().save(dossier + ANom));
}

class ImportsUtilisateursServis : public ::testing::Test {
protected:
    // The order matters: the window is built on the bench's model, so the server must be active
    // first, and the users list can only be looked for once the window exists. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        b.Demarrer(false, QStringLiteral("Planning d'essai"));
        ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif)) << b.Traces.join(u'\n').toStdString();
        fenetre.emplace(*b.Modele);
        ASSERT_NE(FenetreServeurPrincipale(), nullptr);
        liste = ListeUtilisateursDeLaFenetre();
        ASSERT_NE(liste, nullptr);
    }
    // The window goes while the bench and its model are still there. Resetting an empty optional
    // does nothing, so a test may already have dropped the window itself.
    void TearDown() override { fenetre.reset(); }

    // Follows one imported user from the saved file to the server's copy, then to a group, and
    // last to a login through a real client connection. A failed ASSERT only leaves this helper:
    // the test that called it goes on with its next line.
    void AttendreLogin(const QString& ALogin, const QString& AMotDePasse) {
        TypeUtilisateur u;
        // The lookup fills u as a side effect, so u may only be read once the wait has succeeded.
        // The login is looked for in upper case: "importe" in the source is found as "IMPORTE".
        ASSERT_TRUE(AttendreQue([&] { return b.UtilisateurFichier(ALogin.toUpper(), u) != 0; }));
        EXPECT_EQ(u.GenreUtilisateur, GU_Standard);
        EXPECT_FALSE(u.AdminPotentiel);
        ASSERT_TRUE(AttendreQue([&] { return NumeroCopie(ALogin.toUpper()) != 0; }))
            << "the server's copy follows";
        // An imported user has no usage profile yet: the assignment screen's validation gives
        // him one in the planning in service before he logs in.
        TBaseXiUtilisateurs& copie = *GetBaseXiUtilisateurs();
        // This number comes from the server's copy, as do the group and the profile, because the
        // assignment below is checked in that same copy. The number in the saved file was only
        // compared with 0.
        const uint32_t n = NumeroCopie(ALogin.toUpper());
        const uint32_t profil =
            copie.ProfilsServeur()->NumeroParIdent(b.Modele->IdentProfilServeurEnService());
        const uint32_t groupe = copie.Groupes()->NumeroGroupeAdministration();
        ValiderSelectionUtilisateursGroupe({n}, groupe, profil);
        // The assignment is waited for, not read at once, and the client connects only after it
        // shows in the copy; a login tried sooner could run before the user has his profile.
        ASSERT_TRUE(
            AttendreQue([&] { return copie.Affectations()->GroupeUtilisateur(n, profil) == groupe; }));
        TClientEssai client(b.Modele->ServeurDonnees().PortEcoute());
        ASSERT_TRUE(client.Connecter());
        const auto login = client.Loguer(ALogin, AMotDePasse);
        // The answer is an optional, so it must be known to hold a value before its second part is
        // read below.
        ASSERT_TRUE(login.has_value());
        EXPECT_EQ(login->second, uint8_t(LoginOk));
    }

    // Members are destroyed in reverse order, so the bench outlives the message witness and the
    // window. The window is optional because it can only be built once SetUp has started the
    // model.
    TBancModeleServeur b;
    MessagesSimplesTemoin messages;
    std::optional<TFenetreServeurEssai> fenetre;
    TFicheListeUtilisateurs* liste = nullptr;
};

// The file gives "Sesame" and the login is made with "sesame", so the test also expects the
// imported password to be accepted in lower case.
TEST_F(ImportsUtilisateursServis, TheTextImportCreatesAUserWhoLogsInWithTheImportedPassword) {
    TFicheImportAsciiUtilisateurOV fiche(FenetreServeurPrincipale());
    fiche.Actualisable = liste;
    fiche.Preparer();
    EXPECT_EQ(fiche.LabelNomFormat->text(), u"DefautImport"_qs)
        << "no saved format: the base folder's default";

    QTemporaryDir d;
    const QString fichier = d.filePath(u"utilisateurs.csv"_qs);
    {
        // The inner scope closes the file, which writes out its buffer, before the dialog opens
        // the same path.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("login;nom;prenom;mdp\nimporte;Importe;Ines;Sesame\n");
    }
    // With the semicolon the header splits into four columns, which the grid names by position,
    // from "1" for login to "4" for mdp.
    fiche.ChoisirSeparateur(u';');
    ASSERT_TRUE(fiche.OuvrirSource(fichier));
    TFrameImportSelectionChamps& grille = *fiche.FrameChamps;
    // One field is still counted as missing before the choices; the message must be empty after
    // the four of them.
    EXPECT_EQ(grille.LabelMessageErreur->text(), u"1 champ(s) manquant(s)."_qs);
    grille.Choisir(u"1"_qs, u"CASouNOM~IDetNOM~Login"_qs);
    grille.Choisir(u"2"_qs, u"CASouNOM~IDetNOM~Nom"_qs);
    grille.Choisir(u"3"_qs, u"Prenom"_qs);
    grille.Choisir(u"4"_qs, u"Pwd"_qs);
    EXPECT_EQ(grille.LabelMessageErreur->text(), QString());
    // Row 1 is the line after the header, so this cell would show "Sesame" if it were not masked.
    EXPECT_EQ(grille.Modele().Cellule(u"4"_qs, 1).Texte, u"********"_qs)
        << "the password is masked in the preview";
    EXPECT_TRUE(fiche.FormatModifie);

    // The report starts with a line break and has its own wording for a single user; the directory
    // test below covers the plural, which carries the count.
    EXPECT_EQ(fiche.Importer(), u"\r\n- Un utilisateur a été ajouté"_qs);
    AttendreLogin(u"importe"_qs, u"sesame"_qs);
}

TEST_F(ImportsUtilisateursServis, TheTextImportReadsTheEncodingTickedAndSavesItWithTheFormat) {
    QTemporaryDir d;
    const QString fichier = d.filePath(u"utilisateurs.csv"_qs), format = d.filePath(u"format.xml"_qs);
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The \xA8 escape ends at the "v" because that is not a hexadecimal digit. A letter from a
        // to f in that place would be taken into the escape and change the byte.
        f.write("login;nom\nlefevre;Lef\xC3\xA8vre\n");  // UTF-8 without mark
    }
    {
        TFicheImportAsciiUtilisateurOV fiche(FenetreServeurPrincipale());
        fiche.Preparer();
        EXPECT_TRUE(fiche.RBAscii->Checked()) << "the ANSI code page unless chosen";
        fiche.ChoisirSeparateur(u';');
        ASSERT_TRUE(fiche.OuvrirSource(fichier));
        // The two bytes C3 A8 are read one by one in the ANSI code page, giving "Ã" and "¨". Read
        // as UTF-8 they are the single letter "è", which the same cell shows further down.
        EXPECT_EQ(fiche.FrameChamps->Modele().Cellule(u"2"_qs, 1).Texte, u"LefÃ¨vre"_qs);
        // Ticking the box is enough to read the source again: the file is not reopened here, yet
        // the preview changes. It also unticks the other encoding.
        fiche.RBUTF8->SetChecked(true);
        EXPECT_FALSE(fiche.RBAscii->Checked());
        EXPECT_EQ(fiche.FrameChamps->Modele().Cellule(u"2"_qs, 1).Texte, u"Lefèvre"_qs);
        fiche.EnregistrerFormat(format);
    }
    // A second dialog is used so that the encoding can only come from the format file; the first
    // one is already destroyed at this point.
    TFicheImportAsciiUtilisateurOV relue(FenetreServeurPrincipale());
    relue.Preparer();
    relue.ChargerFormat(format);
    EXPECT_EQ(relue.ViewSimulation->ViewSourceTxt()->FEncodage, TypeEncodageFichier::TEF_Utf8);
}

TEST_F(ImportsUtilisateursServis, ClosingWithAChangedFormatOffersToSaveItButCancellingDoesNot) {
    QTemporaryDir d;
    const QString format = d.filePath(u"MonFormat.xml"_qs);
    const QString question = u"Avant de quitter, voulez-vous enregistrer ce format d'import ?"_qs;
    // The cancelled case keeps "yes" as its ready answer on purpose: were the question asked by
    // mistake, the answer would lead to a save dialog, which that case does not expect.
    const struct {
        const char* Nom;
        bool Fermer;  // "Fermer", else cancelled
        int Reponse;  // to the question
        bool Ecrit;   // the format file written
    } cas[] = {
        {"cancelled", false, MS_ReponseOui, false},
        {"closed, no", true, 7, false},
        {"closed, yes", true, MS_ReponseOui, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The cases share the format path and the message witness, so each one starts without a
        // file and without messages; otherwise the checks at the end could see what an earlier
        // case left.
        QFile::remove(format);
        messages->Messages.clear();
        messages->Reponse = c.Reponse;
        TFicheImportAsciiUtilisateurOV fiche(FenetreServeurPrincipale());
        fiche.Preparer();
        // Choosing a separator is what marks the format as changed. Without that change the dialog
        // would have nothing to offer to save, hence the ASSERT.
        fiche.ChoisirSeparateur(u',');
        ASSERT_TRUE(fiche.FormatModifie);
        // The save dialog comes only to write the format: it takes the file's name.
        using TReponses = test::ReponsesAuxDialoguesFichiers;
        // One scripted reply is queued for the case that writes the file, and none for the others,
        // where any file dialog goes to the handler below.
        TReponses dialogue(c.Ecrit ? std::deque<TReponses::TReponseFichier>{[&](QFileDialog& d) {
            test::TaperNomEtValider(d, format);
        }}
                                   : std::deque<TReponses::TReponseFichier>{});
        // The handler rejects the dialog as well as failing the test, since a modal dialog left
        // open would block the run.
        dialogue.RepondreAuxSuivants([](QWidget* w) {
            ADD_FAILURE() << "unexpected file dialog \"" << w->windowTitle().toStdString() << "\"";
            static_cast<QDialog*>(w)->reject();
        });
        if (c.Fermer)
            fiche.BtnFermer->DeclencherClic();
        else
            fiche.reject();
        EXPECT_EQ(messages->Messages.contains(question), c.Fermer);
        EXPECT_EQ(QFile::exists(format), c.Ecrit);
        // Only a written file clears the mark: answering no, like cancelling, leaves the format
        // changed.
        EXPECT_EQ(fiche.FormatModifie, !c.Ecrit);
        if (c.Ecrit) {
            EXPECT_EQ(fiche.LabelNomFormat->text(), u"MonFormat"_qs);
        }
    }
}

TEST_F(ImportsUtilisateursServis, TheDirectoryImportReadsTheTestDirectoryAndItsUsersLogIn) {
    QString erreur;
    // The directory is declared before the dialog, so it is still running when the dialog is
    // destroyed. The error text is filled for the message of the ASSERT below.
    const std::unique_ptr<AnnuaireEssai> annuaire = AnnuaireEssai::Demarrer(LdifEssaiStandard(), erreur);
    ASSERT_TRUE(annuaire) << erreur.toStdString();

    TFicheImportUtilisateurOV fiche(FenetreServeurPrincipale());
    fiche.Actualisable = liste;
    fiche.Preparer();
    // The authority file must be set before connecting, as it is needed to check the certificate
    // when StartTLS begins.
    fiche.ViewSimulation->FOptions.FichierAC = annuaire->FichierAC();
    fiche.EditURL->setText(annuaire->Url());
    fiche.EditRacine->setText(AnnuaireEssai::Racine());
    fiche.CBAnonyme->SetChecked(false);
    fiche.EditLogin->setText(AnnuaireEssai::DnLecteur());
    fiche.EditPwd->setText(u"faux"_qs);
    // Installed before the first attempt, so that the waits of the failed connection are recorded
    // along with those of the good one.
    TVueModeleInstallee vue;
    EXPECT_FALSE(fiche.Connecter());
    EXPECT_TRUE(messages->Messages.join(u'\n').contains(
        u"Connexion impossible, vérifier les informations saisies."_qs));
    EXPECT_FALSE(fiche.BtnImporter->isEnabled());

    fiche.EditPwd->setText(AnnuaireEssai::MotDePasseLecteur());
    ASSERT_TRUE(fiche.Connecter());
    EXPECT_EQ(fiche.EditURL->text(), u"LDAP://127.0.0.1:%1/"_qs.arg(annuaire->Port()));
    EXPECT_TRUE(fiche.ClassesObjet.contains(u"inetOrgPerson"_qs));
    fiche.ChoisirClasses({u"inetOrgPerson"_qs});
    // The filter keeps logins starting with "p0": "p03" passes, while "p10" has a 1 in second
    // place and is left out.
    fiche.AppliquerFiltre(u"uid=p0*"_qs);
    // The failed connection waited for the directory alone; the good one, then each new
    // choice of classes and of filter, waited for its reading too.
    const QString connexion = u"Connexion au LDAP..."_qs, lecture = u"Lecture des données du LDAP..."_qs;
    EXPECT_EQ(vue->Attentes, (QStringList{connexion, connexion, lecture, lecture, lecture}));
    TFrameImportSelectionChamps& grille = *fiche.FrameChamps;
    // The grid names its columns by attribute here, where the text import names them by position.
    grille.Choisir(u"uid"_qs, u"CASouNOM~IDetNOM~Login"_qs);
    grille.Choisir(u"sn"_qs, u"CASouNOM~IDetNOM~Nom"_qs);
    grille.Choisir(u"givenName"_qs, u"Prenom"_qs);
    grille.Choisir(u"employeeNumber"_qs, u"Pwd"_qs);
    EXPECT_EQ(grille.Modele().NombreLignes(), 9);
    EXPECT_TRUE(fiche.BtnImporter->isEnabled());
    fiche.resize(900, 620);
    Capturer(fiche, u"ImportLDAPApresConnexion.png"_qs);

    EXPECT_EQ(fiche.Importer(), u"\r\n- 9 utilisateurs ont été ajoutés"_qs);
    AttendreLogin(u"p03"_qs, u"mdp03"_qs);
    // A single read is enough: the helper has already waited for p03, from the same import, to
    // reach the server's copy.
    EXPECT_EQ(NumeroCopie(u"P10"_qs), 0u) << "the filter kept p10 out";
}

// A users service kept past the model (as an import keeps it) lets its interlocutor go
// without reaching the link the model freed.
TEST_F(ImportsUtilisateursServis, AUsersServiceKeptPastTheModelReleasesSafely) {
    Ref<IServiceUtilisateur> service = GetServiceUtilisateur(GetBaseXiUtilisateurs()->ProxiesServices());
    ASSERT_TRUE(service);
    // The window is dropped first since it was built on the model, then the model, and the service
    // last. Nothing is checked afterwards: the test passes if that last release runs without a
    // crash.
    fenetre.reset();
    b.Modele.reset();
    service = nullptr;
}

}  // namespace

// The field menu of the text import's grid, opened from a column's title as a person
// clicks it: under that title, in the skin's colours, each field's name whole. The dialog's
// controls hold no skin data of their own: the menu takes the windows' skin, which the
// program registers as here.
TEST_F(ImportsUtilisateursServis, TheFieldMenuOpensUnderTheTitleInTheSkinWithWholeLabels) {
    // Pose is set before the constructor's body runs and is true only when no skin was registered.
    // The destructor then removes only what this object added, and being declared before the
    // dialog, it keeps the skin until the dialog is gone.
    struct TSkinDuProgramme {
        const bool Pose = !GestionSkin();
        TSkinDuProgramme() {
            if (!Pose) return;
            auto* skin = Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn"));
            Ref<IGestionSkin> gestion(static_cast<IGestionSkin*>(skin));
            skin->SetJeuCouleurs(0, JeuCouleursPredefini(7));
            skin->SetJeuCouleurs(1, JeuCouleursPredefini(JeuGris));
            TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID, gestion);
        }
        ~TSkinDuProgramme() {
            if (Pose) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
        }
    } skinDuProgramme;
    TFicheImportAsciiUtilisateurOV fiche(FenetreServeurPrincipale());
    fiche.Actualisable = liste;
    fiche.Preparer();
    QTemporaryDir d;
    const QString fichier = d.filePath(u"utilisateurs.csv"_qs);
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("login;nom;prenom;mdp\nimporte;Importe;Ines;Sesame\n");
    }
    fiche.ChoisirSeparateur(u';');
    ASSERT_TRUE(fiche.OuvrirSource(fichier));
    fiche.show();
    // The pending events are handled so that the grid is laid out before the title's rectangle is
    // read in screen coordinates.
    QCoreApplication::processEvents();
    TTarquoStringList* grille = fiche.FrameChamps->AffListe->Liste();
    const QRect titre = grille->RectCelluleEcran(1, 0);
    ASSERT_FALSE(titre.isEmpty());
    // The menu is looked at and closed as soon as it shows.
    struct TTemoinMenu : QObject {
        QRect Geometrie;
        QImage Image;
        QStringList Coupes;
        bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
            auto* menu = qobject_cast<QMenu*>(AObjet);
            // The filter sees the events of the whole application: it keeps only the showing of a
            // menu without a parent widget, and returns false so that the event still reaches the
            // menu.
            if (!menu || AEvent->type() != QEvent::Show || menu->parentWidget()) return false;
            // The call is queued so that it runs after the show event has been handled, while the
            // menu is open. It closes the menu, which lets the mouse press sent below return.
            QMetaObject::invokeMethod(
                menu,
                [this, menu] {
                    Geometrie = menu->geometry();
                    Image = menu->grab().toImage();
                    const QFontMetrics m(PoliceDefautKit());
                    // An item counts as cut when it is narrower than its text plus 14 pixels: a
                    // text of 100 pixels needs an item of at least 114. Separators have no text to
                    // measure.
                    for (QAction* a : menu->actions())
                        if (!a->isSeparator() &&
                            menu->actionGeometry(a).width() < m.horizontalAdvance(a->text()) + 14)
                            Coupes << a->text();
                    menu->close();
                },
                Qt::QueuedConnection);
            return false;
        }
    } temoin;
    qApp->installEventFilter(&temoin);
    // The title's rectangle is in screen coordinates, while the event needs a position inside the
    // viewport.
    const QPoint clic = grille->viewport()->mapFromGlobal(titre.center());
    QMouseEvent appui(QEvent::MouseButtonPress, clic, grille->viewport()->mapToGlobal(clic), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grille->viewport(), &appui);
    qApp->removeEventFilter(&temoin);
    // The image is still null if the queued call never ran, and the geometry would then mean
    // nothing.
    ASSERT_FALSE(temoin.Image.isNull()) << "no menu showed";
    EXPECT_EQ(temoin.Geometrie.left(), titre.left());
    // A tall menu may be moved up to fit the screen, so its top is compared with the title's
    // bottom only when it is under 300 pixels high.
    if (temoin.Geometrie.height() < 300) {
        EXPECT_EQ(temoin.Geometrie.top(), titre.bottom());
    }
    EXPECT_TRUE(temoin.Coupes.isEmpty()) << temoin.Coupes.join(u", "_qs).toStdString();
    // Not the bare green-to-black: the skin's light shades, hardly a dark pixel but the text.
    int sombres = 0;
    // Each comparison adds 1 for a pixel with a grey level under 80. In a menu of 200 by 250
    // pixels, that is 50000 in all, fewer than 5000 may be dark.
    for (int y = 0; y < temoin.Image.height(); ++y)
        for (int x = 0; x < temoin.Image.width(); ++x) sombres += qGray(temoin.Image.pixel(x, y)) < 80;
    EXPECT_LT(sombres, temoin.Image.width() * temoin.Image.height() / 10);
    Capturer(fiche, u"import_ascii.png"_qs);
    temoin.Image.save(QCoreApplication::applicationDirPath() + u"/captures/import_ascii_menu.png"_qs);
    fiche.hide();
}
