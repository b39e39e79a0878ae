// The administration window over the model and the controller's stand-in, offscreen: what
// its title panel, buttons and menu show in service and once locked, looked at in grabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include "foundation/application/VueModele.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/tcp/AdresseIP.h"
#include "peers/BancFenetreServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/FenetreServeurPrincipal.h"
#include "server/FicheParametresServeur.h"
#include "server/VueModeleFenetre.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace orv;
using namespace orv::test;

namespace {

// The colours a grab holds in a rectangle.
int CouleursDans(const QImage& AImage, const QRect& ARect) {
    QSet<QRgb> couleurs;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) couleurs.insert(AImage.pixel(x, y));
    return int(couleurs.size());
}

QAction* Action(QMenuBar* ABarre, const QString& ATexte) {
    for (QAction* entree : ABarre->actions())
        if (QMenu* m = entree->menu())
            for (QAction* a : m->actions())
                if (a->text() == ATexte) return a;
    return nullptr;
}

}  // namespace

TEST(FenetreServeurPrincipal, InServiceTheTitlePanelNamesThePlanningAndTheStopButton) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->ActualiserAffichage(true);
    EXPECT_EQ(t.Fenetre->LabelNomPlanning->text(), QStringLiteral("Planning d'essai"));
    EXPECT_EQ(t.Fenetre->LabelNomBase->text(), QStringLiteral("Essai"));
    EXPECT_EQ(t.Fenetre->BtnMettreEnServiceBase->Caption(), QStringLiteral("Arrêter la mise en service"));
    EXPECT_TRUE(t.Fenetre->BtnMettreEnServiceBase->isEnabled());
    EXPECT_EQ(t.Fenetre->LabelTitre->text(), QStringLiteral("Serveur Orvelane - Planning en service"));
    EXPECT_EQ(t.Fenetre->LabelSauvegarde->text(), QStringLiteral("Désactivée"));
    EXPECT_TRUE(t.Fenetre->windowTitle().endsWith(QStringLiteral(" connecté")));
    EXPECT_TRUE(t.Traces.join(u'\n').contains(QStringLiteral("\"Serveur Orvelane - Planning en service\"")));
    // Drawn: the planning's name and the button's caption are more than their background.
    const QImage ecran = t.Grab();
    EXPECT_GT(CouleursDans(ecran, t.Dans(t.Fenetre->LabelNomPlanning)), 2);
    EXPECT_GT(CouleursDans(ecran, t.Dans(t.Fenetre->BtnMettreEnServiceBase)), 2);
    // The menu follows: served, a base is not opened over it.
    QAction* ouvrir = Action(t.Fenetre->MenuServeur.Barre(), QStringLiteral("Ouvrir une base"));
    ASSERT_NE(ouvrir, nullptr);
    EXPECT_TRUE(ouvrir->isVisible());
    EXPECT_FALSE(ouvrir->isEnabled());
    ASSERT_NE(Action(t.Fenetre->MenuServeur.Barre(), QStringLiteral("Fermer le planning courant")), nullptr);
}

// Two presses of Entrée after a dialog must not stop the service: the stop button takes
// the focus from Tab alone, and the window gets back its own focus when a dialog closes.
TEST(FenetreServeurPrincipal, AfterADialogClosesTheFocusIsNotOnTheStopButton) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->ActualiserAffichage(true);
    TKXbsSkinButton* arreter = t.Fenetre->BtnMettreEnServiceBase;
    ASSERT_EQ(arreter->Caption(), QStringLiteral("Arrêter la mise en service"));
    EXPECT_EQ(arreter->focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(arreter->Default());
    t.Fenetre->show();
    t.Fenetre->activateWindow();
    QApplication::processEvents();
    EXPECT_NE(t.Fenetre->focusWidget(), arreter);
    {
        // A dialog shown over the window and closed as soon as it shows.
        QDialog dialogue(t.Fenetre.get());
        struct TFermeture : QObject {
            bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
                if (AEvent->type() == QEvent::Show)
                    QMetaObject::invokeMethod(static_cast<QDialog*>(AObjet), &QDialog::reject,
                                              Qt::QueuedConnection);
                return false;
            }
        } fermeture;
        dialogue.installEventFilter(&fermeture);
        dialogue.exec();
    }
    QApplication::processEvents();
    EXPECT_NE(t.Fenetre->focusWidget(), arreter);
    EXPECT_NE(QApplication::focusWidget(), arreter);
    // Entrée on the window clicks nothing: the service goes on.
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(t.Fenetre->focusWidget() ? t.Fenetre->focusWidget() : t.Fenetre.get(), &entree);
    QApplication::processEvents();
    EXPECT_EQ(arreter->Caption(), QStringLiteral("Arrêter la mise en service"));
    t.Fenetre->hide();
}

TEST(FenetreServeurPrincipal, LockedTheLogoHidesEverythingUntilALogin) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->ActualiserAffichage(true);
    // Unlocked, the panel behind the screens says nothing of a lock.
    EXPECT_EQ(t.Fenetre->SkinPanelArrondi->Caption, QString());
    // Beside the lock button, the delay before the lock.
    EXPECT_EQ(t.Fenetre->PanelDelaiAvantVerrouillage->toolTip(), QStringLiteral("Délai avant verrouillage"));
    EXPECT_EQ(t.Fenetre->PanelDelaiAvantVerrouillage->Caption, QStringLiteral("0:00"));
    EXPECT_TRUE(t.Fenetre->PanelDelaiAvantVerrouillage->isVisible());
    t.Fenetre->BoutonVerrou->OnClick();
    t.Fenetre->ActualiserAffichage(true);
    EXPECT_TRUE(t.b.Modele->Verrouille());
    EXPECT_EQ(t.Fenetre->SkinPanelArrondi->Caption, QStringLiteral("Serveur verrouillé"));
    EXPECT_TRUE(t.Fenetre->Logo->isVisible());
    EXPECT_EQ(t.Fenetre->Logo->parentWidget(), t.Fenetre->SkinPanelArrondi);
    EXPECT_EQ(t.Fenetre->Logo->geometry(), t.Fenetre->SkinPanelArrondi->rect());
    EXPECT_FALSE(t.Fenetre->windowTitle().endsWith(QStringLiteral(" connecté")));
    EXPECT_TRUE(t.Traces.last().endsWith(QStringLiteral("; verrouillée")));
    // The lock button shows the open padlock's red now.
    const QImage ecran = t.Grab();
    const QRect verrou = t.Dans(t.Fenetre->BoutonVerrou);
    bool rouge = false;
    for (int y = verrou.top(); y <= verrou.bottom() && !rouge; ++y)
        for (int x = verrou.left(); x <= verrou.right() && !rouge; ++x)
            rouge = (ecran.pixel(x, y) & 0xFFFFFF) == 0xDC0000;
    EXPECT_TRUE(rouge);
    // A login unlocks it: the button again.
    TypeLoginCrypte spr;
    spr.DepuisChaine(QStringLiteral("SPR"));
    const uint32_t superviseur = GetBaseXiUtilisateurs()->Utilisateurs()->ChercherParLogin(spr);
    t.b.Modele->SaisirLoginAdministrateur = [&](uint8_t, uint32_t) { return superviseur; };
    t.Fenetre->BoutonVerrou->OnClick();
    t.Fenetre->ActualiserAffichage(true);
    EXPECT_FALSE(t.b.Modele->Verrouille());
    EXPECT_FALSE(t.Fenetre->Logo->isVisible());
    EXPECT_EQ(t.Fenetre->SkinPanelArrondi->Caption, QString());
}

TEST(FenetreServeurPrincipal, TheConnectionTabIsFrozenWhileConnectedAndTheSecurityTabShowsItsTwoScreens) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->AfficherOnglet(u"PRM_CNX"_qs, u"LISTE"_qs, true);
    const auto trouver = [&] {
        TFicheParametresServeur* f = nullptr;
        for (QWidget* w : t.Fenetre->findChildren<QWidget*>())
            if (auto* p = dynamic_cast<TFicheParametresServeur*>(w)) f = p;
        return f;
    };
    TFicheParametresServeur* fiche = trouver();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->LabelCommentaire->text(),
              u"Pour modifier les paramètres le serveur doit être déconnecté du contrôleur."_qs);
    for (QWidget* w :
         {static_cast<QWidget*>(fiche->RBRechercheUDP), static_cast<QWidget*>(fiche->RBRechercheTCP),
          static_cast<QWidget*>(fiche->PanelSaisiePortUDP),
          static_cast<QWidget*>(fiche->PanelSaisieAdresseIP),
          static_cast<QWidget*>(fiche->PanelSaisiePortTCP), static_cast<QWidget*>(fiche->BtnDefaut)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(fiche->BtnConnecter->isEnabled());
    EXPECT_EQ(fiche->BtnConnecter->Caption(), u"Se déconnecter"_qs);
    // The base is loaded: the server's own address labels show.
    EXPECT_TRUE(fiche->LabelServeurAdresseIP->isVisible());
    EXPECT_EQ(fiche->LabelServeurTexte->y(), 40);
    EXPECT_EQ(fiche->PanelSaisieAdresseIP->text(), t.b.Modele->Parametres().Adresse);

    // Disconnected at its button, the entries of the direct connection open again.
    fiche->BtnConnecter->OnClick();
    ASSERT_TRUE(AttendreQue([&] { return !t.b.Modele->LienControleur().TcpActif(); }));
    // The window may have shown the display anew.
    fiche = trouver();
    ASSERT_NE(fiche, nullptr);
    fiche->Actualiser();
    EXPECT_TRUE(fiche->RBRechercheTCP->isEnabled());
    EXPECT_TRUE(fiche->PanelSaisieAdresseIP->isEnabled());
    EXPECT_FALSE(fiche->PanelSaisiePortUDP->isEnabled());
    EXPECT_TRUE(fiche->BtnDefaut->isEnabled());
    EXPECT_EQ(fiche->BtnConnecter->Caption(), u"Se connecter"_qs);
    fiche->SaisirAdresse(u"192.168.001.010"_qs);
    EXPECT_EQ(t.b.Modele->Parametres().Adresse, u"192.168.001.010"_qs);

    for (const auto& [affichage, ecran] :
         {std::pair{u"LISTE"_qs, "FicheParametreSecuriteClientServeur"},
          std::pair{u"RECAPITULATIF"_qs, "FichePanneauControleSecuriteClientServeur"}}) {
        t.Fenetre->AfficherOnglet(u"PRM_SECR"_qs, affichage, true);
        EXPECT_TRUE(t.Traces.last().endsWith(QString::fromLatin1(ecran))) << t.Traces.last().toStdString();
    }
}

// "Ouvrir un planning" on a planning bound to another computer: the window's view asks in the
// message stack's box, and the answer decides whether this computer takes the planning over.
TEST(FenetreServeurPrincipal, OpeningAPlanningOfAnotherComputerAsksInTheWindowsBox) {
    for (const int reponse : {7, MS_ReponseOui}) {
        SCOPED_TRACE(reponse);
        TBancFenetre t;
        ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif)) << t.b.Traces.join(u'\n').toStdString();
        InstallerVueModele(Ref<IVueModele>(Creer<TVueModeleFenetre>()));
        // With a planning in service the command closes it.
        t.Commandes->Executer(TypeCommandeServeur::OuvrirFermerPlanning);
        ASSERT_EQ(t.b.Modele->IdentProfilServeurEnService(), 0u);
        TXiProfilServeur& profils = *GetBaseXiUtilisateurs()->ProfilsServeur();
        const uint32_t n = profils.NumeroParIdent(t.b.Controleur->IdentProfilEssai);
        TypeProfilServeur p;
        ASSERT_TRUE(AttendreQue([&] { return profils.EssayerLireArticle(n, &p) && !p.Charge; }));
        // Bound elsewhere meanwhile, as this server's copy of the users base says.
        p.PosteHote = u"poste-distant"_qs;
        profils.ModifierArticle(n, &p);
        t.Commandes->Operations.ChoisirPlanning = [n] { return n; };
        t.Messages->Messages.clear();
        t.Messages->Titres.clear();
        t.Messages->Genres.clear();
        t.Messages->Boutons.clear();
        t.Messages->Reponse = reponse;
        t.Commandes->Executer(TypeCommandeServeur::OuvrirFermerPlanning);
        ASSERT_EQ(t.Messages->Titres, QStringList{u"Problème au chargement du planning"_qs});
        EXPECT_TRUE(t.Messages->Messages[0].startsWith(u"Le nom du poste ou l'adresse IP associés"_qs));
        EXPECT_EQ(t.Messages->Genres, QList<int>{MS_Question});
        EXPECT_EQ(t.Messages->Boutons, QList<int>{MS_BoutonsOuiNon});
        if (reponse == MS_ReponseOui) {
            EXPECT_EQ(t.b.Modele->IdentProfilServeurEnService(), t.b.Controleur->IdentProfilEssai);
            EXPECT_TRUE(AttendreQue([&] { return t.b.ProfilControleur().PosteHote == NomMachineLocale(); }));
            EXPECT_TRUE(t.b.ProfilControleur().Charge);
        } else {
            EXPECT_EQ(t.b.Modele->IdentProfilServeurEnService(), 0u);
            EXPECT_FALSE(t.b.ProfilControleur().Charge);
        }
        InstallerVueModele(nullptr);
    }
}
