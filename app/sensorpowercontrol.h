// Sensor power, mute ("synch") and first contact: the power line, the five-second wait after
// power-on, the mute handshake (up to ten sends until the sensor acknowledges) and the standby
// sequence that mutes the sensor or, when it does not answer, switches it off. Lives in the
// main thread.
#pragma once

#include "unittimer.h"

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <functional>

class GPIO;
class SerialSensor;

class SensorPowerControl : public QObject
{
    Q_OBJECT
public:
    static constexpr int SENSOR_FIRST_CONTACT_MS = 5000;
    static constexpr int MUTE_RESEND_MS = 100;
    static constexpr int MUTE_MAX_SENDS = 10;
    static constexpr int STANDBY_OFF_DELAY_MS = 3000;
    static constexpr int INITIAL_CONFIG_REPEAT_MS = 60000;

    // What the control asks of the setup, handed in by the wiring.
    struct Standby
    {
        // The system is in standby now.
        std::function<bool()> active;
        // The unit was switched off in standby (the displays' stored state).
        std::function<bool()> storedAtPowerOff;
    };

    SensorPowerControl(SerialSensor& port, GPIO& powerLine, Standby standby, QObject* parent = nullptr);

    void turnSensorOn();
    void turnSensorOff();
    void sensorReset();
    bool isSensorPowered();

    static bool synchOn() { return s_synchOn.load(); }
    int muteCommandCount() const { return m_muteCommandCount; }
    bool standbyOffPending() const { return m_standbyOffTimer.isActive(); }

public slots:
    void slotRequestSNF();
    void slotSendInitialConfigToSensor();
    void slotSynchRequest(bool on);
    void slotSendMuteCommandToRV2();
    void slotSynchConfirmed(bool on);
    void slotSynchOffNmeaReceived(bool on);
    void slotShotDownSensor(bool standby);
    void slotStandbyTurnSensorOff();
    void slotStandbyTurnSensorOn();
    void Reload_FPGA();
    void slotReloadSensorRV2();

signals:
    // First contact after power-on: the sensor is ready for its configuration.
    void sigFirstContact();
    void sigSendInitialConfig();
    // The standby state asked for is reached (muted or switched off, or back on).
    void sigStandbyConfirmed(bool standby);
    // Powered on while the displays had the unit in standby: it asks to go back to standby and
    // wakes up when the displays ask for it.
    void sigResumeStandbyAfterPowerOff();
    void sigSynchConfirmed(bool on);

private:
    SerialSensor& m_port;
    GPIO& m_power;
    Standby m_standby;

    static std::atomic<bool> s_synchOn;
    // The current mute was asked for by a standby request.
    std::atomic<bool> m_muteFromStandby{false};
    // The first mute request is always sent.
    std::atomic<bool> m_firstSynch{true};
    QByteArray m_muteCommand;
    bool m_muteRequested = false;
    int m_muteCommandCount = 0;
    bool m_firstConfigToSensor = true;
    UnitTimer m_firstContactTimer;
    UnitTimer m_muteTimer;
    UnitTimer m_initialConfigRepeat;
    UnitTimer m_standbyOffTimer;
    UnitTimer m_resetTimer;
};
