// The plain grid as a picture: its title row, the creation row with its markers, two selected
// rows and the lines of a silver data area, against a reference.
#include <gtest/gtest.h>

#include <QPainter>

#include "support/Goldens.h"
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

}  // namespace
}  // namespace orv
