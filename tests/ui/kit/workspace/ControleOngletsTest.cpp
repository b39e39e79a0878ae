#include <gtest/gtest.h>

#include <QColor>
#include <QMenu>
#include <QTest>

#include "support/Goldens.h"
#include "ui/kit/workspace/ControleOnglets.h"

namespace orv {
namespace {

class TGroupesBande : public TGroupesDeTravail {
public:
    TGroupesBande() : TGroupesDeTravail(nullptr) {}
    void OnQueryActivation(TObjetAffichage*, bool, bool&) override {}
};

// "PRINCIPAL" with four tabs; "UTLS" holds four displays.
struct BandeGroupe {
    BandeGroupe() {
        groupes.Ajouter(principal);
        TJeuxCouleurs c;
        c.CouleurLight = 0xF0F0F0;
        c.CouleurLegere = 0xD0D0D0;
        c.CouleurClaire = 0xC8C8C8;
        c.CouleurMoyen1 = 0xB0B0B0;
        c.CouleurFoncee = 0x707070;
        c.CouleurSombre = 0x402010;
        principal->SetCouleurs(c);
        const char* ids[] = {"PLANGS", "UTLS", "PRM_CNX", "PRM_SECR"};
        const char* libelles[] = {"Plannings", "Utilisateurs", "Connexion", "Sécurité"};
        for (int i = 0; i < 4; ++i) (new TKXOnglet(principal->Onglets(), ids[i]))->SetLibelle(libelles[i]);
        utls = principal->Onglets()->GetItemFromID("UTLS");
        for (const char* id : {"LST_UTIL", "LST_PRF_UTIL", "AFF_UTL", "GST_CONFLITBASE"})
            new TKXAffichage(utls->Affichages(), id);
        bande.resize(700, bande.height());
        bande.CouleurNonSelectionne = 0xC0C0C0;
        bande.OnQueryPageActivate = [this](QObject*, TObjetAffichage* o, bool& activer) {
            if (o->ID() == refuse) activer = false;
        };
        bande.OnPageActivate = [this](QObject*, TObjetAffichage* o) { pages << o->ID(); };
        bande.OnAffichageActivate = [this](QObject*, TObjetAffichage* o) {
            affichages << (o ? o->ID() : "nil");
        };
        bande.OnPageEnter = [this](QObject*, TObjetAffichage* o) { survols << "+" + o->ID(); };
        bande.OnPageLeave = [this](QObject*, TObjetAffichage* o) { survols << "-" + o->ID(); };
    }
    QRgb Pixel(const QPoint& p) { return bande.grab().toImage().pixel(p); }

    TGroupesBande groupes;
    TKXGroupeDeTravail* principal = new TKXGroupeDeTravail("PRINCIPAL");
    TOnglet* utls = nullptr;
    TKXControleOngletsEtAffichages bande;
    QString refuse;
    QStringList pages, affichages, survols;
};

// The shared hover timer on the test's clock and cursor; the test ticks it by hand.
struct HorlogeSurvol {
    HorlogeSurvol() {
        m.Maintenant = [this] { return maintenant; };
        m.PositionCurseur = [this] { return curseur; };
        m.ApplicationActive = [] { return true; };
    }
    ~HorlogeSurvol() {
        m.Arreter();
        m.Maintenant = {};
        m.PositionCurseur = {};
        m.ApplicationActive = {};
    }
    void Ticks(int ANombre) {
        for (int i = 0; i < ANombre; ++i) {
            maintenant += TMinuterieOnglets::cIntervalle;
            m.Tick();
        }
    }
    // Moves the mouse to a point of the strip, as the tick and the strip see it.
    void Vers(QWidget& ABande, const QPoint& APoint) {
        curseur = ABande.mapToGlobal(APoint);
        QTest::mouseMove(&ABande, APoint);
    }
    TMinuterieBandes& m = TMinuterieBandes::Instance();
    int64_t maintenant = 100000;
    QPoint curseur;
};

TEST(ControleOnglets, ShowsTheGroupsTabsWithTheCurrentOneInFront) {
    BandeGroupe e;
    EXPECT_EQ(e.bande.height(), 54);
    e.bande.AffecterOnglets(e.principal->Onglets());
    // No current tab: the last visible one becomes current, as it is announced.
    EXPECT_EQ(e.principal->Onglets()->OngletCourant()->ID(), "PRM_SECR");
    EXPECT_EQ(e.pages, QStringList{"PRM_SECR"});
    const QRect courant = e.bande.RectangleOnglet(e.principal->Onglets()->OngletCourant());
    const QRect autre = e.bande.RectangleOnglet(e.utls);
    EXPECT_EQ(QColor(e.Pixel(courant.topLeft() + QPoint(3, 2))), VersQColor(0x402010));
    EXPECT_EQ(QColor(e.Pixel(autre.topLeft() + QPoint(autre.width() - 3, 10))), VersQColor(0xB0B0B0));
    // The display squares of a tab that is not current: four, 7 px apart, at the bottom left.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QColor(e.Pixel(autre.topLeft() + QPoint(6 + 2 + 7 * i + 2, 21 - 5))), VersQColor(0x707070))
            << i;
    // The two bands under the strip.
    EXPECT_EQ(QColor(e.Pixel({100, 54 - 13})), VersQColor(0x402010));
    EXPECT_EQ(QColor(e.Pixel({100, 54 - 3})), VersQColor(0xF0F0F0));
}

TEST(ControleOnglets, ClicksOnTabsAndDisplayButtonsActivateWhatTheOwnerAccepts) {
    BandeGroupe e;
    e.bande.AffecterOnglets(e.principal->Onglets());
    e.pages.clear();
    e.affichages.clear();
    const QPoint surUtls = e.bande.RectangleOnglet(e.utls).topLeft() + QPoint(5, 5);

    e.refuse = "UTLS";
    QTest::mouseClick(&e.bande, Qt::LeftButton, {}, surUtls);
    EXPECT_EQ(e.principal->Onglets()->OngletCourant()->ID(), "PRM_SECR");
    EXPECT_TRUE(e.pages.isEmpty());

    e.refuse.clear();
    QTest::mouseClick(&e.bande, Qt::LeftButton, {}, surUtls);
    EXPECT_EQ(e.principal->Onglets()->OngletCourant(), e.utls);
    EXPECT_EQ(e.pages, QStringList{"UTLS"});
    EXPECT_EQ(e.affichages, QStringList{"nil"});
    const TOngletDispose& t =
        e.bande.Disposition().ListeOnglets[size_t(e.bande.Disposition().IndexDe(e.utls))];
    EXPECT_EQ(t.Largeur, e.bande.Disposition().LargeurTexte(t, 0) + 72 + 50);
    ASSERT_EQ(e.bande.BoutonsAffichage().size(), 4u);

    // The third display's button makes it current; a second click on it does nothing more.
    const QPoint bouton = e.bande.BoutonsAffichage()[2].Rect.center();
    QTest::mouseClick(&e.bande, Qt::LeftButton, {}, bouton);
    QTest::mouseClick(&e.bande, Qt::LeftButton, {}, bouton);
    EXPECT_EQ(e.utls->Affichages()->AffichageCourant()->ID(), "AFF_UTL");
    EXPECT_EQ(e.affichages, (QStringList{"nil", "AFF_UTL"}));
    // Clicking the current tab does nothing.
    QTest::mouseClick(&e.bande, Qt::LeftButton, {}, surUtls);
    EXPECT_EQ(e.pages, QStringList{"UTLS"});
}

TEST(ControleOnglets, ATabsPopupListsItsVisibleDisplaysAndActivatesTheChosenOne) {
    BandeGroupe e;
    e.bande.CocheSurMenuObjetCourant = true;
    e.bande.AffecterOnglets(e.principal->Onglets());
    TAffichages* affichages = e.utls->Affichages();
    affichages->GetItemFromIndex(0)->SetLibelle("Utilisateurs de la base");
    TSetupObjetAffichage::SetVisible(affichages->GetItemFromIndex(1), false);
    affichages->SetAffichageCourant(affichages->GetItemFromIndex(0));
    TKXPopupMenu menu;
    e.bande.CreerMenu(menu,
                      e.bande.Disposition().ListeOnglets[size_t(e.bande.Disposition().IndexDe(e.utls))]);
    ASSERT_EQ(menu.Items.Nombre(), 3);
    EXPECT_EQ(menu.Items.Items[0]->Caption, "Utilisateurs de la base");
    EXPECT_TRUE(menu.Items.Items[0]->Checked);
    EXPECT_EQ(menu.Items.Items[1]->Caption, "AFF_UTL Oubli de la description !");
    EXPECT_FALSE(menu.Items.Items[1]->Checked);
    EXPECT_EQ(menu.Items.Items[2]->Caption, "GST_CONFLITBASE Oubli de la description !");
    EXPECT_EQ(menu.SelectedColor, 0x707070);
    EXPECT_EQ(menu.BorderColor, 0xF0F0F0);

    // The item activates its display with the tab and the group: the strip follows.
    menu.Items.Items[1]->OnClick();
    EXPECT_EQ(affichages->AffichageCourant()->ID(), "AFF_UTL");
    EXPECT_EQ(e.principal->Onglets()->OngletCourant(), e.utls);
    EXPECT_EQ(e.bande.BoutonsAffichage().size(), 3u);
}

TEST(ControleOnglets, RestingOnATabOpensItsPopupAndTheBandUnderTheTabKeepsItOpen) {
    BandeGroupe e;
    HorlogeSurvol h;
    e.bande.AffecterOnglets(e.principal->Onglets());
    e.bande.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.bande));
    const QRect utls = e.bande.RectangleOnglet(e.utls);
    h.Vers(e.bande, utls.topLeft() + QPoint(5, 5));
    EXPECT_EQ(e.survols, QStringList{"+UTLS"});

    // 1.5 s of rest are counted; the popup opens at the next tick.
    h.Ticks(15);
    EXPECT_EQ(e.bande.MenuOuvert(), nullptr);
    h.Ticks(1);
    QMenu* menu = e.bande.MenuOuvert();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "UTLS");
    EXPECT_EQ(menu->actions().size(), 4);

    // On the way down into the popup: the 5-px band under the tab.
    h.curseur = e.bande.mapToGlobal(utls.bottomLeft() + QPoint(5, 4));
    h.Ticks(3);
    EXPECT_EQ(e.bande.MenuOuvert(), menu);
    h.curseur = e.bande.mapToGlobal(utls.topRight() + QPoint(3, 5));
    h.Ticks(1);
    EXPECT_EQ(e.bande.MenuOuvert(), nullptr);
    // The cursor was outside the tab when the popup closed: the tab is left.
    EXPECT_EQ(e.survols, (QStringList{"+UTLS", "-UTLS"}));
    EXPECT_EQ(h.m.Etat().DerniereFermeture(), h.maintenant);

    // Within 1.5 s of a popup closing, another tab's popup opens at the first tick.
    h.maintenant += 1000;
    const QRect plangs = e.bande.RectangleOnglet(e.principal->Onglets()->GetItemFromID("PLANGS"));
    h.Vers(e.bande, plangs.topLeft() + QPoint(5, 5));
    h.Ticks(1);
    ASSERT_NE(e.bande.MenuOuvert(), nullptr);
    EXPECT_EQ(e.bande.MenuOuvert()->objectName(), "PLANGS");
    // Elsewhere on the strip the popup closes.
    h.curseur = e.bande.mapToGlobal(QPoint(690, 10));
    h.Ticks(1);
    EXPECT_EQ(e.bande.MenuOuvert(), nullptr);

    // Later than 1.5 s, resting counts from zero again.
    h.maintenant += 2000;
    h.Vers(e.bande, utls.topLeft() + QPoint(5, 5));
    h.Ticks(1);
    EXPECT_EQ(e.bande.MenuOuvert(), nullptr);
    // Leaving the tab before the end stops the count.
    h.Vers(e.bande, QPoint(690, 10));
    h.Ticks(20);
    EXPECT_EQ(e.bande.MenuOuvert(), nullptr);
    EXPECT_EQ(e.survols.last(), "-UTLS");
}

TEST(ControleOnglets, GoldenStripWithFourDisplays) {
    BandeGroupe e;
    e.bande.resize(520, e.bande.height());
    e.principal->Onglets()->SetOngletCourant(e.utls);
    e.bande.AffecterOnglets(e.principal->Onglets());
    e.utls->Affichages()->SetAffichageCourant(e.utls->Affichages()->GetItemFromIndex(1));
    e.bande.Rafraichir();
    ASSERT_EQ(e.bande.BoutonsAffichage().size(), 4u);
    const QImage image = e.bande.grab().toImage();
    EXPECT_EQ(image.height(), 54);
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "bande-quatre-affichages"));
}

}  // namespace
}  // namespace orv
