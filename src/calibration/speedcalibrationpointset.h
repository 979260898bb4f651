// Which source (0 default, 1 manual, 2 sea test, 3 automatic) one speed zone takes its
// calibration point from. The property name is the key of "used_calibration_points".
#pragma once

#include <QObject>

// A value object; used on the thread of its owner (the main thread).
class SpeedCalibrationPointSet : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int calibrationPointSet READ getCalibrationPointSet WRITE setCalibrationPointSet)

public:
    explicit SpeedCalibrationPointSet(int set = 0) : calibrationPointSet(set) {}
    // Copies carry the value only: no parent, no object name.
    SpeedCalibrationPointSet(const SpeedCalibrationPointSet& other)
        : QObject(nullptr), calibrationPointSet(other.calibrationPointSet)
    {}
    SpeedCalibrationPointSet& operator=(const SpeedCalibrationPointSet& other)
    {
        calibrationPointSet = other.calibrationPointSet;
        return *this;
    }

    int getCalibrationPointSet() const { return calibrationPointSet; }
    void setCalibrationPointSet(int value) { calibrationPointSet = value; }

private:
    int calibrationPointSet = 0;
};
