#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "server/IdentificationService.h"
#include "support/Isolation.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

TEST(IdentificationService, CutsTheClearTextByItsAnnouncedLoginLength) {
    struct Cas {
        const char* nom;
        QString clair, login, motDePasse;
    };
    // The number before the first blank is the length of the login: in "3 ABCsecret" three
    // characters give "ABC" and the rest is the password, blanks included. A length past the end,
    // as 9 over "ABC", takes what there is. A length of "x" or "-2" gives an empty login, and all
    // that follows the blank is the password.
    const Cas cas[] = {
        {"login then password", "3 ABCsecret", "ABC", "secret"},
        {"password with blanks", "3 ABCmot de passe", "ABC", "mot de passe"},
        {"length beyond the text", "9 ABC", "ABC", ""},
        {"no blank", "ABCsecret", "", ""},
        {"length not a number", "x ABCsecret", "", "ABCsecret"},
        {"negative length", "-2 ABsecret", "", "ABsecret"},
        {"blank last only", "3 ", "", ""},
        {"empty", "", "", ""},
        {"password cut at 255", "1 A" + QString(300, u'p'), "A", QString(255, u'p')},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TLoginService r = DecouperLoginService(c.clair);
        EXPECT_EQ(r.Login, c.login);
        EXPECT_EQ(r.MotDePasse, c.motDePasse);
    }
    // The password holds blanks and a digit of its own, so the round trip also shows that the
    // first blank alone separates.
    const TLoginService r = DecouperLoginService(FormerLoginService("SPR", "mot 2 passe"));
    EXPECT_EQ(r.Login, "SPR");
    EXPECT_EQ(r.MotDePasse, "mot 2 passe");
    EXPECT_EQ(FormerLoginService("ABC", "secret"), "3 ABCsecret");
}

TEST(IdentificationService, ReadsOnlyAFileNoOtherAccountCanRead) {
    QTemporaryDir dir;
    const QString chemin = dir.path() + "/credentials";
    QString clair, erreur;
    EXPECT_FALSE(LireIdentifiantsService(chemin, clair, erreur));
    EXPECT_TRUE(erreur.contains("introuvable"));

    ASSERT_TRUE(EcrireIdentifiantsService(chemin, "3 ABCsecret"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(LireIdentifiantsService(chemin, clair, erreur)) << erreur.toStdString();
    EXPECT_EQ(clair, "3 ABCsecret");

    // Group read, read by others, then both: one bit too many is enough for a refusal.
    for (mode_t mode : {0640, 0604, 0644}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
        // Emptied because the successful read above filled it; the check below would otherwise see
        // that old text.
        clair.clear();
        EXPECT_FALSE(LireIdentifiantsService(chemin, clair, erreur));
        EXPECT_TRUE(clair.isEmpty());
        EXPECT_TRUE(erreur.contains("0600"));
    }
    // Owner-only rights pass, read-only too (systemd's credentials are 0400).
    ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), 0400), 0);
    EXPECT_TRUE(LireIdentifiantsService(chemin, clair, erreur));
    EXPECT_FALSE(LireIdentifiantsService(dir.path(), clair, erreur));  // a folder
}

// A rewrite narrows a widened file back to its owner, and a failing step of it leaves the
// former credentials whole.
TEST(IdentificationService, ARewriteIsOwnerOnlyAndAFailedOneKeepsTheFormerFile) {
    QTemporaryDir dir;
    const QString chemin = dir.path() + "/credentials";
    ASSERT_TRUE(EcrireIdentifiantsService(chemin, "3 ABCancien"));
    ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), 0644), 0);
    ASSERT_TRUE(EcrireIdentifiantsService(chemin, "3 ABCnouveau"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    using Op = test::SystemeFichiersDefaillant::Operation;
    for (Op op : {Op::Creation, Op::Ecriture, Op::Synchronisation, Op::Renommage}) {
        SCOPED_TRACE(int(op));
        test::SystemeFichiersDefaillant defaillant(op, 1);
        {
            platform::SystemeFichiersRemplace remplace(defaillant);
            EXPECT_FALSE(EcrireIdentifiantsService(chemin, "3 ABCperdu"));
        }
        // Proves that the write failed at the chosen step and not for another reason.
        EXPECT_TRUE(defaillant.AEchoue());
        QString clair, erreur;
        ASSERT_TRUE(LireIdentifiantsService(chemin, clair, erreur)) << erreur.toStdString();
        EXPECT_EQ(clair, "3 ABCnouveau");
        // Hidden files are listed too, so that a temporary file left behind would be seen even
        // under a dotted name.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"credentials"});
    }
}

TEST(IdentificationService, TakesSystemdsCredentialsFolderFirst) {
    {
        test::VariableEnvironnement systemd("CREDENTIALS_DIRECTORY",
                                            QByteArray("/run/credentials/orv.service"));
        EXPECT_EQ(CheminIdentifiantsService(), "/run/credentials/orv.service/credentials");
    }
    // Removed explicitly, since a value inherited from the environment would win over the registry
    // folder.
    test::VariableEnvironnement systemd("CREDENTIALS_DIRECTORY", std::nullopt);
    test::VariableEnvironnement registre("ORV_REGISTRY_DIR", QByteArray("/etc/orv"));
    EXPECT_EQ(CheminIdentifiantsService(), "/etc/orv/credentials");
}
