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

}  // namespace
}  // namespace orv
