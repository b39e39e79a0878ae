// The limited memo offscreen (lines, characters a line, pastes, the bars always shown) and
// the print exceptions' handling, the font guard and the controls set without their events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "exchange/screens/MemoScrollBars.h"
#include "exchange/screens/UtilitairesImpression.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/MenuSkin.h"

namespace orv {
namespace {

using test::MessagesSimplesTemoin;

TEST(MemoScrollBars, EnterOnTheLastAllowedLineSaysSoAndChangesNothing) {
    // Records the messages that the memo would show, so they can be counted and read; it has to
    // exist before the first key is sent.
    MessagesSimplesTemoin messages;
    TKXSkinMemoScrollBars m;
    m.resize(200, 120);
    m.Memo()->NombreMaxLignes = 3;
    m.Memo()->setPlainText(u"un\ndeux\ntrois"_qs);
    // The limit acts only from the last allowed line, so the caret must be on the third one before
    // Enter is pressed.
    m.Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(m.Memo(), Qt::Key_Return);
    EXPECT_EQ(m.Memo()->toPlainText(), u"un\ndeux\ntrois"_qs);
    EXPECT_EQ(messages->Messages, QStringList{u"3 lignes maximum."_qs});
    // On an earlier line the caret only goes to the next one.
    m.Memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(m.Memo(), Qt::Key_Return);
    // The block number counts from 0: the caret went from the first line to the second, and the
    // text did not gain a line.
    EXPECT_EQ(m.Memo()->textCursor().blockNumber(), 1);
    EXPECT_EQ(messages->Messages.size(), 1);
}

TEST(MemoScrollBars, PastesThatPassTheLineOrAreForbiddenInsertNothing) {
    MessagesSimplesTemoin messages;
    TKXSkinMemoScrollBars m;
    // The limit is inclusive: 11 characters are refused whole, not cut to 10, while exactly 10 go
    // in.
    m.Memo()->NombreMaxCaracteresParLigne = 10;
    QApplication::clipboard()->setText(u"12345678901"_qs);
    m.Memo()->paste();
    EXPECT_TRUE(m.Memo()->toPlainText().isEmpty());
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_TRUE(messages->Messages[0].startsWith(u"Collage impossible"_qs));
    QApplication::clipboard()->setText(u"1234567890"_qs);
    m.Memo()->paste();
    EXPECT_EQ(m.Memo()->toPlainText(), u"1234567890"_qs);
    QTest::keyClick(m.Memo(), Qt::Key_A);
    EXPECT_EQ(m.Memo()->toPlainText(), u"1234567890"_qs) << "a full line takes no more characters";

    m.Memo()->clear();
    m.Memo()->InterdireEvenementColler = true;
    QApplication::clipboard()->setText(u"abc"_qs);
    // The menu is a second way to paste besides paste() itself. Its item stays enabled when
    // pasting is forbidden, so the refusal has to happen when it is clicked.
    TKXSkinPopupMenu& menu = m.Memo()->ConstruireMenuContextuel();
    for (auto& item : menu.Items.Items)
        if (item->Caption == u"Coller") {
            EXPECT_TRUE(item->Enabled);
            item->OnClick();
        }
    EXPECT_TRUE(m.Memo()->toPlainText().isEmpty());
}

TEST(MemoScrollBars, BarsAlwaysShownAreDisabledUntilTheTextOverflows) {
    TKXSkinMemoScrollBars m;
    m.resize(200, 80);
    // A child widget reports itself visible only once its window is shown, so the check on the bar
    // needs this.
    m.show();
    m.SetScrollBarsTjsVisible(true);
    m.Memo()->setPlainText(u"court"_qs);
    EXPECT_TRUE(m.VScroll()->isVisible());
    EXPECT_FALSE(m.VScroll()->isEnabled());
    QStringList lignes;
    for (int i = 0; i < 40; ++i) lignes << QString::number(i);
    // 40 lines cannot fit in 80 pixels of height, which is what turns the bar on.
    RemplirMemoSansChangement(&m, lignes);
    EXPECT_TRUE(m.VScroll()->isEnabled());
    EXPECT_EQ(m.VScroll()->maximum(), 40);
}

TEST(UtilitairesImpression, PrintExceptionsAreHandledOnceAndOthersGoBack) {
    MessagesSimplesTemoin messages;
    // True means that the exception is dealt with. An error already reported and an interruption
    // are swallowed in silence; the two kinds below also show their message.
    EXPECT_TRUE(TExceptionImpression::Traiter(EExceptionImpressionErreur(u"déjà dit"_qs)));
    EXPECT_TRUE(TExceptionImpression::Traiter(EExceptionImpressionInterruption(u"arrêt"_qs)));
    EXPECT_TRUE(messages->Messages.isEmpty());
    EXPECT_TRUE(TExceptionImpression::Traiter(EExceptionImpressionAucuneDonnee()));
    EXPECT_TRUE(TExceptionImpression::Traiter(EExceptionImpressionAnnoncee(u"pour vous"_qs)));
    EXPECT_EQ(messages->Messages, (QStringList{u"Aucune donnée à imprimer !"_qs, u"pour vous"_qs}));
    EXPECT_FALSE(TExceptionImpression::Traiter(Exception(u"autre"_qs)));
    // A plain EExceptionImpression goes back to the caller like a foreign exception: only the
    // specific kinds above are handled.
    EXPECT_FALSE(TExceptionImpression::Traiter(EExceptionImpression(u"impression"_qs)));
}

TEST(UtilitairesImpression, FontGuardAndControlsSetWithoutTheirEvents) {
    QFont police(u"Arial"_qs, 9);
    {
        // The guard works through the font's address and restores it at the closing brace, so the
        // font must outlive it.
        TFontSauvegarde garde(&police);
        police.setPointSize(20);
        police.setBold(true);
        police.setItalic(true);
    }
    EXPECT_EQ(police.pointSize(), 9);
    EXPECT_FALSE(police.bold() || police.italic());

    TKXSkinCheckBox c;
    int clics = 0;
    c.OnClick = [&](QObject*) { ++clics; };
    // The handler is already in place, so the count of 0 at the end shows that neither checking
    // nor unchecking called it.
    CocherCaseSansClic(&c, true);
    EXPECT_TRUE(CaseEstCochee(&c));
    CocherCaseSansClic(&c, false);
    EXPECT_FALSE(CaseEstCochee(&c));
    EXPECT_EQ(clics, 0);
}

}  // namespace
}  // namespace orv
