// The grids as pictures against references: the plain grid (its title row, the creation row
// with its markers, two selected rows, the lines of a silver data area) and the skinned list
// (light titles in the dark shade, the white creation row with its bold prompt, two selected
// rows, lines in the middle shade, its bars).
#include <gtest/gtest.h>

#include <QPainter>

#include "support/Goldens.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {
namespace {

TEST(GoldensListe, GrilleSimple) {
    TEvenementsListe proprietaire;
    TTarquoStringList liste;
    liste.SetEvenements(&proprietaire);
    liste.SetFixedCols(0);
    liste.SetFixedRows(2);
    liste.SetTarquoOptions(OptT(AvecCreation) | OptT(AvecMultiSelec));
    for (const char* nom : {"Cours", "Salle", "Effectif"})
        liste.AjouterColonneAvecMethodes(
            nom, 70,
            [nom](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                DessinerTexteCellule(*l->Canvas(), r, 3, 2, QString::fromUtf8(nom), ftCentre);
            },
            {},
            [](TTarquoStringList* l, int col, int row, QRect& r, TListTarquoDrawState) {
                DessinerTexteCellule(*l->Canvas(), r, 3, 2, QStringLiteral("%1.%2").arg(row - 1).arg(col),
                                     ftGauche);
            },
            {}, QString());
    liste.DefinirNombreLignes(20, 0, 0);
    liste.SetColor(VersQColor(0xC0C0C0));
    liste.DefinirSelection({1, 2});
    liste.resize(240, 160);
    liste.show();
    EXPECT_TRUE(test::ComparerAuGolden(liste.grab().toImage(), ORV_GOLDENS_DIR, "grille-simple"));
}

TEST(GoldensListe, ListeSkinnee) {
    TEvenementsListe proprietaire;
    TKXSkinListe liste;
    liste.SetEvenements(&proprietaire);
    TTarquoStringList* l = liste.Liste();
    l->SetFixedCols(0);
    l->SetFixedRows(2);
    l->SetTarquoOptions(OptT(AvecCreation) | OptT(AvecMultiSelec));
    l->SetLibelleCreationCourt(QStringLiteral("Créer"));
    l->SetLibelleCreationLong(QStringLiteral("Créer un cours"));
    for (const char* nom : {"Cours", "Salle", "Effectif"})
        liste.AjouterColonneAvecMethodes(
            nom, 90,
            [nom](TTarquoStringList* t, int, int, QRect& r, TListTarquoDrawState) {
                DessinerTexteCellule(*t->Canvas(), r, 3, 2, QString::fromUtf8(nom), ftCentre);
            },
            {},
            [](TTarquoStringList* t, int col, int row, QRect& r, TListTarquoDrawState) {
                DessinerTexteCellule(*t->Canvas(), r, 3, 2, QStringLiteral("%1.%2").arg(row - 1).arg(col),
                                     ftGauche);
            },
            {}, QString());
    liste.DefinirNombreLignes(20, 0, 0);
    l->DefinirSelection({0, 1});
    liste.show();
    const QImage image = liste.grab().toImage();
    EXPECT_EQ(image.size(), QSize(320, 95));
    // The title row in the light shade, the creation row white, the lines in the middle shade.
    const TJeuxCouleurs jeu = JeuCouleursPredefini(JeuReference);
    const QPoint origine = l->pos();
    EXPECT_EQ(image.pixelColor(origine + QPoint(5, 2)), VersQColor(jeu.CouleurLight));
    EXPECT_EQ(image.pixelColor(origine + l->RectCellule(0, 1).topLeft() + QPoint(1, 1)), QColor(Qt::white));
    const QRect donnee = l->RectCellule(0, 2);
    EXPECT_EQ(image.pixelColor(origine + QPoint(donnee.right() + 1, donnee.center().y())),
              VersQColor(jeu.CouleurMoyen1));
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "liste-skinnee"));
}

}  // namespace
}  // namespace orv
