// Cell texts: centring gives way to left alignment 3 pixels inside when the text is wider
// than its rectangle; margins; "&" drawn as it stands; the engraved multi-line text.
#include <gtest/gtest.h>

#include <QImage>

#include "ui/kit/lists/TexteCellule.h"

namespace orv {
namespace {

// The first and last columns holding ink (non-white) in an image, -1 when none.
std::pair<int, int> Encre(const QImage& i) {
    int premiere = -1, derniere = -1;
    for (int x = 0; x < i.width(); ++x)
        for (int y = 0; y < i.height(); ++y)
            if (i.pixelColor(x, y) != QColor(Qt::white)) {
                if (premiere < 0) premiere = x;
                derniere = x;
                break;
            }
    return {premiere, derniere};
}

QImage Dessiner(const std::function<void(QPainter&)>& f, int largeur = 60) {
    QImage i(largeur, 19, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    f(p);
    return i;
}

TEST(TexteCellule, UnTexteTropLargePourEtreCentreSAligneAGaucheA3Pixels) {
    const QRect rect(10, 0, 30, 19);
    const QImage large = Dessiner(
        [&](QPainter& p) { DessinerTexteDansRect(p, rect, "WWWWWWWWWW", ftCentre | ftCentreVertical); });
    const auto [debut, fin] = Encre(large);
    EXPECT_GE(debut, 13);
    EXPECT_LE(debut, 15);
    EXPECT_LE(fin, 36);  // clipped 3 pixels inside
    // Exactly the text drawn from the left 3 pixels inside, not a centred one cut at both ends.
    const QImage aGauche = Dessiner([&](QPainter& p) {
        DessinerTexteDansRect(p, rect.adjusted(3, 0, -3, 0), "WWWWWWWWWW", ftGauche | ftCentreVertical);
    });
    EXPECT_EQ(large, aGauche);
    // Wrapped, it keeps its centring.
    const QImage coupe = Dessiner([&](QPainter& p) {
        DessinerTexteDansRect(p, rect, "WWWWWWWWWW", ftCentre | ftCentreVertical | ftRetourLigne);
    });
    EXPECT_NE(coupe, aGauche);

    // A narrow text stays centred.
    const QImage etroit = Dessiner([&](QPainter& p) { DessinerTexteDansRect(p, rect, "i", ftCentre); });
    const auto [d2, f2] = Encre(etroit);
    EXPECT_GT(d2, 20);
    EXPECT_LT(f2, 30);

    // Margins of a cell; "&" is drawn, not taken as a mnemonic.
    const QImage cellule = Dessiner([&](QPainter& p) { DessinerTexteCellule(p, rect, 5, 2, "&", ftGauche); });
    EXPECT_GE(Encre(cellule).first, 15);
    EXPECT_NE(Encre(cellule).first, -1);
}

// At the edge: a text 3 pixels narrower than its rectangle is still centred in it; one pixel
// wider and it is drawn from the left, 3 pixels inside.
TEST(TexteCellule, LeCentrageCedeDesQueLeTexteDepasseDUnPixel) {
    const QString texte = u"Wagon"_qs;
    int largeurTexte = 0;
    Dessiner([&](QPainter& p) { largeurTexte = p.fontMetrics().horizontalAdvance(texte); });
    for (const int largeur : {largeurTexte + 3, largeurTexte + 2}) {
        SCOPED_TRACE(largeur - largeurTexte);
        const QRect rect(10, 0, largeur, 19);
        const QImage dessine = Dessiner(
            [&](QPainter& p) { DessinerTexteDansRect(p, rect, texte, ftCentre | ftCentreVertical); });
        const bool centre = largeur == largeurTexte + 3;
        const QImage attendu = Dessiner([&](QPainter& p) {
            p.setClipRect(centre ? rect : rect.adjusted(3, 0, -3, 0));
            p.drawText(centre ? rect : rect.adjusted(3, 0, -3, 0),
                       (centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                       texte);
        });
        EXPECT_EQ(dessine, attendu);
    }
}

TEST(TexteCellule, TexteCentreMultiLigneGraveQuandInactif) {
    const QRect rect(0, 0, 60, 19);
    const QImage vide = Dessiner([&](QPainter& p) { DessinerTexteCentreMultiLigne(p, rect, "", true); });
    EXPECT_EQ(Encre(vide).first, -1);
    const QImage actif = Dessiner([&](QPainter& p) { DessinerTexteCentreMultiLigne(p, rect, "Ab", true); });
    const QImage inactif =
        Dessiner([&](QPainter& p) { DessinerTexteCentreMultiLigne(p, rect, "Ab", false); });
    const auto [d, f] = Encre(actif);
    EXPECT_GT(d, 15);  // centred
    EXPECT_LT(f, 45);
    EXPECT_NE(actif, inactif);
}

}  // namespace
}  // namespace orv
