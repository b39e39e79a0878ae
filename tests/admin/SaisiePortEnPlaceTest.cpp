// The in-place port entry, driven by keys inside its loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>

#include "admin/entries/SaisiePort.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/lists/SaisiesEnPlace.h"

using namespace orv;

namespace {

// One row of the table: what the entry starts from, the keys it gets, and what must come out. The
// closing key also fixes the expected end code, so no field holds it.
struct CasSaisiePort {
    const char* Nom;
    QString Depart;
    bool ModeTexte;
    const char* Touches;  // typed over the selected start text
    bool Echap;           // ends with Escape instead of Enter
    bool Resultat;
    QString Texte;
    QString Affiche;  // the edit's text when the entry opens
    int Messages;
};

// Key presses as the keyboard gives them; this binary has no QtTest.
void TaperTouche(QWidget* AEdit, int ATouche, const QString& ATexte = {}) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QKeyEvent pression(QEvent::KeyPress, ATouche, Qt::NoModifier, ATexte);
    QApplication::sendEvent(AEdit, &pression);
}

void TaperTexte(QWidget* AEdit, const QString& ATexte) {
    // Qt's letter key codes are the upper-case characters while the text keeps its case: 'a' goes
    // out as Qt::Key_A with the text "a". Digits and blanks are unchanged by toUpper.
    for (QChar c : ATexte) TaperTouche(AEdit, c.toUpper().unicode(), QString(c));
}

bool JouerSaisiePort(const CasSaisiePort& c) {
    test::MessagesSimplesTemoin messages;
    QWidget parent;
    parent.resize(200, 40);
    parent.show();
    QString affiche;
    // Must exist before SaisirPortDansRect is called, since the keys have to arrive while that
    // call is still running.
    test::ReponsesAuxSaisiesEnPlace saisie({[&](QLineEdit& edit) {
        QLineEdit* e = &edit;
        affiche = e->text();
        // The suffix makes the comparison with Affiche fail, so a start text that is not fully
        // selected fails the case and shows in the trace.
        if (e->selectedText() != affiche) affiche += " (not selected)";
        TaperTexte(e, QString::fromUtf8(c.Touches));
        if (c.Echap)
            TaperTouche(e, Qt::Key_Escape);
        else
            TaperTouche(e, Qt::Key_Return, QStringLiteral("\r"));
    }});
    // Goes in as the start text and comes back as the result; after Escape it must still be the
    // start text.
    QString texte = c.Depart;
    TypeToucheDeValidation fin = tvAucune;
    const bool resultat =
        SaisirPortDansRect(texte, cProtocolePortTcp, &parent, QRect(0, 0, 120, 20), fin, c.ModeTexte);
    // A refused number still ends with tvRetour: typing 70000 over 50001 gives false, one message
    // and the text "70000", not a return to 50001. Only Escape leaves tvAucune.
    const bool bon = resultat == c.Resultat && texte == c.Texte && affiche == c.Affiche &&
                     messages->Messages.size() == c.Messages && fin == (c.Echap ? tvAucune : tvRetour);
    if (!bon)
        std::fprintf(stderr, "%s: %d \"%s\" shown \"%s\" %d messages\n", c.Nom, int(resultat),
                     qPrintable(texte), qPrintable(affiche), int(messages->Messages.size()));
    return bon;
}

}  // namespace

TEST(SaisiePort, InPlaceEntryInTextAndNumericForms) {
    const CasSaisiePort cas[] = {
        {"text form drops blanks", "ssh", true, " 50 00 0 ", false, true, "50000", "ssh", 0},
        {"numeric form starts at 49500", "ssh", false, "", false, true, "49500", "49500", 0},
        {"numeric form keeps its number", "50001", false, "", false, true, "50001", "50001", 0},
        {"a number above the ports is refused after typing", "50001", false, "70000", false, false, "70000",
         "50001", 1},
        {"escape changes nothing", "ssh", true, "abc", true, false, "ssh", "ssh", 0},
    };
    for (const CasSaisiePort& c : cas) EXPECT_TRUE(JouerSaisiePort(c)) << c.Nom;
}
