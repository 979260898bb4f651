// The one-second tick on driven time: heartbeats and their alarms, sensor reload requests, the
// own heartbeat, when the tick runs the output cycle, standby and the supply watch.
#include "clock.h"
#include "periodicalhandler.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Drives a PeriodicalHandler through fixed, hand-advanced time and checks on which whole seconds
// each of its signals fires. The fixture pins the clock to START_MS before the handler is built.
// when() starts the handler and then moves the clock forward one second at a time, so each
// emission is stamped with its second since start. An optional per-second callback feeds data or
// changes state after each step, so anything it does at second s is first seen by the tick at s +
// 1. Board hooks, standby, DATR and the sensor modes are set before when() runs.
constexpr qint64 START_MS = 1'700'000'000'000;

class Tick : public ::testing::Test
{
protected:
    Tick() { Clock::setFixedMs(START_MS); }
    ~Tick() override { Clock::setFixedMs(-1); }

    // Runs the handler second by second, recording when each signal fired.
    template <typename Signal>
    QList<int> when(Signal signal, int seconds, const std::function<void(int)>& each = {})
    {
        QList<int> at;
        const QMetaObject::Connection c = QObject::connect(
            &handler, signal, &handler, [&at] { at << int((Clock::nowMs() - START_MS) / 1000); });
        handler.start();
        for (int s = 1; s <= seconds; ++s) {
            Clock::advanceMs(1000);
            // The callback runs after the clock has reached second s, so data it feeds lands
            // between tick s and tick s + 1.
            if (each)
                each(s);
        }
        // The lambda holds a reference to the local list. Disconnecting before returning stops a
        // later advanceMs, as in DisplaysGetTheConfigurationTwoSecondsAfterStart, from writing
        // into the list after it is gone.
        QObject::disconnect(c);
        return at;
    }

    PeriodicalHandler handler;
};

TEST_F(Tick, SilentSensorIsReloadedEveryFiveSecondsAndAlarmedAfterTen)
{
    // The main thread restarts the alarm count when it raises the alarm.
    QObject::connect(&handler, &PeriodicalHandler::sigSensorHeratBeatAlarm, &handler,
                     &PeriodicalHandler::slotResetSensorHeartBeat);
    QList<int> alarms;
    QObject::connect(&handler, &PeriodicalHandler::sigSensorHeratBeatAlarm, &handler,
                     [&alarms] { alarms << int((Clock::nowMs() - START_MS) / 1000); });
    const QList<int> reloads = when(&PeriodicalHandler::sigReloadSensorRV2, 23);
    EXPECT_EQ(reloads, (QList<int>{5, 10, 15, 20}));
    // Ten silent seconds raise the alarm on second 11. The connected reset slot restarts the count
    // there, so the next alarm comes 11 seconds later, on 22.
    EXPECT_EQ(alarms, (QList<int>{11, 22}));
}

TEST_F(Tick, SensorDataKeepsReloadAndAlarmAway)
{
    QSignalSpy alarms(&handler, &PeriodicalHandler::sigSensorHeratBeatAlarm);
    const QList<int> reloads = when(&PeriodicalHandler::sigReloadSensorRV2, 30, [this](int s) {
        if (s < 20)
            handler.slotSensorDataReceived();
    });
    // Data stops after second 19: silence counts from there.
    EXPECT_EQ(reloads, (QList<int>{24, 29}));
    // Counting from the last data at second 19, the single alarm falls on 19 + 11 = 30, the final
    // second run.
    EXPECT_EQ(alarms.size(), 1);
}

TEST_F(Tick, QuietDisplayIsReportedEveryTickAfterTenSeconds)
{
    const QList<int> alarms = when(&PeriodicalHandler::sigDisplayHeratBeatAlarm, 13, [this](int s) {
        if (s == 1)
            handler.slotResetDisplayHeartBeat();
    });
    // Reset at second 1, the first alarm comes on 1 + 11 = 12. Nothing is connected to reset it
    // again, so it repeats on 13.
    EXPECT_EQ(alarms, (QList<int>{12, 13}));
}

TEST_F(Tick, OwnHeartbeatEveryMinute)
{
    EXPECT_EQ(when(&PeriodicalHandler::sigSendHeratBeatMsg, 130), (QList<int>{60, 120}));
}

TEST_F(Tick, WithoutDatrEveryTickRunsTheOutputCycle)
{
    const QList<int> cycles =
        when(&PeriodicalHandler::sigSendOutputMessages, 4, [this](int) { handler.slotSensorDataReceived(); });
    EXPECT_EQ(cycles, (QList<int>{1, 2, 3, 4}));
}

TEST_F(Tick, WithDatrTheTickStepsInOnlyAfterASilentSecond)
{
    handler.setDatrEnabled(true);
    handler.slotSensorDataReceived();
    // Sensor data every second up to second 5, then silence.
    const QList<int> cycles = when(&PeriodicalHandler::sigSendOutputMessages, 9, [this](int s) {
        if (s <= 5)
            handler.slotSensorDataReceived();
    });
    // The data after tick 5 counts for tick 6; tick 7 finds a silent second, tick 8 acts on it.
    EXPECT_EQ(cycles, (QList<int>{8, 9}));
}

TEST_F(Tick, StandbyFreezesEverythingButTheSupplyWatch)
{
    int lost = 0;
    bool supplyOff = false;
    // Only the first two board hooks are set: the supply query and the callback counted as a loss.
    handler.setBoard({[&supplyOff] { return supplyOff; }, [&lost] { ++lost; }, {}, {}});
    handler.setStandby(true);
    QSignalSpy timeouts(&handler, &PeriodicalHandler::sigUpdateTimeouts);
    QSignalSpy reloads(&handler, &PeriodicalHandler::sigReloadSensorRV2);
    when(&PeriodicalHandler::sigSendOutputMessages, 12, [&supplyOff](int s) { supplyOff = s >= 11; });
    EXPECT_EQ(timeouts.size(), 0);
    EXPECT_EQ(reloads.size(), 0);
    EXPECT_EQ(handler.tickCount(), 0);
    EXPECT_EQ(lost, 1) << "a supply loss is acted on once, also in standby";
}

TEST_F(Tick, SupplyLossStopsTheTick)
{
    int lost = 0;
    bool supplyOff = false;
    handler.setBoard({[&supplyOff] { return supplyOff; }, [&lost] { ++lost; }, {}, {}});
    QList<int> cycles =
        when(&PeriodicalHandler::sigSendOutputMessages, 5, [&supplyOff](int s) { supplyOff = s == 2; });
    // supplyOff is true only between ticks 2 and 3. Tick 3 sees it and calls the loss hook once,
    // and no later tick runs the cycle, even though supplyOff is false again from second 3.
    EXPECT_EQ(cycles, (QList<int>{1, 2}));
    EXPECT_EQ(lost, 1);
}

TEST_F(Tick, TripAndTotalAreSavedEveryTenTicks)
{
    EXPECT_EQ(when(&PeriodicalHandler::sigSaveTripTotal, 25), (QList<int>{10, 20}));
}

TEST_F(Tick, SpeedLimitsAreCheckedByTheTickOnlyWithoutTheSensor)
{
    EXPECT_TRUE(when(&PeriodicalHandler::sigCheckSpeedLimits, 5).isEmpty());
}

TEST_F(Tick, SatLogChecksSpeedLimitsEveryTick)
{
    handler.setSatLog(true);
    EXPECT_EQ(when(&PeriodicalHandler::sigCheckSpeedLimits, 3), (QList<int>{1, 2, 3}));
}

TEST_F(Tick, SimulationChecksSpeedLimitsOnceTheSensorIsQuiet)
{
    handler.setSimulationWithoutSensor(true);
    EXPECT_EQ(when(&PeriodicalHandler::sigCheckSpeedLimits, 4), (QList<int>{3, 4}));
}

TEST_F(Tick, DisplaysGetTheConfigurationTwoSecondsAfterStart)
{
    QList<bool> all;
    QObject::connect(&handler, &PeriodicalHandler::sigSendConfigurationToDisplay, &handler,
                     [&all](bool a) { all << a; });
    // when() is used here only to start the handler and run one second. Its recorded list is
    // dropped, while the connection that fills all stays in place.
    when(&PeriodicalHandler::sigUpdateTimeouts, 1);
    EXPECT_TRUE(all.isEmpty());
    Clock::advanceMs(1000);
    // Only the second advance, two seconds after start, brings the configuration, sent with all
    // set to true.
    EXPECT_EQ(all, (QList<bool>{true}));
}

TEST_F(Tick, RV1IsReadEveryOtherTick)
{
    EXPECT_EQ(when(&PeriodicalHandler::sigReadRv1speed, 6), (QList<int>{1, 3, 5}));
}

} // namespace
