// The rules of the assignments screen over a small users base whose service calls apply at
// once: what an administrator sees, the drags and the deletions.
#include <gtest/gtest.h>

#include "BaseProfilsEssai.h"
#include "admin/users/ModeleAffectationUtilisateurs.h"

using namespace orv;
using namespace orv::test;

namespace {

// Chef administers the first planning; Alice and Bruno are assigned there, and so are the
// supervisor and the guest, whom the list never shows.
struct TAffectationsEssai : TBaseProfilsEssai {
    // The base and its numbers are ready here, as the parent's constructor has already run. The
    // order counts: the model needs its user to know which plannings to list, and the list has to
    // be filled before its row 0 can be selected.
    TAffectationsEssai() {
        b.Affecter(Chef, Planning, Administration);
        b.Affecter(Alice, Planning, Modification);
        b.Affecter(Bruno, Planning, Consultation);
        b.Affecter(Superviseur, Planning, Modification);
        b.Affecter(Invite, Planning, Consultation);
        m.SetUtilisateurCourant(Chef);
        m.Actualiser();
        m.SelectionnerPlannings({0});
    }
    // Finds the row showing a user, or -1 when the list does not show that user. Only user rows
    // are compared, because a heading's IdentElement identifies a profile and could have the same
    // value.
    int LigneDe(uint32_t AUtilisateur) const {
        const uint32_t ident = b.Ident(AUtilisateur);
        for (size_t i = 0; i < m.Lignes().size(); ++i)
            if (!m.EstEntete(int(i)) && m.Lignes()[i].IdentElement == ident) return int(i);
        return -1;
    }
    // The counterpart for headings: a profile's number is turned into its identifier and compared
    // with the heading rows alone.
    int Entete(uint32_t AGroupe) const {
        const uint32_t ident = b.Groupes().IdentParNumero(AGroupe);
        for (size_t i = 0; i < m.Lignes().size(); ++i)
            if (m.EstEntete(int(i)) && m.Lignes()[i].IdentElement == ident) return int(i);
        return -1;
    }
    TModeleAffectationUtilisateurs m;
};

}  // namespace

TEST(ModeleAffectationUtilisateurs, AUserWhoAdministersNoPlanningSeesNothing) {
    TAffectationsEssai e;
    // A second model over the same base. Alice is assigned to the planning, but in the
    // modification profile, which does not let her administer it.
    TModeleAffectationUtilisateurs m(e.Alice);
    m.Actualiser();
    // Her list has no row 0, so this selection must leave the title at its prompt.
    m.SelectionnerPlannings({0});
    EXPECT_TRUE(m.Plannings().empty());
    EXPECT_TRUE(m.Lignes().empty());
    EXPECT_EQ(m.TitrePlannings(), u" Sélectionnez un planning"_qs);
}

TEST(ModeleAffectationUtilisateurs, HeadingsThenTheirUsersWithoutTheSupervisorAndTheGuest) {
    TAffectationsEssai e;
    ASSERT_EQ(e.m.Plannings().size(), 1u);
    EXPECT_EQ(e.m.TitrePlannings(), u" Planning Planning A"_qs);
    int entetes = 0;
    for (size_t i = 0; i < e.m.Lignes().size(); ++i) entetes += e.m.EstEntete(int(i));
    // Each profile of the base has its heading, including those to which nobody is assigned in
    // this planning.
    EXPECT_EQ(entetes, e.b.Groupes().NombreArticles());
    // Five users are assigned, and the supervisor and the guest are left out, so 5 - 2 = 3 rows
    // remain.
    EXPECT_EQ(e.m.Lignes().size() - size_t(entetes), 3u);  // chef, alice, bruno
    EXPECT_EQ(e.LigneDe(e.Superviseur), -1);
    EXPECT_EQ(e.LigneDe(e.Invite), -1);
    // Each user right under its profile's heading block.
    const int alice = e.LigneDe(e.Alice);
    ASSERT_GT(alice, e.Entete(e.Modification));
    // No other heading may come between the profile's heading and Alice's row, or she would be
    // shown under the wrong profile.
    for (int i = e.Entete(e.Modification) + 1; i < alice; ++i) EXPECT_FALSE(e.m.EstEntete(i));
    // Users are indented by five spaces under their heading and the code is in capitals. The text
    // shown while dragging has no indent, and a heading has none to show.
    EXPECT_EQ(e.m.TexteCode(alice), u"     ALICE"_qs);
    EXPECT_EQ(e.m.TexteNom(alice), u"     alice"_qs);
    EXPECT_EQ(e.m.TexteFantome(alice), u"alice"_qs);
    EXPECT_EQ(e.m.TexteFantome(e.Entete(e.Modification)), QString());
    EXPECT_EQ(e.m.NomProfil(e.Entete(e.Modification)), u"Saisie"_qs);
    // A heading selected alone selects its profile.
    e.m.SelectionnerLignes({e.Entete(e.Consultation)});
    EXPECT_EQ(e.m.GroupeSelectionne(), e.Consultation);
    e.m.SelectionnerLignes({alice});
    // A user's row selects no profile, which reads as 0.
    EXPECT_EQ(e.m.GroupeSelectionne(), 0u);
    // Without a single planning selected, the right list is empty.
    e.m.SelectionnerPlannings({});
    EXPECT_TRUE(e.m.Lignes().empty());
    EXPECT_EQ(e.m.TitrePlannings(), u" Sélectionnez un planning"_qs);
}

TEST(ModeleAffectationUtilisateurs, DragsMoveAUserAndNothingElse) {
    struct Cas {
        const char* Nom;
        // The rows are found by functions and not written as numbers, because each case builds its
        // own fixture and the rows depend on its contents.
        int (*De)(const TAffectationsEssai&);
        int (*Vers)(const TAffectationsEssai&);
        bool Envoye;
        // Pointers to members, so that the user and the profile are read from the case's own
        // fixture when it runs.
        uint32_t TAffectationsEssai::*Utilisateur;
        uint32_t TAffectationsEssai::*Groupe;  // where the user ends
        const char16_t* Message;
    };
    using E = TAffectationsEssai;
    // A drag can be sent, ignored without a word, or refused with a message. Dropping on a user
    // counts as dropping on that user's profile: Alice dropped on Bruno ends in Consultation.
    // Bruno is refused by Administration because the fixture marks him as no potential
    // administrator.
    const Cas cas[] = {
        {"onto a heading", [](const E& e) { return e.LigneDe(e.Alice); },
         [](const E& e) { return e.Entete(e.Consultation); }, true, &E::Alice, &E::Consultation, u""},
        {"onto a user: that user's profile", [](const E& e) { return e.LigneDe(e.Alice); },
         [](const E& e) { return e.LigneDe(e.Bruno); }, true, &E::Alice, &E::Consultation, u""},
        {"onto its own profile", [](const E& e) { return e.LigneDe(e.Alice); },
         [](const E& e) { return e.Entete(e.Modification); }, false, &E::Alice, &E::Modification, u""},
        {"a heading", [](const E& e) { return e.Entete(e.Modification); },
         [](const E& e) { return e.Entete(e.Consultation); }, false, &E::Alice, &E::Modification, u""},
        {"onto Administration without being a potential administrator",
         [](const E& e) { return e.LigneDe(e.Bruno); }, [](const E& e) { return e.Entete(e.Administration); },
         false, &E::Bruno, &E::Consultation,
         u"Un utilisateur doit être désigné comme administrateur (cf liste des utilisateurs) pour appartenir "
         u"au "
         u"profil d'utilisation \"Administration\""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new base for each case, so that a move made by one does not change where the next one
        // starts.
        TAffectationsEssai e;
        const int affectations = e.b.Affectations().NombreArticles();
        QString message, titre;
        EXPECT_EQ(e.m.Glisser(c.De(e), c.Vers(e), message, titre), c.Envoye);
        EXPECT_EQ(e.GroupeAffecte(e.*c.Utilisateur, e.Planning), e.*c.Groupe);
        EXPECT_EQ(message, QString::fromUtf16(c.Message));
        // The title is checked only for a refusal that has a message; the silent cases must leave
        // the message empty.
        if (!message.isEmpty()) EXPECT_EQ(titre, u"Affectation impossible !"_qs);
        // A move changes the user's existing assignment: the count stays the same whether the drag
        // was sent or not.
        EXPECT_EQ(e.b.Affectations().NombreArticles(), affectations);
    }
}

TEST(ModeleAffectationUtilisateurs, DeletingARowRemovesOnlyThatAssignment) {
    TAffectationsEssai e;
    // A second assignment for the same user in another planning, which must outlive the deletion
    // made in the first one.
    e.b.Affecter(e.Alice, e.Autre, e.Modification);
    const int heading = e.Entete(e.Modification);
    EXPECT_FALSE(e.m.SuppressionPermise(heading));
    EXPECT_FALSE(e.m.Supprimer({heading}));
    // Counted after the extra assignment above, so that the expected difference is exactly 1.
    const int affectations = e.b.Affectations().NombreArticles();
    // Two rows at once: nothing.
    EXPECT_FALSE(e.m.Supprimer({e.LigneDe(e.Alice), e.LigneDe(e.Bruno)}));
    ASSERT_TRUE(e.m.SuppressionPermise(e.LigneDe(e.Alice)));
    // The row is looked up again at each use rather than kept from an earlier call.
    ASSERT_TRUE(e.m.Supprimer({e.LigneDe(e.Alice)}));
    EXPECT_EQ(e.b.Affectations().NombreArticles(), affectations - 1);
    EXPECT_EQ(e.GroupeAffecte(e.Alice, e.Planning), 0u);
    // Alice keeps her place in the other planning, and Bruno keeps his in this one.
    EXPECT_EQ(e.GroupeAffecte(e.Alice, e.Autre), e.Modification);
    EXPECT_EQ(e.GroupeAffecte(e.Bruno, e.Planning), e.Consultation);
    EXPECT_TRUE(e.b.Utilisateurs().ArticleExiste(e.Alice));
}

TEST(ModeleAffectationUtilisateurs, APlanningGoneSinceItsSelectionReadsAsNoneSelected) {
    TAffectationsEssai e;
    // The assignment's number is kept so that the same record can be deleted below.
    const uint32_t administrateur = e.b.Affecter(e.Chef, e.Autre, e.Administration);
    // The model does not know of the second planning until it is refreshed; only then does row 1
    // exist to be selected.
    e.m.Actualiser();
    ASSERT_EQ(e.m.Plannings().size(), 2u);
    e.m.SelectionnerPlannings({1});
    EXPECT_EQ(e.m.TitrePlannings(), u" Planning Planning B"_qs);
    EXPECT_FALSE(e.m.Lignes().empty());
    // No longer administered, then gone from the users base.
    e.b.Affectations().SupprimerArticle(administrateur);
    e.b.Profils().SupprimerArticle(e.Autre);
    // The refresh has to notice that the selected planning is gone. The selection becomes -1 and
    // does not slide to Planning A, which is still listed, so no later action can fall on a
    // planning nobody chose.
    e.m.Actualiser();
    EXPECT_EQ(e.m.Plannings().size(), 1u);
    EXPECT_EQ(e.m.LignePlanning(), -1);
    EXPECT_EQ(e.m.TitrePlannings(), u" Sélectionnez un planning"_qs);
    EXPECT_TRUE(e.m.Lignes().empty());
}
