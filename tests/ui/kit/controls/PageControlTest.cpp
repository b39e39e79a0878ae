// The skinned page control: the tab's shape, the disabled tab's colour and the page border
// kept clear of the rounded outline.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <cmath>

#include "ui/kit/controls/PageControl.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// Builds page controls in memory, gives them skin data, then compares geometry, fonts and colours
// with values worked out from the skin or from Qt's own measures. The skin comes in three forms: a
// colour set alone, contents assembled in the test, and the program's skin file. The overflow
// tests add eight pages to a small control, scroll, choose a page, then enlarge it until the
// arrows go. Positions are mapped into the page control, so they hold whichever widget moved.
// Controls that are never shown need Disposer() after a resize.
TEST(PageControl, FormeDOngletArrondieEnHautADroite) {
    const QRegion r = TKXbsSkinPageControl::RegionOnglet(QSize(60, 18), 7);
    // In a 60 × 18 tab the last column is 59 and the last row 17. A radius of 7 begins the corner
    // at column 53, so 52 is still whole. The centre of pixel (57, 1) lies 4.5 across and 5.5 up
    // from the arc's centre: 20.25 + 30.25 = 50.5, more than 49, hence outside.
    const struct {
        QPoint point;
        bool dedans;
    } cas[] = {
        {{0, 0}, true},                     // top-left: square
        {{0, 17}, true},                    // bottom-left: square
        {{59, 17}, true},                   // bottom-right: square
        {{59, 0}, false},                   // top-right: cut by the radius-7 corner
        {{57, 1}, false}, {{52, 0}, true},  // left of the corner
        {{59, 7}, true},                    // below it
    };
    for (const auto& c : cas) EXPECT_EQ(r.contains(c.point), c.dedans) << c.point.x() << "," << c.point.y();
}

TEST(PageControl, OngletInactifEtBordureDePage) {
    TKXbsSkinPageControl pages;
    TKXbsSkinData donnees;
    donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    pages.SetKXSkinData(&donnees);
    TKXbsSkinTabSheet* contenu = pages.AjouterPage(QStringLiteral("Contenu"));
    TKXbsSkinTabSheet* autre = pages.AjouterPage(QStringLiteral("Autre"));
    // The default of 5 is already above the floor of 4 worked out below, so it stands as it is.
    EXPECT_EQ(contenu->BorderWidth(), 5);
    autre->SetBorderWidth(2);
    EXPECT_EQ(autre->BorderWidth(), 4);  // outline 2 + round(0.3 × 7)
    autre->setEnabled(false);
    // The disabled page's tab takes the skin's dark colour, while its neighbour keeps the
    // control's ordinary text colour.
    EXPECT_EQ(pages.CouleurTexteOnglet(1), VersQColor(JeuCouleursPredefini(7).CouleurFoncee));
    EXPECT_EQ(pages.CouleurTexteOnglet(0), pages.palette().color(QPalette::WindowText));
}

TEST(PageControl, PoliceDesOnglets) {
    TKXbsSkinData sansOnglet;  // no skin file: no "tab" element
    // A QFont holds its size in pixels or in points and answers -1 for the other, so each row also
    // states which unit was used.
    const struct {
        const char* nom;
        bool policeSkin;
        TKXbsSkinData* donnees;
        QString famille;
        int pixels, points;
    } cas[] = {
        {"sans skin", true, nullptr, QStringLiteral("Arial"), 12, -1},
        {"skin sans element tab", true, &sansOnglet, QStringLiteral("Arial"), -1, 8},
        {"police du controle", false, &sansOnglet, QStringLiteral("Courier"), -1, 15},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXbsSkinPageControl pages;
        QFont propre(QStringLiteral("Courier"), 15);
        // Italic marks the control's own font: if it showed up on a tab meant to use the skin's
        // font, the wrong font was taken.
        propre.setItalic(true);
        pages.setFont(propre);
        pages.SetUseSkinFont(c.policeSkin);
        pages.SetKXSkinData(c.donnees);
        const QFont police = pages.PoliceOnglet();
        // family() gives the name asked for and not the font found in its place, so these names
        // hold on a machine without Arial or Courier.
        EXPECT_EQ(police.family(), c.famille);
        EXPECT_EQ(police.pixelSize(), c.pixels);
        EXPECT_EQ(police.pointSize(), c.points);
        EXPECT_EQ(police.bold(), false);
        EXPECT_EQ(police.italic(), !c.policeSkin);  // the skin's fonts have no style
    }
}

// Eight pages in 200 pixels: the band overflows.
struct PagesQuiDebordent {
    // The size is set before the pages are added, so the band starts to overflow while it is being
    // filled.
    PagesQuiDebordent() {
        donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
        pages.SetKXSkinData(&donnees);
        pages.resize(200, 120);
        for (int i = 0; i < 8; ++i) pages.AjouterPage(QStringLiteral("Page numéro %1").arg(i));
    }
    // Where tab AIndex starts, in the page control.
    int XOnglet(int AIndex) {
        // Mapping into the page control makes a scroll visible whether the bar itself moved or its
        // tabs moved inside it.
        return pages.tabBar()->mapTo(&pages, pages.tabBar()->tabRect(AIndex).topLeft()).x();
    }
    // Declared before the page control and so destroyed after it: the data outlives the control
    // that was given it.
    TKXbsSkinData donnees;
    TKXbsSkinPageControl pages;
};

TEST(PageControl, PanneauDefilementQuandLesOngletsDebordent) {
    PagesQuiDebordent f;  // never shown: the layout does not wait for it
    TKXbsSkinPageControl& pages = f.pages;
    QWidget* panneau = pages.PanneauDefilement();
    ASSERT_TRUE(panneau);
    // Qt's own scroll buttons must stay off, since the panel takes their place and two sets of
    // arrows would compete for the band.
    EXPECT_FALSE(pages.tabBar()->usesScrollButtons());
    const int hauteur = pages.tabBar()->height();
    EXPECT_GT(hauteur, 10);
    // The panel takes the last 34 of the 200 pixels, which leaves 166 for the tabs. The limits
    // below come from that.
    EXPECT_EQ(panneau->geometry(), QRect(200 - 34, 0, 34, hauteur)) << "right edge, top, tabs' height";
    EXPECT_EQ(panneau->palette().color(QPalette::Window), VersQColor(JeuCouleursPredefini(7).CouleurLight));
    EXPECT_EQ(pages.widget(0)->mapTo(&pages, QPoint()).y(), hauteur) << "the page below the band";
    EXPECT_EQ(f.XOnglet(0), 0);

    // The arrows: never before the first tab, never past the point where the last one shows.
    pages.DefilerOnglets(-1);
    EXPECT_EQ(pages.PremierOngletVisible(), 0);
    pages.DefilerOnglets(1);
    EXPECT_EQ(pages.PremierOngletVisible(), 1);
    EXPECT_EQ(f.XOnglet(1), 0);
    // Far more steps than there are tabs: the extra calls must have no effect once the last tab
    // shows.
    for (int i = 0; i < 20; ++i) pages.DefilerOnglets(1);
    const QRect dernier(QPoint(f.XOnglet(7), 0), pages.tabBar()->tabRect(7).size());
    EXPECT_LE(dernier.right(), 200 - 34);
    // The scroll must not go further than needed. Starting one tab earlier, the tabs up to the
    // last would take more than the 166 free pixels. The + 1 is there because QRect::right() is
    // the last column inside, not the edge after it.
    EXPECT_GT(pages.tabBar()->tabRect(7).right() + 1 -
                  pages.tabBar()->tabRect(pages.PremierOngletVisible() - 1).x(),
              200 - 34);
    EXPECT_FALSE(pages.PeutDefiler(1));

    // Choosing a page brings its tab into view; wide enough, the panel goes.
    pages.setCurrentIndex(1);
    // The scroll had gone past tab 1, so it comes back just far enough to make that tab the first
    // one.
    EXPECT_EQ(pages.PremierOngletVisible(), 1);
    EXPECT_EQ(f.XOnglet(1), 0);
    pages.setCurrentIndex(7);
    // Coming from the other side, the chosen tab must end before the arrows and not merely start
    // before them.
    EXPECT_LE(f.XOnglet(7) + pages.tabBar()->tabRect(7).width(), 200 - 34);
    pages.resize(2000, 120);
    pages.Disposer();  // a hidden widget hears of its new size only once shown
    // The panel is no longer returned once the tabs fit, so the pointer taken earlier is not used
    // from here on. The scroll also returns to the first tab, otherwise tabs would stay hidden
    // with no arrows to reach them.
    EXPECT_FALSE(pages.PanneauDefilement());
    EXPECT_EQ(pages.PremierOngletVisible(), 0);
    EXPECT_EQ(f.XOnglet(0), 0);
}

TEST(PageControl, PoliceEtHauteurDesOngletsAuChangementDeSkin) {
    TKXbsSkinData donnees;  // no "tab" element: Arial 8
    // Converts 8 points with the screen's own density: at 96 dots per inch, 8 × 96 / 72 = 10.67
    // gives 11. The first row then expects a 13-pixel font and tabs 17 high.
    const int pixels = int(std::lround(8 * QWidget().logicalDpiY() / 72.0));
    // A height of 0 means that no fixed height is imposed. Without skin data the bar keeps the
    // control's 20-pixel font even though the skin's font is asked for.
    const struct {
        const char* nom;
        bool policeSkin;
        TKXbsSkinData* donnees;
        int pixelsPolice, hauteur;
    } cas[] = {
        {"police du skin", true, &donnees, pixels + 2, 6 + pixels},
        {"police propre", false, &donnees, 20, 0},
        {"sans donnees", true, nullptr, 20, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXbsSkinPageControl pages;
        QFont propre(QStringLiteral("Courier"));
        propre.setPixelSize(20);
        pages.setFont(propre);
        pages.AjouterPage(QStringLiteral("Contenu"));
        pages.SetUseSkinFont(c.policeSkin);
        pages.SetKXSkinData(c.donnees);
        // Applies the same data a second time: the font and height must come out the same and not
        // build up from one change to the next.
        pages.ChangerSkinData(c.donnees);
        EXPECT_EQ(pages.tabBar()->font().pixelSize(), c.pixelsPolice);
        // The skin's tab font stays on the tabs: a page's contents keep the control's own.
        EXPECT_EQ(pages.widget(0)->font().pixelSize(), 20);
        EXPECT_EQ(pages.HauteurOnglet(), c.hauteur);
        // With no fixed height the tab is as high as its font makes it, which varies between
        // machines, so it is not compared.
        if (c.hauteur) EXPECT_EQ(pages.tabBar()->tabRect(0).height(), c.hauteur);
    }
}

TEST(PageControl, FondDesPagesPaveParLImageDuSkin) {
    // A 4 × 4 picture whose lower-right quarter is the page background: four colours.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Indexed by row, then column. Four different colours make a shifted or transposed tile show
    // up at once.
    const QRgb quart[2][2] = {{0xFF102030, 0xFF405060}, {0xFF708090, 0xFFA0B0C0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) image.setPixel(2 + x, 2 + y, quart[y][x]);
    TContenuSkin contenu;
    contenu.Images.append({QStringLiteral("onglets"), image});
    TElementSkin onglet;
    onglet.Nom = QStringLiteral("tab");
    onglet.Image = QStringLiteral("onglets");
    // The element names just the lower-right quarter, so a page painted with the whole picture
    // would show black.
    onglet.Etats.insert(QStringLiteral("fond"), QRect(2, 2, 2, 2));
    contenu.Elements.append(onglet);
    TKXbsSkinData avecFond, sansFond;
    // The colour set first: changing it recolours the skin's pictures.
    avecFond.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    sansFond.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    // Only one of the two skins gets the picture; the other shows what the pages fall back on, the
    // set's plain light colour.
    avecFond.InstallerContenu(contenu);
    for (TKXbsSkinData* d : {&avecFond, &sansFond}) {
        SCOPED_TRACE(d == &avecFond ? "avec fond" : "sans fond");
        TKXbsSkinPageControl pages;
        pages.SetKXSkinData(d);
        pages.resize(120, 80);
        TKXbsSkinTabSheet* page = pages.AjouterPage(QStringLiteral("Contenu"));
        const QImage peinte = page->grab().toImage();
        for (const QPoint pt : {QPoint(8, 8), QPoint(9, 8), QPoint(12, 11), QPoint(60, 30)}) {
            // The tile repeats every 2 pixels from the page's own corner, so the parity of each
            // coordinate picks the colour: (9, 8) gives row 0, column 1, and (12, 11) gives row 1,
            // column 0. Point (60, 30) shows that the paving goes on far from the corner.
            const QRgb attendu = d == &avecFond ? quart[pt.y() % 2][pt.x() % 2]
                                                : VersQColor(JeuCouleursPredefini(7).CouleurLight).rgb();
            EXPECT_EQ(peinte.pixel(pt), attendu) << pt.x() << "," << pt.y();
        }
        // The page leaves the outline drawn beneath it visible.
        const QImage tout = pages.grab().toImage();
        // The page's row 30 is found again in the picture of the whole control, to compare the
        // same place in both.
        const int y = page->mapTo(&pages, QPoint(0, 30)).y();
        EXPECT_EQ(tout.pixel(0, y), VersQColor(JeuCouleursPredefini(7).CouleurFoncee).rgb());
        EXPECT_EQ(tout.pixel(1, y), VersQColor(JeuCouleursPredefini(7).CouleurFoncee).rgb());
        // The outline is two pixels wide, so column 2 is the first to belong to the page.
        // Comparing it with the page's own column 2 relies on the page starting at the control's
        // left edge, under the outline.
        EXPECT_EQ(tout.pixel(2, y), peinte.pixel(2, 30));
    }
}

// A skin whose "tab" element gives a text colour to each state.
TContenuSkin SkinOngletsColores() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    TContenuSkin contenu;
    contenu.Images.append({QStringLiteral("onglets"), image});
    TElementSkin onglet;
    onglet.Nom = QStringLiteral("tab");
    onglet.Image = QStringLiteral("onglets");
    // A TColor keeps red in its low byte, so these are four nearly black reds: easy to tell apart
    // in a test and unlikely to come from the colour set or the palette.
    onglet.CouleursTexte = {{QStringLiteral("normal"), 0x000011},
                            {QStringLiteral("survol"), 0x000022},
                            {QStringLiteral("actif"), 0x000033},
                            {QStringLiteral("focus"), 0x000044}};
    contenu.Elements.append(onglet);
    return contenu;
}

TEST(PageControl, CouleurDesLibellesSelonLEtatDeLOnglet) {
    TKXbsSkinData donnees;
    donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    donnees.InstallerContenu(SkinOngletsColores());
    TKXbsSkinPageControl pages;
    QPalette palette = pages.palette();
    // A colour the skin does not use, so that its replacement by the skin's ordinary text colour
    // can be seen.
    palette.setColor(QPalette::WindowText, Qt::red);
    pages.setPalette(palette);
    pages.AjouterPage(QStringLiteral("Contenu"));
    pages.AjouterPage(QStringLiteral("Ordre"));
    pages.AjouterPage(QStringLiteral("Inactif"))->setEnabled(false);
    pages.SetKXSkinData(&donnees);  // a skin change: the font colour becomes the ordinary one
    EXPECT_EQ(pages.palette().color(QPalette::WindowText), VersQColor(0x000011));

    const TJeuxCouleurs jeu = JeuCouleursPredefini(7);
    // The rows fix which state wins. Being disabled beats hovering, and the active tab ignores
    // hovering but changes with the focus.
    const struct {
        const char* nom;
        int onglet;
        bool survol, focus;
        TColor attendue;
    } cas[] = {
        {"inactif", 1, false, false, 0x000011},
        {"survole", 1, true, false, 0x000022},
        {"actif", 0, false, false, 0x000033},
        {"actif survole", 0, true, false, 0x000033},
        {"actif avec le focus", 0, false, true, 0x000044},
        {"page inactive survolee", 2, true, false, jeu.CouleurFoncee},
    };
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.focus) {
            // Keyboard focus is given only inside an active window, so the window is activated and
            // waited for before the bar asks for it.
            pages.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
            pages.tabBar()->setFocus();
        } else {
            // Showing the window may have put the focus on the bar, and the active tab would then
            // answer with the focus colour.
            pages.tabBar()->clearFocus();
        }
        EXPECT_EQ(pages.CouleurTexteOnglet(c.onglet, c.survol), VersQColor(c.attendue));
    }
    // A disabled control shows its active tab in the skin's light grey.
    pages.setEnabled(false);
    EXPECT_EQ(pages.CouleurTexteOnglet(0), VersQColor(jeu.CouleurMoyen1));
}

TEST(PageControl, OngletsAGaucheOuADroiteQuiDebordent) {
    for (const auto position : {QTabWidget::West, QTabWidget::East}) {
        SCOPED_TRACE(position == QTabWidget::West ? "a gauche" : "a droite");
        TKXbsSkinData donnees;
        donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
        TKXbsSkinPageControl pages;
        // The position is set before the skin and the pages, so the band is laid out vertically
        // from the start.
        pages.setTabPosition(position);
        pages.SetKXSkinData(&donnees);
        pages.resize(200, 150);
        for (int i = 0; i < 8; ++i) pages.AjouterPage(QStringLiteral("Page numéro %1").arg(i));
        QTabBar* barre = pages.tabBar();
        const int epaisseur = barre->width();
        EXPECT_LT(epaisseur, 60) << "the tabs are turned: the band is as thick as one tab is high";
        const int xBande = position == QTabWidget::West ? 0 : 200 - epaisseur;
        EXPECT_EQ(barre->x(), xBande);
        // The page's rectangle is brought into the control's coordinates, since it would otherwise
        // be relative to an inner widget and could not be compared with the band.
        const QRect page(pages.widget(0)->mapTo(&pages, QPoint()), pages.widget(0)->size());
        EXPECT_FALSE(page.intersects(QRect(xBande, 0, epaisseur, 150))) << "the pages beside the band";

        QWidget* panneau = pages.PanneauDefilement();
        ASSERT_TRUE(panneau);
        // On a vertical band the arrows take 34 pixels of height, not width: from 116 to the
        // bottom of the 150, across the full thickness.
        EXPECT_EQ(panneau->geometry(), QRect(xBande, 150 - 34, epaisseur, 34)) << "the band's bottom end";
        // Here the tabs scroll downwards, so it is the top of each tab that counts.
        const auto yOnglet = [&](int i) { return barre->mapTo(&pages, barre->tabRect(i).topLeft()).y(); };
        EXPECT_EQ(yOnglet(0), 0);
        pages.DefilerOnglets(1);
        EXPECT_EQ(pages.PremierOngletVisible(), 1);
        EXPECT_EQ(yOnglet(1), 0);
        pages.setCurrentIndex(7);
        EXPECT_LE(yOnglet(7) + barre->tabRect(7).height(), 150 - 34) << "the chosen tab above the arrows";
        EXPECT_FALSE(pages.PeutDefiler(1));
        // High enough for the eight tabs: the arrows must go and the first tab must return to the
        // top, as on a horizontal band.
        pages.resize(200, 2000);
        pages.Disposer();
        EXPECT_FALSE(pages.PanneauDefilement());
        EXPECT_EQ(yOnglet(0), 0);
    }
}

TEST(PageControl, LeFichierSkinDuProgrammeDecritLesOnglets) {
    TKXbsSkinData donnees;
    // Read from the directory of the test program, so the skin file has to be there when the test
    // runs. Nothing below makes sense without it, hence the assertion.
    ASSERT_TRUE(donnees.ChargerFichierSkin(QCoreApplication::applicationDirPath() + "/OVSkin2012.skn"));
    donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(4));  // the set the skin is drawn in
    const TElementSkin* onglet = donnees.Element(QStringLiteral("tab"));
    ASSERT_TRUE(onglet);
    // The four states for which the label colours are looked up; the file has to name them with
    // exactly these words.
    for (const char* etat : {"normal", "survol", "actif", "focus"})
        EXPECT_TRUE(onglet->CouleursTexte.contains(QString::fromLatin1(etat))) << etat;
    TKXbsSkinPageControl pages;
    pages.SetKXSkinData(&donnees);
    const QImage tuile = pages.ImageFondPages();
    // Must stop the test on a null image, because reading a pixel of one gives no usable colour.
    ASSERT_FALSE(tuile.isNull()) << "the pages are paved with the skin's picture";
    EXPECT_EQ(tuile.pixel(4, 4), VersQColor(JeuCouleursPredefini(4).CouleurLight).rgb())
        << "the pages' light shade";
    EXPECT_NE(tuile.pixel(0, 0), tuile.pixel(4, 4)) << "dotted, so that the paving shows";
}

}  // namespace
}  // namespace orv
