// Driven time: timers follow Clock::advanceMs while the clock is fixed, each firing at its own
// time, so the rest of the suite can step through seconds.
#include "clock.h"
#include "unittimer.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An arbitrary fixed instant. elapsed() measures the time from it, so each test reads times from
// zero.
constexpr qint64 START_MS = 1'700'000'000'000;

class UnitTimerTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setFixedMs(START_MS); }
    // -1 releases the fixed clock. The real-time test in this file then runs on system time.
    void TearDown() override { Clock::setFixedMs(-1); }
    qint64 elapsed() const { return Clock::nowMs() - START_MS; }
};

} // namespace

TEST_F(UnitTimerTest, PeriodicTimerFiresAtEachIntervalWithTheClockAtItsTime)
{
    UnitTimer timer;
    std::vector<qint64> firedAt;
    QObject::connect(&timer, &UnitTimer::timeout, [&] { firedAt.push_back(elapsed()); });
    timer.start(1000);
    // One step of 3500 ms fires at 1000, 2000 and 3000, and each callback sees the clock at its
    // own firing time, not at the end of the step. The next firing is at 4000, so 500 ms remain.
    Clock::advanceMs(3500);
    EXPECT_EQ(firedAt, (std::vector<qint64>{1000, 2000, 3000}));
    EXPECT_EQ(elapsed(), 3500);
    EXPECT_EQ(timer.remainingTime(), 500);
    timer.stop();
    // A stopped timer stays silent however far the clock moves.
    Clock::advanceMs(5000);
    EXPECT_EQ(firedAt.size(), 3u);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(UnitTimerTest, TimersFireInDeadlineOrderAndSameDeadlinesInStartOrder)
{
    // fast and sameAsFast share the deadline 100. fast was started first, so it fires first, and
    // slow fires at 300.
    UnitTimer slow, fast, sameAsFast;
    std::vector<std::pair<char, qint64>> fired;
    QObject::connect(&slow, &UnitTimer::timeout, [&] { fired.emplace_back('s', elapsed()); });
    QObject::connect(&fast, &UnitTimer::timeout, [&] { fired.emplace_back('f', elapsed()); });
    QObject::connect(&sameAsFast, &UnitTimer::timeout, [&] { fired.emplace_back('g', elapsed()); });
    slow.setSingleShot(true);
    fast.setSingleShot(true);
    sameAsFast.setSingleShot(true);
    slow.start(300);
    fast.start(100);
    sameAsFast.start(100);
    Clock::advanceMs(1000);
    EXPECT_EQ(fired, (std::vector<std::pair<char, qint64>>{{'f', 100}, {'g', 100}, {'s', 300}}));
}

TEST_F(UnitTimerTest, TimerStartedFromATimeoutFiresWithinTheSameStep)
{
    UnitTimer first, second;
    first.setSingleShot(true);
    second.setSingleShot(true);
    qint64 secondAt = -1;
    // first fires at 500 and starts second for 200, so second fires at 700, still inside the same
    // 1000 ms step.
    QObject::connect(&first, &UnitTimer::timeout, [&] { second.start(200); });
    QObject::connect(&second, &UnitTimer::timeout, [&] { secondAt = elapsed(); });
    first.start(500);
    Clock::advanceMs(1000);
    EXPECT_EQ(secondAt, 700);
}

TEST_F(UnitTimerTest, StopOrRestartFromAnotherTimeoutCancelsADueTimeout)
{
    UnitTimer stopper, victim, restarted;
    int victimCount = 0, restartedCount = 0;
    victim.setSingleShot(true);
    restarted.setSingleShot(true);
    // All three timers are due at 100, and stopper was started first, so it fires first. It
    // cancels victim's due timeout and moves restarted to 100 + 1000 = 1100.
    QObject::connect(&stopper, &UnitTimer::timeout, [&] {
        victim.stop();
        restarted.start(1000);
    });
    QObject::connect(&victim, &UnitTimer::timeout, [&] { ++victimCount; });
    QObject::connect(&restarted, &UnitTimer::timeout, [&] { ++restartedCount; });
    stopper.setSingleShot(true);
    stopper.start(100);
    victim.start(100);
    restarted.start(100);
    Clock::advanceMs(1000);
    EXPECT_EQ(victimCount, 0);
    EXPECT_EQ(restartedCount, 0);
    // The first step ended at 1000, before 1100. The extra 100 ms reaches 1100, where restarted
    // fires once.
    Clock::advanceMs(100);
    EXPECT_EQ(restartedCount, 1);
}

TEST_F(UnitTimerTest, SingleShotHelperCallsTheSlotOnceAndCanBeStopped)
{
    QObject context;
    int calls = 0;
    // singleShot returns its timer, so that one call can be stopped. The other call fires exactly
    // at 2000 and never again.
    UnitTimer::singleShot(2000, &context, [&] { ++calls; });
    UnitTimer* cancelled = UnitTimer::singleShot(2000, &context, [&] { calls += 100; });
    cancelled->stop();
    Clock::advanceMs(1999);
    EXPECT_EQ(calls, 0);
    Clock::advanceMs(1);
    EXPECT_EQ(calls, 1);
    Clock::advanceMs(10000);
    EXPECT_EQ(calls, 1);
}

TEST_F(UnitTimerTest, DeletedTimerIsNeverFired)
{
    int calls = 0;
    {
        UnitTimer timer;
        QObject::connect(&timer, &UnitTimer::timeout, [&] { ++calls; });
        // Destroying a running timer takes it off the schedule.
        timer.start(10);
    }
    Clock::advanceMs(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(UnitTimerTest, ZeroIntervalPeriodicTimerStillLetsTheStepEnd)
{
    UnitTimer timer;
    int calls = 0;
    QObject::connect(&timer, &UnitTimer::timeout, [&] { ++calls; });
    timer.start(0);
    Clock::advanceMs(5);
    // A zero interval gives six calls over five ms, and the step still returns instead of firing
    // forever at one instant.
    EXPECT_EQ(calls, 6);
}

// No fixed clock here, so the timer is driven by the Qt event loop. Quitting from the timeout ends
// exec().
TEST(UnitTimerRealTime, OnSystemTimeItIsAnOrdinaryTimer)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    UnitTimer timer;
    timer.setSingleShot(true);
    bool fired = false;
    QObject::connect(&timer, &UnitTimer::timeout, [&] {
        fired = true;
        app.quit();
    });
    timer.start(1);
    EXPECT_TRUE(timer.isActive());
    app.exec();
    EXPECT_TRUE(fired);
}
