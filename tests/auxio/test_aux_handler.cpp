// The aux handler on the simulated board: speed pulses counted on the pin over driven time,
// the alarm relay and the beeper pattern, standby, the inputs, the state report and a
// function change by command 14.
#include "boardtestsupport.h"
#include "clock.h"
#include "mx44_aux_handler.h"
#include "mx44_aux_handler_setup.h"
#include "mx44_aux_setup.h"
#include "nmeaparser.h"
#include "sentences/msgicm.h"
#include "systemconfiguration.h"
#include "unittimer.h"

#include <QFile>
#include <QSignalSpy>
#include <memory>
#include <optional>

namespace {

// Fixed start time for the clock; `runFor` reports times relative to it, so a trace time of 1000
// means one second after `SetUp`.
constexpr qint64 START_MS = 1'700'000'000'000;
// Upper bound for `QSignalSpy::wait`, which runs the event loop until the signal comes or this
// many milliseconds pass; the input tests wait on signals raised by a change to a pin file.
constexpr int SignalWaitMs = 2000;

// Each test owns the four timers, the aux setup and, after `build`, the handler. The environment
// lambdas read `standby`, `stw` and `sog` from the fixture at call time, so a test can change them
// after the handler exists.
class AuxHandlerTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // With the clock fixed, time moves only by `Clock::advanceMs`, which makes the pulse and
        // beep schedules exactly repeatable.
        Clock::setFixedMs(START_MS);
        SystemConfiguration::reset();
        // The setup exists before the handler, so a test can change function names in it and then
        // call `build`, which hands the handler the table as it is then.
        auxSetup = std::make_unique<MX44_Aux_Setup>();
    }
    void TearDown() override
    {
        // The handler was given `auxSetup.get()` and the timer addresses, so it is released before
        // the setup it was given.
        handler.reset();
        auxSetup.reset();
        SystemConfiguration::reset();
        Clock::setFixedMs(-1);
        BoardTest::TearDown();
    }

    // Builds the handler on the pin table as it is now; the default table is Aux1 SOG pulses
    // (A20), Aux2 STW pulses (A16), Aux3 the life output on the direct-driven pin (A17), Aux4
    // the acknowledge input (A21).
    void build()
    {
        MX44_AUX_Handler::Environment env;
        // Each environment callback captures `this`; a test that sets `standby` must still call
        // `slotStandbyChanged` for the handler to react at once.
        env.inStandby = [this] { return standby; };
        env.stwLongSpeed = [this] { return stw; };
        env.sogLongSpeed = [this] { return sog; };
        // Each call returns a newly allocated command-14 message with three parameters.
        env.auxSetupMessage = [] { return new MsgICM(14, {0, 0, 1}); };
        handler = std::make_unique<MX44_AUX_Handler>(&stwTimer, &sogTimer, &fitnessTimer, &beepTimer,
                                                     auxSetup.get(), env);
        // The handler is the context object, so the connection ends with it. Each sent message is
        // taken into a `unique_ptr` and deleted after its text is appended to `sent`, which the
        // command-14 tests inspect.
        QObject::connect(handler.get(), &MX44_AUX_Handler::sigSendSingleOnUdpOutput, handler.get(),
                         [this](NmeaMessage* m) {
                             std::unique_ptr<NmeaMessage> owned(m);
                             sent << owned->getMsgBuffer();
                         });
    }

    // Reads the pin's `value` file under the board's GPIO folder; an unopenable file gives
    // "<missing>", so a wrong pin name fails every comparison with "0" or "1" instead of matching
    // one.
    QByteArray level(const char* pinName) const
    {
        QFile file(board->gpioFolder() + QStringLiteral("/pio%1/value").arg(QLatin1String(pinName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("<missing>");
    }
    void setInput(const char* pinName, const char* value) const
    {
        QFile file(board->gpioFolder() + QStringLiteral("/pio%1/value").arg(QLatin1String(pinName)));
        // `ASSERT_TRUE` in a void helper returns only from the helper; the test goes on but is
        // already marked failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(value);
    }

    // Steps the clock to each timer's due time up to `ms` from now, calling `look` after each.
    template <typename Look> void runFor(qint64 ms, Look look)
    {
        const qint64 end = Clock::nowMs() + ms;
        for (;;) {
            // A negative deadline, meaning nothing is pending, ends the loop just as a deadline
            // past `end` does.
            const qint64 next = UnitTimer::nextDrivenDeadline();
            if (next < 0 || next > end)
                break;
            // The clock stops exactly on each deadline, so `look` sees the state after every
            // single firing: a pulse start at 1000 and its end `PulseLengthMs` later are both
            // seen.
            Clock::advanceMs(next - Clock::nowMs());
            look(Clock::nowMs() - START_MS);
        }
        // The clock always finishes at `end`, even when no timer was due, so consecutive traces
        // join without a gap.
        Clock::advanceMs(end - Clock::nowMs());
    }

    // (time, level) at every change of a pin while the clock runs on.
    QList<QPair<qint64, QByteArray>> trace(const char* pinName, qint64 ms)
    {
        QList<QPair<qint64, QByteArray>> changes;
        // The level at the start is only the baseline; it is never recorded, so a pin that never
        // changes gives an empty list.
        QByteArray last = level(pinName);
        runFor(ms, [&](qint64 at) {
            const QByteArray now = level(pinName);
            if (now != last)
                changes.append({at, now});
            last = now;
        });
        return changes;
    }

    std::unique_ptr<MX44_Aux_Setup> auxSetup;
    UnitTimer stwTimer;
    UnitTimer sogTimer;
    UnitTimer fitnessTimer;
    UnitTimer beepTimer;
    std::unique_ptr<MX44_AUX_Handler> handler;
    bool standby = false;
    // `std::nullopt` stands for no valid speed; the handler then falls back to the slowest pulse
    // rate, a pulse every 30 s.
    std::optional<float> stw;
    std::optional<float> sog;
    QStringList sent;
};

// ---- Speed pulses -----------------------------------------------------------------------

TEST(AuxPulseGap, FollowsPulsesPerMileAndSpeed)
{
    // The expected gaps are 60 ms below the pulse period: 10 kn at 200 per mile is 2000 pulses an
    // hour, a 1800 ms period, and the row expects 1740. Astern uses the speed's magnitude. Any
    // rate slower than one pulse every 30 s, and no speed at all, give 29940. 40 kn at 10000 per
    // mile would need a 9 ms period, so the gap is held at `MinimumGapMs` instead of stopping.
    const struct
    {
        const char* name;
        std::optional<float> speed;
        int pulsesPerMile;
        int gap;
    } rows[] = {
        {"ten_knots_200_per_mile", 10.0f, 200, 1740},
        {"twelve_knots_200_per_mile", 12.0f, 200, 1440},
        {"astern_counts_as_ahead", -10.0f, 200, 1740},
        {"below_one_pulse_an_hour", 0.001f, 200, 29940},
        {"no_valid_speed", std::nullopt, 200, 29940},
        {"faster_than_the_line_can_pulse_keeps_pulsing", 40.0f, 10000, MX44_AUX_Handler::MinimumGapMs},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MX44_AUX_Handler::pulseGapMs(row.speed, row.pulsesPerMile), row.gap) << row.name;
}

// At 12.0 kn and 300 pulses per mile a pulse is due every 1000 ms: 3600 an hour.
TEST_F(AuxHandlerTest, StwPulsePinTogglesAtTheConfiguredRate)
{
    stw = 12.0f;
    build();
    // The rate is changed after `build`, yet the first pulse still comes at 1000 and every period
    // is 1000 ms, so the new rate holds from the first pulse.
    ASSERT_TRUE(handler->handlerSetup().setPulsesPerMile(300));
    // 60500 ms covers pulse starts at 1000, 2000, … 60000 (60 of them) and the end of the last
    // one.
    const auto changes = trace("A16", 60'500);
    // The STW pin (Aux2) is inverted: a pulse drives the line low.
    int pulses = 0;
    // `i + 1 < size` makes sure every counted low change has its following rising change.
    for (qsizetype i = 0; i + 1 < changes.size(); ++i) {
        if (changes[i].second != "0")
            continue;
        ++pulses;
        EXPECT_EQ(changes[i + 1].first - changes[i].first, MX44_AUX_Handler::PulseLengthMs)
            << "pulse at " << changes[i].first;
        if (pulses > 1) {
            // Each pulse adds two changes, low then high, so `changes[i - 2]` is the previous
            // pulse start.
            EXPECT_EQ(changes[i].first - changes[i - 2].first, 1000) << "period before " << changes[i].first;
        }
    }
    EXPECT_EQ(pulses, 60);
    EXPECT_EQ(changes.first().first, 1000) << "the first pulse one second after start";
}

TEST_F(AuxHandlerTest, SogPulseWithoutValidSpeedComesEveryThirtySeconds)
{
    // With neither speed set, the SOG line (A20) pulses at the 30 s fallback: starts at 1000,
    // 31000, 61000 and 91000 fit inside 95000.
    build();
    const auto changes = trace("A20", 95'000);
    QList<qint64> starts;
    for (const auto& change : changes) {
        if (change.second == "0")
            starts << change.first;
    }
    EXPECT_EQ(starts, (QList<qint64>{1000, 31000, 61000, 91000}));
}

// The periodic refresh of the outputs must not cut a pulse in progress.
TEST_F(AuxHandlerTest, RefreshKeepsAPulseInProgress)
{
    stw = 12.0f;
    build();
    // Ten milliseconds into the first pulse, which starts at 1000.
    Clock::advanceMs(1010);
    ASSERT_EQ(level("A16"), "0");
    handler->slotUpdateOutputs();
    EXPECT_EQ(level("A16"), "0");
    // At 1060 the line is high again, so the refresh neither restarted nor lengthened the pulse.
    Clock::advanceMs(50);
    EXPECT_EQ(level("A16"), "1");
}

// ---- Alarm relay and beeper ---------------------------------------------------------------

class AuxAlarmTest : public AuxHandlerTest
{
protected:
    void SetUp() override
    {
        AuxHandlerTest::SetUp();
        // Index 0 is Aux1 (A20) and index 2 is Aux3 (A17); both names are set before `build` so
        // the handler starts with them.
        ASSERT_TRUE(auxSetup->setFunctionName(0, QStringLiteral("AlarmBeepOutput")));
        ASSERT_TRUE(auxSetup->setFunctionName(2, QStringLiteral("AlarmOutput")));
        build();
    }
};

// The relay pin is driven direct and held while all is well; an alert lets it drop.
TEST_F(AuxAlarmTest, RelayDropsOnAlertAndPullsInWhenAcknowledged)
{
    EXPECT_EQ(level("A17"), "1");
    handler->slotSetAlarmAuxOutput(true);
    EXPECT_EQ(level("A17"), "0");
    handler->slotSetAlarmAuxOutput(false);
    EXPECT_EQ(level("A17"), "1");
}

TEST_F(AuxAlarmTest, BeeperPlaysThreeBeepsThenPausesAndStopsWithTheRelay)
{
    // On an alert the beeper line (A20, low active) goes low at once.
    handler->slotSetAlarmAuxOutput(true);
    EXPECT_EQ(level("A20"), "0") << "inverted line: the first beep starts at once";
    const auto changes = trace("A20", 12'000);
    // Three 600 ms beeps with 400 ms gaps (lows at 0, 1000 and 2000), then high from 2600 to 9600,
    // a 7000 ms pause; the whole cycle of 9600 ms then repeats.
    const QList<QPair<qint64, QByteArray>> expected = {
        {600, "1"},  {1000, "0"},  {1600, "1"},  {2000, "0"},  {2600, "1"},
        {9600, "0"}, {10200, "1"}, {10600, "0"}, {11200, "1"}, {11600, "0"},
    };
    EXPECT_EQ(changes, expected);
    handler->slotSetAlarmAuxOutput(false);
    EXPECT_EQ(level("A20"), "1") << "switching the relay off ends the beep at once";
    EXPECT_TRUE(trace("A20", 20'000).isEmpty());
}

TEST_F(AuxAlarmTest, SilencedBeeperKeepsQuietUntilUnsilenced)
{
    handler->slotSetAlarmAuxOutput(true);
    // Silencing in the middle of the first beep.
    handler->slotSilenceAlarmBeepOutput(true);
    EXPECT_EQ(level("A20"), "1") << "a beep in progress ends";
    EXPECT_TRUE(trace("A20", 20'000).isEmpty());
    handler->slotUpdateOutputs();
    EXPECT_EQ(level("A20"), "1") << "the refresh does not sound a silenced beeper";
    handler->slotSilenceAlarmBeepOutput(false);
    EXPECT_FALSE(trace("A20", 10'000).isEmpty());
}

TEST_F(AuxAlarmTest, StandbyDrivesOutputsInactiveAndLeavingItRestoresThem)
{
    // `standby` is set before the slot so that `env.inStandby` agrees with the slot's argument.
    handler->slotSetAlarmAuxOutput(true);
    standby = true;
    handler->slotStandbyChanged(true);
    EXPECT_EQ(level("A17"), "0") << "every output inactive, the direct pin low";
    EXPECT_EQ(level("A20"), "1");
    EXPECT_EQ(level("A16"), "1");
    // The alert is acknowledged during standby; the relay only shows it after standby ends.
    handler->slotSetAlarmAuxOutput(false);
    EXPECT_TRUE(trace("A20", 20'000).isEmpty()) << "no beeps in standby";
    standby = false;
    handler->slotStandbyChanged(false);
    EXPECT_EQ(level("A17"), "1") << "the acknowledgement given in standby shows";
    handler->slotSetAlarmAuxOutput(true);
    EXPECT_EQ(level("A17"), "0");
    // A fresh alert after standby starts the beeper within 3 s.
    EXPECT_FALSE(trace("A20", 3'000).isEmpty());
}

TEST_F(AuxAlarmTest, PulsesResumeAfterStandby)
{
    // With `stw` at 12 kn the STW line (A16) would pulse every second; in standby it stays quiet
    // for 10 s.
    stw = 12.0f;
    standby = true;
    handler->slotStandbyChanged(true);
    EXPECT_TRUE(trace("A16", 10'000).isEmpty());
    standby = false;
    handler->slotStandbyChanged(false);
    EXPECT_FALSE(trace("A16", 5'000).isEmpty());
}

// ---- Inputs and the state report ------------------------------------------------------------

TEST_F(AuxHandlerTest, AcknowledgeInputEdgeReachesTheAlerts)
{
    build();
    // In the default table, Aux4 (A21) is the acknowledge input.
    QSignalSpy acked(handler.get(), &MX44_AUX_Handler::sigOnAlarmAcked);
    QSignalSpy edges(handler.get(), &MX44_AUX_Handler::sigAuxInterrupt);
    setInput("A21", "1");
    // Writing the pin file is picked up by the handler; the wait runs the event loop until the
    // acknowledge signal arrives.
    ASSERT_TRUE(acked.wait(SignalWaitMs));
    ASSERT_EQ(edges.count(), 1);
    // Arguments of the edge signal: the aux name, then the new level.
    EXPECT_EQ(edges.at(0).at(0).toString(), QStringLiteral("Aux4"));
    EXPECT_TRUE(edges.at(0).at(1).toBool());
}

TEST_F(AuxHandlerTest, MuteInputAtLevelOneRequestsMuteOff)
{
    // Index 3 is Aux4 on pin A21. Level 1 asks for mute off (`false`) and level 0 asks for mute on
    // (`true`).
    ASSERT_TRUE(auxSetup->setFunctionName(3, QStringLiteral("Mute in")));
    build();
    QSignalSpy synch(handler.get(), &MX44_AUX_Handler::sigSynchRequest);
    setInput("A21", "1");
    ASSERT_TRUE(synch.wait(SignalWaitMs));
    EXPECT_FALSE(synch.at(0).at(0).toBool());
    setInput("A21", "0");
    ASSERT_TRUE(synch.wait(SignalWaitMs));
    EXPECT_TRUE(synch.at(1).at(0).toBool());
}

TEST_F(AuxHandlerTest, SilenceInputSilencesTheBeeper)
{
    ASSERT_TRUE(auxSetup->setFunctionName(3, QStringLiteral("Alarm silence")));
    build();
    QSignalSpy silenced(handler.get(), &MX44_AUX_Handler::sigOnAlarmSilenced);
    setInput("A21", "1");
    ASSERT_TRUE(silenced.wait(SignalWaitMs));
    EXPECT_TRUE(handler->beepSilenced());
}

TEST_F(AuxHandlerTest, InputsAreIgnoredInStandby)
{
    build();
    // `standby` is set without `slotStandbyChanged`, so only `env.inStandby` reports standby. The
    // pin is given directly to `slotAuxInterrupt`; the unknown name "Z99" raises nothing either.
    standby = true;
    QSignalSpy acked(handler.get(), &MX44_AUX_Handler::sigOnAlarmAcked);
    handler->slotAuxInterrupt(QStringLiteral("A21"));
    handler->slotAuxInterrupt(QStringLiteral("Z99"));
    EXPECT_EQ(acked.count(), 0);
}

TEST_F(AuxHandlerTest, StateReportInvertsTheLastPin)
{
    build();
    // The report is a command-26 message with one level per aux, owned here by the `unique_ptr`.
    std::unique_ptr<MsgICM> states(handler->getAuxStates());
    // SOG and STW pulse lines idle high, the life output on the direct pin high, the input low.
    EXPECT_EQ(states->commandID, 26);
    EXPECT_EQ(states->msgParameters, (QList<int>{1, 1, 1, 1}));
    // Only the fourth value is inverted: input high reports 0 and input low reports 1.
    setInput("A21", "1");
    states.reset(handler->getAuxStates());
    EXPECT_EQ(states->msgParameters.last(), 0);
}

// ---- Command 14 -------------------------------------------------------------------------------

TEST_F(AuxHandlerTest, FunctionChangeDrivesEveryChangedPinAndAnswers)
{
    build();
    // The alert is raised before the change, so the new relay on A17 must show it as soon as it
    // takes over.
    handler->slotSetAlarmAuxOutput(true);
    // Messages sent during `build` and the alert are dropped, so `sent` holds only what answers
    // the command.
    sent.clear();
    QSignalSpy changed(handler.get(), &MX44_AUX_Handler::sigAuxFunctionsChanged);
    // Aux1 becomes the speed-limit relay, Aux3 the alarm relay.
    handler->slotAuxSetupMessage(
        NmeaParser::parse(QStringLiteral("$PTRVICM,0,14,0,0,6,1,0,0,2,0,3,3,1,10*47\r\n")));
    // On failure the answers sent so far are printed.
    ASSERT_EQ(changed.count(), 1) << sent.join(QString()).toStdString();
    EXPECT_EQ(auxSetup->getFunctionNames(),
              (QStringList{QStringLiteral("SpeedLimit"), QStringLiteral("StwPulseOutput"),
                           QStringLiteral("AlarmOutput"), QStringLiteral("Alarm acknowledge")}));
    EXPECT_EQ(level("A17"), "0") << "the new relay shows the alert at once";
    EXPECT_EQ(level("A20"), "1") << "no speed warning: inactive";
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().startsWith(QLatin1String("$PTRVICM,0,14,")))
        << "the table goes back to the displays";
}

TEST_F(AuxHandlerTest, RefusedFunctionChangeKeepsTheTableAndAnswersIt)
{
    build();
    // Both commands are refused: one would put a pulse output on the slow pin, the other has too
    // short a table. Each still gets an answer, which gives the two matching messages counted
    // below. Index 2 keeps its default name.
    QSignalSpy changed(handler.get(), &MX44_AUX_Handler::sigAuxFunctionsChanged);
    // A pulse output on the slow pin is not allowed; a short table is incomplete.
    handler->slotAuxSetupMessage(
        NmeaParser::parse(QStringLiteral("$PTRVICM,0,14,0,0,1,1,0,0,2,0,0,3,1,10*43\r\n")));
    handler->slotAuxSetupMessage(NmeaParser::parse(QStringLiteral("$PTRVICM,0,14,0,0,1*6F\r\n")));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(auxSetup->getFunctionName(2), QStringLiteral("PowerFailureOutput"));
    EXPECT_EQ(sent.filter(QStringLiteral("PTRVICM,0,14,")).size(), 2);
}

} // namespace
