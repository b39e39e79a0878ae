// A base file of an earlier version, opened by the server program in service mode: the
// conversions after its read run, the server saves it (its file of that version kept
// aside) and puts it in service; read back, it holds what the conversions did and reads
// with no error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "e2e/LancementServeur.h"
#include "foundation/types/Formatter.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "xi/net/NetBase.h"

namespace orv {
namespace {

QByteArray OctetsFichierConversion(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t DroitsFichierConversion(const QString& AChemin) {
    struct stat st {};
    return ::stat(QFile::encodeName(AChemin).constData(), &st) == 0 ? uint32_t(st.st_mode & 0777) : 07777u;
}

void Ecrire16Conversion(QByteArray& AOctets, qsizetype APosition, uint16_t AValeur) {
    AOctets[APosition] = char(AValeur & 0xFF);
    AOctets[APosition + 1] = char(AValeur >> 8);
}

void Ecrire32Conversion(QByteArray& AOctets, qsizetype APosition, uint32_t AValeur) {
    for (int i = 0; i < 4; ++i) AOctets[APosition + i] = char(AValeur >> (8 * i));
}

// The file's version (its header) and that of its parameter content become 10.0.4: the
// last version before this one whose tables have today's forms, so the file stands for
// any base of an earlier version that this program reads without an older form.
void VieillirBaseConversion(QByteArray& AOctets) {
    const uint32_t version[4] = {10, 0, 4, 0};
    for (int i = 0; i < 4; ++i) Ecrire32Conversion(AOctets, 4 + 256 + 4 * i, version[i]);
    // The parameter section: "PARAM" (4-byte length, 5 bytes), its size, then the
    // content's 24-byte version header.
    const qsizetype param = AOctets.indexOf("PARAM", 276);
    ASSERT_GT(param, 0);
    const qsizetype contenu = param + 5 + 4;
    for (int i = 0; i < 4; ++i) Ecrire16Conversion(AOctets, contenu + 2 * i, uint16_t(version[i]));
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfAnEarlierVersionIsConvertedSavedAndPutInService) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // The demo writer leaves its files to their owner alone: they hold passwords.
    EXPECT_EQ(DroitsFichierConversion(l.Base), 0600u);
    EXPECT_EQ(DroitsFichierConversion(l.Dossier.filePath(u"Demo.profils"_qs)), 0600u);

    // A course without duration, as older versions could leave one.
    uint32_t identCours = 0;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
        for (uint32_t n : cours.Numeros()) {
            TypeCours c = *cours.GetPointeurArticleExistant(n);
            if (c.Duree == 0 || EtatCoursPlace(c.Etat)) continue;
            c.Duree = 0;
            ASSERT_TRUE(cours.ModifierArticleSansControle(n, c));
            identCours = c.Ident;
            break;
        }
        ASSERT_NE(identCours, 0u);
        TMemoryStream image;
        lue.NetBase->EcrireBase(&image, nullptr);
        ancien = image.Donnees();
    }
    ASSERT_NO_FATAL_FAILURE(VieillirBaseConversion(ancien));
    {
        QFile f(l.Base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(ancien), ancien.size());
    }

    // No one is there to save it: the server does, then serves it.
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
    EXPECT_EQ(OctetsFichierConversion(l.Dossier.filePath(u"Demo_V_10_0_4.orv"_qs)), ancien)
        << QDir(l.Dossier.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(DroitsFichierConversion(l.Base), 0600u);
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();

    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(l.Base, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    EXPECT_EQ(lue.NetBase->GetVersionOrigine().EnChaine(), test::VersionPlanningDemo().EnChaine());
    TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
    const uint32_t n = cours.NumeroParIdent(identCours);
    ASSERT_NE(n, 0u);
    const TypeCours& c = *cours.GetPointeurArticleExistant(n);
    EXPECT_EQ(c.Duree, lue.Base->ObjetRequis<TParametresTemps>()->PlacesParHeure());
    EXPECT_EQ(c.Etat, EnEchec);
}

}  // namespace orv
