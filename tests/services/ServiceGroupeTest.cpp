// The group service's components, on a generated planning in service: who may join, and
// what a failed move leaves.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/ops/Parcours.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// Puts a TD, its reference class and a teacher of a generated planning into groups through the
// group service, and checks which additions are refused. The constructor picks the TD and the
// class and creates two empty groups, whose numbers the tests then share. Refusals are compared by
// their message, and the member counts are read afterwards from the planning itself, so a refusal
// that still changed a group would show.
class ServiceGroupeTest : public testing::Test {
protected:
    ServiceGroupeTest() {
        Td = S.P.TD.front();
        Classe = S.Base().ObjetRequis<TRequetesRessources>()->RessourceDeReference(Td);
        Groupes->Creer(u"G1"_qs, u"Groupe 1"_qs, 10, G1);
        Groupes->Creer(u"G2"_qs, u"Groupe 2"_qs, 10, G2);
    }
    // Counts from the planning and not from the service's answer, with a new traversal for each
    // count.
    int32_t Membres(uint32_t AGroupe) {
        TParcoursPlanning parcours(S.Base());
        return parcours.NombreMembresDeGroupe(AGroupe);
    }

    test::TPlanningServicesCours S;
    // Member initialisers run in declaration order, so S must stay above the table and the service
    // taken from it.
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    Ref<IServiceGroupe> Groupes = ServiceDeLaBaseRequis<IServiceGroupe>(*S.Liste());
    uint32_t Td = 0, Classe = 0;
    TNumero<TXiRessource> G1, G2;
};

// Once the TD is in G1, its class is refused with the same message as the TD added twice. The
// other message covers a wrong kind on either side: a teacher as component, or a class as the
// receiving group. G1 still counts 1 and G2 still 0 at the end.
TEST_F(ServiceGroupeTest, AClassCannotJoinAGroupHoldingOneOfItsTDs) {
    // Without a reference class the refusals below would be about number 0, so the test stops
    // here.
    ASSERT_NE(Classe, 0u);
    EXPECT_EQ(Ressources->GetPointeurArticleExistant(G1)->Genre, TypeGenreRessource::Groupe);
    EXPECT_TRUE(AjouterComposanteParService(ContexteEnCours(), S.Base(), Td, G1));
    EXPECT_EQ(Membres(G1), 1);
    EXPECT_EQ(MessageRefus([&] { Groupes->AjouterComposante(Classe, G1); }), u"Cet article existe déjà");
    EXPECT_EQ(MessageRefus([&] { Groupes->AjouterComposante(Td, G1); }), u"Cet article existe déjà");
    EXPECT_EQ(MessageRefus([&] { Groupes->AjouterComposante(S.P.Professeurs.front(), G2); }),
              u"Contexte d'appel incorrect");
    EXPECT_EQ(MessageRefus([&] { Groupes->AjouterComposante(Td, Classe); }), u"Contexte d'appel incorrect");
    EXPECT_EQ(Membres(G1), 1);
    EXPECT_EQ(Membres(G2), 0);
}

// G1 holds the TD and G2 its class, one member each. A transfer that kept its removal after the
// failed addition would leave G1 at 0.
TEST_F(ServiceGroupeTest, AFailedTransferLeavesTheComponentInItsGroup) {
    Groupes->AjouterComposante(Td, G1);
    Groupes->AjouterComposante(Classe, G2);
    // The class in the destination holds the TD already: the addition fails, the removal
    // is undone with it.
    EXPECT_EQ(MessageRefus([&] { Groupes->TransfererComposante(G1, Td, G2); }), u"Cet article existe déjà");
    EXPECT_EQ(Membres(G1), 1);
    EXPECT_EQ(Membres(G2), 1);
    // The only component of a group without courses may leave.
    EXPECT_TRUE(SoustraireComposanteParService(ContexteEnCours(), S.Base(), Td, G1));
    EXPECT_EQ(Membres(G1), 0);
}

TEST_F(ServiceGroupeTest, AConsultantChangesNoGroup) {
    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Planning"_qs, u"4000"_qs);
    utilisateurs.Enregistrer(profil);
    const QByteArray aucun(32, '\0');
    const uint32_t lecteur = utilisateurs.Utilisateur(u"lecteur"_qs);
    utilisateurs.Affecter(lecteur, profil, utilisateurs.Groupe(u"Lecteurs"_qs, GA_Consult, &aucun));
    // From here calls on the planning run for the reader. The groups were created earlier, in the
    // constructor, when creation was still allowed.
    utilisateurs.Connecter(lecteur, &S.Base());
    EXPECT_EQ(MessageRefus([&] { Groupes->AjouterComposante(Td, G1); }), u"Droits insuffisants");
    EXPECT_EQ(Membres(G1), 0);
    // User 0 takes the reader's place before utilisateurs, a local of this body, is destroyed.
    utilisateurs.Connecter(0, &S.Base());
}

}  // namespace
}  // namespace orv
