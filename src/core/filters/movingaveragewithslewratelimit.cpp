/*
 * Each finite input becomes a point one slewRateLimit step from the last output towards it, and
 * the output is the mean of the last averagingCount such points.
 */
#include "movingaveragewithslewratelimit.h"

#include <cmath>

void MovingAverageWithSlewRateLimit::addValue(float x)
{
    if (!std::isfinite(x))
        return;
    if (firstValue) {
        previousOutputValue = x;
        firstValue = false;
    } else {
        previousOutputValue = outputValue;
    }
    // The full step whatever the distance: the stage limits the rate, it does not track.
    float sample = x;
    // With a limit of 0.5, output 10 and input 30 give the point 10.5. An input equal to the
    // output is kept as it is, and the very first input is taken unchanged.
    if (x > previousOutputValue)
        sample = previousOutputValue + slewRateLimit;
    else if (x < previousOutputValue)
        sample = previousOutputValue - slewRateLimit;
    values.append(sample);
    trim();
    computeFilteredValue();
}

void MovingAverageWithSlewRateLimit::setAveragingCount(int count)
{
    averagingCount = count < 1 ? 1 : count;
    trim();
    if (!values.isEmpty())
        computeFilteredValue();
}

void MovingAverageWithSlewRateLimit::setSlewRateLimit(float limit)
{
    if (std::isfinite(limit) && limit >= 0.0f)
        slewRateLimit = limit;
}

void MovingAverageWithSlewRateLimit::trim()
{
    while (values.size() > averagingCount)
        values.removeFirst();
}

void MovingAverageWithSlewRateLimit::computeFilteredValue()
{
    double sum = 0.0;
    for (float v : values)
        sum += v;
    // Reached only with at least one point, so the division never sees zero; the sum runs in
    // double.
    outputValue = static_cast<float>(sum / static_cast<double>(values.size()));
}
