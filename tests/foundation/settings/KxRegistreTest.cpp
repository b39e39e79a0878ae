/*
 * Checks TRegistre's reads, writes and deletions in the machine and user roots, together with the
 * error state each call leaves behind. The fixture points the Registry layer at a temporary folder
 * before every test and gives it a new TRegistre set to one base key. A test usually writes
 * through one method, reads back through another, then looks at WasError and ErrorMessage, which
 * describe the latest call. The folder setting is shared by the whole process, so it has to be
 * undone after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/settings/KxRegistre.h"
#include "platform/Registry.h"

using namespace orv;
using platform::Registry;

namespace {

class KxRegistreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Registry::SetFolder(dir.path());
        reg.SetRacine(R"(Software\Kestrany\Essai)");
    }
    // Runs before dir is destroyed, so Registry does not keep pointing at a folder that is about
    // to be removed.
    void TearDown() override { Registry::SetFolder({}); }

    QTemporaryDir dir;
    TRegistre reg;
};

}  // namespace

TEST_F(KxRegistreTest, ValuesUnderRacineRoundTripInEachRootAndLongStringsReadWhole) {
    // The long string has 5000 non-ASCII characters, 10000 bytes in UTF-8 or UTF-16, so cutting at
    // a small buffer or mixing up bytes and characters would show.
    const QString s200(200, u'x'), s5000(5000, u'é');
    reg.EcrireMachineClefStr("Court", s200);
    reg.EcrireUserClefStr("Long", s5000);
    reg.EcrireMachineClefInt("N", -42);
    EXPECT_FALSE(reg.WasError()) << reg.ErrorMessage().toStdString();
    EXPECT_EQ(reg.LireMachineClefStr("Court", "défaut"), s200);
    EXPECT_FALSE(reg.WasError());
    EXPECT_EQ(reg.LireUserClefStr("Long", "défaut"), s5000);
    EXPECT_EQ(reg.LireMachineClefInt("N", 0), -42);
    // "Court" was written in the machine root only, so the user root gives the default and raises
    // the error flag.
    EXPECT_EQ(reg.LireUserClefStr("Court", "défaut"), "défaut");
    EXPECT_TRUE(reg.WasError());
    // The form taking a full path finds the value written relative to the base key, and its
    // success clears the flag left by the failed read above.
    EXPECT_EQ(reg.LireMachineClef(reg.Racine(), "Court"), s200);
    EXPECT_FALSE(reg.WasError());
    reg.EcrireUserClef("Autre\\Chemin", "V", "w");
    // Both the path and the value name differ in case from those written, so lookup must ignore
    // case.
    EXPECT_EQ(reg.LireUserClef("autre\\chemin", "v"), "w");
}

TEST_F(KxRegistreTest, ReadFailuresGiveTheirMessagesAndTheDefault) {
    // Creates the key in the machine root only. The user-root case below thus fails on opening the
    // key, while the machine-root cases fail on the value.
    reg.EcrireMachineClefStr("Texte", "t");
    struct Case {
        const char* name;
        std::function<void()> read;
        QString message;
    } cases[] = {
        {"string, no key", [&] { EXPECT_EQ(reg.LireUserClefStr("Texte", "d"), "d"); },
         QString::fromUtf16(
             u"Échec à l'ouverture de la clé de registre \"Software\\Kestrany\\Essai\". Erreur #2")},
        {"string, no value", [&] { EXPECT_EQ(reg.LireMachineClefStr("Absent", "d"), "d"); },
         QString::fromUtf16(u"Impossible de lire la valeur chaîne de la clé "
                            u"\"Software\\Kestrany\\Essai\\\\Absent\". Erreur #2")},
        {"integer, no value", [&] { EXPECT_EQ(reg.LireMachineClefInt("Absent", 9), 9); },
         QString::fromUtf16(u"Key \"Absent\" not found in path \"Software\\Kestrany\\Essai\"")},
        {"integer, a string", [&] { EXPECT_EQ(reg.LireMachineClefInt("Texte", 9), 9); },
         QString::fromUtf16(u"Key \"Texte\" not found in path \"Software\\Kestrany\\Essai\"")},
        {"multi-string, a string",
         [&] {
             // The list passed in acts as the default and must come back untouched when the stored
             // value has another type.
             QStringList l{"garde"};
             EXPECT_EQ(reg.LireMachineClefMultiStr("Texte", l), QStringList{"garde"});
         },
         QString::fromUtf16(
             u"Erreur en lisant la valeur (multi-chaînes) de la clé \"Software\\Kestrany\\Essai/Texte\". "
             u"Erreur #13 : Les données ne sont pas valides.")},
    };
    for (const Case& c : cases) {
        c.read();
        EXPECT_TRUE(reg.WasError()) << c.name;
        EXPECT_EQ(reg.ErrorMessage(), c.message) << c.name;
    }
    // One successful read must clear both the flag and the text left by the last failing case.
    reg.LireMachineClefStr("Texte", "d");
    EXPECT_FALSE(reg.WasError());
    EXPECT_TRUE(reg.ErrorMessage().isEmpty());
}

TEST_F(KxRegistreTest, AWriteThatCannotCreateTheKeyReportsIt) {
    // A plain file stands where the registry folder is expected, so no key can be created beneath
    // it.
    QFile blocker(dir.path() + "/bloque");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry::SetFolder(dir.path() + "/bloque");
    reg.EcrireUserClefInt("N", 1);
    EXPECT_TRUE(reg.WasError());
    EXPECT_EQ(reg.ErrorMessage(),
              QString::fromUtf16(
                  u"Échec de création de la clé de registre \"Software\\Kestrany\\Essai\". Erreur #5"));
}

TEST_F(KxRegistreTest, MultiStringsKeepOnlyTheirNonEmptyParts) {
    reg.EcrireUserClefMultiStr("L", {"a", "", "b"});
    // The argument starts as the default and also receives the result: "ancien" is replaced by the
    // two parts read.
    QStringList l{"ancien"};
    EXPECT_EQ(reg.LireUserClefMultiStr("L", l), QStringList({"a", "b"}));
    EXPECT_EQ(l, QStringList({"a", "b"}));
}

TEST_F(KxRegistreTest, CombinedReadsLetTheRootReadLastWin) {
    reg.EcrireMachineClefStr("S", "machine");
    reg.EcrireUserClefStr("S", "user");
    reg.EcrireMachineClefInt("Seule", 3);
    EXPECT_EQ(reg.LireClefsStr("S", "d", OLC_MachineUser), "user");
    EXPECT_EQ(reg.LireClefsStr("S", "d", OLC_UserMachine), "machine");
    // Found in the machine root only. The root without the value must not put the default over the
    // 3 already read, whichever order is used.
    EXPECT_EQ(reg.LireClefsInt("Seule", 0, OLC_MachineUser), 3);
    EXPECT_EQ(reg.LireClefsInt("Seule", 0, OLC_UserMachine), 3);
    EXPECT_EQ(reg.LireClefsStr("Absente", "d", OLC_MachineUser), "d");
    reg.EcrireUserClefMultiStr("L", {"u"});
    QStringList l;
    EXPECT_EQ(reg.LireClefsMultiStr("L", l, OLC_UserMachine), QStringList{"u"});
}

TEST_F(KxRegistreTest, CombinedWritesAndDeletionsReachBothRoots) {
    reg.EcrireClefsStr("S", "v");
    reg.EcrireClefsInt("I", 5);
    EXPECT_EQ(reg.LireUserClefStr("S", ""), "v");
    EXPECT_EQ(reg.LireMachineClefStr("S", ""), "v");
    EXPECT_EQ(reg.LireMachineClefInt("I", 0), 5);

    // The machine key has a subkey and the user key has none, so DetruireClefs must remove a whole
    // subtree as well as a single key.
    reg.EcrireMachineClef(reg.Racine() + "\\Sous\\Fond", "x", "1");
    reg.EcrireUserClef(reg.Racine() + "\\Sous", "x", "1");
    reg.DetruireClefs("Sous");
    EXPECT_FALSE(Registry::KeyExists(platform::RegistryRoot::LocalMachine, reg.Racine() + "\\Sous"));
    EXPECT_FALSE(Registry::KeyExists(platform::RegistryRoot::CurrentUser, reg.Racine() + "\\Sous"));
    // Values held directly in the base key survive the deletion of its subkey.
    EXPECT_EQ(reg.LireMachineClefStr("S", ""), "v");

    reg.DetruireMachineClef("Absente");
    EXPECT_FALSE(reg.WasError());
    reg.DetruireUserClef("Nulle\\Part", "X");
    EXPECT_TRUE(reg.WasError());
}
