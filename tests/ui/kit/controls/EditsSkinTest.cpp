// The skinned edits' own behaviour: the combo's list width, the numeric edit's separator and
// out-of-range warning, the edit's context menu.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "ui/kit/controls/EditsSkin.h"

namespace orv {
namespace {

// Runs the three skinned edits mostly without a visible window, calling their methods directly or
// sending them made-up keys and focus events. The list width is checked first as plain arithmetic
// on four inputs, then on a real combo whose items must lead to the same formula. The numeric edit
// is followed from the typed character to the corrected bound. The plain edit's menu is read as a
// list of captions and enabled states, once for an editable text and once for a read-only one.
TEST(EditsSkin, LargeurDeLaListeDeroulante) {
    struct Cas {
        int combo, item, ascenseur;
        bool debordement;
        int attendu;
    };
    const Cas cas[] = {
        {100, 150, 16, false, 170},  // item + 20
        {100, 150, 16, true, 186},   // plus the scroll bar when the items overflow
        {100, 400, 16, false, 300},  // at most three times the combo
        {200, 150, 16, true, 0},     // wide enough: the combo's own width
        {170, 150, 16, false, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TKXbsSkinComboBox::LargeurListe(c.combo, c.item, c.ascenseur, c.debordement), c.attendu)
            << c.combo << " " << c.item;
}

TEST(EditsSkin, LaListeOuverteSuitSonPlusLongItem) {
    QWidget fenetre;
    TKXbsSkinComboBox combo(&fenetre);
    EXPECT_EQ(combo.height(), 17);
    combo.resize(100, 17);
    combo.addItems({"a", QString(60, u'W')});
    fenetre.show();
    const int attendu = combo.LargeurListe();
    ASSERT_GT(attendu, 100);
    // Two items leave no scroll bar to add, so the width is the text's advance plus 20, capped at
    // 300, three times the 100-pixel combo.
    EXPECT_EQ(attendu,
              std::min(QFontMetrics(combo.view()->font()).horizontalAdvance(QString(60, u'W')) + 20, 300));
    combo.showPopup();
    EXPECT_GE(combo.view()->width(), attendu);
    combo.hidePopup();
    combo.ViderListe();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.LargeurListe(), 0);
}

TEST(EditsSkin, PointTapeDevientLaVirgule) {
    TKXbsSkinNumericEdit edit;
    edit.Decimaux = true;
    // Starts from an empty text, so the comparison does not depend on what a new edit shows.
    edit.clear();
    QTest::keyClicks(&edit, "3.5");
    EXPECT_EQ(edit.text(), "3,5");
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.text(), "3,5");
}

TEST(EditsSkin, HorsBornesPrevientUneFoisAvantLaCorrection) {
    QWidget fenetre;
    TKXbsSkinNumericEdit edit(&fenetre);
    QLineEdit autre(&fenetre);
    edit.MinValue = 1;
    edit.MaxValue = 10;
    QStringList vus;
    edit.OnAutoCorrectionMinMax = [&](QObject* s) {
        EXPECT_EQ(s, &edit);
        vus << edit.text();
    };
    fenetre.show();
    edit.setFocus();
    edit.setText("12");
    // Sent by hand, so the check runs even where the test window never becomes active.
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &sortie);
    // The handler read the text while it was still 12: the warning comes before the value is
    // brought down to 10.
    EXPECT_EQ(vus, QStringList{"12"});
    EXPECT_EQ(edit.Value(), 10);
    EXPECT_EQ(edit.text(), "10");
    QApplication::sendEvent(&edit, &sortie);  // in range now: nothing more
    EXPECT_EQ(vus.size(), 1);
}

TEST(EditsSkin, MenuContextuel) {
    QApplication::clipboard()->setText("presse-papier");
    TKXbsSkinEdit edit;
    edit.setText("abc");
    // One character of three: enough to cut or copy, and something is left for selecting all.
    edit.setSelection(0, 1);
    const auto etats = [&] {
        QStringList r;
        const auto menu = edit.MenuContextuel();
        // A separator's caption is itself "-" and takes no suffix, so it cannot be mistaken for a
        // disabled entry.
        for (const auto& i : menu->Items.Items)
            r << i->Caption + (i->EstSeparateur() ? "" : i->Enabled ? "+" : "-");
        return r;
    };
    EXPECT_EQ(etats(), (QStringList{"Annuler-", "-", "Couper+", "Copier+", "Coller+", "Supprimer+", "-",
                                    "Sélectionner tout+"}));
    // Read-only shuts off whatever would change the text, while the full selection leaves nothing
    // more to select: copying alone stays enabled.
    edit.setReadOnly(true);
    edit.selectAll();
    EXPECT_EQ(etats(), (QStringList{"Annuler-", "-", "Couper-", "Copier+", "Coller-", "Supprimer-", "-",
                                    "Sélectionner tout-"}));
}

}  // namespace
}  // namespace orv
