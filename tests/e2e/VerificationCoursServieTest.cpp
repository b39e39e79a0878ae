// The course check that the course service runs after copying a course, as a client meets
// it on a served planning: a sound course is copied, one with a defect is refused.
#include <gtest/gtest.h>

#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class VerificationCoursServieTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // The simple courses of the served planning, in number order.
    std::vector<uint32_t> CoursSimples() const {
        std::vector<uint32_t> v;
        for (uint32_t n : Cours()->Numeros())
            if (Cours()->GetPointeurArticleExistant(n)->ParenteCours == TypeParenteCours::CoursSimple)
                v.push_back(n);
        return v;
    }
    static QString Dupliquer(test::TClientEssai& AClient, uint32_t ACours) {
        return AClient.MessageRefus<IServiceCours>([&](TProxyServiceInvocable& s) {
            TCardinalDynArray copies;
            AppelerDistant<&IServiceCours::DupliquerTableau>(s, TCardinalDynArray{ACours}, cDomainePlein,
                                                             copies,
                                                             TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        });
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(VerificationCoursServieTest, ACourseWithADefectIsNotCopied) {
    const auto simples = CoursSimples();
    ASSERT_GE(simples.size(), 2u);
    const uint32_t sain = simples[0];
    const uint32_t sansDuree = simples[1];
    TypeCours c = *Cours()->GetPointeurArticleExistant(sansDuree);
    c.Duree = 0;
    Cours()->ModifierArticle(sansDuree, &c);

    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    const int32_t avant = Cours()->NombreArticles();
    EXPECT_EQ(Dupliquer(*client, sain), QString());
    EXPECT_GT(Cours()->NombreArticles(), avant);

    const int32_t apresSain = Cours()->NombreArticles();
    EXPECT_NE(Dupliquer(*client, sansDuree), QString());
    EXPECT_EQ(Cours()->NombreArticles(), apresSain);
}

}  // namespace
}  // namespace orv
