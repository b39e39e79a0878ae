// The dialog of a new base from an old one, driven offscreen: its options and its date entry.
#include <gtest/gtest.h>

#include <QLabel>

#include "server/fenetre/NouvelleBaseAncienne.h"
#include "ui/kit/controls/Calendrier.h"
#include "ui/kit/controls/CheckBox.h"

using namespace orv;

// The controls are set from code and the model is read straight after, with no click on a
// validation button.
TEST(NouvelleBaseAncienne, TheDateBecomesTheNearestMondayAndUnplacingNeedsTheCoursesKept) {
    TFicheNouvelleBaseAncienne fiche(nullptr);
    EXPECT_TRUE(fiche.RBConserverCours->Checked());
    EXPECT_TRUE(fiche.CBDepositionnerCours->Checked());
    EXPECT_TRUE(fiche.CBDepositionnerCours->isEnabled());
    EXPECT_EQ(fiche.LabelSupprimer->text(),
              u"Les absences, les demandes de réservation, les jours fériés seront supprimés."_qs);

    // 4 September 2013 is a Wednesday, two days after one Monday and five before the next, so the
    // date goes back to the 2nd, in the field as well as in the model.
    fiche.Edit1erLundi->SetDate(EncodeDate(2013, 9, 4));
    EXPECT_EQ(fiche.Modele().Date(), EncodeDate(2013, 9, 2));
    EXPECT_EQ(fiche.Edit1erLundi->Date(), EncodeDate(2013, 9, 2));

    // Choosing deletion greys the unplacing box, and keeping the courses enables it again.
    fiche.RBSupprimerCours->SetChecked(true);
    EXPECT_FALSE(fiche.Modele().ConserverCours);
    EXPECT_FALSE(fiche.CBDepositionnerCours->isEnabled());
    fiche.RBConserverCours->SetChecked(true);
    EXPECT_TRUE(fiche.CBDepositionnerCours->isEnabled());
    fiche.CBDepositionnerCours->SetChecked(false);
    EXPECT_FALSE(fiche.Modele().Depositionner);
}
