// The speed alert limits as stored in "alarm_limits_setup". The property names are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class AlarmLimits_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(float stwHighLimit READ getStwHighLimit WRITE setStwHighLimit)
    Q_PROPERTY(float stwLowLimit READ getStwLowLimit WRITE setStwLowLimit)
    Q_PROPERTY(float sogHighLimit READ getSogHighLimit WRITE setSogHighLimit)
    Q_PROPERTY(float sogLowLimit READ getSogLowLimit WRITE setSogLowLimit)
    Q_PROPERTY(float speedLevelHigh1 READ getSpeedLevelHigh1 WRITE setSpeedLevelHigh1)
    Q_PROPERTY(float speedLevelLow1 READ getSpeedLevelLow1 WRITE setSpeedLevelLow1)
    Q_PROPERTY(float speedLevelHigh2 READ getSpeedLevelHigh2 WRITE setSpeedLevelHigh2)
    Q_PROPERTY(float speedLevelLow2 READ getSpeedLevelLow2 WRITE setSpeedLevelLow2)

public:
    // Starts at the defaults below. AlarmLimits_Setup::getDefaults relies on this when it assigns
    // a fresh record.
    AlarmLimits_Setup_S() = default;

    // These accessors store and return values unchecked. Finiteness and the 0 to 99.99 range are
    // enforced by the owner's setters and its command table, never here.
    float getStwHighLimit() const { return stwHighLimit; }
    void setStwHighLimit(float value) { stwHighLimit = value; }
    float getStwLowLimit() const { return stwLowLimit; }
    void setStwLowLimit(float value) { stwLowLimit = value; }
    float getSogHighLimit() const { return sogHighLimit; }
    void setSogHighLimit(float value) { sogHighLimit = value; }
    float getSogLowLimit() const { return sogLowLimit; }
    void setSogLowLimit(float value) { sogLowLimit = value; }
    float getSpeedLevelHigh1() const { return speedLevelHigh1; }
    void setSpeedLevelHigh1(float value) { speedLevelHigh1 = value; }
    float getSpeedLevelLow1() const { return speedLevelLow1; }
    void setSpeedLevelLow1(float value) { speedLevelLow1 = value; }
    float getSpeedLevelHigh2() const { return speedLevelHigh2; }
    void setSpeedLevelHigh2(float value) { speedLevelHigh2 = value; }
    float getSpeedLevelLow2() const { return speedLevelLow2; }
    void setSpeedLevelLow2(float value) { speedLevelLow2 = value; }

private:
    // The defaults, in knots.
    float stwHighLimit = 0.0f;
    // A high limit at its default of 0 passes the owner's command range, since the lower bound
    // there is 0.0.
    float stwLowLimit = 0.0f;
    float sogHighLimit = 0.0f;
    float sogLowLimit = 0.0f;
    // With the owner's scale of 100, this default of 5.0 knots travels in command 12 as 500
    // hundredths, and the 10.0 below travels as 1000.
    float speedLevelHigh1 = 5.0f;
    float speedLevelLow1 = 0.0f;
    float speedLevelHigh2 = 10.0f;
    // A change to any default here also changes what every reset level and a failed read produce,
    // since both build a fresh record.
    float speedLevelLow2 = 0.0f;
};
