/*
 * Drives the Registry functions against JSON files in a temporary folder and checks both the codes
 * they return and the outputs they fill. The folder is a setting shared by the whole process, so
 * the fixture points it at a new directory before each test and clears it afterwards. Most tests
 * write through one call and read back through another, by root, key path and value name. The rest
 * put the storage itself in trouble: damaged files, a folder that cannot be made, and two threads
 * writing at once.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "platform/Registry.h"
#include "support/Isolation.h"

using namespace orv::platform;
using orv::test::VariableEnvironnement;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // The config folder is only named here, not created, so the first write of a test has to make
    // it. A failed assertion at this point keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Registry::SetFolder(dir.path() + "/config");
    }
    // An empty folder brings back the lookup through the environment. This runs even when an
    // assertion has cut the test short.
    void TearDown() override { Registry::SetFolder({}); }

    static constexpr RegistryRoot M = RegistryRoot::LocalMachine;
    static constexpr RegistryRoot U = RegistryRoot::CurrentUser;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(RegistryTest, EveryKindOfValueReadsBackAsWrittenFromItsRootsFile) {
    const QString k = R"(Software\Kestrany\Serveur)";
    // 20000 characters of two bytes each in UTF-8, so a reader with a small fixed buffer would cut
    // the text.
    const QString longText(20000, QChar(u'é'));
    EXPECT_EQ(Registry::WriteString(M, k, "Texte", longText), REG_OK);
    EXPECT_EQ(Registry::WriteInteger(M, k, "Min", INT32_MIN), REG_OK);
    EXPECT_EQ(Registry::WriteInteger(M, k, "Max", INT32_MAX), REG_OK);
    // The explicit length matters: the first byte is zero, and without the 5 the array would be
    // built as an empty string.
    const QByteArray bin("\x00\x01\xff\"\n", 5);
    EXPECT_EQ(Registry::WriteBinary(M, k, "Bin", bin), REG_OK);
    // The empty entry, the line break and the quotes would merge or split entries if the list were
    // stored as joined text without escaping.
    const QStringList list{"a", "", "b c\n\"d\""};
    EXPECT_EQ(Registry::WriteMultiString(M, k, "Liste", list), REG_OK);
    EXPECT_EQ(Registry::WriteString(M, k, "Vide", ""), REG_OK);

    QString s;
    int32_t i = 0;
    QByteArray b;
    QStringList l;
    EXPECT_EQ(Registry::ReadString(M, k, "Texte", s), REG_OK);
    EXPECT_EQ(s, longText);
    EXPECT_EQ(Registry::ReadInteger(M, k, "Min", i), REG_OK);
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_EQ(Registry::ReadInteger(M, k, "Max", i), REG_OK);
    EXPECT_EQ(i, INT32_MAX);
    EXPECT_EQ(Registry::ReadBinary(M, k, "Bin", b), REG_OK);
    EXPECT_EQ(b, bin);
    EXPECT_EQ(Registry::ReadMultiString(M, k, "Liste", l), REG_OK);
    EXPECT_EQ(l, list);
    EXPECT_EQ(Registry::ReadString(M, k, "Vide", s), REG_OK);
    EXPECT_EQ(s, "");

    // Each root has its own file, and only the machine root was written: the user file does not
    // exist, and reading the same key there finds nothing.
    EXPECT_TRUE(QFile::exists(dir.path() + "/config/machine.json"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/config/user.json"));
    EXPECT_EQ(Registry::ReadString(U, k, "Texte", s), REG_NOT_FOUND);
}

TEST_F(RegistryTest, MissingKeysValuesAndOtherKindsAnswerTheirCodesAndLeaveTheOutputAlone) {
    // Written with a slash and read below with a backslash: both separate the names of a path.
    Registry::WriteInteger(U, "A/B", "N", 7);
    QString s = "avant";
    EXPECT_EQ(Registry::ReadString(U, "A\\X", "N", s), REG_NOT_FOUND);
    EXPECT_EQ(Registry::ReadString(U, "A\\B", "Absent", s), REG_NOT_FOUND);
    // The value exists but holds an integer, so the answer is invalid data and not a missing
    // value.
    EXPECT_EQ(Registry::ReadString(U, "A\\B", "N", s), REG_INVALID_DATA);
    EXPECT_EQ(s, "avant");
    EXPECT_EQ(Registry::OpenKey(U, "A\\X"), REG_NOT_FOUND);
    EXPECT_EQ(Registry::DeleteValue(U, "A\\B", "Absent"), REG_NOT_FOUND);
    EXPECT_EQ(Registry::DeleteKey(U, "A\\X"), REG_NOT_FOUND);
}

TEST_F(RegistryTest, NamesCompareWithoutLetterCaseAndKeepTheirFirstSpelling) {
    // Leading, trailing and doubled separators count for nothing: this path has three names,
    // Software, MicroSoft and Windows.
    EXPECT_EQ(Registry::WriteString(U, R"(\Software\MicroSoft\\Windows\)", "Valeur", "1"), REG_OK);
    EXPECT_EQ(Registry::WriteString(U, "software/microsoft/windows", "VALEUR", "2"), REG_OK);
    QString s;
    EXPECT_EQ(Registry::ReadString(U, "SOFTWARE\\Microsoft\\WINDOWS", "valeur", s), REG_OK);
    EXPECT_EQ(s, "2");
    QStringList names;
    EXPECT_EQ(Registry::SubKeyNames(U, "software", names), REG_OK);
    // The second write found the existing key by its letters alone, so there is one entry, still
    // spelled as first written.
    EXPECT_EQ(names, QStringList{"MicroSoft"});
    EXPECT_EQ(Registry::ValueNames(U, "Software\\Microsoft\\Windows", names), REG_OK);
    EXPECT_EQ(names, QStringList{"Valeur"});
    EXPECT_EQ(Registry::SubKeyNames(U, "", names), REG_OK);
    EXPECT_EQ(names, QStringList{"Software"});
}

TEST_F(RegistryTest, DeletingAKeyRemovesEverythingBelowItButNeverTheRoot) {
    Registry::WriteString(M, "A\\B\\C", "x", "1");
    Registry::WriteString(M, "A\\B", "y", "2");
    Registry::WriteString(M, "A", "z", "3");
    EXPECT_EQ(Registry::DeleteKey(M, "a\\b"), REG_OK);
    EXPECT_FALSE(Registry::KeyExists(M, "A\\B\\C"));
    EXPECT_FALSE(Registry::KeyExists(M, "A\\B"));
    EXPECT_TRUE(Registry::KeyExists(M, "A"));
    // A path without any name is the root itself, which DeleteKey refuses to remove.
    EXPECT_EQ(Registry::DeleteKey(M, "\\"), REG_ACCESS_DENIED);
    EXPECT_TRUE(Registry::KeyExists(M, "A"));
    EXPECT_EQ(Registry::DeleteValue(M, "A", "Z"), REG_OK);
    QStringList names;
    Registry::ValueNames(M, "A", names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(RegistryTest, CreateKeyMakesTheWholePathAndIsIdempotent) {
    EXPECT_EQ(Registry::CreateKey(U, "P\\Q\\R"), REG_OK);
    EXPECT_EQ(Registry::CreateKey(U, "p\\q\\r"), REG_OK);
    EXPECT_TRUE(Registry::KeyExists(U, "P\\Q"));
    QStringList names;
    Registry::SubKeyNames(U, "P\\Q", names);
    EXPECT_EQ(names, QStringList{"R"});
}

TEST_F(RegistryTest, ACorruptFileReadsAsInvalidAndIsMovedAsideByTheNextWrite) {
    QDir().mkpath(dir.path() + "/config");
    const QString file = Registry::FilePath(U);
    // Three ways to be unreadable: text that is not JSON, JSON of another format, and the right
    // format with 1.5 as an integer.
    for (
        const QByteArray& garbage :
        {QByteArray("{pas du json"), QByteArray(R"({"format":"autre","version":1,"racine":{}})"),
         QByteArray(
             R"({"format":"orvelane-registre","version":1,"racine":{"nom":"","valeurs":[{"nom":"a","type":"entier","donnees":1.5}],"clefs":[]}})")}) {
        {
            // The inner block closes the file, and so flushes it, before the registry reads it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(garbage);
        }
        QString s;
        // In the third case the bad value sits in the root, not under A: one bad value makes the
        // whole file invalid, whatever key is asked for.
        EXPECT_EQ(Registry::ReadString(U, "A", "a", s), REG_INVALID_DATA) << garbage.constData();
        EXPECT_EQ(Registry::WriteString(U, "A", "a", "neuf"), REG_OK);
        EXPECT_EQ(Registry::ReadString(U, "A", "a", s), REG_OK);
        EXPECT_EQ(s, "neuf");
        // Each round must replace the .bad file of the round before, since it is compared with
        // this round's bytes.
        QFile bad(file + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), garbage);
    }
}

TEST_F(RegistryTest, AFolderThatCannotBeCreatedMakesWritesFailWithoutRaising) {
    // An ordinary file stands where a parent folder is needed. Unlike withdrawn permissions, this
    // also stops a test run as root.
    QFile blocker(dir.path() + "/fichier");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry::SetFolder(dir.path() + "/fichier/sous-dossier");
    EXPECT_EQ(Registry::WriteString(U, "A", "a", "x"), REG_ACCESS_DENIED);
    EXPECT_EQ(Registry::CreateKey(U, "A"), REG_ACCESS_DENIED);
    QString s;
    // With no file to read, a read answers not found, where the writes answered access denied.
    EXPECT_EQ(Registry::ReadString(U, "A", "a", s), REG_NOT_FOUND);
}

TEST_F(RegistryTest, TheFolderComesFromTheEnvironmentWhenNotSet) {
    // Undoes the fixture's SetFolder, which would otherwise win over the environment.
    Registry::SetFolder({});
    {
        VariableEnvironnement env("ORV_REGISTRY_DIR", (dir.path() + "/env").toLocal8Bit());
        EXPECT_EQ(Registry::FilePath(M), dir.path() + "/env/machine.json");
    }
    // With this variable unset, the folder falls back to orvelane under XDG_CONFIG_HOME.
    VariableEnvironnement sans("ORV_REGISTRY_DIR", std::nullopt);
    VariableEnvironnement xdg("XDG_CONFIG_HOME", (dir.path() + "/xdg").toLocal8Bit());
    EXPECT_EQ(Registry::Folder(), dir.path() + "/xdg/orvelane");
}

TEST_F(RegistryTest, ConcurrentWritersLoseNoValue) {
    // Both threads add to the same key under different names, a0 to a39 and b0 to b39. An update
    // overwritten by the other thread would leave fewer than 80 names.
    auto writer = [](QString prefix) {
        for (int i = 0; i < 40; ++i)
            Registry::WriteInteger(RegistryRoot::CurrentUser, "K", prefix + QString::number(i), i);
    };
    std::thread a(writer, QString("a")), b(writer, QString("b"));
    a.join();
    b.join();
    QStringList names;
    ASSERT_EQ(Registry::ValueNames(U, "K", names), REG_OK);
    EXPECT_EQ(names.size(), 80);
}

TEST_F(RegistryTest, BrokenUtf16NamesAreRefused) {
    // Half of a surrogate pair has no valid UTF-8 form. As a name it is refused as an invalid
    // name, as a text it is invalid data.
    const QString lone(QChar(0xD800));
    EXPECT_EQ(Registry::WriteString(U, "A", lone, "x"), REG_INVALID_NAME);
    EXPECT_EQ(Registry::WriteString(U, lone, "a", "x"), REG_INVALID_NAME);
    EXPECT_EQ(Registry::WriteString(U, "A", "a", lone), REG_INVALID_DATA);
    // The refusals come before anything is created: not even key A remains from the calls whose
    // path was valid.
    EXPECT_FALSE(Registry::KeyExists(U, "A"));
}
