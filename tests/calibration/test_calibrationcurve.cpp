// The calibration curve on its own: the mapping rules, the equal-point rule, the adjustment
// of default points, and finite answers for every point set, however degenerate.
#include "calibrationcurve.h"
#include "rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using Point = CalibrationCurve::Point;
using Points = std::array<Point, CalibrationCurve::Points>;

// Real speed, measured STW, measured SOG, SOG valid.
Points points(std::initializer_list<Point> list)
{
    Points p{};
    int i = 0;
    for (const Point& point : list)
        p[i++] = point;
    return p;
}

// The default points of a 22 kn vessel: real = measured at the middle of each zone.
const Points Defaults22 = points({{2.2f, 2.2f, 2.2f, true},
                                  {6.6f, 6.6f, 6.6f, true},
                                  {11.0f, 11.0f, 11.0f, true},
                                  {15.4f, 15.4f, 15.4f, true},
                                  {19.8f, 19.8f, 19.8f, true}});

// The sensor reads 10 % low in the lower zones and 20 % low in the upper ones.
const Points Measured = points({{2.0f, 1.8f, 1.9f, true},
                                {6.0f, 5.4f, 5.7f, true},
                                {10.0f, 9.0f, 9.5f, true},
                                {15.0f, 12.0f, 13.0f, true},
                                {20.0f, 16.0f, 17.0f, true}});

TEST(CalibrationCurve, DefaultPointsGiveTheMeasuredSpeedBackAtEverySpeed)
{
    const CalibrationCurve curve(Defaults22);
    for (float m = -5.0f; m <= 40.0f; m += 0.37f) {
        EXPECT_NEAR(curve.calibratedStw(m), m, 1e-4f) << m;
        EXPECT_NEAR(curve.calibratedSog(m), m, 1e-4f) << m;
        EXPECT_NEAR(curve.measuredStw(m), m, 1e-4f) << m;
    }
}

struct MapRow
{
    const char* name;
    float measured;
    float expectedStw;
};

class CalibrationCurveRows : public ::testing::TestWithParam<MapRow>
{
};

TEST_P(CalibrationCurveRows, MapsMeasuredStwToRealSpeed)
{
    const CalibrationCurve curve(Measured);
    EXPECT_NEAR(curve.calibratedStw(GetParam().measured), GetParam().expectedStw, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CalibrationCurveRows,
    ::testing::Values(
        // Below the first point: scaled by the first point's ratio 2.0 / 1.8.
        MapRow{"below_first_point_scaled_by_its_ratio", 0.9f, 1.0f}, MapRow{"zero_stays_zero", 0.0f, 0.0f},
        MapRow{"on_the_first_point", 1.8f, 2.0f},
        // Halfway between 5.4 and 9.0 is halfway between 6 and 10.
        MapRow{"halfway_inside_a_segment", 7.2f, 8.0f}, MapRow{"on_an_inner_point", 12.0f, 15.0f},
        MapRow{"on_the_last_point", 16.0f, 20.0f},
        // Above the last point the last segment (12 -> 15, 16 -> 20) goes on: not clamped.
        MapRow{"above_the_last_point_extrapolated", 20.0f, 25.0f},
        MapRow{"far_above_extrapolated", 24.0f, 30.0f}),
    rowName<MapRow>);

TEST(CalibrationCurve, InverseMappingExchangesRealAndMeasured)
{
    const CalibrationCurve curve(Measured);
    for (float real = 0.5f; real < 30.0f; real += 0.5f)
        EXPECT_NEAR(curve.calibratedStw(curve.measuredStw(real)), real, 1e-3f) << real;
    EXPECT_NEAR(curve.measuredStw(8.0f), 7.2f, 1e-4f);
    EXPECT_NEAR(curve.measuredSog(25.0f), 21.0f, 1e-4f);
}

TEST(CalibrationCurve, AMeasuredValueEqualToAPointIsNotCountedAsBelowIt)
{
    // Zones 1 and 2 were both measured at 6: the value 6 takes the segment from zone 0 to
    // zone 1 and ends on zone 1's real speed, not zone 2's.
    const CalibrationCurve curve(points({{2.0f, 2.0f, 2.0f, true},
                                         {5.0f, 6.0f, 6.0f, true},
                                         {9.0f, 6.0f, 6.0f, true},
                                         {14.0f, 14.0f, 14.0f, true},
                                         {20.0f, 20.0f, 20.0f, true}}));
    EXPECT_FLOAT_EQ(curve.calibratedStw(6.0f), 5.0f);
    // Just above it the segment from zone 2 on applies.
    EXPECT_NEAR(curve.calibratedStw(6.0f + 8e-4f), 9.0f + 5e-4f, 1e-3f);
    EXPECT_FLOAT_EQ(curve.calibratedStw(2.0f), 2.0f);
}

TEST(CalibrationCurve, SogUsesOnlyPointsWithValidSog)
{
    // Zone 2's SOG is unusable: the segment runs from zone 1 to zone 3.
    const CalibrationCurve curve(points({{2.0f, 2.0f, 2.0f, true},
                                         {6.0f, 6.0f, 6.0f, true},
                                         {10.0f, 10.0f, 0.5f, false},
                                         {14.0f, 14.0f, 10.0f, true},
                                         {20.0f, 20.0f, 16.0f, true}}));
    // 8 lies halfway between 6 and 10 measured: halfway between 6 and 14 real.
    EXPECT_FLOAT_EQ(curve.calibratedSog(8.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.calibratedStw(8.0f), 8.0f);
    // Above the last valid point: zones 3 and 4 extrapolated.
    EXPECT_FLOAT_EQ(curve.calibratedSog(22.0f), 26.0f);
}

TEST(CalibrationCurve, SogWithoutValidPointsIsTheMeasuredValue)
{
    Points p = Measured;
    for (Point& point : p)
        point.sogValid = false;
    const CalibrationCurve curve(p);
    EXPECT_FLOAT_EQ(curve.calibratedSog(7.5f), 7.5f);
}

struct DegenerateRow
{
    const char* name;
    Points points;
    float measured;
    float expected;
};

class DegenerateCurves : public ::testing::TestWithParam<DegenerateRow>
{
};

TEST_P(DegenerateCurves, GiveTheChosenFiniteValue)
{
    const CalibrationCurve curve(GetParam().points);
    EXPECT_NEAR(curve.calibratedStw(GetParam().measured), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DegenerateCurves,
    ::testing::Values(
        // The last two points share a measured value: extrapolation reaches back to zone 2
        // (slope (18 - 10) / (12 - 10) = 4 from the last point).
        DegenerateRow{"equal_last_two_extrapolate_from_the_last_distinct_point",
                      points({{2, 2, 2, true},
                              {6, 6, 6, true},
                              {10, 10, 10, true},
                              {14, 12, 12, true},
                              {18, 12, 12, true}}),
                      14.0f, 26.0f},
        // Every point measured the same: above them, the last point's ratio.
        DegenerateRow{
            "all_equal_scale_by_the_last_point",
            points({{1, 5, 5, true}, {2, 5, 5, true}, {3, 5, 5, true}, {4, 5, 5, true}, {6, 5, 5, true}}),
            10.0f, 12.0f},
        // Below them, the first point's ratio.
        DegenerateRow{
            "all_equal_below_scale_by_the_first_point",
            points({{1, 5, 5, true}, {2, 5, 5, true}, {3, 5, 5, true}, {4, 5, 5, true}, {6, 5, 5, true}}),
            2.5f, 0.5f},
        // A first point measured at 0 has no ratio: the curve keeps the distance to it.
        DegenerateRow{
            "first_point_measured_at_zero",
            points({{1, 0, 0, true}, {2, 1, 1, true}, {3, 2, 2, true}, {4, 3, 3, true}, {5, 4, 4, true}}),
            -2.0f, -1.0f},
        // Every point at 0: above them the distance to the last one.
        DegenerateRow{
            "all_points_at_zero",
            points({{0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, true}}),
            3.0f, 3.0f},
        // Unsorted: counting stops at the first point not below the value (zone 1, 8 -> 10),
        // so 4 lies between zone 0 and zone 1.
        DegenerateRow{
            "unsorted_counting_stops_at_the_first_point_not_below",
            points(
                {{2, 2, 2, true}, {10, 8, 8, true}, {6, 6, 6, true}, {14, 14, 14, true}, {20, 20, 20, true}}),
            5.0f, 6.0f}),
    rowName<DegenerateRow>);

TEST(CalibrationCurve, InputThatIsNotANumberGivesTheNoValueMarker)
{
    const CalibrationCurve curve(Measured);
    EXPECT_EQ(curve.calibratedStw(std::numeric_limits<float>::quiet_NaN()), CalibrationCurve::NoValue);
    EXPECT_EQ(curve.calibratedSog(std::numeric_limits<float>::infinity()), CalibrationCurve::NoValue);
    EXPECT_EQ(curve.measuredStw(-std::numeric_limits<float>::infinity()), CalibrationCurve::NoValue);
    // A result beyond the float range is no value either, not an infinity.
    EXPECT_EQ(curve.calibratedStw(3.0e38f), CalibrationCurve::NoValue);
}

TEST(CalibrationCurve, DefaultPointsFollowTheCalibratedZonesAroundThem)
{
    // Zone 2 (10 kn real, 9 measured) and zone 4 (20 -> 16) are calibrated.
    const std::array<int, 5> sources{0, 0, 1, 0, 2};
    const Points adjusted = CalibrationCurve::adjustDefaults(Defaults22, Measured, sources);
    // Zones 0 and 1 lie below zone 2 only: the line through the origin and (10, 9).
    EXPECT_NEAR(adjusted[0].measuredStw, 2.2f * 0.9f, 1e-5f);
    EXPECT_NEAR(adjusted[1].measuredStw, 6.6f * 0.9f, 1e-5f);
    EXPECT_NEAR(adjusted[1].measuredSog, 6.6f * 0.95f, 1e-5f);
    // Zone 3 lies between them: the line through (10, 9) and (20, 16).
    EXPECT_NEAR(adjusted[3].measuredStw, 9.0f + 0.7f * 5.4f, 1e-5f);
    EXPECT_FLOAT_EQ(adjusted[3].realSpeed, 15.4f);
    // The calibrated zones keep their default entries.
    EXPECT_FLOAT_EQ(adjusted[2].measuredStw, 11.0f);

    // Only zones 0 and 1 calibrated: the zones above follow the line through both.
    const Points above = CalibrationCurve::adjustDefaults(Defaults22, Measured, {1, 1, 0, 0, 0});
    EXPECT_NEAR(above[4].measuredStw, 1.8f + (19.8f - 2.0f) * 0.9f, 1e-4f);
    // A point without valid SOG lends its STW to the SOG line.
    Points noSog = Measured;
    noSog[0].sogValid = false;
    const Points lent = CalibrationCurve::adjustDefaults(Defaults22, noSog, {1, 0, 0, 0, 0});
    EXPECT_NEAR(lent[1].measuredSog, 6.6f * 0.9f, 1e-5f);
}

TEST(CalibrationCurve, ALineWithoutRealSpeedWidthLeavesTheDefaultPoint)
{
    // The only calibrated zone has a real speed of 0: no line through it and the origin.
    Points zero = Measured;
    zero[2] = {0.0f, 3.0f, 3.0f, true};
    const Points adjusted = CalibrationCurve::adjustDefaults(Defaults22, zero, {0, 0, 1, 0, 0});
    for (int zone = 0; zone < 5; ++zone)
        EXPECT_FLOAT_EQ(adjusted[zone].measuredStw, Defaults22[zone].measuredStw) << zone;
}

// Random point sets, many of them degenerate on purpose: values drawn from a small set so
// that equal, zero and unsorted points are common, plus wide random values, one calibrated
// zone or none, and invalid SOG. Every mapping of every set must be finite.
TEST(CalibrationCurve, NoPointSetGivesANonFiniteSpeed)
{
    std::mt19937 random(20261213u);
    const float common[] = {0.0f, 0.0f, 1.0f, 5.0f, 5.0f, 10.0f, -3.0f, 1e-30f, 60.0f, 1e6f};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(common)) - 1);
    std::uniform_real_distribution<float> wide(-50.0f, 100.0f);
    std::uniform_int_distribution<int> coin(0, 3);
    std::uniform_int_distribution<int> source(0, 3);
    const auto value = [&] { return coin(random) == 0 ? wide(random) : common[pick(random)]; };
    const float probes[] = {-1e6f,  -10.0f, -1e-30f, 0.0f,  1e-30f, 0.5f,  1.0f,  4.999f, 5.0f,
                            5.001f, 9.99f,  10.0f,   22.0f, 59.9f,  60.0f, 99.0f, 1e6f,   3.0e38f};

    constexpr int Sets = 5000;
    for (int n = 0; n < Sets; ++n) {
        Points calibrated{};
        for (Point& p : calibrated)
            p = {value(), value(), value(), coin(random) != 0};
        std::array<int, 5> sources{};
        const int shape = n % 4;
        for (int zone = 0; zone < 5; ++zone)
            sources[zone] = shape == 0 ? 0 : source(random);
        if (shape == 1) {
            // One calibrated zone.
            sources.fill(0);
            sources[n % 5] = 1 + n % 3;
        }
        const Points defaults = CalibrationCurve::adjustDefaults(Defaults22, calibrated, sources);
        Points inUse{};
        for (int zone = 0; zone < 5; ++zone) {
            ASSERT_TRUE(std::isfinite(defaults[zone].measuredStw)) << "set " << n;
            ASSERT_TRUE(std::isfinite(defaults[zone].measuredSog)) << "set " << n;
            inUse[zone] = sources[zone] == 0 ? defaults[zone] : calibrated[zone];
        }
        const CalibrationCurve curve(inUse);
        const auto check = [&](float v) {
            ASSERT_TRUE(std::isfinite(curve.calibratedStw(v))) << "set " << n << " at " << v;
            ASSERT_TRUE(std::isfinite(curve.calibratedSog(v))) << "set " << n << " at " << v;
            ASSERT_TRUE(std::isfinite(curve.measuredStw(v))) << "set " << n << " at " << v;
            ASSERT_TRUE(std::isfinite(curve.measuredSog(v))) << "set " << n << " at " << v;
        };
        for (float v : probes)
            check(v);
        for (const Point& p : inUse) {
            check(p.measuredStw);
            check(p.measuredSog);
            check(p.realSpeed);
        }
    }
}

} // namespace
