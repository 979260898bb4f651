/*
 * Each finite input passes three steps in this order. validateNew rejects a jump of
 * allowedDifference or more from the last output, unless a restart is pending. resetFiltering
 * counts consecutive rejections. computeFilteredValue then either restarts from the input or
 * blends it in.
 */
#include "exponentialfilter.h"

#include <cmath>

void ExponentialFilter::addValue(float x)
{
    if (!std::isfinite(x))
        return;
    newValue = x;
    validateNew();
    resetFiltering(false);
    computeFilteredValue();
}

void ExponentialFilter::setAlpha(float value)
{
    // Outside 0..1 the output would overshoot or run away.
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f)
        alpha = value;
}

void ExponentialFilter::validateNew()
{
    isNewValid = true;
    if (!resetFilter && std::fabs(newValue - previousOutputValue) >= allowedDifference)
        isNewValid = false;
}

void ExponentialFilter::resetFiltering(bool force)
{
    if (force) {
        resetFilter = true;
        resetCounter = 0;
        return;
    }
    if (isNewValid) {
        resetFilter = false;
        resetCounter = 0;
    } else if (resetCounter != resetCountLimit) {
        resetFilter = false;
        ++resetCounter;
    } else {
        // The jump has lasted: it is the new level, not an outlier.
        resetFilter = true;
        resetCounter = 0;
    }
}

void ExponentialFilter::computeFilteredValue()
{
    if (firstValue || resetFilter) {
        firstValue = false;
        previousOutputValue = newValue;
        outputValue = newValue;
        return;
    }
    previousOutputValue = outputValue;
    // A rejected input blends the output with itself, so the output stays put. An accepted one
    // moves it by alpha: input 12 on output 10 at alpha 0.05 gives 10.1.
    const float input = isNewValid ? newValue : previousOutputValue;
    outputValue = alpha * input + (1.0f - alpha) * previousOutputValue;
}
