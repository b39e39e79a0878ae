// The web-publication service as clients reach it: a modifier's change of a setting is
// saved and survives the tree's pass when the base is served again; a consultant changes
// nothing.
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class PublicationSurInternetServieTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiPublicationSurInternet* Publication() const {
        return Banc.BaseServie()->ObjetRequis<TXiPublicationSurInternet>();
    }
    // The setting ANom of space AEspace in the served base; 0 when missing.
    uint32_t Reglage(uint32_t AEspace, const QString& ANom) const {
        const uint32_t espace = Publication()->ChercherCategorie(0, u"Espace"_qs, AEspace);
        return espace ? Publication()->ChercherVariable(espace, ANom, 0) : 0;
    }
    const TypePublicationSurInternet& Noeud(uint32_t n) const {
        return *Publication()->GetPointeurArticleExistant(n);
    }
    // The refusal's message; empty when the call went through.
    static QString ModifierValeur(test::TClientEssai& AClient, uint32_t ANumero, const QString& AValeur) {
        TProxyServiceInvocable* service = AClient.Proxy<IServicePublicationSurInternet>();
        if (!service) return u"pas de service"_qs;
        try {
            AppelerDistant<&IServicePublicationSurInternet::ModifierValeur>(*service, ANumero, AValeur, true);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(PublicationSurInternetServieTest, AModifiersValueIsSavedAndKeptByThePassOfTheNextLoad) {
    // The load's pass gave the served base its tree.
    const uint32_t theme = Reglage(0, u"Theme"_qs);
    ASSERT_NE(theme, 0u);
    EXPECT_EQ(Noeud(theme).Valeur, u"7"_qs);
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // The client names the row as its copy numbers it: the tree is built by each side's load.
    const uint32_t themeCopie = client->CopieBase()->ObjetRequis<TXiPublicationSurInternet>()->NumeroParIdent(
        Publication()->IdentParNumero(theme));
    EXPECT_EQ(ModifierValeur(*client, themeCopie, u"9"_qs), QString());
    EXPECT_EQ(Noeud(theme).Valeur, u"9"_qs);
    EXPECT_TRUE(Noeud(theme).Modifie);
    client.reset();

    // Saved, then read again as the server reads the base it serves.
    ASSERT_TRUE(Banc.EnregistrerEtRelire());
    const uint32_t relu = Reglage(0, u"Theme"_qs);
    ASSERT_NE(relu, 0u);
    EXPECT_EQ(Noeud(relu).Valeur, u"9"_qs);
    EXPECT_TRUE(Noeud(relu).Modifie);
    EXPECT_EQ(Noeud(Reglage(1, u"Theme"_qs)).Valeur, u"11"_qs);
}

TEST_F(PublicationSurInternetServieTest, AConsultantsChangeIsRefusedAndTheRowStays) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto client = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(client);
    const uint32_t longueur = Reglage(0, u"LongueurMotDePasse"_qs);
    ASSERT_NE(longueur, 0u);
    const TypePublicationSurInternet avant = Noeud(longueur);
    EXPECT_EQ(ModifierValeur(*client, longueur, u"4"_qs), u"Droits insuffisants"_qs);
    EXPECT_EQ(Noeud(longueur).Valeur, avant.Valeur);
    EXPECT_EQ(Noeud(longueur).Modifie, avant.Modifie);
}

}  // namespace
}  // namespace orv
