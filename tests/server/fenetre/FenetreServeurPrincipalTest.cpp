// The administration window over the model and the controller's stand-in, offscreen: what
// its title panel, buttons and menu show in service and once locked, looked at in grabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <cmath>

#include "foundation/application/VueModele.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/tcp/AdresseIP.h"
#include "peers/BancFenetreServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/FicheParametresServeur.h"
#include "server/fenetre/VueModeleFenetre.h"
#include "support/BoucleEvenements.h"
#include "support/ModalesEssai.h"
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
    t.Vue->LoginAdministrateur = [&](uint8_t, uint32_t) { return superviseur; };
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

// A screen whose command waits in a dialog stays while the dialog's loop runs: the window
// asked to show the display anew (as when the service's state changes) does it once the
// dialog is closed, not from under the command.
TEST(FenetreServeurPrincipal, AScreenWaitingOnADialogIsReplacedOnlyOnceTheDialogIsClosed) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->AfficherOnglet(u"PRM_SECR"_qs, u"LISTE"_qs, true);
    const auto ecran = [&]() -> QWidget* {
        for (QWidget* w : t.Fenetre->SkinPanelArrondi->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->objectName() == u"FicheParametreSecuriteClientServeur"_qs) return w;
        return nullptr;
    };
    QPointer<QWidget> avant = ecran();
    ASSERT_FALSE(avant.isNull());
    bool gardePendantLeDialogue = false;
    {
        ActionSurModale reponse([&](QWidget* ADialogue) {
            const qsizetype traces = t.Traces.size();
            t.Fenetre->AfficherOnglet(u"PRM_SECR"_qs, u"LISTE"_qs, true);
            gardePendantLeDialogue = !avant.isNull() && avant->isVisible() && t.Traces.size() == traces;
            static_cast<QDialog*>(ADialogue)->reject();
        });
        QDialog dialogue(t.Fenetre.get());
        dialogue.setWindowTitle(u"Commande de l'écran"_qs);
        dialogue.exec();
    }
    EXPECT_TRUE(gardePendantLeDialogue);
    ASSERT_TRUE(AttendreQue([&] { return avant.isNull(); }));
    EXPECT_NE(ecran(), nullptr);
    EXPECT_TRUE(t.Traces.last().endsWith(u"FicheParametreSecuriteClientServeur"_qs))
        << t.Traces.last().toStdString();
}

// "Ouvrir un planning" on a planning bound to another computer: the window's view asks in the
// message stack's box, and the answer decides whether this computer takes the planning over.
TEST(FenetreServeurPrincipal, OpeningAPlanningOfAnotherComputerAsksInTheWindowsBox) {
    for (const int reponse : {7, MS_ReponseOui}) {
        SCOPED_TRACE(reponse);
        TBancFenetre t;
        ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif)) << t.b.Traces.join(u'\n').toStdString();
        const Ref<IVueModele> avant = VueModeleInstallee();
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
        InstallerVueModele(avant);
    }
}
namespace {

// The contrast ratio of two colours (1 to 21), from their relative luminances.
double Contraste(const QColor& A, const QColor& B) {
    const auto l = [](const QColor& c) {
        const auto v = [](double x) { return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
        return 0.2126 * v(c.redF()) + 0.7152 * v(c.greenF()) + 0.0722 * v(c.blueF());
    };
    return (std::max(l(A), l(B)) + 0.05) / (std::min(l(A), l(B)) + 0.05);
}

// The colour most pixels of a rectangle of a grab have.
QColor CouleurDominante(const QImage& AImage, const QRect& ARect) {
    QHash<QRgb, int> nombres;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) ++nombres[AImage.pixel(x, y) | 0xFF000000];
    QRgb meilleure = 0;
    int n = -1;
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        if (it.value() > n) meilleure = it.key(), n = it.value();
    return QColor(meilleure);
}

int PixelsFuchsia(const QImage& AImage, const QRect& ARect) {
    int n = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) n += (AImage.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return n;
}

// The posted layout requests handled, the nested ones included: the panel has its final size.
void DisposerFenetre() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// Three locks and unlocks, then the planning's button where it was, with its caption.
void VerifierBoutonPlanningSousVerrous(TBancFenetre& t, const QString& ALegende) {
    TKXbsSkinButton* bouton = t.Fenetre->BtnOuvrirPlanning;
    ASSERT_EQ(bouton->Caption(), ALegende);
    // Closing the planning hides rows of the panel, which shrinks once laid out again.
    DisposerFenetre();
    const QRect avant = t.Dans(bouton);
    TypeLoginCrypte spr;
    spr.DepuisChaine(QStringLiteral("SPR"));
    const uint32_t superviseur = GetBaseXiUtilisateurs()->Utilisateurs()->ChercherParLogin(spr);
    t.Vue->LoginAdministrateur = [&](uint8_t, uint32_t) { return superviseur; };
    for (int i = 0; i < 3; ++i) {
        t.Fenetre->BoutonVerrou->OnClick();
        t.Fenetre->ActualiserAffichage(true);
        QApplication::processEvents();
        ASSERT_TRUE(t.b.Modele->Verrouille());
        t.Fenetre->BoutonVerrou->OnClick();
        t.Fenetre->ActualiserAffichage(true);
        QApplication::processEvents();
        ASSERT_FALSE(t.b.Modele->Verrouille());
    }
    EXPECT_EQ(t.Dans(bouton), avant);
    EXPECT_LE(t.Dans(bouton).right(), t.Fenetre->width());
    // At the default size every caption of the panel fits its button.
    for (TKXbsSkinButton* b :
         {t.Fenetre->BtnOuvrirPlanning, t.Fenetre->BtnOuvrir, t.Fenetre->BtnNouvelle,
          t.Fenetre->BtnAfficherConnectes, t.Fenetre->BtnSauvegarde, t.Fenetre->BtnMettreEnServiceBase}) {
        if (!b->isVisible()) continue;
        EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->Caption()) + 8)
            << b->Caption().toStdString();
    }
}

}  // namespace

// Each lock, reconnection or restart refreshes the panel: its planning button stays where it
// was, "Fermer" in service as "Ouvrir" with no planning open, and its captions are never cut
// by the layout.
TEST(FenetreServeurPrincipal, ThePlanningButtonStaysInPlaceAcrossLocksAndItsCaptionsFit) {
    for (const bool enService : {true, false}) {
        SCOPED_TRACE(enService ? "in service" : "no planning open");
        TBancFenetre t;
        ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
        if (!enService) {
            t.Commandes->Executer(TypeCommandeServeur::OuvrirFermerPlanning);
            ASSERT_EQ(t.b.Modele->IdentProfilServeurEnService(), 0u);
        }
        t.Fenetre->ActualiserAffichage(true);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(
            VerifierBoutonPlanningSousVerrous(t, enService ? u"Fermer"_qs : u"Ouvrir"_qs));
    }
}

// Below its default size the window cuts no button's caption: a layout squeezes a button with
// an explicit minimum ("Modifier les paramètres" is held to 96 pixels) only down to its caption.
TEST(FenetreServeurPrincipal, ResizedSmallTheWindowCutsNoButtonCaption) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->ActualiserAffichage(true);
    t.Fenetre->resize(520, 420);
    DisposerFenetre();
    int vus = 0;
    for (QWidget* w : t.Fenetre->findChildren<QWidget*>()) {
        auto* b = dynamic_cast<TKXbsSkinButton*>(w);
        if (!b || !b->isVisible() || b->Caption().isEmpty() || b->maximumWidth() < b->sizeHint().width())
            continue;
        ++vus;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->Caption().toStdString();
    }
    EXPECT_GE(vus, 5);
}

// "Déconnecté" must be read: the title out of the link contrasts with the panel behind it.
// And requests to refresh that keep coming do not put the refresh off for ever.
TEST(FenetreServeurPrincipal, TheTitleIsReadOutOfTheLinkAndFollowsTheStateUnderSteadyRequests) {
    TBancFenetre t;
    // The program's window defers its refreshes.
    t.Vue->SurActualisation = [&](bool) { t.Fenetre->ActualiserAffichage(false); };
    QTimer relances;
    relances.setInterval(100);
    QObject::connect(&relances, &QTimer::timeout, [&] { t.Fenetre->ActualiserAffichage(false); });
    relances.start();
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    EXPECT_TRUE(
        AttendreQue([&] { return t.Fenetre->LabelTitre->text().endsWith(u"Planning en service"_qs); }, 5000))
        << t.Fenetre->LabelTitre->text().toStdString();
    relances.stop();
    t.Vue->SurActualisation = [&](bool) { t.Fenetre->ActualiserAffichage(true); };
    t.b.Modele->ArreterOuRelancerConnexionControleur();
    ASSERT_TRUE(AttendreQue([&] { return !t.b.Modele->LienControleur().TcpActif(); }));
    t.Fenetre->ActualiserAffichage(true);
    QApplication::processEvents();
    ASSERT_FALSE(t.Fenetre->LabelTitre->text().contains(u"Planning"_qs))
        << t.Fenetre->LabelTitre->text().toStdString();
    const QColor texte = t.Fenetre->LabelTitre->palette().color(QPalette::WindowText);
    const QColor fond = CouleurDominante(t.Grab(), t.Dans(t.Fenetre->LabelTitre));
    EXPECT_GE(Contraste(texte, fond), 3.0)
        << texte.name().toStdString() << " on " << fond.name().toStdString();
    EXPECT_NE(texte, QColor(Qt::black));
}

// The program's pictures are drawn on fuchsia: none shows it, in the tabs' display buttons,
// the lock's logo or the menu bar.
TEST(FenetreServeurPrincipal, NoPictureOfTheWindowShowsItsTransparentColour) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->ActualiserAffichage(true);
    QApplication::processEvents();
    EXPECT_EQ(PixelsFuchsia(t.Grab(), t.Fenetre->rect()), 0);
    t.Fenetre->BoutonVerrou->OnClick();
    t.Fenetre->ActualiserAffichage(true);
    QApplication::processEvents();
    ASSERT_TRUE(t.Fenetre->Logo->isVisible());
    EXPECT_EQ(PixelsFuchsia(t.Fenetre->Logo->grab().toImage(), t.Fenetre->Logo->rect()), 0);
    EXPECT_EQ(PixelsFuchsia(t.Grab(), t.Fenetre->rect()), 0);
}

// The menu bar's entries stand apart: each one's text leaves a margin to the next.
TEST(FenetreServeurPrincipal, TheMenuBarEntriesDoNotRunTogether) {
    TBancFenetre t;
    QMenuBar* barre = t.Fenetre->MenuServeur.Barre();
    ASSERT_NE(barre, nullptr);
    QApplication::processEvents();
    int visibles = 0;
    for (QAction* a : barre->actions()) {
        if (!a->isVisible()) continue;
        ++visibles;
        QString texte = a->text();
        texte.remove(u'&');
        const QRect r = barre->actionGeometry(a);
        EXPECT_GE(r.width(), QFontMetrics(barre->font()).horizontalAdvance(texte) + 10)
            << texte.toStdString();
    }
    EXPECT_GE(visibles, 4);
}
