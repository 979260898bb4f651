// The vessel and sensor processing settings as stored in "rv2_setup". The property names are
// the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class RV2_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(float draft READ getDraft WRITE setDraft)
    Q_PROPERTY(float vesselMaxSpeed READ getVesselMaxSpeed WRITE setVesselMaxSpeed)
    Q_PROPERTY(float vesselLength READ getVesselLength WRITE setVesselLength)
    Q_PROPERTY(float sensorDistanceFromBow READ getSensorDistanceFromBow WRITE setSensorDistanceFromBow)
    Q_PROPERTY(float tonnage READ getTonnage WRITE setTonnage)
    Q_PROPERTY(int averagingTime READ getAveragingTime WRITE setAveragingTime)
    Q_PROPERTY(int lowSpeedAveragingTime READ getLowSpeedAveragingTime WRITE setLowSpeedAveragingTime)
    Q_PROPERTY(int stwAveragingTime READ getStwAveragingTime WRITE setStwAveragingTime)
    Q_PROPERTY(
        int stwLowSpeedAveragingTime READ getStwLowSpeedAveragingTime WRITE setStwLowSpeedAveragingTime)
    Q_PROPERTY(int gpsStillAveragingTime READ getGpsStillAveragingTime WRITE setGpsStillAveragingTime)
    Q_PROPERTY(int currentCorrection READ getCurrentCorrection WRITE setCurrentCorrection)
    Q_PROPERTY(bool stwOn READ getStwOn WRITE setStwOn)
    Q_PROPERTY(bool sogLostBottom READ getSogLostBottom WRITE setSogLostBottom)
    Q_PROPERTY(int shalowWaterPingLenght READ getShalowWaterPingLenght WRITE setShalowWaterPingLenght)
    Q_PROPERTY(int deepWaterPingLenght READ getDeepWaterPingLenght WRITE setDeepWaterPingLenght)
    Q_PROPERTY(float depthPingChangeLimit READ getDepthPingChangeLimit WRITE setDepthPingChangeLimit)
    Q_PROPERTY(bool useTwoDecimals READ getUseTwoDecimals WRITE setUseTwoDecimals)
    Q_PROPERTY(bool newDepthSwitch READ getNewDepthSwitch WRITE setNewDepthSwitch)
    Q_PROPERTY(QString outputParams READ getOutputParams WRITE setOutputParams)
    Q_PROPERTY(int samplingDistance READ getSamplingDistance WRITE setSamplingDistance)

public:
    // Each field starts from its in-class default below. When the record is filled by
    // SerializationController::Deserialize, a key missing from the file or holding null keeps that
    // default.
    RV2_Setup_S() = default;

    // A float property takes any finite JSON number from the file, rounded to the nearest float. A
    // number beyond the float range becomes infinity and is skipped, so the current value stays.
    float getDraft() const { return draft; }
    // No setter checks its range, and reading the file calls these same setters, so a negative or
    // zero value is stored as given.
    void setDraft(float value) { draft = value; }
    float getVesselMaxSpeed() const { return vesselMaxSpeed; }
    void setVesselMaxSpeed(float value) { vesselMaxSpeed = value; }
    float getVesselLength() const { return vesselLength; }
    void setVesselLength(float value) { vesselLength = value; }
    float getSensorDistanceFromBow() const { return sensorDistanceFromBow; }
    void setSensorDistanceFromBow(float value) { sensorDistanceFromBow = value; }
    float getTonnage() const { return tonnage; }
    void setTonnage(float value) { tonnage = value; }
    // An int property accepts only a whole JSON number within the int range, so 20.5 or "20" in
    // the file is skipped rather than truncated or converted.
    int getAveragingTime() const { return averagingTime; }
    void setAveragingTime(int value) { averagingTime = value; }
    int getLowSpeedAveragingTime() const { return lowSpeedAveragingTime; }
    void setLowSpeedAveragingTime(int value) { lowSpeedAveragingTime = value; }
    int getStwAveragingTime() const { return stwAveragingTime; }
    void setStwAveragingTime(int value) { stwAveragingTime = value; }
    int getStwLowSpeedAveragingTime() const { return stwLowSpeedAveragingTime; }
    void setStwLowSpeedAveragingTime(int value) { stwLowSpeedAveragingTime = value; }
    int getGpsStillAveragingTime() const { return gpsStillAveragingTime; }
    void setGpsStillAveragingTime(int value) { gpsStillAveragingTime = value; }
    int getCurrentCorrection() const { return currentCorrection; }
    void setCurrentCorrection(int value) { currentCorrection = value; }
    // A bool property accepts only JSON true or false; a 0 or 1 in the file is skipped and the
    // field keeps its value.
    bool getStwOn() const { return stwOn; }
    void setStwOn(bool value) { stwOn = value; }
    bool getSogLostBottom() const { return sogLostBottom; }
    void setSogLostBottom(bool value) { sogLostBottom = value; }
    // The property name is the key that is read and written, so renaming a Q_PROPERTY means a file
    // written under the old name no longer fills this field.
    int getShalowWaterPingLenght() const { return shalowWaterPingLenght; }
    void setShalowWaterPingLenght(int value) { shalowWaterPingLenght = value; }
    int getDeepWaterPingLenght() const { return deepWaterPingLenght; }
    void setDeepWaterPingLenght(int value) { deepWaterPingLenght = value; }
    float getDepthPingChangeLimit() const { return depthPingChangeLimit; }
    void setDepthPingChangeLimit(float value) { depthPingChangeLimit = value; }
    bool getUseTwoDecimals() const { return useTwoDecimals; }
    void setUseTwoDecimals(bool value) { useTwoDecimals = value; }
    bool getNewDepthSwitch() const { return newDepthSwitch; }
    void setNewDepthSwitch(bool value) { newDepthSwitch = value; }
    // The setter stores the text as given; nothing here checks it against a set of allowed texts.
    QString getOutputParams() const { return outputParams; }
    void setOutputParams(const QString& value) { outputParams = value; }
    int getSamplingDistance() const { return samplingDistance; }
    void setSamplingDistance(int value) { samplingDistance = value; }

private:
    // The defaults of every reset level (the vessel maximum speed included).
    float draft = 0.0f;
    float vesselMaxSpeed = 22.0f;
    float vesselLength = 148.0f;
    float sensorDistanceFromBow = 4.0f;
    float tonnage = 1000.0f;
    int averagingTime = 20;
    int lowSpeedAveragingTime = 10;
    int stwAveragingTime = 30;
    int stwLowSpeedAveragingTime = 15;
    int gpsStillAveragingTime = 60;
    int currentCorrection = 2;
    bool stwOn = true;
    bool sogLostBottom = true;
    // These two ints and the float limit below are separate properties; nothing in this record
    // ties them together, so a shallow value above the deep one is stored unchanged.
    int shalowWaterPingLenght = 2;
    int deepWaterPingLenght = 8;
    float depthPingChangeLimit = 3.0f;
    bool useTwoDecimals = true;
    bool newDepthSwitch = true;
    // A QString property is read only from a JSON string; any other JSON type leaves this default
    // in place.
    QString outputParams = QStringLiteral("SOG only");
    int samplingDistance = 0;
};
