// nmea-inspector as a service engineer runs it: lines in, one JSON object per line out;
// counts with --summary; sentences built from JSON requests with --encode.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// What one run of the tool left behind. exitCode stays -1 when the run did not finish in time.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the tool, feeds it the whole input and reads its output and errors only after it has
// exited.
ToolRun runTool(const QStringList& args, const QByteArray& input)
{
    QProcess tool;
    tool.start(QStringLiteral(NMEA_INSPECTOR), args);
    tool.write(input);
    // Closing the write channel gives the tool end of input. The last input line of the first test
    // has no line end and is complete only once input ends.
    tool.closeWriteChannel();
    ToolRun run;
    // Twenty seconds at most. A tool that hangs is killed, and the run comes back with exitCode -1
    // and empty output, which fails every exit-code check.
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        return run;
    }
    run.exitCode = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

// Output that is not a JSON object gives an empty object, so a lookup in it comes back undefined
// instead of failing here.
QJsonObject object(const QByteArray& line)
{
    return QJsonDocument::fromJson(line).object();
}

TEST(SentenceTool, DescribesEveryLineWithItsLineEnd)
{
    // Five inputs: a good MTW, the same sentence with another checksum, text that is no sentence,
    // a proprietary sentence, and an MTW with an empty temperature and no line end.
    const ToolRun run = runTool({}, "$GPMTW,12.5,C*02\r\n$GPMTW,12.5,C*03\r\nnoise\n$PTRVINFO,1,ready*54\r\n$GPMTW,,C");
    ASSERT_EQ(run.exitCode, 0);
    // trimmed() drops the final newline, so the split yields one element per input line.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5);

    const QJsonObject ok = object(lines[0]);
    EXPECT_EQ(ok.value(QStringLiteral("input")).toString(), QStringLiteral("$GPMTW,12.5,C*02\r\n"));
    EXPECT_EQ(ok.value(QStringLiteral("class")).toString(), QStringLiteral("MsgMTW"));
    EXPECT_EQ(ok.value(QStringLiteral("talker")).toString(), QStringLiteral("GP"));
    EXPECT_EQ(ok.value(QStringLiteral("manufacturer")).toString(), QString());
    EXPECT_EQ(ok.value(QStringLiteral("type")).toString(), QStringLiteral("MTW"));
    EXPECT_EQ(ok.value(QStringLiteral("error")).toInt(), 0);
    EXPECT_EQ(ok.value(QStringLiteral("errorText")).toString(), QStringLiteral("No error."));
    EXPECT_EQ(ok.value(QStringLiteral("checksum")).toString(), QStringLiteral("02"));
    EXPECT_EQ(ok.value(QStringLiteral("fields")).toObject().value(QStringLiteral("waterTemperature")).toDouble(), 12.5);
    // encoded is the sentence built again from the parsed fields; here it equals the input, CR LF
    // included.
    EXPECT_EQ(ok.value(QStringLiteral("encoded")).toString(), QStringLiteral("$GPMTW,12.5,C*02\r\n"));

    const QJsonObject bad = object(lines[1]);
    EXPECT_EQ(bad.value(QStringLiteral("class")).toString(), QStringLiteral("MsgErr"));
    // The second line differs from the first only in its checksum and must come back as MsgErr
    // with error 8.
    EXPECT_EQ(bad.value(QStringLiteral("error")).toInt(), 8);
    EXPECT_EQ(bad.value(QStringLiteral("type")).toString(), QStringLiteral("ERR"));
    EXPECT_TRUE(bad.value(QStringLiteral("encoded")).isNull());

    EXPECT_EQ(object(lines[2]).value(QStringLiteral("error")).toInt(), 1);
    EXPECT_EQ(object(lines[3]).value(QStringLiteral("class")).toString(), QStringLiteral("MsgUnknown"));
    // A last line without a line end, and an empty number as null.
    const QJsonObject last = object(lines[4]);
    EXPECT_EQ(last.value(QStringLiteral("input")).toString(), QStringLiteral("$GPMTW,,C"));
    EXPECT_TRUE(last.value(QStringLiteral("fields")).toObject().value(QStringLiteral("waterTemperature")).isNull());
}

TEST(SentenceTool, DecimalsOptionShowsTheUnitsOwnFormatting)
{
    // --decimals 1 makes the encoder write 5.00 as 5.0, so the re-encoded sentence and its
    // checksum differ from the input.
    const ToolRun run = runTool({QStringLiteral("--decimals"), QStringLiteral("1")}, "$VDVBW,5.00,,A,,,V,,V,,V*5D\r\n");
    EXPECT_EQ(object(run.out.trimmed()).value(QStringLiteral("encoded")).toString(),
              QStringLiteral("$VDVBW,5.0,,A,,,V,,V,,V*6D\r\n"));
}

TEST(SentenceTool, SummaryCountsTypesErrorsAndTotals)
{
    const ToolRun run = runTool({QStringLiteral("--summary")},
                            "$GPMTW,12.5,C*02\r\n$GPMTW,12.5,C*02\r\n$GPMTW,12.5,C*03\r\n$GPXYZ,1,2*4F\r\n");
    ASSERT_EQ(run.exitCode, 0);
    // The summary object comes on standard output and the totals object on standard error.
    const QJsonObject summary = object(run.out.trimmed());
    EXPECT_EQ(summary.value(QStringLiteral("types")).toObject().value(QStringLiteral("MTW")).toInt(), 2);
    EXPECT_EQ(summary.value(QStringLiteral("unsupported")).toObject().value(QStringLiteral("XYZ")).toInt(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("errors")).toObject().value(QStringLiteral("8")).toInt(), 1);
    const QJsonObject totals = object(run.err.trimmed());
    EXPECT_EQ(totals.value(QStringLiteral("lines")).toInt(), 4);
    // ok counts lines that were neither refused nor unsupported: 4 lines minus 1 error minus 1
    // unsupported gives 2.
    EXPECT_EQ(totals.value(QStringLiteral("ok")).toInt(), 2);
    EXPECT_EQ(totals.value(QStringLiteral("unsupported")).toInt(), 1);
    EXPECT_EQ(totals.value(QStringLiteral("errors")).toInt(), 1);
}

TEST(SentenceTool, EncodeBuildsAnyClassAndRefusesBadRequests)
{
    const ToolRun run = runTool(
        {QStringLiteral("--encode")},
        "{\"class\":\"MsgDPT\",\"values\":{\"waterDepth\":12.345,\"transducerOffset\":-0.5,\"maximumDepth\":null}}\n"
        "{\"class\":\"MsgVBW\",\"values\":{\"longitudinalWaterSpeed\":5,\"statusWaterSpeed\":\"A\"},\"decimals\":1,"
        "\"talker\":\"GP\"}\n"
        "{\"class\":\"MsgNope\",\"values\":{}}\n"
        "{\"class\":\"MsgMTW\",\"values\":{\"noSuchMember\":1}}\n");
    // Exit code 1 because requests were refused; the good ones are still encoded.
    EXPECT_EQ(run.exitCode, 1);
    // Sentences end in CR LF, so splitting on LF leaves a trailing CR on each sentence. A refused
    // request leaves an empty line in its place.
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 4);
    // Without a talker the sentence starts $II. Two decimals round 12.345 to 12.35 and write -0.5
    // as -0.50, and the null maximumDepth gives an empty field.
    EXPECT_EQ(lines[0], QByteArray("$IIDPT,12.35,-0.50,*71\r"));
    EXPECT_EQ(lines[1], QByteArray("$GPVBW,5.0,,A,,,,,,,*3E\r"));
    EXPECT_EQ(lines[2], QByteArray());
    EXPECT_EQ(lines[3], QByteArray());
    EXPECT_TRUE(run.err.contains("unknown class MsgNope"));
    EXPECT_TRUE(run.err.contains("noSuchMember"));
}

} // namespace
