// The administration window over the model and the controller's stand-in, offscreen: what
// its title panel, buttons and menu show in service and once locked, looked at in grabs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include "peers/BancFenetreServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/FenetreServeurPrincipal.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonSkin.h"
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

TEST(FenetreServeurPrincipal, LockedTheLogoHidesEverythingUntilALogin) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->BoutonVerrou->OnClick();
    t.Fenetre->ActualiserAffichage(true);
    EXPECT_TRUE(t.b.Modele->Verrouille());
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
}
