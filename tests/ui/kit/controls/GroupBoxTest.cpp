// Group boxes, the skinned panel, the bullet title and the skinned rounded panel: border
// width floor, activation passed down, the caption check box, resize events, bullet size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// Sets properties on the boxes and panels, then reads back what they derive from them: margins,
// enabled states, sizes and colours. Where order matters the test plays it out step by step, as
// with the events of a double click or a resize between the start and the end of loading. Several
// values settle only when the widget paints, so some tests call grab() to force a painting without
// showing anything. Callbacks are counted or logged, to prove that they ran the right number of
// times.
TEST(GroupBox, LargeurDeBordureMinimale) {
    const struct {
        int rayon, bordure, demande, attendu;
    } cas[] = {
        {8, 1, 0, 3},    // 1 + round(2.4)
        {8, 1, 10, 10},  // the default is above the floor
        {5, 1, 0, 3},    // 1 + round(1.5): half to even gives 2
        {15, 2, 1, 6},   // 2 + round(4.5): half to even gives 4
    };
    for (const auto& c : cas) {
        TKXGroupBox boite;
        boite.SetRayonCourbure(c.rayon);
        boite.SetLargeurBordure(c.bordure);
        boite.SetBorderWidth(c.demande);
        EXPECT_EQ(boite.BorderWidth(), c.attendu) << c.rayon << " " << c.bordure << " " << c.demande;
        // The corrected width must also reach the layout, otherwise children could sit on the
        // rounded border although BorderWidth() reads right.
        EXPECT_EQ(boite.contentsMargins().left(), c.attendu);
    }
}

TEST(GroupBox, ActivationTransmiseAuxDescendants) {
    for (const bool gestion : {true, false}) {
        SCOPED_TRACE(gestion);
        QWidget fenetre;
        auto* boite = new TKXSkinGroupBox(&fenetre);
        boite->GestionActivation = gestion;
        auto* interieur = new QWidget(boite);
        // Two levels down, so passing the state to direct children alone would not be enough.
        auto* petit = new QWidget(interieur);
        int activations = 0;
        boite->SetSurActivation([&](QWidget*) { ++activations; });
        boite->SetEnabled(false);
        // isEnabled() would be false in both cases, because Qt disables children along with their
        // parent. This attribute is set just for a widget disabled in its own name.
        EXPECT_EQ(petit->testAttribute(Qt::WA_ForceDisabled), gestion)
            << "explicitly disabled, not only through its parent";
        boite->SetEnabled(true);
        EXPECT_TRUE(petit->isEnabled());
        // Switching off then on gives one call in all, and none when the box does not manage
        // activation.
        EXPECT_EQ(activations, gestion ? 1 : 0);
    }
}

TEST(GroupBox, DoubleClicSurLaCaseDuTitreBasculeUneFois) {
    QWidget fenetre;
    auto* boite = new TKXSkinCheckBoxGroupBox(&fenetre);
    boite->SetCaption(QStringLiteral("Options"));
    boite->resize(200, 100);
    int clics = 0;
    boite->SetOnCBClick([&](QObject*) { ++clics; });
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    const QPoint case_(5, boite->CheckBox()->height() / 2);
    // What a person's double click delivers: press, release, double click, release.
    QTest::mousePress(boite->CheckBox(), Qt::LeftButton, {}, case_);
    QTest::mouseRelease(boite->CheckBox(), Qt::LeftButton, {}, case_);
    // Built by hand to deliver a lone double-click event between the two releases. If it toggled
    // the box again, the count would be 2 and the box would end unchecked.
    QMouseEvent double_(QEvent::MouseButtonDblClick, case_, boite->CheckBox()->mapToGlobal(case_),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(boite->CheckBox(), &double_);
    QTest::mouseRelease(boite->CheckBox(), Qt::LeftButton, {}, case_);
    EXPECT_EQ(clics, 1) << "the double click's first click only";
    EXPECT_TRUE(boite->CBChecked());
    // The content starts below the caption line, never above the check box's box.
    EXPECT_GE(boite->contentsMargins().top(), boite->BorderWidth() + boite->CheckBox()->HauteurCase);
}

TEST(GroupBox, PanneauSkinEvenementsDeRedimensionnement) {
    TKXSkinPanel panneau;
    QStringList journal;
    panneau.OnPreResize = [&](QObject*) { journal << "avant"; };
    panneau.OnPostResize = [&](QObject*) { journal << "apres"; };
    panneau.show();
    // Showing the panel may already have resized it, so the log starts afresh here.
    journal.clear();
    panneau.resize(120, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, (QStringList{"avant", "apres"}));
    journal.clear();
    panneau.CommencerChargement();
    panneau.resize(150, 90);
    // Pending events are delivered before Loaded(), while the panel still counts as loading, so a
    // postponed notification would be caught too.
    QCoreApplication::processEvents();
    panneau.Loaded();
    EXPECT_TRUE(journal.isEmpty());
}

TEST(GroupBox, TitreAPuceSansElementDeSkin) {
    TKXSkinPuceTitre titre;
    titre.SetCaption(QStringLiteral("Titre"));
    titre.Color = 0xFFFFFF;
    // A height of 10 is below the automatic one, at least 8 + 3 = 11, so the painting further down
    // has something to correct.
    titre.resize(150, 10);
    EXPECT_EQ(titre.LargeurPuce(), 8);
    EXPECT_EQ(titre.HauteurPuce(), 8);
    const int ligne = QFontMetrics(titre.font()).boundingRect(QStringLiteral("W")).height();
    EXPECT_EQ(titre.HauteurAutomatique(), std::max(8, ligne) + 3);
    // Painting is what applies the automatic height, with no call from the test to resize the
    // title.
    titre.grab();
    EXPECT_EQ(titre.height(), std::max(8, ligne) + 3);
    // The grey disc: its centre is the grey set's $B3B3B3, its corner empty.
    const QImage disque = titre.GraphiquePuce();
    EXPECT_EQ(disque.size(), QSize(8, 8));
    EXPECT_EQ(disque.pixel(4, 4), 0xFFB3B3B3);
    EXPECT_EQ(qAlpha(disque.pixel(0, 0)), 0);
    // A 14-pixel text line gives 17.
    QFont police = titre.font();
    police.setPixelSize(12);
    titre.setFont(police);
    const int ligne12 = QFontMetrics(police).boundingRect(QStringLiteral("W")).height();
    EXPECT_EQ(titre.HauteurAutomatique(), std::max(8, ligne12) + 3);
}

TEST(GroupBox, PanneauArrondiSkinneDesLaPremierePeinture) {
    QWidget parent;
    TKXbsSkinData donnees;
    donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    auto* porteur = new TKXSkinPanelArrondi(&parent);
    porteur->SetKXSkinData(&donnees);
    // This inner panel receives no skin data of its own: the colours checked below have to come
    // from its parent's.
    auto* panneau = new TKXSkinPanelArrondi(porteur);
    panneau->resize(60, 40);
    // The panel was never shown, so this is its first painting, and the colours must be in place
    // once it is done.
    panneau->grab();
    EXPECT_EQ(panneau->Color, std::optional<TColor>(JeuCouleursPredefini(7).CouleurLight));
    EXPECT_EQ(panneau->GetCouleurBordure().GetCouleur(true), JeuCouleursPredefini(7).CouleurFoncee);
}

}  // namespace
}  // namespace orv
