// Where every received sentence ends: from the sensor line, the two serial channels and the
// network. It drops what standby does not allow, counts malformed sentences and hands each
// recognised type to its owner through a signal. It owns every sentence it is given.
#pragma once

#include "nmeaerrorcounter.h"
#include "nmeamessage.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class MsgDAT;
class GPS_Input;
class IP_handler;
class MsgICM;
class MsgIDM;
class NmeaMessage;
class RV2_Handler;
class SystemSetup;
class SystemVariables;
class varFloat;

// Lives in the main thread.
class ReceivedNmeaHandler : public QObject
{
    Q_OBJECT
public:
    explicit ReceivedNmeaHandler(SystemSetup* setup, QObject* parent = nullptr);

    // The current values and the GPS input the navigation sentences feed, and the network
    // interfaces a MAC command changes; each may stay null (those sentences are then dropped).
    void setValues(SystemVariables* values, GPS_Input* gps) { m_values = values, m_gps = gps; }
    void setInterfaces(IP_handler* interfaces) { m_interfaces = interfaces; }

    // The process-wide reporter of malformed received sentences (74 too long, 76 otherwise).
    static NmeaErrorCounter* errorCounter();

    // Takes the sentence: routes it, hands it on through a signal or deletes it.
    void handleReceived(NmeaMessage* message);
    // Where sensor data sentences go; until set they are dropped.
    void setSensorDataPath(SystemVariables* sysVar, RV2_Handler* handler);

    // The diagnostics monitor's switches, per channel name ("Nmea_1", "Nmea_2", "LAN").
    void setMonitorChannelInput(const QString& channel, bool on);
    void setMonitorChannelOutput(const QString& channel, bool on);
    bool monitorChannelInput(const QString& channel) const;
    bool monitorChannelOutput(const QString& channel) const;
    // A type the unit acts on (the diagnostics monitor reports others as not recognised).
    bool typeRecognized(const QString& type) const;

    int getSensorSimulationStarted() const { return sensorSimulationStarted; }
    void setSensorSimulationStarted(int n) { sensorSimulationStarted = n; }
    int getSensorSimulationValueWrong() const { return sensorSimulationValueWrong; }
    void setSensorSimulationValueWrong(int n) { sensorSimulationValueWrong = n; }

signals:
    void sigSystemSetupMessage(NmeaMessage* message);
    void sigAuxSetupMessage(NmeaMessage* message);
    void sigCalibrationCommandReceived(MsgICM* message);
    void sigSendConfigurationToDisplay(bool all);
    void sigDisplayHeartBeatReceived(QString displaySfi, QString displayMac);
    void sigSendSingleOnUdpOutput(NmeaMessage* message);
    // Alert handling: an ACK or ACN from the bridge (the receiver owns it), and the display's
    // acknowledge button (ICM 20 with 1), which also asks for a fitness pulse.
    void sigAckReceived(NmeaMessage* message);
    void sigAcnReceived(NmeaMessage* message);
    void sigUserAcknowledge();
    void sigFittnesPulseReceived();
    // A sensor that sends data is not muted.
    void sigSynchConfirmed(bool on);
    void sigSendGroupOnUdpOutput(QList<NmeaMessage*> messages);
    void sigSendOnNmeaOutput(int channel, NmeaMessage* message);
    void sigSendOutputMessages();
    void sigDiagnosticsTest(QString test, QString argument);
    void sigSynchRequest(bool on);
    void sigSendTST(QString command, float speedLong, float speedTrans);
    void sigSetTripTotalRV1(float trip, float total);
    void sigStartRV2RawDataReading();
    void sigStopRV2RawDataReading();
    // Beside the named owners: the main handler's sensor bookkeeping, the service tool's
    // configuration request.
    void sigSensorMsgReceived();
    void sigServiceConfigurationRequest();
    void sigSensorAnswered(QString type);
    // The smoothing the speed values are taken from (0 moving average, 1 with slew limit,
    // 2 exponential).
    void sigSetOutputFrom(int from);

private:
    void handleMessages(NmeaMessage* message);
    void handleICM(MsgICM* message);
    void handleIDM(MsgIDM* message);
    void handleDAT(NmeaMessage* message);
    void handleNavigation(NmeaMessage* message);
    void handleDistances(NmeaMessage* message);
    void handleService(NmeaMessage* message);
    bool satLog() const;
    // The GPS speed and track resolved along the ship's axes by the true heading (a = track -
    // heading; 0 when either is unknown).
    void storeGroundVector(float speed, float track, varFloat* lon, varFloat* tra, varFloat* res,
                           quint64 now);
    // Emits the sentence through the signal when someone takes it; otherwise deletes it,
    // so a signal without a receiver never leaks.
    template <typename T, typename Signal> void handOver(Signal signal, T* message);

    SystemSetup* m_setup;
    RV2_Handler* m_rv2Handler = nullptr;
    SystemVariables* m_values = nullptr;
    GPS_Input* m_gps = nullptr;
    IP_handler* m_interfaces = nullptr;
    int sensorSimulationStarted = 0;
    int sensorSimulationValueWrong = 0;
    QSet<QString> m_monitorInput;
    QSet<QString> m_monitorOutput;
};
