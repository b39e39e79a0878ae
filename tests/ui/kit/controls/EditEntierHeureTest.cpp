// Integer and time edits: what typing may change, what is refused, and the placeholder.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include "ui/kit/controls/EditEntierHeure.h"

namespace orv {
namespace {

// Types into the integer and time edits with simulated keys, or writes their text directly, then
// reads back what they kept. The integer edit is checked on both its text and its value, because
// the two can differ while a text is incomplete or a placeholder is shown. The time edit always
// has to show a possible time, so a digit may be refused or may bring the hours back to 23.
TEST(EditEntier, TypingRespectsBoundsAndSign) {
    struct Cas {
        const char* nom;
        bool negatifs;
        // Both at 0 means no bounds, as in the rows that take a number of any length.
        int min, max;
        int valeurDepart;
        int caret;  // -1: the whole text selected first
        const char* touches;
        QString texte;
        int valeur;
    };
    // A key is judged by the text it would produce: with 1..12, "12" is accepted and the 3 that
    // would make 123 is dropped, leaving 12.
    const Cas cas[] = {
        {"third digit over 1..12", false, 1, 12, 0, -1, "123", "12", 12},
        {"no bounds, any length", false, 0, 0, 0, -1, "1234567", "1234567", 1234567},
        {"no minus without negatives", false, 0, 0, 0, -1, "-5", "5", 5},
        {"minus first with negatives", true, 0, 0, 0, -1, "-5", "-5", -5},
        {"minus never inside", true, 0, 0, 12, 1, "-", "12", 12},
        {"second minus", true, 0, 0, -3, 1, "-", "-3", -3},
        {"bounds from 0 refuse negatives", true, 0, 10, 0, -1, "-7", "7", 7},
        {"-5..10 keeps -5 to two characters", true, -5, 10, 0, -1, "-55", "-5", -5},
        {"-5..10 refuses 100", true, -5, 10, 0, -1, "100", "10", 10},
        {"letters refused", false, 0, 0, 4, 1, "a", "4", 4},
        {"0..59 two characters", false, 0, 59, 0, -1, "599", "59", 59},
    };
    for (const Cas& c : cas) {
        TKXEditEntier e;
        e.SetBornes(c.negatifs, c.min, c.max);
        e.SetValeur(c.valeurDepart);
        // With everything selected, the first accepted key replaces the starting text. When a
        // minus is refused, the 5 after it still does so, giving "5".
        if (c.caret < 0)
            e.selectAll();
        else
            e.setCursorPosition(c.caret);
        QTest::keyClicks(&e, c.touches);
        EXPECT_EQ(e.text(), c.texte) << c.nom;
        EXPECT_EQ(e.Valeur(), c.valeur) << c.nom;
    }
}

TEST(EditEntier, TextsThatFailArePutBackAndEveryChangeIsHeard) {
    TKXEditEntier e;
    int changements = 0;
    e.OnChange = [&] { ++changements; };
    e.SetValeur(7);  // the edit's own write
    EXPECT_EQ(changements, 0);
    // A refused text is replaced by the value's own, yet OnChange is still called once.
    e.setText("1-2");
    EXPECT_EQ(e.text(), "7");
    EXPECT_EQ(changements, 1);
    e.setText("-");  // valid but no number: the value stays
    EXPECT_EQ(e.Valeur(), 7);
    // Empty text is refused until VideAutorise is set; the 7 that returns is the value kept
    // through the lone minus. Once allowed, empty reads as 0.
    e.setText("");
    EXPECT_EQ(e.text(), "7");
    e.VideAutorise = true;
    e.setText("");
    EXPECT_EQ(e.Valeur(), 0);
    EXPECT_TRUE(e.EstVide());
}

TEST(EditEntier, PlaceholderSurvivesFocusLoss) {
    TKXEditEntier e;
    e.SetValeur(5);
    e.SetTexteVide("");
    EXPECT_EQ(e.text(), "XXX");
    // The placeholder hides no number: the 5 set before is gone and the value reads 0.
    EXPECT_EQ(e.Valeur(), 0);
    EXPECT_TRUE(e.AfficheTexteVide());
    // Sent directly, so the edit's focus-out handling runs without a window or real focus.
    QFocusEvent sortie(QEvent::FocusOut);
    QApplication::sendEvent(&e, &sortie);
    EXPECT_EQ(e.text(), "XXX");

    e.SetValeur(3);
    e.setText("03");
    QApplication::sendEvent(&e, &sortie);
    EXPECT_EQ(e.text(), "3");  // rewritten from the value
}

TEST(EditHeure, TypingKeepsAValidTime) {
    struct Cas {
        double heures;  // the starting time, in hours
        int caret;
        const char* touches;
        QString texte;
    };
    // A digit overwrites the one at the caret. Over 08:30, a 5 in first place would read 58, so
    // the hours become 23, while a 1 gives 18. An impossible minute, or an impossible hour typed
    // in second place, leaves the time as it was.
    const Cas cas[] = {
        {8.5, 0, "5", "23:30"},  // hours read 58: the 2 of 23
        {8.5, 0, "2", "23:30"},  // hours read 28
        {8.5, 0, "1", "18:30"},
        {8.0, 3, "7", "08:00"},  // minutes read 70
        {8.0, 3, "4", "08:40"},
        {8.0, 1, "9", "09:00"},
        {23.0, 1, "5", "23:00"},  // hours read 25 away from the first place
        // A click past the minutes: the digits typed take the time's places from the first.
        {8.5, 5, "2330", "23:30"},
    };
    for (const Cas& c : cas) {
        TKXEditHeure e;
        // SetHeure takes a fraction of a day, so 8.5 hours is passed as 8.5 / 24.
        e.SetHeure(c.heures / 24);
        ASSERT_EQ(e.displayText(), c.heures == 8.5 ? "08:30" : c.heures == 8 ? "08:00" : "23:00");
        e.setCursorPosition(c.caret);
        QTest::keyClicks(&e, c.touches);
        EXPECT_EQ(e.displayText(), c.texte) << c.touches << " at " << c.caret;
    }
}

TEST(EditHeure, ReadsBlanksAsZerosAndFollowsItsSeparator) {
    TKXEditHeure e;
    e.setText(" 7:05");
    EXPECT_DOUBLE_EQ(e.GetHeure(), (7 * 60 + 5) / 1440.0);
    EXPECT_EQ(e.displayText(), "07:05");
    e.SetSeparateur(u'h');
    e.SetHeure(14.25 / 24);
    EXPECT_EQ(e.displayText(), "14h15");
    // The h is escaped because Qt input masks read a bare h as a place for a hexadecimal digit.
    EXPECT_EQ(e.inputMask(), "09\\h99");
}

}  // namespace
}  // namespace orv
