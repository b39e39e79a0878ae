// The treatments that change the users base through its services: one call each,
// failures answered false, and the two cases that make no call at all.
#include <gtest/gtest.h>

#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

// Holds a users base with one planning, one user and two groups, and offers two fake services that
// keep a journal of their calls.
struct TraitementsBaseUtilisateursEssai {
    TraitementsBaseUtilisateursEssai() {
        Profil = Base.Profil(QStringLiteral("P"), QStringLiteral("49500"));
        Utilisateur = Base.Utilisateur(QStringLiteral("ALICE"));
        GroupeA = Base.Groupe(QStringLiteral("A"), GA_Modif);
        GroupeB = Base.Groupe(QStringLiteral("B"), GA_Consult);
        // The treatments are free functions that receive no base, so it has to be registered for
        // them to find it.
        Base.Enregistrer(Profil);
        Affectations =
            Ref<TServiceAffectationUtilisateurFactice>(Creer<TServiceAffectationUtilisateurFactice>());
        Profils = Ref<TServiceProfilServeurFactice>(Creer<TServiceProfilServeurFactice>());
        // The number the fake service will give to the next planning created; the first test
        // expects it back in cree.
        Profils->ProchainNumero = 7;
        OffrirService<IServiceAffectationUtilisateur>(Base.Proxies, Affectations.get());
        OffrirService<IServiceProfilServeur>(Base.Proxies, Profils.get());
    }
    TBaseUtilisateursEssai Base;
    uint32_t Profil = 0, Utilisateur = 0, GroupeA = 0, GroupeB = 0;
    Ref<TServiceAffectationUtilisateurFactice> Affectations;
    Ref<TServiceProfilServeurFactice> Profils;
};

}  // namespace

// The numbers used here match no rows in the base. These treatments pass them on as they are and
// leave any check to the service.
TEST(TraitementsBaseUtilisateurs, EachTreatmentMakesItsOneCallAndAnswersTrue) {
    TraitementsBaseUtilisateursEssai e;
    TypeAffectationUtilisateur a;
    a.NumeroProfilServeur = 3;
    a.NumeroUtilisateur = 4;
    a.NumeroGroupeUtilisateurs = 5;
    EXPECT_TRUE(TraitementCreerAffectation(a));
    EXPECT_TRUE(TraitementSupprimerAffectation(9));
    TypeProfilServeur p;
    p.Nom = QStringLiteral("Demo");
    p.PortTcpEcoute = QStringLiteral("49500");
    uint32_t cree = 0;
    EXPECT_TRUE(TraitementCreerProfilServeur(p, cree));
    EXPECT_EQ(cree, 7u);
    EXPECT_TRUE(TraitementModifierPlanningCharge(2, 11, true, QStringLiteral("PC12")));
    EXPECT_TRUE(TraitementModifierPlanningEnService(2, 11, false));
    EXPECT_TRUE(TraitementSupprimerProfilServeur(2));
    // The journal gives planning, user and group in that order, and the one below writes true and
    // false as 1 and 0.
    EXPECT_EQ(e.Affectations->Journal, (QStringList{"Creer(3,4,5)", "Supprimer(9)"}));
    EXPECT_EQ(e.Profils->Journal, (QStringList{"Creer(Demo,49500)", "ModifierPlanningCharge(2,11,1,PC12)",
                                               "ModifierPlanningEnService(2,11,0)", "Supprimer(2)"}));
}

TEST(TraitementsBaseUtilisateurs, AssigningAGroupCreatesChangesOrLeavesTheAssignment) {
    TraitementsBaseUtilisateursEssai e;
    // No assignment in that planning: one is created.
    EXPECT_TRUE(TraitementAffecterGroupe(e.Utilisateur, e.GroupeA, e.Profil));
    // The treatment takes user, group and planning, while the service is called with planning,
    // user and group. All three are plain integers, so the compiler would not notice a swap.
    EXPECT_EQ(e.Affectations->Journal,
              QStringList{QStringLiteral("Creer(%1,%2,%3)").arg(e.Profil).arg(e.Utilisateur).arg(e.GroupeA)});
    // The fake service added no row, so the assignment is made by hand. The next calls find it and
    // can leave it or change it.
    const uint32_t n = e.Base.Affecter(e.Utilisateur, e.Profil, e.GroupeA);
    e.Affectations->Journal.clear();
    // Its own group again: nothing is sent.
    EXPECT_TRUE(TraitementAffecterGroupe(e.Utilisateur, e.GroupeA, e.Profil));
    EXPECT_TRUE(e.Affectations->Journal.isEmpty());
    EXPECT_TRUE(TraitementAffecterGroupe(e.Utilisateur, e.GroupeB, e.Profil));
    // A change is addressed by the number of the assignment, so the treatment has to find that row
    // first.
    EXPECT_EQ(e.Affectations->Journal,
              QStringList{QStringLiteral("ModifierGroupe(%1,%2)").arg(n).arg(e.GroupeB)});
}

TEST(TraitementsBaseUtilisateurs, RefusalsMissingServicesAndNoConnectionAnswerFalse) {
    TraitementsBaseUtilisateursEssai e;
    // A connection identifier of 0 is refused before any call.
    EXPECT_FALSE(TraitementModifierPlanningCharge(2, 0, true, QStringLiteral("PC12")));
    EXPECT_FALSE(TraitementModifierPlanningEnService(2, 0, true));
    // The empty journal shows that the treatment itself refused, before reaching the service.
    EXPECT_TRUE(e.Profils->Journal.isEmpty());

    e.Profils->Refus = {QStringLiteral("ModifierPlanningCharge"), QStringLiteral("Creer")};
    EXPECT_FALSE(TraitementModifierPlanningCharge(2, 11, true, QString()));
    uint32_t cree = 99;
    EXPECT_FALSE(TraitementCreerProfilServeur(TypeProfilServeur(), cree));
    // A refused creation leaves the caller's number as it was, so only the answer tells success
    // from failure.
    EXPECT_EQ(cree, 99u);
    e.Affectations->Refus = {QStringLiteral("ModifierGroupe")};
    // With an assignment in place, asking for the other group leads to ModifierGroupe, the call
    // refused here.
    e.Base.Affecter(e.Utilisateur, e.Profil, e.GroupeA);
    EXPECT_FALSE(TraitementAffecterGroupe(e.Utilisateur, e.GroupeB, e.Profil));

    // Without the services in the list, every treatment answers false.
    e.Base.Proxies.Vider();
    EXPECT_FALSE(TraitementCreerAffectation(TypeAffectationUtilisateur()));
    EXPECT_FALSE(TraitementSupprimerAffectation(1));
    EXPECT_FALSE(TraitementModifierPlanningEnService(2, 11, true));
    EXPECT_FALSE(TraitementSupprimerProfilServeur(2));
    // The other group is asked for on purpose: the user's own group would need no call and so
    // would not test the missing service.
    EXPECT_FALSE(TraitementAffecterGroupe(e.Utilisateur, e.GroupeB, e.Profil));
    // Without a users base at all.
    e.Base.Gestion->Base = nullptr;
    // Even the group the user already has gives false now, because the assignment cannot be read
    // without a base.
    EXPECT_FALSE(TraitementAffecterGroupe(e.Utilisateur, e.GroupeA, e.Profil));
    EXPECT_FALSE(TraitementSupprimerAffectation(1));
}
