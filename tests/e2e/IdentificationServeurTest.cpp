// The server's own login as a controller written from the rules sees it: the stand-in,
// deciding by its users base with no answer forced, hears the guest's pair with the
// supervisor as the extended login and the flag 0, and the server, let in, puts the
// demo planning in service. Each program is a process of its own on loopback.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "LancementServeur.h"

using namespace orv;
using namespace orv::test;

TEST(IdentificationServeur, TheControllerHearsTheGuestPairWithTheSupervisorBehindAndLetsTheServerIn) {
    // No forced answer: the stand-in decides by the users base alone.
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());

    // The server's link: its identification and the login granted on it, AutoriseModif
    // with LoginOk.
    QByteArray& controleur = run.SortieControleur;
    ASSERT_TRUE(AttendreSortieLancement(run.Controleur, controleur, "(by the users base)", false))
        << controleur.toStdString();
    const QRegularExpression identification(
        uR"(identification #(\d+) flag 0 login "INV" extended login "SPR"\n)"_qs);
    const QRegularExpressionMatch m = identification.match(QString::fromUtf8(controleur));
    ASSERT_TRUE(m.hasMatch()) << controleur.toStdString();
    EXPECT_TRUE(
        controleur.contains("login #" + m.captured(1).toUtf8() + " statut 0 result 0 (by the users base)"))
        << controleur.toStdString();
    EXPECT_FALSE(controleur.contains(run.Demo.MotDePasseSuperviseur.toUtf8())) << "no password is printed";

    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}
