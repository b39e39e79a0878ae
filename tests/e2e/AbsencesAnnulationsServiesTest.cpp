// The absences, cancellations and user-copies services as clients reach them: over
// loopback, on a generated planning served as the program serves it, with the users base
// changed through the controller's own services.
#include <gtest/gtest.h>

#include "e2e/PlanningMinusculeServi.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Eleve.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ControleurEssai.h"
#include "support/BoucleEvenements.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Fixture shared by both tests. Calls go out through the client's proxies while results are read
// straight from the served base, so a test compares what a client asked for with what the server
// holds.
class AbsencesAnnulationsServiesTest : public test::TPlanningMinusculeServiTest {
protected:
    // Gives the served base's own object, not a snapshot: a pointer taken before a call shows the
    // rows as they stand after it.
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    // The refusal's message; empty when the call went through.
    template <class I, class F>
    QString Appeler(F&& AAppel) {
        // A missing proxy yields a text of its own, so a comparison with an empty or an expected
        // message fails instead of dereferencing null.
        TProxyServiceInvocable* service = Client->Proxy<I>();
        if (!service) return u"pas de service"_qs;
        try {
            AAppel(*service);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    // Rows travel as their idents.
    template <class T>
    uint32_t Ident(uint32_t ANumero) const {
        // Table lookups take numbers and remote calls take idents, so the tests keep the number
        // and convert it only when passing an argument.
        return Table<T>()->IdentParNumero(ANumero);
    }
};

TEST_F(AbsencesAnnulationsServiesTest, AClientRecordsAnAbsenceAndMakesACourseFromACancellation) {
    auto* absences = Table<TXiAbsenceEleve>();
    const uint32_t eleve = Table<TXiEleve>()->ListeNumeros().at(0);
    const uint32_t motif = Table<TXiMotifAbsence>()->ListeNumeros().at(0);
    // Places count from 0: with 40 places, 39 would be the last valid one and 40 the first
    // refused.
    const int32_t places = Table<TParametresTemps>()->NombrePlacesSemaine();
    // Counted beforehand because the generated planning may already hold absences for this
    // student.
    const size_t avant = absences->AbsencesDEleve(eleve).size();
    EXPECT_EQ(Appeler<IServiceAbsenceEleve>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceAbsenceEleve::AjouterPeriode>(s, Ident<TXiEleve>(eleve), 51u, 0,
                                                                        52u, places - 1, false,
                                                                        Ident<TXiMotifAbsence>(motif));
              }),
              QString());
    // One period running from week 51 into week 52 adds a single row, not one per week.
    EXPECT_EQ(absences->AbsencesDEleve(eleve).size(), avant + 1);
    // A place past the week is refused and changes nothing.
    EXPECT_EQ(Appeler<IServiceAbsenceEleve>([&](TProxyServiceInvocable& s) {
                  // Student, weeks and reason are valid here, which leaves the place as the cause
                  // of the refusal.
                  AppelerDistant<&IServiceAbsenceEleve::AjouterPeriode>(s, Ident<TXiEleve>(eleve), 52u,
                                                                        places, 52u, places, false,
                                                                        Ident<TXiMotifAbsence>(motif));
              }),
              u"Contexte d'appel incorrect"_qs);
    EXPECT_EQ(absences->AbsencesDEleve(eleve).size(), avant + 1);

    // The generated planning's cancellations name their course; one is detached from it,
    // then becomes a course again (grouping with a course that still exists comes with the
    // course service's regrouping).
    auto* annulations = Table<TXiAnnulationCours>();
    ASSERT_FALSE(annulations->ListeNumeros().empty());
    const uint32_t annulation = annulations->ListeNumeros().at(0);
    EXPECT_EQ(Appeler<IServiceAnnulationCours>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceAnnulationCours::SupprimerLienCours>(
                      s, Ident<TXiAnnulationCours>(annulation));
              }),
              QString());
    // A course number of 0 means that the cancellation is no longer tied to a course.
    EXPECT_EQ(annulations->GetPointeurArticleExistant(annulation)->NumeroCours, 0u);
    // Taken by value before the call, so the whole cancelled domain is requested whatever the call
    // does to the cancellation's row.
    const TypeDomaine semaines = annulations->GetPointeurArticleExistant(annulation)->DomaineAnnulation;
    const int32_t cours = Table<TXiCours>()->NombreArticles();
    // Filled by the remote call through the lambda's capture by reference; starting at 0 lets the
    // check below detect a call that returned no course.
    uint32_t cree = 0;
    EXPECT_EQ(Appeler<IServiceAnnulationCours>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceAnnulationCours::CreerCours>(
                      s, Ident<TXiAnnulationCours>(annulation), semaines, cree);
              }),
              QString());
    EXPECT_NE(cree, 0u);
    EXPECT_GT(Table<TXiCours>()->NombreArticles(), cours);
}

TEST_F(AbsencesAnnulationsServiesTest, UserCopiesFollowTheControllersChangesAfterTheSynchronisation) {
    test::TControleurEssai& controleur = *Banc.Controleur;
    const uint32_t renomme = Banc.AjouterUtilisateur(u"RENOMME"_qs, u"a"_qs, GA_Modif);
    const uint32_t retire = Banc.AjouterUtilisateur(u"RETIRE"_qs, u"b"_qs, GA_Modif);
    const uint32_t lecteur = Banc.AjouterUtilisateur(u"DEVENULECTEUR"_qs, u"c"_qs, GA_Modif);
    // A single zero makes the product zero, so one check covers the three additions.
    ASSERT_NE(renomme * retire * lecteur, 0u);
    TBaseXiUtilisateurs* copieUtilisateurs = Banc.BaseServeur->GetBaseXi();
    // The same user may have different numbers in the controller's base and in the server's copy;
    // the ident is what links them, so the lookup goes number, ident, number.
    const auto numeroServeur = [&](uint32_t AControleur) {
        return copieUtilisateurs->Utilisateurs()->NumeroParIdent(
            controleur.Base().Utilisateurs()->IdentParNumero(AControleur));
    };
    // Run twice: first to create the copies, then to bring the controller's changes into them.
    const auto synchroniser = [&] {
        EXPECT_EQ(Appeler<IServiceAdministreUtilisateur>([](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceAdministreUtilisateur::Synchroniser>(s, TypeVersion{10, 0});
                  }),
                  QString());
    };
    synchroniser();
    auto* copies = Table<TXiCopieUtilisateur>();
    auto* copiesGroupes = Table<TXiCopieGroupeUtilisateur>();
    auto* personnels = Table<TXiPersonnel>();
    // Finds the staff row attached to a user copy by its kind and the copy's number; 0 when there
    // is none.
    const auto personnel = [&](uint32_t ACopie) {
        return personnels->ChercherParGenreEtNoTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, ACopie);
    };
    const uint32_t groupeServeur = copieUtilisateurs->Groupes()->NumeroParIdent(
        controleur.Base().Groupes()->IdentParNumero(controleur.GroupeModification));
    const uint32_t copieGroupe = copiesGroupes->GetCopieDuGroupe(groupeServeur);
    // Looked up while the user still exists: once it is deleted, its number no longer leads to an
    // ident, nor to its copy.
    const uint32_t copieRetire = copies->GetCopieDeUtilisateur(numeroServeur(retire));
    const uint32_t copieLecteur = copies->GetCopieDeUtilisateur(numeroServeur(lecteur));
    ASSERT_NE(copieGroupe, 0u);
    ASSERT_NE(copieRetire, 0u);
    ASSERT_NE(personnel(copieRetire), 0u);
    ASSERT_NE(personnel(copieLecteur), 0u);

    // The controller's own services change its users base; the changes reach the copy.
    TListeProxiesServicesInvocables& services = controleur.ServicesBase();
    ServiceDeLaBaseRequis<IServiceGroupeUtilisateurs>(services)->ModifierNom(controleur.GroupeModification,
                                                                             u"Planificateurs renommés"_qs);
    uint32_t affectationLecteur = 0;
    // Finds the two users' assignments in one pass: the reader's is kept for the group change
    // below, the removed user's is deleted before the user, so that none is left naming a deleted
    // user.
    for (const uint32_t a : controleur.Base().Affectations()->ListeNumeros()) {
        const uint32_t u = controleur.Base().Affectations()->GetPointeurArticleExistant(a)->NumeroUtilisateur;
        if (u == lecteur) affectationLecteur = a;
        if (u == retire) ServiceDeLaBaseRequis<IServiceAffectationUtilisateur>(services)->Supprimer(a);
    }
    ServiceDeLaBaseRequis<IServiceUtilisateur>(services)->Supprimer(retire);
    ServiceDeLaBaseRequis<IServiceAffectationUtilisateur>(services)->ModifierGroupe(
        affectationLecteur, controleur.GroupeConsultation);
    // The changes reach the server's copy through the event loop, not at once. Synchronising
    // before they arrive would work on the old data, hence an assertion that stops the test.
    ASSERT_TRUE(test::AttendreQue([&] {
        // Asks for null when the group is absent, which the condition below treats as not ready
        // yet.
        const TypeGroupeUtilisateurs* g =
            copieUtilisateurs->Groupes()->GetPointeurArticle(groupeServeur, TModeArticleAbsent::Nul);
        return g && g->Nom == u"Planificateurs renommés"_qs &&
               copieUtilisateurs->Utilisateurs()->NombreArticles() ==
                   controleur.Base().Utilisateurs()->NombreArticles() &&
               copieUtilisateurs->Affectations()->NombreArticles() ==
                   controleur.Base().Affectations()->NombreArticles();
    }));
    synchroniser();

    // The rename updates the existing copy under the same number instead of creating a second one.
    EXPECT_EQ(copiesGroupes->GetCopieDuGroupe(groupeServeur), copieGroupe);
    EXPECT_EQ(copiesGroupes->GetPointeurArticleExistant(copieGroupe)->Nom, u"Planificateurs renommés"_qs);
    // The removed user's copy outlives its original: the row stays, its link drops to 0, and only
    // the attached staff row disappears.
    ASSERT_TRUE(copies->ArticleExiste(copieRetire));
    EXPECT_EQ(copies->GetPointeurArticleExistant(copieRetire)->NoOriginal, 0u);
    EXPECT_EQ(personnel(copieRetire), 0u);
    // Moving to the consultation group keeps the staff row but leaves it with no space; the
    // assertion protects the lookup that follows.
    ASSERT_NE(personnel(copieLecteur), 0u);
    EXPECT_EQ(personnels->GetPointeurArticleExistant(personnel(copieLecteur))->EspacePNet,
              TypeEspacePointNet::EPN_Aucun);
}

}  // namespace
}  // namespace orv
