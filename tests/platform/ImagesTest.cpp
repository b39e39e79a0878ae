#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/Images.h"
#include "support/ImagesEssai.h"

namespace orv::platform {
namespace {

// A picture whose pixel (x, y) is (x, y, 100): the rows and columns are told apart.
Image24 Degrade(int ALargeur, int AHauteur) {
    Image24 image = NouvelleImage(ALargeur, AHauteur);
    for (int y = 0; y < AHauteur; ++y)
        for (int x = 0; x < ALargeur; ++x) {
            uint8_t* p = image.Ligne(y) + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 100;
        }
    return image;
}

QByteArray EnFormat(const QImage& AImage, const char* AFormat) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    EXPECT_TRUE(AImage.save(&tampon, AFormat));
    return octets;
}

TEST(Images, JpegRoundTripKeepsSizeAndColoursWithinTheLossOfTheQuality) {
    const Image24 source = Degrade(64, 48);
    const QByteArray haute = EncoderJpeg(source, 95);
    const QByteArray basse = EncoderJpeg(source, 10);
    ASSERT_EQ(haute.left(2), QByteArray("\xFF\xD8"));
    EXPECT_LT(basse.size(), haute.size());
    const Image24 relue = DecoderJpeg(haute);
    ASSERT_EQ(relue.Largeur, 64);
    ASSERT_EQ(relue.Hauteur, 48);
    int ecartMax = 0;
    for (size_t i = 0; i < source.Pixels.size(); ++i)
        ecartMax = std::max(ecartMax, std::abs(int(source.Pixels[i]) - int(relue.Pixels[i])));
    EXPECT_LE(ecartMax, 8);
}

TEST(Images, BmpAndGifAreReadTheGifsTransparencyOverWhite) {
    QImage couleurs(5, 3, QImage::Format_RGB888);
    couleurs.fill(QColor(10, 200, 30));
    couleurs.setPixelColor(4, 2, QColor(250, 0, 0));
    const Image24 bmp = DecoderImage(EnFormat(couleurs, "BMP"), FormatImage::Bmp);
    ASSERT_EQ(bmp.Largeur, 5);
    ASSERT_EQ(bmp.Hauteur, 3);
    EXPECT_EQ(bmp.Pixels[0], 10);
    EXPECT_EQ(bmp.Pixels[1], 200);
    EXPECT_EQ(bmp.Ligne(2)[12], 250);

    const Image24 gif = DecoderImage(test::GifTransparent(), FormatImage::Gif);
    ASSERT_EQ(gif.Largeur, 4);
    ASSERT_EQ(gif.Hauteur, 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(gif.Pixels.data()), 6),
              QByteArray("\0\0\xFF\xFF\xFF\xFF", 6));
    EXPECT_EQ(gif.Ligne(1)[9], 0xFF);
}

TEST(Images, BadBytesAreUnreadableAndAPictureOverTheCeilingExhaustsResources) {
    EXPECT_THROW(DecoderJpeg("pas une image"), ImageIllisible);
    EXPECT_THROW(DecoderJpeg(QByteArray()), ImageIllisible);
    EXPECT_THROW(DecoderImage("BM??", FormatImage::Bmp), ImageIllisible);
    // A JPEG cut short still gives its picture, the rest filled in.
    const QByteArray jpeg = EncoderJpeg(Degrade(32, 32), 80);
    EXPECT_EQ(DecoderJpeg(jpeg.left(jpeg.size() - 20)).Largeur, 32);

    const QByteArray bmp = EnFormat(QImage(40, 30, QImage::Format_RGB888), "BMP");
    test::PlafondPixels plafond(1000);
    EXPECT_THROW(DecoderJpeg(jpeg), RessourcesImageEpuisees);
    EXPECT_THROW(DecoderImage(bmp, FormatImage::Bmp), RessourcesImageEpuisees);
    EXPECT_THROW(NouvelleImage(40, 30), RessourcesImageEpuisees);
}

TEST(Images, StretchTakesThePixelUnderEachTargetCentre) {
    const Image24 source = Degrade(4, 2);
    Image24 cible = NouvelleImage(8, 1);
    Etirer(source, cible);
    // Row 1 of 2 lies under the one target row's centre; each column twice.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(cible.Pixels[size_t(x) * 3], x / 2) << x;
        EXPECT_EQ(cible.Pixels[size_t(x) * 3 + 1], 1) << x;
    }
}

}  // namespace
}  // namespace orv::platform
