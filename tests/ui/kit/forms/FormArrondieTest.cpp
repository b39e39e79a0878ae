// The rounded form: its size, colours and corners, Escape, the border width, the band in the
// frame, the frame's hit test and what a press there asks of the window system, the fit to a
// small work area, the band's hover.
#include <gtest/gtest.h>

#include <QTest>

#include "ui/kit/forms/FormArrondie.h"

namespace orv {
namespace {

// The window system as a test sees it: requests recorded, a work area of its choice.
struct SystemeFenetresEssai : ISystemeFenetres {
    int deplacements = 0;
    QList<Qt::Edges> redimensionnements;
    QRect zone{0, 0, 1600, 1200};
    void DemarrerDeplacement(QWidget*) override { ++deplacements; }
    void DemarrerRedimensionnement(QWidget*, Qt::Edges b) override { redimensionnements << b; }
    QRect ZoneDeTravail(QWidget*) override { return zone; }
};

class FormArrondieEssai : public ::testing::Test {
protected:
    void SetUp() override { DefinirSystemeFenetres(&systeme); }
    void TearDown() override { DefinirSystemeFenetres(nullptr); }
    SystemeFenetresEssai systeme;
};

TEST_F(FormArrondieEssai, TailleCouleursEtCoins) {
    TKXCustomFormArrondie f;
    EXPECT_EQ(f.size(), QSize(424, 211));
    f.show();
    EXPECT_EQ(f.geometry().center(), systeme.zone.center());  // centred
    const QImage image = f.grab().toImage();
    EXPECT_EQ(image.pixelColor(f.Client()->geometry().center()), QColor(242, 242, 242));
    // The border line, 2 pixels along the outline.
    for (QPoint p : {QPoint(200, 210), QPoint(200, 209), QPoint(0, 100), QPoint(1, 100)})
        EXPECT_EQ(image.pixelColor(p), QColor(115, 115, 115)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(200, 208), QPoint(2, 100)}) EXPECT_EQ(image.pixelColor(p), QColor(242, 242, 242));
    const QRegion masque = f.mask();
    EXPECT_TRUE(masque.contains(QPoint(0, 0)));  // the top-left corner is square
    for (QPoint coin : {QPoint(423, 0), QPoint(0, 210), QPoint(423, 210)})
        EXPECT_FALSE(masque.contains(coin));
    EXPECT_TRUE(masque.contains(QPoint(415, 0)));
    EXPECT_FALSE(masque.contains(QPoint(418, 0)));
}

TEST_F(FormArrondieEssai, EchapFermeEtRepondAnnuler) {
    TKXCustomFormArrondie f;
    f.show();
    QTest::keyClick(f.Client(), Qt::Key_Escape);  // anywhere in the form
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrCancel);
}

TEST_F(FormArrondieEssai, BordureEtBandeauDansLeCadre) {
    TKXCustomFormArrondie f;
    f.SetBorderWidth(0);
    EXPECT_EQ(f.BorderWidth(), 4);  // 2 + round(2.4)
    f.SetBorderWidth(6);
    EXPECT_EQ(f.BorderWidth(), 6);
    f.SetBorderWidth(4);
    const int bandeau = f.BarreDeTitre()->height();
    EXPECT_EQ(f.BarreDeTitre()->geometry(), QRect(4, 4, 416, bandeau));
    EXPECT_EQ(f.Client()->geometry(), QRect(4, 4 + bandeau + 4, 416, 211 - 8 - bandeau - 4));

    const int client = f.ClientHeight(), hauteur = f.height();
    f.SetAvecTitre(false);
    EXPECT_EQ(f.ClientHeight(), client);
    EXPECT_EQ(f.height(), hauteur - bandeau - 4);
    f.SetAvecTitre(true);
    EXPECT_EQ(f.height(), hauteur);

    // A band that grows by n grows the form by n.
    f.SetCaption(
        QStringLiteral("Un titre assez long pour passer sur plusieurs lignes dans un bandeau de "
                       "cette largeur, et même sur une troisième ligne au moins"));
    const int n = f.BarreDeTitre()->height() - bandeau;
    EXPECT_GT(n, 0);
    EXPECT_EQ(f.height(), hauteur + n);
    EXPECT_EQ(f.ClientHeight(), client);
}

TEST_F(FormArrondieEssai, PressionsDansLeCadre) {
    TKXCustomFormArrondie f;
    f.show();
    int fermetures = 0;
    f.OnBoutonFermerTitreClick = [&] { ++fermetures; };
    const QRect fermer =
        f.BarreDeTitre()->BoutonStandard(btFermer)->geometry().translated(f.BarreDeTitre()->pos());
    const QPoint fond = f.BarreDeTitre()->geometry().topLeft() + QPoint(60, 5);
    EXPECT_EQ(f.ZoneCadre(fond), zcObjet);
    EXPECT_EQ(f.ZoneCadre(fermer.center()), zcBordure);
    EXPECT_EQ(f.ZoneCadre(f.Client()->geometry().center()), zcClient);

    QTest::mousePress(&f, Qt::LeftButton, {}, fond);
    EXPECT_EQ(systeme.deplacements, 1);
    // Through the band itself, as a real press on its background arrives.
    QTest::mousePress(f.BarreDeTitre(), Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(systeme.deplacements, 2);

    // Not resizable: the edges are plain frame.
    const QPoint coin(f.width() - 2, f.height() - 2), bas(200, f.height() - 2), droite(f.width() - 2, 100);
    for (QPoint p : {coin, bas, droite}) EXPECT_NE(f.ZoneCadre(p), zcBas) << p.x() << "," << p.y();
    QTest::mousePress(&f, Qt::LeftButton, {}, bas);
    EXPECT_TRUE(systeme.redimensionnements.isEmpty());
    f.Resizeable = true;
    const struct {
        QPoint point;
        TZoneCadre zone;
        Qt::Edges bords;
    } cas[] = {{coin, zcBasDroite, Qt::BottomEdge | Qt::RightEdge},
               {bas, zcBas, Qt::BottomEdge},
               {droite, zcDroite, Qt::RightEdge},
               {QPoint(2, 100), zcGauche, Qt::LeftEdge}};
    for (const auto& c : cas) {
        EXPECT_EQ(f.ZoneCadre(c.point), c.zone) << c.point.x() << "," << c.point.y();
        systeme.redimensionnements.clear();
        QTest::mousePress(&f, Qt::LeftButton, {}, c.point);
        ASSERT_EQ(systeme.redimensionnements.size(), 1);
        EXPECT_EQ(systeme.redimensionnements[0], c.bords);
    }

    QTest::mousePress(&f, Qt::LeftButton, {}, fermer.center());  // the close button clicks
    EXPECT_EQ(fermetures, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormArrondieEssai, AjusteeALaZoneDeTravail) {
    systeme.zone = QRect(0, 0, 1000, 2000);
    TKXCustomFormArrondie f;
    f.resize(1200, 400);
    f.show();
    EXPECT_EQ(f.Echelle(), 83);
    EXPECT_EQ(f.width(), 996);
    TKXCustomFormArrondie petite;
    petite.show();
    EXPECT_EQ(petite.Echelle(), 100);
    EXPECT_EQ(petite.size(), QSize(424, 211));
}

TEST_F(FormArrondieEssai, SurvolSeulementSurLeBandeau) {
    TKXCustomFormArrondie f;
    f.show();
    auto* fermer = f.BarreDeTitre()->BoutonStandard(btFermer);
    const QPoint surFermer = fermer->geometry().translated(f.BarreDeTitre()->pos()).center();
    f.MouvementCadre(surFermer);
    EXPECT_EQ(fermer->IndexRendu(), 4);  // hot
    f.MouvementCadre(f.Client()->geometry().center());
    EXPECT_EQ(fermer->IndexRendu(), 0);
}

}  // namespace
}  // namespace orv
