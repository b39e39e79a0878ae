#include <gtest/gtest.h>

#include <QColor>
#include <QTest>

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
    }
    QRgb Pixel(const QPoint& p) { return bande.grab().toImage().pixel(p); }

    TGroupesBande groupes;
    TKXGroupeDeTravail* principal = new TKXGroupeDeTravail("PRINCIPAL");
    TOnglet* utls = nullptr;
    TKXControleOngletsEtAffichages bande;
    QString refuse;
    QStringList pages, affichages;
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

}  // namespace
}  // namespace orv
