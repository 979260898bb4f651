// Exponential smoothing with outlier rejection: a jump of allowedDifference or more is
// ignored, unless such jumps keep coming, in which case the filter restarts from the input.
#pragma once

// Plain value class, used from the thread of its owner.
class ExponentialFilter
{
public:
    static constexpr float DefaultAlpha = 0.05f;

    // A non-finite input leaves the filter as it was: one bad number must not poison the
    // output for good.
    void addValue(float x);
    float getValue() const { return outputValue; }
    bool getValidity() const { return true; }

    void setAlpha(float value);
    void resetAlpha() { alpha = DefaultAlpha; }
    float getAlpha() const { return alpha; }
    void setAllowedDifference(float value) { allowedDifference = value; }
    float getAllowedDifference() const { return allowedDifference; }
    void setResetCountLimit(int value) { resetCountLimit = value < 0 ? 0 : value; }
    int getResetCountLimit() const { return resetCountLimit; }

private:
    void validateNew();
    // force: take the reset path whatever the input.
    void resetFiltering(bool force);
    void computeFilteredValue();

    float newValue = 0.0f;
    float outputValue = 0.0f;
    float previousOutputValue = 0.0f;
    bool isNewValid = false;
    bool resetFilter = true;
    bool firstValue = true;
    int resetCounter = 0;
    float alpha = DefaultAlpha;
    float allowedDifference = 4.0f;
    int resetCountLimit = 20;
};
