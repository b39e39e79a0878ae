// A course's weeks changed as clients change them: over loopback, on a generated planning
// served as the program serves it, then saved and read again.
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

namespace orv {
namespace {

// Adds weeks 5 and 6 to a placed course through a logged-in client, then reads the outcome
// straight from the tables of the served base. CoursPlaceServi creates the course on the server's
// side, and AjouterSemaines makes the remote call and turns its outcome into a string, so that a
// test compares success and refusal in the same way. Banc owns the base and must be serving before
// the helpers run, which SetUp asserts.
class ServiceCoursDomainesServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // The table is asked of the bench at the time of use, so a call made after EnregistrerEtRelire
    // reaches the base served then.
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // A fixed course of a teacher of its own, placed at APlace over weeks 1 to 4.
    uint32_t CoursPlaceServi(int32_t APlace) {
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        return test::AjouterCoursPlaceDeProfesseur(*Banc.BaseServie(), APlace, test::SemainesRC(1, 4),
                                                   u"Semaines"_qs);
    }
    // The weeks 5 and 6 added, at the course's own place; the refusal's message, empty
    // when the call went through.
    QString AjouterSemaines(test::TClientEssai& AClient, uint32_t ACours) {
        TProxyServiceInvocable* service = AClient.Proxy<IServiceCours>();
        if (!service) return u"pas de service"_qs;
        TypeParamModifExistenceCours p;
        p.DCAAjouter = test::SemainesRC(5, 6);
        p.PeriodeAffichage = cDomainePlein;
        // PlaceIndefinie names no place to move to; the first test checks that the course stays at
        // place 3.
        p.PlaceFutur = Banc.BaseServie()->ObjetRequis<TParametresTemps>()->PlaceIndefinie();
        TCardinalDynArray dest;
        // A refusal leaves AppelerDistant as an exception. Caught here, it lets the test go on and
        // compare the text.
        try {
            AppelerDistant<&IServiceCours::ModifierDomainesTableau>(
                *service, TCardinalDynArray{ACours}, p, false, 0u, dest,
                TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceCoursDomainesServiTest, AddedWeeksArePlacedAtTheCoursesPlaceAndKeptBySavingAndReading) {
    const uint32_t cours = CoursPlaceServi(3);
    // Noted before saving, because the course is looked up by its Ident once the base has been
    // read again.
    const uint32_t ident = Cours()->GetPointeurArticleExistant(cours)->Ident;
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    EXPECT_EQ(AjouterSemaines(*client, cours), QString());
    const TypeCours& c = *Cours()->GetPointeurArticleExistant(cours);
    // Weeks 1 to 4 joined with 5 and 6 make one run, 1 to 6, on the record whose number was sent.
    EXPECT_EQ(c.DomaineCours, test::SemainesRC(1, 6));
    EXPECT_EQ(c.Place, 3);
    EXPECT_EQ(c.Etat, Pose);
    // The client is released before the base is saved and read again; c refers into the table and
    // is not used past this point.
    client.reset();

    ASSERT_TRUE(Banc.EnregistrerEtRelire());
    const uint32_t relu = Cours()->NumeroParIdent(ident);
    // 0 stands for no course with this Ident, and stopping here keeps the next lines from asking
    // for a missing record.
    ASSERT_NE(relu, 0u);
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(relu)->DomaineCours, test::SemainesRC(1, 6));
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(relu)->Place, 3);
}

TEST_F(ServiceCoursDomainesServiTest, AConsultantsWeekChangeChangesNothing) {
    const uint32_t cours = CoursPlaceServi(4);
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // The call takes an array of courses, so the consultant gets the message of the array
    // operation, not one about rights.
    EXPECT_EQ(AjouterSemaines(*lecteur, cours),
              u"Erreur(s) lors de la modification d'un tableau d'articles"_qs);
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(cours)->DomaineCours, test::SemainesRC(1, 4));
}

}  // namespace
}  // namespace orv
