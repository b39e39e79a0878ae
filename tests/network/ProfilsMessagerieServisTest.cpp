/*
 * Checks the editing model for mail profiles against a service reached over the link from a data
 * server to a controller bench. The model loads the list, then creations, renamings, changes and
 * deletions stay in it as statuses until Valider sends the needed calls. The bench records the
 * calls it receives, which lets the tests check both their number and their order.
 */
#include <gtest/gtest.h>

#include "messaging/ProfilsMessagerie.h"
#include "network/services/Interlocuteurs.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ProfilsMessagerieEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// The data server edits the controller's profiles over its link, as the dialog does.
struct ProfilsMessagerie : ::testing::Test {
    void SetUp() override {
        // A fatal check here keeps the test body from running on a link that is not ready.
        ASSERT_TRUE(Banc.Pret());
        Service = ServiceProfilsMessagerie(
            Supports<IInterlocuteurComplet>(Banc.VersControleur)->GetListeProxiesDefaut());
        ASSERT_TRUE(Service);
    }
    // The profile calls the stand-in received, in order.
    QStringList Appels() const {
        // The bench records other calls too, so only those about profiles or reading the list are
        // kept; the order is unchanged.
        QStringList r;
        for (const QString& a : Banc.Controleur->Appels)
            if (a.contains(u"Profil"_qs) || a.startsWith(u"RecupererListe"_qs)) r << a;
        return r;
    }
    QString Fichier() const { return Banc.Dossier.filePath(u"profils_messagerie.json"_qs); }

    TBancServeurDonnees Banc;
    Ref<IServiceProfilsMessagerie> Service;
    QString message;
};

TEST_F(ProfilsMessagerie, ACreatedThenRenamedProfileIsAddedOnceUnderItsNewName) {
    TModeleGestionProfilsMessagerie m;
    m.ChargerProfils(Service->RecupererListe());
    EXPECT_TRUE(m.Profils().empty());
    int rang = m.Creer(u"Rectorat"_qs, message);
    ASSERT_EQ(rang, 0);
    TypeParametresSmtp s;
    s.NomServeur = u"smtp.rectorat.test"_qs;
    s.TimeOut = 30000;
    m.EnregistrerParametres(rang, s);
    ASSERT_TRUE(m.Renommer(rang, u"Académie"_qs, message));
    // Renaming a profile that is not yet sent keeps it marked as created. Valider then needs a
    // single addition under the final name and no modification.
    EXPECT_EQ(m.Profils()[0].Statut, TypeStatutModificationProfil::SMP_Cree);
    EXPECT_EQ(m.Valider(*Service), QString());
    // The one list reading is the initial load. The list must be read again only after this check,
    // or that call would be counted too.
    EXPECT_EQ(Appels(), (QStringList{u"RecupererListe"_qs, u"AjouterProfil Académie"_qs}));
    const TArrayProfilMessagerie lus = Service->RecupererListe();
    ASSERT_EQ(lus.size(), 1);
    EXPECT_EQ(lus[0].Parametres.NomServeur, u"smtp.rectorat.test"_qs);
    EXPECT_EQ(lus[0].Parametres.TimeOut, 30000u);
    // The test never set an identifier, so a filled one shows that it was assigned on the way to
    // being stored.
    EXPECT_FALSE(lus[0].Identifiant.isEmpty());
    EXPECT_EQ(LireFichierProfilsMessagerie(Fichier()).size(), 1);
}

TEST_F(ProfilsMessagerie, DeletionsGoFirstAndAFailedOneStopsOnlyTheDeletions) {
    TypeProfilMessagerie a, b;
    a.Nom = u"Lycée"_qs;
    b.Nom = u"Collège"_qs;
    Service->AjouterProfil(a);
    Service->AjouterProfil(b);
    TModeleGestionProfilsMessagerie m;
    m.ChargerProfils(Service->RecupererListe());
    ASSERT_EQ(m.Profils().size(), 2u);
    EXPECT_EQ(m.Profils()[0].Profil.Nom, u"Collège"_qs);  // name order
    // Kept now because the profile leaves the model's list when it is deleted, while the deletion
    // call names it by this identifier.
    const QString idCollege = m.Profils()[0].Profil.Identifiant;
    // Settings unchanged keep the profile as read; a new time-out marks it.
    TypeParametresSmtp s = m.Profils()[1].Profil.Parametres;
    m.EnregistrerParametres(1, s);
    EXPECT_EQ(m.Profils()[1].Statut, TypeStatutModificationProfil::SMP_NonModifie);
    s.TimeOut = 45000;
    m.EnregistrerParametres(1, s);
    EXPECT_EQ(m.Profils()[1].Statut, TypeStatutModificationProfil::SMP_Modifie);
    // A name in use is refused at once.
    EXPECT_EQ(m.Creer(u"lycée"_qs, message), -1);
    EXPECT_EQ(message, u"Un profil de messagerie existe déjà avec ce nom"_qs);
    // Deleted, then created again under the same name.
    m.Supprimer(0);
    // The new profile gets rank 0 again: the deleted one no longer takes a place, and Collège
    // sorts before Lycée.
    ASSERT_EQ(m.Creer(u"Collège"_qs, message), 0);
    // A profile created and deleted here never reaches the service.
    m.Supprimer(m.Creer(u"Éphémère"_qs, message));
    // Forgets the calls made while preparing, so that the list below holds only what Valider
    // sends.
    Banc.Controleur->Appels.clear();
    EXPECT_EQ(m.Valider(*Service), QString());
    // The old Collège is removed by identifier before its replacement is added, so the two never
    // stand side by side under one name. Lycée is sent as a modification because of its new
    // time-out.
    EXPECT_EQ(Appels(), (QStringList{u"SupprimerProfil "_qs + idCollege, u"AjouterProfil Collège"_qs,
                                     u"ModifierProfil "_qs + m.Profils()[1].Profil.Identifiant}));

    // A deletion the controller refuses: counted, and the creation still goes.
    TModeleGestionProfilsMessagerie n;
    // This profile is put straight into the model and was never added to the controller, which is
    // why its deletion is refused.
    TArrayProfilMessagerie fantome{TypeProfilMessagerie{u"{inconnu}"_qs, u"Fantôme"_qs, {}}};
    n.ChargerProfils(fantome);
    n.Supprimer(0);
    n.Creer(u"Nouveau"_qs, message);
    Banc.Controleur->Appels.clear();
    // The result starts with the number of failures, followed on a new line by the controller's
    // message; an empty text means full success.
    EXPECT_EQ(n.Valider(*Service), u"1 échec(s)\r\nProfil de messagerie {inconnu} inconnu"_qs);
    EXPECT_EQ(Appels(), (QStringList{u"SupprimerProfil {inconnu}"_qs, u"AjouterProfil Nouveau"_qs}));
}

}  // namespace
