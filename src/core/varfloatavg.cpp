/*
 * removeOld is called before each new sample: it trims the window by age and raises minCount.
 * Every reader first calls checkTime, which reports an empty window and discards all samples once
 * even the newest is too old. The mean skips marker samples and, with a circular period, moves
 * each sample to lie near the first before averaging.
 */
#include "varfloatavg.h"

#include "clock.h"
#include "nmeafield.h"

#include <cmath>

void varFloatAvg::addVariable(float v, quint64 ts)
{
    values.append(v);
    timeStamps.append(ts);
}

qint64 varFloatAvg::ageMs(quint64 ts) const
{
    // A stamp from the future (clock set back) counts as brand new rather than wrapping.
    const qint64 age = Clock::nowMs() - static_cast<qint64>(ts);
    return age < 0 ? 0 : age;
}

void varFloatAvg::removeOld()
{
    qsizetype old = 0;
    while (old < timeStamps.size() && ageMs(timeStamps.at(old)) >= static_cast<qint64>(averagingTime))
        ++old;
    values.remove(0, old);
    timeStamps.remove(0, old);
    if (values.isEmpty()) {
        minCount = 1;
        return;
    }
    // Example: 10000 ms over AVERAGING_TIME_CONSTANT 1000 requires 10 samples; with 10 or more
    // held, minCount becomes 10, and with fewer it keeps its earlier value. A 2500 ms window
    // requires 2.5, truncated to 2.
    const double required = static_cast<double>(averagingTime) / AVERAGING_TIME_CONSTANT;
    if (static_cast<double>(values.size()) >= required)
        minCount = static_cast<int>(required);
}

bool varFloatAvg::checkTime()
{
    if (values.isEmpty())
        return false;
    if (ageMs(timeStamps.last()) < static_cast<qint64>(averagingTime))
        return true;
    removeAll();
    return false;
}

float varFloatAvg::getAverageValue()
{
    if (!checkTime())
        return NMEA_NA_FLOAT;
    double sum = 0.0;
    int used = 0;
    double reference = 0.0;
    for (float v : values) {
        if (v == NMEA_NA_FLOAT)
            continue;
        double x = v;
        // Example with period 360: the first sample, 359, is the reference; 1 gives d = -358,
        // which rounds to -1 period, so x = 361. The mean of 360 is then folded by fmod to 0.
        if (m_circularPeriod > 0.0f) {
            if (used == 0)
                reference = x;
            const double d = x - reference;
            x = reference + d - m_circularPeriod * std::round(d / m_circularPeriod);
        }
        sum += x;
        ++used;
    }
    // Skipped marker samples can leave fewer used samples than minCount, and then the result is
    // the marker.
    if (used == 0 || used < minCount)
        return NMEA_NA_FLOAT;
    double mean = sum / used;
    if (m_circularPeriod > 0.0f) {
        mean = std::fmod(mean, static_cast<double>(m_circularPeriod));
        if (mean < 0.0)
            mean += m_circularPeriod;
    }
    return static_cast<float>(mean);
}

bool varFloatAvg::getAverageValidity()
{
    return checkTime() && values.size() >= minCount;
}

float varFloatAvg::getMinValue()
{
    if (!checkTime())
        return NMEA_NA_FLOAT;
    float minimum = NMEA_NA_FLOAT;
    for (float v : values)
        minimum = std::min(minimum, v);
    return minimum;
}

float varFloatAvg::getMaxValue()
{
    if (!checkTime())
        return NMEA_NA_FLOAT;
    // checkTime has already ruled out an empty window, so first() has a sample.
    float maximum = values.first();
    for (float v : values)
        maximum = std::max(maximum, v);
    return maximum;
}

float varFloatAvg::getLastValue() const
{
    return values.isEmpty() ? NMEA_NA_FLOAT : values.last();
}

// Both lists are cleared together so values and timeStamps stay index-aligned. minCount stays as
// it is until removeOld next finds the window empty.
void varFloatAvg::removeAll()
{
    values.clear();
    timeStamps.clear();
}
