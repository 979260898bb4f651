// A measured quantity: value, validity, time stamp and time-out count, optionally answered
// through a smoothing stage (time-window mean, slew-limited mean or exponential filter).
#pragma once

#include "exponentialfilter.h"
#include "movingaveragewithslewratelimit.h"
#include "varfloatavg.h"

#include <QObject>

enum UseOutputFrom
{
    MOVING_AVERAGE = 0,
    MOVING_AVERAGE_WITH_SLEW_LIMIT = 1,
    EXPONENTIAL_FILTER = 2,
};

// Lives in the main thread; increaseTimeCounter is driven by the periodic tick.
class varFloat : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultValidityPeriod = 10;

    explicit varFloat(QObject* parent = nullptr);

    // The no-value marker or a number that is not finite makes the value invalid at once
    // (stored as the marker) and is not fed to the smoothing stage.
    void setValue(float v, quint64 timeStamp);
    // The smoothed value when averaging is on, else the raw one.
    float getValue();
    float getSingleValue() const { return value; }
    bool getValidity();
    // False also overwrites the value with the marker.
    void setValidity(bool valid);
    int getStatus() const { return status; }
    quint64 getTimeStamp() const { return timeStamp; }
    int getTimeCouter() const { return timeCouter; }
    void setTimeCouter(int count) { timeCouter = count; }
    int getValidityPeriod() const { return validityPeriod; }
    // At least one tick.
    void setValidityPeriod(int ticks) { validityPeriod = ticks < 1 ? 1 : ticks; }

    float getLastValue();
    float getMinValue();
    float getMaxValue();

    void setAveragingPeriodS(int seconds);
    int getAveragingPeriodS() const;
    void setDefaultAveragingPeriodS(int seconds);
    int getDefaultAveragingPeriodS() const { return static_cast<int>(average.defaultAveragingTime); }
    void resetAveragingPeriodS();
    void clearAverage() { average.removeAll(); }
    void setUseAverage(bool use) { useAverage = use; }
    bool getUseAverage() const { return useAverage; }
    void setOutputFrom(UseOutputFrom from) { outputFrom = from; }
    UseOutputFrom getOutputFrom() const { return outputFrom; }

    // Headings and courses: the time window averages around the circle of this period.
    void setAngular(float period) { average.setCircularPeriod(period); }

    // The stages, for the owner to tune (coefficient, reset limit, step, window length).
    varFloatAvg average;
    ExponentialFilter exponentialFilter;
    MovingAverageWithSlewRateLimit slewLimit;

public slots:
    // One periodic tick without refresh; at exactly validityPeriod ticks the value turns
    // invalid and the time window is emptied.
    void increaseTimeCounter();

private:
    float value;
    bool validity = false;
    int status = 0;
    int timeCouter = 0;
    int validityPeriod = DefaultValidityPeriod;
    quint64 timeStamp = 0;
    bool useAverage = false;
    UseOutputFrom outputFrom = MOVING_AVERAGE;
};
