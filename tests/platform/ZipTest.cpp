/*
 * Exercises zip writing and reading against real files in a temporary folder that gtest creates
 * anew for each test. TEcritureZip gathers entries and writes them to disk in Enregistrer;
 * TLectureZip then opens the result and hands back its entries by index. Hostile and damaged
 * archives come as raw bytes from ArchiveZipBrute, since the writer refuses to add a link. The
 * last test makes saving fail in two ways and checks that the archive already on disk is left as
 * it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "platform/Fichiers.h"
#include "platform/Zip.h"
#include "support/ArchivesZipEssai.h"
#include "support/SystemeFichiersDefaillant.h"

namespace orv::platform {
namespace {

class ArchivesZip : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDossier.isValid()); }
    QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only, so
    // the calling test still runs on.
    void Ecrire(const QString& nom, const QByteArray& octets) {
        int erreur = 0;
        ASSERT_TRUE(SystemeFichiers::Courant().EcrireEnRemplacant(Chemin(nom), octets.constData(),
                                                                  octets.size(), 0600, erreur));
    }
    QTemporaryDir FDossier;
};

TEST_F(ArchivesZip, WrittenFilesAndBytesReadBackInOrder) {
    QByteArray gros;
    // The seven letters a to g repeat over 200000 bytes, so the content shrinks far below the
    // 10000-byte limit checked on the archive.
    for (int i = 0; i < 200000; ++i) gros.append(char('a' + i % 7));
    Ecrire("base.orv", gros);
    Ecrire("note.txt", "bonjour");
    TEcritureZip zip;
    EXPECT_TRUE(zip.AjouterFichier("Ecole.orv", Chemin("base.orv")));
    EXPECT_TRUE(zip.AjouterOctets(QStringLiteral("Ecole/DocJoint/é.txt"), "accent", 0));
    EXPECT_TRUE(zip.AjouterFichier("Ecole/note.txt", Chemin("note.txt")));
    // A refused addition must leave no entry behind: three refusals follow three successes, and
    // the count stays at 3.
    EXPECT_FALSE(zip.AjouterFichier("absent", Chemin("absent")));
    EXPECT_FALSE(zip.AjouterFichier("dossier", FDossier.path()));
    EXPECT_FALSE(zip.AjouterFichier("Ecole.orv", Chemin("note.txt")));  // the name is taken
    EXPECT_EQ(zip.Nombre(), 3);
    QString erreur;
    ASSERT_TRUE(zip.Enregistrer(Chemin("a.zip"), erreur)) << erreur.toStdString();
    EtatChemin etat;
    ASSERT_TRUE(LireEtat(Chemin("a.zip"), etat));
    EXPECT_LT(etat.Taille, 10000);  // compressed

    TLectureZip lecture;
    ASSERT_TRUE(lecture.Ouvrir(Chemin("a.zip"), erreur)) << erreur.toStdString();
    ASSERT_EQ(lecture.Elements().size(), 3u);
    // Entries come back in the order they were added, so the index used for the name also serves
    // for Extraire.
    const QStringList attendus = {"Ecole.orv", QStringLiteral("Ecole/DocJoint/é.txt"), "Ecole/note.txt"};
    const QByteArray contenus[] = {gros, "accent", "bonjour"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lecture.Elements()[size_t(i)].Nom, attendus[i]);
        EXPECT_FALSE(lecture.Elements()[size_t(i)].EstLien);
        QByteArray octets;
        ASSERT_TRUE(lecture.Extraire(i, octets, erreur));
        EXPECT_EQ(octets, contenus[i]);
    }
}

TEST_F(ArchivesZip, AnArchiveWithoutItemsIsStillAnArchive) {
    TEcritureZip zip;
    QString erreur;
    ASSERT_TRUE(zip.Enregistrer(Chemin("vide.zip"), erreur));
    TLectureZip lecture;
    ASSERT_TRUE(lecture.Ouvrir(Chemin("vide.zip"), erreur)) << erreur.toStdString();
    EXPECT_TRUE(lecture.Elements().empty());
}

TEST_F(ArchivesZip, LinksAndFoldersAreToldAndNotFollowedOnWrite) {
    Ecrire("cible.txt", "secret");
    ASSERT_EQ(
        symlink(Chemin("cible.txt").toLocal8Bit().constData(), Chemin("lien").toLocal8Bit().constData()), 0);
    TEcritureZip zip;
    // The target exists and is readable, so the refusal comes from the path being a link, not from
    // a missing file.
    EXPECT_FALSE(zip.AjouterFichier("lien", Chemin("lien")));

    Ecrire("hostile.zip",
           test::ArchiveZipBrute({{"d/", {}, false}, {"l", "/etc/passwd", true}, {"f", "x", false}}));
    TLectureZip lecture;
    QString erreur;
    ASSERT_TRUE(lecture.Ouvrir(Chemin("hostile.zip"), erreur)) << erreur.toStdString();
    ASSERT_EQ(lecture.Elements().size(), 3u);
    EXPECT_TRUE(lecture.Elements()[0].EstDossier);
    EXPECT_TRUE(lecture.Elements()[1].EstLien);
    EXPECT_FALSE(lecture.Elements()[2].EstLien || lecture.Elements()[2].EstDossier);
}

TEST_F(ArchivesZip, BrokenArchivesAreRefused) {
    QByteArray archive = test::ArchiveZipBrute({{"f", "contenu", false}});
    Ecrire("pas-zip.zip", "ceci n'est pas une archive");
    QByteArray corrompue = archive;
    // The local header takes 30 bytes and the name "f" one more, so offset 33 is the third byte of
    // "contenu", which becomes "coXtenu".
    corrompue[30 + 1 + 2] = 'X';  // a byte of the stored content: its check fails
    Ecrire("corrompue.zip", corrompue);
    TLectureZip lecture;
    QString erreur;
    EXPECT_FALSE(lecture.Ouvrir(Chemin("pas-zip.zip"), erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(lecture.Ouvrir(Chemin("absente.zip"), erreur));
    // Opening succeeds because the damage lies in the content, which is checked when the entry is
    // extracted.
    ASSERT_TRUE(lecture.Ouvrir(Chemin("corrompue.zip"), erreur)) << erreur.toStdString();
    QByteArray octets;
    EXPECT_FALSE(lecture.Extraire(0, octets, erreur));
    // The archive has one entry, so index 5 is out of range and must be reported as a failure.
    EXPECT_FALSE(lecture.Extraire(5, octets, erreur));
}

TEST_F(ArchivesZip, AFailedWriteKeepsTheFormerArchive) {
    Ecrire("a.zip", "ancienne");
    Ecrire("f.txt", "contenu");
    {
        TEcritureZip zip;
        ASSERT_TRUE(zip.AjouterFichier("f.txt", Chemin("f.txt")));
        test::SystemeFichiersDefaillant defaillant(test::SystemeFichiersDefaillant::Operation::Renommage, 1);
        // Declared after defaillant, so it is destroyed first, while the file system it was given
        // still exists.
        SystemeFichiersRemplace remplace(defaillant);
        QString erreur;
        EXPECT_FALSE(zip.Enregistrer(Chemin("a.zip"), erreur));
    }
    {
        // A file that vanished before the archive is written fails it.
        TEcritureZip zip;
        ASSERT_TRUE(zip.AjouterFichier("f.txt", Chemin("f.txt")));
        // The addition succeeded while the file was there; removing it now makes the later save
        // fail, so the source must last until Enregistrer.
        ASSERT_TRUE(SupprimerNom(Chemin("f.txt")));
        QString erreur;
        EXPECT_FALSE(zip.Enregistrer(Chemin("a.zip"), erreur));
    }
    QByteArray octets;
    int erreur = 0;
    ASSERT_TRUE(SystemeFichiers::Courant().LireTout(Chemin("a.zip"), octets, erreur));
    EXPECT_EQ(octets, "ancienne");
}

}  // namespace
}  // namespace orv::platform
