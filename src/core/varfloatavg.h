// The time window behind a smoothed value: the samples of the last averagingTime
// milliseconds with their time stamps, read as mean, minimum, maximum or last sample.
#pragma once

#include <QList>
#include <QtGlobal>

// Sensor sentences per second, and the window milliseconds per required sample: a window
// of N seconds requires N samples once it has filled.
inline constexpr double SENSOR_DATA_FREQUENCY = 2.0;
inline constexpr double AVERAGING_TIME_CONSTANT = 2000.0 / SENSOR_DATA_FREQUENCY;

// Used from the thread of its owner; ages are measured on Clock::nowMs().
class varFloatAvg
{
public:
    virtual ~varFloatAvg() = default;

    void addVariable(float v, quint64 ts);
    // Drops the samples at least averagingTime old, then lets minCount grow to the window
    // length in seconds once that many samples are held.
    void removeOld();
    // False when empty; empties the window when its newest sample is too old.
    bool checkTime();
    float getAverageValue();
    bool getAverageValidity();
    float getMinValue();
    float getMaxValue();
    float getLastValue() const;
    void removeAll();

    // An angle of this period (360 degrees, 2 pi radians) is averaged around the circle, so
    // 359 and 1 give 0 and not 180; 0 (the default) averages on a line.
    void setCircularPeriod(float period) { m_circularPeriod = period > 0.0f ? period : 0.0f; }
    float circularPeriod() const { return m_circularPeriod; }

    int count() const { return static_cast<int>(values.size()); }

    QList<float> values;
    QList<quint64> timeStamps;
    int minCount = 1;
    quint64 averagingTime = 10000;     // milliseconds
    quint64 defaultAveragingTime = 10; // seconds

private:
    qint64 ageMs(quint64 ts) const;

    float m_circularPeriod = 0.0f;
};
