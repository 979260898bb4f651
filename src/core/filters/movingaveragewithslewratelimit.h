// Moving average of a slew-limited signal: each input moves the signal one fixed step
// towards it, so a single wild reading shifts the output by at most one step.
#pragma once

#include <QList>

// Plain value class, used from the thread of its owner.
class MovingAverageWithSlewRateLimit
{
public:
    static constexpr int DefaultAveragingCount = 15;

    // A non-finite input is ignored.
    void addValue(float x);
    float getValue() const { return outputValue; }
    bool getValidity() const { return true; }

    // At least one sample; a shorter window drops the surplus at once.
    void setAveragingCount(int count);
    void resetAveragingCount() { setAveragingCount(DefaultAveragingCount); }
    int getAveragingCount() const { return averagingCount; }
    void setSlewRateLimit(float limit);
    float getSlewRateLimit() const { return slewRateLimit; }

private:
    void trim();
    void computeFilteredValue();

    QList<float> values;
    float outputValue = 0.0f;
    float previousOutputValue = 0.0f;
    bool firstValue = true;
    int averagingCount = DefaultAveragingCount;
    float slewRateLimit = 0.5f;
};
