// Shell actions under a sandbox root: recorded, never run, and refused when a file
// argument lies outside the root.
#include "commandrunner.h"
#include "rows.h"
#include "sandboxroot.h"

// Under a SandboxRoot, run and startDetached report success without executing anything: the touch
// target stays absent, and both calls are appended to the sandbox's commands.log, which logPath
// points at.
TEST(CommandRunner, UnderASandboxCommandsAreRecordedNotRun)
{
    SandboxRoot root;
    const QString target = root.path(QStringLiteral("/touched"));
    EXPECT_EQ(CommandRunner::run(QStringLiteral("/usr/bin/touch"), {target}), 0);
    EXPECT_TRUE(
        CommandRunner::startDetached(QStringLiteral("/etc/init.d/S40network"), {QStringLiteral("restart")}));
    EXPECT_FALSE(root.exists(QStringLiteral("/touched")));
    // Each recorded line is the program, a space, the arguments joined by spaces, and a line feed,
    // in call order.
    EXPECT_EQ(root.commands(), "/usr/bin/touch " + target.toUtf8() + "\n/etc/init.d/S40network restart\n");
    EXPECT_EQ(CommandRunner::logPath(), root.path(QStringLiteral("/commands.log")));
}

struct RefusedRow
{
    const char* name;
    const char* argument; // appended to the root when it starts with "+"
};

class CommandRunnerRefuses : public ::testing::TestWithParam<RefusedRow>
{
};

TEST_P(CommandRunnerRefuses, AFileArgumentOutsideTheRoot)
{
    SandboxRoot root;
    QString argument = QString::fromLatin1(GetParam().argument);
    // A leading plus is replaced by the root path, so "+x/y" becomes the root followed directly by
    // "x/y": a sibling folder whose name merely begins with the root's name.
    if (argument.startsWith(QLatin1Char('+')))
        argument = root.root() + argument.mid(1);
    EXPECT_EQ(CommandRunner::run(QStringLiteral("/bin/rm"), {QStringLiteral("-f"), argument}), -1);
    EXPECT_FALSE(CommandRunner::startDetached(QStringLiteral("/bin/gzip"), {argument}));
    // Refused calls return -1 and false and record nothing, so the log file is never created.
    EXPECT_FALSE(root.exists(QStringLiteral("/commands.log")));
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandRunnerRefuses,
                         ::testing::Values(RefusedRow{"host_file", "/etc/passwd"},
                                           RefusedRow{"climbing_out_of_the_root", "+/media/usb0/../../../x"},
                                           RefusedRow{"sibling_with_the_same_prefix", "+x/y"}),
                         rowName<RefusedRow>);

TEST(CommandRunner, AnArgumentCannotForgeASecondRecordedLine)
{
    SandboxRoot root;
    EXPECT_EQ(CommandRunner::run(QStringLiteral("/bin/echo"), {QStringLiteral("a\nreboot")}), 0);
    // The line feed inside the argument is written as the four characters \x0a, so the call stays
    // on one recorded line.
    EXPECT_EQ(root.commands(), "/bin/echo a\\x0areboot\n");
}
