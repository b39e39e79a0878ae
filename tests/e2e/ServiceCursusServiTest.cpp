// Curricula, modules, their subjects, curriculum assignments and course models as clients
// reach them: over loopback, through the registry the served base hands out, on a
// generated planning.
#include <gtest/gtest.h>

#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/RessourceCursus.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Builds curricula, modules, assignments and course models through remote calls, then checks the
// rows they leave in the served base. Table reaches a table of that base directly, while Appeler
// goes through a client's proxy, so requests and checks take separate paths. Numbers handed back
// by one call feed the next ones, which makes the order of steps within a test matter. Refusals
// are compared by their text, and where a call must change nothing, a count or a lookup in the
// table confirms it.
class ServiceCursusServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    // Gives the refusal's message, empty when the call went through. Values produced by the
    // service come back through variables that the lambda captures by reference.
    template <class I, class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.template MessageRefus<I>(std::forward<F>(AAppel));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceCursusServiTest, AModifierBuildsACurriculumAndAConsultantIsRefused) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    uint32_t cursus = 0, relation = 0, ligne = 0;
    // Numbers typed by their table; they convert to uint32_t where ajouterModule takes them.
    TNumero<TXiModule> m1, m2, copie;
    // Any subject will do, but front() needs the generated planning to hold at least one.
    const uint32_t matiere = Table<TXiMatiere>()->ListeNumeros().front();
    EXPECT_EQ(Appeler<IServiceCursus>(*client,
                                      [&](TProxyServiceInvocable& s) {
                                          AppelerDistant<&IServiceCursus::Creer>(s, u"Licence X"_qs, u"LX"_qs,
                                                                                 cursus);
                                      }),
              QString());
    // The pairs carry pointers so that the loop fills m1 and m2 themselves; with copies both would
    // stay unset for the calls below.
    for (const auto& [m, libelle] : {std::pair{&m1, u"Module X1"_qs}, {&m2, u"Module X2"_qs}}) {
        // Plain local names for the lambda to capture, since structured bindings cannot be
        // captured before C++20.
        TNumero<TXiModule>* module = m;
        const QString nom = libelle;
        EXPECT_EQ(Appeler<IServiceModule>(*client,
                                          [&](TProxyServiceInvocable& s) {
                                              AppelerDistant<&IServiceModule::Creer>(s, nom, *module);
                                          }),
                  QString());
    }
    // The same subject goes into both modules. This shared subject is what sets m2 against m1 once
    // m1 is in the curriculum.
    EXPECT_EQ(
        Appeler<IServiceMatiereCursus>(*client,
                                       [&](TProxyServiceInvocable& s) {
                                           AppelerDistant<&IServiceMatiereCursus::CreerPourLElementDuGenre>(
                                               s, matiere, TypeGenreApport::ApportModule, m1,
                                               TypeNatureApport::NA_Obligatoire, 3.0, 0u, ligne);
                                       }),
        QString());
    EXPECT_EQ(
        Appeler<IServiceMatiereCursus>(*client,
                                       [&](TProxyServiceInvocable& s) {
                                           // The second line's number is not used later, so it
                                           // goes into a local and leaves ligne with the first
                                           // one.
                                           uint32_t n = 0;
                                           AppelerDistant<&IServiceMatiereCursus::CreerPourLElementDuGenre>(
                                               s, matiere, TypeGenreApport::ApportModule, m2,
                                               TypeNatureApport::NA_Obligatoire, 3.0, 0u, n);
                                       }),
        QString());
    // Both attempts write to the same relation, whose value is not checked; the returned message
    // tells them apart.
    const auto ajouterModule = [&](uint32_t AModule) {
        return Appeler<IServiceCursus>(*client, [&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceCursus::AjouterModule>(s, cursus, AModule, relation);
        });
    };
    EXPECT_EQ(ajouterModule(m1), QString());
    // m1 has already brought the subject into the curriculum, so m2, which holds that subject too,
    // is turned away.
    EXPECT_EQ(ajouterModule(m2), u"Le cursus contient déjà au moins une matière de ce module"_qs);
    // Tried once m1 has a subject and belongs to the curriculum; the refusal leaves m1 in place
    // for the duplication that follows.
    EXPECT_EQ(
        Appeler<IServiceModule>(
            *client, [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceModule::Supprimer>(s, m1); }),
        u"Suppression impossible"_qs);
    EXPECT_EQ(Appeler<IServiceModule>(*client,
                                      [&](TProxyServiceInvocable& s) {
                                          AppelerDistant<&IServiceModule::Dupliquer>(s, m1, copie);
                                      }),
              QString());
    // Duplicating takes the module's content along: m1 has one subject line, so the copy must have
    // one as well.
    EXPECT_EQ(Table<TXiMatiereCursus>()->GetMatieresDeElement(copie, TypeGenreApport::ApportModule).size(),
              1u);

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // Counted just before the attempt, so the curriculum created earlier is included and one row
    // more would show a duplication that got through.
    const int32_t avant = Table<TXiCursus>()->NombreArticles();
    EXPECT_EQ(Appeler<IServiceCursus>(*lecteur,
                                      [&](TProxyServiceInvocable& s) {
                                          uint32_t n = 0;
                                          AppelerDistant<&IServiceCursus::Dupliquer>(s, cursus, n);
                                      }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(Table<TXiCursus>()->NombreArticles(), avant);
}

TEST_F(ServiceCursusServiTest, AClientAssignsACurriculumByPeriodAndATeacherIsNoContext) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    auto* affectations = Table<TXiRessourceCursus>();
    auto* ressources = Table<TXiRessource>();
    uint32_t classe = 0, cursus = 0;
    // Looks for an assignment that has a calendar but period 0. The loop does not stop at a match,
    // so the last one wins, and classe and cursus come from the same record.
    for (const uint32_t n : affectations->ListeNumeros()) {
        const TypeRessourceCursus& a = *affectations->GetPointeurArticleExistant(n);
        if (a.PeriodeCalendrier == 0 && a.NumeroCalendrier != 0) {
            classe = a.NumeroRessource;
            cursus = a.NumeroCursus;
        }
    }
    // Fails here if the generated planning has no such assignment, before 0 is used as a resource
    // number.
    ASSERT_NE(classe, 0u);
    const uint32_t calendrier = ressources->GetPointeurArticleExistant(classe)->NumeroCalendrier;
    // The curriculum and the calendar stay fixed, so the two uses below differ by resource and
    // period alone.
    const auto affecter = [&](uint32_t ARessource, uint32_t APeriode, uint32_t& ACree) {
        return Appeler<IServiceRessourceCursus>(*client, [&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceRessourceCursus::AffecterUnCursusALaRessource>(
                s, ARessource, cursus, calendrier, APeriode, ACree);
        });
    };
    uint32_t cree = 0;
    EXPECT_EQ(affecter(classe, 2, cree), QString());
    // Assigning period 2 takes the place of the assignment for period 0: the search must now give
    // 0 for the old period and a number for the new one.
    EXPECT_EQ(affectations->ChercherRessourceCursus(classe, cursus, 0), 0u);
    EXPECT_NE(affectations->ChercherRessourceCursus(classe, cursus, 2), 0u);
    EXPECT_NE(cree, 0u);

    std::vector<uint32_t> professeurs;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
    ASSERT_FALSE(professeurs.empty());
    // Taken after the successful assignment, so it is the base count for the refused one alone.
    const int32_t avant = affectations->NombreArticles();
    // The curriculum and calendar are those that worked for the class, now with a teacher as the
    // resource. cree still holds the number from the earlier call, so the count is what shows that
    // no row was added.
    EXPECT_EQ(affecter(professeurs.front(), 0, cree), u"Contexte d'appel incorrect"_qs);
    EXPECT_EQ(affectations->NombreArticles(), avant);
}

TEST_F(ServiceCursusServiTest, AClientListsAUserOnceOnACourseModelAndAConsultantChangesNone) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    uint32_t modele = 0;
    // Takes the first user copy of the planning, which must therefore hold at least one.
    const uint32_t utilisateur = Table<TXiCopieUtilisateur>()->ListeNumeros().front();
    EXPECT_EQ(Appeler<IServiceModeleCours>(*client,
                                           [&](TProxyServiceInvocable& s) {
                                               AppelerDistant<&IServiceModeleCours::Creer>(
                                                   s, u"Modèle servi"_qs, modele);
                                           }),
              QString());
    // Sent twice with the same user: the second call is accepted without a message but must add no
    // second row, hence the single protection expected afterwards.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Appeler<IServiceModeleCours>(*client,
                                               [&](TProxyServiceInvocable& s) {
                                                   AppelerDistant<&IServiceModeleCours::AjouterAdministre>(
                                                       s, modele, TypeGenreAdministre::User, utilisateur);
                                               }),
                  QString());
    EXPECT_EQ(Table<TXiProtectionModeleCours>()->GetProtectionsDuModele(modele).size(), 1u);

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // The consultant aims at a model that exists, so the refusal is about rights and not about a
    // missing record.
    EXPECT_EQ(Appeler<IServiceModeleCours>(*lecteur,
                                           [&](TProxyServiceInvocable& s) {
                                               AppelerDistant<&IServiceModeleCours::Supprimer>(s, modele);
                                           }),
              u"Droits insuffisants"_qs);
    // The message alone would not prove that the model was spared, so the table is asked too.
    EXPECT_TRUE(Table<TXiModeleCours>()->ArticleExiste(modele));
}

}  // namespace
}  // namespace orv
