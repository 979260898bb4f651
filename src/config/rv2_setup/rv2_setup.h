// Owner of the vessel and sensor settings ("rv2_setup"): checks each value, saves at once,
// and derives what the processing needs from them (decimals, ping indexes, averaging periods).
#pragma once

#include "averagingtype.h"
#include "rv2_setup_s.h"
#include "setupowner.h"

// Lives in the main thread as a member of the system setup.
class RV2_Setup : public SetupOwner<RV2_Setup_S>
{
public:
    static constexpr const char* FileName = "rv2_setup";
    static constexpr const char* SogAndStw = "SOG + STW";
    static constexpr const char* SatLog = "SAT LOG";
    static constexpr const char* SogOnly = "SOG Only";
    // The GPS-still period is fixed whatever the stored gpsStillAveragingTime says.
    static constexpr int GpsStillAveragingPeriod = 60;
    // Start-up limits of stored values.
    static constexpr float MaxDepthPingChangeLimit = 3.0f;
    static constexpr int LowSpeedAveragingWhenZero = 10;

    // Command 11, the vessel and sensor setup: exactly 21 values, lengths in tenths of a metre,
    // the tonnage in tenths of a tonne, the maximum speed in tenths of a knot, periods in
    // seconds. 14 and 15 are reserved (sent as 0), 16 and 19 report the sensor firmware and are
    // only sent. Ranges: what the vessel, the sensor and the processing can use (the ping
    // change depth is cut to 3 m at start anyway, the sampling distance is a two-digit field
    // of the sensor's configuration, the current correction one of its three modes).
    static constexpr int SetupCommandLength = 21;
    static constexpr int PosNewSensorFirmware = 16;
    static constexpr int PosSensorFirmware213 = 19;
    static constexpr const char* OutputModes[] = {SogOnly, SogAndStw, SatLog};
    static constexpr CommandField SetupCommand[] = {
        commandScaled(0, "draft", 10, 0.0, 30.0),
        commandScaled(1, "vesselMaxSpeed", 10, 1.0, 99.9),
        commandScaled(2, "vesselLength", 10, 1.0, 500.0),
        commandScaled(3, "sensorDistanceFromBow", 10, 0.0, 500.0),
        commandScaled(4, "tonnage", 10, 0.0, 1000000.0),
        commandNumber(5, "averagingTime", 1, 300),
        commandNumber(6, "lowSpeedAveragingTime", 1, 300),
        commandNumber(7, "currentCorrection", 0, 2),
        commandFlag(8, "stwOn"),
        commandFlag(9, "sogLostBottom"),
        commandNumber(10, "shalowWaterPingLenght", 1, 8),
        commandNumber(11, "deepWaterPingLenght", 1, 8),
        commandScaled(12, "depthPingChangeLimit", 10, 0.0, 3.0),
        commandFlag(13, "useTwoDecimals"),
        commandChoice(17, "outputParams", OutputModes),
        commandFlag(18, "newDepthSwitch"),
        commandNumber(20, "samplingDistance", 0, 99),
    };
    // Command 39, the STW averaging periods in seconds.
    static constexpr CommandField Setup2Command[] = {
        commandNumber(0, "stwAveragingTime", 1, 300),
        commandNumber(1, "stwLowSpeedAveragingTime", 1, 300),
    };

    struct AveragingTimes
    {
        int stwAveragingTime;
        int stwLowSpeedAveragingTime;
        int averagingTime;
        int lowSpeedAveragingTime;
    };

    // Reads the file (defaults at first start).
    RV2_Setup();

    float getDraft() const { return m_record.getDraft(); }
    float getVesselMaxSpeed() const { return m_record.getVesselMaxSpeed(); }
    float getVesselLength() const { return m_record.getVesselLength(); }
    float getSensorDistanceFromBow() const { return m_record.getSensorDistanceFromBow(); }
    float getTonnage() const { return m_record.getTonnage(); }
    int getAveragingTime() const { return m_record.getAveragingTime(); }
    int getLowSpeedAveragingTime() const { return m_record.getLowSpeedAveragingTime(); }
    int getStwAveragingTime() const { return m_record.getStwAveragingTime(); }
    int getStwLowSpeedAveragingTime() const { return m_record.getStwLowSpeedAveragingTime(); }
    int getGpsStillAveragingTime() const { return m_record.getGpsStillAveragingTime(); }
    int getCurrentCorrection() const { return m_record.getCurrentCorrection(); }
    bool getStwOn() const { return m_record.getStwOn(); }
    bool getSogLostBottom() const { return m_record.getSogLostBottom(); }
    bool isEnabledGpsSogOnLostBottom() const { return m_record.getSogLostBottom(); }
    int getShalowWaterPingLenght() const { return m_record.getShalowWaterPingLenght(); }
    int getDeepWaterPingLenght() const { return m_record.getDeepWaterPingLenght(); }
    float getDepthPingChangeLimit() const { return m_record.getDepthPingChangeLimit(); }
    float getShallowPowerLevel() const { return m_record.getDepthPingChangeLimit(); }
    bool getUseTwoDecimals() const { return m_record.getUseTwoDecimals(); }
    bool getNewDepthSwitch() const { return m_record.getNewDepthSwitch(); }
    QString getOutputParams() const { return m_record.getOutputParams(); }
    int getSamplingDistance() const { return m_record.getSamplingDistance(); }

    // Each setter checks, stores and writes at once; false when the value is refused
    // (record unchanged) or could not be saved. Lengths, distances, tonnage, averaging times
    // and the ping change depth are numbers not below zero, the maximum speed above zero
    // (the top of the calibration zones), ping lengths one of 1, 2, 4, 8; no value may be the
    // missing-value marker.
    bool setDraft(float value);
    bool setVesselMaxSpeed(float value);
    bool setVesselLength(float value);
    bool setSensorDistanceFromBow(float value);
    bool setTonnage(float value);
    bool setAveragingTime(int value);
    bool setLowSpeedAveragingTime(int value);
    bool setStwAveragingTime(int value);
    bool setStwLowSpeedAveragingTime(int value);
    bool setGpsStillAveragingTime(int value);
    bool setCurrentCorrection(int value);
    bool setStwOn(bool value);
    bool setSogLostBottom(bool value);
    bool setShalowWaterPingLenght(int value);
    bool setDeepWaterPingLenght(int value);
    bool setDepthPingChangeLimit(float value);
    bool setUseTwoDecimals(bool value);
    bool setNewDepthSwitch(bool value);
    // "SOG + STW", "SAT LOG", "SOG Only" and the first-start "SOG only" are kept; any other
    // text means SOG only and is stored as "SOG Only". Written only on the main unit.
    bool setOutputParams(const QString& value);
    bool setSamplingDistance(int value);

    // The sensor setup command's values in its order; all are checked first and either all
    // are stored (received flag set, one write) or none.
    bool setRv2(float draft, float vesselMaxSpeed, float vesselLength, float sensorDistanceFromBow,
                float tonnage, int averagingTime, int lowSpeedAveragingTime, int currentCorrection,
                bool stwOn, bool sogLostBottom, int shalowWaterPingLenght, int deepWaterPingLenght,
                float depthPingChangeLimit, bool useTwoDecimals);
    // The second sensor setup command: both STW averaging periods together; sets the second
    // received flag.
    bool setRv2Setup2(int stwAveragingTime, int stwLowSpeedAveragingTime);

    bool getSetup2ReceivedFlag() const { return m_setup2ReceivedFlag; }
    void setSetup2ReceivedFlag(bool received) { m_setup2ReceivedFlag = received; }
    bool getNewSensorFirmware() const { return m_newSensorFirmware; }
    void setNewSensorFirmware(bool value) { m_newSensorFirmware = value; }

    // "SAT LOG" 2, "SOG + STW" 1, any other text 0.
    int getOutputParamsToInt() const;
    static int outputParamsToInt(const QString& text);
    // 2 "SAT LOG", 1 "SOG + STW", anything else "SOG Only".
    bool setOutputParamsFromInt(int value);

    int numberOfDecimals() const { return getUseTwoDecimals() ? 2 : 1; }
    // Ping length 1, 2, 4 give 0, 1, 2; anything else (8) gives 3.
    int getShalowWaterPingLenghtIndex() const;
    int getDepthWaterPingLenghtIndex() const;
    static int pingLenghtIndex(int pingLenght);

    // The table values; level 0 keeps the vessel maximum speed. False (nothing changed) for a
    // level that does not exist.
    bool getDefaults(int level);
    // What a reset of that level does to this record (the same as getDefaults).
    bool resetToDefault(int level);

    // Averaging periods for a tonnage: up to 1000, up to 50000, above.
    static AveragingTimes averagingTimesForTonnage(float tonnage);
    // Stores the periods for the stored tonnage (one write).
    bool applyAveragingFromTonnage();

    // The period in use: normal, low speed, or the fixed GPS-still period for anything else.
    int getCurrentSogAveragingTime(AveragingType used) const;
    int getCurrentStwAveragingTime(AveragingType used) const;

protected:
    void applyReadFailureDefaults() override;
    bool applyStartRules() override;
    void publish() override;

private:
    bool m_setup2ReceivedFlag = false;
    bool m_newSensorFirmware = false;
};
