// The grid as a window: painting pulls every cell from the owner between the data access
// events, a vanished record leaves its cell plain, the colours of lines and rows at named
// pixels, keys, clicks and the scroll bar reach the protocol, and the owner of the cells.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/Curseurs.h"
#include "ui/kit/lists/Fantome.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/skin/Couleurs.h"
#include "xi/Xi.h"

namespace orv {
namespace {

// The owner: records the data access events and paints texts of its own records.
class ProprietaireCellulesFactice : public TEvenementsListe {
public:
    QStringList journal;
    int enregistrement = 0;  // the owner's cursor
    int supprime = -1;       // the record that no longer exists

    void SurAfficherInfos() override { journal << "AfficherInfos"; }
    void SurSauverPointeurs() override { journal << "Sauver"; }
    void SurAccederAuPremier(TListCoord c) override {
        journal << QString("Premier(%1,%2)").arg(c.X).arg(c.Y);
        enregistrement = c.Y;
    }
    void SurAvancer(TListCoord c) override {
        journal << QString("Avancer(%1,%2)").arg(c.X).arg(c.Y);
        enregistrement = c.Y;
    }
    void SurRestaurerPointeurs() override { journal << "Restaurer"; }
    void SurSelection() override { journal << "Selection"; }
    void SurTailleColonneChangee(int n) override { journal << QString("Taille(%1)").arg(n); }
    int cibleRefusee = -1;
    int cellulesPeintes = 0;
    bool SurAutoriserDeplacementColonne(int, int Vers) override { return Vers != cibleRefusee; }
    void OnColumnMoved(int De, int Vers) override {
        journal << QString("ColonneDeplacee(%1,%2)").arg(De).arg(Vers);
    }
    void OnRowMoved(int De, int Vers) override {
        journal << QString("LigneDeplacee(%1,%2)").arg(De).arg(Vers);
    }
    void OnRowHeightsChanged() override { journal << "Hauteurs"; }
    void OnPreTopLeftChanged(TListCoord a, TListCoord n) override {
        journal << QString("AvantHautGauche(%1->%2)").arg(a.Y).arg(n.Y);
    }
    void OnTopLeftChanged() override { journal << "HautGauche"; }
    void OnDrawCell(int, int, QRect&, uint8_t) override { ++cellulesPeintes; }
};

// A move of the mouse with the left button held, in viewport coordinates.
void BougerBoutonTenu(QWidget* AViewport, QPoint APoint) {
    QMouseEvent e(QEvent::MouseMove, QPointF(APoint), AViewport->mapToGlobal(QPointF(APoint)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AViewport, &e);
}

struct ListePeinte {
    ProprietaireCellulesFactice proprietaire;
    TTarquoStringList liste;

    ListePeinte() {
        liste.SetEvenements(&proprietaire);
        liste.SetFixedCols(0);
        for (const char* nom : {"A", "B", "C"})
            liste.AjouterColonneAvecMethodes(
                nom, 60,
                [](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                    l->Canvas()->fillRect(r, Qt::darkGray);
                },
                {},
                [this](TTarquoStringList* l, int col, int, QRect& r, TListTarquoDrawState) {
                    // Half the cell first, as a painter that fails midway would.
                    l->Canvas()->fillRect(r.adjusted(0, 0, -r.width() / 2, 0), Qt::red);
                    if (col == 1 && proprietaire.enregistrement == proprietaire.supprime)
                        throw EExceptionArticleInexistant(nullptr, uint32_t(proprietaire.supprime));
                    l->Canvas()->fillRect(r, Qt::blue);
                },
                {}, {});
        liste.DefinirNombreLignes(100, 0, 0);
        liste.resize(200, 122);
        liste.SetColor(Qt::white);
    }
    QImage Image() {
        proprietaire.journal.clear();
        return liste.viewport()->grab().toImage();
    }
    // The centre of a cell in the viewport.
    QPoint Centre(int col, int row) const { return liste.RectCellule(col, row).center(); }
};

TEST(TarquoStringList, LaPeintureDemandeChaqueLigneAuProprietaire) {
    ListePeinte l;
    const QImage image = l.Image();
    const int visibles = l.liste.VisibleRowCount();
    ASSERT_GT(visibles, 2);
    QStringList attendu{"AfficherInfos", "Sauver", "Premier(0,1)"};
    // A partly shown last row is drawn as well.
    int derniere = 1;
    for (int r = 2; r < l.liste.RowCount() && !l.liste.RectCellule(0, r).isEmpty(); ++r) {
        attendu << QString("Avancer(0,%1)").arg(r);
        derniere = r;
    }
    attendu << "Restaurer";
    EXPECT_EQ(l.proprietaire.journal, attendu);
    EXPECT_GE(derniere, visibles);
    EXPECT_EQ(image.pixelColor(l.Centre(1, 0)), QColor(Qt::darkGray));  // title
    EXPECT_EQ(image.pixelColor(l.Centre(1, 2)), QColor(Qt::blue));      // data
}

TEST(TarquoStringList, UnEnregistrementDisparuLaisseSaCelluleUnieEtLaPeintureContinue) {
    ListePeinte l;
    l.proprietaire.supprime = 3;
    const QImage image = l.Image();
    const QRect r = l.liste.RectCellule(1, 3);
    EXPECT_EQ(image.pixelColor(r.topLeft() + QPoint(2, 2)), QColor(Qt::white));  // not the red half
    EXPECT_EQ(image.pixelColor(r.center()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(l.Centre(2, 3)), QColor(Qt::blue));  // the rest of the row
    EXPECT_EQ(image.pixelColor(l.Centre(1, 4)), QColor(Qt::blue));  // and the next rows
    EXPECT_TRUE(l.proprietaire.journal.contains("Restaurer"));
}

TEST(TarquoStringList, CouleursDesLignesEtDesRangees) {
    const QColor argent = VersQColor(0xC0C0C0);
    const struct {
        const char* nom;
        QColor fond;
        QColor lignes;
    } cas[] = {
        {"fond blanc", Qt::white, argent},
        {"fond argent", argent, VersQColor(0x808080)},
    };
    for (const auto& c : cas) {
        ListePeinte l;
        l.liste.SetColor(c.fond);
        const QImage image = l.Image();
        const QRect r = l.liste.RectCellule(0, 2);
        EXPECT_EQ(image.pixelColor(r.right() + 1, r.center().y()), c.lignes) << c.nom;
        EXPECT_EQ(image.pixelColor(r.center().x(), r.bottom() + 1), c.lignes) << c.nom;
        const QRect t = l.liste.RectCellule(0, 0);
        EXPECT_EQ(image.pixelColor(t.center().x(), t.bottom() + 1), QColor(Qt::black)) << c.nom;
    }

    // The creation row in its colour, a selected row in the highlight, never with SansSelection.
    ListePeinte l;
    l.liste.SetFixedRows(2);
    l.liste.SetTarquoOptions(OptT(AvecCreation));
    l.liste.DefinirSelection({0});
    QImage image = l.Image();
    EXPECT_EQ(image.pixelColor(l.Centre(0, 1)), QColor(128, 255, 255));
    EXPECT_EQ(l.liste.CreateColor(), QColor(128, 255, 255));
    // The data painter draws over the cell; its lines and the unpainted right band tell.
    const QRect s = l.liste.RectCellule(2, 2);
    EXPECT_TRUE(l.liste.LigneAfficheeSelectionnee(2));
    l.liste.SetTarquoOptions(OptT(AvecCreation) | OptT(SansSelection));
    EXPECT_FALSE(l.liste.LigneAfficheeSelectionnee(2));
    EXPECT_FALSE(s.isEmpty());
}

TEST(TarquoStringList, ClavierSourisEtBarreAtteignentLeProtocole) {
    ListePeinte l;
    l.liste.show();
    QTest::keyClick(&l.liste, Qt::Key_Down);
    EXPECT_EQ(l.liste.Selection().Lignes(), (std::vector<uint32_t>{1}));
    QTest::keyClick(&l.liste, Qt::Key_End);
    EXPECT_EQ(l.liste.Selection().Lignes(), (std::vector<uint32_t>{100}));
    EXPECT_EQ(l.liste.TopRow(), l.liste.MaxTopRow());
    EXPECT_EQ(l.liste.verticalScrollBar()->value(), cPositionMaxBarre);

    // Keys the list does not use go on to its window.
    for (const auto& [touche, texte] :
         {std::pair{Qt::Key_Escape, ""}, std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_A, "a"}}) {
        QKeyEvent e(QEvent::KeyPress, touche, Qt::NoModifier, texte);
        QApplication::sendEvent(&l.liste, &e);
        EXPECT_FALSE(e.isAccepted()) << texte;
    }
    l.liste.verticalScrollBar()->setValue(0);
    EXPECT_EQ(l.liste.TopRow(), 1);
    QTest::mouseClick(l.liste.viewport(), Qt::LeftButton, {}, l.Centre(1, 3));
    EXPECT_EQ(l.liste.Selection().Lignes(), (std::vector<uint32_t>{3}));
    QTest::mouseClick(l.liste.viewport(), Qt::LeftButton, Qt::ShiftModifier, l.Centre(1, 5));
    EXPECT_EQ(l.liste.Selection().Lignes(), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(DernierEtatTouches, Qt::ShiftModifier);

    // The wheel moves one row; scrolling waits while an in-place input runs.
    QWheelEvent bas(QPointF(10, 30), l.liste.viewport()->mapToGlobal(QPointF(10, 30)), {}, QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(l.liste.viewport(), &bas);
    EXPECT_EQ(l.liste.TopRow(), 2);
    DefinirSaisieEnCours([] { return true; });
    QApplication::sendEvent(l.liste.viewport(), &bas);
    l.liste.verticalScrollBar()->setValue(cPositionMaxBarre);
    DefinirSaisieEnCours(nullptr);
    EXPECT_EQ(l.liste.TopRow(), 2);
    EXPECT_EQ(l.liste.verticalScrollBar()->value(), l.liste.PositionBarreVerticale());
}

TEST(TarquoStringList, LInviteDeCreationDuRegardSkinne) {
    ListePeinte l;
    l.liste.SetFixedRows(2);
    l.liste.SetTarquoOptions(OptT(AvecCreation));
    const QFontMetrics fm(l.liste.font());
    EXPECT_EQ(l.liste.InviteCreation(fm, 500), u"");  // both empty: nothing is drawn
    l.liste.SetLibelleCreationCourt("Créer");
    l.liste.SetLibelleCreationLong("Cliquer ici pour créer un cours");
    EXPECT_EQ(l.liste.InviteCreation(fm, 1000), u"< Cliquer ici pour créer un cours >");
    EXPECT_EQ(l.liste.InviteCreation(fm, 40), u"< Créer >");

    // Only the skinned look draws it, over the creation colour (the markers aside).
    l.liste.SetCreateBitmap(cbNone);
    const QImage simple = l.Image();  // lays the list out
    const QRect cellule = l.liste.RectCellule(0, 1);
    ASSERT_FALSE(cellule.isEmpty());
    const auto encre = [&](const QImage& i) {
        int n = 0;
        for (int x = cellule.left(); x <= cellule.right(); ++x)
            for (int y = cellule.top(); y <= cellule.bottom(); ++y)
                n += i.pixelColor(x, y) != QColor(128, 255, 255);
        return n;
    };
    EXPECT_EQ(encre(simple), 0);
    l.liste.SetAspectSkinne(true);
    EXPECT_GT(encre(l.Image()), 0);
}

TEST(TarquoStringList, TaillerUneColonneALaSourisOublieSesMillimetres) {
    ListePeinte l;
    l.liste.SetOptions(l.liste.Options() | Opt(goColSizing));
    l.liste.SetLargeurColMMParNum(1, 15);
    l.liste.show();
    l.proprietaire.journal.clear();
    // The line after column 0 is at x = 60; the hit zone is 7 pixels wide.
    QTest::mousePress(l.liste.viewport(), Qt::LeftButton, {}, QPoint(62, 5));
    QMouseEvent bouge(QEvent::MouseMove, QPointF(90, 5), l.liste.viewport()->mapToGlobal(QPointF(90, 5)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l.liste.viewport(), &bouge);
    QTest::mouseRelease(l.liste.viewport(), Qt::LeftButton, {}, QPoint(90, 5));
    EXPECT_EQ(l.liste.ColWidths(0), 90);
    EXPECT_EQ(l.liste.GetLargeurColParNum(1), 90);
    EXPECT_EQ(l.liste.GetLargeurColMMParNum(1), 0);
    EXPECT_EQ(l.proprietaire.journal.filter("Taille"), QStringList{"Taille(1)"});
    EXPECT_TRUE(l.liste.Selection().Lignes().empty());  // a title press selects nothing

    // Without the option a press there sizes nothing.
    l.liste.SetOptions(l.liste.Options() & ~Opt(goColSizing));
    QTest::mousePress(l.liste.viewport(), Qt::LeftButton, {}, QPoint(90, 5));
    QTest::mouseRelease(l.liste.viewport(), Qt::LeftButton, {}, QPoint(120, 5));
    EXPECT_EQ(l.liste.ColWidths(0), 90);
}

TEST(TarquoStringList, DeplacerColonnesEtLignesEtTaillerUneLigneALaSouris) {
    ListePeinte l;
    l.liste.SetOptions(l.liste.Options() | Opt(goColMoving) | Opt(goRowMoving) | Opt(goColSizing));
    l.liste.show();
    QWidget* vue = l.liste.viewport();
    l.proprietaire.journal.clear();

    // Title A dropped on C: the descriptions follow (B, C, A) and the owner hears it.
    QTest::mousePress(vue, Qt::LeftButton, {}, l.Centre(0, 0));
    BougerBoutonTenu(vue, l.Centre(2, 0));
    QTest::mouseRelease(vue, Qt::LeftButton, {}, l.Centre(2, 0));
    EXPECT_EQ(l.liste.GetNumColParRangAffiche(1), 2);
    EXPECT_EQ(l.liste.GetNumColParRangAffiche(3), 1);
    EXPECT_EQ(l.proprietaire.journal, QStringList{"ColonneDeplacee(0,2)"});
    EXPECT_TRUE(l.liste.Selection().Lignes().empty());

    // Rows move from their fixed cell; a target the owner refuses keeps the last allowed one.
    l.liste.SetFixedCols(1);
    l.proprietaire.cibleRefusee = 4;
    l.proprietaire.journal.clear();
    QTest::mousePress(vue, Qt::LeftButton, {}, l.Centre(0, 2));
    BougerBoutonTenu(vue, l.Centre(0, 4));
    QTest::mouseRelease(vue, Qt::LeftButton, {}, l.Centre(0, 4));
    EXPECT_TRUE(l.proprietaire.journal.isEmpty());
    QTest::mousePress(vue, Qt::LeftButton, {}, l.Centre(0, 2));
    BougerBoutonTenu(vue, l.Centre(0, 3));
    BougerBoutonTenu(vue, l.Centre(0, 4));
    QTest::mouseRelease(vue, Qt::LeftButton, {}, l.Centre(0, 4));
    EXPECT_EQ(l.proprietaire.journal, QStringList{"LigneDeplacee(2,3)"});
    // Above the list the mouse is held inside, on the first scrolling row, never a title.
    QTest::mousePress(vue, Qt::LeftButton, {}, l.Centre(0, 3));
    BougerBoutonTenu(vue, QPoint(l.Centre(0, 3).x(), -40));
    QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(l.Centre(0, 3).x(), -40));
    EXPECT_EQ(l.proprietaire.journal, (QStringList{"LigneDeplacee(2,3)", "LigneDeplacee(3,1)"}));

    // The border under row 1 (y = 39) within the fixed column sizes that row.
    l.proprietaire.journal.clear();
    QTest::mousePress(vue, Qt::LeftButton, {}, QPoint(10, 39));
    BougerBoutonTenu(vue, QPoint(10, 50));
    QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(10, 50));
    EXPECT_EQ(l.liste.RowHeights(1), 30);
    EXPECT_EQ(l.proprietaire.journal, QStringList{"Hauteurs"});
}

TEST(TarquoStringList, LaListeDessineeAnnonceSesCellulesEtSaVue) {
    ListePeinte l;
    l.liste.show();
    l.Image();
    EXPECT_GT(l.proprietaire.cellulesPeintes, 3 * 5);  // titles and data cells
    l.proprietaire.journal.clear();
    l.liste.SetTopRow(10);
    EXPECT_EQ(l.proprietaire.journal, (QStringList{"AvantHautGauche(1->10)", "HautGauche"}));
}

TEST(TarquoStringList, CurseursDesBordsEtDesTitres) {
    // Every kit cursor has its picture and hotspot; an unknown identifier has none.
    for (const TDefinitionCurseur& d : cCurseursKit) {
        const std::optional<QCursor> c = CurseurKit(d.Id);
        ASSERT_TRUE(c) << d.Nom;
        EXPECT_EQ(c->pixmap().size(), QSize(32, 32)) << d.Nom;
        EXPECT_EQ(c->hotSpot(), QPoint(d.HotspotX, d.HotspotY)) << d.Nom;
        EXPECT_FALSE(c->mask().isNull()) << d.Nom;
    }
    EXPECT_FALSE(CurseurKit(36));

    ListePeinte l;
    l.liste.SetBulleTitre(2, "Salle");
    l.liste.SetOptions(l.liste.Options() | Opt(goColSizing));
    l.liste.show();
    QWidget* vue = l.liste.viewport();
    auto survoler = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), vue->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vue, &e);
        return vue->testAttribute(Qt::WA_SetCursor) ? vue->cursor().shape() : Qt::ArrowCursor;
    };
    EXPECT_EQ(survoler(QPoint(61, 5)), Qt::SplitHCursor);  // the line after column A
    EXPECT_EQ(survoler(l.Centre(1, 0)), Qt::ArrowCursor);  // hints are off
    l.liste.SetShowTarquoHint(true);
    EXPECT_EQ(survoler(l.Centre(1, 0)), Qt::BitmapCursor);  // the right-click cursor
    EXPECT_EQ(vue->cursor().hotSpot(), QPoint(1, 1));
    EXPECT_EQ(survoler(l.Centre(0, 0)), Qt::ArrowCursor);  // a title without a hint
    EXPECT_EQ(survoler(l.Centre(1, 3)), Qt::ArrowCursor);
}

TEST(TarquoStringList, MarqueursDeLaLigneDeCreation) {
    ListePeinte l;
    l.liste.SetFixedRows(2);
    l.liste.SetTarquoOptions(OptT(AvecCreation));
    l.liste.show();
    // The creation cells' ink other than the creation colour, and the width the markers leave
    // to the column painter of column 0.
    const auto encre = [&](int col) {
        const QImage i = l.Image();
        const QRect r = l.liste.RectCellule(col, 1);
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) n += i.pixelColor(x, y) != QColor(128, 255, 255);
        return n;
    };
    EXPECT_EQ(l.liste.CreateBitmap(), cbIndicators);
    EXPECT_EQ(l.liste.LargeurMarqueurGauche(), l.liste.ImageMarqueurGauche().width() + 2);
    EXPECT_GT(l.liste.LargeurMarqueurDroit(), 2);
    EXPECT_GT(encre(0), 0);
    EXPECT_EQ(encre(1), 0);
    EXPECT_GT(encre(2), 0);  // the last column: the right indicator
    l.liste.SetCreateBitmap(cbPlus);
    EXPECT_GT(encre(0), 0);
    EXPECT_EQ(encre(2), 0);
    EXPECT_EQ(l.liste.LargeurMarqueurDroit(), 0);
    l.liste.SetCreateBitmap(cbNone);
    EXPECT_EQ(encre(0), 0);
    EXPECT_EQ(l.liste.LargeurMarqueurGauche(), 0);
    QImage perso(6, 6, QImage::Format_ARGB32);
    perso.fill(Qt::red);
    l.liste.SetImageCreationPerso(perso);
    l.liste.SetCreateBitmap(cbCustom);
    EXPECT_EQ(l.liste.LargeurMarqueurGauche(), 8);
    const QImage i = l.Image();
    const QRect r = l.liste.RectCellule(0, 1);
    EXPECT_EQ(i.pixelColor(r.left() + 1, r.center().y()), QColor(Qt::red));
    EXPECT_EQ(i.pixelColor(r.left(), r.center().y()), QColor(128, 255, 255));
}

TEST(TarquoStringList, BulleDeTitreAuBoutonDroit) {
    ListePeinte l;
    l.liste.SetBulleTitre(2, "  Salle du cours ");
    l.liste.show();
    const QPoint titreB = l.Centre(1, 0), titreA = l.Centre(0, 0);
    QTest::mousePress(l.liste.viewport(), Qt::RightButton, {}, titreB);
    EXPECT_FALSE(l.liste.BulleTitreAffichee());  // hints are off by default
    QTest::mouseRelease(l.liste.viewport(), Qt::RightButton, {}, titreB);

    l.liste.SetShowTarquoHint(true);
    QTest::mousePress(l.liste.viewport(), Qt::RightButton, {}, titreB);
    ASSERT_TRUE(l.liste.BulleTitreAffichee());
    EXPECT_EQ(l.liste.BulleTitre()->Texte(), u"Salle du cours");
    // A left press meanwhile does nothing.
    QTest::mouseClick(l.liste.viewport(), Qt::LeftButton, {}, l.Centre(1, 2));
    EXPECT_TRUE(l.liste.Selection().Lignes().empty());
    // Moving onto a title without a hint takes it away.
    QMouseEvent bouge(QEvent::MouseMove, QPointF(titreA), l.liste.viewport()->mapToGlobal(QPointF(titreA)),
                      Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(l.liste.viewport(), &bouge);
    EXPECT_FALSE(l.liste.BulleTitreAffichee());
    QTest::mouseRelease(l.liste.viewport(), Qt::RightButton, {}, titreA);

    QTest::mousePress(l.liste.viewport(), Qt::RightButton, {}, titreB);
    EXPECT_TRUE(l.liste.BulleTitreAffichee());
    QTest::mouseRelease(l.liste.viewport(), Qt::RightButton, {}, titreB);
    EXPECT_FALSE(l.liste.BulleTitreAffichee());
    // A data row shows no hint.
    QTest::mousePress(l.liste.viewport(), Qt::RightButton, {}, l.Centre(1, 2));
    EXPECT_FALSE(l.liste.BulleTitreAffichee());
}

TEST(TarquoStringList, LeMenuNeSOuvreQueSurUneLigneChoisie) {
    ListePeinte l;
    QMenu menu;
    menu.addAction("Supprimer");
    l.liste.SetPopupMenu(&menu);
    l.liste.show();
    l.liste.DefinirSelection({1});  // row 2
    const auto demander = [&](QPoint p) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, l.liste.viewport()->mapToGlobal(p));
        QApplication::sendEvent(l.liste.viewport(), &e);
    };
    QTest::mousePress(l.liste.viewport(), Qt::RightButton, {}, l.Centre(1, 3));
    QTest::mouseRelease(l.liste.viewport(), Qt::RightButton, {}, l.Centre(1, 3));
    EXPECT_EQ(l.liste.Selection().Lignes(), std::vector<uint32_t>{2});  // the right button does not select
    demander(l.Centre(1, 3));
    EXPECT_FALSE(menu.isVisible());
    demander(l.Centre(1, 2));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(TarquoStringList, UneSeuleColonneDefileAuPixel) {
    struct : ProprietaireCellulesFactice {
        std::vector<int> decalages;
        void SurDecalageColonneChange(int d) override { decalages.push_back(d); }
    } proprietaire;
    TTarquoStringList liste;
    liste.SetEvenements(&proprietaire);
    liste.SetFixedCols(0);
    liste.AjouterColonneAvecMethodes("Nom", 500, {}, {}, {}, {}, {});
    liste.DefinirNombreLignes(3, 0, 0);
    liste.resize(200, 100);
    liste.show();
    const int client = liste.viewport()->width();
    QScrollBar* barre = liste.horizontalScrollBar();
    EXPECT_EQ(barre->maximum(), 500 - client);
    EXPECT_EQ(barre->pageStep(), client);
    barre->setValue(100);
    EXPECT_EQ(liste.DecalageColonne(), 100);
    EXPECT_EQ(proprietaire.decalages, std::vector<int>{100});
    EXPECT_EQ(liste.RectCellule(0, 1).left(), -100);
    EXPECT_EQ(liste.MouseCoord(5, 25), (TListCoord{0, 1}));
    liste.SetDecalageColonne(10000);
    EXPECT_EQ(liste.DecalageColonne(), 500 - client);
    // A second column ends the pixel scrolling.
    liste.AjouterColonneAvecMethodes("Prenom", 50, {}, {}, {}, {}, {});
    EXPECT_EQ(liste.RectCellule(0, 1).left(), 0);
}

TEST(TarquoStringList, LeProprietaireDUneListeSurUnCadreEstLeCadre) {
    QWidget fiche;
    auto* cadre = new TKXFrame(&fiche);
    auto* panneau = new QWidget(cadre);
    auto* liste = new TTarquoStringList(panneau);
    EXPECT_EQ(ProprietaireListe(liste), cadre);
    auto* directe = new TTarquoStringList(&fiche);
    EXPECT_EQ(ProprietaireListe(directe), &fiche);
    EXPECT_EQ(ProprietaireListe(panneau), nullptr);  // not a list
}

}  // namespace
}  // namespace orv
