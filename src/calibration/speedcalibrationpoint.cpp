/*
 * Gives a calibration point value behaviour: it is built from its stored speeds and mounting
 * error, copies carry only the seven values, the mounting error converts to degrees, and
 * sameValues compares the points field by field.
 */
#include "speedcalibrationpoint.h"

#include <numbers>

SpeedCalibrationPoint::SpeedCalibrationPoint(int number, float realSpeed_, float measuredStw,
                                             float measuredSog, float mountingErrorRad, bool isSet_,
                                             bool sogValid_)
    : calibrationPointNumber(number), realSpeed(realSpeed_), measuredSTW(measuredStw),
      measuredSOG(measuredSog), mountingError(mountingErrorRad), isSet(isSet_), sogValid(sogValid_)
{}

// Delegates to operator= so the copy and the assignment list the same fields; a new field must go
// into operator= and sameValues, or copies and comparisons will miss it.
SpeedCalibrationPoint::SpeedCalibrationPoint(const SpeedCalibrationPoint& other) : QObject(nullptr)
{
    *this = other;
}

SpeedCalibrationPoint& SpeedCalibrationPoint::operator=(const SpeedCalibrationPoint& other)
{
    calibrationPointNumber = other.calibrationPointNumber;
    realSpeed = other.realSpeed;
    measuredSTW = other.measuredSTW;
    measuredSOG = other.measuredSOG;
    mountingError = other.mountingError;
    isSet = other.isSet;
    sogValid = other.sogValid;
    return *this;
}

float SpeedCalibrationPoint::getMountingErrorDeg() const
{
    // Radians to degrees: a stored 0.1 rad reads as about 5.73 degrees.
    return mountingError * 180.0f / std::numbers::pi_v<float>;
}

bool SpeedCalibrationPoint::sameValues(const SpeedCalibrationPoint& other) const
{
    // Exact float comparison: a NaN in any float field makes two otherwise identical points
    // compare unequal.
    return calibrationPointNumber == other.calibrationPointNumber && realSpeed == other.realSpeed &&
           measuredSTW == other.measuredSTW && measuredSOG == other.measuredSOG &&
           mountingError == other.mountingError && isSet == other.isSet && sogValid == other.sogValid;
}
