// The endless gauge: its squares move with the time elapsed, cross the bar and come back
// from the left; stopping puts them at the left edge and a new start moves on from there.
#include <gtest/gtest.h>

#include <QImage>

#include "ui/kit/controls/JaugeInfinie.h"

namespace orv {
namespace {

struct JaugeAHorloge : ::testing::Test {
    JaugeAHorloge() {
        jauge.Horloge = [this] { return maintenant; };
        jauge.show();
    }
    // Leftmost column of the first square in the frame painted now, or -1.
    int BordGaucheCarres() {
        const QImage image = jauge.grab().toImage();
        const QRgb rouge = qRgb(255, 0, 0);
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, image.height() / 2) == rouge) return x;
        return -1;
    }
    qint64 maintenant = 1000;
    TKXGaugeInfinie jauge;
};

TEST_F(JaugeAHorloge, AvanceAvecLeTempsEtRepartDeLaGauche) {
    ASSERT_EQ(jauge.size(), QSize(100, 17));
    ASSERT_TRUE(jauge.EnMarche());
    // Three 13-px squares 2 px apart start out of sight: 2 - 3 × 15.
    EXPECT_EQ(jauge.PositionDepart(), -43);
    EXPECT_EQ(jauge.Position(), -43);
    maintenant += 50 * TKXGaugeInfinie::DureeImageMs + 9;
    EXPECT_EQ(jauge.Position(), 7);
    EXPECT_EQ(BordGaucheCarres(), 2 + 7);
    // At width - 2 the crossing starts again from the left.
    maintenant = 1000 + (98 + 43) * TKXGaugeInfinie::DureeImageMs;
    EXPECT_EQ(jauge.Position(), -43);
    maintenant += 3 * TKXGaugeInfinie::DureeImageMs;
    EXPECT_EQ(jauge.Position(), -40);
}

TEST_F(JaugeAHorloge, ArreterRameneAGaucheEtRedemarrerContinue) {
    maintenant += 400 * TKXGaugeInfinie::DureeImageMs;
    jauge.SetStartAuto(false);
    EXPECT_FALSE(jauge.EnMarche());
    EXPECT_EQ(jauge.Position(), 2);
    maintenant += 1000;
    EXPECT_EQ(jauge.Position(), 2);
    EXPECT_EQ(BordGaucheCarres(), 4);
    jauge.SetStartAuto(true);
    maintenant += 5 * TKXGaugeInfinie::DureeImageMs;
    EXPECT_EQ(jauge.Position(), 7);
}

TEST(JaugeInfinie, BandeDeLImageRecoloree) {
    TKXGaugeInfinie jauge;
    QImage image(10, 12, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    image.setPixel(0, 0, qRgb(255, 0, 255));
    jauge.SetPicture(image);
    EXPECT_EQ(jauge.height(), 16);
    EXPECT_EQ(jauge.Bande().size(), QSize(3 * 12 - 2, 12));
    EXPECT_EQ(jauge.PositionDepart(), 2 - 3 * 12);
    jauge.SetNbImage(4);
    EXPECT_EQ(jauge.Bande().width(), 4 * 12 - 2);
    // The dominant green becomes the gauge's colour (0x0000FF: red); fuchsia stays clear.
    jauge.SetChangeCouleurPicture(true);
    EXPECT_EQ(jauge.Picture().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(jauge.Bande().pixel(0, 0)), 0);
    EXPECT_EQ(jauge.Bande().pixel(12 + 5, 5), qRgb(255, 0, 0));
    jauge.SetCouleur(0xFF0000);
    EXPECT_EQ(jauge.Picture().pixel(5, 5), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace orv
