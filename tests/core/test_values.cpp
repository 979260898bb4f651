// Typed values: validity, time-out ticks and the three smoothing stages, with driven time.
#include "clock.h"
#include "msgdpt.h"
#include "nmeafield.h"
#include "vardouble.h"
#include "varfloat.h"
#include "varint.h"
#include "varnmeamsg.h"
#include "varstring.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr qint64 START_MS = 1'700'000'000'000;

class ValuesTest : public ::testing::Test
{
protected:
    // Fixes the clock so now() stays the same until a test moves it.
    void SetUp() override { Clock::setFixedMs(START_MS); }
    void TearDown() override { Clock::setFixedMs(-1); }
    static quint64 now() { return static_cast<quint64>(Clock::nowMs()); }
};

} // namespace

TEST_F(ValuesTest, InvalidUntilSetAndMarkerOrNonFiniteInvalidatesAtOnce)
{
    // A new value is invalid with status 0. Setting it gives status 1 and the given stamp.
    varFloat v;
    EXPECT_FALSE(v.getValidity());
    EXPECT_EQ(v.getStatus(), 0);
    v.setValue(4.5f, now());
    EXPECT_TRUE(v.getValidity());
    EXPECT_EQ(v.getStatus(), 1);
    EXPECT_EQ(v.getTimeStamp(), now());
    // The marker and NaN each invalidate at once, and the single value then reads as the marker.
    v.setValue(NMEA_NA_FLOAT, now());
    EXPECT_FALSE(v.getValidity());
    v.setValue(std::numeric_limits<float>::quiet_NaN(), now());
    EXPECT_FALSE(v.getValidity());
    EXPECT_EQ(v.getSingleValue(), NMEA_NA_FLOAT);
}

TEST_F(ValuesTest, MarkerIsNotFedToTheSmoothingStage)
{
    varFloat v;
    v.setUseAverage(true);
    v.setValue(3.0f, now());
    v.setValue(NMEA_NA_FLOAT, now());
    // The window holds only the 3.0.
    EXPECT_EQ(v.average.count(), 1);
    EXPECT_FALSE(v.getValidity());
}

TEST_F(ValuesTest, TimesOutOnTheTenthTickNotBeforeAndRefreshRestartsTheCount)
{
    varFloat v;
    v.setUseAverage(true);
    v.setValue(2.0f, now());
    // Ticks 1 to 9 keep the value valid. The tenth invalidates it and empties the window, and a
    // new setValue makes it valid again.
    for (int tick = 1; tick <= 9; ++tick) {
        v.increaseTimeCounter();
        ASSERT_TRUE(v.getValidity()) << "tick " << tick;
    }
    v.increaseTimeCounter();
    EXPECT_FALSE(v.getValidity());
    EXPECT_EQ(v.getSingleValue(), NMEA_NA_FLOAT);
    EXPECT_EQ(v.average.count(), 0); // the window went with it
    v.setValue(2.0f, now());
    EXPECT_TRUE(v.getValidity());

    varFloat refreshed;
    // A value set before each tick never reaches ten ticks, so it stays valid even after 30 ticks.
    for (int tick = 0; tick < 30; ++tick) {
        refreshed.setValue(1.0f, now());
        refreshed.increaseTimeCounter();
    }
    EXPECT_TRUE(refreshed.getValidity());
}

TEST_F(ValuesTest, WindowAnswersFromTheFirstSampleAndMinCountGrowsToTheWindowLength)
{
    varFloat v;
    v.setUseAverage(true);
    v.setAveragingPeriodS(10);
    // Two samples a second: 1, 2, ... 11 at 0, 0.5 ... 5 s.
    for (int i = 1; i <= 11; ++i) {
        v.setValue(static_cast<float>(i), now());
        if (i == 1) {
            EXPECT_TRUE(v.getValidity());
            EXPECT_FLOAT_EQ(v.getValue(), 1.0f);
        }
        // minCount stays 1 while the window fills, then becomes 10 from the eleventh sample.
        EXPECT_EQ(v.average.minCount, i <= 10 ? 1 : 10) << "sample " << i;
        Clock::advanceMs(500);
    }
    // The mean of 1 to 11 is 66 / 11 = 6.
    EXPECT_FLOAT_EQ(v.getValue(), 6.0f);
    EXPECT_FLOAT_EQ(v.getMinValue(), 1.0f);
    EXPECT_FLOAT_EQ(v.getMaxValue(), 11.0f);
    EXPECT_FLOAT_EQ(v.getLastValue(), 11.0f);

    // At 14 s the samples of 0 to 4 s have aged out; the two left and the new one are fewer
    // than ten, so the mean is withheld.
    Clock::setFixedMs(START_MS + 14000);
    v.setValue(20.0f, now());
    EXPECT_EQ(v.average.count(), 3);
    EXPECT_EQ(v.average.minCount, 10);
    EXPECT_FALSE(v.getValidity());
    EXPECT_EQ(v.getValue(), NMEA_NA_FLOAT);

    // A new period starts again from one sample.
    v.setAveragingPeriodS(10);
    EXPECT_EQ(v.average.minCount, 1);
    EXPECT_TRUE(v.getValidity());
    EXPECT_FLOAT_EQ(v.getValue(), (10.0f + 11.0f + 20.0f) / 3.0f);
}

TEST_F(ValuesTest, WindowEmptiesWhenReadAfterItsNewestSampleAged)
{
    varFloat v;
    v.setUseAverage(true);
    // With no period set, the sample is still read 9999 ms later but is gone at 10000 ms, taking
    // min and max with it.
    v.setValue(5.0f, now());
    Clock::advanceMs(9999);
    EXPECT_FLOAT_EQ(v.getValue(), 5.0f);
    Clock::advanceMs(1);
    EXPECT_EQ(v.getValue(), NMEA_NA_FLOAT);
    EXPECT_EQ(v.average.count(), 0);
    EXPECT_EQ(v.getMinValue(), NMEA_NA_FLOAT);
}

TEST_F(ValuesTest, AveragingPeriodAccessors)
{
    varFloat v;
    // The period reads 0 while averaging is off, even with a default set. Resetting returns to the
    // default.
    v.setDefaultAveragingPeriodS(25);
    EXPECT_EQ(v.getAveragingPeriodS(), 0); // averaging off
    v.setUseAverage(true);
    EXPECT_EQ(v.getAveragingPeriodS(), 25);
    v.setAveragingPeriodS(3);
    EXPECT_EQ(v.getAveragingPeriodS(), 3);
    v.resetAveragingPeriodS();
    EXPECT_EQ(v.getAveragingPeriodS(), 25);
    EXPECT_EQ(v.getDefaultAveragingPeriodS(), 25);
}

TEST_F(ValuesTest, SlewModeAnswersTheSlewStageAndTimesOutLikeTheOthers)
{
    varFloat v;
    v.setUseAverage(true);
    v.setOutputFrom(MOVING_AVERAGE_WITH_SLEW_LIMIT);
    EXPECT_FALSE(v.getValidity()); // never measured
    // Samples 0, 10, 10 give 1.25 / 3 rather than the plain mean 20 / 3, while the single value
    // stays at the raw 10.
    v.setValue(0.0f, now());
    v.setValue(10.0f, now());
    v.setValue(10.0f, now());
    EXPECT_FLOAT_EQ(v.getValue(), 1.25f / 3.0f);
    EXPECT_FLOAT_EQ(v.getSingleValue(), 10.0f);
    for (int tick = 0; tick < 10; ++tick)
        v.increaseTimeCounter();
    EXPECT_FALSE(v.getValidity());
}

TEST_F(ValuesTest, ExponentialModeAnswersTheFilter)
{
    varFloat v;
    v.setUseAverage(true);
    v.setOutputFrom(EXPONENTIAL_FILTER);
    // 10.1 is a twentieth of the way from 10 toward 12.
    v.setValue(10.0f, now());
    v.setValue(12.0f, now());
    EXPECT_FLOAT_EQ(v.getValue(), 10.1f);
    EXPECT_TRUE(v.getValidity());
    v.setValidity(false);
    EXPECT_FALSE(v.getValidity());
}

TEST_F(ValuesTest, AngularWindowAveragesAroundTheCircle)
{
    varFloat v;
    v.setUseAverage(true);
    // 359 and 3 average to 1, not 181. clearAverage empties the window before the second pair,
    // which gives 352.
    v.setAngular(360.0f);
    v.setValue(359.0f, now());
    v.setValue(3.0f, now());
    EXPECT_FLOAT_EQ(v.getValue(), 1.0f);
    v.clearAverage();
    v.setValue(350.0f, now());
    v.setValue(354.0f, now());
    EXPECT_FLOAT_EQ(v.getValue(), 352.0f);
}

TEST_F(ValuesTest, IntDoubleAndStringValidity)
{
    varInt i;
    // varInt accepts even the int marker as a value, and invalidating it does not change the
    // stored number.
    i.setValue(NMEA_NA_INT, now());
    EXPECT_TRUE(i.getValidity()); // any stored number counts
    i.setValidity(false);
    EXPECT_EQ(i.getValue(), NMEA_NA_INT);

    // varDouble rejects the float marker cast to double, and after ten ticks it reads as that
    // marker.
    varDouble d;
    d.setValue(static_cast<double>(NMEA_NA_FLOAT), now());
    EXPECT_FALSE(d.getValidity());
    d.setValue(12.25, now());
    EXPECT_TRUE(d.getValidity());
    for (int tick = 0; tick < 10; ++tick)
        d.increaseTimeCounter();
    EXPECT_FALSE(d.getValidity());
    EXPECT_EQ(d.getValue(), static_cast<double>(NMEA_NA_FLOAT));

    // varString keeps its text after the time-out; only its validity goes.
    varString s;
    EXPECT_EQ(s.getValue(), QString());
    s.setValue(QStringLiteral("123519"), now());
    EXPECT_TRUE(s.getValidity());
    for (int tick = 0; tick < 10; ++tick)
        s.increaseTimeCounter();
    EXPECT_FALSE(s.getValidity());
    EXPECT_EQ(s.getValue(), QStringLiteral("123519"));
}

TEST_F(ValuesTest, SentenceValueKeepsItsOwnCopy)
{
    varNmeaMsg m;
    {
        // The value keeps its own copy, which survives the local sentence going out of scope.
        MsgDPT dpt(12.5f, 0.5f, 150.0f);
        m.setNmeaMessage(&dpt, now());
    } // the caller's sentence is gone
    ASSERT_NE(m.getNmeaMessage(), nullptr);
    EXPECT_TRUE(m.getValidity());
    EXPECT_EQ(m.getNmeaMessage()->messageType(), QStringLiteral("DPT"));
    // Handing back its own copy is safe.
    m.setNmeaMessage(m.getNmeaMessage(), now());
    ASSERT_NE(m.getNmeaMessage(), nullptr);
    // The time-out keeps the message but marks it invalid. Passing null clears both the message
    // and its validity.
    for (int tick = 0; tick < 10; ++tick)
        m.increaseTimeCounter();
    EXPECT_FALSE(m.getValidity());
    EXPECT_NE(m.getNmeaMessage(), nullptr); // kept for reference, just not valid
    m.setNmeaMessage(nullptr, now());
    EXPECT_EQ(m.getNmeaMessage(), nullptr);
    EXPECT_FALSE(m.getValidity());
}
