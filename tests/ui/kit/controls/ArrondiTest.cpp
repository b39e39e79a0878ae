// The rounded outline: the region, what the parent's grab shows, following the parent, the
// border line.
#include <gtest/gtest.h>

#include <QPainter>

#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// A parent of a plain colour with a red rounded panel at its origin.
struct ParentEtPanneau {
    QWidget parent;
    TKXPanelArrondi* panneau;
    explicit ParentEtPanneau(QSize taille) {
        parent.resize(taille + QSize(20, 20));
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, Qt::blue);
        parent.setPalette(p);
        parent.setAutoFillBackground(true);
        panneau = new TKXPanelArrondi(&parent);
        panneau->Color = TUtilitairesCouleur::SetRGB(255, 0, 0);
        panneau->resize(taille);
    }
    QColor Pixel(int x, int y) { return parent.grab().toImage().pixelColor(x, y); }
};

TEST(Arrondi, CentSurQuaranteCoinHautGaucheCarre) {
    ParentEtPanneau e(QSize(100, 40));
    EXPECT_EQ(e.Pixel(0, 0), QColor(Qt::red));
    for (QPoint p : {QPoint(99, 0), QPoint(0, 39), QPoint(99, 39)})
        EXPECT_EQ(e.Pixel(p.x(), p.y()), QColor(Qt::blue));
    EXPECT_EQ(e.Pixel(50, 20), QColor(Qt::red));
    // The ellipse is 17 pixels wide: six pixels cut from the end of the first row.
    EXPECT_TRUE(e.panneau->mask().contains(QPoint(93, 0)));
    EXPECT_FALSE(e.panneau->mask().contains(QPoint(94, 0)));
    EXPECT_FALSE(e.panneau->GetMAJRegion());
}

TEST(Arrondi, RayonRameneALaPlusPetiteDimension) {
    EXPECT_EQ(TKXCustomArrondi::RayonEffectif(QRect(0, 0, 10, 30), 8), 10);  // ellipse 21 × 21
    EXPECT_EQ(TKXCustomArrondi::RayonEffectif(QRect(0, 0, 100, 40), 8), 8);
    QRegion r;
    TKXCustomArrondi::CalculerRegion(r, QRect(0, 0, 10, 30), CoinsArrondisDefaut, 8);
    EXPECT_TRUE(r.contains(QPoint(0, 0)));
    EXPECT_FALSE(r.contains(QPoint(9, 0)));
    EXPECT_FALSE(r.contains(QPoint(0, 29)));
}

TEST(Arrondi, SuivreLeParent) {
    TKXPanelArrondi conteneur;
    auto* fils = new TKXPanelArrondi(&conteneur);
    auto* intermediaire = new QWidget(&conteneur);
    auto* petitFils = new TKXPanelArrondi(intermediaire);
    fils->SetMAJRegion(false);
    fils->SetRayonCourbure(8);  // the same radius: nothing
    EXPECT_TRUE(fils->GetParentRayonCourbure());
    EXPECT_FALSE(fils->GetMAJRegion());

    const TCoinsArrondis tous = CoinsArrondisDefaut | Coin(akHautGauche);
    conteneur.SetCoinsArrondis(tous);
    EXPECT_EQ(fils->GetCoinsArrondis(), tous);
    EXPECT_EQ(petitFils->GetCoinsArrondis(), tous);  // through a control that is not rounded
    EXPECT_TRUE(fils->GetParentCoinsArrondis());
    conteneur.SetCoinsArrondis(Coin(akBasDroit));
    EXPECT_EQ(fils->GetCoinsArrondis(), Coin(akBasDroit));

    conteneur.SetRayonCourbure(12);
    EXPECT_EQ(fils->GetRayonCourbure(), 12);
    EXPECT_FALSE(fils->GetParentRayonCourbure());  // a radius taken from the container detaches
    conteneur.SetRayonCourbure(4);
    EXPECT_EQ(fils->GetRayonCourbure(), 12);
    fils->SetParentRayonCourbure(true);
    EXPECT_EQ(fils->GetRayonCourbure(), 4);
}

// An outline whose installation calls back into itself, as a platform that repaints at once,
// and that notes whether it was installed while its owner was painting.
class ArrondiReentrant : public TKXCustomArrondi {
public:
    explicit ArrondiReentrant(QWidget* AControle) : TKXCustomArrondi(AControle), FControle(AControle) {}
    int installations = 0;
    bool pendantUnePeinture = false;

protected:
    void InstallerRegion(const QRegion& ARegion) override {
        ++installations;
        pendantUnePeinture |= FControle->paintingActive();
        EXPECT_TRUE(InstallationEnCours());
        QRegion autre;
        AppliquerArrondis(true, nullptr, autre, QRect(0, 0, 10, 10), true);
        EXPECT_TRUE(autre.isEmpty());  // the nested call did nothing
        TKXCustomArrondi::InstallerRegion(ARegion);
    }

private:
    QWidget* FControle;
};

TEST(Arrondi, UnAppelPendantLInstallationNeFaitRien) {
    QWidget controle;
    controle.resize(100, 40);
    ArrondiReentrant arrondi(&controle);
    arrondi.InstallerSiNecessaire();
    EXPECT_EQ(arrondi.installations, 1);
    EXPECT_FALSE(arrondi.InstallationEnCours());
    EXPECT_EQ(controle.mask(), arrondi.RegionInstallee());
    EXPECT_FALSE(arrondi.GetMAJRegion());
}

// A window that paints its outline as the kit's windows do.
class FenetreArrondie : public QWidget {
public:
    ArrondiReentrant arrondi{this};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::red);
        QRegion region;
        arrondi.AppliquerArrondis(true, &p, region, rect(), false);
    }
};

// The outline follows every resize, show and change of radius at once, and never from a
// paint: a window system that shows the window while its shape changes would show it blank.
TEST(Arrondi, InstalleAuRedimensionnementJamaisEnPeignant) {
    FenetreArrondie f;
    f.resize(100, 40);
    f.grab();
    QRegion attendue;
    TKXCustomArrondi::CalculerRegion(attendue, QRect(0, 0, 100, 40), CoinsArrondisDefaut, 8);
    EXPECT_EQ(f.mask(), attendue);
    f.resize(200, 60);
    f.show();
    TKXCustomArrondi::CalculerRegion(attendue, QRect(0, 0, 200, 60), CoinsArrondisDefaut, 8);
    EXPECT_EQ(f.mask(), attendue);
    f.arrondi.SetRayonCourbure(4);
    TKXCustomArrondi::CalculerRegion(attendue, QRect(0, 0, 200, 60), CoinsArrondisDefaut, 4);
    EXPECT_EQ(f.mask(), attendue);  // before any paint
    const int avant = f.arrondi.installations;
    f.repaint();
    f.grab();
    EXPECT_EQ(f.arrondi.installations, avant);  // a paint installs nothing
    EXPECT_FALSE(f.arrondi.pendantUnePeinture);
}

TEST(Arrondi, LigneDeBordure) {
    for (int largeur : {0, 2}) {
        ParentEtPanneau e(QSize(100, 40));
        e.panneau->SetBordure(true);
        e.panneau->SetLargeurBordure(largeur);
        const QColor bordure = VersQColor(JeuCouleursPredefini(JeuGris).CouleurMoyen1);
        EXPECT_EQ(e.Pixel(50, 0), largeur ? bordure : QColor(Qt::red)) << largeur;
        EXPECT_EQ(e.Pixel(0, 0), largeur ? bordure : QColor(Qt::red)) << largeur;  // the square corner
        EXPECT_EQ(e.Pixel(99, 39), QColor(Qt::blue)) << largeur;
        EXPECT_EQ(e.Pixel(50, 20), QColor(Qt::red));
    }
}

}  // namespace
}  // namespace orv
