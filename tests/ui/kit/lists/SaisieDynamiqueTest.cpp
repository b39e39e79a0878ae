// Ending a running in-place input from anywhere: nothing registered, abandoned, validated.
#include <gtest/gtest.h>

#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {
namespace {

// Terminer is empty, so these checks see only what TerminerSaisieEnCours itself returns and writes
// into EtatSaisie.
class ControleSaisieFactice : public IControleDynamiqueSaisie {
public:
    bool actif = true;
    void Terminer(bool) override {}
    bool EstActif() override { return actif; }
};

TEST(SaisieDynamique, TerminerSaisieEnCoursSelonLEtatDeLaSaisie) {
    EtatSaisie = 0;
    EXPECT_FALSE(TerminerSaisieEnCours(true));  // nothing registered
    EXPECT_EQ(EtatSaisie, 0);

    ControleSaisieFactice controle;
    EnregistrerControleDynamique(&controle);
    // Registered but inactive counts as no input: the call returns false and leaves the state at
    // 0.
    controle.actif = false;
    EXPECT_FALSE(TerminerSaisieEnCours(false));
    EXPECT_EQ(EtatSaisie, 0);

    controle.actif = true;
    EXPECT_TRUE(TerminerSaisieEnCours(true));
    EXPECT_EQ(EtatSaisie, cSaisieTerminee | cSaisieAbandonnee);
    // Cleared between the two calls, or the abandoned flag of the first could remain in the state
    // compared after the second.
    EtatSaisie = 0;
    EXPECT_TRUE(TerminerSaisieEnCours(false));
    EXPECT_EQ(EtatSaisie, cSaisieTerminee | cSaisieValidee | cSaisieExterieure);

    // The replaceable test decides alone.
    EtatSaisie = 0;
    // The control is still registered and active, so the refusal can come only from this function.
    DefinirSaisieEnCours([] { return false; });
    EXPECT_FALSE(TerminerSaisieEnCours(true));
    DefinirSaisieEnCours(nullptr);
    // The control is a local of this test and must not stay registered once it is destroyed.
    EnregistrerControleDynamique(nullptr);
    EXPECT_FALSE(SaisieEnCours());
    EtatSaisie = 0;
}

}  // namespace
}  // namespace orv
