#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/workspace/FicheSelection.h"

namespace orv {
namespace {

// The width of a vertical bar beside the list.
int BarreSelection(const TSrvFicheSelection& f) {
    return f.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.SrvListeSelection);
}

TEST(FicheSelection, LayoutFollowsTheHeightAndNeverGoesBelow200) {
    TSrvFicheSelection f;
    f.show();  // a hidden window hears of its sizes only once shown
    EXPECT_EQ(f.windowTitle(), "S\u00e9lectionner");
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    // Two 64-px columns; 13 rows of 17 px want 221 px of list.
    struct Cas {
        int Demandee, Hauteur, HauteurListe;
        bool Barre;
    };
    for (const Cas& c : {Cas{150, 200, 158, true}, Cas{300, 300, 258, false}, Cas{262, 262, 220, true}}) {
        SCOPED_TRACE(c.Demandee);
        f.resize(f.width(), c.Demandee);
        const int liste = 128 + (c.Barre ? BarreSelection(f) : 0);
        EXPECT_EQ(f.height(), c.Hauteur);
        EXPECT_EQ(f.SrvListeSelection->geometry(), QRect(0, 0, liste, c.HauteurListe));
        EXPECT_EQ(f.width(), liste + 4);
        EXPECT_EQ(f.PanelBoutons->geometry(), QRect(0, c.Hauteur - 40, liste, 32));
        EXPECT_EQ(f.BoutonAnnuler->geometry(), QRect(0, 0, liste / 2, 32));
        EXPECT_EQ(f.BoutonValider->geometry(), QRect(liste / 2, 0, liste - liste / 2, 32));
    }
}

TEST(FicheSelection, SizeToTheRowsWithinTwoThirdsOfTheScreen) {
    TSrvFicheSelection f;
    ASSERT_NE(f.screen(), nullptr);
    const int ecran = f.screen()->geometry().height();
    // 18 px a row, the buttons' 32 and 8.
    f.DefinirNombreLignes(5);
    f.CalculTailleFenetre();
    EXPECT_EQ(f.height(), 200);  // 130 wanted
    f.DefinirNombreLignes(13);
    f.CalculTailleFenetre();
    EXPECT_EQ(f.height(), 274);
    EXPECT_EQ(f.SrvListeSelection->height(), 274 - 42);

    // Too many rows: two thirds of the screen, or what is left under the top.
    f.DefinirNombreLignes(ecran);
    f.move(f.x(), 0);
    f.CalculTailleFenetre();
    EXPECT_EQ(f.height(), ecran * 2 / 3);
    EXPECT_EQ(f.SrvListeSelection->width(), 128 + BarreSelection(f));
    f.move(f.x(), ecran / 2);
    f.CalculTailleFenetre();
    EXPECT_EQ(f.height(), std::max(200, ecran - ecran / 2 - 10));
}

TEST(FicheSelection, ValidatingARowAndTheEmptyList) {
    TSrvFicheSelection f;
    f.DefinirNombreLignes(3);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.BoutonValider->isEnabled());
    EXPECT_TRUE(f.SrvListeSelection->EstLigneSelectionnee(0));

    // A double click on a row validates it; a refusing validation keeps the pop-up open with
    // nothing chosen.
    int validations = 0;
    bool accepter = false;
    f.FonctionValidation = [&] {
        ++validations;
        return accepter;
    };
    TTarquoStringList* l = f.SrvListeSelection;
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->RectCellule(0, 1).center());
    EXPECT_EQ(validations, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.result(), 0);
    accepter = true;
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->RectCellule(0, 1).center());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 1);

    // Without rows, a click disables "Valider" and a modification request is refused.
    f.setResult(0);
    f.DefinirNombreLignes(0);
    f.show();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->RectCellule(0, 0).center());
    EXPECT_FALSE(f.BoutonValider->isEnabled());
    EXPECT_EQ(f.SurRequeteModification({0, 0}), false);
    EXPECT_EQ(f.result(), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST(FicheSelection, CancellingLeavingAndHiding) {
    TSrvFicheSelection f;
    int selections = 0;
    f.SurSelectionListe = [&] { ++selections; };
    f.SansValidation = true;
    f.FonctionValidation = [] { return false; };  // not asked without validation
    f.show();
    f.SurSelection();
    EXPECT_EQ(selections, 1);
    f.BoutonValider->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 1);
    // Hiding removes the selection handler: the next showing sets its own.
    EXPECT_FALSE(f.SurSelectionListe);

    f.setResult(0);
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 2);

    // Leaving the pop-up cancels it unless a result was given.
    ControleEnfonceALaFermeture = true;
    f.setResult(0);
    f.show();
    f.FormDeactivate();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 2);
    EXPECT_FALSE(ControleEnfonceALaFermeture);
    f.setResult(1);
    f.show();
    f.FormDeactivate();
    EXPECT_EQ(f.result(), 1);
}

TEST(FicheSelection, TypeaheadAsksTheSearch) {
    TSrvFicheSelection f;
    EXPECT_EQ(f.SurParseur("ab"), -1);
    f.FonctionRecherche = [](const QString& ATexte) { return ATexte == "ab" ? 2 : -1; };
    EXPECT_EQ(f.SurParseur("ab"), 2);
    EXPECT_EQ(f.SurParseur("x"), -1);
}

}  // namespace
}  // namespace orv
