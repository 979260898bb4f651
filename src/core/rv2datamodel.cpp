/*
 * Turns each data sentence into the model's values. Raw beam speeds and depths are read first; the
 * temperature then sets the beam angle and the accelerometer gives the tilt. The slant readings
 * are made horizontal and vertical, averaged, turned into the ship's axes, calibrated and
 * integrated into distances. updateCalculations runs these steps in a fixed order, and each step
 * reads the varFloats the step before it wrote. Every value is a varFloat listed in m_values,
 * which the time-counter signal ages and invalidateData clears together. GPS speeds can replace
 * the sensor's SOG, and the water current and stern speeds are filled by separate calls to
 * calculateWaterCurrent, calculateAft and replaceSogWithGps.
 */
#include "rv2datamodel.h"

#include "clock.h"
#include "gps_input.h"
#include "gpsmovementdetection.h"
#include "logger.h"
#include "nmeafield.h"
#include "rollpitchconvert.h"
#include "sensor_data_validator.h"
#include "sentences/msgdat.h"
#include "systemsetup.h"
#include "timetoalphatable.h"
#include "unitconverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float PI_F = std::numbers::pi_v<float>;
// The plausibility limit of a depth before it enters its moving average.
constexpr float DEPTH_PLAUSIBILITY_LIMIT = 150.0f;
constexpr float SIMULATED_BEAM_ANGLE = 0.5235988f;
constexpr int DEPTH_AND_TEMPERATURE_WINDOW_S = 10;
constexpr double MS_PER_HOUR = 3600000.0;

// A value counts only when it is finite and is not the NMEA not-available marker, so NaN and
// infinity fail as well.
bool isNumber(float v)
{
    return std::isfinite(v) && v != NMEA_NA_FLOAT;
}

// Maps the integer not-available marker to the float marker, so the accelerometer readings can be
// tested with isNumber like the other raw values.
float intToFloat(int v)
{
    return v == NMEA_NA_INT ? NMEA_NA_FLOAT : static_cast<float>(v);
}

// The stored value of a valid plain (unsmoothed) value, else the marker.
float valueOf(varFloat& v)
{
    return v.getValidity() ? v.getValue() : NMEA_NA_FLOAT;
}

// A non-number is never stored: it only clears the validity instead of writing the marker as a
// value.
void setOrInvalidate(varFloat& v, float value, quint64 ts)
{
    if (isNumber(value))
        v.setValue(value, ts);
    else
        v.setValidity(false);
}

} // namespace

// Without a calibration, speedCalib points at the model's own identity calibration, so the
// calibration steps never work through a null pointer.
RV2DataModel::RV2DataModel(SystemSetup* setup, GPS_Input* gps, QObject* parent)
    : QObject(parent), m_setup(setup), m_gps(gps), m_GPS_movement_detector(new GpsMovementDetection(this)),
      speedCalib(&m_identityCalibration)
{
    // Every value of the model. The time-counter signal and invalidateData reach only the values
    // listed here, so a varFloat left out is neither aged nor invalidated.
    m_values = {&stwLongAvg,
                &stwTraAvg,
                &sogLongAvg,
                &sogTraAvg,
                &depthFwdAvg,
                &depthSideAvg,
                &accX_Avg,
                &accY_Avg,
                &accZ_Avg,
                &temperatureAvg,
                &temperatureWithOffset,
                &tilt_X_sensor,
                &tilt_Y_sensor,
                &tilt_Z_sensor,
                &tilt_X_boat,
                &tilt_Y_boat,
                &tilt_Z_boat,
                &tilt_X_boat_averaged,
                &tilt_Y_boat_averaged,
                &tilt_Z_boat_averaged,
                &stwLongSensor,
                &stwTraSensor,
                &sogLongSensor,
                &sogTraSensor,
                &depthFwd,
                &depthSide,
                &stwLongBoatNoCallib,
                &stwTraBoatNoCallib,
                &sogLongBoatNoCallib,
                &sogTraBoatNoCallib,
                &stwResBoatNoCallib,
                &sogResBoatNoCallib,
                &ctwResSensor,
                &cogResSensor,
                &ctwResBoat,
                &cogResBoat,
                &stwResBoatCallibrated,
                &sogResBoatCallibrated,
                &stwLongBoatCallibrated,
                &stwTraBoatCallibrated,
                &sogLongBoatCallibrated,
                &sogTraBoatCallibrated,
                &stwTraAftCallibrated,
                &sogTraAftCallibrated,
                &wcLong,
                &wcTra,
                &wcRes,
                &wcCourse,
                &deltaWaterDistanceTraveled,
                &deltaGroundDistanceTraveled};
    // The smoothing values. turnAveragingOn and turnAveragingOff switch only these, while the
    // sensor-axis, ship-axis and calibrated values stay plain.
    m_averaged = {&stwLongAvg,
                  &stwTraAvg,
                  &sogLongAvg,
                  &sogTraAvg,
                  &depthFwdAvg,
                  &depthSideAvg,
                  &accX_Avg,
                  &accY_Avg,
                  &accZ_Avg,
                  &temperatureAvg,
                  &tilt_X_boat_averaged,
                  &tilt_Y_boat_averaged,
                  &tilt_Z_boat_averaged};
    // Each emit of sigIncreaseTimeCounter advances the counter of every listed value, so a value
    // that is not refreshed can time out.
    for (varFloat* v : m_values)
        connect(this, &RV2DataModel::sigIncreaseTimeCounter, v, &varFloat::increaseTimeCounter);

    timestamp = static_cast<quint64>(Clock::nowMs());
    checkButtom.setMaxLenght(BottomWindow);
    checkButtom.setAllowedNockCount(BottomAllowedMisses);
    for (varFloat* v : m_averaged)
        v->setUseAverage(true);
    // The speeds output from the exponential filter, while setOutputFrom keeps depth, acceleration
    // and temperature on the moving average whatever mode is passed.
    setOutputFrom(EXPONENTIAL_FILTER);
    // Both setters ignore their argument and use the fixed ten-second window.
    setDepthAveragingPeriod(DEPTH_AND_TEMPERATURE_WINDOW_S);
    setTempAveragingPeriod(DEPTH_AND_TEMPERATURE_WINDOW_S);
    setTiltAveragingPeriod(3);
    setBoatTiltAveragingPeriod(60);
    // prevSpeedAveragingPeriod is seeded from the setup before setSpeedAveragingPeriod applies the
    // periods of the averaging type in use.
    prevSpeedAveragingPeriod = m_setup->getRv2Setup().getAveragingTime();
    setSpeedAveragingPeriod();
    // Both distance increments start at zero with the construction time, so updateDistances has a
    // first timestamp to measure from.
    deltaWaterDistanceTraveled.setValue(0.0f, timestamp);
    deltaGroundDistanceTraveled.setValue(0.0f, timestamp);
}

RV2DataModel::~RV2DataModel() = default;

// By the setup's own reading of the text: the first-start "SOG only" is SOG only too.
bool RV2DataModel::isOutputMode(const char* mode) const
{
    return m_setup->getRv2Setup().getOutputParamsToInt() == RV2_Setup::outputParamsToInt(QLatin1String(mode));
}

// In SatLog mode sensor DAT sentences are dropped entirely and handleGPS_Input supplies the
// speeds. A null pointer or a sentence of another type is ignored as well.
void RV2DataModel::handleDat_4_msg(NmeaMessage* dat, quint64 timeStamp)
{
    if (!dat || dat->messageTypeHash() != MsgDAT::DAThash || isOutputMode(RV2_Setup::SatLog))
        return;
    getDataFromDat_4(dat, timeStamp);
    updateCalculations();
}

void RV2DataModel::getDataFromDat_4(const NmeaMessage* message, quint64 ts)
{
    // The cast relies on the caller having checked the type hash, as handleDat_4_msg does.
    const auto* dat = static_cast<const MsgDAT*>(message);
    // Long takes the forward beam and Tra the aft beam. The raw validity flags are left as they
    // were before the call, except in SogOnly mode.
    stwLongRaw = dat->fwdSpeedWater;
    stwTraRaw = dat->aftSpeedWater;
    // Water speed comes from the older log in this mode; the sensor's is not used at all.
    if (isOutputMode(RV2_Setup::SogOnly)) {
        stwLongRaw = NMEA_NA_FLOAT;
        stwTraRaw = NMEA_NA_FLOAT;
        stwLongRawValid = false;
        stwTraRawValid = false;
    }
    sogLongRaw = dat->fwdSpeedGround;
    sogTraRaw = dat->aftSpeedGround;
    depthFwdRaw = dat->depthFwd;
    depthSideRaw = dat->depthAft;
    accX_Raw = intToFloat(dat->tiltX);
    accY_Raw = intToFloat(dat->tiltY);
    accZ_Raw = intToFloat(dat->tiltZ);
    // TMP_FIXED_OFFSET is added only to a number, so the marker is never shifted into a
    // plausible-looking temperature.
    temperatureRaw = isNumber(dat->fTemperature) ? dat->fTemperature + TMP_FIXED_OFFSET : NMEA_NA_FLOAT;
    timestamp = ts;
    // The simulation flag is sampled once per sentence, so every later step of this update sees
    // the same mode.
    sensorSimulationOn = m_setup->getSimulationParameters().getSimulationModeOn();
}

// Temperature and tilt must be known before the resultant beam angles, which the depth and speed
// steps use. The ship-axis vectors feed the courses, and the calibrated components need both the
// calibrated resultants and the courses. Distances come last, from the calibrated resultants.
void RV2DataModel::updateCalculations()
{
    accX_Avg.setValue(accX_Raw, timestamp);
    accY_Avg.setValue(accY_Raw, timestamp);
    accZ_Avg.setValue(accZ_Raw, timestamp);
    temperatureAvg.setValue(temperatureRaw, timestamp);
    updateTemperatureAndBeamAngle();
    updateTilt();
    // Tilt corrects each beam: roll (tilt X) is taken off the transverse angle and pitch (tilt Y)
    // off the longitudinal one. With invalid tilt, both keep the temperature-corrected angle.
    beamAngleResultant_Long = beamAngleWithTempCorrection;
    beamAngleResultant_Tra = beamAngleWithTempCorrection;
    if (tilt_X_sensor.getValidity()) {
        beamAngleResultant_Tra -= tilt_X_sensor.getValue();
        beamAngleResultant_Long -= tilt_Y_sensor.getValue();
    }
    // The depths this step tests are the previous sentence's averages, because updateDepths runs
    // after it.
    limitLowSpeeds();
    updateDepths();
    updateSpeeds();
    updateSensorAxes();
    updateShipAxes();
    updateCourses();
    calibrateResultants();
    // With useGround false this always clears the four water-current values; a current exists only
    // after a later call that passes ground speeds.
    calculateWaterCurrent(0.0f, 0.0f, false);
    updateCalibratedComponents();
    updateDistances();
}

// Piecewise-linear in temperature over f_BeamAngle. Entries 0 to 6 sit at -8, 0, 9, 16, 23, 30 and
// 40 degrees, and the last segment is extended up to 50. A non-finite value or one outside -8 to
// 50 is read as 18. Example: 12.5 lies halfway between 9 and 16, so the result is the mean of
// entries 2 and 3.
double RV2DataModel::beamAngleDegrees(float temperature)
{
    double t = static_cast<double>(temperature);
    if (!std::isfinite(t) || t < -8.0 || t > 50.0)
        t = 18.0;
    const auto a = [](int i) { return static_cast<double>(f_BeamAngle[static_cast<size_t>(i)]); };
    if (t < 0.0)
        return a(1) + (a(1) - a(0)) * t / 8.0;
    if (t < 9.0)
        return a(2) + (t - 9.0) * (a(2) - a(1)) / 9.0;
    if (t < 16.0)
        return a(3) + (t - 16.0) * (a(3) - a(2)) / 7.0;
    if (t < 23.0)
        return a(4) + (t - 23.0) * (a(4) - a(3)) / 7.0;
    if (t < 30.0)
        return a(5) + (t - 30.0) * (a(5) - a(4)) / 7.0;
    return a(6) + (t - 40.0) * (a(6) - a(5)) / 10.0;
}

void RV2DataModel::updateTemperatureAndBeamAngle()
{
    const calibration& cal = m_setup->getCalibration();
    // The one-point calibration shifts the averaged temperature by real minus measured. Example:
    // measured 20, real 19 and an average of 21 give 20.
    if (temperatureAvg.getValidity())
        setOrInvalidate(temperatureWithOffset,
                        temperatureAvg.getValue() + cal.getRealTemp1() - cal.getMeasuredTemp1(), timestamp);
    else
        temperatureWithOffset.setValidity(false);
    // Without a valid temperature the angle is taken at 18 degrees, the same fallback
    // beamAngleDegrees uses.
    const float t = temperatureWithOffset.getValidity() ? temperatureWithOffset.getValue() : 18.0f;
    beamAngleWithTempCorrection = static_cast<float>(beamAngleDegrees(t) * std::numbers::pi / 180.0);
}

void RV2DataModel::updateTilt()
{
    // A missing axis invalidates the sensor and boat tilts but leaves the averaged boat tilts as
    // they were.
    if (!isNumber(accX_Raw) || !isNumber(accY_Raw) || !isNumber(accZ_Raw)) {
        for (varFloat* v :
             {&tilt_X_sensor, &tilt_Y_sensor, &tilt_Z_sensor, &tilt_X_boat, &tilt_Y_boat, &tilt_Z_boat})
            v->setValidity(false);
        return;
    }
    // The integer readings are scaled by 1/1000, one is added to X, and the axes are passed in Z,
    // Y, X order.
    const QPointF rollPitch = RollPitchConvert::CalculateRollPitch(accZ_Raw / 1000.0f, accY_Raw / 1000.0f,
                                                                   accX_Raw / 1000.0f + 1.0f);
    const auto roll = static_cast<float>(rollPitch.x());
    const auto pitch = static_cast<float>(rollPitch.y());
    const calibration& cal = m_setup->getCalibration();
    tilt_X_sensor.setValue(roll, timestamp);
    tilt_Y_sensor.setValue(pitch, timestamp);
    tilt_Z_sensor.setValue(0.0f, timestamp);
    // The boat tilt removes the calibrated roll and pitch offsets; Z is always zero.
    tilt_X_boat.setValue(roll - cal.getRollOffsetRad(), timestamp);
    tilt_Y_boat.setValue(pitch - cal.getPitchOffsetRad(), timestamp);
    tilt_Z_boat.setValue(0.0f, timestamp);
    tilt_X_boat_averaged.setValue(roll - cal.getRollOffsetRad(), timestamp);
    tilt_Y_boat_averaged.setValue(pitch - cal.getPitchOffsetRad(), timestamp);
    tilt_Z_boat_averaged.setValue(0.0f, timestamp);
}

void RV2DataModel::limitLowSpeeds()
{
    // Clamping happens only when low-speed GPS correction is on, the sensor is not simulated and
    // the GPS movement detector reports the ship as not moving.
    if (!m_setup->getMx44Setup().getLowSpeedGPS_Correction() || sensorSimulationOn ||
        !m_GPS_movement_detector->isNotMoving())
        return;
    const auto clamp = [](float& v, float limit) {
        if (isNumber(v))
            v = std::clamp(v, -limit, limit);
    };
    if (sogLongRawValid)
        clamp(sogLongRaw, LOW_SPEED_CORRECTION_LIMIT_SOG);
    if (sogTraRawValid)
        clamp(sogTraRaw, LOW_SPEED_CORRECTION_LIMIT_SOG);
    // The STW beams are clamped only when both averaged depths are valid and below
    // STW_DEPTH_LIMIT; the SOG beams are clamped regardless of depth.
    if (depthFwdAvg.getValidity() && depthSideAvg.getValidity() && depthFwdAvg.getValue() < STW_DEPTH_LIMIT &&
        depthSideAvg.getValue() < STW_DEPTH_LIMIT) {
        if (stwLongRawValid)
            clamp(stwLongRaw, LOW_SPEED_CORRECTION_LIMIT_STW);
        if (stwTraRawValid)
            clamp(stwTraRaw, LOW_SPEED_CORRECTION_LIMIT_STW);
    }
}

// Only a moving-average value with averaging on screens a sample. A number that validateDepthData
// rejects against the limit and the current average is dropped, and the average is left unchanged.
// Non-numbers go straight to setValue.
void RV2DataModel::feedDepth(varFloat& avg, float v)
{
    if (avg.getUseAverage() && avg.getOutputFrom() == MOVING_AVERAGE && isNumber(v) &&
        !sensor_data_validator::validateDepthData(v, DEPTH_PLAUSIBILITY_LIMIT, avg.getValue()))
        return;
    avg.setValue(v, timestamp);
}

void RV2DataModel::updateDepths()
{
    float fwd = NMEA_NA_FLOAT;
    float side = NMEA_NA_FLOAT;
    // Simulated depths skip the beam-angle correction and the screening and use the fixed
    // simulated angle. Example: a slant of 10 becomes about 8.66.
    if (sensorSimulationOn) {
        if (isNumber(depthFwdRaw))
            fwd = depthFwdRaw * std::cos(SIMULATED_BEAM_ANGLE);
        if (isNumber(depthSideRaw))
            side = depthSideRaw * std::cos(SIMULATED_BEAM_ANGLE);
        depthFwdAvg.setValue(fwd, timestamp);
        depthSideAvg.setValue(side, timestamp);
    } else {
        if (isNumber(depthFwdRaw))
            fwd = verticalDepth(depthFwdRaw, beamAngleResultant_Long);
        if (isNumber(depthSideRaw))
            side = verticalDepth(depthSideRaw, beamAngleResultant_Tra);
        feedDepth(depthFwdAvg, fwd);
        feedDepth(depthSideAvg, side);
    }
    // In both modes, the bottom check gets the two vertical depths every sentence, with the marker
    // for a missing beam.
    checkButtom.addSample(fwd, side);
}

// Screens like feedDepth, but against the vessel's maximum speed from the setup.
void RV2DataModel::feedSpeed(varFloat& avg, float v)
{
    if (avg.getUseAverage() && avg.getOutputFrom() == MOVING_AVERAGE && isNumber(v) &&
        !sensor_data_validator::validateSpeedData(v, m_setup->getRv2Setup().getVesselMaxSpeed(),
                                                  avg.getValue()))
        return;
    avg.setValue(v, timestamp);
}

void RV2DataModel::updateSpeeds()
{
    // Simulated speeds go straight into the averages without beam-angle correction or screening,
    // and an invalid beam stores the marker instead of being left alone.
    if (sensorSimulationOn) {
        stwLongAvg.setValue(stwLongRawValid ? stwLongRaw : NMEA_NA_FLOAT, timestamp);
        stwTraAvg.setValue(stwTraRawValid ? stwTraRaw : NMEA_NA_FLOAT, timestamp);
        sogLongAvg.setValue(sogLongRawValid ? sogLongRaw : NMEA_NA_FLOAT, timestamp);
        sogTraAvg.setValue(sogTraRawValid ? sogTraRaw : NMEA_NA_FLOAT, timestamp);
        return;
    }
    const auto horizontal = &RV2DataModel::horizontalSpeed;
    // A transverse raw water speed above AFT_WATER_SPEED_LIMIT is replaced by zero and flagged in
    // stwRawTraReplaced, which is reset every sentence.
    stwRawTraReplaced = false;
    if (stwTraRawValid && isNumber(stwTraRaw) && stwTraRaw > AFT_WATER_SPEED_LIMIT) {
        stwTraRaw = 0.0f;
        stwRawTraReplaced = true;
    }
    // A beam without a valid reading leaves its average as it is: it times out by itself.
    if (stwLongRawValid && isNumber(stwLongRaw))
        feedSpeed(stwLongAvg, horizontal(stwLongRaw, beamAngleResultant_Long));
    if (stwTraRawValid && isNumber(stwTraRaw))
        feedSpeed(stwTraAvg, horizontal(stwTraRaw, beamAngleResultant_Tra));
    if (sogLongRawValid && isNumber(sogLongRaw))
        feedSpeed(sogLongAvg, horizontal(sogLongRaw, beamAngleResultant_Long));
    if (sogTraRawValid && isNumber(sogTraRaw))
        feedSpeed(sogTraAvg, horizontal(sogTraRaw, beamAngleResultant_Tra));
}

void RV2DataModel::updateSensorAxes()
{
    if (sensorSimulationOn) {
        stwLongSensor.setValue(stwLongRawValid ? stwLongRaw : NMEA_NA_FLOAT, timestamp);
        stwTraSensor.setValue(stwTraRawValid ? stwTraRaw : NMEA_NA_FLOAT, timestamp);
        sogLongSensor.setValue(sogLongRawValid ? sogLongRaw : NMEA_NA_FLOAT, timestamp);
        sogTraSensor.setValue(sogTraRawValid ? sogTraRaw : NMEA_NA_FLOAT, timestamp);
    } else {
        // When the bottom is lost, the sensor-axis SOG becomes the marker while STW is kept; these
        // four values get a zero timestamp.
        const bool bottomLost = checkButtom.isBottomLost();
        stwLongSensor.setValue(valueOf(stwLongAvg), 0);
        stwTraSensor.setValue(valueOf(stwTraAvg), 0);
        sogLongSensor.setValue(bottomLost ? NMEA_NA_FLOAT : valueOf(sogLongAvg), 0);
        sogTraSensor.setValue(bottomLost ? NMEA_NA_FLOAT : valueOf(sogTraAvg), 0);
    }
    const float draft = m_setup->getRv2Setup().getDraft();
    const bool bottomValid = checkButtom.isBottomValid();
    // Depth below the surface is the vertical depth plus the draft. It is invalid when the bottom
    // is not valid or the sum is negative. Example: 4.2 with a draft of 1.5 gives 5.7.
    const auto belowSurface = [&](varFloat& out, varFloat& avg) {
        const float d = bottomValid ? valueOf(avg) : NMEA_NA_FLOAT;
        if (isNumber(d) && d + draft >= 0.0f)
            out.setValue(d + draft, timestamp);
        else
            out.setValidity(false);
    };
    belowSurface(depthFwd, depthFwdAvg);
    belowSurface(depthSide, depthSideAvg);
}

void RV2DataModel::updateShipAxes()
{
    const calibration& cal = m_setup->getCalibration();
    // Turns sensor axes into ship axes by theta. Example: l = 10, t = 0 and theta = 0.1 rad give
    // about 9.95 long and -1.00 transverse. If either input is missing, both outputs are cleared.
    const auto rotate = [this](varFloat& inL, varFloat& inT, varFloat& outL, varFloat& outT, float theta) {
        const float l = valueOf(inL);
        const float t = valueOf(inT);
        if (!isNumber(l) || !isNumber(t)) {
            outL.setValidity(false);
            outT.setValidity(false);
            return;
        }
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        outL.setValue(l * c + t * s, timestamp);
        outT.setValue(-l * s + t * c, timestamp);
    };
    // STW is turned by the STW offset angle and SOG by the installation angle.
    rotate(stwLongSensor, stwTraSensor, stwLongBoatNoCallib, stwTraBoatNoCallib, cal.getSTW_offsetAngleRad());
    rotate(sogLongSensor, sogTraSensor, sogLongBoatNoCallib, sogTraBoatNoCallib,
           cal.getInstalationAngleRad());
    // The resultant is the vector length; for example, 3 and 4 give 5.
    const auto resultant = [this](varFloat& l, varFloat& t, varFloat& out) {
        const float lv = valueOf(l);
        const float tv = valueOf(t);
        if (isNumber(lv) && isNumber(tv))
            out.setValue(std::hypot(lv, tv), timestamp);
        else
            out.setValidity(false);
    };
    resultant(stwLongBoatNoCallib, stwTraBoatNoCallib, stwResBoatNoCallib);
    resultant(sogLongBoatNoCallib, sogTraBoatNoCallib, sogResBoatNoCallib);
}

// Wraps the difference into -π to π so a jump across ±π goes the short way, then clamps it to
// MAX_DIRECTION_CHANGE. The sum is not wrapped again. Example: previous 3.1 and next -3.1 give a
// difference of about 0.083, so the result is about 3.183 if the clamp allows it.
float RV2DataModel::limitAngleChange(float previous, float next)
{
    float diff = next - previous;
    while (diff > PI_F)
        diff -= 2.0f * PI_F;
    while (diff < -PI_F)
        diff += 2.0f * PI_F;
    diff = std::clamp(diff, -MAX_DIRECTION_CHANGE, MAX_DIRECTION_CHANGE);
    return previous + diff;
}

void RV2DataModel::updateCourses()
{
    // The course is atan2(tra, long), rate-limited against the last valid course; the boat course
    // copies it with a zero timestamp. A missing component clears both, so the next valid course
    // is taken without limiting.
    const auto course = [this](varFloat& l, varFloat& t, varFloat& sensor, varFloat& boat) {
        const float lv = valueOf(l);
        const float tv = valueOf(t);
        if (!isNumber(lv) || !isNumber(tv)) {
            sensor.setValidity(false);
            boat.setValidity(false);
            return;
        }
        float angle = std::atan2(tv, lv);
        if (sensor.getValidity())
            angle = limitAngleChange(sensor.getValue(), angle);
        sensor.setValue(angle, timestamp);
        boat.setValue(angle, 0);
    };
    course(stwLongBoatNoCallib, stwTraBoatNoCallib, ctwResSensor, ctwResBoat);
    course(sogLongBoatNoCallib, sogTraBoatNoCallib, cogResSensor, cogResBoat);
}

void RV2DataModel::calibrateResultants()
{
    // A fixed-speed simulation passes the resultants through without calibration or the speed
    // bound.
    const bool fixedSimulation =
        sensorSimulationOn && m_setup->getSimulationParameters().getSimulationSource() == SENSOR_FIXED_SPEED;
    // Otherwise, a calibrated speed at or above the vessel maximum plus MAX_SPEED_MARGIN
    // invalidates the output.
    const float limit = m_setup->getRv2Setup().getVesselMaxSpeed() + MAX_SPEED_MARGIN;
    const auto calibrate = [&](varFloat& in, varFloat& out, bool stw) {
        const float v = valueOf(in);
        if (!isNumber(v)) {
            out.setValidity(false);
            return false;
        }
        float c = v;
        if (!fixedSimulation) {
            c = stw ? speedCalib->getCalbratedStw(v) : speedCalib->getCalibratedSog(v);
            if (!isNumber(c) || c >= limit) {
                out.setValidity(false);
                return false;
            }
        }
        out.setValue(c, timestamp);
        return true;
    };
    // Only the speed the output mode relies on drives the averaging choice: STW in SogAndStw and
    // SOG in SogOnly, both without a GPS speed.
    if (calibrate(stwResBoatNoCallib, stwResBoatCallibrated, true) && isOutputMode(RV2_Setup::SogAndStw))
        checkSpeedAveraging(stwResBoatCallibrated.getValue(), NO_GPS_SPEED);
    if (calibrate(sogResBoatNoCallib, sogResBoatCallibrated, false) && isOutputMode(RV2_Setup::SogOnly))
        checkSpeedAveraging(sogResBoatCallibrated.getValue(), NO_GPS_SPEED);
}

void RV2DataModel::updateCalibratedComponents()
{
    // Rebuilds the components from the calibrated resultant and the sensor course, so calibration
    // scales the vector without turning it. Example: 10 at 0.1 rad gives about 9.95 and 1.00.
    const auto components = [this](varFloat& res, varFloat& course, varFloat& outL, varFloat& outT) {
        const float r = valueOf(res);
        const float a = valueOf(course);
        if (!isNumber(r) || !isNumber(a)) {
            outL.setValidity(false);
            outT.setValidity(false);
            return;
        }
        outL.setValue(r * std::cos(a), timestamp);
        outT.setValue(r * std::sin(a), timestamp);
    };
    components(stwResBoatCallibrated, ctwResSensor, stwLongBoatCallibrated, stwTraBoatCallibrated);
    components(sogResBoatCallibrated, cogResSensor, sogLongBoatCallibrated, sogTraBoatCallibrated);
}

// An increment covers the time since the last one that carried a speed, so a few sentences
// without a valid speed are made good by the next. A gap longer than MAX_DISTANCE_GAP_MS (the
// sensor was off, muted or in standby) is not: the ship's speed over it is unknown, and
// multiplying the first speed after hours of silence by those hours would add miles that
// were never sailed. A clock that went back covers nothing either.
void RV2DataModel::updateDistances()
{
    // A delta holds the distance added by this sentence, not a running total. Without a speed it
    // is zeroed but keeps its old timestamp, so the next speed covers the whole gap. Example: 12
    // over 1000 ms gives 12 × 1000 / 3 600 000 ≈ 0.00333.
    const auto increment = [this](varFloat& delta, float speed) {
        quint64 t0 = delta.getTimeStamp();
        if (t0 == 0)
            t0 = timestamp;
        if (!isNumber(speed)) {
            delta.setValue(0.0f, t0);
            return;
        }
        const quint64 gap = timestamp >= t0 ? timestamp - t0 : 0;
        const double hours = gap <= MAX_DISTANCE_GAP_MS ? static_cast<double>(gap) / MS_PER_HOUR : 0.0;
        delta.setValue(static_cast<float>(static_cast<double>(speed) * hours), timestamp);
    };
    const float stw = valueOf(stwResBoatCallibrated);
    const float sog = valueOf(sogResBoatCallibrated);
    increment(deltaWaterDistanceTraveled, stw);
    // Ground distance falls back to the water speed when no SOG is available.
    increment(deltaGroundDistanceTraveled, isNumber(sog) ? sog : stw);
}

// The lever runs from the sensor to the stern. π/10800 equals π/180 divided by 60, so a rate in
// degrees per minute times metres gives m/s. Example: 30 with a 50 m lever gives 0.436 m/s, about
// 0.848 kn.
float RV2DataModel::sternCorrection(float rot) const
{
    const RV2_Setup& rv2 = m_setup->getRv2Setup();
    const float lever = rv2.getVesselLength() - rv2.getSensorDistanceFromBow();
    return UnitConverter::mpsToKn(rot * lever * PI_F / 10800.0f);
}

void RV2DataModel::calculateStwAft(float rot)
{
    // Needs the calibrated resultant, the course and the transverse component to be valid, and a
    // numeric rate; otherwise the stern value is cleared.
    if (stwResBoatCallibrated.getValidity() && ctwResSensor.getValidity() &&
        stwTraBoatCallibrated.getValidity() && isNumber(rot))
        stwTraAftCallibrated.setValue(stwTraBoatCallibrated.getValue() - sternCorrection(rot), timestamp);
    else
        stwTraAftCallibrated.setValidity(false);
}

void RV2DataModel::calculateSogAft(float rot)
{
    if (sogResBoatCallibrated.getValidity() && cogResSensor.getValidity() &&
        sogTraBoatCallibrated.getValidity() && isNumber(rot))
        sogTraAftCallibrated.setValue(sogTraBoatCallibrated.getValue() - sternCorrection(rot), timestamp);
    else
        sogTraAftCallibrated.setValidity(false);
}

// Both stern speeds come from one rate of turn, and each is invalid when its own inputs are.
void RV2DataModel::calculateAft(float rot)
{
    calculateStwAft(rot);
    calculateSogAft(rot);
}

void RV2DataModel::calculateWaterCurrent(float groundLong, float groundTra, bool useGround)
{
    // The current is computed only when ground speeds are given and both the speed calibration and
    // the setup's calibration allow it; otherwise all four values are cleared.
    if (!useGround || !speedCalib->allowWaterCurrentCalculation() ||
        !m_setup->getCalibration().allowWcCalculation()) {
        for (varFloat* v : {&wcLong, &wcTra, &wcRes, &wcCourse})
            v->setValidity(false);
        return;
    }
    // Each component is ground minus calibrated water speed in ship axes. Example: ground 10 and 1
    // with water 9.5 and 0.2 give 0.5 and 0.8.
    const float wl = stwLongBoatCallibrated.getValidity() && isNumber(groundLong)
                         ? groundLong - stwLongBoatCallibrated.getValue()
                         : NMEA_NA_FLOAT;
    const float wt = stwTraBoatCallibrated.getValidity() && isNumber(groundTra)
                         ? groundTra - stwTraBoatCallibrated.getValue()
                         : NMEA_NA_FLOAT;
    setOrInvalidate(wcLong, wl, timestamp);
    setOrInvalidate(wcTra, wt, timestamp);
    if (!isNumber(wl) || !isNumber(wt)) {
        wcRes.setValidity(false);
        wcCourse.setValidity(false);
        return;
    }
    const float res = std::hypot(wl, wt);
    wcRes.setValue(res, timestamp);
    // At or below WATER_CURRENT_MIN_SPEED the direction is not updated: the last course is
    // reported again, or zero if none was valid yet. m_lastWcCourseValid is never reset here.
    if (res > WATER_CURRENT_MIN_SPEED) {
        float dir = std::atan2(wt, wl);
        if (m_lastWcCourseValid)
            dir = limitAngleChange(m_lastWcCourse, dir);
        m_lastWcCourse = dir;
        m_lastWcCourseValid = true;
    } else if (!m_lastWcCourseValid) {
        m_lastWcCourse = 0.0f;
    }
    wcCourse.setValue(m_lastWcCourse, timestamp);
}

void RV2DataModel::replaceSogWithGps(quint64 ts)
{
    // A zero ts means the model's own time. The GPS used is the injected one, else the global
    // instance.
    if (ts == 0)
        ts = timestamp;
    GPS_Input* gps = m_gps ? m_gps : GPS_Input::getInstance();
    setOrInvalidate(sogLongBoatCallibrated, valueOf(gps->speedLongKnots), ts);
    setOrInvalidate(sogTraBoatCallibrated, valueOf(gps->speedTransKnots), ts);
    // The resultant and the course carry a zero timestamp while the components get ts; the GPS
    // track in degrees is turned into radians.
    setOrInvalidate(sogResBoatCallibrated, valueOf(gps->speedKnotsFromVTG), 0);
    const float track = valueOf(gps->trackDegreesTrueFromVTG);
    setOrInvalidate(cogResBoat, isNumber(track) ? UnitConverter::degToRad(track) : NMEA_NA_FLOAT, 0);
    const float rot = valueOf(gps->rateOfTurnFromROT);
    // The stern SOG uses the GPS rate of turn. Unlike calculateSogAft, it needs only the
    // transverse speed to be valid.
    if (sogTraBoatCallibrated.getValidity() && isNumber(rot))
        sogTraAftCallibrated.setValue(sogTraBoatCallibrated.getValue() - sternCorrection(rot), ts);
    else
        sogTraAftCallibrated.setValidity(false);
}

// Acts only in SatLog mode, where there is no sensor water speed. All water-based values are
// cleared, the model time takes the GPS reception time, and SOG comes from GPS.
void RV2DataModel::handleGPS_Input()
{
    if (!isOutputMode(RV2_Setup::SatLog))
        return;
    GPS_Input* gps = m_gps ? m_gps : GPS_Input::getInstance();
    for (varFloat* v : {&stwLongBoatCallibrated, &stwTraBoatCallibrated, &stwTraAftCallibrated, &wcLong,
                        &wcTra, &wcRes, &wcCourse})
        v->setValidity(false);
    timestamp = gps->getReceivedTimeStamp();
    replaceSogWithGps(0);
}

// SatLog always uses NormalAvr. With low-speed correction and a GPS speed, a speed below
// StillSpeedKn picks GPS_StillAvr, and leaving that mode steps to LowSpeedAvr. Without a GPS
// speed, and unless GPS_StillAvr holds, 6.5 or below picks LowSpeedAvr, else NormalAvr. Example:
// 7.0 without GPS gives NormalAvr.
void RV2DataModel::checkSpeedAveraging(float speed, float gpsSpeed)
{
    const AveragingType before = m_setup->getAveragingUsed();
    AveragingType mode = before;
    if (isOutputMode(RV2_Setup::SatLog)) {
        mode = NormalAvr;
    } else {
        const bool gpsGiven = gpsSpeed != NO_GPS_SPEED;
        if (m_setup->getMx44Setup().getLowSpeedGPS_Correction() && gpsGiven) {
            if (gpsSpeed < GpsMovementDetection::StillSpeedKn)
                mode = GPS_StillAvr;
            else if (mode == GPS_StillAvr)
                mode = LowSpeedAvr;
        }
        if (!gpsGiven && mode != GPS_StillAvr)
            mode = speed <= 6.5f ? LowSpeedAvr : NormalAvr;
    }
    if (mode != before)
        m_setup->setAveragingUsed(mode);
    // The periods are reapplied on every call; apply skips a pair whose period already matches.
    setSpeedAveragingPeriod();
}

void RV2DataModel::setSpeedAveragingPeriod()
{
    const RV2_Setup& rv2 = m_setup->getRv2Setup();
    const AveragingType used = m_setup->getAveragingUsed();
    // Because a pair is touched only when its period changes, each log line marks a real change.
    // Alpha comes from the table and the slew limit counts twice the seconds, so 5 s gives 10.
    const auto apply = [](varFloat& l, varFloat& t, int seconds, const char* text) {
        if (seconds == l.getDefaultAveragingPeriodS())
            return;
        Logger::instance()->append(QLatin1String(text) + QString::number(seconds), LOG_INFO);
        for (varFloat* v : {&l, &t}) {
            v->setDefaultAveragingPeriodS(seconds);
            v->exponentialFilter.setAlpha(TimeToAlphaTable::getAlpha(seconds));
            v->slewLimit.setAveragingCount(2 * seconds);
        }
    };
    apply(stwLongAvg, stwTraAvg, rv2.getCurrentStwAveragingTime(used), "STW AVERAGING:     ");
    apply(sogLongAvg, sogTraAvg, rv2.getCurrentSogAveragingTime(used), "SOG AVERAGING:     ");
}

void RV2DataModel::setDepthAveragingPeriod(int)
{
    prevDepthAveragingPeriod = DEPTH_AND_TEMPERATURE_WINDOW_S;
    depthFwdAvg.setDefaultAveragingPeriodS(DEPTH_AND_TEMPERATURE_WINDOW_S);
    depthSideAvg.setDefaultAveragingPeriodS(DEPTH_AND_TEMPERATURE_WINDOW_S);
}

void RV2DataModel::setTiltAveragingPeriod(int seconds)
{
    prevTiltAveragingPeriod = seconds;
    for (varFloat* v : {&accX_Avg, &accY_Avg, &accZ_Avg})
        v->setDefaultAveragingPeriodS(seconds);
}

void RV2DataModel::setTempAveragingPeriod(int)
{
    prevTempAveragingPeriod = DEPTH_AND_TEMPERATURE_WINDOW_S;
    temperatureAvg.setDefaultAveragingPeriodS(DEPTH_AND_TEMPERATURE_WINDOW_S);
}

void RV2DataModel::setBoatTiltAveragingPeriod(int seconds)
{
    for (varFloat* v : {&tilt_X_boat_averaged, &tilt_Y_boat_averaged, &tilt_Z_boat_averaged})
        v->setDefaultAveragingPeriodS(seconds);
}

// Only the four speeds follow the given mode. Depth, acceleration and temperature are forced to
// the moving average, which is the only output from which feedDepth screens samples.
void RV2DataModel::setOutputFrom(UseOutputFrom mode)
{
    for (varFloat* v : {&stwLongAvg, &stwTraAvg, &sogLongAvg, &sogTraAvg})
        v->setOutputFrom(mode);
    for (varFloat* v : {&depthFwdAvg, &depthSideAvg, &accX_Avg, &accY_Avg, &accZ_Avg, &temperatureAvg})
        v->setOutputFrom(MOVING_AVERAGE);
}

// Null reverts to the model's identity calibration.
void RV2DataModel::setSpeedCalibrationData(SpeedCalibrationSource* calibration)
{
    speedCalib = calibration ? calibration : &m_identityCalibration;
}

// m_averagingOn records the state, so slotOutputParametersChanged switches only on a change.
void RV2DataModel::turnAveragingOn()
{
    for (varFloat* v : m_averaged)
        v->setUseAverage(true);
    m_averagingOn = true;
}

void RV2DataModel::turnAveragingOff()
{
    for (varFloat* v : m_averaged)
        v->setUseAverage(false);
    m_averagingOn = false;
}

// Clears the validity of every listed value. The raw fields and the remembered water-current
// course are not touched.
void RV2DataModel::invalidateData()
{
    for (varFloat* v : m_values)
        v->setValidity(false);
}

// SatLog turns averaging off and any other mode turns it back on; nothing happens when the state
// already matches.
void RV2DataModel::slotOutputParametersChanged()
{
    const bool satLog = isOutputMode(RV2_Setup::SatLog);
    if (satLog && m_averagingOn)
        turnAveragingOff();
    else if (!satLog && !m_averagingOn)
        turnAveragingOn();
}
