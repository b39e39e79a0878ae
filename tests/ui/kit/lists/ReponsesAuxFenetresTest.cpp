// The tests' answerers of windows and in-place inputs: what is left open past the bound fails
// the test with its name and is closed, so that the loop under test returns; an answer whose
// window never came fails too.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>

#include "support/ModalesEssai.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/lists/SaisiesEnPlace.h"

namespace orv {
namespace {

TEST(ReponsesAuxFenetres, AWindowLeftOpenFailsWithItsTitleAndIsClosed) {
    QDialog d;
    d.setWindowTitle(QStringLiteral("Oubliee"));
    EXPECT_NONFATAL_FAILURE(
        {
            test::ReponsesAuxModales r({[](QWidget*) {}}, 100);
            EXPECT_EQ(d.exec(), QDialog::Rejected);
        },
        "the window \"Oubliee\" was still open 100 ms after its answer");
    EXPECT_FALSE(d.isVisible());
}

TEST(ReponsesAuxFenetres, AnAnswerWhoseWindowNeverCameFails) {
    EXPECT_NONFATAL_FAILURE({ test::ReponsesAuxModales r({[](QWidget*) {}}); },
                            "1 window(s) or input(s) expected never showed");
}

TEST(ReponsesAuxFenetres, AWindowOfAnotherKindFailsAndIsClosed) {
    QDialog d;
    d.setWindowTitle(QStringLiteral("Autre"));
    bool repondu = false;
    EXPECT_NONFATAL_FAILURE(
        {
            test::ReponsesAux<QFileDialog> r({[&](QFileDialog&) { repondu = true; }});
            EXPECT_EQ(d.exec(), QDialog::Rejected);
        },
        "an unexpected modal window showed: \"Autre\"");
    EXPECT_FALSE(repondu);
}

TEST(ReponsesAuxFenetres, AnInPlaceInputLeftRunningFailsAndIsAbandoned) {
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    QString texte = QStringLiteral("a");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ReponsesAuxSaisiesEnPlace r({[](QLineEdit& e) { e.setText(QStringLiteral("x")); }}, 100);
            TypeToucheDeValidation touche = tvAucune;
            EXPECT_FALSE(
                SaisirTexte(&parent, QRect(10, 10, 80, 20), 0, false, false, {}, true, touche, texte));
        },
        "the in-place input \"x\" was still open 100 ms after its answer");
    EXPECT_EQ(texte, QStringLiteral("a"));
    EXPECT_EQ(ControleDynamiqueEnregistre(), nullptr);
}

}  // namespace
}  // namespace orv
