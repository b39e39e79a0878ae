// Spelling: the language chosen, suggestions for a misspelt word, learned words kept per
// user; the colour dialog's defaults and the emptying of a popup menu.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Traces.h"
#include "support/SystemeFichiersPasAPas.h"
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

// A word learned while a step of the file's append fails: the file keeps the words it had and
// gets the new one whole or not at all (whole when only the close failed), the failure is
// journaled, and the word is known for this run.
TEST_F(CorrecteurEssai, UnMotAppris_EtapeEnEchec_FichierEntierEtJournalise) {
    auto& module = TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique();
    module.Apprendre(QStringLiteral("Orvelane"));
    const QString chemin = module.FichierApprentissage();
    const auto contenu = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    };
    const QByteArray avant("Orvelane\n"), apres("Orvelane\nKestrany\n");
    ASSERT_EQ(contenu(), avant);
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(avant);
        }
        QStringList journal;
        TraceurParDefaut()->SetOnTraceChangeEvent([&](TCustomTraceur*, const QString& l) { journal << l; });
        bool echoue = false;
        {
            test::SystemeFichiersPasAPas fs(QStringLiteral("_sp.dic"), k);
            platform::SystemeFichiersRemplace remplace(fs);
            module.Apprendre(QStringLiteral("Kestrany"));
            echoue = fs.EchecAtteint();
        }
        TraceurParDefaut()->SetOnTraceChangeEvent({});
        EXPECT_TRUE(module.Verifier(QStringLiteral("Kestrany")));
        if (!echoue) {
            EXPECT_GT(k, 2);
            EXPECT_TRUE(journal.isEmpty());
            EXPECT_EQ(contenu(), apres);
            break;
        }
        EXPECT_TRUE(contenu() == avant || contenu() == apres) << contenu().toStdString();
        EXPECT_EQ(journal.filter(QStringLiteral("Mot appris non enregistré")).size(), 1)
            << journal.join(u'|').toStdString();
    }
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
