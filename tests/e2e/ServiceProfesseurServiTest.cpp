// The teacher and teacher-statute services as clients reach them: over loopback, through
// the registry the served base hands out, on a generated planning.
#include <gtest/gtest.h>

#include "foundation/types/Resultat.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Checks the teacher and statute services by calling them from a test client and comparing the
// served tables before and after. The modifier's test tries a service quota at its upper bound and
// one past it, then creates a statute; the consultant's test expects an e-mail change to be
// refused. Both take their teacher from Professeur, and Refus turns each call into a string that
// is empty on success.
class ServiceProfesseurServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiRessource* Ressources() const { return Banc.BaseServie()->ObjetRequis<TXiRessource>(); }
    // Returns the first teacher met in the table's numbering, or 0 when the planning has none, so
    // 0 can't be taken for a usable teacher.
    uint32_t Professeur() const {
        for (uint32_t n : Ressources()->Numeros())
            if (Ressources()->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
                return n;
        return 0;
    }
    template <class I, class F>
    static QString Refus(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.ClasseEtMessageRefus<I>(std::forward<F>(AAppel));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceProfesseurServiTest, AServicePastItsBoundComesBackRefusedAndTheTeacherKeepsHis) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    const uint32_t prof = Professeur();
    ASSERT_NE(prof, 0u);
    // Keeps the client and teacher fixed so that the calls below differ only in the quota sent.
    const auto service = [&](int32_t AQuotite) {
        return Refus<IServiceProfesseur>(*client, [&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceProfesseur::ModifierQuotiteService>(s, prof, AQuotite);
        });
    };
    // The bound itself is accepted: 50000000 goes through and is stored, while 50000001 is refused
    // as an incorrect call context.
    EXPECT_EQ(service(50000000), QString());
    EXPECT_EQ(Ressources()->GetPointeurArticleExistant(prof)->QuotiteService, 50000000);
    EXPECT_EQ(service(50000001), u"TResultatBaseContexteIncorrect: Contexte d'appel incorrect"_qs);
    // The value expected here is the one stored by the accepted call, which shows that the refused
    // call wrote nothing before it failed.
    EXPECT_EQ(Ressources()->GetPointeurArticleExistant(prof)->QuotiteService, 50000000);

    // A statute made remotely; its deletion hands the teacher on.
    uint32_t statut = 0;
    EXPECT_EQ(Refus<IServiceStatutProfesseur>(*client,
                                              [&](TProxyServiceInvocable& s) {
                                                  AppelerDistant<&IServiceStatutProfesseur::Creer>(
                                                      s, u"Vacation"_qs, 9600, 9600, 0, statut);
                                              }),
              QString());
    // The number came back to the client through the reference argument; finding it in the served
    // table ties the client's answer to what the server stored.
    ASSERT_TRUE(Banc.BaseServie()->ObjetRequis<TXiStatutProfesseur>()->ArticleExiste(statut));
}

TEST_F(ServiceProfesseurServiTest, AConsultantIsRefusedWithItsClassAndText) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto client = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(client);
    const uint32_t prof = Professeur();
    // Held by value, so the comparison after the call is against the old address and not against
    // the article itself.
    const QString email = Ressources()->GetPointeurArticleExistant(prof)->Email;
    // Both the result class and its text are compared, so a refusal for another reason than
    // missing rights would fail the test.
    EXPECT_EQ(Refus<IServiceProfesseur>(*client,
                                        [&](TProxyServiceInvocable& s) {
                                            AppelerDistant<&IServiceProfesseur::ModifierEmail>(
                                                s, prof, u"lecteur@exemple.fr"_qs);
                                        }),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    EXPECT_EQ(Ressources()->GetPointeurArticleExistant(prof)->Email, email);
}

}  // namespace
}  // namespace orv
