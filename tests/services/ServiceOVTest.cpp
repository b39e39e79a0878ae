/*
 * Checks how the record being edited in a table's cursor is saved, either over its own article or
 * as a new one. A test places the cursor with Acceder, edits the record in the cursor's window,
 * then calls TServiceOV and reads the stored article back.
 */
#include <gtest/gtest.h>

#include "services/frame/ServiceOV.h"
#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// The cursor's window, edited as the services do.
TypeSalleTrans& FenetreSalles(TXiSalleTrans* ASalles) {
    // The window is untyped, so the cast holds only for the room table. Writing through the
    // reference changes the edited record, not the stored article.
    return *static_cast<TypeSalleTrans*>(ASalles->GestionCourant()->Fenetre());
}

TEST(ServiceOV, TheRecordUnderEditionIsWrittenBackToItsArticleThroughTheTable) {
    TPosteServicesEssai poste;
    TXiSalleTrans* salles = poste.BaseXi->Salles;
    const uint32_t salle = poste.AjouterSalle(1);
    ASSERT_TRUE(salles->GestionCourant()->Acceder(salle));
    FenetreSalles(salles).Code = 8;
    TServiceOV::EnregistrerCourant(salles);
    EXPECT_EQ(poste.Salle(salle).Code, 8);
    EXPECT_EQ(salles->GestionCourant()->NumeroArticleCourant(), salle);

    // A write the table refuses is swallowed: the stored article stays.
    ASSERT_TRUE(salles->GestionCourant()->Acceder(salle));
    FenetreSalles(salles).Ident = 777;  // an ident may not change
    EXPECT_NO_THROW(TServiceOV::EnregistrerCourant(salles));
    EXPECT_EQ(poste.Salle(salle).Ident, salles->IdentParNumero(salle));
    EXPECT_EQ(poste.Salle(salle).Code, 8);
}

TEST(ServiceOV, TheRecordUnderEditionBecomesANewArticleOnWhichTheCursorStands) {
    TPosteServicesEssai poste;
    TXiSalleTrans* salles = poste.BaseXi->Salles;
    const uint32_t salle = poste.AjouterSalle(1);
    ASSERT_TRUE(salles->GestionCourant()->Acceder(salle));
    FenetreSalles(salles).Code = 2;
    TServiceOV::EnregistrerCourantCommeNouveau(salles);
    const uint32_t nouvelle = salles->GestionCourant()->NumeroArticleCourant();
    ASSERT_NE(nouvelle, 0u);
    // The new article takes the edited code 2, while the one it was copied from keeps 1.
    ASSERT_NE(nouvelle, salle);
    EXPECT_EQ(poste.Salle(nouvelle).Code, 2);
    EXPECT_EQ(poste.Salle(salle).Code, 1);
}

}  // namespace
