/*
 * Checks how ServiceManager turns a ServiceUnit into systemd unit text, and how it installs, lists
 * and removes such units in a temporary folder. Quoting, naming and user rules are tested first as
 * plain functions, then through the full text they shape. Install writes the unit, its enabling
 * link and, when there is a secret, a credential file; Uninstall has to take all of them away. The
 * unit folder is a setting shared by the process, set before each fixture test and cleared after
 * it. The last test hands an installed unit to systemd-analyze when the machine has it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ServiceManager.h"

using namespace orv::platform;

namespace {

class ServiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ServiceManager::SetUnitFolder(dir.path() + "/units");
    }
    void TearDown() override { ServiceManager::SetUnitFolder({}); }

    // A valid unit that tests copy and then spoil in one respect, so that a refusal can only come
    // from the changed field.
    static ServiceUnit Unit() {
        ServiceUnit u;
        u.Name = "orv-essai";
        u.DisplayName = "Kestrany - Essai";
        u.Description = "Serveur de planification";
        u.Arguments = QStringList{"/bin/true", "-port", "5000", "-svc"};
        u.User = "orvelane";
        return u;
    }
    // Gives an empty text when the file cannot be opened, so a missing unit shows up as a failed
    // comparison.
    QString ReadUnit(const QString& name) {
        QFile f(dir.path() + "/units/" + name + ".service");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
};

}  // namespace

// Quotes and backslashes get a backslash, control characters become \x codes, and % and $ are
// doubled because systemd would expand them as specifiers and variables. The expected side is in
// raw literals, so \x0a there is four characters, not a line break. An empty argument must still
// give a pair of quotes, or it would vanish from the command.
TEST(ServiceManagerQuoting, EveryArgumentStaysOneLiteralArgument) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", uR"("")"},
        {u"simple", uR"("simple")"},
        {u"avec espace", uR"("avec espace")"},
        {u"x\" -evil \"y", uR"("x\" -evil \"y")"},
        {u"C:\\dossier\\", uR"("C:\\dossier\\")"},
        {u"ligne\nsuite\t\x7f", uR"("ligne\x0asuite\x09\x7f")"},
        {u"%n ${HOME} $PATH", uR"("%%n $${HOME} $$PATH")"},
        {u"'; rm -rf /", uR"("'; rm -rf /")"},
        {u"été", uR"("été")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceManager::QuoteArgument(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(ServiceManagerNames, IdentifiersBecomeSafeUnitNamesAndRootIsNeverTheUser) {
    EXPECT_EQ(ServiceManager::UnitName("Kestrany Serveur 2"), "Kestrany_Serveur_2");
    // Each slash and the leading dot become underscores while the other dots stay, so the name can
    // neither leave the unit folder nor start as a hidden file.
    EXPECT_EQ(ServiceManager::UnitName("../../etc/passwd"), "_._.._etc_passwd");
    EXPECT_EQ(ServiceManager::UnitName("-x"), "_x");
    EXPECT_EQ(ServiceManager::UnitName(""), "");
    EXPECT_TRUE(ServiceManager::IsAcceptableUser("orvelane"));
    EXPECT_TRUE(ServiceManager::IsAcceptableUser("_svc-orv2"));
    // 0 is the numeric form of root, and a line break would let the rest of the name become a
    // directive of its own.
    for (const char* bad : {"", "root", "0", "-x", "a b", "a:b", "user\nExecStartPre=/bin/sh"})
        EXPECT_FALSE(ServiceManager::IsAcceptableUser(bad)) << bad;
}

TEST_F(ServiceManagerTest, TheUnitRunsTheQuotedCommandHeadlessAsItsUserAndRestartsOnFailure) {
    ServiceUnit u = Unit();
    // Line breaks become spaces, which keeps the injected directive inside the description. The
    // final backslash is dropped because systemd would take it as joining the next line to this
    // one.
    u.DisplayName = "Kestrany - Essai 100%\nExecStartPre=/bin/sh\\";
    // This text lands in the leading comment of the unit, where a kept line break would open a
    // real section.
    u.Description = "Première ligne\n[Service]\nUser=root";
    u.Arguments = QStringList{"/bin/true", "-base", "/srv/a b\"; -evil", "-svc"};
    EXPECT_EQ(ServiceManager::UnitText(u), QString::fromUtf16(uR"(# Première ligne [Service] User=root
[Unit]
Description=Kestrany - Essai 100%% ExecStartPre=/bin/sh

[Service]
Type=notify
ExecStart="/bin/true" "-base" "/srv/a b\"; -evil" "-svc"
User=orvelane
Restart=on-failure
RestartSec=60

[Install]
WantedBy=multi-user.target
)"));
}

TEST_F(ServiceManagerTest, UnacceptableUnitsAreRefused) {
    // UnitText reports a refusal by an empty text and Install by false; the two must agree for
    // each spoiled unit.
    ServiceUnit root = Unit(), relative = Unit(), noName = Unit(), noCommand = Unit();
    root.User = "root";
    // The first argument is the program, and it must be an absolute path.
    relative.Arguments[0] = "bin/prog";
    noName.Name = "";
    noCommand.Arguments.clear();
    for (const ServiceUnit& u : {root, relative, noName, noCommand}) {
        EXPECT_TRUE(ServiceManager::UnitText(u).isEmpty());
        EXPECT_FALSE(ServiceManager::Install(u));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/units/orv-essai.service"));
}

TEST_F(ServiceManagerTest, InstallWritesAndEnablesTheUnitAndUninstallRemovesBoth) {
    const QString unitFile = dir.path() + "/units/orv-essai.service";
    // Enabling a unit means this link in the wants folder of multi-user.target, the target named
    // by WantedBy in the unit.
    const QString link = dir.path() + "/units/multi-user.target.wants/orv-essai.service";
    EXPECT_EQ(ServiceManager::State("orv-essai"), SERVICE_ABSENT);
    ASSERT_TRUE(ServiceManager::Install(Unit()));
    EXPECT_EQ(ReadUnit("orv-essai"), ServiceManager::UnitText(Unit()));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), unitFile);
    EXPECT_TRUE(ServiceManager::IsInstalled("orv-essai"));
    EXPECT_EQ(ServiceManager::State("orv-essai"), SERVICE_STOPPED);
    EXPECT_FALSE(ServiceManager::Install(Unit()));    // already there
    EXPECT_FALSE(ServiceManager::Stop("orv-essai"));  // systemd is not asked about this folder

    QList<InstalledService> list;
    ASSERT_TRUE(ServiceManager::List(list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Name, "orv-essai");
    EXPECT_EQ(list[0].DisplayName, "Kestrany - Essai");
    // The command comes back in its quoted form, as it stands in the unit file, and not as
    // separate arguments.
    EXPECT_EQ(list[0].ExecStart, R"("/bin/true" "-port" "5000" "-svc")");

    EXPECT_TRUE(ServiceManager::Uninstall("orv-essai"));
    EXPECT_FALSE(QFileInfo::exists(unitFile));
    // Asks about the link itself: an existence check follows links, and would also answer false
    // for one left dangling.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(ServiceManager::Uninstall("orv-essai"));
    EXPECT_EQ(ServiceManager::State("orv-essai"), SERVICE_ABSENT);
}

TEST_F(ServiceManagerTest, TheSecretGoesOnlyToAPrivateCredentialFileTheUnitLoads) {
    ServiceUnit u = Unit();
    // The final line break is part of the secret and must reach the file unchanged, as the
    // comparison of its bytes shows.
    u.Credential = "3 ABCsecret\n";
    const QString credential = dir.path() + "/units/credstore/orv-essai.credentials";
    EXPECT_EQ(ServiceManager::CredentialFile("orv-essai"), credential);
    ASSERT_TRUE(ServiceManager::Install(u));
    const QString unit = ReadUnit("orv-essai");
    // The line breaks on both sides make this match a whole line of the unit, not a piece of
    // another.
    EXPECT_TRUE(unit.contains("\nLoadCredential=credentials:" + credential + "\n")) << unit.toStdString();
    EXPECT_FALSE(unit.contains("secret")) << unit.toStdString();
    QFile f(credential);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "3 ABCsecret\n");
    // The mask drops Qt's separate owner bits (0x4000 and below) and keeps those of the current
    // user, the group and the others; the last two must be empty.
    EXPECT_EQ(QFileInfo(credential).permissions() & 0x0FFF,
              QFileDevice::ReadUser | QFileDevice::WriteUser);  // nobody but the owner
    EXPECT_TRUE(ServiceManager::Uninstall("orv-essai"));
    EXPECT_FALSE(QFileInfo::exists(credential));

    // Without a secret, no credential and no LoadCredential line.
    ASSERT_TRUE(ServiceManager::Install(Unit()));
    EXPECT_FALSE(ReadUnit("orv-essai").contains("LoadCredential"));
    EXPECT_FALSE(QFileInfo::exists(credential));
    EXPECT_TRUE(ServiceManager::Uninstall("orv-essai"));

    // A credential that cannot be written leaves no unit behind.
    ASSERT_TRUE(QDir(dir.path() + "/units/credstore").removeRecursively());
    // A plain file now bears the name of the credential folder, so the folder cannot be created
    // and the secret has nowhere to go.
    QFile bloque(dir.path() + "/units/credstore");
    ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
    bloque.close();
    EXPECT_FALSE(ServiceManager::Install(u));
    EXPECT_FALSE(ServiceManager::IsInstalled("orv-essai"));
}

TEST_F(ServiceManagerTest, SystemdFindsNoSyntaxErrorInTheUnit) {
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty()) GTEST_SKIP() << "systemd-analyze is not installed";
    ServiceUnit u = Unit();
    // Arguments with quotes, a line break, specifiers and a final backslash, so that systemd's own
    // parser judges the quoting.
    u.Arguments =
        QStringList{"/bin/true", "-base", "/srv/a b\"; -evil", "ligne\nsuite", "%n $HOME", "c:\\x\\"};
    // With a secret, the LoadCredential line is verified too.
    u.Credential = "3 ABCsecret\n";
    ASSERT_TRUE(ServiceManager::Install(u));
    QProcess p;
    // Joins standard error to the output read below, so that diagnostics are seen whichever stream
    // they use.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(analyze, {"verify", dir.path() + "/units/orv-essai.service"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Only complaints about the machine (the account may not exist here) are tolerated.
    for (const QString& line : QString::fromUtf8(p.readAll()).split('\n', Qt::SkipEmptyParts)) {
        // The verdict rests on the lines printed, not on the exit status, which complaints about
        // the machine could also affect.
        const bool tolerated = line.contains("orvelane") || line.contains("user", Qt::CaseInsensitive) ||
                               line.contains("is not executable");
        EXPECT_TRUE(tolerated) << line.toStdString();
    }
}
