/*
 * Runs one function over a table of memo texts to check how each mode shapes the result. The
 * function gives back a text and a flag saying that something was cut off.
 */
#include <gtest/gtest.h>

#include "model/values/TexteMemoMisEnForme.h"

using namespace orv;

TEST(TexteMemoMisEnForme, EachModeShapesTheMemo) {
    struct Cas {
        const char* Nom;
        QString Texte;
        int Mode;
        int Ligne;
        QString Attendu;
        bool Coupe;
    };
    const QString s = QStringLiteral(" / ");
    // In mode 1 a CR LF or LF CR pair counts as one break, so two pairs in a row give two
    // separators. Mode 2 stops at the first break and is the only one here to report a cut. Mode 3
    // counts lines from 0 and returns the whole text when the line does not exist.
    const Cas cas[] = {
        {"one line, CR LF", QStringLiteral("a\r\nb"), 1, 0, QStringLiteral("a / b"), false},
        {"one line, CR LF CR LF", QStringLiteral("a\r\n\r\nb"), 1, 0, QStringLiteral("a /  /  / b"), false},
        {"one line, LF CR then lone breaks", QStringLiteral("a\n\rb\nc\rd"), 1, 0,
         QStringLiteral("a / b / c / d"), false},
        {"one line, none", QStringLiteral("abc"), 1, 0, QStringLiteral("abc"), false},
        {"first line, LF only", QStringLiteral("un\ndeux\ntrois"), 2, 0, QStringLiteral("un"), true},
        {"first line, CR first", QStringLiteral("un\rdeux"), 2, 0, QStringLiteral("un"), true},
        {"first line, break first", QStringLiteral("\nsuite"), 2, 0, QString(), true},
        {"first line, no break", QStringLiteral("seule"), 2, 0, QStringLiteral("seule"), false},
        {"chosen line, mixed breaks", QStringLiteral("l0\r\nl1\rl2\nl3"), 3, 2, QStringLiteral("l2"), false},
        {"chosen line, empty line", QStringLiteral("l0\r\n\r\nl2"), 3, 1, QString(), false},
        {"chosen line, past the end", QStringLiteral("l0\nl1\nl2"), 3, 5, QStringLiteral("l0\nl1\nl2"),
         false},
        {"chosen line, after a final break", QStringLiteral("l0\nl1\n"), 3, 2, QStringLiteral("l0\nl1\n"),
         false},
        {"chosen line, negative", QStringLiteral("l0\nl1"), 3, -1, QStringLiteral("l0\nl1"), false},
        {"other mode", QStringLiteral("a\r\nb"), 0, 0, QStringLiteral("a\r\nb"), false},
    };
    for (const Cas& c : cas) {
        QString resultat = QStringLiteral("avant");
        // Both results start with a wrong value, so a call that failed to set one of them would be
        // noticed.
        bool coupe = !c.Coupe;
        TexteMemoMisEnForme(c.Texte, c.Mode, s, c.Ligne, resultat, coupe);
        EXPECT_EQ(resultat, c.Attendu) << c.Nom;
        EXPECT_EQ(coupe, c.Coupe) << c.Nom;
    }
}
