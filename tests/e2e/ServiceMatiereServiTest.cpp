// The subject and subject-incompatibility services as clients reach them: over loopback,
// through the registry the served base hands out, on a generated planning.
#include <gtest/gtest.h>

#include "foundation/types/Resultat.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Calls the subject and incompatibility services from a connected test client, then reads the
// served tables in process to see what each call really changed. Every remote call goes through
// Refus, whose string is empty on success and otherwise holds the refusal's class and message, so
// one comparison covers both outcomes. GoogleTest builds a new fixture for each test, so the bench
// and its generated planning start afresh and changes don't leak between tests. Within the test
// the order matters: the number filled in by the first creation is used by the pair and deletion
// steps after it.
class ServiceMatiereServiTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can
        // use the served base without checking it again.
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiMatiere* Matieres() const { return Banc.BaseServie()->ObjetRequis<TXiMatiere>(); }
    TXiRelationMatieres* Incompatibilites() const {
        return Banc.BaseServie()->ObjetRequis<TXiRelationMatieres>();
    }
    // The service interface can't be deduced from the arguments, so the caller names it; the
    // callable's type is deduced and forwarded.
    template <class I, class F>
    static QString Refus(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.ClasseEtMessageRefus<I>(std::forward<F>(AAppel));
    }
    std::unique_ptr<test::TClientEssai> Modificateur() {
        return Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                           QString::fromUtf16(test::MotDePasseModificationEssai));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceMatiereServiTest, AModifierMakesPairsAndDeletesASubjectAndAConsultantIsRefused) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    // Filled through the captured reference when the remote creation returns; the calls that
    // follow work on this number.
    uint32_t cree = 0;
    EXPECT_EQ(Refus<IServiceMatiere>(*client,
                                     [&](TProxyServiceInvocable& s) {
                                         AppelerDistant<&IServiceMatiere::Creer>(
                                             s, u"CHI"_qs, u"Chimie essai"_qs, TColor(0xFF), cree);
                                     }),
              QString());
    ASSERT_TRUE(Matieres()->ArticleExiste(cree));
    // Nothing has asked for a pair yet, so a non-zero relation of the subject with itself must
    // come from the creation. Zero stands for no relation, as the check after RendreCompatible
    // shows.
    EXPECT_NE(Incompatibilites()->RelationMatieres(cree, cree), 0u);
    EXPECT_EQ(Refus<IServiceIncompatibiliteMatieres>(
                  *client,
                  [&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceIncompatibiliteMatieres::RendreCompatible>(s, cree, cree);
                  }),
              QString());
    EXPECT_EQ(Incompatibilites()->RelationMatieres(cree, cree), 0u);
    auto* cours = Banc.BaseServie()->ObjetRequis<TXiCours>();
    // Taking the subject from an existing course guarantees that it is in use, which is what the
    // refused deletion below needs. front() requires the planning to hold at least one course.
    const uint32_t enseignee =
        cours->GetPointeurArticleExistant(cours->ListeNumeros().front())->NumeroMatiere;
    EXPECT_EQ(Refus<IServiceMatiere>(*client,
                                     [&](TProxyServiceInvocable& s) {
                                         AppelerDistant<&IServiceMatiere::Supprimer>(s, enseignee);
                                     }),
              u"TResultatBaseSuppressionElementImpossible: Erreur(s) lors de la suppression d'un article"_qs);
    EXPECT_TRUE(Matieres()->ArticleExiste(enseignee));
    // The subject created above was given to no course, so the same call that was refused for the
    // taught subject succeeds here.
    EXPECT_EQ(Refus<IServiceMatiere>(
                  *client,
                  [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceMatiere::Supprimer>(s, cree); }),
              QString());
    EXPECT_FALSE(Matieres()->ArticleExiste(cree));

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // Counted after the modifier's own creation and deletion, so the final comparison isolates
    // what the consultant's refused calls might have left behind.
    const int32_t avant = Matieres()->NombreArticles();
    EXPECT_EQ(Refus<IServiceMatiere>(*lecteur,
                                     [&](TProxyServiceInvocable& s) {
                                         uint32_t n = 0;
                                         AppelerDistant<&IServiceMatiere::Creer>(s, u"X"_qs, u"Y"_qs,
                                                                                 TColor(0), n);
                                     }),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    EXPECT_EQ(Refus<IServiceIncompatibiliteMatieres>(
                  *lecteur,
                  [&](TProxyServiceInvocable& s) {
                      uint32_t n = 0;
                      AppelerDistant<&IServiceIncompatibiliteMatieres::Creer>(s, enseignee, enseignee, n);
                  }),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    EXPECT_EQ(Matieres()->NombreArticles(), avant);
}

}  // namespace
}  // namespace orv
