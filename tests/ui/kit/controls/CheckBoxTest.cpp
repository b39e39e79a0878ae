// The kit's check box and radio button: notification rules, the state cycle, radio groups,
// keys on release, automatic size and the painted box.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "support/Goldens.h"
#include "ui/kit/controls/CheckBox.h"

namespace orv {
namespace {

// Drives the check box and the radio button through their setters, simulated clicks and keys, and
// grabbed pictures. A CompteClics plays the part of the click handler: the closure from Evenement
// holds the counter's address, so the counter must still exist whenever the control fires. The
// tests compare the state a control ends in with the number of clicks counted, since some setters
// change the state silently. Windows are shown just where real focus matters; elsewhere, calls and
// painting work on controls that were never shown.
struct CompteClics {
    int n = 0;
    std::function<void(QObject*)> Evenement() {
        return [this](QObject*) { ++n; };
    }
};

TEST(CheckBox, NotificationSelonLeSetter) {
    const struct {
        const char* nom;
        TCheckBoxState depart;
        std::function<void(TKXCustomCBRB&)> action;
        TCheckBoxState attendu;
        int clics;
    } cas[] = {
        {"checked identique: rien", cbChecked, [](TKXCustomCBRB& c) { c.SetChecked(true); }, cbChecked, 0},
        {"checked sur grisee: change", cbGrayed, [](TKXCustomCBRB& c) { c.SetChecked(true); }, cbChecked, 1},
        {"unchecked sur grisee", cbGrayed, [](TKXCustomCBRB& c) { c.SetChecked(false); }, cbUnchecked, 1},
        {"state identique: notifie", cbChecked, [](TKXCustomCBRB& c) { c.SetState(cbChecked); }, cbChecked,
         1},
        {"sans clic", cbUnchecked, [](TKXCustomCBRB& c) { c.SetCheckedSansClic(true); }, cbChecked, 0},
        {"chargement", cbUnchecked,
         [](TKXCustomCBRB& c) {
             // Between CommencerChargement and Loaded the setters still act, the last one winning,
             // but none of them counts as a click.
             c.CommencerChargement();
             c.SetState(cbChecked);
             c.SetChecked(false);
             c.Loaded();
         },
         cbUnchecked, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXSkinCheckBox boite;
        boite.SetState(c.depart);
        CompteClics compte;
        // The handler goes in after the starting state: SetState notifies even for the state
        // already held, so an earlier handler would count the setup too.
        boite.OnClick = compte.Evenement();
        c.action(boite);
        EXPECT_EQ(boite.State(), c.attendu);
        EXPECT_EQ(boite.Checked(), c.attendu == cbChecked);
        EXPECT_EQ(compte.n, c.clics);
    }
}

TEST(CheckBox, CycleDesEtatsAuClic) {
    // Three clicks from unchecked close the cycle when grey is allowed; without grey the box just
    // alternates, so the third click leaves it checked.
    for (const bool grise : {false, true}) {
        SCOPED_TRACE(grise);
        TKXSkinCheckBox boite;
        boite.SetAllowGrayed(grise);
        QList<TCheckBoxState> etats;
        for (int i = 0; i < 3; ++i) {
            boite.Click();
            etats << boite.State();
        }
        if (grise)
            EXPECT_EQ(etats, (QList<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
        else
            EXPECT_EQ(etats, (QList<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));
        // Click on a disabled box must leave the state where the third click put it.
        boite.setEnabled(false);
        boite.Click();
        EXPECT_EQ(boite.State(), etats.last());
    }
}

TEST(CheckBox, RadioExclutSonGroupeDansLeMemeParent) {
    QWidget parent, autreParent;
    TKXSkinRadioButton a(&parent), b(&parent), autreGroupe(&parent), ailleurs(&autreParent);
    // Exclusion needs both the same parent and the same GroupeIndex. autreGroupe differs from a
    // and b by its index alone, and ailleurs by its parent alone.
    autreGroupe.GroupeIndex = 1;
    CompteClics clicsA;
    a.OnClick = clicsA.Evenement();
    for (TKXCustomRadioButton* r : {&a, &autreGroupe, &ailleurs}) r->SetChecked(true);
    // Checking b has to reach over to a, its one companion in the group, and uncheck it silently.
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_EQ(clicsA.n, 1);  // checked once; being unchecked fires nothing
    // The unchecked radio takes focus by click alone, while the checked one also accepts Tab, so
    // tabbing stops at the group's current choice.
    EXPECT_EQ(a.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(b.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(autreGroupe.Checked());
    EXPECT_TRUE(ailleurs.Checked());
    // A click on a checked radio leaves it checked.
    b.Click();
    EXPECT_TRUE(b.Checked());
}

TEST(CheckBox, EspaceEtEntreeAuRelachementSeulementPourLaCase) {
    QWidget fenetre;
    TKXSkinCheckBox boite(&fenetre);
    TKXSkinRadioButton radio(&fenetre);
    radio.move(0, 30);
    fenetre.show();
    // Setting the focus and sending keys below rely on a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    const struct { Qt::Key touche; } cas[] = {{Qt::Key_Space}, {Qt::Key_Return}};
    for (const auto& c : cas) {
        boite.setFocus();
        // The box is not reset between keys: Space checks it and Return unchecks it, hence the
        // comparison with the state before each press.
        const bool avant = boite.Checked();
        QTest::keyPress(&boite, c.touche);
        EXPECT_EQ(boite.Checked(), avant);  // nothing on the press
        QTest::keyRelease(&boite, c.touche);
        EXPECT_EQ(boite.Checked(), !avant);
        radio.setFocus();
        // Press and release together: a radio ignores both keys even when it has the focus.
        QTest::keyClick(&radio, c.touche);
        EXPECT_FALSE(radio.Checked());
    }
}

// Each row sends one key to a form holding two accelerators, G on the box and S on the radio. The
// key is taken with Alt or alone, but not with Ctrl, and not for a disabled or hidden control.
TEST(CheckBox, RaccourciDeLaLegende) {
    const struct {
        const char* nom;
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        bool actif, visible, pris;
    } cas[] = {
        {"lettre seule", Qt::Key_G, Qt::NoModifier, true, true, true},
        {"avec Alt", Qt::Key_G, Qt::AltModifier, true, true, true},
        {"autre lettre", Qt::Key_A, Qt::AltModifier, true, true, false},
        {"avec Ctrl", Qt::Key_G, Qt::ControlModifier, true, true, false},
        {"inactive", Qt::Key_G, Qt::AltModifier, false, true, false},
        {"cachee", Qt::Key_G, Qt::AltModifier, true, false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget fiche;
        TKXSkinCheckBox boite(&fiche);
        boite.SetCaption(QStringLiteral("&Garder les cours"));
        boite.setEnabled(c.actif);
        // The form itself is never shown, so isVisible() would be false in each row. The search
        // has to go by the box's own hidden flag for the first rows to pass.
        boite.setVisible(c.visible);
        TKXSkinRadioButton radio(&fiche);
        radio.SetCaption(QStringLiteral("&Semaine"));
        CompteClics compte;
        boite.OnClick = compte.Evenement();
        // The event is handed straight to ToucheDialogueFiche, so no control needs the focus. Its
        // result must agree with the effect: true when the box toggled and fired once, false when
        // nothing moved.
        QKeyEvent touche(QEvent::KeyPress, c.touche, c.modificateurs);
        EXPECT_EQ(TKXCustomCBRB::ToucheDialogueFiche(&fiche, &touche), c.pris);
        EXPECT_EQ(boite.Checked(), c.pris);
        EXPECT_EQ(compte.n, c.pris ? 1 : 0);
        EXPECT_FALSE(radio.Checked());
    }
    // A radio button's accelerator checks it.
    QWidget fiche;
    TKXSkinRadioButton radio(&fiche);
    radio.SetCaption(QStringLiteral("&Semaine"));
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(TKXCustomCBRB::ToucheDialogueFiche(&fiche, &s));
    EXPECT_TRUE(radio.Checked());
}

// With no caption the width is fixed, 13 for a box and 23 for a radio; a captioned box is its
// text's advance plus 25.
TEST(CheckBox, TailleAutomatique) {
    TKXSkinCheckBox vide;
    vide.SetCaption(QString());
    EXPECT_EQ(vide.width(), 13);
    TKXSkinRadioButton radioVide;
    radioVide.SetCaption(QString());
    EXPECT_EQ(radioVide.width(), 23);
    TKXSkinCheckBox texte;
    texte.SetCaption(QStringLiteral("Sauvegarder"));
    EXPECT_EQ(texte.width(),
              QFontMetrics(texte.font()).horizontalAdvance(QStringLiteral("Sauvegarder")) + 25);
    // Wrapped in its width, a long caption grows in height, not in width.
    TKXSkinCheckBox long_;
    // Automatic size stays off until the width of 120 and the wrapping are set; otherwise the
    // caption would choose the width itself and nothing would need to wrap.
    long_.SetAutoSize(false);
    long_.resize(120, 17);
    long_.SetWordWrap(true);
    long_.SetCaption(QStringLiteral("un libellé assez long pour tenir sur plusieurs lignes"));
    long_.SetAutoSize(true);
    EXPECT_LE(long_.width(), 120);
    EXPECT_GT(long_.height(), 2 * QFontMetrics(long_.font()).height());
    // In a layout, before anything is shown, the box keeps the size its caption asks for.
    QWidget rangee;
    auto* disposition = new QHBoxLayout(&rangee);
    // Created without a parent: adding it to the layout gives it to rangee, which then deletes it.
    auto* dansRangee = new TKXSkinCheckBox;
    dansRangee->SetCaption(QStringLiteral("Sauvegarder"));
    disposition->addWidget(dansRangee);
    rangee.adjustSize();
    EXPECT_EQ(dansRangee->size(), texte.size());
}

// The box's pixels over the kit's light grey: the outline, the inside and the mark.
QImage Peinte(TKXCustomCBRB& ABoite) {
    // Alters the box it is given: the caption is emptied, which brings an automatically sized box
    // down to its mark. The three colour channels are equal, so their order cannot affect the
    // expected pixels.
    ABoite.Color = 0xF2F2F2;
    ABoite.SetCaption(QString());
    return ABoite.grab().toImage();
}

TEST(CheckBox, CaseCocheeActiveEtInactive) {
    TKXSkinCheckBox boite;
    boite.SetCheckedSansClic(true);
    // Top row of the 11-pixel square, centred in the height of a W plus 6. It follows the font: a
    // W 9 pixels high gives (9 + 6 - 11) / 2 = 2.
    const int y0 = (QFontMetrics(boite.font()).boundingRect(QStringLiteral("W")).height() + 6 - 11) / 2;
    const struct {
        bool actif;
        QRgb cadre, interieur, coche;
    } cas[] = {
        {true, 0xFFB3B3B3, 0xFFFFFFFF, 0xFF737373},
        {false, 0xFFB3B3B3, 0xFFF2F2F2, 0xFFB3B3B3},  // no fill: the background shows
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.actif);
        boite.setEnabled(c.actif);
        const QImage image = Peinte(boite);
        // Column 0 lies outside the square, whose outline runs from column 1 to column 11.
        EXPECT_EQ(image.pixel(0, y0 + 5), 0xFFF2F2F2);
        EXPECT_EQ(image.pixel(1, y0 + 5), c.cadre);
        EXPECT_EQ(image.pixel(11, y0 + 5), c.cadre);
        EXPECT_EQ(image.pixel(5, y0), c.cadre);
        // The inside's top left corner and, in the last check, its bottom right one stay free of
        // the mark, whose pixels are sampled one step further in.
        EXPECT_EQ(image.pixel(2, y0 + 1), c.interieur);
        EXPECT_EQ(image.pixel(3, y0 + 2), c.coche);
        EXPECT_EQ(image.pixel(9, y0 + 8), c.coche);
        EXPECT_EQ(image.pixel(10, y0 + 9), c.interieur);
    }
}

// Compares the whole picture, accented caption included, where the pixel checks above empty the
// caption.
TEST(CheckBox, GoldenCaseCochee) {
    TKXSkinCheckBox boite;
    boite.SetCheckedSansClic(true);
    boite.Color = 0xF2F2F2;
    boite.SetCaption(QStringLiteral("Coché"));
    EXPECT_TRUE(test::ComparerAuGolden(boite.grab().toImage(), ORV_GOLDENS_DIR, "case-cochee"));
}

}  // namespace
}  // namespace orv
