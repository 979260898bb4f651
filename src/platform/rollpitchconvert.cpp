#include "rollpitchconvert.h"

#include <cmath>

QPointF RollPitchConvert::CalculateRollPitch(float a, float b, float c)
{
    // The tilt sensor is mounted rotated by 50 degrees in the sensor housing.
    const float theta = 0.8726646f;
    const float a1 = a * std::cos(theta) - b * std::sin(theta);
    const float b1 = b * std::cos(theta) + a * std::sin(theta);
    const float a2 = -a1;

    const float n1 = std::sqrt(std::pow(b1, 2.0f) + std::pow(c, 2.0f));
    const float n2 = std::sqrt(std::pow(a2, 2.0f) + std::pow(c, 2.0f));
    // A zero vector has no direction: report level rather than dividing by zero.
    const float s1 = n1 > 0.0f ? b1 / n1 : 0.0f;
    const float s2 = n2 > 0.0f ? a2 / n2 : 0.0f;

    const float x = std::atan2(s1, std::sqrt(std::fmax(0.0f, 1.0f - std::pow(s1, 2.0f))));
    const float y = std::atan2(s2, std::sqrt(std::fmax(0.0f, 1.0f - std::pow(s2, 2.0f))));
    return QPointF(static_cast<double>(x), static_cast<double>(y));
}
