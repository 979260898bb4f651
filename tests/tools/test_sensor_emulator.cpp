// The sensor emulator seen from the unit's end of a real pseudo-terminal: what arrives on
// the line, and what the emulated sensor answers. Ticks and the clock are driven by hand.
#include "clock.h"
#include "emulatorcommands.h"
#include "inputframer.h"
#include "msgdat.h"
#include "nmeajson.h"
#include "nmeaparser.h"
#include "pathresolver.h"
#include "emulatorterminal.h"
#include "sensoremulator.h"
#include "temproot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The time the clock is pinned to when each test starts; ticks, drains and restart windows are
// counted from here.
constexpr qint64 START_MS = 1'700'000'000'000;
// Upper bound on every wait for the pseudo-terminal, the emulator's frame counter or a started
// process, so a missing byte fails a test instead of hanging it.
constexpr int IO_TIMEOUT_MS = 2000;

// Name generator for the parameterised suites: each row's `name` becomes the test's suffix, so it
// may hold only letters, digits and underscores.
template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// The body with the checksum added by NmeaMessage::addCrcToMsgBuffer, as Latin-1 bytes ready to
// write to the line.
QByteArray framed(const char* body)
{
    return NmeaMessage::addCrcToMsgBuffer(QLatin1String(body)).toLatin1();
}

// Lines as the unit's reader cuts them: up to and including each line feed.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // A tail without a line feed becomes a last line of its own, so "a\nb" gives "a\n" and "b",
    // and empty input gives no lines.
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype stop = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, stop - start));
        start = stop;
    }
    return lines;
}

std::unique_ptr<NmeaMessage> parsed(const QByteArray& line)
{
    // The returned pointer owns the parser's message; callers dereference it without a null check.
    return std::unique_ptr<NmeaMessage>(NmeaParser::parse(QString::fromLatin1(line)));
}

// "member=value;..." against a sentence object, in the inspector's rendering.
void expectFields(NmeaMessage& message, const char* expected)
{
    // Pairs are split on ';', and empty pieces are skipped, so a trailing ';' does no harm; a name
    // missing from the message stops this check with a fatal failure.
    for (const QString& pair : QString::fromLatin1(expected).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const NmeaField* field = NmeaJson::findField(message, name);
        ASSERT_NE(field, nullptr) << qPrintable(name);
        EXPECT_EQ(NmeaJson::fieldText(message, *field), pair.section(QLatin1Char('='), 1))
            << qPrintable(name);
    }
}

int dataFieldCount(const QByteArray& line)
{
    // Counts the commas before the '*': each field follows one comma, so a line like
    // "$PTRVDAT,4,+10.3,9,+0.0,9,+23.0,0,0,0,+10.3,9,+0.5,9,60.0,60.0*.." gives 15.
    return static_cast<int>(line.left(line.indexOf('*')).count(','));
}

// The emulator on a pseudo-terminal linked where the unit looks for its sensor, and the
// unit's end of it opened as a plain file descriptor.
class SensorLine : public TempRootTest
{
protected:
    // The clock is fixed before the terminal opens, and the link is made at the resolved sensor
    // path before the unit's end is opened through it. A fatal failure here keeps the test body
    // from running.
    void SetUp() override
    {
        TempRootTest::SetUp();
        Clock::setFixedMs(START_MS);
        QString error;
        ASSERT_TRUE(m_line.open(&error)) << qPrintable(error);
        ASSERT_TRUE(m_line.createLink(PathResolver::resolve(QStringLiteral("/dev/ttyS3")), &error))
            << qPrintable(error);
        openUnitEnd();
    }

    // Undoes SetUp in reverse order: the file descriptor first, then the fixed clock, then the
    // temporary root.
    void TearDown() override
    {
        closeUnitEnd();
        Clock::setFixedMs(-1);
        TempRootTest::TearDown();
    }

    void openUnitEnd()
    {
        // Non-blocking, so the read loop in readSome ends when the line is empty instead of
        // waiting; O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal.
        m_unit = ::open(QFile::encodeName(m_line.linkPath()).constData(),
                        O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(m_unit, 0);
        // Counting starts from what the emulator has already written, so bytes written while the
        // end was closed are not expected by readWritten.
        m_read = m_emulator.counters().bytesWritten;
    }

    void closeUnitEnd()
    {
        if (m_unit >= 0)
            ::close(m_unit);
        m_unit = -1;
    }

    // Runs ';'-separated emulator commands in order; an empty string runs none, and a rejected
    // command fails the test with the emulator's message.
    void run(const char* commands)
    {
        for (const QString& command :
             QString::fromLatin1(commands).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const EmulatorCommands::Result result = m_commands.execute(command);
            ASSERT_TRUE(result.ok) << qPrintable(command) << ": " << qPrintable(result.message);
        }
    }

    // Writes as the unit would and waits until the emulator has taken `frames` frames.
    void unitSends(const QByteArray& bytes, int frames = 1)
    {
        const qint64 before = m_emulator.counters().framesReceived;
        ASSERT_EQ(::write(m_unit, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        // Waiting on the frame counter instead of sleeping guarantees the emulator has taken the
        // frames before the test ticks, so an answer cannot race a data sentence.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_emulator.counters().framesReceived >= before + frames; },
                                    IO_TIMEOUT_MS));
    }

    // Lets the emulator put everything queued on the line at its pace, and returns what
    // the unit reads of it.
    QByteArray unitReceives()
    {
        QByteArray got;
        // Each round moves the clock on by DRAIN_MS and lets the emulator write what its pace
        // allows. The guard of 10000 rounds stops a queue that never empties from hanging the
        // test.
        for (int guard = 0; m_emulator.queuedBytes() > 0 && guard < 10000; ++guard) {
            Clock::advanceMs(SensorEmulator::DRAIN_MS);
            m_emulator.slotDrain();
            got += readSome(0);
        }
        // After the queue empties, readWritten collects bytes already written but not yet read, so
        // the result matches the emulator's count exactly.
        return got + readWritten();
    }

    // Whatever has arrived, waiting at most `timeoutMs` for the first byte.
    QByteArray readSome(int timeoutMs)
    {
        QByteArray got;
        pollfd p{m_unit, POLLIN, 0};
        // A timeout of 0 returns at once; a result of 0 or below covers both no data and a poll
        // error.
        if (::poll(&p, 1, timeoutMs) <= 0)
            return got;
        char buffer[1024];
        ssize_t n = 0;
        // Keeps reading 1024-byte chunks until the non-blocking read finds nothing left.
        while ((n = ::read(m_unit, buffer, sizeof buffer)) > 0)
            got.append(buffer, n);
        // m_read sums everything read, which readWritten compares with the emulator's
        // bytesWritten.
        m_read += got.size();
        return got;
    }

    // Exactly the bytes the emulator reports written and the unit has not read yet.
    QByteArray readWritten()
    {
        // Bytes the emulator counts as written that the unit has not read; reads go on in 50 ms
        // polls until they all arrive or IO_TIMEOUT_MS runs out.
        const qint64 expected = m_emulator.counters().bytesWritten - m_read;
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < expected && timer.elapsed() < IO_TIMEOUT_MS)
            got += readSome(50);
        // A shortfall is recorded without stopping the test, and whatever did arrive is returned.
        EXPECT_EQ(got.size(), expected);
        return got;
    }

    // Declaration order is construction order: the emulator is built on the terminal, and the
    // command interpreter on the emulator.
    EmulatorTerminal m_line;
    SensorEmulator m_emulator{&m_line};
    EmulatorCommands m_commands{&m_emulator};
    int m_unit = -1;
    qint64 m_read = 0;
};

// ---------------------------------------------------------------------------------------
// Data sentences

struct DataCase
{
    const char* name;
    const char* commands;
    // A null second entry means one tick gives only the DAT4 sentence.
    const char* expected[2]; // one per sentence of a tick: DAT4, then DAT5 when on
};

// gtest prints this when a row fails, showing the commands that were run.
void PrintTo(const DataCase& c, std::ostream* os)
{
    *os << c.commands;
}

// Each row lists only the fields it checks; the rest are not compared. An unavailable depth reads
// as "null" in the inspector's rendering.
const DataCase DATA[] = {
    {"defaults_are_a_plausible_regular_set",
     "",
     {"systemID=4;fwdSpeedWater=10;fwdSigQualityWater=9;aftSpeedWater=10;aftSigQualityWater=9;fTemperature="
      "12.5;"
      "tiltX=10;tiltY=-20;tiltZ=980;fwdSpeedGround=10.4;fwdSigQualityGround=9;aftSpeedGround=10.4;"
      "aftSigQualityGround=9;depthFwd=23.4;depthAft=23.6",
      nullptr}},
    {"speeds_set_per_beam",
     "set fwdstw 12.5;set aftstw 12.3;set fwdsog -0.4;set aftsog 13",
     {"fwdSpeedWater=12.5;aftSpeedWater=12.3;fwdSpeedGround=-0.4;aftSpeedGround=13", nullptr}},
    {"speeds_set_for_both_beams",
     "set stw 5.2;set sog 5.6",
     {"fwdSpeedWater=5.2;aftSpeedWater=5.2;fwdSpeedGround=5.6;aftSpeedGround=5.6", nullptr}},
    {"qualities_depths_temperature_and_tilts",
     "set wq 2;set fwdgq 0;set aftgq 7;set depth 150.5;set temp -1.5;set tilt -5 0 1000",
     {"fwdSigQualityWater=2;aftSigQualityWater=2;fwdSigQualityGround=0;aftSigQualityGround=7;depthFwd=150.5;"
      "depthAft=150.5;fTemperature=-1.5;tiltX=-5;tiltY=0;tiltZ=1000",
      nullptr}},
    {"unavailable_depth_is_an_empty_field", "set aftdepth none", {"depthFwd=23.4;depthAft=null", nullptr}},
    {"identical_fault_reports_ground_as_water",
     "set stw 8.2;set sog 9;fault identical on",
     {"fwdSpeedWater=8.2;fwdSpeedGround=8.2;aftSpeedWater=8.2;aftSpeedGround=8.2", nullptr}},
    {"dat5_follows_the_regular_set_with_nine_fields",
     "dat5 on;set stw 6.1",
     {"systemID=4;fwdSpeedWater=6.1;fwdSpeedGround=10.4",
      "systemID=5;fwdSpeedWater=6.1;aftSpeedWater=6.1;fTemperature=12.5;tiltZ=980;fwdSpeedGround=0;depthFwd="
      "0"}},
    {"system_3_is_a_full_form", "set system 3", {"systemID=3;depthAft=23.6", nullptr}},
};

class DataSentences : public SensorLine, public ::testing::WithParamInterface<DataCase>
{
};

TEST_P(DataSentences, ArriveAsDatSentencesWithTheSetValues)
{
    const DataCase& c = GetParam();
    run(c.commands);
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    // Two expectations mean the tick must put exactly two sentences on the line, DAT4 then DAT5.
    const int expectedCount = c.expected[1] == nullptr ? 1 : 2;
    ASSERT_EQ(lines.size(), expectedCount);
    for (int k = 0; k < expectedCount; ++k) {
        SCOPED_TRACE(lines[k].toStdString());
        EXPECT_TRUE(lines[k].endsWith("\r\n"));
        // MAX_SENTENCE bounds each whole line, CR LF included.
        EXPECT_LE(lines[k].size(), SensorEmulator::MAX_SENTENCE);
        auto message = parsed(lines[k]);
        auto* dat = dynamic_cast<MsgDAT*>(message.get());
        ASSERT_NE(dat, nullptr);
        EXPECT_EQ(dat->errorType(), NO_ERROR);
        // Separate from the parse: DAT5 is written with 9 data fields and every other system with
        // 15, counted by the commas.
        EXPECT_EQ(dataFieldCount(lines[k]), dat->systemID == 5 ? 9 : 15);
        expectFields(*dat, c.expected[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, DataSentences, ::testing::ValuesIn(DATA), rowName<DataCase>);

// ---------------------------------------------------------------------------------------
// Commands and their answers

struct AnswerCase
{
    const char* name;
    // Without '$' or checksum; framed() adds the checksum.
    const char* request; // body, framed with its checksum
    const char* keyword;
    const char* expected; // fields of the parsed answer
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.request;
}

// Each request must give exactly one answer line that contains its keyword, parses as that message
// type without error and carries the listed fields.
const AnswerCase ANSWERS[] = {
    {"cfg_as_the_unit_writes_it", "PTRVCFG,4,3,1,2,05,1110", "CFG", "systemID=4"},
    {"cfg_full_form", "PTRVCFG,4,3,1,2,05,1110,1,2,3,0", "CFG", "systemID=4"},
    {"tst_fixed_speed_on", "PTRVTST,4,3,+05.0,00,1110", "TST", "systemID=4;onOff=3"},
    {"tst_short_form", "PTRVTST,4,2", "TST", "systemID=4;onOff=2"},
    {"snf_request_for_page_1", "PTRVSNF,1,", "SNF",
     "sentenceType=1;systemID=4;serialNumber=1-16;hardwareRev=A9;firmwereRev=2.14;offsetTempSens=0.5;"
     "scalingTempSpeed=1.02;frequency=1000"},
    {"snf_request_for_page_2", "PTRVSNF,2,", "SNF",
     "sentenceType=2;formatType=0;tiltRotation=1;offsetX=12;slopeX=-3;curveX=1;offsetZ=980;curveZ=0"},
};

class CommandAnswers : public SensorLine, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(CommandAnswers, AnswerCarriesTheKeywordAndParses)
{
    const AnswerCase& c = GetParam();
    unitSends(framed(c.request));
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(c.keyword)) << lines[0].toStdString();
    auto message = parsed(lines[0]);
    // The keyword is also the parsed message's type, so an answer of another kind that merely
    // contains the text fails here.
    EXPECT_EQ(message->messageType(), QLatin1String(c.keyword));
    EXPECT_EQ(message->errorType(), NO_ERROR) << lines[0].toStdString();
    expectFields(*message, c.expected);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, CommandAnswers, ::testing::ValuesIn(ANSWERS), rowName<AnswerCase>);

struct UnansweredCase
{
    const char* name;
    const char* what;
    const char* request;
};

void PrintTo(const UnansweredCase& c, std::ostream* os)
{
    *os << c.request;
}

// `what` is both the fault command's target and, upper-cased, the keyword the answer must carry
// once the fault is off.
const UnansweredCase UNANSWERED[] = {
    {"cfg_never_answered", "cfg", "PTRVCFG,4,3,1,2,05,1110"},
    {"tst_never_answered", "tst", "PTRVTST,4,3,+05.0,00,1110"},
    {"snf_never_answered", "snf", "PTRVSNF,1,"},
};

class UnansweredFault : public SensorLine, public ::testing::WithParamInterface<UnansweredCase>
{
};

TEST_P(UnansweredFault, LeavesTheCommandUnansweredUntilSwitchedOff)
{
    const UnansweredCase& c = GetParam();
    // Builds for example "fault unanswered cfg on".
    run(qPrintable(QStringLiteral("fault unanswered %1 on").arg(QLatin1String(c.what))));
    unitSends(framed(c.request));
    // What the line carries next is the data sentence: no answer came before it.
    m_emulator.slotTick();
    QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("$PTRVDAT,")) << lines[0].toStdString();

    // With the fault off, the same request is answered; "cfg" must then appear as "CFG" in the
    // answer.
    run(qPrintable(QStringLiteral("fault unanswered %1 off").arg(QLatin1String(c.what))));
    unitSends(framed(c.request));
    lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QByteArray(c.what).toUpper())) << lines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, UnansweredFault, ::testing::ValuesIn(UNANSWERED),
                         rowName<UnansweredCase>);

TEST_F(SensorLine, MalformedCommandIsNotAnswered)
{
    // The checksum is written by hand instead of being computed by framed(). unitSends still sees
    // the frame taken, yet only the tick's data sentence follows.
    unitSends("$PTRVCFG,4,3,1,2,05,1110*00\r\n");
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("$PTRVDAT,"));
}

// ---------------------------------------------------------------------------------------
// Mute, sync and reload

TEST_F(SensorLine, MuteStopsDataUntilUnmuteAndEachIsAcknowledgedByItsByte)
{
    // A mute request is the byte 0x13 between two '$'; its acknowledgement is that byte alone on
    // the line.
    unitSends(QByteArray("$\x13$"));
    EXPECT_EQ(unitReceives(), QByteArray("\x13"));
    // Ticks while muted must queue nothing, or their sentences would appear before the unmute
    // acknowledgement.
    for (int k = 0; k < 4; ++k)
        m_emulator.slotTick();
    unitSends(QByteArray("$\x11$"));
    // Nothing from the muted ticks precedes the acknowledgement.
    EXPECT_EQ(unitReceives(), QByteArray("\x11"));
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("$PTRVDAT,4,"));
}

TEST_F(SensorLine, MuteNeverAcknowledgedFaultIgnoresTheRequest)
{
    // With this fault the mute request is taken but neither acknowledged nor obeyed: the tick's
    // data still goes out.
    run("fault unanswered mute on");
    unitSends(QByteArray("$\x13$"));
    m_emulator.slotTick();
    const QByteArray bytes = unitReceives();
    EXPECT_FALSE(bytes.contains('\x13'));
    ASSERT_EQ(linesOf(bytes).size(), 1);
    EXPECT_TRUE(bytes.startsWith("$PTRVDAT,4,"));
}

TEST_F(SensorLine, SyncIsAcceptedSilently)
{
    // The frame with byte 0x14 gets no answer and does not stop the data.
    unitSends(QByteArray("$\x14$"));
    m_emulator.slotTick();
    const QByteArray bytes = unitReceives();
    ASSERT_EQ(linesOf(bytes).size(), 1);
    EXPECT_TRUE(bytes.startsWith("$PTRVDAT,4,"));
}

struct ReloadCase
{
    const char* name;
    bool mutedFirst;
    bool inPieces;
};

void PrintTo(const ReloadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reload on a running sensor, reload from a muted sensor, and the frame split over two writes.
const ReloadCase RELOADS[] = {
    {"running_sensor", false, false},
    {"muted_sensor_comes_back_unmuted", true, false},
    {"frame_arriving_in_pieces", false, true},
};

class ReloadFrame : public SensorLine, public ::testing::WithParamInterface<ReloadCase>
{
};

TEST_P(ReloadFrame, RestartsSilentForASecondAndIsNotTakenForAMute)
{
    const ReloadCase& c = GetParam();
    if (c.mutedFirst) {
        unitSends(QByteArray("$\x13$"));
        ASSERT_EQ(unitReceives(), QByteArray("\x13"));
    }
    const QByteArray reload = InputFramer::reloadFrame();
    // The explicit length of 12 is needed because the literal holds a zero byte. The frame also
    // contains 0x13, which is why it must not be taken for a mute.
    ASSERT_EQ(reload, QByteArray("$PTRVFIRM\x00\x13\x10", 12));
    if (c.inPieces) {
        // The first six bytes go alone, and the 20 ms pause lets them arrive as a separate read,
        // so the framer has to join the two pieces.
        ASSERT_EQ(::write(m_unit, reload.constData(), 6), 6);
        QTest::qWait(20);
        unitSends(reload.mid(6));
    } else {
        unitSends(reload);
    }
    const qint64 reloadedAt = Clock::nowMs();

    // Silent through the restart: what the unit reads next comes from the first tick after it.
    Clock::setFixedMs(reloadedAt + SensorEmulator::TICK_MS);
    m_emulator.slotTick();
    // One millisecond before RESTART_MS the sensor is still silent. The speed set after this tick
    // appears in the only line read, which proves the earlier ticks sent nothing.
    Clock::setFixedMs(reloadedAt + SensorEmulator::RESTART_MS - 1);
    m_emulator.slotTick();
    run("set stw 3.3");
    Clock::setFixedMs(reloadedAt + SensorEmulator::RESTART_MS);
    m_emulator.slotTick();

    const QByteArray bytes = unitReceives();
    // Rules out an acknowledgement of the 0x13 inside the reload frame, in the muted case too.
    EXPECT_FALSE(bytes.contains('\x13')) << "the reload frame was answered as a mute";
    const QList<QByteArray> lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 1) << bytes.toStdString();
    auto message = parsed(lines[0]);
    expectFields(*message, "systemID=4;fwdSpeedWater=3.3");
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, ReloadFrame, ::testing::ValuesIn(RELOADS), rowName<ReloadCase>);

// ---------------------------------------------------------------------------------------
// Faults

TEST_F(SensorLine, SilenceFaultSendsAndAnswersNothingForItsTime)
{
    // During the silence every tick from 0 up to 2000 ms sends nothing, and the CFG request and
    // the mute are neither answered nor acknowledged; the tick at 2000 ms is the first to send.
    run("fault silence 2");
    const qint64 from = Clock::nowMs();
    unitSends(framed("PTRVCFG,4,3,1,2,05,1110"));
    unitSends(QByteArray("$\x13$"));
    for (qint64 t = 0; t < 2000; t += SensorEmulator::TICK_MS) {
        Clock::setFixedMs(from + t);
        m_emulator.slotTick();
    }
    run("set stw 4.4");
    Clock::setFixedMs(from + 2000);
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    expectFields(*parsed(lines[0]), "fwdSpeedWater=4.4");
}

TEST_F(SensorLine, HangFaultLastsUntilTheReloadFrame)
{
    run("fault hang on");
    // Thirty hung ticks send nothing, and the CFG sent afterwards is not answered either; only the
    // reload frame ends the hang.
    for (int k = 0; k < 30; ++k) {
        Clock::advanceMs(SensorEmulator::TICK_MS);
        m_emulator.slotTick();
    }
    unitSends(framed("PTRVCFG,4,3,1,2,05,1110"));
    unitSends(InputFramer::reloadFrame());
    run("set stw 4.5");
    Clock::advanceMs(SensorEmulator::RESTART_MS);
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    expectFields(*parsed(lines[0]), "fwdSpeedWater=4.5");
}

TEST_F(SensorLine, ReloadCuresTheIdenticalSpeedFault)
{
    // With the fault on, ground speed would read 8 like water; after the reload and its restart
    // the sentence carries 8 and 9 again.
    run("set stw 8;set sog 9;fault identical on");
    unitSends(InputFramer::reloadFrame());
    Clock::advanceMs(SensorEmulator::RESTART_MS);
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    expectFields(*parsed(lines[0]), "fwdSpeedWater=8;fwdSpeedGround=9");
}

TEST_F(SensorLine, BadChecksumFaultHitsEveryNthDataSentence)
{
    // With period 2 the second and fourth sentences (k = 1 and 3) carry bad checksums, while the
    // first and third parse cleanly.
    run("fault badcrc 2");
    for (int k = 0; k < 4; ++k)
        m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(parsed(lines[k])->errorType(), k % 2 == 1 ? CHECKSUM_ERROR : NO_ERROR) << k;
}

TEST_F(SensorLine, NoiseFaultPutsBytesBetweenSentences)
{
    // Seven noise bytes must sit between the first sentence's line feed and the next '$'.
    run("fault noise 7");
    m_emulator.slotTick();
    m_emulator.slotTick();
    const QByteArray bytes = unitReceives();
    const qsizetype firstEnd = bytes.indexOf('\n');
    const qsizetype secondStart = bytes.indexOf('$', firstEnd);
    // The gap counts only the bytes strictly between the two: a line feed at 80 and a '$' at 88
    // give 7.
    ASSERT_EQ(secondStart - firstEnd - 1, 7);
    const QByteArray noise = bytes.mid(firstEnd + 1, 7);
    // Each of these would start a frame, end a line or look like a mute or unmute acknowledgement,
    // so noise must contain none of them.
    for (const char forbidden : {'$', '\n', '\x11', '\x13'})
        EXPECT_FALSE(noise.contains(forbidden));
    // The sentence after the noise is intact.
    EXPECT_EQ(parsed(bytes.mid(secondStart, bytes.indexOf('\n', secondStart) - secondStart + 1))->errorType(),
              NO_ERROR);
}

TEST_F(SensorLine, GarbageFaultSendsLinesTheUnitRejects)
{
    // With period 1 each tick sends a data sentence followed by a garbage line: three ticks give
    // six lines, the even ones good and the odd ones rejected.
    run("fault garbage 1");
    for (int k = 0; k < 3; ++k)
        m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 6);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(lines[k].toStdString());
        if (k % 2 == 0)
            EXPECT_EQ(parsed(lines[k])->errorType(), NO_ERROR);
        else
            EXPECT_NE(parsed(lines[k])->errorType(), NO_ERROR);
    }
}

// ---------------------------------------------------------------------------------------
// The line itself

TEST_F(SensorLine, NeverWritesFasterThan4800Baud)
{
    // DAT5 and 50 noise bytes per tick let six ticks queue more than one second of line time, so
    // the pace and not an empty queue sets the limit.
    run("dat5 on;fault noise 50");
    const qint64 from = Clock::nowMs();
    const qint64 writtenBefore = m_emulator.counters().bytesWritten;
    for (int k = 0; k < 6; ++k)
        m_emulator.slotTick();
    ASSERT_GT(m_emulator.queuedBytes(), 480);
    for (qint64 t = SensorEmulator::DRAIN_MS; t <= 1000; t += SensorEmulator::DRAIN_MS) {
        Clock::setFixedMs(from + t);
        m_emulator.slotDrain();
        // A byte may start once the previous one (ten bits at 4800 baud) has left.
        EXPECT_LE(m_emulator.counters().bytesWritten - writtenBefore, t * 480 / 1000 + 1) << t;
    }
    // ...and the line is kept busy while there is something to send.
    EXPECT_GE(m_emulator.counters().bytesWritten - writtenBefore, 470);
    // Every byte the emulator counted as written reached the unit's end.
    EXPECT_EQ(readWritten().size(), m_emulator.counters().bytesWritten - writtenBefore);
}

TEST_F(SensorLine, NothingIsKeptForAUnitThatHasTheLineClosed)
{
    // With no reader the drained sentence is dropped instead of kept, and the queue ends up empty.
    closeUnitEnd();
    run("set stw 1.1");
    m_emulator.slotTick();
    Clock::advanceMs(200);
    m_emulator.slotDrain();
    EXPECT_GT(m_emulator.counters().bytesDropped, 0);
    EXPECT_EQ(m_emulator.queuedBytes(), 0);

    // Reopening resets m_read, and only the new sentence with 2.2 may arrive, not the stale 1.1.
    openUnitEnd();
    run("set stw 2.2");
    m_emulator.slotTick();
    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_EQ(lines.size(), 1);
    expectFields(*parsed(lines[0]), "fwdSpeedWater=2.2");
}

TEST_F(SensorLine, AUnitThatDoesNotReadLosesTheOldestSentences)
{
    run("set stw 1");
    // Eighty ticks without reading overfill the queue; the bound allows MAX_QUEUED plus one
    // sentence.
    for (int k = 0; k < 80; ++k)
        m_emulator.slotTick();
    run("set stw 2");
    m_emulator.slotTick();
    EXPECT_LE(m_emulator.queuedBytes(), SensorEmulator::MAX_QUEUED + SensorEmulator::MAX_SENTENCE);
    EXPECT_GT(m_emulator.counters().bytesDropped, 0);

    const QList<QByteArray> lines = linesOf(unitReceives());
    ASSERT_GE(lines.size(), 2);
    // Fewer than the 81 sentences made arrive, each one whole, and the newest, with speed 2, is
    // last.
    EXPECT_LT(lines.size(), 80);
    // Whole sentences are lost, never parts of one.
    for (const QByteArray& line : lines)
        EXPECT_EQ(parsed(line)->errorType(), NO_ERROR) << line.toStdString();
    expectFields(*parsed(lines.last()), "fwdSpeedWater=2");
}

TEST_F(SensorLine, SlaveIsSetUpAsTheUnitsUart)
{
    termios t{};
    ASSERT_EQ(::tcgetattr(m_unit, &t), 0);
    // The slave side must look like the unit's UART: 4800 baud, 8 data bits, no parity, one stop
    // bit, no hardware flow control.
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B4800));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    // No echo or line editing, and XON/XOFF pass as data: the mute handshake is made of them.
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), tcflag_t(0));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
    // No output processing, so CR LF and noise reach the unit unchanged.
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0));
}

TEST_F(SensorLine, ReceivedFramesAreReportedWithWhatTheSensorMadeOfThem)
{
    // sigReceived carries the raw frame and a description of what the sensor made of it; two
    // frames in one write give two signals, in order.
    QSignalSpy spy(&m_emulator, &SensorEmulator::sigReceived);
    unitSends(QByteArray("$\x13$") + InputFramer::reloadFrame(), 2);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toByteArray(), QByteArray("$\x13$"));
    EXPECT_TRUE(spy[0][1].toString().startsWith(QLatin1String("mute")));
    EXPECT_EQ(spy[1][0].toByteArray(), InputFramer::reloadFrame());
    EXPECT_TRUE(spy[1][1].toString().startsWith(QLatin1String("reload")));
}

// ---------------------------------------------------------------------------------------
// The link

struct LinkCase
{
    const char* name;
    // The path's state before the terminal opens: nothing there, a dangling symlink, or a regular
    // file with content.
    const char* existing; // "", "link" or "file"
    bool created;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

const LinkCase LINKS[] = {
    {"created_with_its_folders", "", true},
    {"stale_link_replaced", "link", true},
    {"regular_file_left_alone", "file", false},
};

class SensorLink : public TempRootTestWithParam<LinkCase>
{
};

TEST_P(SensorLink, PointsAtTheSlaveAndGoesAwayWithTheTerminal)
{
    const LinkCase& c = GetParam();
    const QString path = PathResolver::resolve(QStringLiteral("/dev/ttyS3"));
    if (QByteArray(c.existing) == "link") {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // A link to a path that does not exist stands for one left behind by an earlier run.
        ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/pts/99"), path));
    } else if (QByteArray(c.existing) == "file") {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    {
        // The terminal lives only inside this block, so its destruction at the closing brace is
        // what must remove the link.
        EmulatorTerminal line;
        QString error;
        ASSERT_TRUE(line.open(&error)) << qPrintable(error);
        EXPECT_EQ(line.createLink(path, &error), c.created) << qPrintable(error);
        if (c.created) {
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), line.slavePath());
            // PathResolver places the link under the temporary root's dev folder, never at the
            // real /dev/ttyS3.
            EXPECT_TRUE(path.startsWith(m_root.path() + QStringLiteral("/dev/")));
        }
    }
    if (c.created) {
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(path));
    } else {
        // A regular file is never replaced: createLink fails and the content survives the
        // terminal's destruction.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    }
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, SensorLink, ::testing::ValuesIn(LINKS), rowName<LinkCase>);

// ---------------------------------------------------------------------------------------
// The program

struct ProgramCase
{
    const char* name;
    bool terminate; // by SIGTERM; otherwise the script's quit
};

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

const ProgramCase PROGRAMS[] = {
    {"script_quit", false},
    {"sigterm", true},
};

class Program : public TempRootTestWithParam<ProgramCase>
{
};

// "at 0.2 quit" ends the program by itself; "set stw 1" leaves it running until SIGTERM. Both must
// exit with 0 and remove the link.
TEST_P(Program, LinksUnderTheRootAndRemovesTheLinkOnExit)
{
    const ProgramCase& c = GetParam();
    const QDir root(m_root.path());
    const QString script = root.filePath(QStringLiteral("run.script"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.terminate ? "set stw 1\n" : "at 0.2 quit\n");
    }
    QProcess process;
    // Standard input is the null device, so the program does not read the test's own input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(SENSOR_EMULATOR_PATH),
                  {QStringLiteral("--root"), root.path(), QStringLiteral("--script"), script});
    ASSERT_TRUE(process.waitForStarted(IO_TIMEOUT_MS));
    const QString link = root.filePath(QStringLiteral("dev/ttyS3"));
    // The link under the root shows the program has opened its line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(link).isSymLink(); }, IO_TIMEOUT_MS));
    if (c.terminate)
        process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    // The first line of standard output names the pseudo-terminal slave.
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("# sensor emulator on /dev/pts/"));
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, Program, ::testing::ValuesIn(PROGRAMS), rowName<ProgramCase>);

using SensorEmulatorProgram = TempRootTest;

TEST_F(SensorEmulatorProgram, RejectsABadScriptBeforeOpeningTheLine)
{
    const QDir root(m_root.path());
    const QString script = root.filePath(QStringLiteral("bad.script"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("at 1 set stw 12\nat 2 set stw fast\n");
    }
    QProcess process;
    process.start(QStringLiteral(SENSOR_EMULATOR_PATH),
                  {QStringLiteral("--root"), root.path(), QStringLiteral("--script"), script});
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("line 2"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("dev"))));
}

} // namespace
