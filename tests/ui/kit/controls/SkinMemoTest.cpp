// The kit's memo: its outside scroll bar only when the text overflows, the wheel one line at
// a time, and the French context menu's items enabled as the memo's state allows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>

#include "ui/kit/controls/SkinMemo.h"

namespace orv {
namespace {

// The separator goes between lines and not after the last, so the text holds exactly ANombre
// lines. A trailing one would add an empty line and upset the overflow count.
QString Lignes(int ANombre) {
    QStringList lignes;
    for (int i = 0; i < ANombre; ++i) lignes << QStringLiteral("ligne %1").arg(i);
    return lignes.join(u'\n');
}

// The window is declared first because the memo and the bar take it as parent while they are
// initialised; as its children, they are also destroyed with it.
struct MemoAvecBarre {
    QWidget fenetre;
    TKXSkinMemo* memo = new TKXSkinMemo(&fenetre);
    TKXbsSkinScrollBar* barre = new TKXbsSkinScrollBar(&fenetre);
    MemoAvecBarre() {
        memo->setGeometry(0, 0, 200, 100);
        barre->setOrientation(Qt::Vertical);
        memo->SetVScrollBar(barre);
        fenetre.show();
        // A fatal assertion cannot be used in a constructor, so a window that fails to appear is
        // reported here and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    }
};

TEST(SkinMemo, BarreSeulementQuandLeTexteDeborde) {
    MemoAvecBarre m;
    // The count is read from the memo because it depends on the font and the height. With n lines
    // the text just fits; one more makes it overflow.
    const int n = m.memo->LignesVisibles();
    ASSERT_GT(n, 1);
    m.memo->setPlainText(Lignes(n));
    EXPECT_TRUE(m.barre->isHidden());
    EXPECT_EQ(m.barre->maximum(), 0);
    m.memo->setPlainText(Lignes(n + 1));
    EXPECT_FALSE(m.barre->isHidden());
    // Range and page both equal the line count here, unlike Qt's own scroll bars, whose maximum
    // leaves out the visible page.
    EXPECT_EQ(m.barre->maximum(), n + 1);
    EXPECT_EQ(m.barre->pageStep(), n + 1);
    // Hidden, the memo hides its bar.
    m.memo->hide();
    EXPECT_TRUE(m.barre->isHidden());
}

TEST(SkinMemo, LaMoletteDefileDUneLigne) {
    MemoAvecBarre m;
    m.memo->setPlainText(Lignes(50));
    QCoreApplication::processEvents();  // the text is laid out
    const QPoint centre = m.memo->rect().center();
    const struct { int delta, premiere; } cas[] = {{-120, 1}, {-120, 2}, {120, 1}};
    for (const auto& c : cas) {
        QWheelEvent roue(centre, m.memo->mapToGlobal(centre), {}, {0, c.delta}, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // A scroll area receives its wheel events through the viewport, so the event goes there
        // and not to the memo itself.
        QApplication::sendEvent(m.memo->viewport(), &roue);
        EXPECT_EQ(m.memo->PremiereLigneVisible(), c.premiere);
        EXPECT_EQ(m.barre->value(), c.premiere);
    }
}

TEST(SkinMemo, MenuContextuelSelonLEtat) {
    // With text on the clipboard, whether Coller is enabled depends on the read-only state alone.
    QApplication::clipboard()->setText(QStringLiteral("presse-papier"));
    const struct {
        const char* nom;
        bool lectureSeule, toutSelectionne;
        QList<bool> actifs;  // Annuler, Couper, Copier, Coller, Supprimer, Sélectionner tout
    } cas[] = {
        {"lecture seule", true, false, {false, false, false, false, false, true}},
        {"tout selectionne", false, true, {false, true, true, true, true, false}},
        {"lecture seule, tout", true, true, {false, false, true, false, false, false}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXSkinMemo memo;
        // setPlainText clears the undo history, which is why Annuler is disabled in all three
        // cases, even the editable one.
        memo.setPlainText(QStringLiteral("un texte\nsur deux lignes"));
        memo.setReadOnly(c.lectureSeule);
        if (c.toutSelectionne) memo.selectAll();
        TKXSkinPopupMenu& menu = memo.ConstruireMenuContextuel();
        QStringList legendes;
        QList<bool> actifs;
        for (const auto& item : menu.Items.Items) {
            legendes << item->Caption;
            // Separators count among the captions but not among the states, so the list lines up
            // with the six real entries of each case.
            if (!item->EstSeparateur()) actifs << item->Enabled;
        }
        EXPECT_EQ(legendes, (QStringList{"Annuler", "-", "Couper", "Copier", "Coller", "Supprimer", "-",
                                         "Sélectionner tout"}));
        EXPECT_EQ(actifs, c.actifs);
    }
}

}  // namespace
}  // namespace orv
