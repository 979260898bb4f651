// The process-wide store of current values: GPS, heading, time, rate of turn and distance
// inputs, the last sentences kept for relaying, and the choice of the sensor data model
// that answers (the sensor's own, its alternative water-track set, or a simulator's).
#pragma once

#include "outputsentences.h"
#include "vardouble.h"
#include "varfloat.h"
#include "varnmeamsg.h"
#include "varstring.h"

#include <QList>
#include <QObject>

class GPS_Input;
class NmeaMessage;
class RV2DataModel;
class SensorInfo;
class Simulator;
class SystemSetup;

// Lives in the main thread. The periodic thread reads the GPS speed getters and writes
// sendOutputWithoutDAT.
class SystemVariables : public QObject
{
    Q_OBJECT
public:
    // Distances restart at 0 when they reach these (the trip at its single-precision value).
    static constexpr double TotalDistanceWrap = 999999.0;
    static constexpr double TripDistanceWrap = static_cast<double>(99999.9f);

    // Built on first use from SystemSetup::getInstance(); lives for the process.
    static SystemVariables* getInstance();
    // Drops the process-wide instance (with its data models) so the next getInstance() builds
    // a fresh one over the setup then in force: for a unit restarted inside one process
    // (tests, captures). Nobody may hold a pointer into the old one.
    static void resetInstance();

    // Public so a test can own an instance over its own setup. Distances start from the
    // setup's stored trip and total.
    explicit SystemVariables(SystemSetup* setup, QObject* parent = nullptr);

    // --- GPS speed over ground: the first valid of the VTG, VBW and RMC variants, else the
    // no-value marker. Without any resultant GPS speed the sensor models leave a GPS-still
    // averaging mode (checkSpeedAveraging with 500 and 10).
    float getSOG_L_GPS();
    float getSOG_T_GPS();
    float getSOG_R_GPS();

    // --- Sources. 0 the sensor (its DAT5 set for STW when the simulation parameters say so),
    // 1 the fixed-speed unit simulator, 2 the GPS simulator; any other value, or a simulator
    // whose model is not there, changes nothing (false).
    bool changeRV2Source(int source);
    // While a simulator answers, the choice is kept for the return to the sensor.
    void changeSourceDat(bool useDat5);

    // --- Distance: adds one sentence's water and ground distance (nautical miles) to the
    // totals and trips, stamped ts; a delta that is not a number is skipped.
    void addTraveledDistances(float deltaWater, float deltaGround, quint64 ts);

    // --- Averaging periods. By tonnage: up to 1000 t 10 s, up to 50000 t 25 s, above 40 s;
    // the result is stored as the setup's averaging time.
    int getRecomendedAveragingLenght();
    // The period the data models are to use for speed and temperature (see slot).
    void setAveragingPeriod(int seconds);
    int getAveragingPeriod() const { return m_averagingPeriodS; }

    // --- Output: a new sentence of the type (key or name) built from the current values,
    // owned by the caller; record picks the ICM data record (22, 29, 30).
    NmeaMessage* getOutputMsgByHash(unsigned long hash, int record);
    NmeaMessage* getOutputMsgByName(const QString& name, int record);
    NmeaMessage* getDataLoggingMessage();
    OutputContext outputContext() const;
    ModelValues outputModelValues() const;

    void EmitSiOutputConfigurationChanged(const QString& text) { emit sigOutputConfigurationChanged(text); }

    // --- Data models. createDataModels makes the two sensor data models (rv2data fed by DAT4,
    // rv2dataDat5 by DAT5), owned by this store, and prepares them (initRv2Data,
    // initAveragedVariables, setSTW_TransParams); a second call changes nothing. The
    // simulators' models are handed in by their owner. Until the models exist all pointers are
    // null and changeRV2Source only moves null pointers.
    void createDataModels(GPS_Input* gps = nullptr);
    void setDataModels(RV2DataModel* dat4Model, RV2DataModel* dat5Model);
    // For both sensor models: tilt window 3 s, averaged boat tilt 60 s, and the time-out tick.
    void initRv2Data();
    // For both sensor models: speed periods from the setup, depth 10 s, temperature from the
    // setup, speeds through the exponential filter.
    void initAveragedVariables();
    // The transverse water speed jumps more than the others: its filter restarts sooner.
    void setSTW_TransParams();
    // The smoothing stage of the speed values of both sensor models.
    void setOutputFrom(UseOutputFrom mode);
    // Adds the distances of one processed sentence. `updated` is the model that sentence went
    // through: water distance is taken from it only when it answers for STW, ground distance
    // only when it answers for the rest, so neither is ever added twice. Null: the current
    // models' deltas (the models' last increments, whoever made them).
    void calcTraveledDistancesFromRv2data(RV2DataModel* updated = nullptr);
    void setSimulatorDataModels(RV2DataModel* fixedSpeedModel, RV2DataModel* gpsModel);
    RV2DataModel* rv2data = nullptr;
    RV2DataModel* rv2dataDat5 = nullptr;
    RV2DataModel* currentRV2data = nullptr;
    RV2DataModel* currentRV2stwData = nullptr;
    // Seams: the sensor identity singleton and the simulator, set by their owners.
    SensorInfo* sensorInfo = nullptr;
    Simulator* systemSimulator = nullptr;
    // The calibrated-STW lookup belongs to the speed calibration data; the data model asks
    // it, this store does not.

    bool bIsSimulation = false;
    bool sendOutputWithoutDAT = false;
    bool bTwoAxisDepth = false;
    int diference = 0;
    bool increase = true;
    bool stwPulseOn = true;
    bool bSOG_fromGPS = false;
    bool bWC_fromGPS = false;
    quint32 nCurrentSeaCalibLeg = 0;
    quint32 nCurrentSeaCalibDistance = 0;
    quint64 previousTimeStampSTW_RV1 = 0;
    quint64 currentTimeStampSTW_RV1 = 0;

    // Values that time out after ten ticks without refresh (33 in all).
    varFloat* trackDegreesTrue_GPS;
    varFloat* averageSignalQuality;
    varFloat* speedToWater_RV1;
    varFloat* rateOfTurn;
    varFloat* headingTrue_Gyro;
    varFloat* headingTrue_SatLog;
    varFloat* headingTrue_MagCompass;
    varFloat* headingTrue_Gyro_THS;
    varFloat* headingTrue_SatLog_THS;
    varFloat* headingTrue_MagCompass_THS;
    varFloat* headingMagnetic_Gyro;
    varFloat* headingMagnetic_SatLog;
    varFloat* headingMagnetic_MagCompass;
    varString* utcTime_ZDG;
    varString* utcTime_ZDA;
    varString* utcTime_GGA;
    varString* utcTime_RMC;
    varFloat* longSpeedToGround_GPS_VTG;
    varFloat* tranSpeedToGround_GPS_VTG;
    varFloat* resSpeedToGround_GPS_VTG;
    varFloat* resSpeedToGround_GPS_VTG_avg;
    varFloat* longSpeedToGround_GPS_VBW;
    varFloat* tranSpeedToGround_GPS_VBW;
    varFloat* resSpeedToGround_GPS_VBW;
    varFloat* longSpeedToGround_GPS_RMC;
    varFloat* tranSpeedToGround_GPS_RMC;
    varFloat* resSpeedToGround_GPS_RMC;
    varNmeaMsg* msgGGA;
    varNmeaMsg* msgGLL;
    varNmeaMsg* msgDPT;
    varNmeaMsg* msgDPT_SD;
    varNmeaMsg* msgDAT4;
    varNmeaMsg* msgDAT5;

    // Distances in nautical miles; they never time out.
    varDouble* totalCumulativeWaterDistance;
    varDouble* waterDistanceSinceReset;
    varDouble* totalCumulativeGroundDistance;
    varDouble* groundDistanceSinceReset;
    varDouble* totalCumulativeWaterDistanceRV1;
    varDouble* waterDistanceSinceResetRV1;

    QList<varFloat*> averagedVariables;
    SystemSetup* SysSetup;

signals:
    void sigIncreaseTimeCounter();
    void sigOutputConfigurationChanged(QString text);

public slots:
    // One periodic tick: every value above (not the distances) counts towards its time-out.
    void slotTimeCounter() { emit sigIncreaseTimeCounter(); }
    // A negative period means the recommendation for the vessel's tonnage.
    void slotSetAveragingPeriodS(int seconds);

private:
    template <typename T> T* timedValue();
    varDouble* distance(float start);

    int m_averagingPeriodS = 0;
    RV2DataModel* m_fixedSpeedModel = nullptr;
    RV2DataModel* m_gpsModel = nullptr;
};
