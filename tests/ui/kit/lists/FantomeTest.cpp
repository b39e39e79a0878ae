// Placing the ghost window: the bubble that flips near the monitor's right edge, the framed
// ghost above the point, the plain look inside the desktop; the ghosts a list makes.
#include <gtest/gtest.h>

#include "ui/kit/lists/Fantome.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

TEST(Fantome, PlacementSelonLeRegardEtLeBord) {
    const QRect moniteur(0, 0, 1920, 1080);
    const QSize taille(100, 30);
    const struct {
        const char* nom;
        QPoint point;
        bool arrondi, enBulle, sansCadre, pourBulle;
        QPoint position;
        int largeur;
        bool inverse;
    } cas[] = {
        // Skinned: the width is the text (74) + 26; a bubble is moved down by 5 first.
        {"bulle au milieu", {500, 500}, true, true, true, true, {500, 505}, 100, false},
        {"bulle pres du bord droit se retourne", {1900, 500}, true, true, true, true, {1800, 505}, 100, true},
        {"bulle en bas reste dans le moniteur", {500, 1079}, true, true, true, true, {500, 1047}, 100, false},
        {"fantome de glisser au bord droit", {1900, 500}, true, false, true, false, {1817, 500}, 100, false},
        {"fantome encadre au-dessus du point", {500, 500}, true, false, false, false, {500, 478}, 100, false},
        {"fantome a gauche du moniteur", {-20, 500}, true, false, true, false, {3, 500}, 100, false},
        // Plain: the width is the text + 10, three pixels right and below the point.
        {"simple au milieu", {500, 500}, false, false, true, false, {503, 503}, 84, false},
        {"simple au bord droit", {1900, 500}, false, false, true, false, {1833, 503}, 84, false},
        {"simple encadre en haut", {500, 2}, false, false, false, false, {503, 22}, 84, false},
    };
    for (const auto& c : cas) {
        const TPlacementFantome r = CalculerPlacementFantome(c.point, moniteur, taille, 74, c.arrondi,
                                                             c.enBulle, c.sansCadre, c.pourBulle);
        EXPECT_EQ(r.Position, c.position) << c.nom;
        EXPECT_EQ(r.Largeur, c.largeur) << c.nom;
        EXPECT_EQ(r.Inverse, c.inverse) << c.nom;
    }
}

TEST(Fantome, LesFantomesDUneListeSuiventSonRegard) {
    TTarquoStringList liste;
    TFantome* glisser = CreerFantome(&liste, false);
    EXPECT_EQ(glisser->Texte(), u"Sélection");
    EXPECT_TRUE(glisser->SansCadre);
    EXPECT_FALSE(glisser->Arrondi);
    EXPECT_EQ(glisser->size(), QSize(64, 19));
    LibererFantome(glisser);
    EXPECT_EQ(glisser, nullptr);
    LibererFantome(glisser);  // nothing when already null

    liste.SetAspectSkinne(true);
    TFantome* bulle = CreerBulle(&liste, true);
    EXPECT_TRUE(bulle->EnBulle && bulle->Arrondi && bulle->AncreBas);
    EXPECT_EQ(bulle->size(), QSize(64 + 21, 19 + 5));
    EXPECT_EQ(bulle->font().family(), u"Arial");
    LibererFantome(bulle);

    const QFontMetrics fm(liste.font());
    EXPECT_EQ(LargeurTexteMultiLigne(fm, "ab\r\nabcd\r\nc"), fm.horizontalAdvance("abcd"));
}

}  // namespace
}  // namespace orv
