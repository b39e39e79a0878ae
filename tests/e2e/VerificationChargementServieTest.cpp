// The verification at load as an administrator turns it on: the server program reads its
// two settings from the registry at each opening of the planning. Verifying journals the
// defects of the base under "ERREURS VERIFICATIONS FIN LECTURE" and leaves them, so a
// client's verification order answers them; correcting removes them before the base is
// served, and they stay gone in the file the server saves.
#include <gtest/gtest.h>

#include <QFile>

#include "e2e/LancementServeur.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "platform/Registry.h"

namespace orv {
namespace {

const QString cSalleEnDoubleChargement = u"Salle en double"_qs;

// The demo's base file with defects planted in its resources: a room without a name, and
// two rooms alike.
void PlanterDefautsChargement(const QString& AChemin) {
    QByteArray image;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(AChemin);
        TXiRessource& ressources = *lue.Base->ObjetRequis<TXiRessource>();
        for (const QString& nom : {QString(), cSalleEnDoubleChargement, cSalleEnDoubleChargement}) {
            TypeRessource r;
            ressources.InitialiserArticleDeGenre(r, TypeGenreRessource::Salle);
            r.Nom = nom;
            ASSERT_NE(ressources.AjouterArticle(r), 0u);
        }
        TMemoryStream flux;
        lue.NetBase->EcrireBase(&flux, nullptr);
        image = flux.Donnees();
    }
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(image), image.size());
}

// The names of the base's rooms that the planted defects touch, sorted ("" for a room
// without a name).
QStringList SallesPlanteesChargement(const QString& AChemin) {
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin);
    TXiRessource& ressources = *lue.Base->ObjetRequis<TXiRessource>();
    QStringList noms;
    for (uint32_t n : ressources.ListeNumeros()) {
        const TypeRessource& r = *ressources.GetPointeurArticleExistant(n);
        if (r.Genre == TypeGenreRessource::Salle &&
            (r.Nom.isEmpty() || r.Nom.endsWith(cSalleEnDoubleChargement)))
            noms << r.Nom;
    }
    noms.sort();
    return noms;
}

// Both settings, as an administrator writes them for the machine.
void ReglerVerificationChargement(test::TLancementServeur& ARun, bool AVerifier, bool ACorriger) {
    using platform::Registry;
    const QString clef = u"Software\\Kestrany\\Orvelane\\Serveur\\Verification"_qs;
    Registry::SetFolder(ARun.Dossier.filePath(u"registre"_qs));
    EXPECT_EQ(Registry::WriteInteger(platform::RegistryRoot::LocalMachine, clef, u"Verifier Au Chargement"_qs,
                                     AVerifier ? 1 : 0),
              0);
    EXPECT_EQ(Registry::WriteInteger(platform::RegistryRoot::LocalMachine, clef, u"Corriger Au Chargement"_qs,
                                     ACorriger ? 1 : 0),
              0);
    Registry::SetFolder(QString());
}

}  // namespace

TEST(VerificationChargementServie, DefectsAreReportedWhenVerifyingAndGoneWhenCorrectingAtLoad) {
    // On the desktop (offscreen), whose events journal is in the run's folder.
    test::TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    ASSERT_NO_FATAL_FAILURE(PlanterDefautsChargement(l.Base));
    const QStringList plantees{QString(), cSalleEnDoubleChargement, cSalleEnDoubleChargement};
    ASSERT_EQ(SallesPlanteesChargement(l.Base), plantees);

    // Verifying only: journaled, left in the base, and answered to a client.
    ReglerVerificationChargement(l, true, false);
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
    const QString reponse = l.VerifierBase();
    EXPECT_TRUE(reponse.contains(u"a un nom vide."_qs)) << reponse.toStdString();
    EXPECT_TRUE(reponse.contains(u"est en doublon"_qs)) << reponse.toStdString();
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    const QString journal = l.JournauxEvenements();
    EXPECT_TRUE(journal.contains(u"ERREURS VERIFICATIONS FIN LECTURE"_qs)) << journal.toStdString();
    EXPECT_TRUE(journal.contains(u"a un nom vide."_qs)) << journal.toStdString();
    EXPECT_EQ(SallesPlanteesChargement(l.Base), plantees);

    // Correcting, set while the server was stopped: the next opening takes it.
    ReglerVerificationChargement(l, false, true);
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
    const QStringList corrigees{u"###"_qs + cSalleEnDoubleChargement, cSalleEnDoubleChargement};
    const QString copie = l.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(copie));
    EXPECT_EQ(SallesPlanteesChargement(copie), corrigees);
    // The demo is sound but for the planted defects: once they are corrected, nothing is left.
    EXPECT_EQ(l.VerifierBase().toStdString(), "");
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    EXPECT_EQ(SallesPlanteesChargement(l.Base), corrigees);
}

}  // namespace orv
