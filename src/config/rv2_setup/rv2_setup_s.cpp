/*
 * Gives the QObject-derived record value copies: both the copy constructor and assignment copy its
 * twenty setting values from another record.
 */
#include "rv2_setup_s.h"

// Builds a new QObject with no parent, then fills in the values through operator=.
RV2_Setup_S::RV2_Setup_S(const RV2_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

// Only the values are copied; the target keeps its own QObject identity and parent.
RV2_Setup_S& RV2_Setup_S::operator=(const RV2_Setup_S& other)
{
    draft = other.draft;
    vesselMaxSpeed = other.vesselMaxSpeed;
    vesselLength = other.vesselLength;
    sensorDistanceFromBow = other.sensorDistanceFromBow;
    tonnage = other.tonnage;
    averagingTime = other.averagingTime;
    lowSpeedAveragingTime = other.lowSpeedAveragingTime;
    stwAveragingTime = other.stwAveragingTime;
    stwLowSpeedAveragingTime = other.stwLowSpeedAveragingTime;
    gpsStillAveragingTime = other.gpsStillAveragingTime;
    currentCorrection = other.currentCorrection;
    stwOn = other.stwOn;
    sogLostBottom = other.sogLostBottom;
    shalowWaterPingLenght = other.shalowWaterPingLenght;
    deepWaterPingLenght = other.deepWaterPingLenght;
    depthPingChangeLimit = other.depthPingChangeLimit;
    useTwoDecimals = other.useTwoDecimals;
    newDepthSwitch = other.newDepthSwitch;
    outputParams = other.outputParams;
    samplingDistance = other.samplingDistance;
    return *this;
}
