// The unit's alert management: five alerts (STW and SOG too low or too high, and the system
// alert), when each becomes active and when it is rectified, acknowledge and silence from the
// network, the display's buttons and the aux inputs, the "ALRS" lines for the displays, and
// the alarm relay, speed-limit relay and beeper through signals. Alerts go to the bridge in
// the ALR/ACK style or the ALF/ACN/ALC style, as the alert identifiers setup chooses.
#pragma once

#include "alarminstance.h"
#include "alarmtypes.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class ALF_controller;
class ALR_Controller;
class AlarmIDs_Setup;
class AlarmLimits_Setup;
class MsgALRS;
class NmeaMessage;
class Outpu_Channels_Setup;

// Lives in the main thread.
class AlarmController : public QObject
{
    Q_OBJECT
public:
    // What the controller reads from the rest of the unit; the wiring hands it in.
    struct Environment
    {
        AlarmIDs_Setup* ids = nullptr;
        AlarmLimits_Setup* limits = nullptr;
        Outpu_Channels_Setup* channels = nullptr;
        // The SFI the alert sentences are addressed to (the unit setup's alert destination).
        std::function<QString()> alarmDestination;
        // Whether the simulation parameters let the alert test raise the system alert.
        std::function<bool()> testAlarmOutputOn;
        // The "ALRS" mode number: 1 sensor demonstration, 2 alert test, 3 synchronisation, else 0.
        std::function<int()> simulatorType;
        // UTC "hhmmss.ss" of now, empty while no time source is known.
        std::function<QString()> timeStamp;
    };

    static constexpr int AlrReportEvery = 15;
    static constexpr int AlcReportEvery = 10;

    explicit AlarmController(Environment environment, QObject* parent = nullptr);
    ~AlarmController() override;

    static QString getUserAlarmMsg(int index);

    AlarmInstance* getAlarmInstance(AlarmSource source);
    const AlarmInstance* getAlarmInstance(AlarmSource source) const;
    // A new "ALRS" sentence, owned by the caller.
    MsgALRS* getAlarmForDisplay() const;
    int getAlarmID(AlarmSource source) const;
    bool useALR() const;
    bool sensorLost() const { return bSensorLost; }
    bool displayLost() const { return bDisplayLost; }
    // Whether that cause of the system alert was raised and not yet ended.
    bool isSystemAlarmRaised(SystemAlarmType type) const;
    bool hasUnacknowledgedAlarm() const { return m_hasUnacknowledgedAlarm; }

    // Sends an ALR, ALF or ALC on every channel whose alert output is on; takes the sentence.
    void sendAlarmMessage(NmeaMessage* msg);

public slots:
    // Once a tick of the periodic scheduler: the repeated ALR reports or ALC lists.
    void periodicalTestAndSend();
    void checkLowSpeed(float speed, bool water);
    void checkHighSpeed(float speed, bool water);
    void checkSpeedWarnWater(float speed);
    void setSystemAlarm(SystemAlarmType type);
    void exitSystemAlarm(SystemAlarmType type);
    void exitSpeedAlarms();
    // Both take the sentence.
    void handleACN(NmeaMessage* msg);
    void handleACK(NmeaMessage* msg);
    void handleUserACK();
    void handleUserAlarmSilence();
    void slotAlertStateChanged(AlarmSource source);

signals:
    void sigSetAlarmAuxOutput(bool hasUnacknowlegment);
    void sigSetSpeedLimitAuxOutput(bool speedLimitWarning);
    // The receiver owns the sentence.
    void sigSendSingleOnUdp(NmeaMessage* msgALR);
    void sigSendOnNmeaOutput(int nNmeaOutput, NmeaMessage* msg);
    void sigSilenceAlarmBeepOutput(bool silenceBeepOutput);

private:
    struct Limit
    {
        AlarmSource source;
        float limit;
    };
    Limit lowLimit(bool water) const;
    Limit highLimit(bool water) const;
    void checkLimit(const Limit& limit, float speed, bool high);

    // After any change of an alert: "ALRS" to the displays, relay, beeper, and the sentence of
    // the configured style.
    void report(AlarmSource source);
    void notifySide(AlarmSource source);
    void sendAlarmForDisplay();
    void checkUnitAck_forAuxOutput();
    void updateBeeper();
    void onAckHandled();
    void emitOnUdp(NmeaMessage* msg);
    void emitOnNmea(int channel, NmeaMessage* msg);

    std::array<std::unique_ptr<AlarmInstance>, AlarmInstanceCount> alarmInstance;
    bool m_hasUnacknowledgedAlarm = false;
    bool bSensorLost = false;
    bool bDisplayLost = false;
    bool bAlarmTest = false;
    bool bSpeedGround_WarnAlert = false;
    bool bSpeedWater_WarnAlert = false;
    std::unique_ptr<ALR_Controller> alr_Controller;
    std::unique_ptr<ALF_controller> alf_Controller;
    Environment m_env;

    friend class ALR_Controller;
    friend class ALF_controller;
};
