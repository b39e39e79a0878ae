// The internship and message tables of the demo planning, served by the server program:
// the client's base stream holds every row, and so does the file the server saves and
// reads again.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "e2e/LancementServeur.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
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

// "genre:number" of a person a message names.
QString PersonneMessage(int32_t AGenre, uint32_t ANumero) {
    return u"%1:%2"_qs.arg(AGenre).arg(ANumero);
}

// One line per sent letter, sent SMS and letter template of ABase: the rows they name,
// people by genre.
QStringList ReferencesMessages(TBaseXiOV& ABase) {
    QStringList l;
    auto* lettres = ABase.Objet<TXiLettreEnvoyee>();
    for (const uint32_t n : lettres->ListeNumeros()) {
        TypeLettreEnvoyeeCP a;
        lettres->LireArticle(n, a);
        l << u"lettre %1 %2 %3 %4 %5 %6"_qs.arg(n)
                 .arg(PersonneMessage(a._GenreDestinataire, a.NumeroDestinataire),
                      PersonneMessage(a._GenreCible, a.NumeroCible))
                 .arg(a.NumeroFichierExterne)
                 .arg(a.NumeroLettreType)
                 .arg(a.NumeroEntete);
    }
    auto* sms = ABase.Objet<TXiSMSEnvoye>();
    for (const uint32_t n : sms->ListeNumeros()) {
        TypeSMSEnvoyeCP a;
        sms->LireArticle(n, a);
        l << u"sms %1 %2 %3 %4"_qs.arg(n)
                 .arg(PersonneMessage(a._GenreDestinataire, a.NumeroDestinataire),
                      PersonneMessage(a._GenreCible, a.NumeroCible))
                 .arg(a.NumeroSMSType);
    }
    auto* modeles = ABase.Objet<TXiLettreType>();
    for (const uint32_t n : modeles->ListeNumeros()) {
        TypeLettreTypeCP a;
        modeles->LireArticle(n, a);
        l << u"modele %1 %2 %3 %4"_qs.arg(n)
                 .arg(a.NumeroFichierExterne)
                 .arg(a.NumeroEntete)
                 .arg(int(a.EstExtrait));
    }
    return l;
}

// "TXiStage 12" for each table of the file, in the list's order, then the rows the
// messages name.
QStringList ComptesMessagesServis(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    QStringList l;
    for (const char16_t* nom : cTablesMessagesServies) {
        const TXiClientServeur_* t = lue.Base->TableParNom(QString::fromUtf16(nom));
        l << u"%1 %2"_qs.arg(QString::fromUtf16(nom)).arg(t ? t->NombreArticles() : -1);
    }
    return l + ReferencesMessages(*lue.Base);
}

}  // namespace

TEST(MessagesServis, TheServedPlanningKeepsItsInternshipsAndMessagesInItsStreamAndItsSavedFile) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    const QStringList attendus = ComptesMessagesServis(l.Base);
    // The demo carries rows in each of them; its messages name people and its templates
    // documents, which the stream and the saved file keep.
    for (const QString& ligne : attendus.mid(0, qsizetype(std::size(cTablesMessagesServies)))) {
        EXPECT_FALSE(ligne.endsWith(u" -1"_qs)) << ligne.toStdString();
        EXPECT_FALSE(ligne.endsWith(u" 0"_qs)) << ligne.toStdString();
    }
    for (const char* debut : {"lettre ", "sms ", "modele "}) {
        SCOPED_TRACE(debut);
        const QStringList lignes = attendus.filter(QRegularExpression(u"^"_qs + QString::fromLatin1(debut)));
        ASSERT_FALSE(lignes.isEmpty());
        // a row that names a person (a genre and a number not 0) or a template's document
        EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [](const QString& ALigne) {
            return ALigne.contains(QRegularExpression(u" \\d+:[1-9]"_qs)) ||
                   ALigne.contains(QRegularExpression(u"^modele \\d+ [1-9]"_qs));
        })) << lignes.join(u'\n').toStdString();
    }
    // Read from the file, each template is marked so.
    for (const QString& ligne : attendus.filter(QRegularExpression(u"^modele "_qs)))
        EXPECT_TRUE(ligne.endsWith(u" 1"_qs)) << ligne.toStdString();
    ASSERT_NO_FATAL_FAILURE(test::VieillirFichierLancement(l.Base));
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());

    const QString copie = l.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(copie));
    EXPECT_EQ(ComptesMessagesServis(copie), attendus);

    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    EXPECT_EQ(ComptesMessagesServis(l.Base), attendus);
}

}  // namespace orv
