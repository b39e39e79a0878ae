/*
 * Classifies, measures and paints the entries of a menu, then checks a real Qt drop-down made from
 * them. An entry's kind comes from its place, caption, children and click handler, and the kind
 * settles its height and look. Painting by hand goes through the measuring method first, which
 * gives the image its height; the tests then count or sample pixels. The animation flags belong to
 * the whole application, so the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "support/Goldens.h"
#include "ui/kit/workspace/MenuPrincipal.h"

namespace orv {
namespace {

// The administration window's menu: a "Bases" drop-down opening on a title.
struct MenuAdministration {
    MenuAdministration() {
        m.MenuItemHeight = 17;
        m.SeparatorHeight = 10;
        m.BarWidth = 18;
        m.BarColor = m.Color = m.BorderColor = m.CheckedColor = 0xECECEC;
        m.SeparatorColor = m.SelectedBorderColor = m.SelectedColor = 0x818181;
        m.SelectedFontColor = clWhite;
        m.FontColor = clBlack;
        m.EndGradientColor = 0xCBCBCB;
        m.FlatMenu = true;
        bases = m.Items.Ajouter("&Bases");
        // With neither handler nor children, this entry is a title. The empty handlers below are
        // enough to make the others ordinary.
        titre = bases->Ajouter("&Sessions");
        ouvrir = bases->Ajouter("&Ouvrir...", [] {});
        ouvrir->ShortCut = "Ctrl+O";
        coche = bases->Ajouter("Mémoriser", [] {});
        coche->Checked = true;
        bases->Ajouter("-");
        bases->Ajouter("Quitter", [] {});
    }
    // Paints one entry at the height MesurerElement gives, so the first entry's extra 4 pixels are
    // included. The magenta ground makes anything left unpainted stand out, and the fixed width
    // lets two images be compared whole.
    QImage Peindre(const TMenuItem& AItem, bool ASelected, int ALargeur = 200) {
        const QSize s = m.MesurerElement(AItem);
        QImage image(ALargeur, s.height(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        m.DessinerElement(p, AItem, image.rect(), ASelected, image.height() - 1);
        return image;
    }
    TKXMainMenu m;
    TMenuItem* bases = nullptr;
    TMenuItem* titre = nullptr;
    TMenuItem* ouvrir = nullptr;
    TMenuItem* coche = nullptr;
};

TEST(MenuPrincipal, ItemKindsAndSizes) {
    MenuAdministration e;
    // Added after the fixture's entries, so the separator stays at index 3. Its child keeps it
    // ordinary though it has no handler.
    TMenuItem* sous = e.bases->Ajouter("Récents");
    sous->Ajouter("a", [] {});
    const QFontMetrics m(QApplication::font("QMenu"));
    const struct {
        TMenuItem* item;
        TKXMainMenu::TypeElement genre;
        int hauteur;
    } cas[] = {
        {e.bases, TKXMainMenu::TypeElement::Barre, 17},
        {e.titre, TKXMainMenu::TypeElement::Titre, 17 + 4},  // first of its drop-down
        {e.ouvrir, TKXMainMenu::TypeElement::Ordinaire, 17},
        {e.bases->Items[3].get(), TKXMainMenu::TypeElement::Separateur, 10},
        {sous, TKXMainMenu::TypeElement::Ordinaire, 17},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(e.m.Genre(*c.item), c.genre) << c.item->Caption.toStdString();
        EXPECT_EQ(e.m.MesurerElement(*c.item).height(), c.hauteur) << c.item->Caption.toStdString();
    }
    EXPECT_EQ(e.m.MesurerElement(*e.bases).width(), m.horizontalAdvance("&Bases"));
    // Caption with its "&", shortcut, the 18 of BarWidth and a fixed 40.
    EXPECT_EQ(e.m.MesurerElement(*e.ouvrir).width(),
              m.horizontalAdvance("&Ouvrir...") + m.horizontalAdvance("Ctrl+O") + 18 + 40);
}

TEST(MenuPrincipal, TitlesAreCentredWithoutAmpersandAndNeverHighlighted) {
    MenuAdministration e;
    // A title second in its menu, so that no top margin is involved.
    TMenuItem* autre = e.m.Items.Ajouter("Autre");
    autre->Ajouter("x", [] {});
    TMenuItem* titre = autre->Ajouter("&Sessions");
    const QImage choisi = e.Peindre(*titre, true);
    EXPECT_EQ(choisi, e.Peindre(*titre, false));
    for (const QPoint pt : {QPoint(1, 1), QPoint(100, 1), QPoint(199, 16)})
        EXPECT_NE(QColor(choisi.pixel(pt)), VersQColor(0x818181));
    // The "&" is dropped rather than underlining the next letter.
    TMenuItem sans;
    sans.Caption = "Sessions";
    // Only the Parent link ties this entry to the menu; it is not in the list. It must still come
    // out as high as the real title, without the first entry's margin, for the images to be equal.
    sans.Parent = autre;
    EXPECT_EQ(choisi, e.Peindre(sans, false));
    EXPECT_EQ(e.m.FontMenuTitre.family(), "Arial");
    EXPECT_EQ(e.m.FontMenuTitre.pointSize(), 8);
    EXPECT_TRUE(e.m.FontMenuTitre.bold());
}

TEST(MenuPrincipal, TheFirstItemStartsFourPixelsLower) {
    MenuAdministration e;
    e.titre->OnClick = [] {};  // an ordinary item now, which shows its selection
    const QImage image = e.Peindre(*e.titre, true);
    EXPECT_EQ(image.height(), 21);
    // The 21 rows are 4 of margin and 17 of item: row 2 is above the selection, row 5 inside it.
    EXPECT_NE(QColor(image.pixel(100, 2)), VersQColor(0x818181));
    EXPECT_EQ(QColor(image.pixel(100, 5)), VersQColor(0x818181));
}

TEST(MenuPrincipal, ACheckedItemWithoutPictureShowsTheCheckMarkAlsoWithImagesNil) {
    MenuAdministration e;
    // Counts nearly black pixels in the left 18 columns, the width of the bar. Both gradient
    // colours are far lighter (0xEC is 236, 0xCB is 203), and the zero found when unchecked shows
    // that the caption stays outside.
    auto marque = [&](const QImage& AImage) {
        int noirs = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < 18; ++x) noirs += qGray(AImage.pixel(x, y)) < 60;
        return noirs;
    };
    EXPECT_GT(marque(e.Peindre(*e.coche, false)), 5);
    e.coche->Checked = false;
    EXPECT_EQ(marque(e.Peindre(*e.coche, false)), 0);

    const QList<QImage> images{QImage(16, 16, QImage::Format_RGB32)};
    e.m.SetImages(&images);
    EXPECT_EQ(e.m.Images(), &images);
    e.m.SetImages(nullptr);
    EXPECT_EQ(e.m.Images(), nullptr);
    e.coche->Checked = true;
    EXPECT_GT(marque(e.Peindre(*e.coche, false)), 5);
}

TEST(MenuPrincipal, TheMenuAnimationIsOffDuringALoopAndRestoredAfter) {
    MenuAdministration e;
    const bool avant = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    const bool general = QApplication::isEffectEnabled(Qt::UI_General);
    QApplication::setEffectEnabled(Qt::UI_General, true);  // effects are off altogether otherwise
    // Starting from false as well shows that leaving the loop restores the earlier value and does
    // not just switch the animation on.
    for (const bool initial : {true, false}) {
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, initial);
        e.m.NotifyEnterLoop(true);
        EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu)) << initial;
        e.m.NotifyEnterLoop(false);
        EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), initial);
    }
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, avant);
    QApplication::setEffectEnabled(Qt::UI_General, general);
}

TEST(MenuPrincipal, GoldenDropDown) {
    MenuAdministration e;
    QWidget fenetre;
    QMenuBar* barre = e.m.ConstruireBarre(&fenetre);
    ASSERT_EQ(barre->actions().size(), 1);
    QMenu* deroulante = barre->actions().front()->menu();
    ASSERT_NE(deroulante, nullptr);
    deroulante->popup(QPoint(0, 0));
    // popup only asks for the window; geometry and picture are read once it is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(deroulante));
    // The first item is 4 px taller: the drop-down's top margin.
    EXPECT_EQ(deroulante->actionGeometry(deroulante->actions()[0]).top(), 4);
    deroulante->setActiveAction(deroulante->actions()[1]);
    const QImage image = deroulante->grab().toImage();
    // Left the gradient's first colour, right its last; the selected item dark with white text.
    EXPECT_EQ(QColor(image.pixel(0, image.height() - 2)), VersQColor(0xECECEC));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, image.height() - 2)), VersQColor(0xCBCBCB));
    EXPECT_EQ(QColor(image.pixel(2, deroulante->actionGeometry(deroulante->actions()[1]).center().y())),
              VersQColor(0x818181));
    // The stored picture covers what the samples miss, such as the check mark, the shortcut and
    // the separator.
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "menu-principal-deroulant"));
    deroulante->close();
}

}  // namespace
}  // namespace orv
