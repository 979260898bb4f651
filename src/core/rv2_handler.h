// Every data sentence of the sensor ends here: its signal qualities are judged, it is routed to
// the data model of its data set, the status LEDs blink, a diagnostic copy goes to the
// displays, SOG falls back to GPS when the bottom is lost, the stern speeds, the water current
// and the distances follow, and the sensor is switched between its shallow- and deep-water
// pings. Also builds the sentences the unit sends to the sensor.
#pragma once

#include "sentences/msgcfg.h"
#include "sentences/msgtst.h"

#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>

class ErrorCounter;
class MsgDAT;
class NmeaMessage;
class RV2DataModel;
class SpeedCalibrationSource;
class SystemSetup;
class SystemVariables;
class UnitTimer;
class depthTrendEvaluator;

enum CurrentCalculationEnum
{
    USE_SOG = 0,
    USE_GPS = 1,
    AUTO_CALC = 2
};

enum TestType
{
    TEST_OFF__INJECT_SCANNED = 0,
    TEST_ON__INJECT_SCANNED = 1,
    TEST_OFF__INJECT_FIXED = 2,
    TEST_ON__INJECT_FIXED = 3
};

// Lives in the main thread.
class RV2_Handler : public QObject
{
    Q_OBJECT
public:
    static constexpr int LED_IDLE = 28;
    static constexpr int LED_DATA_GOOD = 92;
    static constexpr int LED_DATA_BAD = 60;
    static constexpr int LED_BLINK_MS = 200;
    static constexpr int GOOD_QUALITY = 3;
    // Sentences in a row with water speed equal to ground speed before a reload is asked for.
    static constexpr int IDENTICAL_SPEED_LIMIT = 60;
    static constexpr int DIAGNOSTIC_RECORD = 32;

    // The store's two sensor models must exist (SystemVariables::createDataModels); both are
    // given the calibration (null: none yet, identity).
    RV2_Handler(SystemVariables* sysVar, SpeedCalibrationSource* speedCalib, QObject* parent = nullptr);
    ~RV2_Handler() override;

    // One valid DAT sentence (data set 4 or 5; others are ignored). The caller keeps it.
    void handleDatMsg(NmeaMessage* dat, quint64 timeStamp);
    void calculateCurrentRv2Data();
    void setMinRawDepth(float depth);
    void setMaxRawDepth(float depth);

    // The board's LED driver; the handler only decides the pattern.
    void setLedPatternHandler(std::function<void(int)> handler) { m_ledPatternHandler = std::move(handler); }
    int ledPattern() const { return m_ledPattern; }
    // Where the bad-quality events are counted (the process-wide counter unless set).
    void setErrorCounter(ErrorCounter* counter) { errorCounter = counter; }
    int identicalSpeedCount() const { return m_StwSogIdenticalCount; }
    int depthModeSwitchCount() const { return m_depthModeSwitchCount; }
    depthTrendEvaluator& depthModeEvaluator() { return *m_depthModeEvaluator; }

    // The configuration for the sensor from the settings in force: the mode word of the
    // frequency band and mode, the given water-track power, the pulse length of the depth
    // mode, the setup's sampling distance and the output selection. The caller owns it.
    static MsgCFG* createCFGmsg(int systemID, const QString& outputs, int waterTrackPower);
    static MsgCFG* createCFGmsg(int systemID, const QString& outputs, int waterTrackPower,
                                int samplingDistance);
    static MsgTST* createTESTmsg(int systemID, float value, bool on, const QString& outputs);
    // A simulated speed vector turned by the installation's STW (resp. mounting) angle, so the
    // sensor's simulated beams come out as the ship's axes after the model turns them back.
    static QPointF calculateSimulatedSpeed_WT(float longSpeed, float traSpeed);
    static QPointF calculateSimulatedSpeed_SOG(float longSpeed, float traSpeed);
    static QPointF rotate(float longSpeed, float traSpeed, float angleRad);

signals:
    void sigSendSingleOnUdpOutput(NmeaMessage* message);
    void sigReloadSensorRV2();
    void sigSendConfigToSensor();
    void sigCheckSpeedLimits();

public slots:
    void ledsTimerTimeout();
    // A setup change: when the pulse length of the depth mode in force or the sampling
    // distance differs from what the sensor was last configured with, the sensor is
    // configured again (not while simulating).
    void slotSensorSetupChanged();

private:
    void handleDat4(const MsgDAT& dat, quint64 ts);
    void handleDat5(const MsgDAT& dat, quint64 ts);
    void setRawValidities(RV2DataModel& model, const MsgDAT& dat);
    void showQuality(bool bad);
    void sendDiagnostic(const QList<int>& values);
    void checkIdenticalSpeeds(const MsgDAT& dat);
    void chooseSogSource(quint64 ts);
    void evaluateDepthMode(const MsgDAT& dat);
    void switchDepthMode(bool toLow);
    bool simulating() const;
    SystemSetup& setup() const;

    UnitTimer* m_ledsBlinkingTimer;
    int m_StwSogIdenticalCount = 0;
    ErrorCounter* errorCounter;
    std::unique_ptr<depthTrendEvaluator> m_depthModeEvaluator;
    int tmpDiagFwdSpeedGround = 0;
    int tmpDiagAftSpeedGround = 0;
    int tmpDiagFwdSigQualityGround = 0;
    int tmpDiagAftSigQualityGround = 0;
    int tmpDiagDepthFwd = 0;
    int tmpDiagDepthAft = 0;
    int tmpDiagnWaterTrackPulseLength = 0;
    int tmpDiagfTemperature = 0;
    SystemVariables* SysVar;
    SpeedCalibrationSource* speedCalib;
    RV2DataModel* rv2Data;
    RV2DataModel* rv2DataDat5;

    std::function<void(int)> m_ledPatternHandler;
    int m_ledPattern = LED_IDLE;
    int m_depthModeSwitchCount = 0;
    int m_configuredSamplingDistance = 0;
};
