// The smoothing and bottom-check stages against sequences worked out by hand.
#include "bottomlostcheck.h"
#include "exponentialfilter.h"
#include "movingaveragewithslewratelimit.h"
#include "timetoalphatable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

// With the default coefficient of 0.05, each accepted input moves the output a twentieth of the
// way toward it.
TEST(ExponentialFilter, FirstInputIsTheOutputAndLaterOnesAreBlended)
{
    ExponentialFilter f;
    f.addValue(10.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 10.0f);
    f.addValue(12.0f); // 0.05 * 12 + 0.95 * 10
    EXPECT_FLOAT_EQ(f.getValue(), 10.1f);
    f.addValue(12.0f); // 0.05 * 12 + 0.95 * 10.1
    EXPECT_FLOAT_EQ(f.getValue(), 10.195f);
    EXPECT_TRUE(f.getValidity());
}

// 10 to 20 exceeds the default allowed difference, so the output stays at 10; the twenty-first
// such input replaces the output outright instead of being blended.
TEST(ExponentialFilter, JumpIsRejectedTwentyTimesAndTakenAtTheTwentyFirst)
{
    ExponentialFilter f;
    f.addValue(10.0f);
    for (int i = 1; i <= 20; ++i) {
        f.addValue(20.0f);
        ASSERT_FLOAT_EQ(f.getValue(), 10.0f) << "rejected input " << i;
    }
    f.addValue(20.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 20.0f);
    // From the new level the filter blends again.
    f.addValue(22.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 20.1f);
}

TEST(ExponentialFilter, AnAcceptedInputBetweenJumpsStartsTheCountAgain)
{
    ExponentialFilter f;
    f.addValue(10.0f);
    for (int i = 0; i < 20; ++i)
        f.addValue(20.0f);
    // A single accepted input resets the rejection count, so the next twenty jumps are rejected
    // again and only the twenty-first after it is taken.
    f.addValue(10.0f); // within the allowed difference: clears the count
    for (int i = 0; i < 20; ++i)
        f.addValue(20.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 10.0f);
    f.addValue(20.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 20.0f);
}

TEST(ExponentialFilter, DifferenceEqualToTheLimitIsRejected)
{
    ExponentialFilter f;
    f.setResetCountLimit(10);
    f.setAllowedDifference(5.0f);
    f.addValue(1.0f);
    // A difference of exactly 5 counts as a jump; 5.9 differs by 4.9 and is blended.
    f.addValue(6.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 1.0f);
    f.addValue(5.9f);
    EXPECT_FLOAT_EQ(f.getValue(), 0.05f * 5.9f + 0.95f * 1.0f);
}

TEST(ExponentialFilter, NonFiniteInputsAndBadCoefficientsChangeNothing)
{
    ExponentialFilter f;
    f.addValue(3.0f);
    f.addValue(std::numeric_limits<float>::quiet_NaN());
    f.addValue(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(f.getValue(), 3.0f);
    // Both out-of-range coefficients are ignored, leaving the default 0.05, and resetAlpha
    // restores that default after a valid change.
    f.setAlpha(1.5f);
    f.setAlpha(-0.1f);
    EXPECT_FLOAT_EQ(f.getAlpha(), 0.05f);
    f.setAlpha(0.5f);
    f.resetAlpha();
    EXPECT_FLOAT_EQ(f.getAlpha(), 0.05f);
}

TEST(SlewRateLimit, EachSampleIsTheCurrentMeanPlusOneStep)
{
    MovingAverageWithSlewRateLimit f;
    // The first input is stored as it is; each later one stores the current mean plus a 0.5 step
    // toward the input, and the output is the mean of the stored samples.
    f.addValue(0.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 0.0f); // samples 0
    f.addValue(10.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 0.25f); // 0, 0.5
    f.addValue(10.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 1.25f / 3.0f); // 0, 0.5, 0.75
    f.addValue(10.0f);
    // 0, 0.5, 0.75, 0.41667 + 0.5
    EXPECT_FLOAT_EQ(f.getValue(), (1.25f + 1.25f / 3.0f + 0.5f) / 4.0f);
}

TEST(SlewRateLimit, StepIsTheFullLimitWhateverTheDistanceAndNoneWhenEqual)
{
    MovingAverageWithSlewRateLimit f;
    f.setAveragingCount(1);
    f.addValue(5.0f);
    // The distance is only 0.1, yet the new sample is 5 + 0.5; from a mean of 5.5 an input of 0
    // gives 5.0, and an input equal to the mean adds no step.
    f.addValue(5.1f);
    EXPECT_FLOAT_EQ(f.getValue(), 5.5f);
    f.addValue(0.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 5.0f);
    f.addValue(5.0f);
    EXPECT_FLOAT_EQ(f.getValue(), 5.0f);
}

TEST(SlewRateLimit, WindowKeepsTheLastCountSamples)
{
    MovingAverageWithSlewRateLimit f;
    f.setAveragingCount(2);
    f.addValue(0.0f); // 0
    f.addValue(9.0f); // 0, 0.5 -> 0.25
    // The window holds two samples, so the first 0 drops out: (0.5 + 0.75) / 2 = 0.625.
    f.addValue(9.0f); // 0.5, 0.75 -> 0.625
    EXPECT_FLOAT_EQ(f.getValue(), 0.625f);
}

TEST(SlewRateLimit, ShorterWindowDropsTheSurplusAndCountNeverFallsBelowOne)
{
    MovingAverageWithSlewRateLimit f;
    for (int i = 0; i < 5; ++i)
        f.addValue(static_cast<float>(i) * 10.0f);
    // Shrinking the window keeps only the newest sample, and a count of 0 is raised to 1; the
    // default restored afterwards is 15.
    f.setAveragingCount(0);
    EXPECT_EQ(f.getAveragingCount(), 1);
    // Only the newest sample is left: 0, 0.5, 0.75, 0.9167, 1.0333 -> last.
    const float last = f.getValue();
    f.addValue(100.0f);
    EXPECT_FLOAT_EQ(f.getValue(), last + 0.5f);
    f.resetAveragingCount();
    EXPECT_EQ(f.getAveragingCount(), 15);
}

TEST(BottomLostCheck, LostOnlyOnceTheWindowHasFilled)
{
    BottomLostCheck c;
    c.setMaxLenght(10);
    for (int i = 0; i < 8; ++i)
        c.addSample(50.0f, 50.0f);
    c.addSample(180.0f, 50.0f);
    c.addSample(50.0f, 174.0f);
    // 180 and 174 are both counted as not good, leaving 8 of 10.
    EXPECT_EQ(c.getOkCount(), 8);
    EXPECT_FALSE(c.isBottomLost()); // ten samples: not judged yet
    c.addSample(50.0f, 50.0f);      // the eleventh: oldest good one leaves, 8 of 10 good
    // On the eleventh sample the oldest 50 leaves, the window holds 8 good of 10, and only now is
    // the bottom reported lost.
    EXPECT_TRUE(c.isBottomLost());
    EXPECT_FALSE(c.isBottomValid());
}

TEST(BottomLostCheck, NineGoodThenTwoDeepLoseTheBottomAtTheEleventh)
{
    BottomLostCheck c;
    c.setMaxLenght(10);
    for (int i = 0; i < 9; ++i)
        c.addSample(50.0f, 50.0f);
    c.addSample(200.0f, 200.0f);
    EXPECT_FALSE(c.isBottomLost());
    c.addSample(200.0f, 200.0f);
    // 9 good and 1 deep in a window of 10 is not lost; after the eleventh the window holds 8 good
    // and 2 deep, which is.
    EXPECT_TRUE(c.isBottomLost());
    // One deep sample in the window is tolerated.
    for (int i = 0; i < 9; ++i)
        c.addSample(50.0f, 50.0f);
    // The window now holds the second 200 and nine good samples: one deep sample is tolerated.
    EXPECT_FALSE(c.isBottomLost());
}

TEST(BottomLostCheck, ShallowIsJudgedOnTheLastSampleAlone)
{
    BottomLostCheck c;
    c.addSample(2.6f, 30.0f);
    // 2.6 m on one beam is enough to be too shallow; 2.61 m on both beams is not.
    EXPECT_TRUE(c.isTooShallow());
    EXPECT_FALSE(c.isBottomValid());
    c.addSample(2.61f, 2.61f);
    EXPECT_FALSE(c.isTooShallow());
    EXPECT_TRUE(c.isBottomValid());
}

TEST(BottomLostCheck, UnsetOrNonPositiveWindowIsSafe)
{
    BottomLostCheck c;
    EXPECT_EQ(c.getMaxLenght(), 10); // not set by an owner yet
    // Non-positive values for the window and the allowed count are both raised to 1.
    c.setMaxLenght(0);
    EXPECT_EQ(c.getMaxLenght(), 1);
    c.setAllowedNockCount(0);
    EXPECT_EQ(c.getAllowedNockCount(), 1);
    c.addSample(50.0f, 50.0f);
    c.addSample(std::numeric_limits<float>::quiet_NaN(), 50.0f); // no bottom in a NaN
    // A NaN holds no bottom; one good sample afterwards clears the loss and leaves an ok count of
    // 1.
    EXPECT_TRUE(c.isBottomLost());
    c.addSample(50.0f, 50.0f);
    EXPECT_FALSE(c.isBottomLost());
    EXPECT_EQ(c.getOkCount(), 1);
}

TEST(TimeToAlphaTable, EdgesAndEntries)
{
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(1), 0.895f);
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(10), 0.115f);
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(16), 0.0476f);
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(60), 0.0045f);
    // Times outside the table, such as 61 or -1, give the same value as the entry for 16.
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(61), 0.0476f);
    EXPECT_FLOAT_EQ(TimeToAlphaTable::getAlpha(-1), 0.0476f);
}
