// The internship and message tables of the demo planning, served by the server program:
// the client's base stream holds every row, and so does the file the server saves and
// reads again.
#include <gtest/gtest.h>

#include <QFile>

#include "e2e/LancementServeur.h"
#include "model/schema/BaseXiOV.h"

namespace orv {
namespace {

// The tables whose rows must travel, by class.
const char16_t* const cTablesMessagesServies[] = {
    u"TXiActiviteEntreprise",
    u"TXiFonctionDansEntreprise",
    u"TXiEntreprise",
    u"TXiMaitreDeStage",
    u"TXiStage",
    u"TXiDatesDeStage",
    u"TXiEntete",
    u"TXiLettreType",
    u"TXiSMSType",
    u"TXiMailType",
    u"TXiLettreEnvoyee",
    u"TXiSMSEnvoye",
};

// "TXiStage 12" for each table of the file, in the list's order.
QStringList ComptesMessagesServis(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    QStringList l;
    for (const char16_t* nom : cTablesMessagesServies) {
        const TXiClientServeur_* t = lue.Base->TableParNom(QString::fromUtf16(nom));
        l << u"%1 %2"_qs.arg(QString::fromUtf16(nom)).arg(t ? t->NombreArticles() : -1);
    }
    return l;
}

}  // namespace

TEST(MessagesServis, TheServedPlanningKeepsItsInternshipsAndMessagesInItsStreamAndItsSavedFile) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    const QStringList attendus = ComptesMessagesServis(l.Base);
    // The demo carries rows in each of them.
    for (const QString& ligne : attendus) {
        EXPECT_FALSE(ligne.endsWith(u" -1"_qs)) << ligne.toStdString();
        EXPECT_FALSE(ligne.endsWith(u" 0"_qs)) << ligne.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(test::VieillirFichierLancement(l.Base));
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());

    const QString copie = l.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(copie));
    EXPECT_EQ(ComptesMessagesServis(copie), attendus);

    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    EXPECT_EQ(ComptesMessagesServis(l.Base), attendus);
}

}  // namespace orv
