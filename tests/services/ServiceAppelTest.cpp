// The roll-call and company-activity services, and the user copies brought in line with the
// users base through the user-copies service, on the tiny generated planning in service.
#include <gtest/gtest.h>

#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Absences.h"
#include "model/planning/Stage.h"
#include "model/reference/Personnel.h"
#include "model/users/CopieUtilisateur.h"
#include "services/students/ServiceAppel.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

// Pl is declared first because the roll-call table and the service are both fetched from it while
// the fixture is being built.
class ServiceAppelTest : public testing::Test {
protected:
    test::TPlanningServiceCours Pl;
    // The table is read directly, so that the expectations look at the stored rows and not at the
    // service's own account of them.
    TXiAppel* Appels = Pl.B.ObjetRequis<TXiAppel>();
    Ref<IServiceAppel> Service = ServiceDeLaBaseRequis<IServiceAppel>(*Pl.Liste());
};

TEST_F(ServiceAppelTest, ARollCallNeedsAnExistingCourseAndAWeekOfTheYear) {
    const uint32_t cours = Pl.P.CoursPose;
    TNumero<TXiAppel> n;
    Service->Creer(cours, 12, n);
    EXPECT_EQ(Appels->AppelDuCoursEnSemaine(cours, 12), n);
    // The week is valid here, so the missing course alone causes the refusal, which comes as the
    // missing-row exception.
    EXPECT_THROW(Service->Creer(999999, 12, n), EExceptionArticleInexistant);
    TypeAppel modele;
    // The model has a valid week but no course yet, so creating from it is refused in the same way
    // as an unknown course number.
    modele.Semaine = 3;
    EXPECT_THROW(Service->CreerSurModele(modele, n), EExceptionArticleInexistant);
    // 0 and 53 lie just outside weeks 1 to 52. The course exists this time, and the refusal is a
    // message about the context, not a missing row.
    for (const uint32_t semaine : {0u, 53u})
        EXPECT_EQ(test::MessageRefus([&] { Service->Creer(cours, semaine, n); }),
                  u"Contexte d'appel incorrect");
    modele.NumeroCours = cours;
    // Only the course number was added to the model since its refusal. From here n names the roll
    // call of week 3, no longer the one of week 12.
    Service->CreerSurModele(modele, n);
    EXPECT_EQ(Appels->AppelDuCoursEnSemaine(cours, 3), n);

    // One number exists and one does not. With OOT_ContinuerSiErreur the call returns a result
    // marked as an error instead of throwing, and the roll call that exists is deleted all the
    // same.
    const Ref<IResultat> r =
        Service->SupprimerTableau({n, 999999}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    // The search answers 0 when the course has no roll call in that week.
    EXPECT_EQ(Appels->AppelDuCoursEnSemaine(cours, 3), 0u);
}

TEST_F(ServiceAppelTest, CompanyActivitiesAreAddedRenamedAndDeleted) {
    const Ref<IServiceActiviteEntreprise> activites =
        ServiceDeLaBaseRequis<IServiceActiviteEntreprise>(*Pl.Liste());
    auto* table = Pl.B.ObjetRequis<TXiActiviteEntreprise>();
    TNumero<TXiActiviteEntreprise> n;
    activites->Ajouter(u"Conseil"_qs, n);
    activites->Modifier(n, u"Audit"_qs);
    // Finding the new name under the same number shows that the row was renamed in place.
    EXPECT_EQ(table->ChercherParNom(u"Audit"_qs), n);
    activites->Supprimer(n);
    EXPECT_FALSE(table->ArticleExiste(n));
    // 0 names no activity, and deleting it raises an exception; it is not passed over as nothing
    // to do.
    EXPECT_THROW(activites->Supprimer(0), EExceptionArticleInexistant);
}

// After a change in the users base, the next synchronisation through the service.
TEST_F(ServiceAppelTest, UserCopiesFollowTheUsersBaseThroughTheService) {
    test::TBaseUtilisateursEssai u;
    // One profile serves the three cases; each case then adds its own group and user.
    const uint32_t profil = u.Profil(u"Planning"_qs, u"4000"_qs);
    u.Enregistrer(profil);
    auto* copies = Pl.B.ObjetRequis<TXiCopieUtilisateur>();
    auto* copiesGroupes = Pl.B.ObjetRequis<TXiCopieGroupeUtilisateur>();
    auto* personnels = Pl.B.ObjetRequis<TXiPersonnel>();
    const Ref<IServiceAdministreUtilisateur> service =
        ServiceDeLaBaseRequis<IServiceAdministreUtilisateur>(*Pl.Liste());
    // Both synchronisations of a case pass the same version, so the users base is all that changes
    // between them.
    const auto synchroniser = [&] { service->Synchroniser(TypeVersion{10, 0}); };
    // A staff record is found by its kind together with the number of the user copy, not the
    // number of the original user. The answer is 0 when there is none.
    const auto personnel = [&](uint32_t ACopie) {
        return personnels->ChercherParGenreEtNoTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, ACopie);
    };

    struct Cas {
        const char* Nom;
        std::function<void(uint32_t AUtilisateur, uint32_t AGroupe)> Changer;
        // Verifier also receives the copies' numbers taken before the change, so it can tell a row
        // that was kept from one created anew.
        std::function<void(uint32_t AUtilisateur, uint32_t AGroupe, uint32_t ACopie, uint32_t ACopieGroupe)>
            Verifier;
    };
    const std::vector<Cas> cas = {
        {"a renamed group keeps its copy under its new name",
         [&](uint32_t, uint32_t g) {
             TypeGroupeUtilisateurs r;
             u.Groupes().LireArticle(g, r);
             r.Nom += u" bis"_qs;
             u.Groupes().ModifierArticle(g, &r);
         },
         [&](uint32_t, uint32_t g, uint32_t, uint32_t cg) {
             // The same number as before the change means the copy was updated, not replaced.
             EXPECT_EQ(copiesGroupes->GetCopieDuGroupe(g), cg);
             EXPECT_TRUE(copiesGroupes->GetPointeurArticleExistant(cg)->Nom.endsWith(u" bis"_qs));
         }},
        {"a removed user keeps its copy untied and loses its staff record",
         [&](uint32_t uu, uint32_t) {
             // The user's assignments go before the user, so that none is left naming a user who
             // no longer exists.
             for (const uint32_t a : u.Affectations().ListeNumeros())
                 if (u.Affectations().GetPointeurArticleExistant(a)->NumeroUtilisateur == uu)
                     u.Affectations().SupprimerArticle(a);
             u.Utilisateurs().SupprimerArticle(uu);
         },
         [&](uint32_t, uint32_t, uint32_t c, uint32_t) {
             // An assertion, because the next line reads the row. The copy outlives its original,
             // and NoOriginal at 0 marks it as untied.
             ASSERT_TRUE(copies->ArticleExiste(c));
             EXPECT_EQ(copies->GetPointeurArticleExistant(c)->NoOriginal, 0u);
             EXPECT_EQ(personnel(c), 0u);
         }},
        {"a user moved to a consultation group keeps its staff record without a space",
         [&](uint32_t uu, uint32_t) {
             const uint32_t lecteurs = u.Groupe(u"Lecteurs"_qs, GA_Consult);
             for (const uint32_t a : u.Affectations().ListeNumeros()) {
                 TypeAffectationUtilisateur r;
                 u.Affectations().LireArticle(a, r);
                 // The users of earlier cases are still in the same base, and their assignments
                 // must stay as they are.
                 if (r.NumeroUtilisateur != uu) continue;
                 r.NumeroGroupeUtilisateurs = lecteurs;
                 u.Affectations().ModifierArticle(a, &r);
             }
         },
         [&](uint32_t, uint32_t, uint32_t c, uint32_t) {
             // The record was checked as EPN_Secretariat before the move, so EPN_Aucun shows that
             // the space was withdrawn while the record stayed.
             ASSERT_NE(personnel(c), 0u);
             EXPECT_EQ(personnels->GetPointeurArticleExistant(personnel(c))->EspacePNet,
                       TypeEspacePointNet::EPN_Aucun);
         }},
    };
    int rang = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The cases share one users base and one planning, so the rank keeps names apart: the
        // third case works with "Planificateurs 3" and "AGENT3".
        ++rang;
        const uint32_t groupe = u.Groupe(QString(u"Planificateurs %1"_qs).arg(rang), GA_Modif);
        const uint32_t utilisateur = u.Utilisateur(QString(u"AGENT%1"_qs).arg(rang));
        u.Affecter(utilisateur, profil, groupe);
        // This first synchronisation creates the copies whose numbers are noted below; the second
        // one, after Changer, is the one under test.
        synchroniser();
        const uint32_t copie = copies->GetCopieDeUtilisateur(utilisateur);
        const uint32_t copieGroupe = copiesGroupes->GetCopieDuGroupe(groupe);
        // These assertions leave the whole test, not just the current case, since the later steps
        // read rows by these numbers.
        ASSERT_NE(copie, 0u);
        ASSERT_NE(copieGroupe, 0u);
        ASSERT_NE(personnel(copie), 0u);
        EXPECT_EQ(personnels->GetPointeurArticleExistant(personnel(copie))->EspacePNet,
                  TypeEspacePointNet::EPN_Secretariat);
        c.Changer(utilisateur, groupe);
        synchroniser();
        c.Verifier(utilisateur, groupe, copie, copieGroupe);
    }
}

}  // namespace
}  // namespace orv
