// The shared bench of the service tests: a generated planning served as the program serves
// it, reached by clients over loopback as users of each level.
#include <gtest/gtest.h>

#include "model/interfaces/ServicesPlanning.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class BancServeurDonneesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // The calendars' labels and the civilities' names of the served base, sorted.
    QStringList Calendriers() const {
        QStringList r;
        auto* table = Banc.BaseServie()->ObjetRequis<TXiCalendrier>();
        for (uint32_t n : table->Numeros()) r << table->GetPointeurArticleExistant(n)->Libelle;
        r.sort();
        return r;
    }
    QStringList Civilites() const {
        QStringList r;
        auto* table = Banc.BaseServie()->ObjetRequis<TXiCivilite>();
        for (uint32_t n : table->Numeros()) r << table->GetPointeurArticleExistant(n)->Nom;
        r.sort();
        return r;
    }
    // The refusal's message; empty when the call went through.
    template <class I, class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.template MessageRefus<I>(std::forward<F>(AAppel));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(BancServeurDonneesTest, AModifierCreatesACalendarInTheServedBase) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    QStringList attendus = Calendriers();
    EXPECT_EQ(Appeler<IServiceCalendrier>(*client,
                                          [](TProxyServiceInvocable& s) {
                                              uint32_t cree = 0;
                                              AppelerDistant<&IServiceCalendrier::Creer>(
                                                  s, u"Semestre d'essai"_qs, 0u, false, cree);
                                          }),
              QString());
    attendus << u"Semestre d'essai"_qs;
    attendus.sort();
    EXPECT_EQ(Calendriers(), attendus);
}

TEST_F(BancServeurDonneesTest, AConsultantIsRefusedAndTheBaseStaysAsItWas) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto client = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(client);
    const QStringList avant = Civilites();
    EXPECT_EQ(Appeler<IServiceCivilite>(*client,
                                        [](TProxyServiceInvocable& s) {
                                            uint32_t cree = 0;
                                            AppelerDistant<&IServiceCivilite::Creer>(s, u"Dr"_qs, cree);
                                        }),
              u"Droits insuffisants");
    EXPECT_EQ(Civilites(), avant);
}

}  // namespace
}  // namespace orv
