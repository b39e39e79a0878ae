/*
 * Tests how command-line parameters are counted, read and matched as switches, then how folders
 * are classed as local or distant. The parameter tests first install a list of their own, whose
 * entry 0 is the program, and query it through static functions. That list is shared by the
 * process, so the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/runtime/CmdLine.h"

using namespace orv;

namespace {

class CmdLineTest : public ::testing::Test {
protected:
    void Set(const QStringList& args) { TCmdLine::DefinirParametres(args); }
    void TearDown() override { TCmdLine::DefinirParametres({}); }
};

}  // namespace

TEST_F(CmdLineTest, ParametersAfterDoubleDashAreInvisibleExceptToParamsDbg) {
    // Six entries give a count of 2: the program is not counted, and the double dash hides itself
    // and what follows.
    Set({"/opt/prog", "-a", "x", "--", "-b", "y"});
    EXPECT_EQ(TCmdLine::ParamCount(), 2);
    EXPECT_EQ(TCmdLine::ParamStr(0), "/opt/prog");
    EXPECT_EQ(TCmdLine::ParamStr(2), "x");
    EXPECT_EQ(TCmdLine::ParamStr(3), "");
    EXPECT_EQ(TCmdLine::ParamStr(-1), "");
    // A switch that is not found leaves the variable as it was, so callers can put their default
    // in it beforehand.
    QString v = "inchangé";
    EXPECT_FALSE(TCmdLine::ValeurParam("b", v));
    EXPECT_EQ(v, "inchangé");
    EXPECT_EQ(TCmdLine::ParamsDbg(), QStringList({"-b", "y"}));
    EXPECT_TRUE(TCmdLine::ValeurParam("a", v));
    EXPECT_EQ(v, "x");
}

TEST_F(CmdLineTest, WithoutDoubleDashEverythingCountsAndParamsDbgIsEmpty) {
    Set({"/opt/prog", "-a", "x"});
    EXPECT_EQ(TCmdLine::ParamCount(), 2);
    EXPECT_TRUE(TCmdLine::ParamsDbg().isEmpty());
    Set({"/opt/prog"});
    EXPECT_EQ(TCmdLine::ParamCount(), 0);
    EXPECT_EQ(TCmdLine::ParamStr(1), "");
}

TEST_F(CmdLineTest, SwitchLastBeforeDoubleDashHasAnEmptyValue) {
    // The slash introduces a switch too. The double dash ends the search, so base gets an empty
    // value and not the word behind it.
    Set({"/opt/prog", "-port", "5000", "/base", "--", "secret"});
    QString v = "x";
    EXPECT_TRUE(TCmdLine::ValeurParam("base", v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(TCmdLine::ValeurParam("port", v));
    EXPECT_EQ(v, "5000");
}

TEST_F(CmdLineTest, SwitchesMatchExactlyAndWithLetterCase) {
    Set({"/opt/prog", "-Install", "/install", "--install", "install", "-installer"});
    // One dash or one slash is accepted before the name; a double dash, no prefix, or a longer
    // word is not.
    struct Case {
        int index;
        const char* sw;
        bool expected;
    } cases[] = {{1, "install", false}, {1, "Install", true},  {2, "install", true},
                 {3, "install", false}, {4, "install", false}, {5, "install", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TCmdLine::IemeParametreEst(c.index, c.sw), c.expected) << c.index << c.sw;
}

TEST_F(CmdLineTest, ProcessCommandLineStartsWithTheExecutablesFullPath) {
    const QStringList args = TCmdLine::ParametresBruts();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_TRUE(args[0].startsWith('/'));
    // Tied to the name of the test program: renaming the build target breaks this line.
    EXPECT_TRUE(args[0].endsWith("test_foundation_runtime"));
}

TEST(KXPartition, LocalFoldersAreNotDistantAndEmptyOrMissingOnesFollowTheirRules) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(TKXPartition::EstDisqueDistant(""));
    EXPECT_FALSE(TKXPartition::EstDisqueDistant(dir.path()));
    // A folder that cannot be found counts as distant, while an empty path does not.
    EXPECT_TRUE(TKXPartition::EstDisqueDistant(dir.path() + "/absent/dossier"));
    EXPECT_TRUE(TKXPartition::EstDisqueDistant("/proc"));
    EXPECT_EQ(TKXPartition::GetVolumeInformation(""), 0u);
    EXPECT_EQ(TKXPartition::GetVolumeInformation(dir.path() + "/absent"), 0u);
    // The number depends on the machine, so only its stability can be checked.
    EXPECT_EQ(TKXPartition::GetVolumeInformation(dir.path()), TKXPartition::GetVolumeInformation(dir.path()));
}
