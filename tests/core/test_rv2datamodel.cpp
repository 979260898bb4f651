// The sensor data model: the worked examples of its computation, hand-computed, and the
// behaviours around them (SOG-only mode, averaging modes, GPS replacement, aft speeds,
// current, distances, invalidation).
#include "coresetupfixture.h"
#include "gps_input.h"
#include "nmeafield.h"
#include "rv2datamodel.h"
#include "sentences/msgdat.h"
#include "systemvariables.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Checks RV2DataModel's arithmetic against hand-computed numbers and its behaviour when fed DAT4
// sentences at chosen times. The static helpers (beam angle from water temperature, horizontal
// speed, vertical depth, limited angle change) are checked directly from a table. The other tests
// build a model on the fixture's setup and a GPS input, feed sentences through feed(), and read
// back the model's values, averaging mode and distances. Output mode, draft, vessel maximum speed,
// calibration and averaging are set on the setup or the model before the first sentence.
// ScriptedCalibration lets a test turn the calibrated STW off and decide whether current may be
// computed.
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Beam angle at 18 degrees water temperature, between 30.55 (16) and 31.51 (23).
const double ANGLE_18 = 31.51 - 5.0 * (31.51 - 30.55) / 7.0;

// A calibration whose answers a test sets: NaN for "no calibrated speed".
class ScriptedCalibration : public SpeedCalibrationSource
{
public:
    // When stwInvalid is set, the calibrated STW is NMEA_NA_FLOAT, the model's mark for no speed.
    // Otherwise both speeds are the measured value times factor.
    float getCalbratedStw(float m) override { return stwInvalid ? NMEA_NA_FLOAT : m * factor; }
    float getCalibratedSog(float m) override { return m * factor; }
    // Setting allowCurrent to false lets CurrentNeedsBothCalibrations show the speed calibration
    // refusing current.
    bool allowWaterCurrentCalculation() override { return allowCurrent; }
    float factor = 1.0f;
    bool stwInvalid = false;
    bool allowCurrent = true;
};

class RV2DataModelTest : public CoreSetupFixture
{
protected:
    // gps is declared before model, so it is constructed before the model takes its address.
    RV2DataModelTest() : model(setup.get(), &gps) {}

    void sogAndStw() { setup->getRv2Setup().setOutputParams(QStringLiteral("SOG + STW")); }

    // Water temperature 23 on the line is 18 degrees after the sensor's fixed offset.
    static MsgDAT dat(float fwdW, float aftW, float fwdG, float aftG, float depth = 50.0f, float temp = 23.0f)
    {
        // Field order is forward water, aft water, temperature, forward ground, aft ground, then
        // depth twice. The 9s and zeros are fixed, and no test varies them.
        return MsgDAT(4, fwdW, 9, aftW, 9, temp, 0, 0, 0, fwdG, 9, aftG, 9, depth, depth);
    }
    void feed(MsgDAT d, quint64 at, bool valid = true)
    {
        // STW raw validity follows the flag, while SOG raw validity is always set, so a test can
        // drop STW alone.
        model.setStwLongRawValid(valid);
        model.setStwTraRawValid(valid);
        model.setSogLongRawValid(true);
        model.setSogTraRawValid(true);
        model.handleDat_4_msg(&d, at);
    }
    // The Doppler reading that gives `knots` horizontally at 18 degrees.
    static float raw(float knots)
    {
        // This is the inverse of horizontalSpeed at the 18 degree beam angle, 31.51 - 5 x 0.96 / 7
        // = 30.8243. For example, raw(10) = 2 x 10 x sin 30.8243, about 10.25.
        return static_cast<float>(2.0 * knots * std::sin(ANGLE_18 * std::numbers::pi / 180.0));
    }

    GPS_Input gps;
    RV2DataModel model;
};

} // namespace

// --- Worked examples, one row each -------------------------------------------------------

struct GoldenRow
{
    const char* name;
    double computed;
    double expected;
    double tolerance;
};

TEST(RV2DataModelGolden, WorkedExamples)
{
    const float a30 = 30.0f * DEG;
    // At 30 degrees the sine is 0.5, so horizontalSpeed divides the raw 10 by 2 x 0.5 and gets 10
    // kn. Temperatures of 60 and -10 both give the 18 degree angle, while -8 gives the first
    // breakpoint 27.12 and 50 extends the last segment to 34.56. limitAngleChange moves at most 10
    // degrees toward the target by the short way: from 175 to -175 that way is +10, giving 185.
    const GoldenRow rows[] = {
        {"BeamAngleAt18DegreesIsAbout30_82", RV2DataModel::beamAngleDegrees(18.0f), 30.8243, 1e-3},
        {"BeamAngleAt60DegreesTakes18", RV2DataModel::beamAngleDegrees(60.0f), 30.8243, 1e-3},
        {"BeamAngleAtMinus10DegreesTakes18", RV2DataModel::beamAngleDegrees(-10.0f), 30.8243, 1e-3},
        {"BeamAngleAtBreakpoint16", RV2DataModel::beamAngleDegrees(16.0f), 30.55, 1e-5},
        {"BeamAngleAtMinus8IsTheFirstBreakpoint", RV2DataModel::beamAngleDegrees(-8.0f), 27.12, 1e-5},
        {"BeamAngleAt50ExtrapolatesTheLastSegment", RV2DataModel::beamAngleDegrees(50.0f), 34.56, 1e-5},
        {"ThirtyDegreeBeamRawTenGivesTenKnots", RV2DataModel::horizontalSpeed(10.0f, a30), 10.0, 1e-5},
        {"SlantHundredAtThirtyIs89_6BeforeDraft", RV2DataModel::verticalDepth(100.0f, a30), 89.6, 1e-3},
        {"NinetyDegreeJumpMovesTenDegrees", RV2DataModel::limitAngleChange(0.0f, 90.0f * DEG) / DEG, 10.0,
         1e-4},
        {"NegativeJumpMovesTenDegreesBack", RV2DataModel::limitAngleChange(0.0f, -90.0f * DEG) / DEG, -10.0,
         1e-4},
        {"JumpAcrossPiTakesTheShortWay", RV2DataModel::limitAngleChange(175.0f * DEG, -175.0f * DEG) / DEG,
         185.0, 1e-3},
        {"SmallChangePassesWhole", RV2DataModel::limitAngleChange(0.0f, 4.0f * DEG) / DEG, 4.0, 1e-4},
    };
    for (const GoldenRow& row : rows)
        EXPECT_NEAR(row.computed, row.expected, row.tolerance) << row.name;
}

// --- Through the model ---------------------------------------------------------------------

TEST_F(RV2DataModelTest, OneSentenceGivesBeamAngleSpeedsDepthAndTemperature)
{
    sogAndStw();
    feed(dat(10.0f, 0.0f, 10.0f, 0.0f, 100.0f), now());
    // The 23 on the line becomes 18 after the offset, which gives 30.8243 degrees, the same as
    // ANGLE_18.
    EXPECT_NEAR(model.getBeamAngleWithTempCorrection() / DEG, ANGLE_18, 1e-4);
    const float expected = RV2DataModel::horizontalSpeed(10.0f, model.getBeamAngleWithTempCorrection());
    EXPECT_NEAR(model.stwResBoatCallibrated.getValue(), expected, 1e-4);
    EXPECT_NEAR(model.sogResBoatCallibrated.getValue(), expected, 1e-4);
    EXPECT_NEAR(model.depthFwdAvg.getValue(),
                RV2DataModel::verticalDepth(100.0f, model.getBeamAngleWithTempCorrection()), 1e-3);
    EXPECT_NEAR(model.temperatureWithOffset.getValue(), 18.0f, 1e-5);
    EXPECT_FALSE(model.wcRes.getValidity()) << "no mounting angle: no current";
}

TEST_F(RV2DataModelTest, DraftIsAddedToTheDepthBelowSurface)
{
    sogAndStw();
    setup->getRv2Setup().setDraft(6.5f);
    feed(dat(5.0f, 0.0f, 5.0f, 0.0f, 20.0f), now());
    // The 6.5 m draft is added to the averaged vertical depth to give depthFwd.
    EXPECT_NEAR(model.depthFwd.getValue(), model.depthFwdAvg.getValue() + 6.5f, 1e-4);
}

TEST_F(RV2DataModelTest, AftWaterSpeedAboveTwentyIsReplacedByZeroAndFlagged)
{
    sogAndStw();
    // An aft water reading of 25 is above 20, so it is replaced by zero and flagged. A reading of
    // 19 half a second later passes and clears the flag.
    feed(dat(raw(5.0f), 25.0f, raw(5.0f), 0.0f), now());
    EXPECT_TRUE(model.getStwRawTraReplaced());
    EXPECT_FLOAT_EQ(model.stwTraAvg.getValue(), 0.0f);
    feed(dat(raw(5.0f), 19.0f, raw(5.0f), 0.0f), now() + 500);
    EXPECT_FALSE(model.getStwRawTraReplaced());
}

TEST_F(RV2DataModelTest, CourseJumpOfNinetyDegreesTurnsTenDegreesPerSentence)
{
    sogAndStw();
    // Averaging is off so that each sentence's course shows the angle limit without filtering.
    model.turnAveragingOff();
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), now());
    EXPECT_NEAR(model.ctwResSensor.getValue(), 0.0f, 1e-6);
    for (int n = 1; n <= 3; ++n) {
        // With all speed on the aft beam, the course points 90 degrees from the first sentence's
        // 0. The limit lets it move to 10, 20, then 30.
        feed(dat(0.0f, raw(10.0f), 0.0f, raw(10.0f)), now() + 500u * static_cast<quint64>(n));
        EXPECT_NEAR(model.ctwResSensor.getValue() / DEG, 10.0f * n, 1e-3) << "sentence " << n;
        EXPECT_NEAR(model.cogResSensor.getValue() / DEG, 10.0f * n, 1e-3) << "sentence " << n;
    }
    // The resultant is not limited, only its direction.
    EXPECT_NEAR(model.stwResBoatCallibrated.getValue(), 10.0f, 1e-3);
    // At 30 degrees, 10 kn gives 10 cos 30 = 8.660 kn along the ship.
    EXPECT_NEAR(model.stwLongBoatCallibrated.getValue(), 10.0f * std::cos(30.0f * DEG), 1e-3);
}

TEST_F(RV2DataModelTest, WeakCurrentKeepsItsLastDirection)
{
    sogAndStw();
    // Any non-zero installation angle allows current; at 0 no current is computed, as
    // CurrentNeedsBothCalibrations shows.
    setup->getCalibration().setInstalationAngle(0.0001f);
    model.stwLongBoatCallibrated.setValue(10.0f, now());
    model.stwTraBoatCallibrated.setValue(0.0f, now());
    model.calculateWaterCurrent(10.0f, 0.5f, true); // 0.5 kn from starboard: 90 degrees
    EXPECT_NEAR(model.wcRes.getValue(), 0.5f, 1e-5);
    EXPECT_NEAR(model.wcCourse.getValue() / DEG, 90.0f, 1e-3);
    // The clearing each sentence does first must not lose the direction.
    model.calculateWaterCurrent(0.0f, 0.0f, false);
    EXPECT_FALSE(model.wcCourse.getValidity());
    model.calculateWaterCurrent(10.05f, 0.0f, true); // 0.05 kn ahead
    EXPECT_NEAR(model.wcRes.getValue(), 0.05f, 1e-4);
    EXPECT_NEAR(model.wcCourse.getValue() / DEG, 90.0f, 1e-3);
    model.calculateWaterCurrent(11.0f, 0.0f, true); // 1 kn ahead: turns at the limited rate
    // The new direction is 0 degrees, 90 away from the last one; the limited step takes it 10
    // degrees, to 80.
    EXPECT_NEAR(model.wcCourse.getValue() / DEG, 80.0f, 1e-3);
}

TEST_F(RV2DataModelTest, CurrentWithoutAnEarlierDirectionStartsAtZeroWhenWeak)
{
    setup->getCalibration().setInstalationAngle(0.0001f);
    model.stwLongBoatCallibrated.setValue(10.0f, now());
    model.stwTraBoatCallibrated.setValue(0.0f, now());
    model.calculateWaterCurrent(10.0f, 0.05f, true);
    // 0.05 kn across with no earlier direction starts the course at 0 instead of 90.
    EXPECT_FLOAT_EQ(model.wcCourse.getValue(), 0.0f);
}

TEST_F(RV2DataModelTest, CurrentNeedsBothCalibrations)
{
    ScriptedCalibration cal;
    model.setSpeedCalibrationData(&cal);
    model.stwLongBoatCallibrated.setValue(10.0f, now());
    model.stwTraBoatCallibrated.setValue(0.0f, now());
    model.calculateWaterCurrent(11.0f, 0.0f, true);
    EXPECT_FALSE(model.wcRes.getValidity()) << "installation calibration has no mounting angle";
    setup->getCalibration().setInstalationAngle(0.0001f);
    cal.allowCurrent = false;
    model.calculateWaterCurrent(11.0f, 0.0f, true);
    EXPECT_FALSE(model.wcRes.getValidity()) << "speed calibration refuses";
    cal.allowCurrent = true;
    model.calculateWaterCurrent(11.0f, 0.0f, true);
    // 11 kn through the water against a boat speed of 10 gives 1 kn of current.
    EXPECT_NEAR(model.wcRes.getValue(), 1.0f, 1e-5);
}

TEST_F(RV2DataModelTest, FiveSecondStwGapIsCoveredByTheNextIncrement)
{
    sogAndStw();
    ScriptedCalibration cal;
    model.setSpeedCalibrationData(&cal);
    const quint64 t0 = now();
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), t0);
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), t0 + 500);
    // 10 kn for 500 ms gives 10 x 500 / 3600000 = 0.001389 nm.
    EXPECT_NEAR(model.deltaWaterDistanceTraveled.getValue(), 10.0 * 500 / 3600000.0, 1e-7);
    cal.stwInvalid = true;
    for (quint64 t = 1000; t <= 5500; t += 500) {
        feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), t0 + t);
        // While the calibrated STW is missing, each of these ten sentences adds no water distance.
        EXPECT_FLOAT_EQ(model.deltaWaterDistanceTraveled.getValue(), 0.0f);
    }
    cal.stwInvalid = false;
    feed(dat(raw(12.0f), 0.0f, raw(10.0f), 0.0f), t0 + 6000);
    // The first valid speed after 5.5 s covers all of them: 12 kn for 5.5 s. The filter is
    // still close to 10, so take the model's own calibrated speed.
    const double stw = model.stwResBoatCallibrated.getValue();
    EXPECT_NEAR(model.deltaWaterDistanceTraveled.getValue(), stw * 5500 / 3600000.0, 1e-7);
    // Ground distance kept coming from SOG all along.
    EXPECT_NEAR(model.deltaGroundDistanceTraveled.getValue(),
                model.sogResBoatCallibrated.getValue() * 500 / 3600000.0, 1e-7);
}

TEST_F(RV2DataModelTest, GapLongerThanAMinuteAddsNothingForTheGap)
{
    sogAndStw();
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), now());
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), now() + 3600000);
    // An hour since the last sentence is more than a minute, so the gap adds nothing. The next 500
    // ms adds the normal 0.001389 nm.
    EXPECT_FLOAT_EQ(model.deltaWaterDistanceTraveled.getValue(), 0.0f);
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), now() + 3600500);
    EXPECT_NEAR(model.deltaWaterDistanceTraveled.getValue(), 10.0 * 500 / 3600000.0, 1e-6);
}

TEST_F(RV2DataModelTest, SogOnlyModeYieldsNoStwAndAveragesOnSog)
{
    // The factory setup.
    // The factory setup says "SOG only", read as SOG only.
    ASSERT_EQ(setup->getRv2Setup().getOutputParamsToInt(), 0);
    // In SOG only mode, the STW raw flag that feed() sets is cleared by the model, and no STW
    // value becomes valid.
    feed(dat(raw(12.0f), 0.0f, raw(12.0f), 0.0f), now());
    EXPECT_FALSE(model.getStwLongRawValid());
    EXPECT_FALSE(model.stwResBoatCallibrated.getValidity());
    EXPECT_FALSE(model.stwLongBoatCallibrated.getValidity());
    EXPECT_NEAR(model.sogResBoatCallibrated.getValue(), 12.0f, 1e-3);
    EXPECT_EQ(setup->getAveragingUsed(), NormalAvr);
    feed(dat(raw(3.0f), 0.0f, raw(3.0f), 0.0f), now() + 500);
    model.sogLongAvg.getValue();
    // The exponential filter takes a 9 kn step as an outlier at first; the mode follows the
    // calibrated SOG it answers with.
    EXPECT_EQ(setup->getAveragingUsed(),
              model.sogResBoatCallibrated.getValue() <= 6.5f ? LowSpeedAvr : NormalAvr);
    model.turnAveragingOff();
    feed(dat(raw(3.0f), 0.0f, raw(3.0f), 0.0f), now() + 1000);
    // With averaging off, the 3 kn SOG is taken directly, so the mode drops to low speed and the
    // SOG averaging time follows it.
    EXPECT_EQ(setup->getAveragingUsed(), LowSpeedAvr);
    EXPECT_EQ(model.sogLongAvg.getDefaultAveragingPeriodS(),
              setup->getRv2Setup().getCurrentSogAveragingTime(LowSpeedAvr));
}

TEST_F(RV2DataModelTest, SatLogModeTakesNoSensorData)
{
    setup->getRv2Setup().setOutputParams(QStringLiteral("SAT LOG"));
    feed(dat(raw(12.0f), 0.0f, raw(12.0f), 0.0f), now());
    // SAT LOG takes no sensor data, so even SOG stays invalid.
    EXPECT_FALSE(model.sogResBoatCallibrated.getValidity());
    model.slotOutputParametersChanged();
    EXPECT_FALSE(model.isAveragingOn());
    EXPECT_FALSE(model.stwLongAvg.getUseAverage());
    setup->getRv2Setup().setOutputParams(QStringLiteral("SOG + STW"));
    // Switching to SOG + STW and signalling the change turns averaging back on.
    model.slotOutputParametersChanged();
    EXPECT_TRUE(model.isAveragingOn());
    EXPECT_TRUE(model.tilt_Z_boat_averaged.getUseAverage());
}

TEST_F(RV2DataModelTest, CalibratedSpeedAtVesselMaximumPlusFiveIsInvalid)
{
    sogAndStw();
    setup->getRv2Setup().setVesselMaxSpeed(10.0f);
    model.turnAveragingOff();
    // Vessel maximum 10 plus 5 gives 15. STW at 14.9 stays valid, while SOG at 15 is invalid, both
    // resultant and along the ship.
    feed(dat(raw(14.9f), 0.0f, raw(15.0f), 0.0f), now());
    EXPECT_TRUE(model.stwResBoatCallibrated.getValidity());
    EXPECT_FALSE(model.sogResBoatCallibrated.getValidity());
    EXPECT_FALSE(model.sogLongBoatCallibrated.getValidity());
}

TEST_F(RV2DataModelTest, AveragingModeSelection)
{
    struct Row
    {
        const char* name;
        bool lowSpeedCorrection;
        AveragingType before;
        float speed;
        float gps;
        AveragingType after;
    };
    // Each row sets its starting mode before the check. NO_GPS_SPEED keeps the GPS still mode.
    // With low speed GPS correction on, a GPS speed of 0.1 sets the still mode, and 10 kn leaves
    // it for low speed because the sensor speed is 0. Without the correction the GPS speed is
    // ignored.
    const Row rows[] = {
        {"SlowWithoutGpsIsLowSpeed", false, NormalAvr, 6.5f, RV2DataModel::NO_GPS_SPEED, LowSpeedAvr},
        {"FastWithoutGpsIsNormal", false, LowSpeedAvr, 6.6f, RV2DataModel::NO_GPS_SPEED, NormalAvr},
        {"GpsStillIsKeptWithoutGps", true, GPS_StillAvr, 12.0f, RV2DataModel::NO_GPS_SPEED, GPS_StillAvr},
        {"GpsBelowLimitIsStill", true, NormalAvr, 12.0f, 0.1f, GPS_StillAvr},
        {"GpsMovingLeavesStill", true, GPS_StillAvr, 0.0f, 10.0f, LowSpeedAvr},
        {"GpsIgnoredWithoutCorrection", false, NormalAvr, 12.0f, 0.1f, NormalAvr},
    };
    for (const Row& row : rows) {
        setup->getMx44Setup().setLowSpeedGPS_Correction(row.lowSpeedCorrection);
        setup->setAveragingUsed(row.before);
        model.checkSpeedAveraging(row.speed, row.gps);
        EXPECT_EQ(setup->getAveragingUsed(), row.after) << row.name;
        // The STW averaging period must follow the chosen mode in every row.
        EXPECT_EQ(model.stwLongAvg.getDefaultAveragingPeriodS(),
                  setup->getRv2Setup().getCurrentStwAveragingTime(row.after))
            << row.name;
    }
}

TEST_F(RV2DataModelTest, BottomLostMakesSogInvalidUntilRegained)
{
    sogAndStw();
    quint64 t = now();
    for (int n = 0; n < 12; ++n, t += 500)
        feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f, 50.0f), t);
    // Twelve sentences half a second apart, with a 50 m depth, make SOG valid.
    EXPECT_TRUE(model.sogResBoatNoCallib.getValidity());
    for (int n = 0; n < 3; ++n, t += 500)
        feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f, NMEA_NA_FLOAT), t);
    // Three sentences without a depth invalidate SOG and depth, while STW stays valid.
    EXPECT_FALSE(model.sogResBoatNoCallib.getValidity());
    EXPECT_FALSE(model.depthFwd.getValidity());
    EXPECT_TRUE(model.stwResBoatCallibrated.getValidity());
    for (int n = 0; n < 11; ++n, t += 500)
        feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f, 50.0f), t);
    // Eleven more sentences with a depth bring both back.
    EXPECT_TRUE(model.sogResBoatNoCallib.getValidity());
    EXPECT_TRUE(model.depthFwd.getValidity());
}

TEST_F(RV2DataModelTest, GpsReplacesSogAndGivesTheSternSpeed)
{
    gps.speedLongKnots.setValue(8.0f, now());
    gps.speedTransKnots.setValue(1.0f, now());
    gps.speedKnotsFromVTG.setValue(8.06f, now());
    gps.trackDegreesTrueFromVTG.setValue(90.0f, now());
    gps.rateOfTurnFromROT.setValue(60.0f, now());
    model.replaceSogWithGps(now());
    // The GPS path takes the long SOG from the GPS input, the VTG speed for the resultant, and the
    // VTG track of 90 degrees, as pi/2, for the course.
    EXPECT_FLOAT_EQ(model.sogLongBoatCallibrated.getValue(), 8.0f);
    EXPECT_FLOAT_EQ(model.sogResBoatCallibrated.getValue(), 8.06f);
    EXPECT_NEAR(model.cogResBoat.getValue(), std::numbers::pi_v<float> / 2.0f, 1e-4);
    // 60 degrees a minute with the lever 148 - 4 m: 144 x pi / 180 m/s = 2.513 m/s = 4.885 kn.
    EXPECT_NEAR(model.sogTraAftCallibrated.getValue(),
                1.0f - 144.0f * std::numbers::pi_v<float> / 180.0f / 0.514444f, 1e-3);
}

TEST_F(RV2DataModelTest, SternWaterSpeedNeedsACalibratedSpeedAndRateOfTurn)
{
    sogAndStw();
    model.turnAveragingOff();
    feed(dat(raw(10.0f), raw(1.0f), raw(10.0f), 0.0f), now());
    model.calculateStwAft(NMEA_NA_FLOAT);
    // Without a rate of turn there is no transverse water speed at the stern.
    EXPECT_FALSE(model.stwTraAftCallibrated.getValidity());
    model.calculateAft(-30.0f);
    // -30 degrees a minute is -0.5 degrees a second: 144 m x pi / 360 = 1.257 m/s = 2.443 kn,
    // added to the transverse speed.
    EXPECT_NEAR(model.stwTraAftCallibrated.getValue(),
                model.stwTraBoatCallibrated.getValue() +
                    144.0f * std::numbers::pi_v<float> / 360.0f / 0.514444f,
                1e-3);
    EXPECT_TRUE(model.sogTraAftCallibrated.getValidity());
}

TEST_F(RV2DataModelTest, InvalidateDataAndTimeOutReachEveryValue)
{
    sogAndStw();
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), now());
    // allValues must list all 50 values, so the loops below reach each of them.
    ASSERT_EQ(model.allValues().size(), 50);
    model.invalidateData();
    for (varFloat* v : model.allValues())
        EXPECT_FALSE(v->getValidity());
    feed(dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f), now() + 500);
    // DefaultValidityPeriod ticks without a new sentence let the values from the sentence at +500
    // time out.
    for (int tick = 0; tick < varFloat::DefaultValidityPeriod; ++tick)
        model.increaseTimeCounter();
    EXPECT_FALSE(model.stwResBoatCallibrated.getValidity());
    EXPECT_FALSE(model.depthFwdAvg.getValidity());
}

TEST_F(RV2DataModelTest, StoreAddsEachSentencesDistanceOnceWithTwoDataSets)
{
    sogAndStw();
    SystemVariables vars(setup.get());
    vars.createDataModels(&gps);
    setup->getSimulationParameters().setUseDat5(true);
    // Both data models come from SystemVariables; setUseDat5 and changeRV2Source(0) are called
    // before anything is fed.
    vars.changeRV2Source(0);
    const double water0 = vars.waterDistanceSinceReset->getValue();
    const double ground0 = vars.groundDistanceSinceReset->getValue();
    MsgDAT d4 = dat(raw(10.0f), 0.0f, raw(10.0f), 0.0f);
    // The DAT5 sentence has raw(20) on forward water and no ground readings.
    MsgDAT d5(5, raw(20.0f), 9, 0.0f, 9, 23.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (quint64 t = 500; t <= 2000; t += 500) {
        for (RV2DataModel* m : {vars.rv2data, vars.rv2dataDat5}) {
            m->setStwLongRawValid(true);
            m->setStwTraRawValid(true);
            // Only the DAT4 set gets valid SOG raw flags, so the DAT5 set supplies water speed
            // only.
            m->setSogLongRawValid(m == vars.rv2data);
            m->setSogTraRawValid(m == vars.rv2data);
        }
        vars.rv2data->handleDat_4_msg(&d4, now() + t);
        vars.calcTraveledDistancesFromRv2data(vars.rv2data);
        vars.rv2dataDat5->handleDat_4_msg(&d5, now() + t);
        vars.calcTraveledDistancesFromRv2data(vars.rv2dataDat5);
    }
    // Water from the DAT5 set (20 kn), ground from DAT4 (10 kn), over the 2 s since the
    // models were made (both increments start at that time).
    EXPECT_NEAR(vars.waterDistanceSinceReset->getValue() - water0, 20.0 * 2000 / 3600000.0, 1e-6);
    EXPECT_NEAR(vars.groundDistanceSinceReset->getValue() - ground0, 10.0 * 2000 / 3600000.0, 1e-6);
}
