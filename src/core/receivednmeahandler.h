// Where every received sentence ends: from the sensor line, the two serial channels and the
// network. It drops what standby does not allow, counts malformed sentences and hands each
// recognised type to its owner through a signal. It owns every sentence it is given.
#pragma once

#include "nmeaerrorcounter.h"

#include <QObject>
#include <QString>

class MsgDAT;
class MsgICM;
class MsgIDM;
class NmeaMessage;
class RV2_Handler;
class SystemSetup;
class SystemVariables;

// Lives in the main thread.
class ReceivedNmeaHandler : public QObject
{
    Q_OBJECT
public:
    explicit ReceivedNmeaHandler(SystemSetup* setup, QObject* parent = nullptr);

    // The process-wide reporter of malformed received sentences (74 too long, 76 otherwise).
    static NmeaErrorCounter* errorCounter();

    // Takes the sentence: routes it, hands it on through a signal or deletes it.
    void handleReceived(NmeaMessage* message);
    // Where sensor data sentences go; until set they are dropped.
    void setSensorDataPath(SystemVariables* sysVar, RV2_Handler* handler);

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

private:
    void handleMessages(NmeaMessage* message);
    void handleICM(MsgICM* message);
    void handleIDM(MsgIDM* message);
    void handleDAT(MsgDAT* message);
    // Emits the sentence through the signal when someone takes it; otherwise deletes it,
    // so a signal without a receiver never leaks.
    template <typename T, typename Signal> void handOver(Signal signal, T* message);

    SystemSetup* m_setup;
    SystemVariables* m_sysVar = nullptr;
    RV2_Handler* m_rv2Handler = nullptr;
};
