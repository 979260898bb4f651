// The replay tool as a program: its command-line manners, and a capture replayed through the
// unit's sensor path giving the same derived values as the capture's golden transcript.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the tool did not finish in time, so a run that hangs fails every test
// that expects 0 or 2.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool at REPLAY_PATH with `input` on its standard input. It waits up to 30 s; after that
// the tool is killed and the default ToolRun comes back, with empty outputs.
ToolRun runReplay(const QStringList& args, const QByteArray& input = {})
{
    QProcess tool;
    tool.start(QStringLiteral(REPLAY_PATH), args);
    tool.write(input);
    // Closing standard input gives a tool that reads to end of input its end; without it such a
    // tool would wait and the run would time out.
    tool.closeWriteChannel();
    ToolRun run;
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        return run;
    }
    run.exitCode = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

} // namespace

// Help and version exit with 0 and print on standard output. Each command-line error exits with 2
// and a usage line on standard error.
TEST(Replay, HelpAndVersionEndWellAndAWrongCommandLineEndsWithUsage)
{
    struct Row
    {
        const char* name;
        QStringList args;
        int status;
    };
    const Row rows[] = {
        {"Help", {QStringLiteral("--help")}, 0},
        {"Version", {QStringLiteral("--version")}, 0},
        {"UnknownOption", {QStringLiteral("--bogus")}, 2},
        {"MissingValue", {QStringLiteral("--format")}, 2},
        {"UnknownFormat", {QStringLiteral("--format"), QStringLiteral("xml")}, 2},
        {"TwoFiles", {QStringLiteral("a"), QStringLiteral("b")}, 2},
        {"PlotOfAnotherKind", {QStringLiteral("--plot"), QStringLiteral("out.pdf")}, 2},
    };
    for (const Row& row : rows) {
        const ToolRun run = runReplay(row.args);
        EXPECT_EQ(run.exitCode, row.status) << row.name;
        // Only the rows that expect status 2 are checked for the usage text; the rest must simply
        // print something.
        if (row.status == 2)
            EXPECT_TRUE(run.err.contains("usage: replay")) << row.name;
        else
            EXPECT_FALSE(run.out.isEmpty()) << row.name;
    }
}

// Row i of the tool's JSON output is compared with the i-th " derived " line of the golden
// transcript, for seven keys, to within 1e-6.
TEST(Replay, CaptureGivesTheDerivedValuesOfItsTranscript)
{
    const ToolRun run =
        runReplay({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--mounting-angle"),
                   QStringLiteral("0.01"), QStringLiteral(CAPTURE_DIR "/steady-current.log")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 24);
    QFile golden(QStringLiteral(CAPTURE_DIR "/steady-current.chk"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QList<QByteArray> derived;
    // Golden lines are space-separated key=value pairs; only the lines holding " derived " give
    // values to compare.
    for (const QByteArray& line : golden.readAll().split('\n')) {
        if (line.contains(" derived "))
            derived << line;
    }
    ASSERT_EQ(derived.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject row = QJsonDocument::fromJson(lines.at(i)).object();
        for (const char* key : {"stw", "sog", "sogTra", "depthFwd", "wcRes", "wcCourse", "dWater"}) {
            QByteArray expected;
            // Finds the pair for this key; for key "stw" a pair such as "stw=10.3" matches, and
            // the last match wins.
            for (const QByteArray& pair : derived.at(i).split(' ')) {
                if (pair.startsWith(QByteArray(key) + '='))
                    expected = pair;
            }
            ASSERT_FALSE(expected.isEmpty()) << key;
            // Skips the key and its '=': for "stw=10.3" that is 4 bytes, leaving "10.3".
            const double value = expected.mid(qstrlen(key) + 1).toDouble();
            EXPECT_NEAR(row.value(QLatin1String(key)).toDouble(), value, 1e-6) << "row " << i << " " << key;
        }
    }
}

TEST(Replay, PlotIsWrittenAndBadLinesAreSkippedWithAReason)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("out.svg"));
    const ToolRun run = runReplay({QStringLiteral("--plot"), svg},
                                  "0 sensor $PTRVDAT,4,+10.3,9,+0.0,9,+23.0,0,0,0,+10.3,9,+0.5,9,60.0,60.0\n"
                                  "garbage\n"
                                  "500 $PTRVDAT,4,+10.3,9,+0.0,9,+23.0,0,0,0,+10.3,9,+0.5,9,60.0,60.0\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed().split('\n').size(), 3) << "header and two rows";
    EXPECT_TRUE(run.err.contains("line 2 skipped"));
    QFile plot(svg);
    ASSERT_TRUE(plot.open(QIODevice::ReadOnly));
    EXPECT_TRUE(plot.readAll().contains("<svg"));
}
