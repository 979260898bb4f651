// What the sensor reports about itself in its information pages (SNF): identity, firmware,
// beam and temperature calibration, and the tilt sensor's calibration.
#pragma once

#include <QString>

class MsgSNF;

// Lives in the main thread.
class SensorInfo
{
public:
    // Returns the same function-local instance on every call; it is created on first use.
    static SensorInfo* getInstance();

    // Page 1 (identity and calibration) or, for any other page, the tilt calibration.
    void setFromSNF(const MsgSNF* snf);
    // Each page overwrites only its own group of fields. Values from the other page stay until
    // that page arrives again.
    void setFromSNF1(const MsgSNF* snf);
    void setFromSNF2(const MsgSNF* snf);

    QString getSerialNumber() const { return serialNumber; }
    void setSerialNumber(const QString& value) { serialNumber = value; }
    QString getHardwareRev() const { return hardwareRev; }
    void setHardwareRev(const QString& value) { hardwareRev = value; }
    QString getFirmwereRev() const { return firmwereRev; }
    void setFirmwereRev(const QString& value) { firmwereRev = value; }
    float getScalingForBeam1() const { return scalingForBeam1; }
    void setScalingForBeam1(float value) { scalingForBeam1 = value; }
    float getScalingForBeam2() const { return scalingForBeam2; }
    void setScalingForBeam2(float value) { scalingForBeam2 = value; }
    float getOffsetTempSens() const { return offsetTempSens; }
    void setOffsetTempSens(float value) { offsetTempSens = value; }
    float getScalingTempSpeed() const { return scalingTempSpeed; }
    void setScalingTempSpeed(float value) { scalingTempSpeed = value; }
    // The frequency is kept as text, unlike the numeric calibration values.
    QString getFrequencyNr() const { return frequency; }
    void setFrequencyNr(const QString& value) { frequency = value; }
    // The tilt calibration values have getters only, so they change only through setFromSNF2.
    int getTiltRotation() const { return tiltRotation; }
    int getOffsetX() const { return offsetX; }
    int getSlopeX() const { return slopeX; }
    int getCurveX() const { return curveX; }
    int getOffsetY() const { return offsetY; }
    int getSlopeY() const { return slopeY; }
    int getCurveY() const { return curveY; }
    int getOffsetZ() const { return offsetZ; }
    int getSlopeZ() const { return slopeZ; }
    int getCurveZ() const { return curveZ; }

private:
    // These defaults are shown until a page 1 sentence overwrites them. The frequency starts
    // empty, and the scalings and tilt calibration start at zero.
    QString serialNumber = QStringLiteral("1-16");
    QString hardwareRev = QStringLiteral("A9");
    QString firmwereRev = QStringLiteral("2.0X");
    float scalingForBeam1 = 0.0f;
    float scalingForBeam2 = 0.0f;
    float offsetTempSens = 0.0f;
    float scalingTempSpeed = 0.0f;
    QString frequency;
    int tiltRotation = 0;
    int offsetX = 0;
    int slopeX = 0;
    int curveX = 0;
    int offsetY = 0;
    int slopeY = 0;
    int curveY = 0;
    int offsetZ = 0;
    int slopeZ = 0;
    int curveZ = 0;
};
