// The column painters, drawn by a list into an image and checked at named pixels.
#include <gtest/gtest.h>

#include <QPainter>

#include "ui/kit/lists/ColonnesGraphiques.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

// A skinned column whose data cells run the test's painter and keep what it left.
class ColonnePeinteEssai : public TKXInfoColonneSkinnee {
public:
    using Peintre = std::function<void(ColonnePeinteEssai&, TypeInfosCellule&)>;
    ColonnePeinteEssai(Peintre APeintre)
        : TKXInfoColonneSkinnee("Essai", 60, {}), FPeintre(std::move(APeintre)) {}
    // Records the rectangle on both sides of the painter. Since ARect is set back from infos by
    // RestituerParametresCellule, a painter that moves infos.Rect shows up as a difference between
    // RectAvant and RectApres.
    void DessinerCellule(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override {
        TypeInfosCellule infos;
        // EtatAjoute is or-ed into the state given by the list, so a test can force gdSelected
        // without selecting the row.
        InitialiserParametresCellule(infos, ACol, ARow, ARect, AState | EtatAjoute);
        RectAvant = ARect;
        FPeintre(*this, infos);
        RestituerParametresCellule(ARect, infos);
        RectApres = ARect;
        // The brush and font are read once the cell has been closed, so they are what the next
        // user of the canvas would find.
        BrosseApres = Canevas()->brush().color();
        PoliceApres = Canevas()->font();
    }
    TListTarquoDrawState EtatAjoute = 0;
    QRect RectAvant, RectApres;
    QColor BrosseApres;
    QFont PoliceApres;

private:
    Peintre FPeintre;
};

// One peinte column in a small white list. The list owns the column; the raw pointer stays usable
// as long as the list keeps it.
struct ListeColonnePeinte {
    TTarquoStringList liste;
    ColonnePeinteEssai* colonne;
    explicit ListeColonnePeinte(ColonnePeinteEssai::Peintre APeintre) {
        // Without fixed columns the painted column is grid column 0, the one Cellule() asks for.
        liste.SetFixedCols(0);
        auto c = std::make_unique<ColonnePeinteEssai>(std::move(APeintre));
        // The pointer has to be taken before the move, which leaves c null.
        colonne = c.get();
        liste.AjouterColonne(std::move(c));
        liste.DefinirNombreLignes(1, 0, 0);
        liste.resize(120, 80);
        liste.SetColor(Qt::white);
    }
    // Grabbing the viewport makes the list paint, which runs the painter and fills the recorded
    // fields. Call it before reading RectApres, BrosseApres or PoliceApres.
    QImage Image() { return liste.viewport()->grab().toImage(); }
    QRect Cellule() const { return liste.RectCellule(0, 1); }
};

QImage Carre(int ACote, Qt::GlobalColor ACouleur) {
    QImage i(ACote, ACote, QImage::Format_ARGB32);
    i.fill(ACouleur);
    return i;
}

// Plain graphic columns paint non-editable cells grey.
class ColonneGraphiqueEssai : public TKXInfoColonneClientGraphique {
public:
    ColonneGraphiqueEssai() : TKXInfoColonneClientGraphique("G", 60, {}) {}
    void DessinerCellule(int, int, QRect& ARect, TListTarquoDrawState AState) override {
        // The cell is described by hand as column 0, row 1, matching the single data cell of the
        // list in the test below. No image is passed, so what shows is the background.
        TypeInfosCellule infos{0, 1, ARect, AState};
        AfficherImageGauche(infos, true, {});
    }
};

TEST(ColonnesGraphiques, ImageAGaucheDeplaceLeRectangleSeulementAvecUneImage) {
    const QImage image = Carre(6, Qt::red);
    // The painter captures this flag by reference, so changing it alters the next grab without
    // building another list.
    bool avecImage = true;
    ListeColonnePeinte l([&](ColonnePeinteEssai& c, TypeInfosCellule& infos) {
        c.AfficherImageGauche(infos, false, avecImage ? image : QImage());
    });
    QImage rendu = l.Image();
    const QRect cellule = l.Cellule();
    // The rectangle loses 11 pixels on its left: the 6 of the image and 5 of margin. The right
    // edge must not move, so the text that follows gets a narrower cell.
    EXPECT_EQ(l.colonne->RectApres.left(), l.colonne->RectAvant.left() + 6 + 5);
    EXPECT_EQ(l.colonne->RectApres.right(), l.colonne->RectAvant.right());
    const int milieu = cellule.top() + cellule.height() / 2;
    // The margin is split around the image: 3 pixels before it, then the image on offsets 3 to 8,
    // then 2 more. Offsets 2 and 9 are therefore the white neighbours of the red square.
    EXPECT_EQ(rendu.pixelColor(cellule.left() + 3, milieu), QColor(Qt::red));
    EXPECT_EQ(rendu.pixelColor(cellule.left() + 2, milieu), QColor(Qt::white));
    EXPECT_EQ(rendu.pixelColor(cellule.left() + 9, milieu), QColor(Qt::white));

    // A null image must leave the rectangle untouched, margin included.
    avecImage = false;
    rendu = l.Image();
    EXPECT_EQ(l.colonne->RectApres, l.colonne->RectAvant);
    EXPECT_EQ(rendu.pixelColor(cellule.left() + 3, milieu), QColor(Qt::white));
}

TEST(ColonnesGraphiques, FondDesCellulesNonEditables) {
    // A skinned column outside a skinned list: white; selected: the grid's brush stays.
    ListeColonnePeinte l([](ColonnePeinteEssai& c, TypeInfosCellule& infos) {
        // Yellow serves as a marker: if the centre comes out white the painter replaced the brush,
        // if it comes out yellow the brush was kept.
        c.Canevas()->setBrush(QColor(Qt::yellow));
        c.AfficherChaine(infos, true, QString(), ftGauche);
    });
    EXPECT_EQ(l.Image().pixelColor(l.Cellule().center()), QColor(Qt::white));
    // The column reads this on its next paint, so the following Image() call draws the same cell
    // as selected.
    l.colonne->EtatAjoute = gdSelected;
    EXPECT_EQ(l.Image().pixelColor(l.Cellule().center()), QColor(Qt::yellow));

    // A plain graphic column: grey.
    TTarquoStringList liste;
    liste.SetFixedCols(0);
    liste.AjouterColonne(std::make_unique<ColonneGraphiqueEssai>());
    liste.DefinirNombreLignes(1, 0, 0);
    liste.resize(120, 80);
    EXPECT_EQ(liste.viewport()->grab().toImage().pixelColor(liste.RectCellule(0, 1).center()),
              QColor(0x80, 0x80, 0x80));
}

TEST(ColonnesGraphiques, ColonneSkinneeDansUneListeSkinneeSansSkin) {
    TKXSkinListe skin;
    skin.Liste()->SetColCount(1);
    skin.Liste()->SetFixedCols(0);
    auto c = std::make_unique<ColonnePeinteEssai>([](ColonnePeinteEssai& col, TypeInfosCellule& infos) {
        col.AfficherChaine(infos, true, {}, ftGauche);
    });
    // Taken before the move for the same reason as in ListeColonnePeinte. The painter is never
    // needed here, because the colour is asked of the column directly.
    const ColonnePeinteEssai* colonne = c.get();
    skin.Liste()->AjouterColonne(std::move(c));
    // The same column class gives white in a plain list, but inside a TKXSkinListe with no skin
    // loaded it falls back to grey.
    EXPECT_EQ(colonne->CouleurNonEditable(), 0x808080);
}

TEST(ColonnesGraphiques, ChaineSurFondDeCouleurRemetLaBrosse) {
    bool condition = true;
    ListeColonnePeinte l([&](ColonnePeinteEssai& c, TypeInfosCellule& infos) {
        // White is the brush the cell starts with, so finding it again afterwards shows that the
        // green was put back and not just never set.
        c.Canevas()->setBrush(QColor(Qt::white));
        c.AfficherChaineSurFondDeCouleur(infos, false, Qt::green, condition, QString(), ftGauche,
                                         {TFontStyle::fsItalic});
    });
    EXPECT_EQ(l.Image().pixelColor(l.Cellule().center()), QColor(Qt::green));
    EXPECT_EQ(l.colonne->BrosseApres, QColor(Qt::white));
    EXPECT_TRUE(l.colonne->PoliceApres.italic());
    // With the condition false the green is not used, yet the italic style still applies: the
    // style does not depend on the condition.
    condition = false;
    EXPECT_EQ(l.Image().pixelColor(l.Cellule().center()), QColor(Qt::white));
    EXPECT_EQ(l.colonne->BrosseApres, QColor(Qt::white));
    EXPECT_TRUE(l.colonne->PoliceApres.italic());
}

TEST(ColonnesGraphiques, ChaineMultiLigneUneLigneParHauteurDeLigne) {
    ListeColonnePeinte l([](ColonnePeinteEssai& c, TypeInfosCellule& infos) {
        c.Canevas()->setBrush(QColor(Qt::white));
        // The painter widens its own rectangle to three row heights, so two lines of text leave
        // one slice empty.
        QRect haute = infos.Rect;
        haute.setHeight(3 * c.TarquoStringList->DefaultRowHeight());
        infos.Rect = haute;
        c.AfficherChaineMultiLigne(infos, false, "I\r\nI", ftGauche);
    });
    // The row is given the same height as the painter's rectangle, so the three slices read below
    // all lie inside the cell.
    l.liste.SetRowHeights(1, 3 * l.liste.DefaultRowHeight());
    l.liste.resize(120, 160);
    const QImage rendu = l.Image();
    const QRect cellule = l.Cellule();
    const int h = l.liste.DefaultRowHeight();
    // Some ink in each of the first two row heights, none in the third.
    const auto encre = [&](int ATranche) {
        // Looks at the 20 leftmost pixels, where left-aligned text starts, and stops at the first
        // one that is not white. Slice n covers h rows from top + n * h: with h at 19, slice 1 is
        // top + 19 to top + 37.
        for (int y = cellule.top() + ATranche * h; y < cellule.top() + (ATranche + 1) * h; ++y)
            for (int x = cellule.left(); x < cellule.left() + 20; ++x)
                if (rendu.pixelColor(x, y) != QColor(Qt::white)) return true;
        return false;
    };
    EXPECT_TRUE(encre(0));
    EXPECT_TRUE(encre(1));
    EXPECT_FALSE(encre(2));
}

}  // namespace
}  // namespace orv
