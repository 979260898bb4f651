#pragma once

#include "alarmids_setup.h"
#include "alarmlimits_setup.h"
#include "averagingtype.h"
#include "calibration.h"
#include "msgcommands.h"
#include "mx44_aux_setup.h"
#include "mx44_setup.h"
#include "outpu_channels_setup.h"
#include "rv2_setup.h"
#include "sensoruptimer.h"
#include "simulationparameters.h"
#include "standbynegotiator.h"
#include "triptotal_setup.h"
#include "unittimer.h"
#include "updatetransferwatch.h"
#include "vp_k_200_setup.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class IP_handler;
class MsgICM;
class MsgIDM;
class MsgVER;
class NmeaMessage;

// Owner of every setup record and endpoint of the displays' configuration commands.
// Lives in the main thread; its timers are single-shot timers of that loop.
class SystemSetup : public QObject
{
    Q_OBJECT
public:
    static constexpr int NegotiationDelayMs = StandbyNegotiator::NegotiationDelayMs;
    static constexpr int ResetTimeoutMs = 10000;
    static constexpr int TransferPollMs = UpdateTransferWatch::TransferPollMs;
    static constexpr int TransferSettleMs = UpdateTransferWatch::TransferSettleMs;
    static constexpr int UpdateInfoDelayMs = UpdateTransferWatch::UpdateInfoDelayMs;
    static constexpr int UpdateLedPattern = UpdateTransferWatch::UpdateLedPattern;

    static SystemSetup* getInstance();
    // Drops the process-wide instance so the next getInstance() builds a fresh one from the
    // files under the current root.
    static void resetInstance();

    // Public so a test can own an instance bound to its own interface handler.
    explicit SystemSetup(IP_handler* ipHandler = nullptr, QObject* parent = nullptr);
    ~SystemSetup() override;

    // Transmission groups of the network transport.
    static QString getGroup(int index);
    static int getGroupIndex(const QString& name);
    static bool multicastGroupValid(const QString& name);

    static bool initialSetupReceived;
    bool checkInitialSetupReceived();

    QString getSystemType() const { return systemType; }

    AlarmIDs_Setup& getAlarmIDsSetup() { return AlarmIDsSetup; }
    AlarmLimits_Setup& getAlarmLimitsSetup() { return AlarmLimitsSetup; }
    VP_K_200_Setup& getVpK200Setup() { return VpK200Setup; }
    RV2_Setup& getRv2Setup() { return Rv2Setup; }
    MX44_Setup& getMx44Setup() { return Mx44Setup; }
    TripTotal_Setup& getTripTotalSetup() { return TripTotalSetup; }
    MX44_Aux_Setup& getMx44AuxSetup() { return Mx44AuxSetup; }
    Outpu_Channels_Setup& getOutputChannelsSetup() { return OutputChannelsSetup; }
    SensorUpTimer& getSensorTimer() { return sensTimer; }
    calibration& getCalibration() { return calibCoeffs; }
    SimulationParameters& getSimulationParameters() { return simulationParameters; }

    bool getSendVersionInfo() const { return sendVersionInfo; }
    void setSendVersionInfo(bool value) { sendVersionInfo = value; }
    bool getSystemInStandby() const { return systemInStandby; }
    void setSystemInStandby(bool standby);
    bool getStandbyStateConfirmed() const { return standbyStateConfirmed; }
    bool getWakeUpAfterPowerOff() const { return wakeUpAfterPowerOff; }
    void setWakeUpAfterPowerOff(bool value) { wakeUpAfterPowerOff = value; }
    bool getCuWakeUpInStandby() const { return cuWakeUpInStandby; }
    void setCuWakeUpInStandby(bool value) { cuWakeUpInStandby = value; }
    bool getLowSpeedAveragingUsed() const { return lowSpeedAveragingUsed; }
    void setLowSpeedAveragingUsed(bool value) { lowSpeedAveragingUsed = value; }
    AveragingType getAveragingUsed() const { return averagingUsed; }
    void setAveragingUsed(AveragingType value) { averagingUsed = value; }
    bool getSensorFirmware213() const { return sensorFirmware213; }
    void setSensorFirmware213(bool value) { sensorFirmware213 = value; }
    msgRequestState getResetRequestState() const { return resetRequestState; }
    int getResetLevel() const { return resetLevel; }
    bool getNegotiationRequested() const { return m_negotiation.isRequested(); }
    int getVersionMsgSequentialIdentifier() const { return versionMsgSequentialIdentifier; }
    void setVersionMsgSequentialIdentifier(int value) { versionMsgSequentialIdentifier = value; }

    // Answers: newly built sentences, owned by the caller.
    MsgICM* createJbSetupMsg() const;
    MsgIDM* createJbSetupMsgIDM() const;
    MsgICM* createRv2SetupMsg();
    MsgICM* createRv2SetupMsg2() const;
    MsgICM* createAllSetupMsg() const;
    MsgICM* createAliSetupMsg() const;
    MsgICM* createAuclSetupMsg() const;
    MsgICM* createCalibrationCoeffsMsg() const;
    MsgICM* createSensorTimerMsg() const;

    MsgVER* createVersionMsg() const;
    // The sentences that keep the displays in step; the caller sends and owns them.
    QList<NmeaMessage*> getSetupMsgsListTosend();
    void updateConnectionInfo(const QString& unitName, const QString& address, const QString& unused,
                              const QString& localNumber, int groupNumber);

    // Stores the averaging periods for the stored tonnage and answers with command 39 (with
    // command 11 first when asked), so displays show the periods now in use.
    void handleChangeAveragingFromTonnage(bool sendFirstReply);

    void resetToDefault(int level);
    void initiateReset(int level);

    void handleStandbyChangeRequest(int count, bool standby);
    void confirmSystemStandby(bool standby);
    void requestSystemStandby(bool standby);
    void requestSystemStandbyNegotiation(bool standby);
    void requestWakeUpAll();

    // The leave-"SAT LOG" restart; a test hands in its own to observe the exit code.
    void setExitHandler(std::function<void(int)> handler) { m_exitHandler = std::move(handler); }
    // The front LEDs belong to the board layer; the application hands in the setter.
    void setLedPatternHandler(std::function<void(int)> handler)
    {
        m_update.setLedPatternHandler(std::move(handler));
    }
    // Whether a named process runs; by default asks "pidof" through the command runner.
    void setProcessCheck(std::function<bool(const QString&)> check)
    {
        m_update.setProcessCheck(std::move(check));
    }
    // Package selector of the update found on the USB stick: above 1 a display package is
    // included, odd a main-unit package.
    void setUpdatePackageSelector(int selector) { m_update.setSelector(selector); }
    int getTransferCounter() const { return m_update.getTransferCounter(); }
    bool getStartUpdate() const { return m_update.getStartUpdate(); }

    bool checkForAppProcess(const QString& name) const { return m_update.checkForAppProcess(name); }
    static int sendCommandToSystem(const QString& program, const QStringList& arguments);
    static bool fileExists(const QString& boardPath);
    static bool rewriteWholeFile(const QString& text, const QString& boardPath);

signals:
    void sigSendSingleOnUdpOutput(NmeaMessage* message);
    void sigSetupChanged(int command);
    void sigChannelBaudChanged(QString outputChannelName, int baudRate);
    void sigUpdateUDP_group();
    void sigMaxVesselSpeedChanged();
    void sigOutputParamsChanged();
    void sigSetAveragingPeriodS(int seconds);
    void sigResetToDefaults();
    void sigSynch(bool on);
    void sigCalibrationCoefsChanged();
    void sigShotDownSensor(bool standby);
    void sigSensorTimerUpdate();
    void sigGetUpdateInfo();
    void sigStandbyConfirmed(bool standby);
    void sigRequestStandbyChangeFromSeccondSystem(bool standby);
    void sigSendNewConfigToSensor();
    void stopLegFromSemiCalibration();
    void sigDisconnectFromaPaired();

public slots:
    void slotSystemSetupMessage(NmeaMessage* message);
    void emitOutputParamsChanged();
    void emitStopLegFromSemiCalibration();
    void slotResetTimerTimeout();
    void slotSendUpdateTriggerToJB();
    void slotUpdateAvailable();
    // One step of waiting for the download; its timer calls it again, and so may a test.
    void checkIfTransferFinished();
    void slotGetUpdateInfo();
    // Runs a pending standby negotiation; the negotiation timer calls it, and so may a test.
    void slotHandleStandbyChangeRequest();

private:
    void dispatch(MsgICM* message);
    void handleSimulationCommandMsg(MsgICM* message);
    void handleResetMsg(MsgICM* message);
    void handleSystemStandbyMsg(MsgICM* message);
    void handleJbSetupMsg(MsgICM* message);
    void handleJbSetupMsg(MsgIDM* message);
    void handleRv2SetupMsg(MsgICM* message);
    void handleRv2SetupMsg2(MsgICM* message);
    void handleAllSetupMsg(MsgICM* message);
    void handleAliSetupMsg(MsgICM* message);
    void handleAuclSetupMsg(MsgICM* message);
    void handleOcfSetupMsg(MsgICM* message);
    void handleCalibrationCoeffsMsg(MsgICM* message);
    void handleSensorTimerMsg(MsgICM* message);
    void handleUpdateMsg(MsgICM* message);
    void handleSystemStandbyNegotiationMsg(MsgICM* message);

    // True when the first `count` parameters are all present; otherwise logs the refusal.
    static bool hasParameters(const MsgICM* message, int count);
    void send(NmeaMessage* message);
    void echo(const MsgICM* message);
    void refuse(const MsgICM* message, const QString& reason, NmeaMessage* storedState);

    QString systemType;
    int versionMsgSequentialIdentifier = 0;
    bool sendVersionInfo = false;
    bool systemInStandby = false;
    bool standbyStateConfirmed = true;
    bool wakeUpAfterPowerOff = false;
    bool cuWakeUpInStandby = false;
    msgRequestState resetRequestState = REQUEST_IDLE;
    int resetLevel = 0;
    UnitTimer resetTimer;
    StandbyNegotiator m_negotiation;
    UpdateTransferWatch m_update;
    bool lowSpeedAveragingUsed = false;
    AveragingType averagingUsed = NormalAvr;
    bool sensorFirmware213 = false;

    // Records, built (and read from their files) in this order.
    AlarmIDs_Setup AlarmIDsSetup;
    AlarmLimits_Setup AlarmLimitsSetup;
    VP_K_200_Setup VpK200Setup;
    RV2_Setup Rv2Setup;
    MX44_Setup Mx44Setup;
    TripTotal_Setup TripTotalSetup;
    MX44_Aux_Setup Mx44AuxSetup;
    Outpu_Channels_Setup OutputChannelsSetup;
    SensorUpTimer sensTimer;
    calibration calibCoeffs;
    SimulationParameters simulationParameters;

    std::function<void(int)> m_exitHandler;
};
