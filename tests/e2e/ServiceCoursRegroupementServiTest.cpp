// Placement properties, grouping and the user-copy services as clients reach them: over
// loopback, on a generated planning served as the program serves it.
#include <gtest/gtest.h>

#include <vector>

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Drives the course service and the user-copy service through remote calls and checks their
// effects in the tables of the served base. NouveauCours writes its courses directly into the
// base, which gives the grouping test known places and weeks to work on. Appeler runs a lambda on
// the proxy of the chosen service and gives back the refusal's text, while numbers created by the
// service come back through the lambda's captured variables. Those numbers are then used to find
// the records, so the steps within a test depend on the ones before.
class ServiceCoursRegroupementServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // A new simple course, fixed and placed at APlace over AFirst..ALast, without resources.
    uint32_t NouveauCours(int32_t APlace, int APremiere, int ADerniere) const {
        // Named so that it lasts until the function returns; an unnamed temporary would be gone
        // before AjouterArticle runs.
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        TypeCours c;
        Cours()->InitialiserArticle(&c);
        c.Etat = TypeEtatCours::Pose;
        c.Place = APlace;
        c.Duree = 2;
        c.DomaineCours.AjouterIntervalle(APremiere, ADerniere);
        // Both domains get the same weeks, so the course has no potential week beyond the ones it
        // is placed on.
        c.DomainePotentiel = c.DomaineCours;
        // Both ends count: weeks 3 to 4 give 4 - 3 + 1 = 2.
        c.NombreSemaines = ADerniere - APremiere + 1;
        return Cours()->AjouterArticle(c);
    }
    // The refusal's message; empty when the call went through.
    template <class I, class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.template MessageRefus<I>(std::forward<F>(AAppel));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceCoursRegroupementServiTest, AClientGroupsCoursesAndChangesTheirPlacementProperties) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // With a length of 2 the courses take places 3 to 4 and 9 to 10, in weeks 1 to 2 and 3 to 4,
    // so they share neither a place nor a week.
    const uint32_t a = NouveauCours(3, 1, 2), b = NouveauCours(9, 3, 4);

    // Made mobile over the wire: it keeps its placed weeks.
    EXPECT_EQ(Appeler<IServiceCours>(
                  *client,
                  [&](TProxyServiceInvocable& s) {
                      // The result is checked inside the lambda because Appeler passes on the
                      // refusal's text alone; a null result counts as no error.
                      const Ref<IResultat> r = AppelerDistant<&IServiceCours::ModifierMobiliteTableau>(
                          s, TCardinalDynArray{a}, true, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
                      EXPECT_FALSE(r && r->EstErreur());
                  }),
              QString());
    EXPECT_TRUE(Cours()->GetPointeurArticleExistant(a)->CoursMobile);
    // Put back as it was, so the grouping below starts from two courses that are not mobile.
    EXPECT_EQ(Appeler<IServiceCours>(*client,
                                     [&](TProxyServiceInvocable& s) {
                                         AppelerDistant<&IServiceCours::ModifierMobiliteTableau>(
                                             s, TCardinalDynArray{a}, false,
                                             TypeOptionOperationTableau::OOT_AnnulerSiErreur);
                                     }),
              QString());
    EXPECT_FALSE(Cours()->GetPointeurArticleExistant(a)->CoursMobile);

    // Grouped under a new parent: at different places they stay two children.
    uint32_t pere = 0;
    // The service creates the parent and hands its number back in pere, which starts at 0.
    EXPECT_EQ(Appeler<IServiceCours>(*client,
                                     [&](TProxyServiceInvocable& s) {
                                         AppelerDistant<&IServiceCours::RegrouperCoursSimpleDansCoursPere>(
                                             s, TCardinalDynArray{a, b}, false, false, false, pere);
                                     }),
              QString());
    // Asserted because the parent's record is read next, which needs an existing number.
    ASSERT_TRUE(Cours()->ArticleExiste(pere));
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(pere)->ParenteCours, TypeParenteCours::CoursPere);
    std::vector<uint32_t> fils;
    Banc.BaseServie()->ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(pere, fils);
    // The vectors are compared in order, so a must be listed before b, as in the array sent.
    EXPECT_EQ(fils, (std::vector<uint32_t>{a, b}));
}

TEST_F(ServiceCoursRegroupementServiTest, AClientKeepsUserCopiesAndAConsultantIsRefused) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    auto* copies = Banc.BaseServie()->ObjetRequis<TXiCopieUtilisateur>();
    uint32_t copie = 0;
    // The number given as the original, 9191, must be found in NoOriginal; the number of the new
    // record itself comes back in copie and serves in the deletions below.
    EXPECT_EQ(Appeler<IServiceCopieUtilisateur>(*client,
                                                [&](TProxyServiceInvocable& s) {
                                                    AppelerDistant<&IServiceCopieUtilisateur::Creer>(
                                                        s, 9191u, u"BERNARD"_qs, copie);
                                                }),
              QString());
    ASSERT_TRUE(copies->ArticleExiste(copie));
    EXPECT_EQ(copies->GetPointeurArticleExistant(copie)->NoOriginal, 9191u);

    // The account is added while the base is being served and used at once to log in beside the
    // first client.
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // The consultant tries while the copy still exists, and the first client then deletes the same
    // copy. The refusal thus comes from who is calling, not from the state of the record.
    EXPECT_EQ(Appeler<IServiceCopieUtilisateur>(*lecteur,
                                                [&](TProxyServiceInvocable& s) {
                                                    AppelerDistant<&IServiceCopieUtilisateur::Supprimer>(
                                                        s, copie);
                                                }),
              u"Droits insuffisants"_qs);
    EXPECT_TRUE(copies->ArticleExiste(copie));
    EXPECT_EQ(Appeler<IServiceCopieUtilisateur>(*client,
                                                [&](TProxyServiceInvocable& s) {
                                                    AppelerDistant<&IServiceCopieUtilisateur::Supprimer>(
                                                        s, copie);
                                                }),
              QString());
    EXPECT_FALSE(copies->ArticleExiste(copie));
}

}  // namespace
}  // namespace orv
