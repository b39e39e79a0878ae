/*
 * Drives the mail profile dialog as a user would, then inspects its model. The list and the frame
 * beside it work on a local copy of the profiles: selecting a row fills the frame, while creating
 * a profile or validating saves the frame back. Each profile carries a status, and deleted
 * identifiers are listed apart, so a caller can tell what has changed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include "messaging/forms/FicheGestionProfilsMessagerie.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace orv;

namespace {

TEST(FicheGestionProfilsMessagerie, TheListEditsTheLocalCopyAndTheFrameFollowsTheSelection) {
    TypeProfilMessagerie lu{u"{a}"_qs, u"Rectorat"_qs, {}};
    lu.Parametres.NomServeur = u"smtp.rectorat.test"_qs;
    TFicheGestionProfilsMessagerie fiche;
    fiche.ChargerProfils({lu});
    fiche.show();
    EXPECT_FALSE(fiche.PanelServeur->isVisible());
    EXPECT_TRUE(fiche.LabelSelection->isVisible());
    // The frame stays hidden until a row is selected, with a label in its place.
    fiche.Selectionner(0);
    ASSERT_TRUE(fiche.PanelServeur->isVisible());
    EXPECT_EQ(fiche.EditSmtp->text(), u"smtp.rectorat.test"_qs);
    // This value is only in the frame for now. It reaches the profile when the creation below
    // leaves that row, and is checked there as 40000 milliseconds.
    fiche.RegletteTimeout->setValue(40);
    // The creation row is the last one; creating saves the frame into the profile left.
    fiche.EditerNom(1, u"Académie"_qs);
    // The new profile starts with an empty server and takes row 0, as Académie sorts before
    // Rectorat.
    EXPECT_EQ(fiche.EditSmtp->text(), QString());
    EXPECT_EQ(fiche.ListeProfils->currentIndex().row(), 0);  // name order
    fiche.EditSmtp->setText(u"smtp.academie.test"_qs);
    QCoreApplication::processEvents();
    const QImage image = fiche.grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"ProfilsMessagerie.png"_qs));
    // Validating saves the frame once more; the server typed for the new profile is not in the
    // model before that.
    fiche.BtnValiderClick();
    const auto& profils = fiche.Modele.Profils();
    ASSERT_EQ(profils.size(), 2u);
    EXPECT_EQ(profils[0].Profil.Nom, u"Académie"_qs);
    EXPECT_EQ(profils[0].Statut, TypeStatutModificationProfil::SMP_Cree);
    EXPECT_EQ(profils[0].Profil.Parametres.NomServeur, u"smtp.academie.test"_qs);
    EXPECT_EQ(profils[1].Statut, TypeStatutModificationProfil::SMP_Modifie);
    EXPECT_EQ(profils[1].Profil.Parametres.TimeOut, 40000u);
    // Deleting the selected row hides the frame and keeps the identifier to delete.
    fiche.Selectionner(1);
    fiche.SupprimerSelection();
    EXPECT_FALSE(fiche.PanelServeur->isVisible());
    EXPECT_EQ(fiche.Modele.ASupprimer(), QStringList{u"{a}"_qs});
    fiche.hide();
}

TEST(FicheGestionProfilsMessagerie, AWrongPortKeepsTheDialogOpenAndSaysWhy) {
    test::MessagesSimplesTemoin messages;
    TypeProfilMessagerie lu{u"{a}"_qs, u"Rectorat"_qs, {}};
    lu.Parametres.NomServeur = u"smtp.rectorat.test"_qs;
    TFicheGestionProfilsMessagerie fiche;
    fiche.ChargerProfils({lu});
    fiche.Selectionner(0);
    fiche.EditPortSmtp->setText(u"70000"_qs);
    // Cleared so that a result still at 0 proves the dialog was not accepted.
    fiche.setResult(0);
    fiche.BtnValiderClick();
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0],
              u"'70000' n'est pas un numéro de port valide : donnez un nombre de 1 à 65535."_qs);
    EXPECT_EQ(fiche.result(), 0);
    // The refused port must not reach the local copy, which keeps its former 25.
    EXPECT_EQ(fiche.Modele.Profils()[0].Profil.Parametres.PortIpServeur, 25);
    fiche.EditPortSmtp->setText(u"465"_qs);
    // The same dialog is validated again after the correction, so a refusal leaves it usable and
    // the new port is then saved.
    fiche.BtnValiderClick();
    EXPECT_EQ(fiche.result(), mrOk);
    EXPECT_EQ(fiche.Modele.Profils()[0].Profil.Parametres.PortIpServeur, 465);
}

}  // namespace
