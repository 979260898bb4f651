// The one place where the unit's parts are created and wired: serial lines, sensor link,
// board lines, the network, setup, alerts, aux I/O and, as they arrive, the rest. It also holds
// sensor power, mute ("synch") and standby control. Lives in the main thread.
#pragma once

#include "alarmcontroller.h"
#include "alertseam.h"
#include "boardlines.h"
#include "mx44_aux_handler.h"
#include "nmeamessage.h"
#include "sensorpowercontrol.h"
#include "serialreader.h"
#include "serialsensor.h"
#include "spiextension.h"
#include "udp_multicast_interface.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class IP_handler;
class RV2_Handler;
class PeriodicalHandler;
class QThread;
class ReceivedNmeaHandler;
class SystemSetup;
class SystemVariables;
class USB_setup_manipulation;
class Update_From_USB;
class UnitTimer;

class MainHandler : public QObject
{
    Q_OBJECT
public:
    explicit MainHandler(QObject* parent = nullptr);
    ~MainHandler() override;

    bool initSerial();
    void initUdp();
    void turnSensorOn();
    void turnSensorOff();
    void sensorReset();
    bool isSensorPowered();
    bool isRV2_SensorValid() const { return !sensorHeartBeatAlarmOn; }

    static bool synchOnState() { return SensorPowerControl::synchOn(); }
    int muteCommandCount() const { return sensorPower.muteCommandCount(); }
    SensorPowerControl& sensorPowerControl() { return sensorPower; }
    SerialSensor& sensorPort() { return serialReaderSensor; }
    SerialReader& nmeaPort(int channel) { return channel == 2 ? serialReaderNmea_2 : serialReaderNmea_1; }
    quint64 validSensorSentences() const { return OK_sensor_NMEA_count; }
    quint64 invalidSensorSentences() const { return NOK_sensor_NMEA_count; }
    SystemSetup* systemSetup() const { return SysSetup; }
    udp_multicast_interface& udpInterface() { return udp_interface; }
    AlarmController& alarms() { return *alarmController; }
    MX44_AUX_Handler& auxHandler() { return *auxhandler; }
    // Sensor demonstration on and confirmed by the sensor.
    bool isSensorDemoActive() const;
    ReceivedNmeaHandler* receivedHandler() const { return receivedNmeaHandler; }
    PeriodicalHandler* periodicalHandler() const { return m_periodic; }
    AlertSeam* alertSeam() const { return m_alerts; }
    // The alert manager takes the seam over (the handler keeps ownership of neither).
    void setAlertSeam(AlertSeam* alerts);

    // Starts the one-second tick: in a thread of its own on the board, or in the calling
    // thread (a test that drives the clock and the event loop itself).
    void startPeriodic(bool ownThread);
    // Reports one sentence to the diagnostics monitor when that channel and direction are
    // watched (IDM 3 on the network); the sentence stays the caller's.
    void sendDiagnosticsInfo(const QString& channel, const QString& direction, const NmeaMessage* message);
    // One sensor data sentence: ends the sensor alarm, restarts the heartbeat, ping pulse.
    void notifySensorMsgReceived();
    // Answers a service tool's GCF with the two CFGR records.
    void sendConifgurationToServiceSoftware();

public slots:
    void slotRequestSNF();
    void slotSendInitialConfigToSensor();
    void slotSendConfigToSensor();
    void slotSynchRequest(bool on);
    void slotSendMuteCommandToRV2();
    void slotSynchConfirmed(bool on);
    void slotSynchOffNmeaReceived(bool on);
    void slotSetupSynchRequest(bool on);
    void slotShotDownSensor(bool standby);
    void slotStandbyTurnSensorOff();
    void slotStandbyTurnSensorOn();
    void Reload_FPGA();
    void slotReloadSensorRV2();
    void slotSendSyncRV1_RV2();
    void slotStopSensorUart(bool stop);
    void slotChannelBaudChanged(const QString& channel, int baud);
    void slotSendOnNmeaOutput(int channel, NmeaMessage* message);
    void handleNmea_1_message(NmeaMessage* message);
    void handleNmea_2_message(NmeaMessage* message);
    void handleSensor_message(NmeaMessage* message);
    void slotValidSensorMsg();
    void slotInvalidSensorMsg();
    void slotSendSingleOnUdpOutput(NmeaMessage* message);
    void slotSendGroupOnUdpOutput(QList<NmeaMessage*> messages);
    void slotUpdateUDP_group();
    void slotSetupChanged(int command);
    void slotNmeaMsgReceived(NmeaMessage* message);
    void slotDisplayHeartBeatReceived(const QString& displaySfi, const QString& displayMac);
    // Driven by the periodic tick: alert housekeeping, the outputs' refresh, the display
    // supervision (over 10 s without a heartbeat) and the own heartbeat (every 60 s).
    void slotPeriodicalTestAndSend();
    void slotUpdateTimeouts();
    void slotDisplayHeratBeatAlarm();
    void slotSendHeratBeatMsg();
    void handleUser_or_AUX_Ack();
    void handleUser_or_AUX_AlarmSilence();
    // Simulation and test commands; the alert test ("AlarmStart", "AlarmStop") is handled here.
    void slotSendTST(const QString& command, float longSpeed, float traSpeed);

    // Output cycle and the periodic tick's actions.
    void slotSendOutputMessages();
    void slotSensorHeratBeatAlarm();
    void slotSendConfigurationToDisplay(bool all);
    void slotReadRv1speed();
    void slotCheckSpeedLimits();
    void slotSaveTripTotal();
    void slotOutputParametersChanged();
    void slotSetTripTotalRV1(float trip, float total);

signals:
    void sigSendConfig();
    void sigSendInitialConfig();
    void sigResetDisplayHeartBeat();
    void sigResetSensorHeartBeat();
    void sigSensorDataReceived();
    void sigTimeCounter();
    void sigPingPulse(bool shallow);
    void sigStartSensorUpgrade();
    // The sensor has been silent past its alarm: the data model drops its values.
    void sigInvalidateSensorValues();

private slots:
    // Send the sensor its configuration (initial: water-track power 1, else the power in
    // force); the sensor command thread takes this over.
    void sendInitialConfigNow();
    void sendConfigNow();

private:
    // Start-up, one road at a time; the order matters (see the constructor).
    void logNetworkInterfaces();
    void wireSetup();
    void wireValues();
    void wireNetwork();
    void wireSensorData();
    void wireSerialPorts();
    void wireSensorLine();
    void wireBoard();
    void connectSensorPort();
    void wireCalibration();
    void wireAlerts();
    void wireAlertSeam();
    void wireDispatch();
    void wirePeriodic();
    void wireOutputCycle();

    // Pushes the setup state the periodic tick reads (it must not reach into the setup).
    void refreshPeriodicState();
    // Writes one sentence's text on a serial channel (1 or 2), reporting it to the monitor.
    void sendOnSerial(int channel, NmeaMessage* message, OutputPriority priority);
    void sendAllCalibrationPoints(QList<NmeaMessage*>& group) const;
    // The service stick: setup export/import and software packages, started by the logger's
    // stick detection.
    void wireUsb();
    void wireAux();

    bool displayHeartBeatAlarmOn = false;
    bool sensorHeartBeatAlarmOn = false;
    bool dataLoggingOn = true;
    int testCounter = 0;
    SerialReader serialReaderNmea_1;
    SerialReader serialReaderNmea_2;
    SerialReader serialReaderDbgu;
    SerialSensor serialReaderSensor;
    udp_multicast_interface udp_interface;
    IP_handler* ip_handler = nullptr;
    SystemSetup* SysSetup = nullptr;
    SystemVariables* SysVar = nullptr;
    ReceivedNmeaHandler* receivedNmeaHandler = nullptr;
    USB_setup_manipulation* usb_setup = nullptr;
    Update_From_USB* usbUpdate = nullptr;
    RV2_Handler* rv2_Handler = nullptr;
    int heartBeatOutCounter = 0;
    SpiExtension spiExtension;
    std::unique_ptr<AlarmController> alarmController;
    // Handed to the aux handler: STW pulses, SOG pulses, fitness pulse, beeper.
    UnitTimer* outputPulseGeneratorStw = nullptr;
    UnitTimer* outputPulseGeneratorSog = nullptr;
    UnitTimer* fittnesPulseGenerator = nullptr;
    UnitTimer* alarmBeepGenerator = nullptr;
    std::unique_ptr<MX44_AUX_Handler> auxhandler;
    bool alarmTestOn = false;
    bool testAlarmOutputSeen = false;

    quint64 OK_sensor_NMEA_count = 0;
    quint64 NOK_sensor_NMEA_count = 0;

    BoardLines boardLines;
    SensorPowerControl sensorPower;

    AlertSeam m_ownAlerts;
    // The alert manager behind the seam, once it is built.
    std::unique_ptr<AlertSeam> m_alertAdapter;
    AlertSeam* m_alerts = &m_ownAlerts;
    PeriodicalHandler* m_periodic = nullptr;
    QThread* m_periodicThread = nullptr;
    // From the sensor's SNF answer; empty until it has answered.
    QString m_sensorFirmwareRevision;
};
