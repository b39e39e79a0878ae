// In-place inputs driven inside their own loop: keys, focus loss, a second input, the
// out-of-range message.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include "support/MessagesSimplesTemoin.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/lists/SaisiesEnPlace.h"

namespace orv {
namespace {

using Reponses = test::ReponsesAuxSaisiesEnPlace;

// An answer from the actions written over the edit's pointer.
Reponses::TReponseSaisie Par(std::function<void(QLineEdit*)> AAction) {
    // The action is moved into the returned closure, which therefore still holds it when the edit
    // shows up later, inside the input's loop.
    return [AAction = std::move(AAction)](QLineEdit& e) { AAction(&e); };
}

// Sends the focus loss straight to the edit, so the tests don't depend on which window really has
// the focus. sendEvent is synchronous: the edit has dealt with the event when this returns.
void PerdreFocus(QLineEdit* e) {
    QFocusEvent sortie(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(e, &sortie);
}

class SaisiesEnPlaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Parent.resize(200, 100);
        Parent.show();
    }
    QWidget Parent;
    QRect Cellule{10, 10, 80, 20};
};

TEST_F(SaisiesEnPlaceFixture, TextInputEndings) {
    // One ending of a text input. The action runs while SaisirTexte is still looping; resultat is
    // what that call then returns, and texte and touche are what its two output arguments hold
    // afterwards.
    struct Cas {
        const char* nom;
        QString depart;
        bool obligatoire;
        std::function<void(QLineEdit*)> action;
        bool resultat;
        QString texte;
        TypeToucheDeValidation touche;
    };
    const Cas cas[] = {
        {"Enter validates, caret at the start", "abc", false,
         [](QLineEdit* e) {
             QTest::keyClicks(e, "xy");
             QTest::keyClick(e, Qt::Key_Return);
         },
         true, "xyabc", tvRetour},
        {"Escape leaves the text", "abc", false,
         [](QLineEdit* e) {
             QTest::keyClicks(e, "xy");
             QTest::keyClick(e, Qt::Key_Escape);
         },
         false, "abc", tvAucune},
        {"required and empty: Enter ignored, leaving abandons", "", true,
         [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Return);
             // Still 0 after Enter: the input has not ended, so it is the focus loss below that
             // ends it.
             EXPECT_EQ(EtatSaisie, 0);
             PerdreFocus(e);
         },
         false, "", tvRetour},  // the key was the validation's, the final key stays
        {"leaving validates", "abc", false,
         [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_End);
             QTest::keyClicks(e, "d");
             PerdreFocus(e);
         },
         true, "abcd", tvAucune},
        {"ended from outside with its value", "abc", false,
         [](QLineEdit*) { EXPECT_TRUE(TerminerSaisieEnCours(false)); }, true, "abc", tvAucune},
    };
    for (const Cas& c : cas) {
        QString texte = c.depart;
        TypeToucheDeValidation touche = tvAucune;
        {
            // Must exist before the call, since SaisirTexte returns only once the input has ended.
            // The inner block destroys it before the next case, and an answer whose input never
            // showed fails there.
            Reponses r({Par(c.action)});
            EXPECT_EQ(SaisirTexte(&Parent, Cellule, 0, false, c.obligatoire, {}, true, touche, texte),
                      c.resultat)
                << c.nom;
        }
        EXPECT_EQ(texte, c.texte) << c.nom;
        EXPECT_EQ(touche, c.touche) << c.nom;
        // However the input ended, its control must be unregistered, or a later call to end the
        // running input would reach one that is over.
        EXPECT_EQ(ControleDynamiqueEnregistre(), nullptr) << c.nom;
    }
}

// The second input is started from inside the first one's loop. It returns false at once with its
// text untouched, and the first ends validated with what it held: "z" typed before "a" gives "za".
TEST_F(SaisiesEnPlaceFixture, AFacadeInputDuringAnotherEndsTheRunningOne) {
    QWidget facade(&Parent);
    facade.setGeometry(0, 50, 100, 20);
    // Starts at true so that the false checked at the end has to come from the nested call.
    bool second = true;
    Reponses r({Par([&](QLineEdit* e) {
        QTest::keyClicks(e, "z");
        QString autre = "inchangé";
        TypeToucheDeValidation t = tvAucune;
        second = SaisirTexteDansControle(&facade, 0, false, false, {}, t, autre);
        EXPECT_EQ(autre, "inchangé");
    })});
    QString texte = "a";
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(SaisirTexte(&Parent, Cellule, 0, false, false, {}, true, touche, texte));
    EXPECT_FALSE(second);
    EXPECT_EQ(texte, "za");
}

// With bounds 1 to 12, 13 is refused: the message is raised, SaisirEntier does not return, and its
// loop goes on to the second answer, where 7 is accepted.
TEST_F(SaisiesEnPlaceFixture, IntegerOutOfBoundsIsRefusedWithAMessageAndGoesOn) {
    test::MessagesSimplesTemoin messages;
    // The second answer once the input goes on after the refusal.
    Reponses r({Par([](QLineEdit* e) {
                    e->selectAll();
                    QTest::keyClicks(e, "13");
                    QTest::keyClick(e, Qt::Key_Return);
                }),
                Par([](QLineEdit* e) {
                    // The refused text comes back selected, so typing 7 replaces it instead of
                    // adding a digit to 13.
                    EXPECT_EQ(e->selectedText(), "13");
                    QTest::keyClicks(e, "7");
                    QTest::keyClick(e, Qt::Key_Return);
                })});
    int valeur = 3;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(SaisirEntier(&Parent, Cellule, false, 1, 12, false, false, {}, touche, valeur, false, {}));
    EXPECT_EQ(valeur, 7);
    // Comparing the whole list also proves that accepting 7 raised no second message.
    ASSERT_EQ(messages->Messages, QStringList{"Le nombre saisi doit être compris entre 1 et 12."});
    EXPECT_EQ(messages->Titres.value(0), "Saisie incorrecte");
    EXPECT_EQ(messages->Genres.value(0), 3);
    EXPECT_EQ(messages->Boutons.value(0), 8);
}

TEST_F(SaisiesEnPlaceFixture, PlaceholderValidatedUnchangedAbandons) {
    Reponses r({Par([](QLineEdit* e) {
        EXPECT_EQ(e->text(), "XXX");
        QTest::keyClick(e, Qt::Key_Return);
    })});
    int valeur = 5;
    TypeToucheDeValidation touche = tvAucune;
    // The true before the last argument makes the edit show XXX in place of the value 5. Enter on
    // that unchanged text returns false and keeps 5, yet the key is still reported as tvRetour.
    EXPECT_FALSE(SaisirEntier(&Parent, Cellule, false, 0, 0, false, false, {}, touche, valeur, true, {}));
    EXPECT_EQ(valeur, 5);
    EXPECT_EQ(touche, tvRetour);
}

TEST_F(SaisiesEnPlaceFixture, AnEmptyRectangleHidesTheEditUntilEndedFromOutside) {
    Reponses r({Par([](QLineEdit* e) {
        EXPECT_FALSE(e->isVisible());
        e->setText("42");
        // Here true validates: the call returns true with 42. TerminerSaisieEnCours takes the
        // opposite sense, where true abandons.
        ControleDynamiqueEnregistre()->Terminer(true);
    })});
    int valeur = 0;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(SaisirEntier(&Parent, QRect(), false, 0, 100, false, false, {}, touche, valeur, false, {}));
    EXPECT_EQ(valeur, 42);
}

TEST_F(SaisiesEnPlaceFixture, TimeInputGivesTheFractionOfADay) {
    Reponses r({Par([](QLineEdit* e) {
        e->setCursorPosition(0);
        // The start value is half past eight; a 1 typed at the front makes it 18:30, which is 18.5
        // hours, hence 18.5 / 24 of a day.
        QTest::keyClicks(e, "1");
        QTest::keyClick(e, Qt::Key_Tab);
    })});
    TDateTime heure = 8.5 / 24;
    QString texte;
    TypeToucheDeValidation touche = tvAucune;
    // Tab ends this input because the validation argument names it along with Enter; the key
    // handed back tells the caller which of them was used.
    EXPECT_TRUE(SaisirHeure(&Parent, Cellule, u':', false, false, ValidationParEntreeOuTabulation, touche,
                            heure, texte));
    EXPECT_DOUBLE_EQ(heure, 18.5 / 24);
    EXPECT_EQ(texte, "18:30");
    EXPECT_EQ(touche, tvTabulationAvant);
}

TEST_F(SaisiesEnPlaceFixture, AMalformedTimeIsRefusedWithAMessageAndGoesOn) {
    test::MessagesSimplesTemoin messages;
    Reponses r({Par([](QLineEdit* e) {
                    e->selectAll();
                    // 27 is past the last hour and 80 past the last minute, so the text cannot be
                    // read as a time and Enter must not end the input.
                    e->insert("27:80");  // as a paste would
                    QTest::keyClick(e, Qt::Key_Return);
                }),
                Par([](QLineEdit* e) {
                    EXPECT_TRUE(e->hasSelectedText());
                    e->setText("09:15");
                    QTest::keyClick(e, Qt::Key_Return);
                })});
    TDateTime heure = 8.5 / 24;
    QString texte;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(SaisirHeure(&Parent, Cellule, u':', false, false, {}, touche, heure, texte));
    EXPECT_EQ(texte, "09:15");
    // A single title in the list: 27:80 was refused once and 09:15 passed without a message.
    ASSERT_EQ(messages->Titres, QStringList{"Saisie incorrecte"});
    EXPECT_EQ(messages->Genres.value(0), 3);
}

}  // namespace
}  // namespace orv
