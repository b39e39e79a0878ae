// The time service as clients reach it: over loopback, on a generated planning served as
// the program serves it.
#include <gtest/gtest.h>

#include "model/interfaces/ServicesPlanning.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class ServiceParametresTempsServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TParametresTemps* Temps() const { return Banc.BaseServie()->ObjetRequis<TParametresTemps>(); }
    // The start weeks of the served absences, in number order.
    std::vector<uint32_t> DebutsAbsences() const {
        auto* absences = Banc.BaseServie()->ObjetRequis<TXiAbsenceEleve>();
        std::vector<uint32_t> v;
        for (uint32_t n : absences->Numeros())
            v.push_back(absences->GetPointeurArticleExistant(n)->SemaineDebut);
        return v;
    }
    // The refusal's message; empty when the call went through.
    static QString DeplacerAnnee(test::TClientEssai& AClient, TDateTime ADate, int32_t ADecalage) {
        TProxyServiceInvocable* service = AClient.Proxy<IServiceParametresTemps>();
        if (!service) return u"pas de service"_qs;
        try {
            AppelerDistant<&IServiceParametresTemps::ModifierPremiereDate>(*service, ADate, ADecalage);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceParametresTempsServiTest, AConsultantCannotMoveTheYear) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto client = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(client);
    const TDateTime premiere = Temps()->PremiereDate();
    const std::vector<uint32_t> absences = DebutsAbsences();
    EXPECT_EQ(DeplacerAnnee(*client, premiere + 14, 0), u"Droits insuffisants"_qs);
    EXPECT_EQ(Temps()->PremiereDate(), premiere);
    EXPECT_EQ(DebutsAbsences(), absences);
}

TEST_F(ServiceParametresTempsServiTest, AModifiersShiftMovesTheServedYear) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    const TDateTime premiere = Temps()->PremiereDate();
    std::vector<uint32_t> attendus;
    for (uint32_t debut : DebutsAbsences())
        if (debut + 1 <= 52) attendus.push_back(debut + 1);
    EXPECT_EQ(DeplacerAnnee(*client, premiere - 7, -1), QString());
    EXPECT_EQ(Temps()->PremiereDate(), premiere - 7);
    EXPECT_EQ(DebutsAbsences(), attendus);
}

}  // namespace
}  // namespace orv
