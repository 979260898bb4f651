// GPS bursts and speed projections, movement detection, UTC time and heading priority.
#include "coresetupfixture.h"
#include "gps_input.h"
#include "gpsmovementdetection.h"
#include "heading.h"
#include "msghdt.h"
#include "msgrot.h"
#include "msgths.h"
#include "msgvtg.h"
#include "nmeafield.h"
#include "systemvariables.h"
#include "utc_time.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The magnetic track is set 5 degrees below the true one and the km/h field is knots times 1.852;
// the mode defaults to "A".
MsgVTG vtg(float trackTrue, float knots, const char* mode = "A")
{
    return MsgVTG(trackTrue, QStringLiteral("T"), trackTrue - 5.0f, QStringLiteral("M"), knots,
                  QStringLiteral("N"), knots * 1.852f, QStringLiteral("K"), QLatin1String(mode));
}

class GpsInputTest : public ::testing::Test
{
protected:
    // All timing in these tests runs on the fixed clock and moves only through Clock::advanceMs.
    void SetUp() override { Clock::setFixedMs(1'700'000'000'000); }
    void TearDown() override { Clock::setFixedMs(-1); }
};

} // namespace

TEST_F(GpsInputTest, AVtgAloneIsSignalledAfterThreeHundredMilliseconds)
{
    GPS_Input gps;
    QSignalSpy spy(&gps, &GPS_Input::signalGPS_InputReceived);
    const MsgVTG v = vtg(90.0f, 10.0f);
    gps.handleVTG(&v);
    // Nothing at 299 ms, one signal at 300 ms, and no repeat afterwards.
    Clock::advanceMs(299);
    EXPECT_EQ(spy.count(), 0);
    Clock::advanceMs(1);
    EXPECT_EQ(spy.count(), 1);
    Clock::advanceMs(1000);
    EXPECT_EQ(spy.count(), 1);
    // The stamp is when the VTG arrived, the fixed start, not when the signal went out 300 ms
    // later.
    EXPECT_EQ(gps.getReceivedTimeStamp(), 1'700'000'000'000u);
}

TEST_F(GpsInputTest, ABurstOfThreeIsSignalledAtTheThirdSentence)
{
    GPS_Input gps;
    QSignalSpy spy(&gps, &GPS_Input::signalGPS_InputReceived);
    const MsgVTG v = vtg(90.0f, 10.0f);
    const MsgROT r(-12.5f, QStringLiteral("A"));
    const MsgHDT h(0.0f, QStringLiteral("T"));
    gps.handleVTG(&v);
    Clock::advanceMs(50);
    gps.handleROT(&r);
    Clock::advanceMs(50);
    gps.handleHDT(&h);
    // The third sentence of a burst signals at once, 100 ms in, without waiting for the timer.
    EXPECT_EQ(spy.count(), 1);
    Clock::advanceMs(1000); // the burst's timer was stopped
    EXPECT_EQ(spy.count(), 1);
    // The next sentence opens a new burst.
    gps.handleVTG(&v);
    Clock::advanceMs(300);
    EXPECT_EQ(spy.count(), 2);

    // Heading 0, track 90: all of the 10 kn is sideways to starboard.
    EXPECT_NEAR(gps.speedLongKnots.getValue(), 0.0f, 1e-5f);
    // With heading 0 the projections are the speed times the cosine and sine of the track: 10 *
    // cos 90 = 0 and 10 * sin 90 = 10.
    EXPECT_NEAR(gps.speedTransKnots.getValue(), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(gps.rateOfTurnFromROT.getValue(), -12.5f);
}

TEST_F(GpsInputTest, ProjectionsWaitForSpeedHeadingAndTrack)
{
    GPS_Input gps;
    const MsgVTG v = vtg(30.0f, 8.0f);
    gps.handleVTG(&v);
    Clock::advanceMs(300);
    // Speed and track alone do not make the projections valid; a heading is needed as well.
    EXPECT_FALSE(gps.speedLongKnots.getValidity()); // no heading yet

    const MsgTHS t(0.0f, QStringLiteral("A"));
    gps.handleTHS(&t);
    Clock::advanceMs(300);
    EXPECT_NEAR(gps.speedLongKnots.getValue(), 8.0f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-4f);
    // 8 * sin 30 = 4.
    EXPECT_NEAR(gps.speedTransKnots.getValue(), 4.0f, 1e-4f);
    EXPECT_NEAR(gps.boatHeadingRad.getValue(), 0.0f, 1e-6f);
}

TEST_F(GpsInputTest, HeadingAcrossNorthAveragesToNorth)
{
    GPS_Input gps;
    const MsgHDT a(358.0f, QStringLiteral("T"));
    const MsgHDT b(4.0f, QStringLiteral("T"));
    gps.handleHDT(&a);
    gps.handleHDT(&b);
    // 358 and 4 are averaged across north, as -2 and 4, giving 1 instead of 181; the HDT sentence
    // fills the same store as THS.
    EXPECT_NEAR(gps.headingDegreesFromTHS.getValue(), 1.0f, 1e-4f);
    EXPECT_NEAR(gps.boatHeadingRad.getValue(), 1.0f * 3.14159265f / 180.0f, 1e-5f);
}

TEST_F(GpsInputTest, SentencesMarkedNotValidStoreNothingUsable)
{
    GPS_Input gps;
    const MsgVTG v = vtg(90.0f, 10.0f, "N");
    const MsgROT r(5.0f, QStringLiteral("V"));
    const MsgTHS t(12.0f, QStringLiteral("V"));
    gps.handleVTG(&v);
    gps.handleROT(&r);
    gps.handleTHS(&t);
    EXPECT_FALSE(gps.speedKnotsFromVTG.getValidity());
    EXPECT_FALSE(gps.rateOfTurnFromROT.getValidity());
    EXPECT_FALSE(gps.headingDegreesFromTHS.getValidity());
    EXPECT_FALSE(gps.boatHeadingRad.getValidity());
    // A null sentence is only expected to return.
    gps.handleVTG(nullptr);
}

TEST_F(GpsInputTest, ValuesTimeOutOnTheTenthTick)
{
    GPS_Input gps;
    const MsgVTG v = vtg(90.0f, 10.0f);
    gps.handleVTG(&v);
    for (int tick = 0; tick < 9; ++tick)
        gps.slotIncreaseTimeCounter();
    EXPECT_TRUE(gps.speedKnotsFromVTG.getValidity());
    gps.slotIncreaseTimeCounter();
    // The values stay valid through nine ticks and lapse at the tenth; the track from the same
    // sentence lapses together with the speed.
    EXPECT_FALSE(gps.speedKnotsFromVTG.getValidity());
    EXPECT_FALSE(gps.trackDegreesTrueFromVTG.getValidity());
}

TEST(GpsMovementDetection, ThirtyStillTicksMeanNotMovingAndOneMovingTickEndsIt)
{
    GpsMovementDetection d;
    for (int tick = 0; tick < 29; ++tick)
        d.slotCheckMovement(0.1f);
    EXPECT_FALSE(d.isNotMoving());
    // 29 still ticks are not enough; 0.3 kn counts as moving and starts the count again.
    d.slotCheckMovement(0.3f);
    EXPECT_FALSE(d.isNotMoving());
    for (int tick = 0; tick < 29; ++tick)
        d.slotCheckMovement(0.1f);
    EXPECT_FALSE(d.isNotMoving()); // the count started again
    d.slotCheckMovement(0.1f);
    // The thirtieth still tick in a row (0.1 kn) sets not-moving, and the state holds through any
    // further still ticks.
    EXPECT_TRUE(d.isNotMoving());
    for (int tick = 0; tick < 100; ++tick)
        d.slotCheckMovement(0.0f);
    EXPECT_TRUE(d.isNotMoving());
    // A missing speed ends the not-moving state.
    d.slotCheckMovement(NMEA_NA_FLOAT); // no speed is no proof of stillness
    EXPECT_FALSE(d.isNotMoving());
}

namespace {

class StoreTest : public CoreSetupFixture
{
};

} // namespace

TEST_F(StoreTest, UtcTimeComesFromTheFirstValidSourceAndSplits)
{
    SystemVariables vars(setup.get());
    UTC_Time t;
    EXPECT_EQ(UTC_Time::getTimeStample(vars), QString());
    t.hours = QStringLiteral("01");
    // With no valid source the read fails and clears fields set earlier.
    EXPECT_FALSE(t.getTimeInstance(vars));
    EXPECT_TRUE(t.hours.isEmpty());

    vars.utcTime_RMC->setValue(QStringLiteral("101500"), now());
    vars.utcTime_GGA->setValue(QStringLiteral("123519.25"), now());
    // With GGA and RMC both valid, the GGA text is used.
    EXPECT_EQ(UTC_Time::getTimeStample(vars), QStringLiteral("123519.25"));
    ASSERT_TRUE(t.getTimeInstance(vars));
    EXPECT_EQ(t.hours, QStringLiteral("12"));
    EXPECT_EQ(t.minuts, QStringLiteral("35"));
    // The text is split as two digits of hours, two of minutes, and everything after them,
    // fraction included, as seconds.
    EXPECT_EQ(t.seconds, QStringLiteral("19.25"));

    vars.utcTime_ZDA->setValue(QStringLiteral("12:00"), now()); // too short
    // ZDA outranks GGA, so a bad ZDA fails the whole read and clears the fields instead of falling
    // back.
    EXPECT_FALSE(t.getTimeInstance(vars));
    EXPECT_TRUE(t.minuts.isEmpty());
    vars.utcTime_ZDA->setValue(QStringLiteral("1a3519"), now()); // not a time
    EXPECT_FALSE(t.getTimeInstance(vars));
    EXPECT_TRUE(t.seconds.isEmpty());
    vars.utcTime_ZDA->setValidity(false);
    // Once ZDA is invalid, GGA is used again.
    EXPECT_TRUE(t.getTimeInstance(vars));
}

TEST_F(StoreTest, HeadingFollowsTheSourcePriority)
{
    SystemVariables vars(setup.get());
    // With no source valid, the gyro store is returned, not a null.
    EXPECT_EQ(Heading::getHeadingTrue(vars), vars.headingTrue_Gyro); // none valid
    EXPECT_EQ(Heading::getHeadingMagnetic(vars), vars.headingMagnetic_Gyro);

    vars.headingTrue_MagCompass_THS->setValue(10.0f, now());
    // Each newly valid source outranks the one before it, giving the order gyro, sat log, magnetic
    // compass, gyro THS, magnetic compass THS.
    EXPECT_EQ(Heading::getHeadingTrue(vars), vars.headingTrue_MagCompass_THS);
    vars.headingTrue_Gyro_THS->setValue(11.0f, now());
    EXPECT_EQ(Heading::getHeadingTrue(vars), vars.headingTrue_Gyro_THS);
    vars.headingTrue_MagCompass->setValue(12.0f, now());
    EXPECT_EQ(Heading::getHeadingTrue(vars), vars.headingTrue_MagCompass);
    vars.headingTrue_SatLog->setValue(13.0f, now());
    EXPECT_EQ(Heading::getHeadingTrue(vars), vars.headingTrue_SatLog);
    vars.headingTrue_Gyro->setValue(14.0f, now());
    EXPECT_EQ(Heading::getHeadingTrue(vars), vars.headingTrue_Gyro);

    vars.headingMagnetic_MagCompass->setValue(1.0f, now());
    // For the magnetic heading the sat log outranks the magnetic compass, and the gyro store is
    // returned when none is valid.
    EXPECT_EQ(Heading::getHeadingMagnetic(vars), vars.headingMagnetic_MagCompass);
    vars.headingMagnetic_SatLog->setValue(2.0f, now());
    EXPECT_EQ(Heading::getHeadingMagnetic(vars), vars.headingMagnetic_SatLog);
}
