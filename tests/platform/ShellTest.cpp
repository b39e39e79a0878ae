/*
 * Checks that Shell::CreateShortcut writes a launcher whose name, arguments and description cannot
 * add lines to it, and that a new, existing or refused name gets its own result. The fixture
 * points the desktop location at a temporary directory before each test and clears it afterwards,
 * because that setting belongs to Shell and not to the fixture object. The tests read the launcher
 * back as raw text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Shell.h"

using namespace orv::platform;

namespace {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Nothing here creates Bureau, so the tests also rely on Shell making the folder.
        Shell::SetFolder(ShellLocation::Desktop, dir.path() + "/Bureau");
        Shell::SetFolder(ShellLocation::SendTo, {});
    }
    void TearDown() override { Shell::SetFolder(ShellLocation::Desktop, {}); }

    QString Lire(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static Shortcut Raccourci(const QString& nom) {
        return {nom, "/opt/orv/orvelane-serveur", {"Master"}, {}, "Raccourci", {}};
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(ShellTest, WritesALauncherWhoseArgumentsCannotSplitOrExpand) {
    Shortcut s = Raccourci("Mon \"plan\" - OVserveur");
    // Special characters are escaped for the quotes, then again for the value: a backslash becomes
    // two, then four, and a dollar sign gets one backslash, then two. A percent sign is doubled,
    // since Exec reads a single one as the start of a field code.
    s.Arguments = {"a b\"$HOME`x`\\ 100%", "L2\n[Desktop Entry]"};
    s.Description = "ligne1\nExec=/bin/sh";
    ASSERT_EQ(Shell::CreateShortcut(s, ShellLocation::Desktop), SHORTCUT_CREATED);
    const QString chemin = dir.path() + "/Bureau/Mon \"plan\" - OVserveur.desktop";
    const QString t = Lire(chemin);
    EXPECT_TRUE(t.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(t.contains("\nName=Mon \"plan\" - OVserveur\n"));
    // The Exec value: each argument quoted, then the value's own backslash escape.
    EXPECT_TRUE(
        t.contains("\nExec=\"/opt/orv/orvelane-serveur\" \"a b\\\\\"\\\\$HOME\\\\`x\\\\`\\\\\\\\ 100%%\" "
                   "\"L2\\n[Desktop Entry]\"\n"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("\nComment=ligne1\\nExec=/bin/sh\n"));
    // A raw line break in the description would have started a second Exec line.
    EXPECT_EQ(t.count("\nExec="), 1);
    EXPECT_TRUE(QFileInfo(chemin).permissions() & QFileDevice::ExeOwner);
}

TEST_F(ShellTest, AnswersEachOutcome) {
    const QString premier = dir.path() + "/Bureau/P - OVserveur.desktop";
    ASSERT_EQ(Shell::CreateShortcut(Raccourci("P - OVserveur"), ShellLocation::Desktop), SHORTCUT_CREATED);
    const QString avant = Lire(premier);
    Shortcut autre = Raccourci("P - OVserveur");
    autre.Arguments = {"Autre"};
    EXPECT_EQ(Shell::CreateShortcut(autre, ShellLocation::Desktop), SHORTCUT_EXISTS);
    EXPECT_EQ(Lire(premier), avant);  // left unchanged

    // The name's last path part only: nothing is written outside the folder.
    EXPECT_EQ(Shell::CreateShortcut(Raccourci("../../x/Evasion"), ShellLocation::Desktop), SHORTCUT_CREATED);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Bureau/Evasion.desktop"));
    // The last part of this name is the parent folder itself, which leaves no file name to use.
    EXPECT_EQ(Shell::CreateShortcut(Raccourci(".."), ShellLocation::Desktop), SHORTCUT_ERROR);
    EXPECT_EQ(Shell::CreateShortcut(Raccourci("S"), ShellLocation::Desktop, "../dehors"), SHORTCUT_ERROR);
    EXPECT_EQ(Shell::CreateShortcut(Raccourci("S"), ShellLocation::Desktop, "Plannings"), SHORTCUT_CREATED);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Bureau/Plannings/S.desktop"));
    // No "send to" folder here: nothing created, and no failure either.
    EXPECT_EQ(Shell::CreateShortcut(Raccourci("T"), ShellLocation::SendTo), SHORTCUT_CREATED);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Bureau/T.desktop"));
}
