// The exponential filter's coefficient for an averaging time in whole seconds.
#pragma once

class TimeToAlphaTable
{
public:
    // 0 s: 1.0 (no smoothing); 1..60 s: the table; anything else the 16 s coefficient.
    static float getAlpha(int seconds);

private:
    static const float alphaValues[60];
};
