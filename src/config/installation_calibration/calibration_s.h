// The installation calibration as stored in "calibration_coeff": angles in degrees, temperatures in
// degrees Celsius. The property names are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class calibration_s : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(float instalationAngle READ getInstalationAngle WRITE setInstalationAngle)
    Q_PROPERTY(float STW_offsetAngle READ getSTW_offsetAngle WRITE setSTW_offsetAngle)
    Q_PROPERTY(bool is_STW_offsetOn READ getIs_STW_offsetOn WRITE setIs_STW_offsetOn)
    Q_PROPERTY(float pitch READ getPitch WRITE setPitch)
    Q_PROPERTY(float roll READ getRoll WRITE setRoll)
    Q_PROPERTY(float realTemp1 READ getRealTemp1 WRITE setRealTemp1)
    Q_PROPERTY(float measuredTemp1 READ getMeasuredTemp1 WRITE setMeasuredTemp1)
    Q_PROPERTY(float realTemp2 READ getRealTemp2 WRITE setRealTemp2)
    Q_PROPERTY(float measuredTemp2 READ getMeasuredTemp2 WRITE setMeasuredTemp2)
    Q_PROPERTY(
        float satLogAngleOffsetDegrees READ getSatLogAngleOffsetDegrees WRITE setSatLogAngleOffsetDegrees)
    Q_PROPERTY(bool stopOnGPS READ getStopOnGPS WRITE setStopOnGPS)

public:
    // Every field starts at the default given below, so a new record equals the first-start
    // calibration.
    calibration_s() = default;

    // Plain accessors behind the properties; the serializer reads and writes the file's keys
    // through them.
    float getInstalationAngle() const { return instalationAngle; }
    // Setters store any value as given, with no range check on angles or temperatures.
    void setInstalationAngle(float value) { instalationAngle = value; }
    float getSTW_offsetAngle() const { return STW_offsetAngle; }
    void setSTW_offsetAngle(float value) { STW_offsetAngle = value; }
    bool getIs_STW_offsetOn() const { return is_STW_offsetOn; }
    void setIs_STW_offsetOn(bool value) { is_STW_offsetOn = value; }
    float getPitch() const { return pitch; }
    void setPitch(float value) { pitch = value; }
    float getRoll() const { return roll; }
    void setRoll(float value) { roll = value; }
    float getRealTemp1() const { return realTemp1; }
    void setRealTemp1(float value) { realTemp1 = value; }
    float getMeasuredTemp1() const { return measuredTemp1; }
    void setMeasuredTemp1(float value) { measuredTemp1 = value; }
    float getRealTemp2() const { return realTemp2; }
    void setRealTemp2(float value) { realTemp2 = value; }
    float getMeasuredTemp2() const { return measuredTemp2; }
    void setMeasuredTemp2(float value) { measuredTemp2 = value; }
    // satLogAngleOffsetDegrees has no unit in its property name, but it is in degrees like the
    // other angles.
    float getSatLogAngleOffsetDegrees() const { return satLogAngleOffsetDegrees; }
    void setSatLogAngleOffsetDegrees(float value) { satLogAngleOffsetDegrees = value; }
    bool getStopOnGPS() const { return stopOnGPS; }
    void setStopOnGPS(bool value) { stopOnGPS = value; }

private:
    // The defaults; stopOnGPS is false only at first start, the defaults keep it.
    float instalationAngle = 0.0f;
    float STW_offsetAngle = 0.0f;
    // The STW offset angle is kept even while this flag is off, so switching it on again brings
    // back the last angle.
    bool is_STW_offsetOn = false;
    float pitch = 0.0f;
    float roll = 0.0f;
    // The first calibration point: the real temperature starts equal to the measured one, both 5
    // degrees.
    float realTemp1 = 5.0f;
    float measuredTemp1 = 5.0f;
    // The second point, both at 20 degrees; with each pair equal, the defaults map every measured
    // reading onto the same value.
    float realTemp2 = 20.0f;
    float measuredTemp2 = 20.0f;
    float satLogAngleOffsetDegrees = 0.0f;
    // Off by default, like the STW offset flag.
    bool stopOnGPS = false;
};
