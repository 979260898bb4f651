/*
 * Copies field by field, because QObject copying is disabled. A copy starts without a parent, and
 * assignment changes only the eight limits.
 */
#include "alarmlimits_setup_s.h"

AlarmLimits_Setup_S::AlarmLimits_Setup_S(const AlarmLimits_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

AlarmLimits_Setup_S& AlarmLimits_Setup_S::operator=(const AlarmLimits_Setup_S& other)
{
    stwHighLimit = other.stwHighLimit;
    stwLowLimit = other.stwLowLimit;
    sogHighLimit = other.sogHighLimit;
    sogLowLimit = other.sogLowLimit;
    speedLevelHigh1 = other.speedLevelHigh1;
    speedLevelLow1 = other.speedLevelLow1;
    speedLevelHigh2 = other.speedLevelHigh2;
    speedLevelLow2 = other.speedLevelLow2;
    return *this;
}
