// Popup menus: measures, what is fixed, the drawing with the default colours, and context
// menus built from declared entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "support/Goldens.h"
#include "ui/kit/skin/Menus.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {
namespace {

// Checks popup menus at three levels: the measures and flags of single entries, the pixels of a
// drawn menu, and the entry list a context menu builder produces. The first tests fill a menu
// directly. The fixture's tests declare entries with a group and a rank, let the builder fill the
// popup, and then read the popup's items, colours and images. Declarations and the clicked control
// must be in place before the build, because the popup is read as that build left it.
TEST(PopupMenu, MesuresEtProprietesFigees) {
    TKXPopupMenu m;
    TMenuItem* premier = m.Items.Ajouter("Ouvrir", [] {});
    TMenuItem* second = m.Items.Ajouter("Fermer", [] {});
    TMenuItem* separateur = m.Items.Ajouter("-");
    m.SeparatorHeight = 9;
    // Both entries are of the same kind, yet the first of the menu measures 25 against 21, so an
    // entry's height depends on its place.
    EXPECT_EQ(m.MesurerItem(*second).height(), 21);
    EXPECT_EQ(m.MesurerItem(*premier).height(), 25);
    EXPECT_EQ(m.MesurerItem(*separateur).height(), 9);
    // An entry added without an action counts as a title, unless its caption is the "-" of a
    // separator.
    EXPECT_TRUE(m.Items.Ajouter("Titre")->EstTitre());
    EXPECT_FALSE(premier->EstTitre());
    EXPECT_TRUE(separateur->EstSeparateur());

    // Both setters can be called but change nothing: owner drawing stays on and the animation
    // stays 0.
    m.SetOwnerDraw(false);
    m.SetMenuAnimation(3);
    EXPECT_TRUE(m.OwnerDraw());
    EXPECT_EQ(m.MenuAnimation(), 0);
}

TEST(PopupMenu, RegionCoinHautGaucheCarre) {
    const QRegion r = RegionArrondie(QRect(0, 0, 100, 40), 8, true);
    EXPECT_TRUE(r.contains(QPoint(0, 0)));
    // In a 100 by 40 rectangle the last column is 99 and the last row 39. These three corners are
    // cut, while the points checked below show that the edges between corners stay inside.
    for (QPoint p : {QPoint(99, 0), QPoint(0, 39), QPoint(99, 39)})
        EXPECT_FALSE(r.contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(r.contains(QPoint(50, 0)));
    EXPECT_TRUE(r.contains(QPoint(99, 20)));
}

// What a person sees with the default colours: a green-to-black gradient, a yellow outline,
// the selected item red in a fuchsia frame, the title centred.
TEST(PopupMenu, BordureDeFenetreEtPoliceSysteme) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so that it is finished before the pixels are read.
        QPainter p(&image);
        TMenuUtilitaires::Menu_DrawWindowBorder(p, image.rect(), TUtilitairesCouleur::SetRGB(255, 0, 0),
                                                TUtilitairesCouleur::SetRGB(0, 0, 255));
    }
    // The outer frame's top row lies above the window; the inner one starts at row 0.
    const struct {
        QPoint point;
        QColor couleur;
    } cas[] = {{{0, 5}, Qt::red},  {{18, 5}, Qt::red},  {{5, 8}, Qt::red},   {{5, 0}, Qt::blue},
               {{1, 5}, Qt::blue}, {{17, 5}, Qt::blue}, {{5, 7}, Qt::blue},  {{19, 5}, Qt::blue},
               {{5, 9}, Qt::blue}, {{19, 0}, Qt::blue}, {{10, 4}, Qt::white}};
    // Going outwards on the right, columns 17, 18 and 19 are blue, red and blue, and rows 7, 8 and
    // 9 at the bottom follow the same order. The left has only red at 0 and blue at 1.
    for (const auto& c : cas)
        EXPECT_EQ(image.pixelColor(c.point), c.couleur) << c.point.x() << "," << c.point.y();

    QFont police;
    TColor couleur = clNone;
    TMenuUtilitaires::Menu_GetSystemFont(police, couleur);
    // Qt can hold a separate font and palette for each widget class, so the menu's are asked for
    // by class name, not the application's general ones.
    EXPECT_EQ(police, QApplication::font("QMenu"));
    const QColor texte = QApplication::palette("QMenu").color(QPalette::WindowText);
    EXPECT_EQ(VersQColor(couleur), texte);
}

TEST(PopupMenu, DessinAvecLesCouleursParDefaut) {
    TKXPopupMenu m;
    m.UseSystemFont = false;
    m.Items.Ajouter("&Titre");
    m.Items.Ajouter("Ouvrir", [] {});
    m.Items.Ajouter("-");
    m.Items.Ajouter("Fermer", [] {});
    QMenu* vue = m.ConstruireVue();
    vue->popup(QPoint(0, 0));
    // popup() returns at once, so the test waits for the window to be shown before it selects an
    // entry and takes the picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
    vue->setActiveAction(vue->actions()[1]);
    const QImage image = vue->grab().toImage().convertToFormat(QImage::Format_RGB32);
    vue->close();

    // Closing hides the view but the object is still there, so the entries' rectangles can be read
    // afterwards.
    const QRect titre = vue->actionGeometry(vue->actions()[0]);
    const QRect choisi = vue->actionGeometry(vue->actions()[1]);
    auto rgb = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    // The gradient runs from left to right. Two pixels in from the edge the green has already
    // dropped a little from 128, hence the bound of 120.
    EXPECT_GE(rgb(2, titre.top() + 1).green(), 120);  // the gradient starts green (0, 128, 0)
    EXPECT_EQ(rgb(2, titre.top() + 1).red(), 0);
    EXPECT_LT(rgb(image.width() - 3, titre.top() + 1).green(), 10);  // and ends black
    // No frame in BorderColor (yellow by default) round the window.
    EXPECT_NE(rgb(image.width() / 2, image.height() - 1), QColor(255, 255, 0));
    EXPECT_NE(rgb(0, image.height() / 2), QColor(255, 255, 0));
    EXPECT_EQ(rgb(1, choisi.top()), QColor(255, 0, 255));
    EXPECT_EQ(rgb(3, choisi.center().y()), QColor(255, 0, 0));
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "popup-menu"));
}

// Members are built in the order written and destroyed in reverse. The popup must come before the
// builder that takes its address, and the item that creates the entries outlives both.
class MenuContextuelEssai : public ::testing::Test {
protected:
    TMenuItem principal;
    TMenuItem* Item(const QString& c) {
        return principal.Ajouter(c, [] {});
    }
    QStringList Libelles() {
        QStringList r;
        for (const auto& i : popup.Items.Items) r << i->Caption + (i->Visible ? "" : "(cache)");
        return r;
    }
    TKXPopupMenu popup;
    TMenuContextuel contextuel{&popup};
};

TEST_F(MenuContextuelEssai, GroupesRangsEtSeparateurs) {
    // The entries are declared in neither group nor rank order, so the expected list can only come
    // from sorting. In group 1 the highest rank is 3, which gives rank 0 the place 4. A separator
    // parts groups 1 and 2.
    contextuel.AjouterMenuItem(Item("Deux"), 2, 1);
    contextuel.AjouterMenuItem(Item("Trois"), 1, 3);
    contextuel.AjouterMenuItem(Item("Un"), 1, 1);
    TMenuItem* cache = Item("Cache");
    cache->Visible = false;
    contextuel.AjouterMenuItem(cache, 1, 2);
    contextuel.AjouterMenuItem(Item("Dernier"), 1, 0);  // rank 0: after those declared (4)
    // The build is started here through the hook run before the popup opens, without a direct call
    // to Construire.
    popup.OnInitBeforePopup();
    EXPECT_EQ(Libelles(), (QStringList{"Un", "Cache(cache)", "Trois", "Dernier", "-", "Deux"}));
    EXPECT_EQ(popup.MenuItemHeight, 20);
    EXPECT_EQ(popup.SeparatorHeight, 10);
}

TEST_F(MenuContextuelEssai, DeployableCacheQuandToutEstCache) {
    TMenuContextuelItem* d = contextuel.Liste().AjouterDeployable("Plus", 1, 1);
    TMenuItem* a = Item("A");
    TMenuItem* b = Item("B");
    // A submenu's parent is hidden once all its entries are; "Autre" keeps a visible entry and
    // stays.
    a->Visible = b->Visible = false;
    d->FListeSousMenusAssocies->Ajouter(a, 1, 1);
    d->FListeSousMenusAssocies->Ajouter(b, 2, 1);
    TMenuContextuelItem* e = contextuel.Liste().AjouterDeployable("Autre", 1, 2);
    e->FListeSousMenusAssocies->Ajouter(Item("C"), 1, 1);
    contextuel.Construire();
    EXPECT_EQ(Libelles(), (QStringList{"Plus(cache)", "Autre"}));
    // The hidden parent still receives its full submenu, with a separator because A and B are in
    // different groups.
    ASSERT_EQ(popup.Items.Items[0]->Items.size(), 3u);  // A, separator, B
    EXPECT_TRUE(popup.Items.Items[0]->Items[1]->EstSeparateur());
}

TEST_F(MenuContextuelEssai, CouleursDuSkinDuControleClique) {
    contextuel.AjouterMenuItem(Item("Un"), 1, 1);
    contextuel.Construire();
    EXPECT_EQ(popup.Color, 0x008000);  // no skin: the menu's own colours

    struct Controle : QWidget, ISkinnable {
        Controle() : FSkinnable(this) {}
        ORV_SKINNABLE_DELEGUE(FSkinnable)
        TKXCustomSkinnable FSkinnable;
    } controle;
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    controle.SetKXSkinData(&skin);
    popup.PopupComponent = &controle;
    // Colours are taken during the build, so a new skin or clicked control shows only after
    // building again.
    contextuel.Construire();
    EXPECT_EQ(popup.Color, TUtilitairesCouleur::SetRGB(240, 255, 243));
    EXPECT_EQ(popup.EndGradientColor, TUtilitairesCouleur::SetRGB(151, 216, 164));
    EXPECT_EQ(popup.BarWidth, 10);
    EXPECT_EQ(popup.BarColor, JeuCouleursPredefini(7).CouleurMoyen1);
    EXPECT_EQ(popup.SeparatorColor, JeuCouleursPredefini(7).CouleurFoncee);
}

TEST_F(MenuContextuelEssai, AjouterGroupesCopieLesEntreesDesGroupes) {
    TListeMenuContextuelItem autre;
    QList<QImage> images{QImage(16, 16, QImage::Format_RGB32)};
    autre.ImageList = &images;
    autre.Ajouter(Item("G1"), 1, 1, {}, 0, -1);
    autre.Ajouter(Item("G2"), 2, 1);
    autre.AjouterDeployable("G3", 3, 1)->FListeSousMenusAssocies->Ajouter(Item("S"), 1, 1);
    // Only groups 1 and 3 are taken, which leaves two entries of three. The list of images is
    // shared by address, not copied.
    contextuel.AjouterGroupes({1, 3}, autre);
    EXPECT_EQ(contextuel.Liste().Nombre(), 2);
    EXPECT_EQ(contextuel.Liste().ImageList, &images);
    contextuel.Construire();
    EXPECT_EQ(popup.Items.Items[0]->ImageIndex, 0);
    EXPECT_EQ(popup.ImageList.size(), 1);
    // Emptying clears both the declarations and the entries already built in the popup.
    contextuel.ViderMenu();
    EXPECT_EQ(contextuel.Liste().Nombre(), 0);
    EXPECT_TRUE(popup.Items.Items.empty());
}

}  // namespace
}  // namespace orv
