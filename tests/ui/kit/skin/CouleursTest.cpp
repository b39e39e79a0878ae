// Colour conversions, lines and the piecewise function, the recolourer and the dominant colour.
#include <gtest/gtest.h>

#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

TEST(UtilitairesCouleur, ValeursEtModeles) {
    EXPECT_EQ(TUtilitairesCouleur::SetRGB(255, 0, 255), 16711935u);
    // A TColor keeps red in its low byte, whereas GetRGB puts it in the high one: clRed is 255 and
    // comes out as 255 * 65536 = 16711680.
    EXPECT_EQ(TUtilitairesCouleur::GetRGB(clRed), 16711680u);
    EXPECT_EQ(TUtilitairesCouleur::SetRGB(0x123456u), TUtilitairesCouleur::SetRGB(0x12, 0x34, 0x56));
    EXPECT_EQ(TUtilitairesCouleur::SetRGB(256 + 1, 0, 0), 1u);  // each byte modulo 256

    // The hue h serves both models; s and l are the HSL expectations, sv and v the HSV ones.
    struct Cas {
        TColor couleur;
        int h, s, l, sv, v;
    };
    // A pure colour has lightness 50 but value 100, which tells the two models apart. The grey has
    // no hue or saturation, both given as 0, and 128 / 255 = 50.2 rounds to 50.
    const Cas cas[] = {
        {clRed, 0, 100, 50, 100, 100},
        {TUtilitairesCouleur::SetRGB(128, 128, 128), 0, 0, 50, 0, 50},
        {TUtilitairesCouleur::SetRGB(0, 255, 0), 120, 100, 50, 100, 100},
        {TUtilitairesCouleur::SetRGB(0, 0, 255), 240, 100, 50, 100, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.couleur);
        int h, s, l;
        TUtilitairesCouleur::RGBtoHSL(c.couleur, h, s, l);
        EXPECT_EQ((std::array{h, s, l}), (std::array{c.h, c.s, c.l}));
        // The same three variables are reused here, so l now holds the value of HSV, not a
        // lightness.
        TUtilitairesCouleur::RGBtoHSV(c.couleur, h, s, l);
        EXPECT_EQ((std::array{h, s, l}), (std::array{c.h, c.sv, c.v}));
    }
    EXPECT_EQ(TUtilitairesCouleur::HSLtoRGB(0, 100, 50), clRed);
    EXPECT_EQ(TUtilitairesCouleur::HSVtoRGB(0, 100, 100), clRed);
    // The two numbers differ in the top byte alone, which the comparison must leave out.
    EXPECT_TRUE(TUtilitairesCouleur::CouleursIdentique(0x01123456, 0x00123456));
}

TEST(UtilitairesCouleur, DecalageSousLeDemiPointNeLaissePasQueLAllerRetour) {
    // The menus' shifts (-0.3 saturation, -0.07 luminance) round away in whole numbers.
    const TJeuxCouleurs jeu7 = JeuCouleursPredefini(7);
    // With whole percentages, a lightness of 95 shifted by -0.07 is 94.93 and rounds back to 95.
    // What can still change a colour is the rounding of the conversion to HSL and back, so the
    // expected values are those of that round trip.
    EXPECT_EQ(TUtilitairesCouleur::DecalerHSL(jeu7.CouleurLight, -0.3, -0.07),
              TUtilitairesCouleur::SetRGB(240, 255, 243));
    EXPECT_EQ(TUtilitairesCouleur::DecalerHSL(jeu7.CouleurMoyen1, 0.3, 0.07),
              TUtilitairesCouleur::SetRGB(151, 216, 164));
    const TJeuxCouleurs gris = JeuCouleursPredefini(1);
    EXPECT_EQ(TUtilitairesCouleur::DecalerHSL(gris.CouleurLight, -0.3, -0.07),
              TUtilitairesCouleur::SetRGB(242, 242, 242));
    EXPECT_EQ(TUtilitairesCouleur::DecalerHSL(gris.CouleurMoyen1, 0.3, 0.07),
              TUtilitairesCouleur::SetRGB(178, 178, 178));
}

TEST(Geometrie2D, PointsDroitesEtMorceaux) {
    TPoint2D p(3, 4);
    // Dividing by zero gives the coordinate back unchanged instead of an infinite one.
    EXPECT_EQ(p.Divise(0).X, 3);
    EXPECT_DOUBLE_EQ(p.Divise(2).Y, 2);
    // A length of 1e-12 counts as zero: Normalise refuses it and leaves the point as it was, so a
    // caller has to look at the result before relying on a unit vector.
    TPoint2D presqueNul(0, 1e-12);
    EXPECT_FALSE(presqueNul.Normalise());
    EXPECT_EQ(presqueNul.Y, 1e-12);
    EXPECT_TRUE(p.Normalise());
    EXPECT_NEAR(p.Norme(), 1, 1e-12);

    // Opposite directions are not parallel, yet the lines do not cross.
    const TDroite2D a(TPoint2D(1, 1), true, TPoint2D(0, 0)), b(TPoint2D(-1, -1), true, TPoint2D(0, 1));
    EXPECT_FALSE(a.EstParallele(b));
    TPoint2D i;
    EXPECT_FALSE(a.GetPointIntersection(b, i));
    const TDroite2D c(TPoint2D(0, 2), false, TPoint2D(2, 0));
    // With true the first argument of a line is a direction, with false it is a second point. Line
    // a is therefore y = x, and c, through (0, 2) and (2, 0), is x + y = 2; they meet at (1, 1).
    ASSERT_TRUE(a.GetPointIntersection(c, i));
    EXPECT_TRUE(i.EstEgalA(TPoint2D(1, 1)));
    double d;
    TPoint2D sur;
    // The optional last argument receives the foot of the perpendicular. From (0, 2) to y = x the
    // foot is (1, 1), at a distance of the square root of 2.
    ASSERT_TRUE(a.DistancePoint(TPoint2D(0, 2), d, &sur));
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(sur.EstEgalA(TPoint2D(1, 1)));

    TDroitesParMorceaux f;
    double y;
    f.AjoutePoint(10, 20);
    // A single point gives no slope, so no value can be computed and the call returns false.
    EXPECT_FALSE(f.CalculeYFromX(y, 5));
    // This point is added after one with a larger x, so the function must not depend on the order
    // of the additions.
    f.AjoutePoint(0, 0);
    f.AjoutePoint(10, 99);  // same x: ignored
    EXPECT_EQ(f.NombrePoints(), 2);
    // Outside the points the nearest segment is extended. From (0, 0) to (10, 20) the slope is 2,
    // hence 30 at x = 15 and -10 at x = -5.
    ASSERT_TRUE(f.CalculeYFromX(y, 15));
    EXPECT_DOUBLE_EQ(y, 30);
    ASSERT_TRUE(f.CalculeYFromX(y, -5));
    EXPECT_DOUBLE_EQ(y, -10);
}

TEST(AssociationCardinalCardinal, ValeurParDefautRetireLaCle) {
    TAssociationCardinalCardinal a(0, false);
    // The value 0 is the default given to the constructor, so storing it leaves no entry. Reading
    // an absent key gives that same default, as the end of the test checks.
    a.SetValeur(5, 0);
    EXPECT_EQ(a.Nombre(), 0);
    // Read as a signed number this key would be -16 and come before 3.
    a.SetValeur(0xFFFFFFF0u, 1);
    a.SetValeur(3, 2);
    Cardinal k, v;
    ASSERT_TRUE(a.Premier(k, v));
    EXPECT_EQ(k, 3u);  // unsigned order
    a.SetValeur(3, 0);
    EXPECT_EQ(a.GetValeur(3), 0u);
    EXPECT_EQ(a.Nombre(), 1);
}

// Builds a picture one pixel high, its pixels from left to right in the order of the list; the
// test of the dominant colour depends on that order.
QImage ImageDe(std::initializer_list<QRgb> pixels) {
    QImage i(int(pixels.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (QRgb p : pixels) i.setPixel(x++, 0, p);
    return i;
}

TEST(BitmapChangeColor, EpargneBlancNoirFuchsiaEtGrisSaufVersUnJeuGris) {
    const QImage neutre = ImageDe({0xFFFFFFFF, 0xFF000000, 0xFFFF00FF, 0xFF808080, 0xFF202020});
    const TJeuxCouleurs j4 = JeuCouleursPredefini(4), j7 = JeuCouleursPredefini(7);
    TBitmapChangeColor r;
    // Pairs each shade of set 4 with the same shade of set 7. As set 7 is not a grey one, the
    // neutral pixels must come through unchanged.
    for (int f = fcSombre; f >= fcLight; --f) r.AjouterCouleursEnCorrespondance(j4.Couleur(f), j7.Couleur(f));
    QImage i = neutre;
    ASSERT_TRUE(r.ChangeImage(i));
    EXPECT_EQ(i, neutre);

    // A declared shade becomes its target; another colour follows the curves in the target's hue.
    QImage teintes = ImageDe({0xFF000000 | TUtilitairesCouleur::GetRGB(j4.CouleurFoncee), 0xFFC0C040});
    ASSERT_TRUE(r.ChangeImage(teintes));
    // The mask removes the alpha byte, which QImage sets to 0xFF and GetRGB does not carry.
    EXPECT_EQ(teintes.pixel(0, 0) & 0xFFFFFF, TUtilitairesCouleur::GetRGB(j7.CouleurFoncee));
    const QColor calcule(teintes.pixel(1, 0));
    // The source C0C040 has equal red and green, so green exceeding red shows that the hue has
    // moved towards that of set 7.
    EXPECT_GT(calcule.green(), calcule.red());

    QImage vide;
    EXPECT_FALSE(r.ChangeImage(vide));

    // Only the set's colours: the computed one is left.
    TBitmapChangeColor seuls;
    seuls.ChangeSeulementCouleursDuJeuDeCouleur = true;
    seuls.AjouterCouleursEnCorrespondance(j4.CouleurFoncee, j7.CouleurFoncee);
    QImage autre = ImageDe({0xFFC0C040});
    ASSERT_TRUE(seuls.ChangeImage(autre));
    EXPECT_EQ(autre.pixel(0, 0), 0xFFC0C040u);
}

TEST(UtilitairesCouleur, CouleurDominanteSurEgaliteLaPremiereArrivee) {
    // Both colours occur twice. Blue comes first in the row, yet green wins because it is the
    // first to reach a count of 2, at the third pixel. In the second picture blue gets there
    // first, again at the third pixel.
    QImage i = ImageDe({0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF});
    EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(i), TUtilitairesCouleur::SetRGB(0, 255, 0));
    QImage j = ImageDe({0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00});
    EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(j), TUtilitairesCouleur::SetRGB(0, 0, 255));
}

}  // namespace
}  // namespace orv
