// The title band: the layout of buttons, picture and caption, the height that follows the
// caption, custom buttons, enabling, the gradient and the skinned looks, balloon hints.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// The square is 18 pixels a side, the size of the picture's place in the band, so the geometry
// checked below involves no scaling.
QImage ImageCarree() {
    QImage i(18, 18, QImage::Format_RGB32);
    i.fill(Qt::blue);
    return i;
}

// Places are counted from the right edge: an 18-pixel button leaves a margin of 8, so at width 300
// close stands at 300 - 8 - 18 = 274, and the next button 26 further left at 248. The caption
// takes what is left: 274 - 8 = 266 alone, or 248 - 34 = 214 once a picture at 8 pushes its start
// to 8 + 18 + 8 = 34. The last two cases frame the limit: a caption with 21 pixels is shown, one
// with 20 is hidden.
TEST(PanelTitre, DispositionDesBoutonsDeLImageEtDuLibelle) {
    const struct {
        const char* nom;
        std::vector<TBoutonTitre> boutons;
        bool image;
        int largeur;
        // Must hold as many entries as boutons, since the loop below reads both with the same
        // index.
        std::vector<int> gauches;  // in the order of the buttons
        int gaucheLibelle, largeurLibelle;
        bool libelleVisible;
    } cas[] = {
        {"fermer seul", {btFermer}, false, 300, {274}, 8, 266, true},
        {"fermer, aide et image", {btFermer, btAide}, true, 300, {274, 248}, 34, 214, true},
        {"place de 21", {btFermer}, false, 55, {29}, 8, 21, true},
        {"place de 20", {btFermer}, false, 54, {28}, 8, 20, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXPanelTitre bande;
        bande.resize(c.largeur, 22);
        // The band has to be shown before the label's visibility means anything: a child of a
        // hidden parent reports isVisible() false whatever its own state.
        bande.show();
        for (TBoutonTitre b : c.boutons) bande.SetBouton(b, true);
        if (c.image) bande.SetImage(ImageCarree());
        bande.SetCaption(QStringLiteral("Utilisateurs"));
        for (size_t i = 0; i < c.boutons.size(); ++i) {
            EXPECT_EQ(bande.BoutonStandard(c.boutons[i])->geometry(), QRect(c.gauches[i], 2, 18, 18));
        }
        if (c.image) EXPECT_EQ(bande.ControleImage()->geometry(), QRect(8, 2, 18, 18));
        EXPECT_EQ(bande.Label()->x(), c.gaucheLibelle);
        EXPECT_EQ(bande.Label()->width(), c.largeurLibelle);
        EXPECT_EQ(bande.Label()->isVisible(), c.libelleVisible);
    }
}

// The height is the label's plus 8, never under 22, and SurHauteurChange reports each change with
// the old and new values. The narrow 120-pixel band is what forces the long caption to wrap.
TEST(PanelTitre, HauteurSelonLeLibelle) {
    TKXPanelTitre bande;
    // The height of 30 is deliberately not the final one, so that the first caption causes a
    // change from 30 to 22 to report.
    bande.resize(120, 30);
    std::vector<std::pair<int, int>> changements;
    bande.SurHauteurChange = [&](QObject* s, int avant, int apres) {
        EXPECT_EQ(s, &bande);
        changements.push_back({avant, apres});
    };
    bande.SetCaption(QStringLiteral("Connexion"));
    bande.show();
    const int uneLigne = QFontMetrics(bande.font()).height();
    EXPECT_EQ(bande.height(), std::max(uneLigne + 8, 22));
    EXPECT_EQ(bande.height(), 22);  // an 8-point line
    // Setting the caption and showing the band together report a single change; a layout redone at
    // the same height must stay silent.
    ASSERT_EQ(changements.size(), 1u);
    EXPECT_EQ(changements[0], std::make_pair(30, 22));
    bande.SetCaption(QStringLiteral("Connexion au contrôleur des utilisateurs de la base de planification"));
    const int h = bande.Label()->height();
    EXPECT_GE(h, 3 * uneLigne);  // wrapped onto three lines or more
    // The expected height comes from the label's real height and not from a fixed number of lines,
    // because the wrapping depends on the font's metrics.
    EXPECT_EQ(bande.height(), h + 8);
    ASSERT_EQ(changements.size(), 2u);
    EXPECT_EQ(changements[1], std::make_pair(22, h + 8));
}

// Custom buttons follow the standard ones leftwards, in list order, at steps of 26 (18 of button,
// 8 of gap). With close at 274, the order D, A, B, C gives 248, 222, 196 and 170. An index of -1
// appends, as does one past the end, while 0 inserts at the front and moves the others left.
TEST(PanelTitre, BoutonsPersonnels) {
    TKXPanelTitre bande;
    bande.resize(300, 22);
    bande.show();
    bande.SetBouton(btFermer, true);
    auto* a = bande.AjouterBoutonPerso(-1, "A");
    auto* b = bande.AjouterBoutonPerso(-1, "B");
    auto* c = bande.AjouterBoutonPerso(5, "C");  // past the end: appended
    auto* d = bande.AjouterBoutonPerso(0, "D");  // first of them: rightmost next to close
    EXPECT_EQ(d->x(), 248);
    EXPECT_EQ(a->x(), 222);
    EXPECT_EQ(b->x(), 196);
    EXPECT_EQ(c->x(), 170);
    // Names are matched without regard to case: "b" finds the button added as "B", and the removal
    // of "d" below finds "D".
    EXPECT_EQ(bande.GetBoutonPerso("b"), b);
    for (const char* nom : {"B", "d", "C", "A"}) {
        bande.SupprimerBoutonPerso(nom);
        EXPECT_EQ(bande.GetBoutonPerso(nom), nullptr) << nom;
    }
    EXPECT_EQ(bande.NombreBoutonsPerso(), 0);
    // With the custom buttons gone the caption gets their room back: 274 - 8 = 266, as with close
    // alone.
    EXPECT_EQ(bande.Label()->width(), 266);
}

// Qt sets WA_ForceDisabled on a widget disabled explicitly, not on one that merely inherits the
// state from its parent. The check therefore requires the band to disable each child itself.
TEST(PanelTitre, DesactiverLaBandeDesactiveToutCeQuElleContient) {
    TKXPanelTitre bande;
    bande.SetBouton(btFermer, true);
    bande.SetBouton(btAide, true);
    auto* perso = bande.AjouterBoutonPerso(0, "X");
    bande.setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(bande.BoutonStandard(btFermer)),
                       static_cast<QWidget*>(bande.BoutonStandard(btAide)), static_cast<QWidget*>(perso),
                       static_cast<QWidget*>(bande.Label())})
        EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled));
    // A child disabled explicitly stays so when its parent is enabled again, so the band must also
    // enable its children one by one.
    bande.setEnabled(true);
    EXPECT_TRUE(perso->isEnabled());
}

TEST(PanelTitre, AideEtClics) {
    TKXPanelTitre bande;
    bande.SetBouton(btAide, true);
    bande.SetIdentifiantAide("Utilisateurs");  // no help-sheet service: no hint
    EXPECT_TRUE(bande.BoutonStandard(btAide)->toolTip().isEmpty());
    int aides = 0;
    // Click() runs the handler before it returns, so the counter can be read on the next line
    // without an event loop.
    bande.OnAideClick = [&] { ++aides; };
    bande.BoutonStandard(btAide)->Click();
    EXPECT_EQ(aides, 1);
    bande.SetBasculeCours(true);
    int bascules = 0;
    bande.OnBasculeCoursClick = [&] { ++bascules; };
    // One click turns AfficherCoursSelection() off, leaves the button down and calls the handler
    // once.
    bande.BoutonBasculeCours()->Click();
    EXPECT_FALSE(bande.AfficherCoursSelection());
    EXPECT_TRUE(bande.BoutonBasculeCours()->Down());
    EXPECT_EQ(bascules, 1);
}

TEST(PanelTitre, DegradeEtApparencesDuSkin) {
    TKXPanelTitre bande;
    bande.resize(200, 22);
    // grab() paints the band without it being shown. The pixels are taken one in from each end, at
    // mid-height, and compared with bounds because the gradient has already begun to mix there:
    // red on the left, green on the right.
    QImage image = bande.grab().toImage();
    EXPECT_GT(image.pixelColor(1, 11).red(), 240);
    EXPECT_LT(image.pixelColor(1, 11).green(), 20);
    EXPECT_GT(image.pixelColor(198, 11).green(), 110);
    EXPECT_LT(image.pixelColor(198, 11).red(), 20);

    // Declared before the bands that receive its address, so it is destroyed after them.
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    const TJeuxCouleurs& vert = JeuCouleursPredefini(7);
    TKXSkinPanelTitre principal;
    principal.SetKXSkinData(&skin);
    EXPECT_EQ(principal.CouleurDebutDegrade, vert.CouleurFoncee);
    EXPECT_EQ(principal.CouleurFinDegrade, vert.CouleurMoyen1);
    EXPECT_TRUE(principal.font().bold());
    EXPECT_EQ(principal.palette().color(QPalette::WindowText), QColor(Qt::white));
    // A secondary title has the same colour at both ends, so the gradient becomes a flat band, and
    // Color follows it.
    principal.SetTypeTitre(TT_Secondaire);
    EXPECT_EQ(principal.CouleurDebutDegrade, vert.CouleurMoyen1);
    EXPECT_EQ(principal.CouleurFinDegrade, vert.CouleurMoyen1);
    EXPECT_EQ(*principal.Color, vert.CouleurMoyen1);

    TKXSkinPanelTitreDlg dialogue;
    EXPECT_FALSE(dialogue.Degrade());
    dialogue.SetKXSkinData(&skin);
    EXPECT_EQ(*dialogue.Color, vert.CouleurFoncee);
    // An inactive dialog band changes its gradient start as well as Color, even though Degrade()
    // is false by default for this class.
    dialogue.SetActive(false);
    EXPECT_EQ(*dialogue.Color, vert.CouleurMoyen1);
    EXPECT_EQ(dialogue.CouleurDebutDegrade, vert.CouleurMoyen1);
}

// SuivreSurvol returns true only when the pointer reaches another control that needs repainting,
// and that also starts the display timer. The two Declencher calls are made directly, so the test
// waits for no timer.
TEST(PanelTitre, BullesDesBoutons) {
    TKXPanelTitre bande;
    bande.resize(300, 22);
    bande.show();
    bande.SetBouton(btAide, true);
    bande.SetHintBoutonAide(QStringLiteral("Aide sur les utilisateurs"));
    EXPECT_LE(bande.MinuterieMasquage().Intervalle(), 2500);
    EXPECT_FALSE(bande.SuivreSurvol(5, 5));  // the background: nothing to repaint
    EXPECT_TRUE(bande.SuivreSurvol(280, 10));
    EXPECT_TRUE(bande.MinuterieAffichage().Actif());
    bande.DeclencherAffichageBulle();
    ASSERT_TRUE(bande.Bulle());
    // The bound is the greatest text width plus 6 + 16 + 10 = 32 pixels of surround.
    EXPECT_LE(bande.Bulle()->width(), TKXCustomPanelTitre::LargeurMaximaleBulle + 6 + 2 * 8 + 10);
    EXPECT_TRUE(bande.MinuterieMasquage().Actif());
    bande.DeclencherMasquageBulle();
    EXPECT_FALSE(bande.Bulle());
    // Hiding the balloon does not forget the hovered control: a move from 280 to 281 stays on the
    // help button, so nothing is reported as new.
    EXPECT_FALSE(bande.SuivreSurvol(281, 10));  // the same control
}

}  // namespace
}  // namespace orv
