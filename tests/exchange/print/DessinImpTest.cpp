#include <gtest/gtest.h>

#include <QImage>

#include "exchange/print/DessinImp.h"

namespace orv {
namespace {

TEST(ConvertisseurUnitesImp, ConvertsAt600DpiAsThePrintEngineExpects) {
    const TConvertisseurUnitesImp c(600, 600, 96, 96);
    EXPECT_EQ(c.CentimetresEnPixelsX(1), 236);
    EXPECT_EQ(c.CentimetresEnPixelsY(2.5L), 591);
    EXPECT_DOUBLE_EQ(double(c.PixelsEnMillimetresX(600)), 254.0);  // tenths of a millimetre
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
    EXPECT_EQ(TDessinImp::GetCouleurPalette(12), TDessinImp::GetCouleurPalette(0));
    EXPECT_EQ(TDessinImp::GetCouleurPalette(0), 0xF0CAA6);
    EXPECT_EQ(TDessinImp::GetCouleurPalette(11), 0xFF00FF);
    EXPECT_EQ(TDessinImp::GetCouleurPalette(-1), 0xFFFFFF);
    EXPECT_EQ(TDessinImp::CouleurTexteSurFond(0x00FFFF), 0x000000);  // yellow
    EXPECT_EQ(TDessinImp::CouleurTexteSurFond(0x800000), 0xFFFFFF);  // navy
}

TEST(DessinImp, RectanglesShrinkAboutTheirCentre) {
    EXPECT_EQ(TDessinImp::ReduireRect(QRect(0, 0, 100, 50), 0.5), QRect(25, 12, 50, 26));  // 12.5 to even
    EXPECT_EQ(TDessinImp::ReduireRect(QRect(0, 0, 10, 10), -1),
              QRect(10, 10, 0, 0));  // sides stop on each other
    EXPECT_EQ(TDessinImp::ReductionCarre(QRect(0, 0, 100, 40), 1), QRect(30, 0, 40, 40));
}

class DessinTexte : public testing::Test {
protected:
    DessinTexte() : Image(400, 400, QImage::Format_ARGB32), Peintre(&Image) {
        QFont f(u"Liberation Sans"_qs);
        f.setPixelSize(20);
        Peintre.setFont(f);
    }
    QFontMetrics Mesure() const { return QFontMetrics(Peintre.font(), Peintre.device()); }
    QImage Image;
    QPainter Peintre;
};

TEST_F(DessinTexte, ATextCutToFourLettersKeepsAtMostThreeAndTheMark) {
    const QFontMetrics m = Mesure();
    const int largeur = m.horizontalAdvance(u"ABCD"_qs);
    const QString coupe = TDessinImp::TronquerTexte(m, largeur, u"."_qs, u"ABCDEF"_qs);
    EXPECT_TRUE(coupe.endsWith(u'.'));
    EXPECT_LE(coupe.size(), 4);
    EXPECT_TRUE(u"ABC."_qs.startsWith(coupe.chopped(1)));
    EXPECT_LE(m.horizontalAdvance(coupe), largeur);
    // Nothing fits: the mark alone.
    EXPECT_EQ(TDessinImp::TronquerTexte(m, 1, u"."_qs, u"ABCDEF"_qs), u"."_qs);
    EXPECT_EQ(TDessinImp::TronquerTexte(m, largeur, u"."_qs, u"AB"_qs), u"AB"_qs);
}

TEST_F(DessinTexte, HiddenLinesJoinTheLastVisibleOne) {
    const QFontMetrics m = Mesure();
    const int l = m.height();
    const QRect rect(10, 10, m.horizontalAdvance(u"mot1 mot2"_qs) + 2, 2 * l + l / 2);  // two lines fit
    std::vector<TDessinImp::TLigneDisposee> lignes;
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
    EXPECT_FALSE(TDessinImp::DisposerTexteMultiligne(m, rect, u"   "_qs, taLeftJustify, 0, u" "_qs, lignes));
    EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(Peintre, rect, u"mot1 mot2 mot3"_qs, taCenter, taCenter, 0,
                                                  u" "_qs, u"..."_qs));
}

TEST_F(DessinTexte, AFittedTextShrinksToTheRectangle) {
    const QString texte = u"Emploi du temps"_qs;
    const int large = TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 1000, 20), texte);
    const int etroit = TDessinImp::CalculerTaillePolice(Peintre, QRect(0, 0, 60, 20), texte);
    EXPECT_EQ(large, 20);
    EXPECT_LT(etroit, large);
    QFont f = Peintre.font();
    f.setPixelSize(etroit);
    EXPECT_LE(QFontMetrics(f, Peintre.device()).horizontalAdvance(texte), 60);
    EXPECT_EQ(TDessinImp::CalculerTaillePolice(Peintre, QRect(), texte), 0);
    // The painter's font is left as it was.
    EXPECT_EQ(Peintre.font().pixelSize(), 20);
    TDessinImp::EcrireTexteAjuste(Peintre, QRect(0, 0, 60, 20), texte, 4, taCenter, taCenter, true, u"."_qs);
    EXPECT_EQ(Peintre.font().pixelSize(), 20);
}

}  // namespace
}  // namespace orv
