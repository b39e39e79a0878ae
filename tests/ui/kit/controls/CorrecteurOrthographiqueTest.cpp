// Spelling: the language chosen, suggestions for a misspelt word, learned words kept per
// user; the colour dialog's defaults and the emptying of a popup menu.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ui/kit/controls/CorrecteurOrthographique.h"
#include "ui/kit/controls/DialogueCouleur.h"
#include "ui/kit/skin/Menus.h"

namespace orv {
namespace {

class CorrecteurEssai : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        TModuleCorrecteurOrthographique::DossierApprentissage() = dossier.path();
        TSingletonCorrecteurOrthographique::Finaliser();
    }
    void TearDown() override {
        TSingletonCorrecteurOrthographique::Finaliser();
        TModuleCorrecteurOrthographique::DossierApprentissage().clear();
    }
    QTemporaryDir dossier;
};

TEST_F(CorrecteurEssai, LanguesEtSuggestions) {
    const struct {
        uint8_t langue;
        const char *dictionnaire, *code;
    } cas[] = {{0, "fr_FR", "FR"}, {1, "it_IT", "IT"}, {2, "nl_NL", "NL"},
               {3, "de_DE", "DE"}, {4, "en_GB", "EN"}, {9, "fr_FR", "FR"}};
    auto& module = TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique();
    for (const auto& c : cas) {
        ChoisirLangueCorrecteurOrthographique(c.langue);
        EXPECT_EQ(module.Dictionnaire(), QLatin1String(c.dictionnaire)) << int(c.langue);
        EXPECT_EQ(module.CodeLangue(), QLatin1String(c.code)) << int(c.langue);
        EXPECT_TRUE(module.DictionnaireCharge()) << int(c.langue);
    }
    // Back in French after 9: a misspelt French word gets suggestions.
    EXPECT_TRUE(module.Verifier(QStringLiteral("bonjour")));
    EXPECT_TRUE(module.Verifier(QStringLiteral("élève")));
    EXPECT_FALSE(module.Verifier(QStringLiteral("bonjoure")));
    EXPECT_TRUE(module.Suggestions(QStringLiteral("bonjoure")).contains(QStringLiteral("bonjour")));
}

TEST_F(CorrecteurEssai, MotsAppris) {
    auto& module = TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique();
    EXPECT_FALSE(module.Verifier(QStringLiteral("Orvelane")));
    module.Apprendre(QStringLiteral("Orvelane"));
    EXPECT_TRUE(module.Verifier(QStringLiteral("Orvelane")));
    EXPECT_TRUE(module.FichierApprentissage().startsWith(dossier.path()));
    EXPECT_TRUE(module.FichierApprentissage().endsWith(QStringLiteral("_sp.dic")));
    EXPECT_TRUE(QFile::exists(module.FichierApprentissage()));
    // A new module, as the next start of the program, knows it still.
    TSingletonCorrecteurOrthographique::Finaliser();
    EXPECT_TRUE(TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique().Verifier(
        QStringLiteral("Orvelane")));
}

TEST(DialogueCouleur, DouzeCouleursBlanchesEtMenuVide) {
    TKXbsSkinColorDialog d;
    for (TColor c : d.CouleursPersonnalisees) EXPECT_EQ(c, 0xFFFFFFu);
    TKXPopupMenu menu;
    ViderMenuPopup(menu);  // empty: nothing
    menu.Items.Ajouter("Un");
    menu.Items.Ajouter("Deux");
    ViderMenuPopup(menu);
    EXPECT_EQ(menu.Items.Nombre(), 0);
}

}  // namespace
}  // namespace orv
