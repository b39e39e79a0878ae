/*
 * Checks the splitting of a full file name into folder and extension, the building of the default
 * HTML page path, and the test that keeps a name inside the data folder. The first two are plain
 * text work on literal paths. The last one needs a real temporary tree, since a link that leads
 * elsewhere can be told from an ordinary folder only on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/parameters/NomFichierComplet.h"

using namespace orv;

TEST(NomFichierComplet, GivesTheExtensionAndTheFolderOfItsName) {
    // Slash and backslash both end the folder part, whatever the platform. A dot counts as an
    // extension only after the last separator, so "/srv/v1.2/page" has none.
    const struct {
        const char16_t *nom, *extension, *dossier;
    } cas[] = {
        {u"/srv/html/index.htm", u".htm", u"/srv/html"},
        {u"C:\\Serveur\\Dossier_HTML\\page", u"", u"C:\\Serveur\\Dossier_HTML"},
        {u"/srv/v1.2/page", u"", u"/srv/v1.2"},
        {u"page.html", u".html", u""},
    };
    for (const auto& c : cas) {
        TNomFichierComplet nom;
        nom.SetNomComplet(QString::fromUtf16(c.nom));
        EXPECT_EQ(nom.ExtensionFichier(), QString::fromUtf16(c.extension)) << nom.NomComplet().toStdString();
        EXPECT_EQ(nom.RepertoireFichier(), QString::fromUtf16(c.dossier)) << nom.NomComplet().toStdString();
    }
}

TEST(NomFichierComplet, TheDefaultHtmlFileLiesInTheDataFolderUnderTheBaseName) {
    // The base name loses its folder, its extension and the space before the dot, giving "Lycee
    // 2013". A data folder without a final slash gets one, and an empty base name drops its folder
    // level.
    EXPECT_EQ(TNomFichierCompletHTML::FichierCompletParDefaut(QStringLiteral("C:\\Bases\\Lycee 2013 .orv"),
                                                              QStringLiteral("/var/lib/serveur/")),
              QStringLiteral("/var/lib/serveur/Dossier_HTML/Lycee 2013/index.htm"));
    EXPECT_EQ(TNomFichierCompletHTML::FichierCompletParDefaut(QStringLiteral("/bases/Lycee.orv"),
                                                              QStringLiteral("/var/lib/serveur")),
              QStringLiteral("/var/lib/serveur/Dossier_HTML/Lycee/index.htm"));
    EXPECT_EQ(TNomFichierCompletHTML::FichierCompletParDefaut(QString(), QStringLiteral("/var/lib/serveur/")),
              QStringLiteral("/var/lib/serveur/Dossier_HTML/index.htm"));
}

TEST(NomFichierComplet, OnlyNamesInsideTheDataFolderPassTheCheck) {
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const QString donnees = racine.path() + QStringLiteral("/donnees");
    ASSERT_TRUE(QDir().mkpath(donnees + QStringLiteral("/Dossier_HTML")));
    // The link points to the parent of the data folder, so a path through it looks inside by its
    // text but ends outside.
    ASSERT_TRUE(QFile::link(racine.path(), donnees + QStringLiteral("/lien")));

    const QString defaut =
        TNomFichierCompletHTML::FichierCompletParDefaut(QStringLiteral("Lycee.orv"), donnees);
    EXPECT_EQ(TNomFichierCompletHTML::CheminConfine(defaut, donnees), defaut);
    // A relative name is taken from the data folder, and its backslashes become slashes.
    EXPECT_EQ(TNomFichierCompletHTML::CheminConfine(QStringLiteral("Dossier_HTML\\a\\index.htm"), donnees),
              donnees + QStringLiteral("/Dossier_HTML/a/index.htm"));
    // "donnees2" begins with the same text as the data folder, so comparing prefixes without the
    // separator would let it through. The data folder itself is refused too.
    const QString refuses[] = {
        QStringLiteral("/etc/cron.d/page.htm"),
        QStringLiteral("C:\\Serveur\\Dossier_HTML\\index.htm"),
        QStringLiteral("\\\\serveur\\partage\\index.htm"),
        QStringLiteral("Dossier_HTML/../../index.htm"),
        donnees + QStringLiteral("/../donnees2/index.htm"),
        donnees,
        donnees + QStringLiteral("/lien/ailleurs.htm"),  // a link leading out of the folder
        QString(),
    };
    for (const QString& nom : refuses)
        EXPECT_EQ(TNomFichierCompletHTML::CheminConfine(nom, donnees), QString()) << nom.toStdString();
    // Without a data folder even the default name accepted above is refused.
    EXPECT_EQ(TNomFichierCompletHTML::CheminConfine(defaut, QString()), QString());
}
