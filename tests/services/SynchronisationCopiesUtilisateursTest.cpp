// The planning base's copies of users and groups brought in line with the users base
// when the served base is read.
#include <gtest/gtest.h>

#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "services/tables/SynchronisationCopiesUtilisateurs.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;

namespace {

// Holds the two bases that the synchronisation links: the users base, with its groups and
// assignments, and a planning base with the copies and the staff records.
struct SynchronisationCopiesUtilisateursTest : ::testing::Test {
    SynchronisationCopiesUtilisateursTest() {
        // The tests that put a user in a group do so for this profile, which is why it is
        // registered before each test starts.
        Profil = Utilisateurs.Profil(u"Demo"_qs, u"49500"_qs);
        Utilisateurs.Enregistrer(Profil);
    }
    // An original of 0 makes a copy not yet tied to a group, which the synchronisation has to
    // recognise by its name.
    uint32_t CopieGroupe(const QString& ANom, uint32_t AOriginal) {
        TypeCopieGroupeUtilisateur c;
        c.Nom = ANom;
        c.NoOriginal = AOriginal;
        return CopiesGroupes().AjouterArticle(c);
    }
    uint32_t Copie(const QString& ANom, uint32_t AOriginal, const QString& APrenom = {}) {
        TypeCopieUtilisateur c;
        c.Nom = ANom;
        c.Prenom = APrenom;
        c.NoOriginal = AOriginal;
        return Copies().AjouterArticle(c);
    }
    TypeCopieUtilisateur LireCopie(uint32_t n) {
        TypeCopieUtilisateur c;
        Copies().LireArticle(n, c);
        return c;
    }
    // The default version is recent enough for copies to be matched by name; a test passes an
    // older one to have them matched by login.
    void Synchroniser(const TypeVersion& AVersion = TypeVersion{10, 0}) {
        SynchroniserCopiesUtilisateurs(*Planning, *Utilisateurs.Base, AVersion);
    }
    TXiCopieUtilisateur& Copies() { return *Planning->ObjetRequis<TXiCopieUtilisateur>(); }
    TXiCopieGroupeUtilisateur& CopiesGroupes() { return *Planning->ObjetRequis<TXiCopieGroupeUtilisateur>(); }

    test::TBaseUtilisateursEssai Utilisateurs;
    uint32_t Profil = 0;
    // Declared last, so it is destroyed first: the planning is gone before the users base is.
    std::unique_ptr<TBaseXiOV> Planning{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
};

TEST_F(SynchronisationCopiesUtilisateursTest, TiesCopiesByNameMakesMissingOnesAndUntiesTheGone) {
    const uint32_t modification = Utilisateurs.Groupe(u"Planificateurs"_qs, GA_Modif);
    const uint32_t demo = Utilisateurs.Utilisateur(u"DEMO"_qs);
    const uint32_t nouveau = Utilisateurs.Utilisateur(u"NOUVEAU"_qs);
    // Only this user is assigned to a group. The other one stays without, to show that it gets a
    // copy but neither a group nor a staff record.
    const uint32_t affectationDemo = Utilisateurs.Affecter(demo, Profil, modification);
    // Three starting states: a group copy and a user copy that are not tied yet, and a copy tied
    // to 9999, a user that does not exist.
    const uint32_t copieModification = CopieGroupe(u"Planificateurs"_qs, 0);
    const uint32_t copieDemo = Copie(u"DEMO"_qs, 0);
    const uint32_t copieDisparu = Copie(u"DISPARU"_qs, 9999);
    // A staff record left over for a copy whose user is gone.
    TypePersonnel ancien;
    ancien.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    ancien.NoTableExterne = copieDisparu;
    Planning->ObjetRequis<TXiPersonnel>()->AjouterArticle(ancien);

    Synchroniser();
    EXPECT_EQ(CopiesGroupes().GetCopieDuGroupe(modification), copieModification);
    EXPECT_EQ(Copies().GetCopieDeUtilisateur(demo), copieDemo);
    // The user's copy points to the copy of the group, not to the original, so the groups must
    // have their copies before the users can be linked.
    EXPECT_EQ(LireCopie(copieDemo).NoCopieGroupe, copieModification);
    const uint32_t copieNouveau = Copies().GetCopieDeUtilisateur(nouveau);
    ASSERT_NE(copieNouveau, 0u);
    EXPECT_EQ(LireCopie(copieNouveau).Nom, u"NOUVEAU"_qs);
    EXPECT_EQ(LireCopie(copieNouveau).NoCopieGroupe, 0u);  // no group in the planning in service
    // The copy of a vanished user is untied but not deleted, so its row can still be read.
    EXPECT_EQ(LireCopie(copieDisparu).NoOriginal, 0u);

    // A staff record for the copy of a user working on the planning, none for the others.
    TXiPersonnel& personnels = *Planning->ObjetRequis<TXiPersonnel>();
    // A staff record is found by its kind together with the number of the copy, since that number
    // alone says nothing about the table it refers to.
    const uint32_t personnelDemo =
        personnels.ChercherParGenreEtNoTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, copieDemo);
    ASSERT_NE(personnelDemo, 0u);
    TypePersonnel p;
    personnels.LireArticle(personnelDemo, p);
    EXPECT_EQ(p.EspacePNet, TypeEspacePointNet::EPN_Secretariat);
    EXPECT_EQ(
        personnels.ChercherParGenreEtNoTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, copieNouveau),
        0u);
    EXPECT_EQ(
        personnels.ChercherParGenreEtNoTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, copieDisparu),
        0u);

    // The connected user now has a copy to own what it creates.
    Utilisateurs.Connecter(demo, Planning.get());
    EXPECT_EQ(Copies().NumeroCopieUtilisateurConnecte(), copieDemo);
    Utilisateurs.Deconnecter();  // the planning goes first

    // Again: nothing more is made.
    const size_t copies = Copies().ListeNumeros().size(), groupes = CopiesGroupes().ListeNumeros().size();
    Synchroniser();
    EXPECT_EQ(Copies().ListeNumeros().size(), copies);
    EXPECT_EQ(CopiesGroupes().ListeNumeros().size(), groupes);

    // Moved to another group between two runs: its copy follows into that group's copy.
    const uint32_t restreint = Utilisateurs.Groupe(u"Restreints"_qs, GA_ModifRestreinte);
    TypeAffectationUtilisateur a;
    // The existing assignment is changed rather than a second one added, so the user is in one
    // group only at the next run.
    Utilisateurs.Affectations().LireArticle(affectationDemo, a);
    a.NumeroGroupeUtilisateurs = restreint;
    Utilisateurs.Affectations().ModifierArticle(affectationDemo, &a);
    Synchroniser();
    const uint32_t copieRestreint = CopiesGroupes().GetCopieDuGroupe(restreint);
    ASSERT_NE(copieRestreint, 0u);
    // The move must keep the same copy of the user: a new one would leave behind whatever refers
    // to the old number.
    EXPECT_EQ(Copies().GetCopieDeUtilisateur(demo), copieDemo);
    EXPECT_EQ(LireCopie(copieDemo).NoCopieGroupe, copieRestreint);
}

TEST_F(SynchronisationCopiesUtilisateursTest, AConsultantsStaffRecordLosesItsWebSpace) {
    const uint32_t consultation = Utilisateurs.Groupe(u"Lecteurs"_qs, GA_Consult);
    const uint32_t lecteur = Utilisateurs.Utilisateur(u"LECTEUR"_qs);
    Utilisateurs.Affecter(lecteur, Profil, consultation);
    const uint32_t copie = Copie(u"LECTEUR"_qs, 0);
    TXiPersonnel& personnels = *Planning->ObjetRequis<TXiPersonnel>();
    TypePersonnel p;
    p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    p.NoTableExterne = copie;
    // Starts with a web space on purpose: a record that had none from the beginning would pass
    // without the synchronisation doing anything.
    p.EspacePNet = TypeEspacePointNet::EPN_Secretariat;
    const uint32_t n = personnels.AjouterArticle(p);

    Synchroniser();
    // The record itself must remain; only its web space is taken away. The read fills the same
    // variable again, so the check is on the stored value.
    ASSERT_TRUE(personnels.EssayerLireArticle(n, &p));
    EXPECT_EQ(p.EspacePNet, TypeEspacePointNet::EPN_Aucun);
}

TEST_F(SynchronisationCopiesUtilisateursTest, ABaseOlderThan8FindsItsCopiesByLogin) {
    const uint32_t demo = Utilisateurs.Utilisateur(u"DEMO"_qs);
    TypeUtilisateur u;
    Utilisateurs.Utilisateurs().LireArticle(demo, u);
    // The user's name no longer matches the copy, which still bears the login DEMO, so a search by
    // name would not find it.
    u.Nom = u"Martin"_qs;
    u.Prenom = u"Anne"_qs;
    Utilisateurs.Utilisateurs().ModifierArticle(demo, &u);
    const uint32_t ancienne = Copie(u"DEMO"_qs, 0);

    // With version 7.2 the copy is found by login, keeps its number and then takes over the user's
    // current name and first name.
    Synchroniser(TypeVersion{7, 2});
    EXPECT_EQ(Copies().GetCopieDeUtilisateur(demo), ancienne);
    EXPECT_EQ(LireCopie(ancienne).Nom, u"Martin"_qs);
    EXPECT_EQ(LireCopie(ancienne).Prenom, u"Anne"_qs);
}

}  // namespace
