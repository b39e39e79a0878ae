/*
 * Checks how a user-activity controller picks its delay, moves its deadline on input and reports
 * its expiry. The fixture provides a Qt application, a temporary settings folder and a plain
 * object to which synthetic key and mouse events are sent. Tests change the delay between events,
 * so the time left reveals whether an event postponed the deadline. The expiry test runs on a
 * virtual clock instead of real waiting.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "ui/activity/ControleurActivite.h"

using namespace orv;

namespace {

class TControleurTest : public TControleurActiviteUtilisateur {
public:
    using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;
    int echeances = 0;
    bool actif = true;

protected:
    // Counts expiries, so a test can tell one notice from several.
    void DelaiEcoule() override { ++echeances; }
    bool EstApplicationActive() const override { return actif; }
};

class ControleurActivite : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            // Static because Qt keeps references to argc and argv for as long as the application
            // lives.
            static int argc = 1;
            static char nom[] = "test";
            static char* argv[] = {nom, nullptr};
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    void TearDown() override { app.reset(); }

    Ref<TPersistanceParametresApplicatif> Persistance() {
        return Ref<TPersistanceParametresApplicatif>(
            Creer<TPersistanceParametresApplicatif>(dossier.path() + "/r.xcfg"));
    }
    Ref<TControleurTest> Controleur(Ref<IPersistanceParametresApplicatif> p, int delai) {
        return Ref<TControleurTest>(Creer<TControleurTest>(std::move(p), delai));
    }
    // sendEvent delivers synchronously, so the deadline can be read right after.
    void Envoyer(QEvent* e) { QCoreApplication::sendEvent(&cible, e); }
    void Touche() {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        Envoyer(&e);
    }
    void Souris(int x, int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        Envoyer(&e);
    }
    // Seconds from now to the controller's deadline.
    static double Reste(TControleurTest& c) { return (c.Echeance() - Now()) * 86400.0; }

    std::unique_ptr<QGuiApplication> app;
    QObject cible;
    QTemporaryDir dossier;
};

}  // namespace

TEST_F(ControleurActivite, DelayComesFromTheSettingsThenTheArgumentThenTheDefault) {
    EXPECT_EQ(Controleur(nullptr, 0)->GetDelai(), 180);
    EXPECT_EQ(Controleur(nullptr, 30)->GetDelai(), 30);
    EXPECT_EQ(Controleur(Persistance(), 0)->GetDelai(), 180);  // nothing saved yet
    Controleur(Persistance(), 0)->SetDelai(600);
    // A fresh controller and a fresh persistence on the same path find 600, which wins over the
    // argument 30.
    EXPECT_EQ(Controleur(Persistance(), 30)->GetDelai(), 600);
    EXPECT_FALSE(Controleur(Persistance(), 30)->EstActif());
}

TEST_F(ControleurActivite, KeysAndNewMousePositionsPostponeTheDeadlineButTremblingInPlaceDoesNot) {
    auto c = Controleur(nullptr, 100);
    Touche();  // not watching yet
    c->Activer();
    ASSERT_TRUE(c->EstActif());
    EXPECT_NEAR(Reste(*c), 100, 2);

    c->SetDelai(1000);  // takes effect at the next activity
    Souris(10, 20);
    EXPECT_NEAR(Reste(*c), 1000, 2);
    c->SetDelai(2000);
    Souris(10, 20);
    Souris(10, 20);
    EXPECT_NEAR(Reste(*c), 1000, 2);
    Touche();
    EXPECT_NEAR(Reste(*c), 2000, 2);

    c->SetDelai(3000);
    c->actif = false;  // another program has the focus
    Souris(30, 40);
    EXPECT_NEAR(Reste(*c), 2000, 2);
    c->actif = true;
    // Same position as the ignored move, yet it counts: a move made while inactive must not be
    // remembered as the last position.
    Souris(30, 40);
    EXPECT_NEAR(Reste(*c), 3000, 2);

    c->Desactiver();
    EXPECT_FALSE(c->EstActif());
    c->SetDelai(10);
    Touche();
    // Had the key counted after Desactiver, about 10 seconds would remain.
    EXPECT_NEAR(Reste(*c), 3000, 2);
    c->SetDelai(0);
    c->Activer();  // a delay of 0 switches it off
    EXPECT_FALSE(c->EstActif());
}

TEST_F(ControleurActivite, DelayPassedWithoutActivityIsToldOnceAndStopsTheWatch) {
    TMinuteriesVirtuelles horloge;
    auto c = Ref<TControleurTest>(Creer<TControleurTest>(nullptr, 1, &horloge));
    c->Activer();
    // One millisecond short of the 1 second delay.
    horloge.Avancer(999);
    EXPECT_EQ(c->echeances, 0);
    // Several delays' worth of time, yet a single notice is expected.
    horloge.Avancer(5000);
    EXPECT_EQ(c->echeances, 1);
    EXPECT_FALSE(c->EstActif());
    Touche();
    EXPECT_FALSE(c->EstActif());
}
