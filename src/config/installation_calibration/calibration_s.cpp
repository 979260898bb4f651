/*
 * Copy construction goes through assignment, which copies the eleven stored settings one by one
 * and leaves the object name alone; a field added to the record must be added here too, or copies
 * lose it.
 */
#include "calibration_s.h"

calibration_s::calibration_s(const calibration_s& other) : QObject(nullptr)
{
    *this = other;
}

calibration_s& calibration_s::operator=(const calibration_s& other)
{
    instalationAngle = other.instalationAngle;
    STW_offsetAngle = other.STW_offsetAngle;
    is_STW_offsetOn = other.is_STW_offsetOn;
    pitch = other.pitch;
    roll = other.roll;
    realTemp1 = other.realTemp1;
    measuredTemp1 = other.measuredTemp1;
    realTemp2 = other.realTemp2;
    measuredTemp2 = other.measuredTemp2;
    satLogAngleOffsetDegrees = other.satLogAngleOffsetDegrees;
    stopOnGPS = other.stopOnGPS;
    return *this;
}
