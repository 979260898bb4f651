// The shallow/deep ping decision over sequences of slant depths worked out by hand.
#include "depthtrendevaluator.h"

#include <gtest/gtest.h>

namespace {

// Feeds n sentences with the same depth on both beams; false if a switch came before the end.
bool feedWithoutSwitch(depthTrendEvaluator& e, int n, float fwd, float side)
{
    // Both switch queries are asked after each sentence, so a switch in either direction ends the
    // feed early.
    for (int i = 0; i < n; ++i) {
        e.addToDepthLists(fwd, side);
        if (e.switchToLowDepthMode() || e.switchToHighDepthMode())
            return false;
    }
    return true;
}

// Returned by value, so a test that starts in LOW mode gets an evaluator that has seen no
// sentences yet.
depthTrendEvaluator inLowMode()
{
    depthTrendEvaluator e;
    e.setMode(QStringLiteral("LOW"));
    return e;
}

} // namespace

TEST(DepthTrend, ThresholdsAreTheVerticalLimitsAlongTheBeam)
{
    depthTrendEvaluator e;
    EXPECT_NEAR(e.SWITCH_TRESHOLD, 46.188f, 1e-3f);
    EXPECT_NEAR(e.SWITCH_HYSTERESIS, 5.7735f, 1e-4f);
    // A new evaluator starts in HIGH mode.
    EXPECT_EQ(e.getMode(), QStringLiteral("HIGH"));
    EXPECT_FALSE(e.switchToLowDepthMode()); // nothing requested at start
}

TEST(DepthTrend, SixtySentencesAtThirtyMetresSwitchHighToLow)
{
    depthTrendEvaluator e;
    // Fifty-nine sentences at 30 m must not switch; the sixtieth does, and after setMode("LOW")
    // neither switch is asked for any more.
    ASSERT_TRUE(feedWithoutSwitch(e, 59, 30.0f, 30.0f));
    e.addToDepthLists(30.0f, 30.0f);
    EXPECT_TRUE(e.switchToLowDepthMode());
    e.setMode(QStringLiteral("LOW"));
    EXPECT_FALSE(e.switchToLowDepthMode());
    EXPECT_FALSE(e.switchToHighDepthMode());
}

TEST(DepthTrend, DeeperSentencesCountBackDown)
{
    depthTrendEvaluator e;
    ASSERT_TRUE(feedWithoutSwitch(e, 50, 30.0f, 30.0f));
    // Each 45 m forward sentence lowers the count by one instead of adding one, so the switch
    // comes at sentence 70, not 60.
    ASSERT_TRUE(feedWithoutSwitch(e, 5, 45.0f, 30.0f));  // 50 - 5 = 45
    ASSERT_TRUE(feedWithoutSwitch(e, 14, 30.0f, 30.0f)); // 59
    e.addToDepthLists(30.0f, 30.0f);
    EXPECT_TRUE(e.switchToLowDepthMode());
}

TEST(DepthTrend, SteadyShallowingOnBothBeamsSwitchesAtOnce)
{
    depthTrendEvaluator e;
    // 40, 37, ... 25: five steps of 3 m shallower, not yet more than five.
    float d = 40.0f;
    ASSERT_TRUE(feedWithoutSwitch(e, 1, d, d));
    for (int step = 0; step < 5; ++step) {
        d -= 3.0f;
        ASSERT_TRUE(feedWithoutSwitch(e, 1, d, d));
    }
    // Six steps of 3 m in a row on both beams switch without waiting for the sixtieth sentence.
    e.addToDepthLists(d - 3.0f, d - 3.0f); // the sixth step
    EXPECT_TRUE(e.switchToLowDepthMode());
}

TEST(DepthTrend, ShallowingOnOneBeamOnlyDoesNotHurry)
{
    depthTrendEvaluator e;
    float d = 40.0f;
    // The side beam stays at 30 m, so eight steps of shallowing on the forward beam alone never
    // bring the early switch.
    ASSERT_TRUE(feedWithoutSwitch(e, 1, d, 30.0f));
    for (int step = 0; step < 8; ++step) {
        d -= 3.0f;
        ASSERT_TRUE(feedWithoutSwitch(e, 1, d, 30.0f));
    }
}

TEST(DepthTrend, FiveDeepSentencesOnOneBeamSwitchLowToHigh)
{
    depthTrendEvaluator e = inLowMode();
    // In LOW mode four sentences with one beam at 60 m only wait; the fifth switches.
    ASSERT_TRUE(feedWithoutSwitch(e, 4, 60.0f, 20.0f));
    e.addToDepthLists(60.0f, 20.0f);
    EXPECT_TRUE(e.switchToHighDepthMode());
}

TEST(DepthTrend, AShallowSentenceRestartsTheLowToHighCount)
{
    depthTrendEvaluator e = inLowMode();
    ASSERT_TRUE(feedWithoutSwitch(e, 4, 60.0f, 20.0f));
    // The shallow sentence sets the count back to zero, so four more deep ones, now on the other
    // beam, are needed before the fifth switches.
    ASSERT_TRUE(feedWithoutSwitch(e, 1, 20.0f, 20.0f));
    ASSERT_TRUE(feedWithoutSwitch(e, 4, 20.0f, 60.0f));
    e.addToDepthLists(20.0f, 60.0f);
    EXPECT_TRUE(e.switchToHighDepthMode());
}

TEST(DepthTrend, ThreeIllegalDepthsAmongTheLastTenLoseTheDepthAndSwitchAtOnce)
{
    depthTrendEvaluator e = inLowMode();
    ASSERT_TRUE(feedWithoutSwitch(e, 1, 20.0f, 20.0f));
    // 1, 2 and 1.5 m are all below the default legal minimum; two of them are not yet a lost
    // depth, the third is.
    ASSERT_TRUE(feedWithoutSwitch(e, 1, 20.0f, 1.0f)); // below the legal minimum
    ASSERT_TRUE(feedWithoutSwitch(e, 1, 20.0f, 20.0f));
    ASSERT_TRUE(feedWithoutSwitch(e, 1, 20.0f, 2.0f));
    EXPECT_FALSE(e.isDepthLost());
    e.addToDepthLists(20.0f, 1.5f);
    EXPECT_TRUE(e.isDepthLost());
    EXPECT_TRUE(e.switchToHighDepthMode());
}

TEST(DepthTrend, IllegalDepthsLeaveTheWindowAfterTenSentences)
{
    depthTrendEvaluator e;
    e.addToDepthLists(174.0f, 20.0f); // at the legal maximum: illegal
    e.addToDepthLists(180.0f, 20.0f);
    for (int i = 0; i < 8; ++i)
        e.addToDepthLists(100.0f, 100.0f);
    // This is sentence eleven, so the 174 m one has left the ten-sentence window, leaving only 180
    // and 200 as illegal.
    e.addToDepthLists(200.0f, 100.0f); // third illegal, but the first has just left
    EXPECT_FALSE(e.isDepthLost());
    e.addToDepthLists(std::numeric_limits<float>::quiet_NaN(), 100.0f); // and the second
    EXPECT_FALSE(e.isDepthLost());
    e.addToDepthLists(1.0f, 100.0f); // 200, NaN and 1 m among the last ten
    // The window now holds seven 100 m sentences plus 200, NaN and 1 m: three illegal, so the
    // depth is lost, with NaN counted as illegal.
    EXPECT_TRUE(e.isDepthLost());
}

TEST(DepthTrend, LostDepthInHighModeHoldsTheCountAtZero)
{
    depthTrendEvaluator e;
    e.setMIN_LEGAL_VALUE(5.0f);
    EXPECT_FLOAT_EQ(e.getMIN_LEGAL_VALUE(), 5.0f);
    ASSERT_TRUE(feedWithoutSwitch(e, 50, 30.0f, 30.0f));
    // With the minimum raised to 5 m, 4 m is illegal; the count reset here is why 63 sentences at
    // 30 m in all still do not switch.
    ASSERT_TRUE(feedWithoutSwitch(e, 3, 30.0f, 4.0f)); // lost: the count restarts
    ASSERT_TRUE(feedWithoutSwitch(e, 10, 30.0f, 30.0f));
    // After ten legal sentences no illegal value is left in the window.
    EXPECT_FALSE(e.isDepthLost());
}
