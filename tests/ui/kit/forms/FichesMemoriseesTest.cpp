/*
 * Checks that a remembered form outlives being forgotten, and that one call closes the secondary
 * windows while sparing others. The first test follows pointer variables through creation,
 * forgetting and release; the second registers a main form, opens several windows beside it and
 * closes them. The main form is registered outside the test's own scope, so it is set before any
 * closing and reset to null before the local widget dies.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "ui/kit/forms/FichesMemorisees.h"

namespace orv {
namespace {

TEST(FichesMemorisees, AForgottenFormLivesUntilTheNextCreation) {
    QWidget* inconnue = nullptr;
    EXPECT_FALSE(OublierFiche(inconnue));
    QWidget* premiere = nullptr;
    CreerFicheMemorisee<QWidget>(premiere);
    ASSERT_NE(premiere, nullptr);
    const QPointer<QWidget> suivie(premiere);
    EXPECT_TRUE(OublierFiche(premiere));
    EXPECT_FALSE(OublierFiche(premiere));
    EXPECT_FALSE(MemoriserFicheALiberer(premiere));  // queued once
    EXPECT_TRUE(suivie);
    // Creating another form is what frees the queued one. The variable premiere is reset too, so a
    // forgotten form's variable has to stay alive until the release.
    QWidget* seconde = nullptr;
    CreerFicheMemorisee<QWidget>(seconde);
    EXPECT_FALSE(suivie);
    EXPECT_EQ(premiere, nullptr);
    EXPECT_TRUE(OublierFiche(seconde));
    LibererFichesMemorisees();
    EXPECT_EQ(seconde, nullptr);
    QWidget* vide = nullptr;
    EXPECT_FALSE(MemoriserFicheALiberer(vide));
}

TEST(FichesMemorisees, ClosingSecondaryWindows) {
    QWidget principale;
    principale.setObjectName("Principale");
    principale.show();
    DefinirFichePrincipale(&principale);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principale));
    EXPECT_FALSE(FermerFenetresSecondaires());

    QWidget secondaire;
    secondaire.show();
    // Never shown, yet it must still receive result 2, whereas the hidden plain widget cachee
    // keeps its 0.
    QDialog attente;
    attente.setObjectName("AttenteReponseServeur");
    attente.setResult(0);
    QWidget profil;
    profil.setObjectName("FicheProfile");
    profil.show();
    QWidget cachee;
    cachee.setProperty("ResultatModal", 0);
    EXPECT_TRUE(FermerFenetresSecondaires());
    EXPECT_FALSE(secondaire.isVisible());
    EXPECT_EQ(secondaire.property("ResultatModal").toInt(), 2);
    EXPECT_EQ(attente.result(), 2);
    EXPECT_FALSE(attente.isVisible());
    EXPECT_TRUE(profil.isVisible());
    EXPECT_EQ(cachee.property("ResultatModal").toInt(), 0);
    EXPECT_TRUE(principale.isVisible());

    // A window that is not a form gets Escape and a close request.
    QWindow fenetre;
    fenetre.resize(50, 50);
    fenetre.show();
    EXPECT_TRUE(FermerFenetresSecondaires());
    // Polls while running the event loop, since the window may go only once pending events are
    // handled.
    QTRY_VERIFY(!fenetre.isVisible());
    DefinirFichePrincipale(nullptr);
}

}  // namespace
}  // namespace orv
