// The users list and the password dialog in the real administration window against the
// controller's stand-in, offscreen: entries in the list's cells reach the controller (its
// base and its saved users file) and come back to the server's copy; two users swap their
// logins; the password dialog changes a password from the window's command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "admin/users/EcranMotDePasse.h"
#include "admin/users/FicheListeUtilisateurs.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"
#include "network/services/Interlocuteurs.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "peers/BancFenetreServeur.h"
#include "support/BoucleEvenements.h"
#include "support/ModalesEssai.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/skin/Couleurs.h"

using namespace orv;
using namespace orv::test;

namespace {

// Answers the list's in-place entries as they open: each text of the queue, then Enter;
// once the queue is empty, Escape ends any further entry.
class TReponsesSaisies {
public:
    explicit TReponsesSaisies(const QStringList& ATextes) {
        std::deque<ReponsesAuxSaisiesEnPlace::TReponseSaisie> reponses;
        for (const QString& texte : ATextes)
            reponses.push_back([this, texte](QLineEdit& e) {
                Ouvertes << e.text();
                e.setText(texte);
                Taper(e, Qt::Key_Return);
            });
        FReponses = std::make_unique<ReponsesAuxSaisiesEnPlace>(std::move(reponses));
        FReponses->RepondreAuxSuivants([this](QWidget* w) {
            auto& e = static_cast<QLineEdit&>(*w);
            Ouvertes << e.text();
            Taper(e, Qt::Key_Escape);
        });
    }
    QStringList Ouvertes;  // what each entry opened with

private:
    static void Taper(QLineEdit& AEdit, Qt::Key ATouche) {
        QKeyEvent touche(QEvent::KeyPress, ATouche, Qt::NoModifier);
        QCoreApplication::sendEvent(&AEdit, &touche);
    }
    std::unique_ptr<ReponsesAuxSaisiesEnPlace> FReponses;
};

uint32_t NumeroCopie(const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return GetBaseXiUtilisateurs()->Utilisateurs()->ChercherParLogin(l);
}

TypeUtilisateur LireCopie(uint32_t AUtilisateur) {
    TypeUtilisateur u;
    GetBaseXiUtilisateurs()->Utilisateurs()->EssayerLireArticle(AUtilisateur, &u);
    return u;
}

int CouleursDans(const QImage& AImage, const QRect& ARect) {
    QSet<QRgb> couleurs;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) couleurs.insert(AImage.pixel(x, y));
    return int(couleurs.size());
}

struct FicheListeUtilisateursFenetre : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
        // MODIF may change his own password.
        ASSERT_TRUE(ModifierMDPModifiableUtilisateurParService(NumeroCopie("MODIF"), true));
        ASSERT_TRUE(AttendreQue([&] { return LireCopie(NumeroCopie("MODIF")).MDPModifiable; }));
        t.Fenetre->AfficherOnglet(QStringLiteral("UTLS"), QStringLiteral("LST_UTIL"), true);
        ASSERT_TRUE(AttendreQue([&] { return Fiche() != nullptr; }));
    }
    // The screen the window shows (the kit's widgets carry no meta-object of their own).
    TFicheListeUtilisateurs* Fiche() {
        for (QWidget* w : t.Fenetre->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TFicheListeUtilisateurs*>(w)) return f;
        return nullptr;
    }
    TTarquoStringList* Liste() { return Fiche()->ListeUtilisateurs->Liste(); }
    // The grid row of a user in the list; -1 when not shown.
    int Ligne(const QString& ALogin) {
        const uint32_t n = NumeroCopie(ALogin);
        for (int r = Liste()->FixedRows(); r < Liste()->RowCount(); ++r)
            if (Fiche()->NumeroUtilisateurDeLigne(r) == n) return r;
        return -1;
    }
    QPoint Centre(int APosition, int ALigne) { return Liste()->RectCellule(APosition, ALigne).center(); }
    void DoubleClic(int APosition, const QString& ALogin, QStringList ATextes) {
        const int ligne = Ligne(ALogin);
        ASSERT_GE(ligne, 0) << qPrintable(ALogin);
        TReponsesSaisies reponses(std::move(ATextes));
        QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, Centre(APosition, ligne));
        QTest::mouseDClick(Liste()->viewport(), Qt::LeftButton, {}, Centre(APosition, ligne));
        Ouvertes = reponses.Ouvertes;
    }
    uint32_t UtilisateurFichier(const QString& ALogin, TypeUtilisateur& AUtilisateur) {
        return t.b.UtilisateurFichier(ALogin, AUtilisateur);
    }

    TBancFenetre t;
    QStringList Ouvertes;
};

}  // namespace

TEST_F(FicheListeUtilisateursFenetre, CreateALockedUserWithAPasswordAndSwapTwoLogins) {
    TFicheListeUtilisateurs* fiche = Fiche();
    EXPECT_TRUE(fiche->Modele().EstSuperviseurConnecte);
    EXPECT_EQ(Ligne(QStringLiteral("INV")), -1);
    ASSERT_GE(Ligne(QStringLiteral("SPR")), 0);
    EXPECT_EQ(fiche->BtnImporter->Caption(), QStringLiteral("Import LDAP"));
    EXPECT_EQ(fiche->BtnImportAscii->Caption(), QStringLiteral("Import ASCII"));
    EXPECT_TRUE(fiche->BtnImporter->isVisible());
    EXPECT_FALSE(fiche->PanelRecupererUtilisateurs->isVisible());

    // The creation row: login, name, first name, each entry opening empty.
    {
        TReponsesSaisies reponses({"lucas", "Lucas", "Marc"});
        QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, Centre(0, Liste()->LigneCreation()));
        EXPECT_EQ(reponses.Ouvertes, (QStringList{"", "", ""}));
    }
    ASSERT_TRUE(AttendreQue(
        [&] { return NumeroCopie("LUCAS") != 0 && !LireCopie(NumeroCopie("LUCAS")).AdminPotentiel; }));
    ASSERT_TRUE(AttendreQue([&] { return Ligne("LUCAS") >= 0; }));
    EXPECT_EQ(LireCopie(NumeroCopie("LUCAS")).Prenom, QStringLiteral("Marc"));

    // A password: the entry opens empty; the empty cell lets the entry go on down the
    // column, which Escape ends.
    DoubleClic(pcuMotDePasse, "LUCAS", {"Sesame"});
    ASSERT_FALSE(Ouvertes.isEmpty());
    EXPECT_EQ(Ouvertes.first(), QString());
    ASSERT_TRUE(
        AttendreQue([&] { return LireCopie(NumeroCopie("LUCAS")).MotDePasse.GetValeur() == "SESAME"; }));
    EXPECT_EQ(fiche->Modele().TexteCellule(NumeroCopie("LUCAS"), pcuMotDePasse), QStringLiteral("********"));

    // The lock toggles with a click.
    const bool modifiable = LireCopie(NumeroCopie("LUCAS")).MDPModifiable;
    QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, Centre(pcuVerrou, Ligne("LUCAS")));
    ASSERT_TRUE(AttendreQue([&] { return LireCopie(NumeroCopie("LUCAS")).MDPModifiable != modifiable; }));

    // At the controller and in its saved file.
    TypeUtilisateur fichier;
    ASSERT_TRUE(AttendreQue(
        [&] { return UtilisateurFichier("LUCAS", fichier) != 0 && fichier.MDPModifiable != modifiable; }));
    EXPECT_EQ(fichier.GenreUtilisateur, GU_Standard);
    EXPECT_FALSE(fichier.AdminPotentiel);
    EXPECT_EQ(fichier.Nom, QStringLiteral("Lucas"));
    EXPECT_EQ(fichier.MotDePasse.GetValeur(), QStringLiteral("SESAME"));

    // LUCAS and MODIF swap their logins through the list, by a spare one.
    const uint32_t lucas = NumeroCopie("LUCAS"), modif = NumeroCopie("MODIF");
    DoubleClic(pcuLogin, "MODIF", {"echange"});
    ASSERT_TRUE(AttendreQue([&] { return NumeroCopie("ECHANGE") == modif && Ligne("ECHANGE") >= 0; }));
    DoubleClic(pcuLogin, "LUCAS", {"modif"});
    ASSERT_TRUE(AttendreQue([&] { return NumeroCopie("MODIF") == lucas && Ligne("MODIF") >= 0; }));
    DoubleClic(pcuLogin, "ECHANGE", {"lucas"});
    ASSERT_TRUE(AttendreQue([&] { return NumeroCopie("LUCAS") == modif; }));
    EXPECT_EQ(t.Messages->Messages, QStringList());
    TypeLoginCrypte l;
    l.DepuisChaine(u"LUCAS");
    EXPECT_NE(t.b.Controleur->Base().Utilisateurs()->ChercherParLogin(l), 0u);
    EXPECT_EQ(UtilisateurFichier("MODIF", fichier) != 0 && fichier.Nom == QStringLiteral("Lucas"), true);

    // The controller's base changes them back without a word to this server; the next
    // fetch of the whole base keeps both users, with the logins they have there.
    TXiUtilisateur& maitre = *t.b.Controleur->Base().Utilisateurs();
    const auto renommer = [&](const QString& ADe, const QString& AVers) {
        TypeLoginCrypte de;
        de.DepuisChaine(ADe);
        const uint32_t n = maitre.ChercherParLogin(de);
        TypeUtilisateur u;
        maitre.LireArticle(n, u);
        u.LoginUtilisateur.DepuisChaine(AVers);
        maitre.ModifierArticle(n, u);
    };
    renommer("LUCAS", "DE_COTE");
    renommer("MODIF", "LUCAS");
    renommer("DE_COTE", "MODIF");
    const int avant = GetBaseXiUtilisateurs()->Utilisateurs()->NombreArticles();
    RecupererBaseUtilisateurs(
        t.b.Modele->LienControleur().InterlocuteurTenu(cInterlocuteurBaseUtilisateurs).get());
    EXPECT_EQ(GetBaseXiUtilisateurs()->Utilisateurs()->NombreArticles(), avant);
    EXPECT_EQ(LireCopie(NumeroCopie("LUCAS")).Nom, QStringLiteral("Lucas"));
    EXPECT_EQ(LireCopie(NumeroCopie("MODIF")).Nom, QStringLiteral("MODIF"));
}

TEST_F(FicheListeUtilisateursFenetre, ThePasswordDialogFromTheWindowsCommand) {
    TModeleMotDePasse::OublierEssais();
    bool vu = false;
    ReponsesAux<TEcranMotDePasse> reponseModale({[&](TEcranMotDePasse& modale) {
        auto* e = &modale;
        vu = true;
        e->PUserName->setText(QStringLiteral("modif"));
        e->POldPassword->setText(QString::fromUtf16(MotDePasseModificationEssai).toUpper());
        e->PNewPassword->setText(QStringLiteral("Nouveau"));
        e->PConfirmation->setText(QStringLiteral("Nouveau"));
        EXPECT_EQ(e->Etat(), 3);
        QTest::mouseClick(e->BValider, Qt::LeftButton);
    }});
    t.Commandes->Executer(TypeCommandeServeur::ModifierMotDePasse);
    EXPECT_TRUE(vu);
    EXPECT_EQ(t.Messages->Messages.value(0), QStringLiteral("Le mot de passe a été modifié."))
        << "the change is confirmed";
    TypeLoginCrypte l;
    l.DepuisChaine(u"MODIF");
    ASSERT_TRUE(AttendreQue([&] {
        TypeUtilisateur u;
        t.b.Controleur->Base().Utilisateurs()->EssayerLireArticle(
            t.b.Controleur->Base().Utilisateurs()->ChercherParLogin(l), &u);
        return u.MotDePasse.GetValeur() == QStringLiteral("NOUVEAU");
    }));
}

// The dialog alone, against the window's users base: its states as the edits are typed, its
// refusals, and what a grab of state 3 shows.
TEST_F(FicheListeUtilisateursFenetre, ThePasswordDialogsStatesAndItsGrab) {
    TModeleMotDePasse::OublierEssais();
    TEcranMotDePasse e;
    e.show();
    EXPECT_EQ(e.Etat(), 0);
    EXPECT_FALSE(e.POldPassword->isEnabled());
    EXPECT_FALSE(e.BValider->isEnabled());
    QTest::keyClicks(e.PUserName, QStringLiteral("modif"));
    EXPECT_EQ(e.Etat(), 1);
    EXPECT_TRUE(e.POldPassword->isEnabled());
    EXPECT_FALSE(e.PNewPassword->isEnabled());
    // Tab leaves the code for the current password, as Entrée does.
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.PUserName->setFocus();
    QTest::keyClick(e.PUserName, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e.POldPassword)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " +
                                              QApplication::focusWidget()->metaObject()->className()
                                        : std::string("none"));
    // A wrong current password, then Enter: refused, one try gone.
    QTest::keyClicks(e.POldPassword, QStringLiteral("faux"));
    QTest::keyClick(e.POldPassword, Qt::Key_Return);
    EXPECT_EQ(t.Messages->Messages.value(0), QStringLiteral("Mot de passe actuel incorrect !"));
    e.POldPassword->setText(QString::fromUtf16(MotDePasseModificationEssai));
    EXPECT_EQ(e.Etat(), 2);
    EXPECT_TRUE(e.PConfirmation->isEnabled());
    QTest::keyClicks(e.PNewPassword, QStringLiteral("abc"));
    QTest::keyClicks(e.PConfirmation, QStringLiteral("ab"));
    QTest::keyClick(e.PConfirmation, Qt::Key_Return);
    EXPECT_EQ(t.Messages->Messages.value(1),
              QStringLiteral("La confirmation ne correspond pas au nouveau mot de passe !"));
    QTest::keyClicks(e.PConfirmation, QStringLiteral("c"));
    EXPECT_EQ(e.Etat(), 3);
    EXPECT_TRUE(e.BValider->isEnabled());

    const QImage grab = e.grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/captures/");
    QDir().mkpath(dossier);
    ASSERT_TRUE(grab.save(dossier + QStringLiteral("EcranMotDePasseEtat3.png")));
    // The four edits and both buttons are drawn: each holds more than its background, the
    // masked fields their marks.
    const auto dans = [&](QWidget* AControle) {
        return QRect(AControle->mapTo(&e, QPoint(0, 0)), AControle->size());
    };
    for (QWidget* w : {static_cast<QWidget*>(e.PUserName), static_cast<QWidget*>(e.POldPassword),
                       static_cast<QWidget*>(e.PNewPassword), static_cast<QWidget*>(e.PConfirmation),
                       static_cast<QWidget*>(e.BValider), static_cast<QWidget*>(e.BAnnuler)})
        EXPECT_GT(CouleursDans(grab, dans(w)), 2) << qPrintable(w->objectName());
    // The clear password is nowhere in the fields' texts as displayed.
    EXPECT_NE(e.PConfirmation->displayText(), QStringLiteral("abc"));

    // A user whose password is locked is refused as soon as his code is typed.
    ASSERT_TRUE(ModifierMDPModifiableUtilisateurParService(NumeroCopie("MODIF"), false));
    ASSERT_TRUE(AttendreQue([&] { return !LireCopie(NumeroCopie("MODIF")).MDPModifiable; }));
    TEcranMotDePasse verrouille;
    verrouille.show();
    QTest::keyClicks(verrouille.PUserName, QStringLiteral("modif"));
    EXPECT_EQ(t.Messages->Messages.last(),
              QStringLiteral("Le mot de passe de cet utilisateur n'est pas modifiable !\r\nSon mot de passe "
                             "est verrouillé dans la liste des utilisateurs (colonne \"V\") ; un "
                             "administrateur peut l'y déverrouiller."));
    EXPECT_EQ(verrouille.result(), int(mrCancel));
}

// What the list shows offscreen: the supervisor's protected cells on the light colour, the
// other rows' on the list's own, the password as its mask, the pictures of the flags.
TEST_F(FicheListeUtilisateursFenetre, TheSupervisorsProtectedCellsAreGreyedInAGrab) {
    TFicheListeUtilisateurs* fiche = Fiche();
    ASSERT_TRUE(ModifierMDPModifiableUtilisateurParService(NumeroCopie("MODIF"), false));
    ASSERT_TRUE(AttendreQue([&] { return !LireCopie(NumeroCopie("MODIF")).MDPModifiable; }));
    QImage grab = fiche->grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/captures/");
    QDir().mkpath(dossier);
    ASSERT_TRUE(grab.save(dossier + QStringLiteral("ListeUtilisateurs.png")));
    // A point near a cell's bottom-right corner, clear of its text.
    const auto fond = [&](int APosition, const QString& ALogin) {
        const QRect r = Liste()->RectCellule(APosition, Ligne(ALogin));
        return grab.pixel(Liste()->viewport()->mapTo(fiche, r.bottomRight() - QPoint(3, 3))) & 0xFFFFFF;
    };
    const QRgb leger = VersQColor(TKXSkinListe::CouleurLegereListe(Liste())).rgb() & 0xFFFFFF;
    for (int p : {int(pcuLogin), int(pcuNom), int(pcuAdmin), int(pcuVerrou), int(pcuIdentifiantLDAP)})
        EXPECT_EQ(fond(p, "SPR"), leger) << p;
    for (int p : {int(pcuLogin), int(pcuNom), int(pcuVerrou)}) EXPECT_NE(fond(p, "MODIF"), leger) << p;
    EXPECT_EQ(fond(pcuIdentifiantLDAP, "MODIF"), leger);
    // MODIF's padlock is drawn in his "V" cell while his password is locked.
    const auto rouge = [&](const QString& ALogin) {
        const QRect r = Liste()->RectCellule(pcuVerrou, Ligne(ALogin));
        const QRect dans(Liste()->viewport()->mapTo(fiche, r.topLeft()), r.size());
        for (int y = dans.top(); y <= dans.bottom(); ++y)
            for (int x = dans.left(); x <= dans.right(); ++x)
                if ((grab.pixel(x, y) & 0xFFFFFF) == 0xDC0000) return true;
        return false;
    };
    EXPECT_TRUE(rouge("MODIF"));
    ASSERT_TRUE(ModifierMDPModifiableUtilisateurParService(NumeroCopie("MODIF"), true));
    ASSERT_TRUE(AttendreQue([&] { return LireCopie(NumeroCopie("MODIF")).MDPModifiable; }));
    grab = fiche->grab().toImage();
    EXPECT_FALSE(rouge("MODIF"));
}
