// Owner of the speed alert limits ("alarm_limits_setup"); the alert handling compares the
// speeds with them.
#pragma once

#include "alarmlimits_setup_s.h"
#include "setupowner.h"

// Lives in the main thread as a member of the system setup.
class AlarmLimits_Setup : public SetupOwner<AlarmLimits_Setup_S>
{
public:
    static constexpr const char* FileName = "alarm_limits_setup";

    // Command 12, the eight limits in hundredths of a knot. A negative high limit would hold
    // its alert on for good, and the speeds compared never exceed two digits of knots.
    static constexpr CommandField SetupCommand[] = {
        commandScaled(0, "stwHighLimit", 100, 0.0, 99.99),
        commandScaled(1, "stwLowLimit", 100, 0.0, 99.99),
        commandScaled(2, "sogHighLimit", 100, 0.0, 99.99),
        commandScaled(3, "sogLowLimit", 100, 0.0, 99.99),
        commandScaled(4, "speedLevelHigh1", 100, 0.0, 99.99),
        commandScaled(5, "speedLevelLow1", 100, 0.0, 99.99),
        commandScaled(6, "speedLevelHigh2", 100, 0.0, 99.99),
        commandScaled(7, "speedLevelLow2", 100, 0.0, 99.99),
    };

    // Reads the file (defaults at first start).
    AlarmLimits_Setup();

    float getStwHighLimit() const { return m_record.getStwHighLimit(); }
    float getStwLowLimit() const { return m_record.getStwLowLimit(); }
    float getSogHighLimit() const { return m_record.getSogHighLimit(); }
    float getSogLowLimit() const { return m_record.getSogLowLimit(); }
    float getSpeedLevelHigh1() const { return m_record.getSpeedLevelHigh1(); }
    float getSpeedLevelLow1() const { return m_record.getSpeedLevelLow1(); }
    float getSpeedLevelHigh2() const { return m_record.getSpeedLevelHigh2(); }
    float getSpeedLevelLow2() const { return m_record.getSpeedLevelLow2(); }

    // Each setter checks (a finite number, not the missing-value marker), stores and writes
    // at once; false when refused (record unchanged, logged) or not saved.
    bool setStwHighLimit(float value);
    bool setStwLowLimit(float value);
    bool setSogHighLimit(float value);
    bool setSogLowLimit(float value);
    bool setSpeedLevelHigh1(float value);
    bool setSpeedLevelLow1(float value);
    bool setSpeedLevelHigh2(float value);
    bool setSpeedLevelLow2(float value);

    // The alert limits command's eight values in its order: all checked, then all stored
    // (received flag set, one write) or none.
    bool setAlarmLimits(float stwHighLimit, float stwLowLimit, float sogHighLimit, float sogLowLimit,
                        float speedLevelHigh1, float speedLevelLow1, float speedLevelHigh2,
                        float speedLevelLow2);

    bool getDefaults();
    // What a reset of that level does to this record: every level gives the defaults.
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
};
