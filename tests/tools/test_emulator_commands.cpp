// The emulator's command language and scripts: what each command changes, what it refuses
// and why, and when a script's steps run. Also the trace rendering.
#include "clock.h"
#include "emulatorcommands.h"
#include "emulatorscript.h"
#include "emulatorterminal.h"
#include "sensoremulator.h"
#include "temproot.h"
#include "tracewriter.h"

#include <QBuffer>
#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// The fixed clock time that every test starts from, so times derived from it, such as silence
// deadlines and trace stamps, can be checked exactly.
constexpr qint64 START_MS = 1'700'000'000'000;

// Names each parameterised test after its row, for the suites whose rows have a name field.
template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// The emulator on a terminal that is never opened: commands act on its state only.
class Emulator : public TempRootTest
{
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        // Fixes the clock for every test, so that commands reading the time, such as fault
        // silence, give exact values.
        Clock::setFixedMs(START_MS);
    }
    void TearDown() override
    {
        // setFixedMs(-1) undoes the fixed time, so later tests are not affected.
        Clock::setFixedMs(-1);
        TempRootTest::TearDown();
    }

    // Declared in this order because members are built in declaration order: the emulator needs
    // the terminal, and the commands need the emulator.
    EmulatorTerminal m_line;
    SensorEmulator m_emulator{&m_line};
    EmulatorCommands m_commands{&m_emulator};
};

struct AcceptedCase
{
    const char* name;
    const char* command;
    // Checked against the emulator after the command has run, to see the state the command should
    // have left.
    std::function<bool(const SensorEmulator&)> holds;
};

void PrintTo(const AcceptedCase& c, std::ostream* os)
{
    *os << c.command;
}

const AcceptedCase ACCEPTED[] = {
    {"stw_sets_both_beams", "set stw 12.5",
     [](const SensorEmulator& e) {
         // 12.5, -1.5, 4.5 and similar values are exact in float, so == is reliable here.
         return e.values().fwdSpeedWater == 12.5f && e.values().aftSpeedWater == 12.5f;
     }},
    {"aftsog_sets_one_beam", "set aftsog -1.5",
     [](const SensorEmulator& e) {
         // Only the aft beam changes; the forward ground speed keeps its starting value of 10.4.
         return e.values().aftSpeedGround == -1.5f && e.values().fwdSpeedGround == 10.4f;
     }},
    {"quality_of_both_ground_beams", "set gq 3",
     [](const SensorEmulator& e) {
         return e.values().fwdSigQualityGround == 3 && e.values().aftSigQualityGround == 3;
     }},
    {"none_is_not_available", "set depth none",
     [](const SensorEmulator& e) {
         // "none" stores the not-available marker in both depth fields.
         return e.values().depthFwd == NMEA_NA_FLOAT && e.values().depthAft == NMEA_NA_FLOAT;
     }},
    {"tilt_takes_three_values", "set tilt 1 -2 999",
     [](const SensorEmulator& e) {
         return e.values().tiltX == 1 && e.values().tiltY == -2 && e.values().tiltZ == 999;
     }},
    {"extra_spaces_are_fine", "   set   temp   4.5  ",
     [](const SensorEmulator& e) { return e.values().fTemperature == 4.5f; }},
    {"dat5_on", "dat5 on", [](const SensorEmulator& e) { return e.dat5(); }},
    {"silence_counts_from_now", "fault silence 6",
     [](const SensorEmulator& e) { return e.faults().silentUntilMs == START_MS + 6000 && e.isSilent(); }},
    {"unanswered_mute", "fault unanswered mute on",
     [](const SensorEmulator& e) { return e.faults().unansweredMute; }},
    {"unanswered_tst", "fault unanswered tst on",
     [](const SensorEmulator& e) { return e.faults().unansweredTst; }},
    {"noise_bytes", "fault noise 12", [](const SensorEmulator& e) { return e.faults().noiseBytes == 12; }},
    {"bad_checksum_every_third", "fault badcrc 3",
     [](const SensorEmulator& e) { return e.faults().badChecksumEvery == 3; }},
    {"restart_is_a_reload", "restart", [](const SensorEmulator& e) { return e.isRestarting(); }},
    {"comment_changes_nothing", "# set stw 99",
     [](const SensorEmulator& e) { return e.values().fwdSpeedWater == 10.0f; }},
};

class AcceptedCommands : public Emulator, public ::testing::WithParamInterface<AcceptedCase>
{
};

TEST_P(AcceptedCommands, ChangeTheEmulator)
{
    const AcceptedCase& c = GetParam();
    const EmulatorCommands::Result result = m_commands.execute(QLatin1String(c.command));
    EXPECT_TRUE(result.ok) << qPrintable(result.message);
    EXPECT_TRUE(c.holds(m_emulator));
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, AcceptedCommands, ::testing::ValuesIn(ACCEPTED),
                         rowName<AcceptedCase>);

struct RejectedCase
{
    const char* name;
    const char* command;
    const char* reason; // part of the message
};

void PrintTo(const RejectedCase& c, std::ostream* os)
{
    *os << c.command;
}

// reason only has to appear somewhere in the refusal message, so each row lists a telling part of
// it.
const RejectedCase REJECTED[] = {
    {"speed_out_of_range", "set stw 100", "-99.9 to 99.9"},
    {"speed_not_a_number", "set stw fast", "not \"fast\""},
    {"speed_nan", "set sog nan", "not \"nan\""},
    {"depth_negative", "set depth -1", "0 to 999.9"},
    {"quality_fraction", "set wq 2.5", "whole number"},
    {"system_5_is_the_alternative_set", "set system 5", "1 to 4"},
    {"system_cannot_be_missing", "set system none", "1 to 4"},
    {"tilt_needs_three_values", "set tilt 1 2", "set tilt X Y Z"},
    {"unknown_value", "set speed 3", "unknown value"},
    {"text_with_a_comma", "set serial 1,2", "letters, digits"},
    {"dat5_needs_on_or_off", "dat5 maybe", "dat5 on|off"},
    {"noise_negative", "fault noise -1", "fault noise N"},
    {"silence_without_seconds", "fault silence", "fault silence SECONDS"},
    {"unanswered_unknown_command", "fault unanswered png on", "cfg|tst|snf|mute|unmute"},
    {"unknown_fault", "fault fire on", "fault silence|hang"},
    {"bad_escape", "send \\q", "bad escape"},
    {"short_hex_escape", "send \\x1", "bad escape"},
    {"unknown_command", "frobnicate", "unknown command"},
};

class RejectedCommands : public Emulator, public ::testing::WithParamInterface<RejectedCase>
{
};

TEST_P(RejectedCommands, SayWhyAndChangeNothing)
{
    const RejectedCase& c = GetParam();
    const SensorEmulator::Values before = m_emulator.values();
    // check and execute must agree: a command that check refuses must also be refused by execute.
    const EmulatorCommands::Result checked = m_commands.check(QLatin1String(c.command));
    const EmulatorCommands::Result result = m_commands.execute(QLatin1String(c.command));
    EXPECT_FALSE(checked.ok);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QLatin1String(c.reason))) << qPrintable(result.message);
    // A fresh emulator built on the same terminal gives the untouched sentence, so equal sentences
    // mean the refused command changed nothing in it.
    EXPECT_EQ(m_emulator.dat4Sentence(), SensorEmulator(&m_line).dat4Sentence());
    EXPECT_EQ(m_emulator.values().fwdSpeedWater, before.fwdSpeedWater);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, RejectedCommands, ::testing::ValuesIn(REJECTED),
                         rowName<RejectedCase>);

TEST_F(Emulator, ValuesThatWouldOverflowTheSentenceAreRefused)
{
    // Each value is in range on its own but uses the longest text its field allows, bringing the
    // sentence to its fullest legal length.
    for (const char* command :
         {"set stw -99.9", "set sog -99.9", "set wq 99", "set gq 99", "set temp -99.9", "set depth 999.9"})
        ASSERT_TRUE(m_commands.execute(QLatin1String(command)).ok) << command;
    const QByteArray before = m_emulator.dat4Sentence();
    EXPECT_LE(before.size(), SensorEmulator::MAX_SENTENCE);
    // Every tilt field at -9999 would take the sentence past MAX_SENTENCE, so the command is
    // refused for length and not for range.
    const EmulatorCommands::Result result = m_commands.execute(QStringLiteral("set tilt -9999 -9999 -9999"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QLatin1String("more than 82"))) << qPrintable(result.message);
    // Being refused for length must leave the previous sentence exactly as it was.
    EXPECT_EQ(m_emulator.dat4Sentence(), before);
}

struct SendCase
{
    const char* name;
    const char* command;
    // The exact bytes that must appear on the line, including escapes, control bytes and line
    // ends.
    QByteArray bytes;
};

void PrintTo(const SendCase& c, std::ostream* os)
{
    *os << c.command;
}

const SendCase SENDS[] = {
    {"raw_text_with_escapes", "send $PTRVDAT,4\\r\\n", "$PTRVDAT,4\r\n"},
    {"control_bytes", "send \\x13\\x11", QByteArray("\x13\x11")},
    {"spaces_are_kept", "send a  b", "a  b"},
    {"sentence_gets_checksum_and_line_end", "sentence PTRVSNF,1,", "$PTRVSNF,1,*6A\r\n"},
};

class SendCommands : public Emulator, public ::testing::WithParamInterface<SendCase>
{
};

TEST_P(SendCommands, PutExactlyTheseBytesOnTheLine)
{
    const SendCase& c = GetParam();
    QSignalSpy sent(&m_emulator, &SensorEmulator::sigSent);
    ASSERT_TRUE(m_commands.execute(QLatin1String(c.command)).ok);
    // Exactly one sigSent per command, whose first argument is the whole byte string.
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent[0][0].toByteArray(), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, SendCommands, ::testing::ValuesIn(SENDS), rowName<SendCase>);

TEST_F(Emulator, QuitAndHelpAndStatus)
{
    EXPECT_TRUE(m_commands.execute(QStringLiteral("quit")).quit);
    EXPECT_TRUE(
        m_commands.execute(QStringLiteral("help")).message.contains(QLatin1String("fault unanswered")));
    // Status reports a fault that was switched on, so it reflects what earlier commands changed.
    m_commands.execute(QStringLiteral("fault unanswered cfg on"));
    EXPECT_TRUE(
        m_commands.execute(QStringLiteral("status")).message.contains(QLatin1String("unanswered cfg")));
}

// ---------------------------------------------------------------------------------------
// Scripts

struct BadScriptCase
{
    const char* name;
    const char* text;
    const char* error;
};

void PrintTo(const BadScriptCase& c, std::ostream* os)
{
    *os << c.text;
}

// Each error starts with "line N:", naming the first bad line.
const BadScriptCase BAD_SCRIPTS[] = {
    {"time_not_a_number", "at soon set stw 1\n", "line 1: expected 'at SECONDS COMMAND'"},
    {"negative_time", "set stw 1\nat -1 dat5 on\n", "line 2: expected"},
    {"time_without_command", "# start\nat 5\n", "line 2: expected"},
    {"bad_command_after_good_ones", "at 1 set stw 2\nat 2 set stw 200\n", "line 2: stw takes"},
};

class BadScripts : public Emulator, public ::testing::WithParamInterface<BadScriptCase>
{
};

TEST_P(BadScripts, AreRefusedWholeWithTheLine)
{
    const BadScriptCase& c = GetParam();
    EmulatorScript script(&m_commands);
    QStringList errors;
    EXPECT_FALSE(script.load(QLatin1String(c.text), &errors));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QLatin1String(c.error))) << qPrintable(errors[0]);
    // A failed load keeps no steps, not even the valid ones before the error.
    EXPECT_TRUE(script.steps().isEmpty());
    // No command ran during the failed load, so the water speed is still its starting value of
    // 10.0.
    EXPECT_EQ(m_emulator.values().fwdSpeedWater, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, BadScripts, ::testing::ValuesIn(BAD_SCRIPTS),
                         rowName<BadScriptCase>);

TEST_F(Emulator, ScriptStepsRunWhenTheirTimeHasCome)
{
    EmulatorScript script(&m_commands);
    QStringList errors;
    // Lines are written out of time order on purpose. A line without "at" behaves like "at 0", and
    // "at 10 quit" is written first but is the last step to become due.
    ASSERT_TRUE(script.load(QStringLiteral("# trial\n"
                                           "at 10 quit\n"
                                           "at 1.5 set stw 2\n"
                                           "at 0 set stw 1\n"
                                           "set sog 3\n"
                                           "at 1.5 set stw 2.5\n"),
                            &errors))
        << qPrintable(errors.join(QLatin1Char('\n')));
    QSignalSpy quit(&script, &EmulatorScript::sigQuit);
    // Steps due at 0 run inside start, so stw 1 and sog 3 hold before any polling.
    script.start(false);
    EXPECT_EQ(m_emulator.values().fwdSpeedWater, 1.0f);
    EXPECT_EQ(m_emulator.values().fwdSpeedGround, 3.0f);
    // At 1499 ms the 1.5 s steps are not yet due.
    Clock::advanceMs(1499);
    script.slotPoll();
    EXPECT_EQ(m_emulator.values().fwdSpeedWater, 1.0f);
    // At 1500 ms both 1.5 s steps are due and run in one poll: first stw 2, then stw 2.5.
    Clock::advanceMs(1);
    script.slotPoll();
    // Steps due at the same time run in the order written.
    EXPECT_EQ(m_emulator.values().fwdSpeedWater, 2.5f);
    EXPECT_EQ(quit.count(), 0);
    // 1500 + 8500 = 10000 ms, the time of the quit step, which emits sigQuit once and finishes the
    // script.
    Clock::advanceMs(8500);
    script.slotPoll();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(script.finished());
}

TEST_F(Emulator, ShippedSampleScriptIsValid)
{
    EmulatorScript script(&m_commands);
    QStringList errors;
    // SENSOR_EMULATOR_SAMPLE comes from the build as a macro; loading it checks every line of the
    // sample as any script would be checked.
    EXPECT_TRUE(script.loadFile(QStringLiteral(SENSOR_EMULATOR_SAMPLE), &errors))
        << qPrintable(errors.join(QLatin1Char('\n')));
    EXPECT_FALSE(script.steps().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Trace

using TraceWriterTest = TempRootTest;

TEST_F(TraceWriterTest, RendersControlBytesReadably)
{
    // The explicit lengths keep the embedded NUL byte; any byte that is not printable becomes
    // <0x..> in lowercase hex.
    EXPECT_EQ(TraceWriter::render(QByteArray("$\x13$", 3)), QStringLiteral("$<0x13>$"));
    EXPECT_EQ(TraceWriter::render(QByteArray("$PTRVFIRM\x00\x13\x10", 12)),
              QStringLiteral("$PTRVFIRM<0x00><0x13><0x10>"));
    // CR and LF are shown as bytes too, so a trace line never breaks.
    EXPECT_EQ(TraceWriter::render("A,1*6A\r\n"), QStringLiteral("A,1*6A<0x0d><0x0a>"));
    EXPECT_EQ(TraceWriter::render("\xff"), QStringLiteral("<0xff>"));
}

struct TraceCase
{
    const char* name;
    bool verbose;
    const char* expected;
};

void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

// A received line is the stamp, " <- ", the rendered bytes and the note in parentheses. The sent
// line appears only in verbose mode, and without a note, since its note is empty.
const TraceCase TRACES[] = {
    {"received_only", false, " <- $<0x13>$   (mute: acknowledged, data stopped)\n"},
    {"verbose_adds_what_is_sent", true,
     " <- $<0x13>$   (mute: acknowledged, data stopped)\n"
     "@ -> <0x13>\n"},
};

class Trace : public TempRootTestWithParam<TraceCase>
{
};

TEST_P(Trace, OneTimeStampedLinePerFrame)
{
    const TraceCase& c = GetParam();
    Clock::setFixedMs(START_MS);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TraceWriter trace(&buffer, c.verbose);
    trace.slotReceived(QByteArray("$\x13$"), QStringLiteral("mute: acknowledged, data stopped"));
    trace.slotSent(QByteArray("\x13"), QString());
    const QString stamp = TraceWriter::timeStamp(START_MS);
    QString expected = stamp + QLatin1String(c.expected);
    // '@' stands for the stamp of the second line, since the stamp is only known at run time.
    expected.replace(QLatin1Char('@'), stamp);
    EXPECT_EQ(QString::fromUtf8(buffer.data()), expected);
    // The fixed time is undone here because this fixture does not do it in TearDown.
    Clock::setFixedMs(-1);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, Trace, ::testing::ValuesIn(TRACES), rowName<TraceCase>);

} // namespace
