// The bevelled panel: where children go, the disabled colour, Enabled passed on, resize
// events, the caption's length.
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/controls/PanneauBiseaute.h"

namespace orv {
namespace {

// Each inset sums both bevels and the border: 2 + 2 + 3 = 7 on every side, so a 200 by 100 panel
// leaves 200 - 14 = 186 by 100 - 14 = 86 for its children.
TEST(PanneauBiseaute, EnfantsAlignesDansLesBiseauxEtLaBordure) {
    TTarquoPanel p;
    p.resize(200, 100);
    p.SetBevelOuter(bvLowered);
    p.SetBevelInner(bvRaised);
    p.SetBevelWidth(2);
    p.SetBorderWidth(3);
    EXPECT_EQ(p.ZoneEnfants(), QRect(7, 7, 186, 86));
    auto* disposition = new QVBoxLayout(&p);
    disposition->setContentsMargins(0, 0, 0, 0);  // the panel's own inset alone
    auto* enfant = new QLabel("x", &p);
    disposition->addWidget(enfant);
    disposition->activate();
    EXPECT_EQ(enfant->geometry().topLeft(), QPoint(7, 7));
    // The single border style adds one pixel to the inset: 7 + 1 = 8.
    p.SetBorderStyleSingle(true);
    EXPECT_EQ(p.SommeBordure(), 8);
}

TEST(PanneauBiseaute, InactifEtCouleurs) {
    TTarquoPanel p;
    auto* enfant = new QLabel("x", &p);
    p.Color = TUtilitairesCouleur::SetRGB(10, 200, 30);
    p.DisabledColor = TUtilitairesCouleur::SetRGB(200, 200, 200);
    p.setEnabled(false);
    EXPECT_FALSE(enfant->isEnabled());
    EXPECT_EQ(p.grab().toImage().pixelColor(92, 5), QColor(200, 200, 200));
    // With clNone as the disabled colour, a disabled panel falls back on Color, both in
    // CouleurFond and in what it paints.
    p.DisabledColor = clNone;
    EXPECT_EQ(p.CouleurFond(), p.Color);
    EXPECT_EQ(p.grab().toImage().pixelColor(92, 5), QColor(10, 200, 30));
    p.setEnabled(true);
    EXPECT_TRUE(enfant->isEnabled());
}

TEST(PanneauBiseaute, RedimensionnementEtLegende) {
    TTarquoPanel p;
    QStringList evenements;
    p.OnPreResize = [&](TTarquoCustomPanel*) { evenements << "avant"; };
    p.OnPostResize = [&](TTarquoCustomPanel*) { evenements << "apres"; };
    // While Chargement is set, a resize event reaches neither callback.
    p.Chargement = true;
    p.resize(300, 50);
    // The panel is never shown, and Qt holds back the resize event of a hidden widget, so resize()
    // alone would call nothing. The events are sent by hand.
    QResizeEvent e1(QSize(300, 50), QSize(185, 41));
    QCoreApplication::sendEvent(&p, &e1);
    EXPECT_TRUE(evenements.isEmpty());
    p.Chargement = false;
    QResizeEvent e2(QSize(310, 50), QSize(300, 50));
    QCoreApplication::sendEvent(&p, &e2);
    EXPECT_EQ(evenements, (QStringList{"avant", "apres"}));
    // The displayed caption stops at 255 characters, so 45 of these 300 are left out.
    p.SetCaption(QString(300, u'a'));
    EXPECT_EQ(p.CaptionAffichee().size(), 255);
}

}  // namespace
}  // namespace orv
