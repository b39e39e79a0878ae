#include <gtest/gtest.h>

#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/runtime/Extensions.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"

namespace orv {
namespace {

Ref<TDefinitionImpression> Nouvelles() {
    return Ref<TDefinitionImpression>(Creer<TDefinitionImpression>());
}

TEST(DefinitionImpression, KeysAreTrimmedJoinedAndSplitBack) {
    const auto d = Nouvelles();
    const struct {
        QStringList valeurs;
        QString cle;
    } cas[] = {
        {{u"  Page "_qs, u"Entete"_qs, u"\tDate"_qs}, u"Page.Entete.Date"_qs},
        {{u"Seule"_qs}, u"Seule"_qs},
        {{}, QString()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle.toStdString());
        EXPECT_EQ(d->FabriquerCle(c.valeurs), c.cle);
        QStringList attendu;
        for (const QString& v : c.valeurs) attendu << v.trimmed();
        EXPECT_EQ(d->DecomposerCle(c.cle), attendu);
    }
    // Empty parts and blanks around them go.
    EXPECT_EQ(d->DecomposerCle(u" a .. b ."_qs), (QStringList{u"a"_qs, u"b"_qs}));
}

TEST(DefinitionImpression, AKeyIsListedOnceAndItsTreeIsKeptUntilReset) {
    const auto d = Nouvelles();
    // The answer tells whether the key was added: a repeated key, an empty one and
    // cImpAucunePropriete all give false.
    EXPECT_TRUE(d->AjouterClePropriete(u"ImpEnseignantAutoIcal"_qs));
    EXPECT_FALSE(d->AjouterClePropriete(u"ImpEnseignantAutoIcal"_qs));
    EXPECT_FALSE(d->AjouterClePropriete(QString()));
    EXPECT_FALSE(d->AjouterClePropriete(cImpAucunePropriete));
    EXPECT_EQ(d->GetProprietes(cImpAucunePropriete), nullptr);
    // An unlisted key gives nothing and lists nothing.
    EXPECT_EQ(d->GetProprietes(u"Inconnue"_qs), nullptr);
    EXPECT_EQ(d->Cles(), QStringList{u"ImpEnseignantAutoIcal"_qs});

    // The first request for a listed key creates its tree.
    TProprietes* arbre = d->GetProprietes(u"ImpEnseignantAutoIcal"_qs);
    ASSERT_NE(arbre, nullptr);
    arbre->Affecter(u"Actif"_qs, true);
    EXPECT_EQ(d->GetProprietes(u"ImpEnseignantAutoIcal"_qs), arbre);
    // The copy holds one sub-tree per key that has a tree.
    EXPECT_TRUE(d->AjouterClePropriete(u"ImpSalleAutoIcal"_qs));
    const std::unique_ptr<TProprietes> copie = d->CopierProprietes();
    // Two keys are listed, but no tree was ever requested for ImpSalleAutoIcal, so the copy has
    // one entry.
    EXPECT_EQ(copie->NbProprietes(), 1);
    EXPECT_TRUE(copie->Get(u"ImpEnseignantAutoIcal.Actif"_qs, false));

    // The reset drops the contents of the trees but keeps the keys. The tree is requested again
    // afterwards, and arbre is no longer used.
    d->Reinitialiser();
    TProprietes* neuf = d->GetProprietes(u"ImpEnseignantAutoIcal"_qs);
    ASSERT_NE(neuf, nullptr);
    EXPECT_FALSE(neuf->ProprieteExiste(u"Actif"_qs));
    EXPECT_EQ(d->Cles().size(), 2);
}

TEST(DefinitionImpression, WithoutAPrinterTheCheckSaysSoAndAnswersFalse) {
    const auto d = Nouvelles();
    test::MessagesSimplesTemoin messages;
    d->Imprimantes = [] { return QStringList(); };
    EXPECT_FALSE(d->ImprimanteDisponible());
    d->Imprimantes = [] { return QStringList{u"Bureau"_qs}; };
    EXPECT_TRUE(d->ImprimanteDisponible());
    // One message for two calls: finding a printer displays nothing.
    EXPECT_EQ(messages->Messages, QStringList{u"Aucune imprimante n'est disponible"_qs});
    EXPECT_EQ(messages->Titres, QStringList{u"Impression impossible !"_qs});
}

TEST(DefinitionImpression, TheOtherAutomaticExportsAreJournaledAsNotAvailable) {
    const Ref<test::TJournauxTemoin> journaux(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    const auto d = Nouvelles();
    d->ExporterAutoSQL(u"sql"_qs, TypeFrequenceImportExport::FE_HeureFixe);
    d->ExporterAutoICAL(TypeGenreRessourceGrilleImp::SalleImp, TypeFrequenceImportExport::FE_HeureFixe);
    // The journal is withdrawn before the assertions because a failing ASSERT leaves the test at
    // once and would leave it registered for the tests that follow.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    ASSERT_EQ(journaux->Evenements.size(), 2);
    EXPECT_EQ(journaux->Evenements[0],
              u"Export|Avertissement|Export SQL automatique : cette exportation n'est pas disponible sur ce "
              u"serveur.|Export SQL|1"_qs);
}

}  // namespace
}  // namespace orv
