// The skinned button and the drawing helpers of skinned controls: widths from the caption,
// alignment groups, toggle groups, glyph renderings, dialog keys, the unskinned faces, the
// window shapes and the glyph and caption layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// The margin added to the text depends on the caption's length: 30 pixels up to 25 characters, 60
// from 26 on, with 75 as the floor. The last two cases differ by one letter, 26 against 25, to pin
// that threshold. Expected widths are measured with the button's own font, so they do not depend
// on the fonts installed.
TEST(BoutonSkin, LargeurSelonLaLegende) {
    TKXbsSkinButton b;
    EXPECT_EQ(b.size(), QSize(75, 26));
    const QFontMetrics fm(b.font());
    const QString trente = QStringLiteral("Enregistrer toutes les données");
    // The é must count as one character here; a source read in the wrong encoding would change the
    // length the case relies on.
    ASSERT_EQ(trente.size(), 30);
    const struct {
        QString legende;
        int largeur;
    } cas[] = {
        {"OK", 75},
        {trente, fm.horizontalAdvance(trente) + 60},
        {"Enregistrer sous un autre nom", fm.horizontalAdvance("Enregistrer sous un autre nom") + 60},
        {"Appliquer à tous les cours", fm.horizontalAdvance("Appliquer à tous les cours") + 60},  // 26
        {"Appliquer à tous les cour", std::max(75, fm.horizontalAdvance("Appliquer à tous les cour") + 30)},
    };
    // One button takes the captions in turn, so a width left over from the previous one would
    // show: going from 26 to 25 characters has to shrink it.
    for (const auto& c : cas) {
        b.SetCaption(c.legende);
        EXPECT_EQ(b.width(), c.largeur) << c.legende.toStdString();
    }
    // With the flag off, the width stays at that of the last 25-character caption. The check below
    // therefore needs that caption to have made the button wider than 75.
    b.SetCharteGraphique(false);
    b.SetCaption("OK");
    EXPECT_GT(b.width(), 75);  // no longer follows
}

// A button held to a minimum width by its screen (a layout's cell) whose caption changes at
// every refresh: right-aligned, its right edge stays; a layout gives it its caption's width.
TEST(BoutonSkin, UnBoutonAvecUnMinimumNeSeDeplacePasQuandSaLegendeChange) {
    QWidget parent;
    auto* b = new TKXbsSkinButton(&parent);
    b->setMinimumSize(96, 22);
    b->setGeometry(300, 5, 96, 22);
    // x() + width() is the first column past the button, 396 here; QRect::right() would give one
    // less.
    const int droite = b->x() + b->width();
    // Several rounds, because an edge that slipped at each change would add up. The long caption
    // has 26 characters and grows the button to the left; the short one brings it back to its
    // minimum of 96, not to the usual 75.
    for (int i = 0; i < 3; ++i) {
        b->SetCaption(QStringLiteral("Fermer le planning courant"));
        EXPECT_EQ(b->x() + b->width(), droite);
        b->SetCaption(QStringLiteral("Fermer"));
        EXPECT_EQ(b->x() + b->width(), droite);
        EXPECT_EQ(b->width(), 96);
    }
    // At 23 characters the margin is 30. The hints carry the room the caption needs, not the
    // explicit minimum of 96.
    b->SetCaption(QStringLiteral("Modifier les paramètres"));
    const int texte = QFontMetrics(b->font()).horizontalAdvance(b->Caption());
    EXPECT_EQ(b->sizeHint().width(), texte + 30);
    EXPECT_EQ(b->minimumSizeHint().width(), texte + 30);
    auto* disposition = new QHBoxLayout(&parent);
    disposition->addWidget(b);
    disposition->addStretch(1);
    parent.resize(400, 40);
    parent.show();
    // The layout has to have run before the width is read.
    QCoreApplication::processEvents();
    EXPECT_GE(b->width(), texte + 30);
}

// Squeezed below its room, a layout keeps a button's explicit minimum over its hint: the
// minimum is raised to the caption so that none is cut, a fixed button keeps its size, and a
// shorter caption gives the minimum asked back.
TEST(BoutonSkin, UnMinimumExpliciteNeCoupeJamaisLaLegende) {
    QWidget parent;
    auto* disposition = new QHBoxLayout(&parent);
    TKXbsSkinButton* boutons[2];
    for (TKXbsSkinButton*& b : boutons) {
        b = new TKXbsSkinButton(&parent);
        // The minimum is asked for before the caption, so the later raise must not lose the value
        // 96 that is expected back further down.
        b->setMinimumSize(96, 22);
        b->SetCaption(QStringLiteral("Modifier les paramètres"));
        disposition->addWidget(b);
    }
    auto* fixe = new TKXbsSkinButton(&parent);
    // A fixed size makes minimum and maximum equal, which is the case where the caption must not
    // change the minimum.
    fixe->setFixedSize(28, 28);
    fixe->SetCaption(QString());
    disposition->addWidget(fixe);
    // 120 pixels are less than the two explicit minimums alone, 2 × 96, so the layout is short of
    // room.
    parent.resize(120, 40);
    parent.show();
    QCoreApplication::processEvents();
    const int texte = QFontMetrics(boutons[0]->font()).horizontalAdvance(boutons[0]->Caption());
    for (TKXbsSkinButton* b : boutons) EXPECT_GE(b->width(), texte + 30);
    EXPECT_EQ(fixe->size(), QSize(28, 28));
    boutons[0]->SetCaption(QStringLiteral("OK"));
    EXPECT_EQ(boutons[0]->minimumWidth(), 96);
    // A new explicit minimum replaces the remembered one: the next short caption must give back
    // 110, not 96.
    boutons[0]->setMinimumWidth(110);
    boutons[0]->SetCaption(QStringLiteral("Ouvrir"));
    EXPECT_EQ(boutons[0]->minimumWidth(), 110);
}

TEST(BoutonSkin, GroupeAlignementADroiteResteCoteACote) {
    QWidget parent;
    TKXbsSkinButton* boutons[3];
    for (int i = 0; i < 3; ++i) {
        boutons[i] = new TKXbsSkinButton(&parent);
        boutons[i]->SetCaption("OK");
        // Buttons 75 wide placed every 80 pixels leave gaps of 5. The later checks want each right
        // edge to equal the next x, so the group has to close those gaps.
        boutons[i]->move(10 + 80 * i, 5);
    }
    parent.show();
    for (auto* b : boutons) b->SetGroupeAlignementIndex(1);
    // Read once all three have joined, so that a move made by the grouping itself does not count
    // as a shift of the anchor.
    const int droite = boutons[2]->geometry().right();
    boutons[1]->SetCaption(QStringLiteral("Enregistrer tout"));
    // If the caption did not widen the button, the position checks that follow would prove
    // nothing.
    ASSERT_GT(boutons[1]->width(), 75);
    EXPECT_EQ(boutons[2]->geometry().right(), droite);  // the rightmost stays in place
    EXPECT_EQ(boutons[1]->x() + boutons[1]->width(), boutons[2]->x());
    EXPECT_EQ(boutons[0]->x() + boutons[0]->width(), boutons[1]->x());

    // Left-aligned: the first stays, the others follow its right edge.
    boutons[0]->SetGroupeAlignement(gaGauche);
    // The alignment was set on the first button alone and is read from the third: it belongs to
    // the group.
    EXPECT_EQ(boutons[2]->GroupeAlignement(), gaGauche);
    const int gauche = boutons[0]->x();
    boutons[0]->SetCaption(QStringLiteral("Enregistrer sous un autre nom"));
    EXPECT_EQ(boutons[0]->x(), gauche);
    EXPECT_EQ(boutons[0]->x() + boutons[0]->width(), boutons[1]->x());
    EXPECT_EQ(boutons[1]->x() + boutons[1]->width(), boutons[2]->x());
}

TEST(BoutonSkin, GroupesDeBascule) {
    for (bool tousLeves : {false, true}) {
        QWidget parent;
        auto* a = new TKXbsSkinButton(&parent);
        auto* b = new TKXbsSkinButton(&parent);
        b->move(100, 0);
        parent.show();
        for (auto* x : {a, b}) {
            x->SetGroupIndex(3);
            x->SetAllowAllUp(tousLeves);
        }
        EXPECT_FALSE(a->CanFocused());  // a group turns the focus off
        int clics = 0;
        a->OnClick = [&] { ++clics; };
        // A full click is a press and a release; the count of 1 below also shows that the release
        // adds no second click.
        QTest::mouseClick(a, Qt::LeftButton);
        EXPECT_TRUE(a->Down());
        EXPECT_EQ(clics, 1);  // in a group the press clicks
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(b->Down());
        // Without AllowAllUp the group is exclusive and pressing b lifts a. With it, a stays down
        // beside b.
        EXPECT_EQ(a->Down(), tousLeves) << tousLeves;
        // A second press on a down button brings it up only with AllowAllUp.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(b->Down(), !tousLeves) << tousLeves;
    }
}

// A click whose handler deletes the button (its form closed and freed) leaves the release
// handling nothing to touch: with and without a toggle group, from the mouse and the keyboard.
TEST(BoutonSkin, UnClicQuiDetruitLeBoutonNeLeTouchePlusEnsuite) {
    for (const int groupe : {0, 3})
        for (const bool clavier : {false, true}) {
            SCOPED_TRACE(testing::Message() << "groupe " << groupe << (clavier ? ", clavier" : ", souris"));
            QWidget parent;
            // The QPointer becomes null when the button is destroyed, which is how the test
            // observes the deletion.
            QPointer<TKXbsSkinButton> b = new TKXbsSkinButton(&parent);
            b->SetGroupIndex(groupe);
            // Must follow SetGroupIndex, since joining a group turns the focus off.
            if (clavier) b->SetCanFocused(true);
            parent.show();
            b->OnClick = [&] { delete b.data(); };
            // In a group the handler has already run at the press, so the button no longer exists
            // when a release would be sent to it. Only the press is simulated there.
            if (clavier)
                QTest::keyClick(b.data(), Qt::Key_Space);
            else if (groupe != 0)
                QTest::mousePress(b.data(), Qt::LeftButton);  // in a group the press clicks
            else
                QTest::mouseClick(b.data(), Qt::LeftButton);
            EXPECT_TRUE(b.isNull());
        }
}

// Renderings count from 1: normal, disabled, down, hot. A glyph with too few of them falls back to
// the first: hot with three renderings gives 1, down with two gives 1. Disabled wins over down, as
// the last case shows with 2.
TEST(BoutonSkin, RenduDuGlyphe) {
    const struct {
        bool enfonce, survol, actif;
        int glyphes, rendu;
    } cas[] = {
        {false, false, false, 2, 2}, {false, false, false, 1, 1}, {false, false, true, 4, 1},
        {true, true, true, 3, 3},    {true, true, true, 2, 1},    {false, true, true, 4, 4},
        {false, true, true, 3, 1},   {true, false, false, 4, 2},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TKXbsSkinButton::EtatGlyphe(c.enfonce, c.survol, c.actif, c.glyphes), c.rendu)
            << c.enfonce << c.survol << c.actif << c.glyphes;
}

TEST(BoutonSkin, EchapEtEntree) {
    QWidget fiche;
    auto* annuler = new TKXbsSkinButton(&fiche);
    auto* valider = new TKXbsSkinButton(&fiche);
    auto* champ = new QWidget(&fiche);
    champ->setFocusPolicy(Qt::StrongFocus);
    fiche.show();
    annuler->Cancel = true;
    valider->SetDefault(true);
    int annulations = 0, validations = 0;
    annuler->OnClick = [&] { ++annulations; };
    valider->OnClick = [&] { ++validations; };
    const struct {
        Qt::KeyboardModifiers modificateurs;
        bool clic;
    } cas[] = {{Qt::NoModifier, true}, {Qt::ShiftModifier, false}, {Qt::ControlModifier, false}};
    for (const auto& c : cas) {
        annulations = 0;
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, c.modificateurs);
        // The result tells whether the key was used. Escape with Shift or Ctrl is not a cancel, so
        // it returns false and clicks nothing.
        EXPECT_EQ(TKXbsSkinButton::ToucheDialogueFiche(&fiche, &echap), c.clic);
        EXPECT_EQ(annulations, c.clic ? 1 : 0);
    }
    // Enter goes to the default while the focus is on a control that is not a button, to
    // the focused button otherwise.
    champ->setFocus();
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(TKXbsSkinButton::ToucheDialogueFiche(&fiche, &entree));
    EXPECT_EQ(validations, 1);
    // The same Enter event is sent again; only the focus has changed. The focused button takes
    // over the default role, so validations stays at 1.
    annuler->setFocus();
    EXPECT_FALSE(valider->DefautActif());
    EXPECT_TRUE(annuler->DefautActif());
    annulations = 0;
    EXPECT_TRUE(TKXbsSkinButton::ToucheDialogueFiche(&fiche, &entree));
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(annulations, 1);
    // A disabled cancel button does not consume Escape.
    annuler->setEnabled(false);
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(TKXbsSkinButton::ToucheDialogueFiche(&fiche, &echap));
}

TEST(BoutonSkin, ActionLiee) {
    QWidget fiche;
    auto* bouton = new TKXbsSkinButton(&fiche);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // One opaque pixel on a transparent image tells the two conversions apart: transparent becomes
    // fuchsia, opaque keeps its colour.
    image.setPixel(4, 4, qRgb(0, 0, 255));
    auto* action = new QAction(QIcon(QPixmap::fromImage(image)), QStringLiteral("&Imprimer"));
    int executions = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++executions; });
    // Disabled before linking, so SetAction itself must copy the state; the later change to
    // enabled checks that updates follow.
    action->setEnabled(false);
    bouton->SetAction(action);
    // The caption and the state follow the action; its image becomes the glyph, on fuchsia.
    EXPECT_EQ(bouton->Caption(), QStringLiteral("&Imprimer"));
    EXPECT_FALSE(bouton->isEnabled());
    ASSERT_EQ(bouton->Glyph().size(), QSize(16, 16));
    EXPECT_EQ(bouton->Glyph().pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(bouton->Glyph().pixel(4, 4), qRgb(0, 0, 255));
    action->setEnabled(true);
    action->setText(QStringLiteral("Aperçu"));
    EXPECT_TRUE(bouton->isEnabled());
    EXPECT_EQ(bouton->Caption(), QStringLiteral("Aperçu"));
    // Without OnClick the click runs the action; with it, OnClick fires alone.
    bouton->DeclencherClic();
    EXPECT_EQ(executions, 1);
    int clics = 0;
    bouton->OnClick = [&] { ++clics; };
    bouton->DeclencherClic();
    EXPECT_EQ(executions, 1);
    EXPECT_EQ(clics, 1);
    // A glyph of its own is kept; a destroyed action unlinks itself.
    QImage propre(8, 8, QImage::Format_ARGB32);
    propre.fill(Qt::red);
    bouton->SetGlyph(propre);
    // Changing the text makes the action notify the button again; the 8 × 8 size shows that its 16
    // × 16 image did not come back.
    action->setText(QStringLiteral("Autre"));
    EXPECT_EQ(bouton->Glyph().size(), QSize(8, 8));
    delete action;
    EXPECT_EQ(bouton->Action(), nullptr);
    bouton->OnClick = nullptr;
    // With neither handler nor action the click has nothing to run; reaching the end without
    // touching the deleted action is the check.
    bouton->DeclencherClic();
}

TEST(BoutonSkin, FacesSansSkin) {
    QWidget parent;
    auto* b = new TKXbsSkinButton(&parent);
    b->SetCaption("OK");
    // grab() renders the button without showing its parent. Point (5, 5) lies on the face, clear
    // of both the frame and the centred caption.
    auto pixel = [&](QPoint p) { return b->grab().toImage().pixelColor(p); };
    const QColor marine(0, 0, 128);
    // Down in a group: the down face; hot: the hot face; both framed in navy.
    b->SetGroupIndex(1);
    b->SetDown(true);
    EXPECT_EQ(pixel({5, 5}), QColor(133, 147, 181));
    EXPECT_EQ(pixel({0, 10}), marine);
    b->SetDown(false);
    // Enter and leave are sent by hand, so the hot state does not depend on where the real pointer
    // is.
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(b, &entree);
    EXPECT_TRUE(b->Hot());
    EXPECT_EQ(pixel({5, 5}), QColor(182, 189, 210));
    EXPECT_EQ(pixel({74, 10}), marine);
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(b, &sortie);
    EXPECT_EQ(pixel({5, 5}), b->palette().color(QPalette::Button));
}

TEST(MenuSkin, CouleursDuSkinDuProprietaireOuDuComposant) {
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    QWidget fiche;
    auto* bouton = new TKXbsSkinButton(&fiche);
    // The field is a plain widget without a skin: the menu has to find the one carried by the
    // button above it.
    auto* champ = new QWidget(bouton);
    bouton->SetKXSkinData(&skin);

    // Neither the form nor a component offers a skin here, so applying it reports false.
    TKXSkinPopupMenu sansSkin(&fiche);
    EXPECT_FALSE(sansSkin.AppliquerSkin());
    EXPECT_EQ(sansSkin.Color, 0x008000u);

    TKXSkinPopupMenu menu(&fiche);
    menu.PopupComponent = champ;  // the component wins over the owner
    ASSERT_TRUE(menu.AppliquerSkin());
    const TJeuxCouleurs& vert = JeuCouleursPredefini(7);
    EXPECT_EQ(menu.Color, TUtilitairesCouleur::SetRGB(240, 255, 243));
    EXPECT_EQ(menu.BarColor, menu.Color);
    EXPECT_EQ(menu.EndGradientColor, TUtilitairesCouleur::SetRGB(151, 216, 164));
    EXPECT_EQ(menu.BarWidth, 10);
    EXPECT_EQ(menu.SelectedColor, vert.CouleurFoncee);
    EXPECT_EQ(menu.SelectedBorderColor, vert.CouleurMoyen1);
    EXPECT_EQ(menu.SeparatorColor, vert.CouleurFoncee);
    menu.Degrade = false;
    // The colours are set when the skin is applied, so it is applied again after the change of
    // Degrade.
    menu.AppliquerSkin();
    EXPECT_EQ(menu.Color, vert.CouleurMoyen1);
    EXPECT_EQ(menu.BarColor, vert.CouleurMoyen1);
}

TEST(OutilsSkin, FormesDeFenetre) {
    // The corners are cut as small staircases: on the left two pixels then one, on the right
    // three, two, then one. In the top row x = 0 and 1 are out on the left, 97 to 99 on the right.
    const QRegion combo = CreerRegionControle(QSize(100, 17), TGenreRegionControle::Encoche);
    const struct {
        QPoint point;
        bool dedans;
    } cas[] = {
        {{0, 0}, false},   {{1, 0}, false},   {{0, 1}, false},   {{2, 0}, true},   {{1, 1}, true},
        {{0, 16}, false},  {{1, 16}, false},  {{0, 15}, false},  {{2, 16}, true},  {{97, 0}, false},
        {{96, 0}, true},   {{98, 1}, false},  {{97, 1}, true},   {{99, 2}, false}, {{99, 3}, true},
        {{97, 16}, false}, {{98, 15}, false}, {{99, 14}, false}, {{99, 13}, true}, {{96, 16}, true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(combo.contains(c.point), c.dedans) << c.point.x() << "," << c.point.y();

    const QRegion arrondi = CreerRegionControle(QSize(75, 26), TGenreRegionControle::Arrondi);
    EXPECT_FALSE(arrondi.contains(QPoint(0, 0)));
    EXPECT_TRUE(arrondi.contains(QPoint(2, 0)));
    // (74, 25) is the last pixel of a 75 × 26 control, the corner opposite (0, 0).
    EXPECT_FALSE(arrondi.contains(QPoint(74, 25)));
    EXPECT_TRUE(arrondi.contains(QPoint(37, 13)));
}

TEST(OutilsSkin, PositionsGlypheEtTexte) {
    const QRect r(0, 0, 100, 30);  // centre (50, 15)
    const QSize g(16, 16), t(40, 14);
    const struct {
        TButtonLayout layout;
        int marge;
        QPoint glyphe, texte;
    } cas[] = {
        {blGlyphLeftSkin, 3, {3, 7}, {23, 8}},      {blGlyphLeftSkin, -1, {20, 7}, {40, 8}},
        {blGlyphRightSkin, 3, {81, 7}, {37, 8}},    {blGlyphRightSkin, -1, {64, 7}, {20, 8}},
        {blGlyphTopSkin, 2, {42, 2}, {30, 22}},     {blGlyphTopSkin, -1, {42, -2}, {30, 18}},
        {blGlyphBottomSkin, 2, {42, 12}, {30, -6}}, {blGlyphBottomSkin, -1, {42, 16}, {30, -2}},
    };
    for (const auto& c : cas) {
        // The spacing is 4, and a margin of -1 centres glyph and text as one block. Left: 16 + 4 +
        // 40 = 60, so the block starts at (100 - 60) / 2 = 20 and the text at 40. Top: 16 + 4 + 14
        // = 34 exceeds the height of 30, so it starts at -2. Positions are not clamped to the
        // rectangle: with a margin of 2 at the bottom the glyph is at 12 and the text at 12 - 4 -
        // 14 = -6.
        const TPositionsGlypheTexte p = CalculerPositionsGlypheTexte(r, g, t, c.marge, c.layout, 4);
        EXPECT_EQ(p.Glyphe, c.glyphe) << int(c.layout) << " " << c.marge;
        EXPECT_EQ(p.Texte, c.texte) << int(c.layout) << " " << c.marge;
    }
}

TEST(OutilsSkin, RectanglePointille) {
    for (bool premier : {false, true}) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&image);
            DessinerRectanglePointille(p, image.rect(), clWhite, premier);
        }
        // The flag chooses whether the dots begin on the corner pixel or on its neighbour; the two
        // results are exact opposites on these pixels.
        EXPECT_EQ(image.pixelColor(0, 0) == Qt::white, premier);
        EXPECT_EQ(image.pixelColor(1, 0) == Qt::white, !premier);
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));  // inside untouched
    }
}

}  // namespace
}  // namespace orv
