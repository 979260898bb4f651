// Every program of the project as a new user meets it: --help and --version answer and end
// with 0, a wrong option is refused with status 2, and none of them reads or writes anything
// of a unit on the way (run in an empty working folder with an empty HOME and root).
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One executable under test. The name is what its --version output and its refusal lines must
// start with.
struct Program
{
    const char* name;
    const char* path;
    bool takesRoot; // --root DIR
};

const Program Unit{"speedlog-unit", UNIT_BINARY, true};
const Program Sensor{"sensor-emulator", SENSOR_EMULATOR_PATH, true};
const Program Display{"display-emulator", DISPLAY_EMULATOR_PATH, false};
const Program Inspector{"nmea-inspector", NMEA_INSPECTOR_PATH, false};

// Help and Version expect exit code 0 with the answer on stdout. Refused expects exit code 2, an
// empty stdout, and at least two lines on stderr.
enum class Expect
{
    Help,
    Version,
    Refused,
};

struct Row
{
    const char* name;
    const Program* program;
    QStringList arguments;
    Expect expect;
    // Version rows leave this empty, because their output is compared in full instead.
    const char* shown; // in the help or in the refusal
};

// Makes failure messages print the row name instead of the whole struct.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Everything below a folder, folders included.
QStringList entriesUnder(const QString& dir)
{
    QStringList entries;
    // Hidden and system entries and folders are all included, so even an empty folder or dot-file
    // left behind counts. Sorting makes two listings comparable as lists.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(dir).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

const QString Root = QStringLiteral("ROOT"); // replaced by the row's temporary root

// Some unit rows repeat with --root, so parsing is checked both with and without a root.
// UnitEmptyRoot passes an empty string as the folder, SensorRootAndLink refuses --link together
// with --root, and InspectorTwoFiles refuses the second file name "b".
const Row Rows[] = {
    {"UnitHelp", &Unit, {QStringLiteral("--help")}, Expect::Help, "--root <DIR>"},
    {"UnitHelpUnderARoot",
     &Unit,
     {QStringLiteral("--root"), Root, QStringLiteral("-h")},
     Expect::Help,
     "-Version"},
    {"UnitVersion", &Unit, {QStringLiteral("--version")}, Expect::Version, ""},
    {"UnitVersionUnderARoot",
     &Unit,
     {QStringLiteral("--root"), Root, QStringLiteral("--version")},
     Expect::Version,
     ""},
    {"UnitUnknownOption", &Unit, {QStringLiteral("--bogus")}, Expect::Refused, "bogus"},
    {"UnitUnknownOptionUnderARoot",
     &Unit,
     {QStringLiteral("--root"), Root, QStringLiteral("--sim-bord")},
     Expect::Refused,
     "sim-bord"},
    {"UnitRootWithoutFolder", &Unit, {QStringLiteral("--root")}, Expect::Refused, "root"},
    {"UnitEmptyRoot", &Unit, {QStringLiteral("--root"), QString()}, Expect::Refused, "root"},
    {"UnitStrayArgument",
     &Unit,
     {QStringLiteral("--root"), Root, QStringLiteral("start")},
     Expect::Refused,
     "start"},
    {"SensorHelp",
     &Sensor,
     {QStringLiteral("--root"), Root, QStringLiteral("--help")},
     Expect::Help,
     "--script <FILE>"},
    {"SensorVersion",
     &Sensor,
     {QStringLiteral("--root"), Root, QStringLiteral("--version")},
     Expect::Version,
     ""},
    {"SensorUnknownOption",
     &Sensor,
     {QStringLiteral("--root"), Root, QStringLiteral("--bogus")},
     Expect::Refused,
     "bogus"},
    {"SensorMissingValue",
     &Sensor,
     {QStringLiteral("--root"), Root, QStringLiteral("--stw")},
     Expect::Refused,
     "stw"},
    {"SensorRootAndLink",
     &Sensor,
     {QStringLiteral("--root"), Root, QStringLiteral("--link"), QStringLiteral("x")},
     Expect::Refused,
     "--link"},
    {"DisplayHelp", &Display, {QStringLiteral("--help")}, Expect::Help, "--group <NAME>"},
    {"DisplayVersion", &Display, {QStringLiteral("--version")}, Expect::Version, ""},
    {"DisplayUnknownOption", &Display, {QStringLiteral("--bogus")}, Expect::Refused, "bogus"},
    {"DisplayMissingValue", &Display, {QStringLiteral("--group")}, Expect::Refused, "group"},
    {"DisplayUnknownGroup",
     &Display,
     {QStringLiteral("--group"), QStringLiteral("XXXX")},
     Expect::Refused,
     "XXXX"},
    {"InspectorHelp", &Inspector, {QStringLiteral("--help")}, Expect::Help, "--decimals <N>"},
    {"InspectorVersion", &Inspector, {QStringLiteral("--version")}, Expect::Version, ""},
    {"InspectorUnknownOption", &Inspector, {QStringLiteral("--bogus")}, Expect::Refused, "bogus"},
    {"InspectorUnknownShortOption", &Inspector, {QStringLiteral("-x")}, Expect::Refused, "x"},
    {"InspectorMissingValue", &Inspector, {QStringLiteral("--decimals")}, Expect::Refused, "decimals"},
    {"InspectorBadValue",
     &Inspector,
     {QStringLiteral("--decimals"), QStringLiteral("many")},
     Expect::Refused,
     "decimals"},
    {"InspectorTwoFiles", &Inspector, {QStringLiteral("a"), QStringLiteral("b")}, Expect::Refused, "b"},
};

class ProgramCommandLine : public ::testing::TestWithParam<Row>
{
};

TEST_P(ProgramCommandLine, AnswersOrRefusesAndTouchesNothing)
{
    const Row& row = GetParam();
    // Fresh, empty folders serve as the working folder, HOME and root; each must still be empty
    // after the run.
    QTemporaryDir cwd;
    QTemporaryDir home;
    QTemporaryDir root;
    ASSERT_TRUE(cwd.isValid() && home.isValid() && root.isValid());
    QStringList arguments = row.arguments;
    arguments.replaceInStrings(Root, root.path());

    // The unit without a root takes the folder of its program for its own: that must stay as it is.
    const QString programFolder = QFileInfo(QString::fromLatin1(row.program->path)).absolutePath();
    const QStringList programFolderBefore =
        QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.remove(QStringLiteral("SPEEDLOG_ROOT"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(cwd.path());
    // With stdin on the null device, a program that reads input gets end-of-file instead of
    // waiting. The 20-second bound turns a hang into a failure.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromLatin1(row.program->path), arguments);
    ASSERT_TRUE(process.waitForFinished(20000)) << "still running: " << row.name;
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());

    // Rules out a crash, for refusals too, before the exit code is compared.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    switch (row.expect) {
    case Expect::Help:
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(out.contains(QLatin1String(row.shown))) << out.toStdString();
        // Every help text must name both --help and --version, besides the row's own option.
        EXPECT_TRUE(out.contains(QLatin1String("--help")) && out.contains(QLatin1String("--version")));
        break;
    case Expect::Version:
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        // The literal pieces join at compile time, so the whole output must be, for example,
        // "nmea-inspector " followed by the version and one newline.
        EXPECT_EQ(out, QString::fromLatin1(row.program->name) + QStringLiteral(" " SPEEDLOG_VERSION "\n"));
        break;
    case Expect::Refused: {
        EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An assert, so that lines[1] exists below.
        ASSERT_GE(lines.size(), 2) << err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(row.program->name) + QStringLiteral(": ")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(row.shown))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("usage: ") + QString::fromLatin1(row.program->name)))
            << lines[1].toStdString();
        break;
    }
    }
    // Checked for every kind of row, so help, version and refusals alike must leave all three
    // folders empty and the program folder unchanged.
    EXPECT_EQ(entriesUnder(cwd.path()), QStringList());
    EXPECT_EQ(entriesUnder(home.path()), QStringList());
    EXPECT_EQ(entriesUnder(root.path()), QStringList());
    EXPECT_EQ(QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), programFolderBefore);
}

// Runs each entry of Rows as its own test, named after the row.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramCommandLine, ::testing::ValuesIn(Rows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
