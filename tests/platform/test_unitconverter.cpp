// Unit conversion, integer scaling, roll and pitch, and the build stamp.
#include "compiledateandtime.h"
#include "rollpitchconvert.h"
#include "unitconverter.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

// Each pair is checked both ways at zero, fractional, negative and larger values, and a few fixed
// factors are checked directly, for example 1 m/s as about 1.9438 kn and 1 kn as 1.852 km/h.
TEST(UnitConverter, SpeedConversions)
{
    EXPECT_NEAR(UnitConverter::mpsToKn(1.0f), 1.9438f, 0.00005f);
    for (float x : {0.0f, 0.5f, 12.3f, -4.0f, 30.0f}) {
        EXPECT_NEAR(UnitConverter::knToMps(UnitConverter::mpsToKn(x)), x, 1e-5f);
        EXPECT_NEAR(UnitConverter::kmhToKn(UnitConverter::knToKmh(x)), x, 1e-5f);
        EXPECT_NEAR(UnitConverter::miphToKn(UnitConverter::knToMiph(x)), x, 1e-5f);
        EXPECT_NEAR(UnitConverter::miphToKmh(UnitConverter::kmhToMiph(x)), x, 1e-4f);
    }
    EXPECT_NEAR(UnitConverter::knToKmh(1.0f), 1.852f, 1e-5f);
    EXPECT_NEAR(UnitConverter::mToFt(0.3048f), 1.0f, 1e-6f);
    EXPECT_NEAR(UnitConverter::ftmToM(1.0f), 1.8288f, 1e-6f);
    EXPECT_NEAR(UnitConverter::ftToFtm(6.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(UnitConverter::radToDeg(UnitConverter::degToRad(270.0f)), 270.0f, 1e-3f);
}

// The default speed unit is kn and the default length unit is m. A name the converter does not
// know, such as "anything", leaves the value as it is, the same as "kn".
TEST(UnitConverter, UnitNamesAndSetupUnits)
{
    EXPECT_NEAR(UnitConverter::speedToDefault(1.0f, QStringLiteral("mps")), 1.9438f, 0.0001f);
    EXPECT_FLOAT_EQ(UnitConverter::speedToDefault(7.0f, QStringLiteral("kn")), 7.0f);
    EXPECT_FLOAT_EQ(UnitConverter::speedToDefault(7.0f, QStringLiteral("anything")), 7.0f);
    EXPECT_NEAR(UnitConverter::speedFromDefault(1.0f, QStringLiteral("kmh")), 1.852f, 1e-5f);
    EXPECT_NEAR(UnitConverter::lengthFromDefault(1.0f, QStringLiteral("ft")), 3.28084f, 1e-4f);
    EXPECT_FLOAT_EQ(UnitConverter::lengthToDefault(2.0f, QStringLiteral("m")), 2.0f);

    // "GetItFromSetup" uses the units given to setDisplayUnits. With "mps" set, 1.9438445 kn reads
    // back as 1 m/s, and with "ftm" set, 1 ftm becomes 1.8288 m.
    UnitConverter::setDisplayUnits(QStringLiteral("mps"), QStringLiteral("ftm"));
    EXPECT_NEAR(UnitConverter::speedFromDefault(1.9438445f, QStringLiteral("GetItFromSetup")), 1.0f, 1e-5f);
    EXPECT_NEAR(UnitConverter::lengthToDefault(1.0f, QStringLiteral("GetItFromSetup")), 1.8288f, 1e-5f);
    // The display units are shared state, so they are put back to "kn" and "m" for the tests that
    // follow.
    UnitConverter::setDisplayUnits(QStringLiteral("kn"), QStringLiteral("m"));
}

TEST(UnitConverter, IntegerScalingKeepsTheMarkers)
{
    // Rounded to the nearest integer, halves away from zero: 12.349 kn is sent as 1235
    // hundredths, not cut to 1234.
    EXPECT_EQ(UnitConverter::floatToInt(12.349f, 100.0f), 1235);
    EXPECT_EQ(UnitConverter::floatToInt(0.7f, 10.0f), 7);
    // 0.05 times 10 is 0.5, which rounds away from zero to 1. The negative case gives -1 in the
    // same way.
    EXPECT_EQ(UnitConverter::floatToInt(0.05f, 10.0f), 1);
    EXPECT_EQ(UnitConverter::floatToInt(-0.05f, 10.0f), -1);
    EXPECT_EQ(UnitConverter::floatToInt(-0.5f, 10.0f), -5);
    // FLT_MAX and INT_MAX map to each other in both directions, so the missing-value marker
    // survives the conversion.
    EXPECT_EQ(UnitConverter::floatToInt(FLT_MAX, 10.0f), INT_MAX);
    EXPECT_EQ(UnitConverter::intToFloat(INT_MAX, 10.0f), FLT_MAX);
    EXPECT_FLOAT_EQ(UnitConverter::intToFloat(-25, 10.0f), -2.5f);
    // The variants ending in 3 use a fixed scale of 1000: 1.5 becomes 1500, and 1500 becomes 1.5.
    EXPECT_EQ(UnitConverter::floatToInt3(1.5f), 1500);
    EXPECT_FLOAT_EQ(UnitConverter::intToFloat3(1500), 1.5f);
    // Huge values saturate below the marker: a real value never reads back as missing.
    EXPECT_EQ(UnitConverter::floatToInt(1e30f, 1.0f), INT_MAX - 1);
    // Negative overflow goes to INT_MIN. NaN maps to the INT_MAX marker, so a value that is not a
    // number reads back as missing.
    EXPECT_EQ(UnitConverter::floatToInt(-1e30f, 1.0f), INT_MIN);
    EXPECT_EQ(UnitConverter::floatToInt(std::nanf(""), 1.0f), INT_MAX);
}

// A setting that arrived as an integer goes back out as the same integer.
TEST(UnitConverter, IntegersSurviveTheRoundTripThroughFloat)
{
    // For each scale, every integer from -100000 to 100000 goes to float and back. Mismatches are
    // counted, and the first one is kept for the failure message.
    for (const float scale : {10.0f, 100.0f, 1000.0f, 10000.0f}) {
        int mismatches = 0;
        int first = 0;
        for (int i = -100000; i <= 100000; ++i) {
            // The post-increment compares the old count with zero, so first is set only on the
            // first mismatch.
            if (UnitConverter::floatToInt(UnitConverter::intToFloat(i, scale), scale) != i &&
                mismatches++ == 0)
                first = i;
        }
        EXPECT_EQ(mismatches, 0) << "scale " << scale << ", first at " << first;
    }
}

TEST(RollPitchConvert, LevelAndTilted)
{
    // With a level reading the result is zero whatever the third value is. An all-zero input must
    // still give numbers, not NaN.
    const QPointF level = RollPitchConvert::CalculateRollPitch(0.0f, 0.0f, 1.0f);
    EXPECT_DOUBLE_EQ(level.x(), 0.0);
    EXPECT_DOUBLE_EQ(level.y(), 0.0);
    const QPointF upright = RollPitchConvert::CalculateRollPitch(0.0f, 0.0f, 0.2f);
    EXPECT_DOUBLE_EQ(upright.x(), 0.0);
    EXPECT_DOUBLE_EQ(upright.y(), 0.0);
    const QPointF zero = RollPitchConvert::CalculateRollPitch(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(std::isnan(zero.x()));
    EXPECT_FALSE(std::isnan(zero.y()));

    // b only, rotated by 50 degrees: b1 = b cos 50, a2 = b sin 50.
    const float b = 0.2f;
    const QPointF t = RollPitchConvert::CalculateRollPitch(0.0f, b, 1.0f);
    // 0.8726646 rad is the 50 degrees of the comment above. The results are in radians and are
    // compared with asin of each tilted part against 1.
    const double b1 = b * std::cos(0.8726646), a2 = b * std::sin(0.8726646);
    EXPECT_NEAR(t.x(), std::asin(b1 / std::sqrt(b1 * b1 + 1.0)), 1e-5);
    EXPECT_NEAR(t.y(), std::asin(a2 / std::sqrt(a2 * a2 + 1.0)), 1e-5);
    // Roll stays strictly inside plus or minus pi/2.
    EXPECT_LT(std::fabs(t.x()), M_PI / 2);
}

TEST(CompileDateAndTime, StampsAreNumbers)
{
    // The date is parsed from compiler-style text, including a day padded with a space, and is
    // rewritten in the given format. The format may leave out the time.
    EXPECT_EQ(CompileDateAndTime::timestampFromTexts(
                  QStringLiteral("Jun 20 2018"), QStringLiteral("12:12:51"), QStringLiteral("yyMMddHHmmss")),
              QStringLiteral("180620121251"));
    EXPECT_EQ(CompileDateAndTime::timestampFromTexts(QStringLiteral("Jun  2 2018"),
                                                     QStringLiteral("01:02:03"), QStringLiteral("yyMMdd")),
              QStringLiteral("180602"));
    // The build stamp is twelve digits that parse as one number, and it begins with the build date
    // number.
    const QString stamp = CompileDateAndTime::getCompileTimestampAsNumber();
    EXPECT_EQ(stamp.size(), 12);
    bool ok = false;
    stamp.toLongLong(&ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(stamp.startsWith(CompileDateAndTime::getCompileDateAsNumber()));
}
