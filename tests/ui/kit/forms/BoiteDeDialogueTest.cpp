// The dialog box: the modal result of each way of closing it, the content and least sizes,
// the button row's placement with and without skin, the frame class it accepts, the
// properties forms cannot change, its look.
#include <gtest/gtest.h>

#include <QTest>

#include "foundation/runtime/Exception.h"
#include "support/Goldens.h"
#include "support/ModalesEssai.h"
#include "ui/kit/forms/BoiteDeDialogue.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// Its 200 by 80 size is what the dialog must adopt as its client size.
class CadreContenu : public TKXFrame {
    ORV_CLASSE(CadreContenu, TKXFrame)

public:
    explicit CadreContenu(QWidget* AOwner = nullptr) : TKXFrame(AOwner) { resize(200, 80); }
};

// Derives from the custom base and not from TKXFrame, which is what makes the dialog refuse it.
class CadreEtranger : public TKXCustomFrame {
    ORV_CLASSE(CadreEtranger, TKXCustomFrame)

public:
    using TKXCustomFrame::TKXCustomFrame;
};

// Escape takes its result from the buttons present: No gives 7, Cancel 2, Fermer 1, and a box
// without buttons 1. A click returns the result of its own kind, which is 0 for Créer and
// Interrompre.
TEST(BoiteDeDialogue, ResultatsModaux) {
    const struct {
        const char* nom;
        TKXBDBoutons boutons;
        TKXBDBouton clic;  // KXBAucun: Escape
        int resultat;
    } cas[] = {
        {"oui non, echap", Boutons({KXBYes, KXBNo}), KXBAucun, 7},
        {"valider annuler, echap", Boutons({KXBOK, KXBCancel}), KXBAucun, 2},
        {"fermer, echap", Boutons({KXBFermer}), KXBAucun, 1},
        {"aucun bouton, echap", 0, KXBAucun, 1},
        {"oui non, oui", Boutons({KXBYes, KXBNo}), KXBYes, 6},
        {"creer", Boutons({KXBCreer, KXBCancel}), KXBCreer, 0},
        {"interrompre", Boutons({KXBInterrompre}), KXBInterrompre, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXCustomBoiteDeDialogue d(nullptr, c.boutons, "Question", nullptr, QImage(), nullptr);
        int clics = 0;
        if (c.clic != KXBAucun) d.SetOnBoutonClick(c.clic, [&](QWidget*) { ++clics; });
        // Prepared before ShowModal, which does not return until the box closes. The key or click
        // is therefore sent from within the modal loop.
        test::ActionSurModale action([&](QWidget* m) {
            if (c.clic == KXBAucun)
                QTest::keyClick(m, Qt::Key_Escape);
            else
                QTest::mouseClick(d.BoutonDialogue(c.clic), Qt::LeftButton);
        });
        EXPECT_EQ(d.ShowModal(), c.resultat);
        EXPECT_EQ(clics, c.clic != KXBAucun ? 1 : 0);
    }
}

TEST(BoiteDeDialogue, TaillesEtRangeeDeBoutons) {
    TKXCustomBoiteDeDialogue d(nullptr, Boutons({KXBYes, KXBNo}), "Question", nullptr, QImage(), nullptr);
    // Without a frame the content takes the default 300 by 100.
    EXPECT_EQ(d.ClientWidth(), 300);
    EXPECT_EQ(d.ClientHeight(), 100);
    EXPECT_EQ(d.PanelClient()->size(), QSize(300, 100));
    auto* oui = d.BoutonDialogue(KXBYes);
    auto* non = d.BoutonDialogue(KXBNo);
    // The least width follows the buttons' own widths, so a longer caption or one more button
    // raises it. The resize to 100 below is therefore held at this minimum.
    EXPECT_EQ(d.minimumWidth(), 1 + oui->width() + non->width() + 4 + 16);
    d.resize(100, d.height());
    EXPECT_EQ(d.width(), d.minimumWidth());
    d.resize(400, d.height());
    // Unskinned: right-aligned, Yes then No, 2 pixels apart.
    EXPECT_EQ(non->x() + non->width(), d.PanelBoutons()->width());
    EXPECT_EQ(oui->x() + oui->width() + 2, non->x());
    // QRect's bottom is the last row inside and height - 1 is the window's last row, so 12 rows
    // stay free under the buttons.
    EXPECT_EQ(d.PanelBoutons()->geometry().bottom(), d.height() - 1 - 12);
    EXPECT_EQ(d.PanelBoutons()->height(), 30);

    // Declared before the dialog that points to it, the skin is destroyed after it.
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    TKXSkinBoiteDeDialogue s(nullptr, Boutons({KXBYes, KXBNo}), "Question", nullptr, &skin);
    // Under a skin the two buttons touch, without the 2-pixel gap of the plain box.
    EXPECT_EQ(s.BoutonDialogue(KXBYes)->x() + s.BoutonDialogue(KXBYes)->width(),
              s.BoutonDialogue(KXBNo)->x());
    EXPECT_EQ(s.CouleurFond(), JeuCouleursPredefini(7).CouleurLight);
}

TEST(BoiteDeDialogue, CadreBoutonsInactifsEtProprietesFigees) {
    TKXCustomBoiteDeDialogue d;
    d.SetClassOfCadre(&ClasseCadre<CadreContenu>());
    ASSERT_TRUE(d.Cadre());
    // Frame classes are compared by address, so ClasseCadre must return the same object each time
    // for a given type.
    EXPECT_EQ(d.ClassOfCadre(), &ClasseCadre<CadreContenu>());
    EXPECT_EQ(d.ClientWidth(), 200);
    EXPECT_EQ(d.ClientHeight(), 80);
    // Any frame class outside the TKXFrame family raises EInvalidCast instead of being hosted.
    EXPECT_THROW(d.SetClassOfCadre(&ClasseCadre<CadreEtranger>()), EInvalidCast);
    // A null class removes the frame and brings back the default width of 300.
    d.SetClassOfCadre(nullptr);
    EXPECT_EQ(d.ClientWidth(), 300);

    EXPECT_FALSE(d.BoutonActif(KXBAucun));
    // KXBAucun stands for no button, so enabling it is ignored and it stays inactive.
    d.SetBoutonActif(KXBAucun, true);
    EXPECT_FALSE(d.BoutonActif(KXBAucun));
    EXPECT_TRUE(d.BoutonActif(KXBOK));
    // The set is fixed first, so that the OK button exists when its state is changed and read.
    d.SetBoutons(Boutons({KXBOK}));
    d.SetBoutonActif(KXBOK, false);
    EXPECT_FALSE(d.BoutonDialogue(KXBOK)->isEnabled());

    // The assignment has no effect: all four properties go on answering the same fixed text.
    d.SetColor("rouge");
    for (const QString& v : {d.Color(), d.BorderWidth(), d.BorderIcons(), d.BorderStyle()})
        EXPECT_EQ(v, QStringLiteral("Inutilisé"));
    // The search starts from a button and climbs its parents up to the dialog.
    EXPECT_EQ(BoiteDeDialogueParente(d.BoutonDialogue(KXBOK)), &d);
}

TEST(BoiteDeDialogue, ApparenceVioletteParDefaut) {
    TKXCustomBoiteDeDialogue d(nullptr, Boutons({KXBYes, KXBNo}), "Question", nullptr, QImage(), nullptr);
    d.show();
    const QImage image = d.grab().toImage();
    // Sampled pixels pin the violet colours separately from the reference image, so a wrong colour
    // is reported by its value.
    EXPECT_EQ(image.pixelColor(d.PanelClient()->geometry().center()), QColor(212, 184, 229));
    EXPECT_EQ(image.pixelColor(d.BarreDeTitre()->geometry().topLeft() + QPoint(150, 2)),
              QColor(141, 80, 179));
    EXPECT_EQ(d.BarreDeTitre()->geometry().topLeft(), QPoint(8, 8));
    EXPECT_EQ(d.BoutonDialogue(KXBYes)->Caption(), u"&Oui");
    EXPECT_EQ(d.BoutonDialogue(KXBNo)->Caption(), u"&Non");
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "dialogue-violet-oui-non"));
}

TEST(BoiteDeDialogue, FormeArrondieSkinnee) {
    // The skin must outlive the form that keeps its address, so it is declared first.
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    TKXSkinFormArrondie f;
    f.SetCaption(QStringLiteral("Utilisateurs"));
    f.SetAide(true);
    f.SetKXSkinData(&skin);
    f.show();
    EXPECT_TRUE(test::ComparerAuGolden(f.grab().toImage(), ORV_GOLDENS_DIR, "forme-arrondie-skinnee"));
}

}  // namespace
}  // namespace orv
