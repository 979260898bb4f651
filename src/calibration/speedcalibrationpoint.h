// One calibration point of a speed zone: the true speed and what the sensor measured at it.
// The property names are the keys of "Speed_calibration_config".
#pragma once

#include <QObject>

// A value object; used on the thread of its owner (the main thread).
class SpeedCalibrationPoint : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int calibrationPointNumber READ getCalibrationPointNumber WRITE setCalibrationPointNumber)
    Q_PROPERTY(float realSpeed READ getRealSpeed WRITE setRealSpeed)
    Q_PROPERTY(float measuredSTW READ getMeasuredSTW WRITE setMeasuredSTW)
    Q_PROPERTY(float measuredSOG READ getMeasuredSOG WRITE setMeasuredSOG)
    Q_PROPERTY(float mountingError READ getMountingErrorRad WRITE setMountingErrorRad)
    Q_PROPERTY(bool isSet READ getIsSet WRITE setIsSet)
    Q_PROPERTY(bool sogValid READ getSogValid WRITE setSogValid)

public:
    SpeedCalibrationPoint() = default;
    // Speeds in knots, the mounting error in radians.
    SpeedCalibrationPoint(int number, float realSpeed, float measuredStw, float measuredSog,
                          float mountingErrorRad, bool isSet, bool sogValid);
    // Copies carry the values only: no parent, no object name.
    SpeedCalibrationPoint(const SpeedCalibrationPoint& other);
    SpeedCalibrationPoint& operator=(const SpeedCalibrationPoint& other);

    int getCalibrationPointNumber() const { return calibrationPointNumber; }
    void setCalibrationPointNumber(int value) { calibrationPointNumber = value; }
    float getRealSpeed() const { return realSpeed; }
    void setRealSpeed(float value) { realSpeed = value; }
    float getMeasuredSTW() const { return measuredSTW; }
    void setMeasuredSTW(float value) { measuredSTW = value; }
    float getMeasuredSOG() const { return measuredSOG; }
    void setMeasuredSOG(float value) { measuredSOG = value; }
    float getMountingErrorRad() const { return mountingError; }
    void setMountingErrorRad(float value) { mountingError = value; }
    float getMountingErrorDeg() const;
    bool getIsSet() const { return isSet; }
    void setIsSet(bool value) { isSet = value; }
    bool getSogValid() const { return sogValid; }
    void setSogValid(bool value) { sogValid = value; }

    // Every value the same (the object name and parent do not count).
    bool sameValues(const SpeedCalibrationPoint& other) const;

private:
    int calibrationPointNumber = 0;
    float realSpeed = 0.0f;
    float measuredSTW = 0.0f;
    float measuredSOG = 0.0f;
    float mountingError = 0.0f;
    bool isSet = false;
    bool sogValid = false;
};
