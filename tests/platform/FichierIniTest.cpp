/*
 * Checks reading and writing of INI files, including files written by other programs. Changes are
 * made in memory by Ecrire and reach the disk with Enregistrer, whose result tells whether that
 * worked. Lire returns the caller's default when the file, section or key is missing. The tests
 * use a temporary folder that disappears with its QTemporaryDir object.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/FichierIni.h"

using namespace orv::platform;

namespace {

QByteArray Contenu(const QString& AChemin) {
    QFile f(AChemin);
    // A file that cannot be opened reads as empty, which makes the content checks of the caller
    // fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FichierIni, ReadsTheFormOtherProgramsWriteAndWritesItBack) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("BaseOV.ini"));
    {
        // The inner scope closes the file, so its bytes are on disk before the INI object reads
        // them.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[SectionSemravel]\nNomBase=/srv/plannings/Universit\xc3\xa9 2026/base.orv\n\n"
            "[SectionAutre]\nNomBase=/srv/autre.orv\n");
    }
    FichierIni ini(chemin);
    EXPECT_EQ(ini.Lire("SectionSemravel", "NomBase", "?"),
              QString::fromUtf8("/srv/plannings/Université 2026/base.orv"));
    EXPECT_EQ(ini.Lire("SectionAutre", "NomBase", "?"), "/srv/autre.orv");
    EXPECT_EQ(ini.Lire("SectionSemravel", "Absente", "?"), "?");
    EXPECT_EQ(ini.Lire("SectionAbsente", "NomBase", "?"), "?");

    ini.Ecrire("SectionSemravel", "NomBase", "/srv/nouvelle.orv");
    ASSERT_TRUE(ini.Enregistrer());
    const QByteArray ecrit = Contenu(chemin);
    // Compares raw bytes: the value must be written without quotes or spaces around the equals
    // sign, and the untouched section must survive the save.
    EXPECT_TRUE(ecrit.contains("[SectionSemravel]\nNomBase=/srv/nouvelle.orv\n")) << ecrit.toStdString();
    EXPECT_TRUE(ecrit.contains("[SectionAutre]\nNomBase=/srv/autre.orv\n")) << ecrit.toStdString();
}

TEST(FichierIni, TextsTheFormCouldGarbleReadBackWhole) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("textes.ini"));
    // Holds outer spaces, separators, backslashes, quotes, an accent and an empty text, which an
    // INI parser could trim, split or unescape.
    const QStringList textes{QStringLiteral(" espaces aux bords "),
                             QStringLiteral("a,b"),
                             QStringLiteral("c=d;e"),
                             QStringLiteral("C:\\Plannings\\base.orv"),
                             QStringLiteral("\"guillemets\""),
                             QString::fromUtf8("été"),
                             QString()};
    {
        FichierIni ini(chemin);
        for (int i = 0; i < textes.size(); ++i)
            ini.Ecrire("Section", QStringLiteral("Cle%1").arg(i), textes[i]);
        ASSERT_TRUE(ini.Enregistrer());
    }
    // A second object has to get the values from the file, not from the writer's memory.
    FichierIni relu(chemin);
    for (int i = 0; i < textes.size(); ++i)
        EXPECT_EQ(relu.Lire("Section", QStringLiteral("Cle%1").arg(i), "?"), textes[i]) << i;
}

TEST(FichierIni, AMissingFileReadsEmptyAndAnUnwritableOneIsReported) {
    QTemporaryDir dossier;
    FichierIni absent(dossier.filePath(QStringLiteral("absent.ini")));
    EXPECT_EQ(absent.Lire("Section", "Cle", "defaut"), "defaut");

    // A file where its folder should be: no folder can be made, whoever runs the test.
    {
        QFile f(dossier.filePath(QStringLiteral("fichier")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FichierIni sousFichier(dossier.filePath(QStringLiteral("fichier/x.ini")));
    // Writing the key is accepted in memory; the impossible path shows up when saving.
    sousFichier.Ecrire("Section", "Cle", "valeur");
    EXPECT_FALSE(sousFichier.Enregistrer());
}
