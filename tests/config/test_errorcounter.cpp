// The persistent error counters: first start, saturation, persistence, the identifiers
// the parsers report, and files that cannot be used.
#include "clock.h"
#include "errorcounter.h"
#include "logger.h"
#include "rows.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"

namespace {
// Path of the counter log inside the sandbox; the counter reads and writes it there.
const QString LogFile = QStringLiteral("/opt/log_files/Error_count_log");
// Exact file text with every count at zero: one line, keys in byte order, nine counters plus
// latestErrorCode.
const QByteArray Zeros = R"({ "badSigQuality" : 0, "incorrectMsgLength" : 0, "latestErrorCode" : 0, )"
                         R"("linesWithTagCrcError" : 0, "linesWithTagFramingError" : 0, )"
                         R"("linesWithTagSyntaxError" : 0, "msgFormatError" : 0, "rejectedMsgs" : 0, )"
                         R"("udpCrcError" : 0, "udpOverflowReasem" : 0 })";

class ErrorCounting : public ::testing::Test
{
protected:
    void SetUp() override { SystemConfiguration::reset(); }
    void TearDown() override
    {
        // -1 releases the fixed clock set by some tests, so later tests see real time again.
        Clock::setFixedMs(-1);
        SystemConfiguration::reset();
    }

    // A log file with every counter at zero except the given ones.
    void writeLog(const QMap<QByteArray, uint>& values)
    {
        QByteArray text = Zeros;
        for (auto it = values.begin(); it != values.end(); ++it)
            text.replace("\"" + it.key() + "\" : 0",
                         "\"" + it.key() + "\" : " + QByteArray::number(it.value()));
        root.write(LogFile, text);
    }

    SandboxRoot root;
};
} // namespace

TEST_F(ErrorCounting, FirstStartWritesZerosAndASecondStartReadsThemUnchanged)
{
    {
        // The inner scope destroys the first counter before the second one reads the file.
        ErrorCounter first;
        EXPECT_EQ(root.read(LogFile), Zeros);
        EXPECT_TRUE(
            Logger::instance()->bufferedText().contains(QStringLiteral("XXXXXXXXXX Error counter reset")));
    }
    ErrorCounter second;
    EXPECT_EQ(root.read(LogFile), Zeros);
    EXPECT_EQ(second.getListOfErrorCounts(), QList<uint>(9, 0));
}

TEST_F(ErrorCounting, CountsSurviveARestart)
{
    {
        ErrorCounter counter;
        counter.linesWithTagCrcErrorIncrease();
        counter.linesWithTagCrcErrorIncrease();
        counter.badSigQualityIncrease();
    }
    // Two tag CRC increases and one signal-quality increase also raise the total rejectedMsgs to
    // 3. The last kind counted, 77, becomes latestErrorCode.
    EXPECT_EQ(root.read(LogFile),
              QByteArray(R"({ "badSigQuality" : 1, "incorrectMsgLength" : 0, "latestErrorCode" : 77, )"
                         R"("linesWithTagCrcError" : 2, "linesWithTagFramingError" : 0, )"
                         R"("linesWithTagSyntaxError" : 0, "msgFormatError" : 0, "rejectedMsgs" : 3, )"
                         R"("udpCrcError" : 0, "udpOverflowReasem" : 0 })"));
    ErrorCounter restarted;
    EXPECT_EQ(restarted.getErrorCountByName(QStringLiteral("linesWithTagCrcError")), 2u);
    EXPECT_EQ(restarted.getErrorCountByID(77), 1u);
    // Index 8 is the last of the codes 70 to 78, which is the total rejectedMsgs.
    EXPECT_EQ(restarted.getErrorCountByIndex(8), 3u);
    EXPECT_EQ(restarted.getLatestErrorCode(), 77u);
}

// ---------------------------------------------------------------------------------------
// Saturation: each row starts two below the limit and counts five more

struct SaturationRow
{
    const char* name;
    // The increase method under test, called through this member pointer.
    void (ErrorCounter::*increase)();
    const char* counter;
    int id;
    uint limit;
};

class Saturation : public ErrorCounting, public ::testing::WithParamInterface<SaturationRow>
{
};

TEST_P(Saturation, StopsAtTheLimitInsteadOfWrapping)
{
    const SaturationRow& row = GetParam();
    // For the total's own row, both log entries name rejectedMsgs with the same starting value.
    const bool total = row.id == ERR_TYPE_REJECTED;
    // Starting two below the limit, five increases would overshoot by three; for example, 97 plus
    // 5 must stop at 99.
    writeLog({{QByteArray(row.counter), row.limit - 2}, {"rejectedMsgs", total ? row.limit - 2 : 0}});
    // Fixes the clock so when the file is written depends only on the advanceMs step below.
    Clock::setFixedMs(1'700'000'000'000);
    ErrorCounter counter;
    for (int i = 0; i < 5; ++i)
        (counter.*row.increase)();

    EXPECT_EQ(counter.getErrorCountByName(QLatin1String(row.counter)), row.limit);
    EXPECT_EQ(counter.getErrorCountByID(row.id), row.limit);
    // Each single-kind increase also counts in the total, so in those rows the total rises from 0
    // to 5.
    EXPECT_EQ(counter.getErrorCountByName(QStringLiteral("rejectedMsgs")), total ? row.limit : 5u);
    // Raising only the total leaves latestErrorCode at 0; any other kind sets it to its own
    // identifier.
    EXPECT_EQ(counter.getLatestErrorCode(), total ? 0u : uint(row.id));
    EXPECT_EQ(counter.getErrorIdByName(QLatin1String(row.counter)), row.id);

    // Changes after the first are written within the write interval.
    Clock::advanceMs(ErrorCounter::WriteIntervalMs);
    ErrorCounter restarted;
    EXPECT_EQ(restarted.getErrorCountByID(row.id), row.limit);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, Saturation,
    ::testing::Values(
        SaturationRow{"udp_crc_at_99", &ErrorCounter::udpCrcErrorIncrease, "udpCrcError", 70, 99},
        SaturationRow{"tag_crc_at_99", &ErrorCounter::linesWithTagCrcErrorIncrease, "linesWithTagCrcError",
                      71, 99},
        SaturationRow{"tag_syntax_at_99", &ErrorCounter::linesWithTagSyntaxErrorIncrease,
                      "linesWithTagSyntaxError", 72, 99},
        SaturationRow{"tag_framing_at_99", &ErrorCounter::linesWithTagFramingErrorIncrease,
                      "linesWithTagFramingError", 73, 99},
        SaturationRow{"length_at_99", &ErrorCounter::incorrectMsgLengthIncrease, "incorrectMsgLength", 74,
                      99},
        SaturationRow{"reassembly_overflow_at_99", &ErrorCounter::udpOverflowReasemIncrease,
                      "udpOverflowReasem", 75, 99},
        SaturationRow{"format_at_99", &ErrorCounter::msgFormatErrorIncrease, "msgFormatError", 76, 99},
        SaturationRow{"signal_quality_at_99", &ErrorCounter::badSigQualityIncrease, "badSigQuality", 77, 99},
        SaturationRow{"rejected_total_at_792", &ErrorCounter::rejectedMsgsIncrease, "rejectedMsgs", 78, 792}),
    rowName<SaturationRow>);

// The total starts at 791 and stops at 792 after the first increase, while msgFormatError keeps
// counting from 10 to 12.
TEST_F(ErrorCounting, TheTotalSaturatesWhileASingleKindIsStillCounting)
{
    writeLog({{"rejectedMsgs", 791}, {"msgFormatError", 10}});
    ErrorCounter counter;
    counter.msgFormatErrorIncrease();
    counter.msgFormatErrorIncrease();
    EXPECT_EQ(counter.getErrorCountByID(76), 12u);
    EXPECT_EQ(counter.getErrorCountByID(78), 792u);
}

// ---------------------------------------------------------------------------------------
// Identifiers from the parsers

struct ReportRow
{
    const char* name;
    int reported;
    int countedId; // 0: nothing counted
};

class Reported : public ErrorCounting, public ::testing::WithParamInterface<ReportRow>
{
};

TEST_P(Reported, EachIdentifierCountsItsKind)
{
    const ReportRow& row = GetParam();
    ErrorCounter counter;
    const QByteArray before = root.read(LogFile);
    // An unknown identifier must change neither the counts nor a single byte of the log file.
    counter.slotErrors(row.reported);
    if (row.countedId == 0) {
        EXPECT_EQ(counter.getListOfErrorCounts(), QList<uint>(9, 0));
        EXPECT_EQ(root.read(LogFile), before);
        return;
    }
    EXPECT_EQ(counter.getErrorCountByID(row.countedId), 1u);
    EXPECT_EQ(counter.getErrorCountByID(78), 1u);
    uint sum = 0;
    for (uint c : counter.getListOfErrorCounts())
        sum += c;
    // The kind and the total each rise by one, giving a sum of 2. When 78 itself is reported, only
    // the total counts, giving 1.
    EXPECT_EQ(sum, row.countedId == 78 ? 1u : 2u);
}

// Identifiers 70 to 78 are counted; 69, 79 and a negative value are ignored.
INSTANTIATE_TEST_SUITE_P(Codes, Reported,
                         ::testing::Values(ReportRow{"udp_crc_70", 70, 70}, ReportRow{"tag_crc_71", 71, 71},
                                           ReportRow{"tag_syntax_72", 72, 72},
                                           ReportRow{"tag_framing_73", 73, 73},
                                           ReportRow{"length_74", 74, 74}, ReportRow{"overflow_75", 75, 75},
                                           ReportRow{"format_76", 76, 76},
                                           ReportRow{"signal_quality_77", 77, 77},
                                           ReportRow{"total_78", 78, 78}, ReportRow{"unknown_69", 69, 0},
                                           ReportRow{"unknown_79", 79, 0}, ReportRow{"negative", -76, 0}),
                         rowName<ReportRow>);

TEST_F(ErrorCounting, TableLookupsAndTheirMisses)
{
    ErrorCounter counter;
    // The order of this list fixes the indexes used by getErrorIdByIndex and getErrorCountByIndex.
    EXPECT_EQ(counter.getListOfErrorCodes(), (QList<uint>{70, 71, 72, 73, 74, 75, 76, 77, 78}));
    EXPECT_EQ(counter.getErrorIdByIndex(0), 70);
    EXPECT_EQ(counter.getErrorIdByIndex(8), 78);
    EXPECT_EQ(counter.getErrorIdByIndex(9), -1);
    EXPECT_EQ(counter.getErrorIdByIndex(-1), -1);
    EXPECT_EQ(counter.getErrorIdByName(QStringLiteral("udpOverflowReasem")), 75);
    // latestErrorCode is stored in the file but is not a counter, so it has no identifier.
    EXPECT_EQ(counter.getErrorIdByName(QStringLiteral("latestErrorCode")), -1);
    // Unknown identifiers, indexes and names give a count of 0, not an error.
    EXPECT_EQ(counter.getErrorCountByID(12), 0u);
    EXPECT_EQ(counter.getErrorCountByIndex(42), 0u);
    EXPECT_EQ(counter.getErrorCountByName(QStringLiteral("nothing")), 0u);
}

TEST_F(ErrorCounting, ResetClearsEverythingAndIsLogged)
{
    ErrorCounter counter;
    counter.udpCrcErrorIncrease();
    counter.setLatestErrorCode(74);
    EXPECT_EQ(counter.getLatestErrorCode(), 74u);
    // Resetting rewrites the file as all zeros and adds the reset line as the newest log entry.
    counter.countLogReset();
    EXPECT_EQ(root.read(LogFile), Zeros);
    const QStringList lines = Logger::instance()->bufferedText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("XXXXXXXXXX Error counter reset")));
}

struct LogFileRow
{
    const char* name;
    QByteArray file;
    QList<uint> counts;
    QByteArray after;
};

class LogFiles : public ErrorCounting, public ::testing::WithParamInterface<LogFileRow>
{
};

// Each row writes a starting file and checks the counts read from it and the file text left
// afterwards.
TEST_P(LogFiles, UnusableFilesGiveZerosAndCountsAreBroughtIntoRange)
{
    const LogFileRow& row = GetParam();
    root.write(LogFile, row.file);
    ErrorCounter counter;
    EXPECT_EQ(counter.getListOfErrorCounts(), row.counts);
    EXPECT_EQ(root.read(LogFile), row.after);
}

// Empty and truncated files give zeros and are rewritten as Zeros. A negative count skips only
// that key and leaves the file unchanged. Counts above the limits are brought down, 5000 to 99 and
// 100000 to 792, and written back.
INSTANTIATE_TEST_SUITE_P(
    Files, LogFiles,
    ::testing::Values(LogFileRow{"empty", "", QList<uint>(9, 0), Zeros},
                      LogFileRow{"truncated", R"({ "badSigQuality" : 4, "incorr)", QList<uint>(9, 0), Zeros},
                      LogFileRow{"negative_count_skipped", R"({ "udpCrcError" : -3, "badSigQuality" : 4 })",
                                 QList<uint>{0, 0, 0, 0, 0, 0, 0, 4, 0},
                                 R"({ "udpCrcError" : -3, "badSigQuality" : 4 })"},
                      LogFileRow{"above_the_limits", R"({ "udpCrcError" : 5000, "rejectedMsgs" : 100000 })",
                                 QList<uint>{99, 0, 0, 0, 0, 0, 0, 0, 792},
                                 QByteArray(Zeros)
                                     .replace(R"("rejectedMsgs" : 0)", R"("rejectedMsgs" : 792)")
                                     .replace(R"("udpCrcError" : 0)", R"("udpCrcError" : 99)")}),
    rowName<LogFileRow>);
