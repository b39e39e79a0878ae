/*
 * Checks the services that manage the planning's copies of users and of user groups. Each test
 * creates a copy through its service, then ties data to it, partly by writing rows straight into
 * the tables. A copy that owns data cannot be deleted until that data is handed over to another
 * user, and a group copy cannot be deleted while a user copy belongs to it. The tests therefore
 * try the deletion too early, lift what blocks it, and try again. A separate case shows what a
 * hand-over leaves behind when one kind of data cannot be moved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/SatellitesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;

// P comes first, since both services and the table are fetched from it.
class CopiesUtilisateursTest : public testing::Test {
protected:
    test::TPlanningServiceCours P;
    const Ref<IServiceCopieUtilisateur> Copies = ServiceDeLaBaseRequis<IServiceCopieUtilisateur>(*P.Liste());
    const Ref<IServiceCopieGroupeUtilisateur> Groupes =
        ServiceDeLaBaseRequis<IServiceCopieGroupeUtilisateur>(*P.Liste());
    TXiCopieUtilisateur* TableCopies = P.B.ObjetRequis<TXiCopieUtilisateur>();
};

TEST_F(CopiesUtilisateursTest, ACopyIsDeletedOnceItsDataIsHandedOver) {
    TNumero<TXiCopieUtilisateur> c;
    // 4242 is the number of the original user, kept in NoOriginal; c receives the number of the
    // copy, which the other calls use.
    Copies->Creer(4242, u"DURAND"_qs, c);
    Copies->ModifierIdentite(c, u"DUPONT"_qs, u"Anne"_qs);
    EXPECT_EQ(TableCopies->GetPointeurArticleExistant(c)->NoOriginal, 4242u);
    EXPECT_EQ(TableCopies->GetPointeurArticleExistant(c)->Prenom, u"Anne"_qs);
    const uint32_t remplacant = P.P.Utilisateurs.front();
    // Owning nothing: the hand-over changes nothing and succeeds.
    Copies->TransfererLesDonneesProprietairesA(c, remplacant);

    // The callback sets the owner on the course as it is built, which gives the copy something to
    // hand over.
    const uint32_t possede = P.CoursPlace(3, SemainesRC(1, 2), [&](TypeCours& k) { k.Proprietaire = c; });
    auto* protections = P.B.ObjetRequis<TXiProtectionCours>();
    TypeProtectionCours pr;
    // This second course is not given to the copy. It only carries a protection that names the
    // copy, a tie of another sort than ownership.
    pr.NumeroCours = P.CoursPlace(4, SemainesRC(1, 2));
    pr.Administre = TypeAdministre{TypeGenreAdministre::User, c};
    const uint32_t protection = protections->AjouterArticle(pr);

    // Refused while the copy still owns a course. The same call passes after the hand-over.
    EXPECT_EQ(test::MessageRefus([&] { Copies->Supprimer(c); }), u"L'élement est déjà affecté"_qs);
    Copies->TransfererLesDonneesProprietairesA(c, remplacant);
    EXPECT_EQ(P.Article(possede).Proprietaire, remplacant);
    Copies->Supprimer(c);
    EXPECT_FALSE(TableCopies->ArticleExiste(c));
    // The protection that named the copy is gone as well, so it does not outlive the user it was
    // for.
    EXPECT_FALSE(protections->ArticleExiste(protection));
}

TEST_F(CopiesUtilisateursTest, AKindThatCannotBeHandedOverLeavesTheOthersDoneAndEndsInARefusal) {
    TNumero<TXiCopieUtilisateur> c;
    Copies->Creer(4343, u"MARTIN"_qs, c);
    const uint32_t possede = P.CoursPlace(3, SemainesRC(1, 2), [&](TypeCours& k) { k.Proprietaire = c; });
    // Subjects and modules go through their services.
    auto* matieres = P.B.ObjetRequis<TXiMatiere>();
    // The row is copied, changed and written back through the table, so the subject gets its owner
    // without its service being involved.
    TypeMatiere m = *matieres->GetPointeurArticleExistant(P.P.Matieres.at(0));
    m.Proprietaire = c;
    matieres->ModifierArticle(P.P.Matieres.at(0), m);
    TNumero<TXiModule> module;
    ServiceDeLaBaseRequis<IServiceModule>(*P.Liste())->Creer(u"Algèbre"_qs, module);
    auto* modules = P.B.ObjetRequis<TXiModule>();
    TypeModule mo = *modules->GetPointeurArticleExistant(module);
    mo.Proprietaire = c;
    modules->ModifierArticle(module, mo);
    // Without the student service, nothing takes the student over.
    P.Liste()->SetProxy(IServiceEleve::IID, {});
    auto* eleves = P.B.ObjetRequis<TXiEleve>();
    TypeEleve e = *eleves->GetPointeurArticleExistant(P.P.Eleves.at(0));
    e.Proprietaire = c;
    eleves->ModifierArticle(P.P.Eleves.at(0), e);

    const uint32_t remplacant = P.P.Utilisateurs.front();
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_TRUE(test::MessageRefus([&] {
                    Copies->TransfererLesDonneesProprietairesA(c, remplacant);
                }).startsWith(u"Modification impossible"_qs));
    // The refusal undoes nothing: course, subject and module have moved to the new owner, and the
    // student alone stays with the copy.
    EXPECT_EQ(P.Article(possede).Proprietaire, remplacant);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(P.P.Matieres.at(0))->Proprietaire, remplacant);
    EXPECT_EQ(modules->GetPointeurArticleExistant(module)->Proprietaire, remplacant);
    EXPECT_EQ(eleves->GetPointeurArticleExistant(P.P.Eleves.at(0))->Proprietaire, c);
}

TEST_F(CopiesUtilisateursTest, AGroupCopyWithMembersStays) {
    TNumero<TXiCopieGroupeUtilisateur> g;
    Groupes->Creer(77, u"Planificateurs"_qs, g);
    Groupes->ModifierNom(g, u"Secrétariat"_qs);
    auto* tableGroupes = P.B.ObjetRequis<TXiCopieGroupeUtilisateur>();
    EXPECT_EQ(tableGroupes->GetPointeurArticleExistant(g)->Nom, u"Secrétariat"_qs);
    TNumero<TXiCopieUtilisateur> c;
    Copies->Creer(4444, u"PETIT"_qs, c);
    TypeCopieUtilisateur copie = *TableCopies->GetPointeurArticleExistant(c);
    // Membership is written straight into the copy's row, and this is what keeps the group from
    // being deleted.
    copie.NoCopieGroupe = g;
    TableCopies->ModifierArticle(c, copie);
    EXPECT_EQ(test::MessageRefus([&] { Groupes->Supprimer(g); }), u"L'élement est déjà affecté"_qs);
    // The member goes first; the group's deletion, refused a moment ago, then passes.
    Copies->Supprimer(c);
    Groupes->Supprimer(g);
    EXPECT_FALSE(tableGroupes->ArticleExiste(g));
}

}  // namespace
}  // namespace orv
