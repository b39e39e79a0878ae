// Courses deleted as clients delete them: over loopback, on a generated planning served
// as the program serves it, then saved and read again.
#include <gtest/gtest.h>

#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "support/ContexteAppelEssai.h"
#include "support/FabriqueRessources.h"
#include "support/GenerateurPlanning.h"
#include "support/PlanningRequetesCours.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Deletes a placed course through a remote call and checks what is left of it in the served base,
// and again after saving and reading. SetUp locks week 2, so a deletion asked over every week
// leaves the course alive on that week when the user has the right. CoursPlaceSupprime builds the
// course on the server's side, and Supprimer returns the refusal's text, or an empty string. A
// consultant's attempt must leave even the unlocked weeks in place.
class ServiceCoursSuppressionServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        // Of the course's weeks 1 to 4, the lock on week 2 leaves 1, 3 and 4 to be deleted.
        Banc.BaseServie()->ObjetRequis<TParametresTemps>()->SetDomaineVerrouillage(test::SemainesRC(2, 2));
    }
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // A fixed course of a teacher of its own, placed at place 3 over weeks 1 to 4.
    uint32_t CoursPlaceSupprime() {
        // Held by name until the return, so the course is added while the server's own call
        // context is in force.
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        return test::AjouterCoursPlaceDeProfesseur(*Banc.BaseServie(), 3, test::SemainesRC(1, 4),
                                                   u"Suppression"_qs);
    }
    // The course deleted over every week; the refusal's message, empty when the call went
    // through.
    static QString Supprimer(test::TClientEssai& AClient, uint32_t ACours) {
        TProxyServiceInvocable* service = AClient.Proxy<IServiceCours>();
        if (!service) return u"pas de service"_qs;
        try {
            // The full domain is sent without regard to the lock; holding back the locked week is
            // left to the server's side.
            AppelerDistant<&IServiceCours::SupprimerTableau>(*service, TCardinalDynArray{ACours},
                                                             cDomainePlein, false, true, false, 0u,
                                                             TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceCoursSuppressionServiTest, ADeletedPlacedCourseKeepsItsLockedWeekAcrossSavingAndReading) {
    // Set up before the course is created, so the single entry expected below also shows that the
    // setup adds no title of its own.
    test::TJournalCoursTemoin journal;
    const uint32_t cours = CoursPlaceSupprime();
    const uint32_t ident = Cours()->GetPointeurArticleExistant(cours)->Ident;
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // A week kept by the lock is not reported as a refusal: the call goes through and the message
    // is empty.
    EXPECT_EQ(Supprimer(*client, cours), QString());
    // The course keeps its number as well as its locked week, so the record can be read under the
    // number that was sent.
    ASSERT_TRUE(Cours()->ArticleExiste(cours));
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(cours)->DomaineCours, test::SemainesRC(2, 2));
    EXPECT_EQ(journal.Intitules,
              (std::vector<std::pair<QString, uint32_t>>{{u"Succès de la suppression"_qs, cours}}));
    // The client is let go before the base it was connected to is saved and read again.
    client.reset();

    ASSERT_TRUE(Banc.EnregistrerEtRelire());
    // Looked up by the Ident noted before the deletion, with 0 meaning that the course did not
    // come back.
    const uint32_t relu = Cours()->NumeroParIdent(ident);
    ASSERT_NE(relu, 0u);
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(relu)->DomaineCours, test::SemainesRC(2, 2));
    // The count must agree with the domain: week 2 alone makes 1.
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(relu)->NombreSemaines, 1);
}

TEST_F(ServiceCoursSuppressionServiTest, AConsultantsDeletionChangesNothing) {
    const uint32_t cours = CoursPlaceSupprime();
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    EXPECT_EQ(Supprimer(*lecteur, cours), u"Erreur(s) lors de la modification d'un tableau d'articles"_qs);
    ASSERT_TRUE(Cours()->ArticleExiste(cours));
    // All four weeks are expected, because a deletion that went through would have left week 2
    // alone.
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(cours)->DomaineCours, test::SemainesRC(1, 4));
}

}  // namespace
}  // namespace orv
