// The room service as clients reach it: over loopback, on a generated planning served as
// the program serves it.
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"
#include "support/PlanningRequetesCours.h"

namespace orv {
namespace {

// Checks that the number of rooms in a group can't be lowered below what its courses occupy at the
// same time. GroupeOccupe prepares the case directly in the served base, then a client with
// modification rights asks for several sizes through Refus, and the stored size is read back from
// the table.
class ServiceSalleServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    // A group of five rooms whose courses take three of them at one place of weeks 1 to 4.
    uint32_t GroupeOccupe() {
        // A named object, so the server's calling context lasts until the function returns and
        // covers both the group's creation and the placing of its courses.
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        TypeRessource g;
        Table<TXiRessource>()->InitialiserArticleDeGenre(g, TypeGenreRessource::Salle);
        g.Nom = u"Plateau technique"_qs;
        g.NombreSalles = 5;
        const uint32_t groupe = Table<TXiRessource>()->AjouterArticle(g);
        // The three courses share the same place and weeks, so their needs add up: 3 of the 5
        // rooms are taken at once.
        for (int i = 0; i < 3; ++i)
            test::AjouterCoursPlace(*Banc.BaseServie(), 0, test::SemainesRC(1, 4), groupe,
                                    TypeGenreRessource::Salle);
        return groupe;
    }
    // "class: message" of the refusal; empty when the call went through.
    static QString Refus(test::TClientEssai& AClient, uint32_t ASalle, int32_t ANombre) {
        TProxyServiceInvocable* service = AClient.Proxy<IServiceSalle>();
        if (!service) return u"pas de service"_qs;
        try {
            // Only EResultat is turned into text; another exception leaves the function and fails
            // the test instead of passing for a refusal.
            AppelerDistant<&IServiceSalle::ModifierNombreSalles>(*service, ASalle, ANombre);
        } catch (EResultat& e) {
            // The cast gives null when the result isn't a TResultat, in which case the generic
            // name is used in place of the class.
            const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
            return (r ? r->ClassName() : u"EResultat"_qs) + u": "_qs + e.Message();
        }
        return {};
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceSalleServiTest, AGroupCannotShrinkBelowWhatItsCoursesUseAtOnce) {
    const uint32_t groupe = GroupeOccupe();
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // Lets the test see that a refused change of size neither added nor removed a resource.
    const int32_t ressources = Table<TXiRessource>()->NombreArticles();
    // Two rooms are fewer than the three in use, so the call is refused and the group keeps its 5.
    EXPECT_EQ(Refus(*client, groupe, 2),
              u"TResultatBaseNombreSallesTropFaible: Le nombre de salles est trop faible"_qs);
    EXPECT_EQ(Table<TXiRessource>()->GetPointeurArticleExistant(groupe)->NombreSalles, 5);
    EXPECT_EQ(Table<TXiRessource>()->NombreArticles(), ressources);
    // Zero is refused with a different result class from 2, so the two cases must stay distinct
    // for the client.
    EXPECT_EQ(Refus(*client, groupe, 0), u"TResultatBaseModificationImpossible: Modification impossible"_qs);
    // The limit is inclusive: 3 rooms for 3 simultaneous courses is accepted and stored.
    EXPECT_EQ(Refus(*client, groupe, 3), QString());
    EXPECT_EQ(Table<TXiRessource>()->GetPointeurArticleExistant(groupe)->NombreSalles, 3);
}

}  // namespace
}  // namespace orv
