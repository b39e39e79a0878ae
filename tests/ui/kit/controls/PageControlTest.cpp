// The skinned page control: the tab's shape, the disabled tab's colour and the page border
// kept clear of the rounded outline.
#include <gtest/gtest.h>

#include "ui/kit/controls/PageControl.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

TEST(PageControl, FormeDOngletArrondieEnHautADroite) {
    const QRegion r = TKXbsSkinPageControl::RegionOnglet(QSize(60, 18), 7);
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
    EXPECT_EQ(contenu->BorderWidth(), 5);
    autre->SetBorderWidth(2);
    EXPECT_EQ(autre->BorderWidth(), 4);  // outline 2 + round(0.3 × 7)
    autre->setEnabled(false);
    EXPECT_EQ(pages.CouleurTexteOnglet(1), VersQColor(JeuCouleursPredefini(7).CouleurFoncee));
    EXPECT_EQ(pages.CouleurTexteOnglet(0), pages.palette().color(QPalette::WindowText));
}

TEST(PageControl, PoliceDesOnglets) {
    TKXbsSkinData sansOnglet;  // no skin file: no "tab" element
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
        propre.setItalic(true);
        pages.setFont(propre);
        pages.SetUseSkinFont(c.policeSkin);
        pages.SetKXSkinData(c.donnees);
        const QFont police = pages.PoliceOnglet();
        EXPECT_EQ(police.family(), c.famille);
        EXPECT_EQ(police.pixelSize(), c.pixels);
        EXPECT_EQ(police.pointSize(), c.points);
        EXPECT_EQ(police.bold(), false);
        EXPECT_EQ(police.italic(), !c.policeSkin);  // the skin's fonts have no style
    }
}

}  // namespace
}  // namespace orv
