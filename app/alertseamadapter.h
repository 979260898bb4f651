// The measurement core's alert seam filled by the alert manager: system alerts and speed-limit
// checks of the core reach the AlarmController. Lives in the main thread.
#pragma once

#include "alarmcontroller.h"
#include "alertseam.h"

// Forwards the seam's system-alert and speed-check calls to an AlarmController, translating the
// seam's integer ids into SystemAlarmType values. Raising and ending an alert first run the
// AlertSeam base versions and then change the controller's alarm. Queries, speed checks and ending
// the speed alerts go to the controller alone. The controller is held by reference, so it must
// outlive the adapter.
class AlertSeamAdapter : public AlertSeam
{
public:
    explicit AlertSeamAdapter(AlarmController& alarms, QObject* parent = nullptr)
        : AlertSeam(parent), m_alarms(alarms)
    {}

    bool isSystemAlertRaised(int id) const override { return m_alarms.isSystemAlarmRaised(type(id)); }
    void raiseSystemAlert(int id) override
    {
        AlertSeam::raiseSystemAlert(id);
        m_alarms.setSystemAlarm(type(id));
    }
    void endSystemAlert(int id) override
    {
        AlertSeam::endSystemAlert(id);
        m_alarms.exitSystemAlarm(type(id));
    }
    void endAllSpeedAlerts() override { m_alarms.exitSpeedAlarms(); }
    void checkLowSpeed(float speed, bool water) override { m_alarms.checkLowSpeed(speed, water); }
    void checkHighSpeed(float speed, bool water) override { m_alarms.checkHighSpeed(speed, water); }
    void checkSpeedWarnWater(float longitudinalSpeed) override
    {
        m_alarms.checkSpeedWarnWater(longitudinalSpeed);
    }

private:
    // Any id other than the three seam ids maps to SYS_NOT_ALARM.
    static SystemAlarmType type(int id)
    {
        switch (id) {
        case SensorSilent:
            return SYS_SENSOR_LOST;
        case DisplaySilent:
            return SYS_DISPLAY_LOST;
        case SimulationOrTest:
            return SYS_ALARM_TEST;
        default:
            return SYS_NOT_ALARM;
        }
    }

    AlarmController& m_alarms;
};
