/*
 * Checks the unit conversions, colours, text layout, font fitting and painting helpers used for
 * printing. Pure computations are compared with numbers worked out by hand, while drawings go onto
 * small in-memory images whose pixels are read back. The text tests share a fixture with a
 * 20-pixel font and assert bounds against measured metrics where widths depend on the font. Tests
 * with a reference picture paint inside a nested scope, so the painter has ended before the image
 * is read. Several tests also look at the painter afterwards, to see which settings a helper
 * restores.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "exchange/print/DessinImp.h"
#include "support/Goldens.h"

namespace orv {
namespace {

TEST(ConvertisseurUnitesImp, ConvertsAt600DpiAsThePrintEngineExpects) {
    const TConvertisseurUnitesImp c(600, 600, 96, 96);
    // Centimetres round to the nearest pixel: 600 / 2.54 = 236.2 gives 236, and 2.5 cm is 590.55,
    // which gives 591.
    EXPECT_EQ(c.CentimetresEnPixelsX(1), 236);
    EXPECT_EQ(c.CentimetresEnPixelsY(2.5L), 591);
    // 600 pixels are one inch, 25.4 mm, returned in tenths; MillimetresEnPixelsEcranX below takes
    // whole millimetres, so the two do not share a unit.
    EXPECT_DOUBLE_EQ(double(c.PixelsEnMillimetresX(600)), 254.0);  // tenths of a millimetre
    // A pica here is 1/72 inch: 8 * 600 / 72 = 66.67 rounds to 67. The way back does not round, so
    // 67 pixels give 67 * 72 / 600 = 8.04 and not 8.
    EXPECT_EQ(c.PicasEnPixelsY(8), 67);
    EXPECT_NEAR(double(c.PixelsYEnPicas(67)), 8.04, 1e-9);
    EXPECT_EQ(c.InchesEnPixelsX(1.5L), 900);
    EXPECT_EQ(c.PixelsEnPixelsEcranX(600), 96);
    EXPECT_EQ(c.PixelsEcranEnPixelsX(1), 6);            // 6.25 floored
    EXPECT_EQ(c.MillimetresEnPixelsEcranX(25.4L), 96);  // one inch of screen
    // Ties go to the even neighbour: 0.5 inch at 5 dpi is 2.5 pixels.
    EXPECT_EQ(TConvertisseurUnitesImp(5, 5).InchesEnPixelsX(0.5L), 2);
}

TEST(DessinImp, PaletteAndTextColourFollowTheirTables) {
    // The index wraps after twelve colours, while a negative one gives white instead of wrapping.
    EXPECT_EQ(TDessinImp::GetCouleurPalette(12), TDessinImp::GetCouleurPalette(0));
    EXPECT_EQ(TDessinImp::GetCouleurPalette(0), 0xF0CAA6);
    EXPECT_EQ(TDessinImp::GetCouleurPalette(11), 0xFF00FF);
    EXPECT_EQ(TDessinImp::GetCouleurPalette(-1), 0xFFFFFF);
    // Colours are 0xBBGGRR, with red in the low byte. Text is black on this light background and
    // white on the dark one below.
    EXPECT_EQ(TDessinImp::CouleurTexteSurFond(0x00FFFF), 0x000000);  // yellow
    EXPECT_EQ(TDessinImp::CouleurTexteSurFond(0x800000), 0xFFFFFF);  // navy
}

TEST(DessinImp, RectanglesShrinkAboutTheirCentre) {
    // Each side gives up half of the reduction: 100 * 0.5 / 2 = 25 columns and 50 * 0.5 / 2 = 12.5
    // rows, rounded to 12. The height left is 50 - 2 * 12 = 26, not 25.
    EXPECT_EQ(TDessinImp::ReduireRect(QRect(0, 0, 100, 50), 0.5), QRect(25, 12, 50, 26));  // 12.5 to even
    // A factor of -1 moves each side in by 10 * 2 / 2 = 10, which would put the right edge at 0,
    // before the left one at 10. It is held there, so the size is 0 instead of negative.
    EXPECT_EQ(TDessinImp::ReduireRect(QRect(0, 0, 10, 10), -1),
              QRect(10, 10, 0, 0));  // sides stop on each other
    // The square takes the shorter side, 40, and is centred along the longer one: (100 - 40) / 2 =
    // 30.
    EXPECT_EQ(TDessinImp::ReductionCarre(QRect(0, 0, 100, 40), 1), QRect(30, 0, 40, 40));
}

// Gives each text test an open painter on a 400 x 400 image. The constructor leaves the pixels
// unset, so a test that looks for ink must fill the image with white first.
class DessinTexte : public testing::Test {
protected:
    DessinTexte() : Image(400, 400, QImage::Format_ARGB32), Peintre(&Image) {
        QFont f(u"Liberation Sans"_qs);
        f.setPixelSize(20);
        Peintre.setFont(f);
    }
    // Measures with the font the painter holds at the time of the call; metrics taken earlier do
    // not follow a later font change.
    QFontMetrics Mesure() const { return QFontMetrics(Peintre.font(), Peintre.device()); }
    // Must stay declared before Peintre: members are built in order and destroyed in reverse, so
    // the painter opens on a finished image and ends before that image goes away.
    QImage Image;
    QPainter Peintre;
};

TEST_F(DessinTexte, ATextCutToFourLettersKeepsAtMostThreeAndTheMark) {
    const QFontMetrics m = Mesure();
    // The limit is the measured width of four letters. How many letters remain beside the mark
    // depends on the font, hence bounds below and no exact string.
    const int largeur = m.horizontalAdvance(u"ABCD"_qs);
    const QString coupe = TDessinImp::TronquerTexte(m, largeur, u"."_qs, u"ABCDEF"_qs);
    EXPECT_TRUE(coupe.endsWith(u'.'));
    EXPECT_LE(coupe.size(), 4);
    // Without its mark, the result must be a beginning of the text: empty, A, AB or ABC.
    EXPECT_TRUE(u"ABC."_qs.startsWith(coupe.chopped(1)));
    EXPECT_LE(m.horizontalAdvance(coupe), largeur);
    // Nothing fits: the mark alone.
    EXPECT_EQ(TDessinImp::TronquerTexte(m, 1, u"."_qs, u"ABCDEF"_qs), u"."_qs);
    // A text that already fits comes back whole, without the mark.
    EXPECT_EQ(TDessinImp::TronquerTexte(m, largeur, u"."_qs, u"AB"_qs), u"AB"_qs);
}

TEST_F(DessinTexte, HiddenLinesJoinTheLastVisibleOne) {
    const QFontMetrics m = Mesure();
    const int l = m.height();
    // The width holds two words plus 2 pixels of slack; the half line left over in the height is
    // too small for a third line.
    const QRect rect(10, 10, m.horizontalAdvance(u"mot1 mot2"_qs) + 2, 2 * l + l / 2);  // two lines fit
    std::vector<TDessinImp::TLigneDisposee> lignes;
    // The alignment passed here is vertical: taLeftJustify starts at the top, taRightJustify
    // further down ends at the bottom. Six words need three lines where two fit, so the second
    // receives all the remaining words uncut, wider than the rectangle, and TronquerTexte has to
    // shorten it for writing.
    ASSERT_TRUE(TDessinImp::DisposerTexteMultiligne(m, rect, u"mot1 mot2 mot3 mot4 mot5 mot6"_qs,
                                                    taLeftJustify, 0, u" "_qs, lignes));
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].Texte, u"mot1 mot2"_qs);
    EXPECT_EQ(lignes[1].Texte, u"mot3 mot4 mot5 mot6"_qs);
    EXPECT_EQ(lignes[0].Rect, QRect(10, 10, rect.width(), l));
    EXPECT_EQ(lignes[1].Rect.top(), 10 + l);
    // Written, the last line is cut and ends with the mark.
    const QString ecrite = TDessinImp::TronquerTexte(m, rect.width(), u"..."_qs, lignes[1].Texte);
    EXPECT_TRUE(ecrite.endsWith(u"..."_qs));
    // From the bottom, the lines sit against the bottom edge.
    ASSERT_TRUE(TDessinImp::DisposerTexteMultiligne(m, rect, u"mot1 mot2 mot3"_qs, taRightJustify, 0, u" "_qs,
                                                    lignes));
    EXPECT_EQ(lignes.back().Rect.bottom(), rect.bottom());
    // Nothing fits, or nothing to write.
    EXPECT_FALSE(TDessinImp::DisposerTexteMultiligne(m, QRect(0, 0, 100, l - 1), u"mot"_qs, taLeftJustify, 0,
                                                     u" "_qs, lignes));
    // Blank text has no word to place, so it fails even though the rectangle has room.
    EXPECT_FALSE(TDessinImp::DisposerTexteMultiligne(m, rect, u"   "_qs, taLeftJustify, 0, u" "_qs, lignes));
    EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(Peintre, rect, u"mot1 mot2 mot3"_qs, taCenter, taCenter, 0,
                                                  u" "_qs, u"..."_qs));
}

TEST_F(DessinTexte, AFittedTextShrinksToTheRectangle) {
    const QString texte = u"Emploi du temps"_qs;
    // Here the width is no constraint and a height of 20 allows the full size; in the 60-pixel
    // rectangle the width forces a smaller one.
    const int large = TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 1000, 20), texte);
    const int etroit = TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 60, 20), texte);
    EXPECT_EQ(large, 20);
    EXPECT_LT(etroit, large);
    QFont f = Peintre.font();
    f.setPixelSize(etroit);
    EXPECT_LE(QFontMetrics(f, Peintre.device()).horizontalAdvance(texte), 60);
    // A null rectangle gives 0, which is not a valid pixel size for QFont, so a caller has to test
    // for it before setting the font.
    EXPECT_EQ(TDessinImp::CalculerTaillePolice(Peintre, QRect(), texte), 0);
    // The painter's font is left as it was.
    EXPECT_EQ(Peintre.font().pixelSize(), 20);
    TDessinImp::EcrireTexteAjuste(Peintre, QRect(0, 0, 60, 20), texte, 4, taCenter, taCenter, true, u"."_qs);
    EXPECT_EQ(Peintre.font().pixelSize(), 20);
}

// Pictures without text are compared with their reference pixel for pixel.
::testing::AssertionResult ComparerStrictement(const QImage& AImage, const QString& ANom) {
    ::testing::AssertionResult r = test::ComparerAuGolden(AImage, ORV_GOLDENS_DIR, ANom);
    // A failed first comparison is returned as it is, and with ORV_GOLDENS set to ecrire the
    // strict check below is skipped.
    if (!r || qgetenv("ORV_GOLDENS") == "ecrire") return r;
    // ORV_GOLDENS_DIR must be a string literal, since it is joined to the slash at compile time.
    const QImage reference = QImage(QStringLiteral(ORV_GOLDENS_DIR "/") + ANom + QStringLiteral(".png"))
                                 .convertToFormat(QImage::Format_RGB32);
    // QImage's comparison also looks at the format, so both sides are brought to RGB32, which
    // leaves alpha out. A reference that cannot be loaded is a null image and therefore differs.
    if (reference != AImage.convertToFormat(QImage::Format_RGB32))
        return ::testing::AssertionFailure()
               << ANom.toStdString() << " differs from its reference pixel for pixel";
    return ::testing::AssertionSuccess();
}

QImage Blanche(int ALargeur, int AHauteur) {
    QImage image(ALargeur, AHauteur, QImage::Format_RGB32);
    // A new QImage has unset pixels, which would count as ink at random without this fill.
    image.fill(Qt::white);
    return image;
}

// The columns of a row that are not white.
std::vector<int> Encrees(const QImage& AImage, int AY, int ADe, int AA) {
    // AA itself is excluded. The test for white is exact, so a faintly tinted pixel counts as ink
    // too.
    std::vector<int> x;
    for (int i = ADe; i < AA; ++i)
        if (AImage.pixel(i, AY) != qRgb(255, 255, 255)) x.push_back(i);
    return x;
}

// The smallest rectangle holding every pixel that is not white.
QRect Encre(const QImage& AImage) {
    // Starts null, and |= with a null rectangle yields the other one, so an image without ink
    // returns a null rectangle. right() and bottom() of the result are inclusive.
    QRect r;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AImage.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(DessinImpImages, HatchingBandsStartAtTheirOffsetAndABandBegunBeforeShowsItsRest) {
    QImage image = Blanche(48, 32);
    {
        QPainter p(&image);
        p.setPen(Qt::red);
        // Spacing 8, black, thickness 2, offset 3: on the top row the bands begin at 4 + 3 = 7 and
        // repeat every 8 columns, up to 39 and 40.
        TDessinImp::TracerHachureRect(p, QRect(4, 2, 40, 12), 8, 0x000000, 2, 3);
        // 7 + 2 lines past a spacing of 8: one line of the band begun left of the rectangle.
        TDessinImp::TracerHachureRect(p, QRect(4, 18, 40, 12), 8, 0x000000, 2, 7);
        // Thicker than the spacing: no band would end, nothing is drawn.
        TDessinImp::TracerHachureRect(p, QRect(0, 0, 48, 32), 1, 0x000000, 2, 0);
        EXPECT_EQ(p.pen().color(), QColor(Qt::red));
    }
    EXPECT_EQ(Encrees(image, 2, 0, 48), (std::vector<int>{7, 8, 15, 16, 23, 24, 31, 32, 39, 40}));
    // Offset 7 starts a band at 4 + 7 = 11. The one before it would cover 3 and 4, and 3 is
    // outside the rectangle, so 4 alone is inked. On the right, 43 is the last column inside and
    // 44 is cut.
    EXPECT_EQ(Encrees(image, 18, 0, 48), (std::vector<int>{4, 11, 12, 19, 20, 27, 28, 35, 36, 43}));
    // Each line runs at 45 degrees down to the left edge: one row lower, one column left.
    EXPECT_EQ(Encrees(image, 3, 0, 48), (std::vector<int>{6, 7, 14, 15, 22, 23, 30, 31, 38, 39}));
    // Rows 2 to 29 make the height of 28. The third call was given the whole image, so hatching
    // from it would enlarge this rectangle.
    EXPECT_EQ(Encre(image), QRect(4, 2, 40, 28));  // nothing outside the rectangles
    EXPECT_TRUE(ComparerStrictement(image, u"hachures"_qs));
}

TEST(DessinImpImages, LinesCirclesAndParallelogramsPutThePenAndBrushBack) {
    QImage image = Blanche(80, 48);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        TDessinImp::TracerTraitDeCouleur(p, 2, 44, 78, 44, 0x0000FF, Qt::DashLine);
        TDessinImp::DessinerCercleSurCanvas(p, 64, 16, 10, Qt::SolidLine, 0x000000, 0x00FF00);
        // clNone leaves the inside untouched, so the green of the larger circle remains at the
        // centre.
        TDessinImp::DessinerCercleSurCanvas(p, 64, 16, 4, Qt::SolidLine, 0x000000, clNone);
        // 45 degrees, one height up: (10, 30), (30, 10), (50, 10), (30, 30).
        p.setPen(Qt::NoPen);
        // The top edge is shifted by 20 / tan(45) = 20 pixels. Row 20 thus spans columns 20 to 40,
        // row 12 starts at 28 and row 28 ends at 32, which puts the three points read below
        // inside, left and right of the shape.
        TDessinImp::EncadrerParallelogramme(p, QRect(10, 10, 20, 20), 45, 1, 0xFF0000);
        EXPECT_EQ(p.pen().style(), Qt::NoPen);
        EXPECT_EQ(p.brush().style(), Qt::NoBrush);
    }
    EXPECT_EQ(image.pixel(30, 20), qRgb(0, 0, 255));      // inside the parallelogram
    EXPECT_EQ(image.pixel(12, 12), qRgb(255, 255, 255));  // left of its slanted side
    EXPECT_EQ(image.pixel(45, 28), qRgb(255, 255, 255));  // right of the other
    // Six rows below the centre lies between the radii 4 and 10, so this pixel is fill and not
    // outline.
    EXPECT_EQ(image.pixel(64, 22), qRgb(0, 255, 0));      // the filled circle
    EXPECT_EQ(image.pixel(64, 16), qRgb(0, 255, 0));      // the unfilled one shows it through
    EXPECT_EQ(image.pixel(2, 44), qRgb(255, 0, 0));       // the dashed red line starts with a dash
    // Columns 2 to 78 make 77 pixels, the count that a line without gaps would give.
    EXPECT_NE(Encrees(image, 44, 0, 80).size(), 77u);     // and has gaps
    EXPECT_TRUE(ComparerStrictement(image, u"formes"_qs));
}

TEST(DessinImpImages, PicturesAreLaidOnTheirBackgroundStretchedAndGreyed) {
    // Red, green, blue and a transparent pixel.
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(200, 0, 0, 255));
    source.setPixel(1, 0, qRgba(0, 200, 0, 255));
    source.setPixel(0, 1, qRgba(0, 0, 200, 255));
    source.setPixel(1, 1, qRgba(0, 0, 0, 0));
    QImage image = Blanche(48, 24);
    {
        QPainter p(&image);
        p.setBrush(QColor(0, 100, 200));
        // The last argument is the colour seen where the picture is transparent; clDefault takes
        // the painter's brush colour.
        TDessinImp::DessinerImageSurCanvas(p, QRect(2, 2, 20, 20), source, false, 0x00FFFF);   // on yellow
        TDessinImp::DessinerImageSurCanvas(p, QRect(26, 2, 20, 20), source, true, clDefault);  // on the brush
        // A null image must leave the target alone: a background painted for it would cover the
        // corner pixel read below.
        TDessinImp::DessinerImageSurCanvas(p, QRect(0, 0, 48, 24), QImage(), true, clDefault);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(21, 21), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(12, 12), qRgb(255, 255, 0));  // stretched: each pixel a 10 x 10 square
    // The border between two source pixels falls between 11 and 12. Unmixed colours on both sides
    // of it mean that stretching does not smooth.
    EXPECT_EQ(image.pixel(11, 11), qRgb(200, 0, 0));
    // Greys weighted 0.3, 0.59 and 0.11, the brush's colour where the picture is transparent.
    EXPECT_EQ(image.pixel(28, 4), qRgb(60, 60, 60));
    EXPECT_EQ(image.pixel(44, 4), qRgb(118, 118, 118));
    EXPECT_EQ(image.pixel(28, 20), qRgb(22, 22, 22));
    EXPECT_EQ(image.pixel(44, 20), qRgb(81, 81, 81));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // no picture, nothing drawn
    EXPECT_TRUE(ComparerStrictement(image, u"images"_qs));
}

TEST(DessinImpImages, APictureKeepsItsProportionsAlignedAcrossAndCentredDown) {
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter p(&image);
    // The sizes alone matter to these cases, so the pixels stay unset. The table below points at
    // both images, which must outlive it.
    const QImage large(40, 20, QImage::Format_RGB32), haute(20, 40, QImage::Format_RGB32);
    const struct {
        const char* Nom;
        QRect Rect;
        const QImage* Image;
        TAlignment Align;
        QRect Attendu;
    } cas[] = {
        {"wide, centred down", QRect(0, 0, 100, 100), &large, taLeftJustify, QRect(0, 25, 100, 50)},
        {"tall, left", QRect(10, 10, 100, 100), &haute, taLeftJustify, QRect(10, 10, 50, 100)},
        {"tall, right", QRect(10, 10, 100, 100), &haute, taRightJustify, QRect(60, 10, 50, 100)},
        {"tall, centred", QRect(10, 10, 100, 100), &haute, taCenter, QRect(35, 10, 50, 100)},
        {"odd halving", QRect(0, 0, 40, 101), &haute, taCenter, QRect(0, 10, 40, 80)},
    };
    // The smaller of the two ratios sets the scale. Wide: 40 x 20 times 2.5 is 100 x 50, centred
    // at (100 - 50) / 2 = 25. Tall, right: 50 wide, so it starts at 10 + 100 - 50 = 60. Odd
    // halving: the ratio is 2, the height 80, and (101 - 80) / 2 = 10.5 becomes 10.
    for (const auto& c : cas)
        EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(p, c.Rect, *c.Image, c.Align), c.Attendu) << c.Nom;
    // A null image has no proportions to keep, so the rectangle comes back unchanged.
    EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(p, QRect(1, 2, 3, 4), QImage(), taCenter),
              QRect(1, 2, 3, 4));
}

TEST(DessinImp, AFontKeepsItsPointsAtANewResolutionAndATurnedFontItsModel) {
    QFont points(u"Liberation Sans"_qs);
    points.setPointSize(8);
    // Passed in and updated: the resolution the font is currently sized for. It is what lets the
    // second call see that there is nothing to change and return false.
    int resolution = 96;
    EXPECT_TRUE(TDessinImp::AdapterResolutionFont(600, points, resolution));
    EXPECT_EQ(points.pixelSize(), 67);  // 8 points at 600 dpi
    EXPECT_EQ(resolution, 600);
    EXPECT_FALSE(TDessinImp::AdapterResolutionFont(600, points, resolution));
    EXPECT_EQ(points.pixelSize(), 67);
    // Back to the screen: 67 pixels at 600 dpi are 8 points, 11 pixels at 96 dpi.
    EXPECT_TRUE(TDessinImp::AdapterResolutionFont(96, points, resolution));
    EXPECT_EQ(points.pixelSize(), 11);

    QFont modele(u"Liberation Mono"_qs);
    modele.setPixelSize(14);
    modele.setWeight(QFont::DemiBold);
    modele.setItalic(true);
    modele.setUnderline(true);
    modele.setFixedPitch(true);
    // QFont holds no rotation, so the angle travels beside the font, unchanged.
    const TPoliceInclinee inclinee = TDessinImp::CreerPoliceInclinee(modele, 450);
    EXPECT_EQ(inclinee.Angle, 450);
    EXPECT_EQ(inclinee.Police.pixelSize(), 14);
    EXPECT_EQ(inclinee.Police.weight(), QFont::Bold);  // bold or normal, nothing between
    EXPECT_TRUE(inclinee.Police.italic());
    EXPECT_TRUE(inclinee.Police.underline());
    EXPECT_FALSE(inclinee.Police.strikeOut());
    EXPECT_TRUE(inclinee.Police.fixedPitch());
    EXPECT_EQ(inclinee.Police.family(), modele.family());
    modele.setWeight(QFont::Light);
    EXPECT_EQ(TDessinImp::CreerPoliceInclinee(modele, 0).Police.weight(), QFont::Normal);
}

TEST_F(DessinTexte, TextWrittenUpwardsSitsInItsCornerAndIsCutToTheHeight) {
    const QFontMetrics m = Mesure();
    const QString texte = u"Salle 12"_qs;
    // Measured before turning: on the page, h becomes the width of the text and w its height.
    const int w = m.horizontalAdvance(texte), h = m.height();
    const QRect rect(100, 50, 120, 200);
    const struct {
        TAlignment Horiz, Vert;
        // The rectangle ends at column 220 and row 250, with its centre at (160, 150). Centred
        // text starts at the bottom, 150 + w / 2, and rises by w: with w = 75 its top is 150 + 37
        // - 75 = 112, not 150 - 37 = 113.
        int Gauche, Haut;  // the text's box, turned
    } cas[] = {
        {taLeftJustify, taLeftJustify, 100, 50},
        {taRightJustify, taRightJustify, 220 - h, 250 - w},
        {taCenter, taCenter, 160 - h / 2, 150 + w / 2 - w},
    };
    for (const auto& c : cas) {
        // The cases share one image; ink left by the previous one would widen the rectangle
        // measured.
        Image.fill(Qt::white);
        Peintre.setPen(Qt::black);
        TDessinImp::EcrireTexteVertical(Peintre, rect, texte, c.Horiz, c.Vert, false, QString());
        const QRect encre = Encre(Image);
        SCOPED_TRACE(int(c.Horiz));
        // Ink within the turned box: h across, w down, letters reading upwards.
        EXPECT_GE(encre.left(), c.Gauche);
        // The ink's edge is inclusive and c.Gauche + h is one past the box, which leaves a pixel
        // of tolerance, like the - 1 on the top edge.
        EXPECT_LE(encre.right(), c.Gauche + h);
        EXPECT_GE(encre.top(), c.Haut - 1);
        EXPECT_LE(encre.bottom(), c.Haut + w);
        EXPECT_GT(encre.height(), encre.width());
    }
    // Cut to a height of 40: never taller than it.
    Image.fill(Qt::white);
    TDessinImp::EcrireTexteVertical(Peintre, QRect(10, 10, 40, 40), u"Amphithéâtre Nord"_qs, taLeftJustify,
                                    taLeftJustify, true, u"."_qs);
    EXPECT_LE(Encre(Image).bottom(), 50);
    EXPECT_EQ(Peintre.font().pixelSize(), 20);
    // Fitted to the rectangle turned a quarter: a long text in a narrow column shrinks to its height.
    Image.fill(Qt::white);
    // Truncation is off, so the font has to shrink for the whole text to stay between rows 10 and
    // 70.
    TDessinImp::EcrireTexteVerticalAjuste(Peintre, QRect(10, 10, 30, 60), u"Amphithéâtre Nord"_qs, 4,
                                          taCenter, taCenter, false, QString());
    EXPECT_GE(Encre(Image).top(), 10);
    EXPECT_LE(Encre(Image).bottom(), 70);
    EXPECT_EQ(Peintre.font().pixelSize(), 20);
}

TEST_F(DessinTexte, TurnedTextsAsPictures) {
    QImage image = Blanche(160, 100);
    {
        QPainter p(&image);
        QFont f(u"Liberation Sans"_qs);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(Qt::black);
        TDessinImp::EncadrerRect(p, QRect(4, 4, 30, 90), Trait(impTraitCadre));
        TDessinImp::EcrireTexteVertical(p, QRect(4, 4, 30, 90), u"Vertical"_qs, taCenter, taCenter, true,
                                        u"."_qs);
        // This rectangle ends just before column 100, where the check for the inclined text's
        // clipping begins.
        TDessinImp::EcrireTexteAvecAngle(p, QRect(40, 4, 60, 90), u"A 30°"_qs, 30, taLeftJustify);
        TDessinImp::EcrireTexteIncline(p, QRect(100, 30, 56, 60), u"Incliné"_qs, 45);
        EXPECT_EQ(p.font().pixelSize(), 12);
    }
    // The inclined text is clipped to its rectangle.
    for (int y = 0; y < 30; ++y) EXPECT_TRUE(Encrees(image, y, 100, 160).empty()) << y;
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, u"textes-tournes"_qs));
}

TEST_F(DessinTexte, FittingNeverGrowsTheFontAndTurnedOrManyLineTextsFitTheirRectangle) {
    const QString texte = u"Emploi du temps"_qs;
    // Room to spare keeps the font's own size (its line is taller than its size).
    EXPECT_EQ(TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 1000, 100), texte), 20);
    EXPECT_EQ(TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 20, 1000), texte, true), 20);
    EXPECT_LT(TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 20, 60), texte, true), 20);

    EXPECT_EQ(TDessinImp::CalculerTaillePoliceAvecAngle(Peintre, QRect(), texte, 30), 0);
    // The size comes back negated, -20 for 20 pixels, so its sign must be turned before it goes to
    // setPixelSize.
    EXPECT_EQ(TDessinImp::CalculerTaillePoliceAvecAngle(Peintre, QRect(0, 0, 1000, 100), texte, 0), -20);
    for (const double angle : {30.0, 60.0, 90.0}) {
        SCOPED_TRACE(angle);
        const QRect rect(0, 0, 200, 50);
        const int taille = TDessinImp::CalculerTaillePoliceAvecAngle(Peintre, rect, texte, angle);
        ASSERT_LT(taille, 0);
        QFont f = Peintre.font();
        f.setPixelSize(-taille);
        const QFontMetrics m(f, Peintre.device());
        const double w = m.horizontalAdvance(texte), h = m.height();
        // hypot(h, w) * sin(atan2(h, w) + a) equals h * cos(a) + w * sin(a), the height of the box
        // around the turned line; at 90 degrees that is the text's width. It must round to no more
        // than the rectangle's height of 50.
        EXPECT_LE(std::lround(std::sin(std::atan2(h, w) + angle * M_PI / 180) * std::hypot(h, w)), 50);
    }
    EXPECT_EQ(Peintre.font().pixelSize(), 20);

    EXPECT_EQ(TDessinImp::CalculerTaillePoliceMultiLigne(Peintre, 100, {}), 20);
    const QStringList lignes = {u"Lundi"_qs, u"Mardi et mercredi matin"_qs, u"Jeudi"_qs};
    // The widest line sets the size for the whole list. A height of 21 leaves room for the
    // 20-pixel font, so the width of 100 alone limits the single-line call and the two results
    // agree.
    EXPECT_EQ(TDessinImp::CalculerTaillePoliceMultiLigne(Peintre, 100, lignes),
              TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 100, 21), lignes[1]));
    EXPECT_LT(TDessinImp::CalculerTaillePoliceMultiLigne(Peintre, 100, lignes), 20);
}

TEST_F(DessinTexte, LeftAndRightTextsShrinkOnlyWhenTheyFillTheLine) {
    Image.fill(Qt::white);
    const QRect large(0, 100, 400, 30);
    // Unlike EcrireTexteAjuste, this helper leaves its font on the painter, so each call here
    // starts from the size the previous one left.
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(Peintre, large, u"12/09/2026"_qs, u"Université"_qs, 3,
                                                  taLeftJustify);
    EXPECT_EQ(Peintre.font().pixelSize(), 20);  // less than 99.9 % of the width: unchanged
    // Measured before the next call, which adds its ink to the same image.
    const QRect ink = Encre(Image);
    EXPECT_LE(ink.left(), 2);     // the left text at the left edge
    EXPECT_GE(ink.right(), 390);  // the right one at the right edge
    EXPECT_GE(ink.top(), 100);

    const QRect etroit(0, 200, 120, 30);
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(Peintre, etroit, u"12/09/2026"_qs, u"Université"_qs, 3,
                                                  taLeftJustify);
    const int reduite = Peintre.font().pixelSize();  // left on the canvas
    EXPECT_LT(reduite, 20);
    EXPECT_GE(reduite, 3);
    // Never below the smallest size, whatever its sign.
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(Peintre, QRect(0, 300, 10, 30), u"12/09/2026"_qs,
                                                  u"Université"_qs, -9, taLeftJustify);
    // A smallest size of -9 counts as 9, and shrinking stops there although 10 pixels are too
    // narrow for both texts.
    EXPECT_EQ(Peintre.font().pixelSize(), 9);
}

TEST_F(DessinTexte, TracesOutlineInDashDotsWriteTheirNameAndPutThePenBack) {
    QImage image = Blanche(200, 120);
    {
        QPainter p(&image);
        p.setFont(Peintre.font());
        p.setPen(Qt::black);
        TTraceDebug::TraceZone(p, QRect(10, 10, 180, 50), 0xFF0000, u"debug entete"_qs);
        TTraceDebug::TraceTrait(p, 10, 100, 190, 100, 0x008000, u"ligne"_qs, false);
        TTraceDebug::TracerCadrePointille(p, QRect(5, 5, 190, 110), 0x00FF00);
        EXPECT_EQ(p.pen().color(), QColor(Qt::black));
        EXPECT_EQ(p.pen().style(), Qt::SolidLine);
        EXPECT_EQ(p.font().pixelSize(), 20);
    }
    // The zone's top edge, 180 columns long. The sides of the green frame fall outside this range.
    const std::vector<int> bord = Encrees(image, 10, 10, 190);
    ASSERT_FALSE(bord.empty());
    EXPECT_EQ(image.pixel(bord.front(), 10), qRgb(0, 0, 255));
    EXPECT_GT(bord.size(), 90u);   // dashes and dots
    EXPECT_LT(bord.size(), 170u);  // with gaps between them
    // The zone's name in blue inside it, the line's in green just above the line.
    int bleus = 0, verts = 0;
    // Starting two pixels inside the zone keeps its outline out of the count, and asking for
    // little red leaves out white and the pale edges of letters.
    for (int y = 12; y < 58; ++y)
        for (int x = 12; x < 188; ++x)
            bleus += qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100;
    // One text line high, stopping just above the traced line. Blue and black have no green
    // component, so they are not counted.
    for (int y = 100 - QFontMetrics(Peintre.font()).height(); y < 100; ++y)
        for (int x = 10; x < 190; ++x)
            verts += qGreen(image.pixel(x, y)) > 80 && qRed(image.pixel(x, y)) < 100;
    EXPECT_GT(bleus, 20);
    EXPECT_GT(verts, 20);
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, u"traces"_qs));
}

}  // namespace
}  // namespace orv
