// The window's "Gérer les profils de messagerie" as the program installs it, over the
// main-window model in service against the controller's stand-in: the dialog lists the
// controller's profiles, one is added and one removed, and the stand-in receives exactly
// those calls over its link.
#include <gtest/gtest.h>

#include <QApplication>

#include "e2e/FenetreServie.h"
#include "messaging/forms/FicheGestionProfilsMessagerie.h"
#include "peers/BancModeleServeur.h"
#include "peers/controller/ProfilsMessagerieEssai.h"
#include "server/CommandesServeurPrincipal.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace orv;
using namespace orv::test;

TEST(ProfilsMessagerieServis, TheWindowsCommandEditsTheControllersProfilesOverItsLink) {
    TFenetreServie servie;
    ASSERT_NO_FATAL_FAILURE(servie.Demarrer());
    TBancModeleServeur& b = servie.Banc;
    MessagesSimplesTemoin& messages = *servie.Messages;
    TCommandesServeurPrincipal* commandes = servie.Commandes;
    const Ref<IServiceProfilsMessagerie> service = ServiceProfilsMessagerie();
    ASSERT_TRUE(service) << "the controller's link brings the profiles service";
    TypeProfilMessagerie ancien;
    ancien.Nom = u"Ancien relais"_qs;
    service->AjouterProfil(ancien);
    const QString fichier = b.Dossier.filePath(u"profils_messagerie.json"_qs);
    const QString idAncien = LireFichierProfilsMessagerie(fichier).value(0).Identifiant;
    ASSERT_FALSE(idAncien.isEmpty());
    ASSERT_TRUE(commandes->Etat(TypeCommandeServeur::GererProfilsMessagerie).Actif);

    b.Controleur->Appels.clear();
    bool vue = false;
    // The list is read over the link before the dialog shows, which turns the loop: answered
    // once the dialog itself shows.
    test::ReponsesAuxFenetresDe<TFicheGestionProfilsMessagerie> personne(
        {[&](TFicheGestionProfilsMessagerie& modale) {
            TFicheGestionProfilsMessagerie* fiche = &modale;
            vue = true;
            ASSERT_EQ(fiche->Modele.Profils().size(), 1u);
            EXPECT_EQ(fiche->Modele.Profils()[0].Profil.Nom, u"Ancien relais"_qs);
            fiche->EditerNom(1, u"Académie"_qs);
            fiche->EditSmtp->setText(u"smtp.academie.test"_qs);
            fiche->Selectionner(1);  // "Ancien relais", after "Académie"
            fiche->SupprimerSelection();
            fiche->BtnValiderClick();
        }});
    commandes->Executer(TypeCommandeServeur::GererProfilsMessagerie);
    ASSERT_TRUE(vue) << messages->Messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u'\n').toStdString();
    QStringList appels;
    for (const QString& a : b.Controleur->Appels)
        if (a.contains(u"Profil"_qs) || a.startsWith(u"RecupererListe"_qs)) appels << a;
    EXPECT_EQ(appels, (QStringList{u"RecupererListe"_qs, u"SupprimerProfil "_qs + idAncien,
                                   u"AjouterProfil Académie"_qs}));
    const TArrayProfilMessagerie restants = LireFichierProfilsMessagerie(fichier);
    ASSERT_EQ(restants.size(), 1);
    EXPECT_EQ(restants[0].Nom, u"Académie"_qs);
    EXPECT_EQ(restants[0].Parametres.NomServeur, u"smtp.academie.test"_qs);
}
