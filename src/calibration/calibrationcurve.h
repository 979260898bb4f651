// The piecewise-linear mapping between what the sensor measures and the true speed, through
// the five zone points in use. It is what the sensor model asks for every sentence, so it
// holds plain numbers and never allocates.
//
// Any point set gives a finite answer: points that disagree with each other (equal or
// unsorted measured values) bend the curve but never divide by zero, and an input or result
// that is not a finite float gives the no-value marker (the largest float), which the sensor
// model treats as invalid because it lies above every plausible speed.
#pragma once

#include <array>
#include <cfloat>

// A value object; any thread.
class CalibrationCurve
{
public:
    static constexpr int Points = 5;
    static constexpr float NoValue = FLT_MAX;

    struct Point
    {
        float realSpeed = 0.0f;
        float measuredStw = 0.0f;
        float measuredSog = 0.0f;
        bool sogValid = false;
    };

    // The identity.
    CalibrationCurve() = default;
    // The points in zone order; points with a non-finite value are left out.
    explicit CalibrationCurve(const std::array<Point, Points>& points);

    float calibratedStw(float measured) const { return m_stw.map(measured, true); }
    float calibratedSog(float measured) const { return m_sog.map(measured, true); }
    float measuredStw(float real) const { return m_stw.map(real, false); }
    float measuredSog(float real) const { return m_sog.map(real, false); }

    // The rule for one list of (measured, real) pairs, taken in list order:
    // k = the number of leading pairs whose `from` value lies below the input;
    // k = 0 scales the input by the first pair's ratio, k = count extrapolates the last
    // segment, anything else interpolates between pairs k - 1 and k.
    static float map(const float* from, const float* to, int count, float value);

    // Moves the measured values of every zone on the default source (0) onto the line that
    // the calibrated zones around it give, at its true speed:
    // - calibrated zones on both sides: the line through the nearest one below and above;
    // - only above: the line through the origin and the nearest one above;
    // - only below: the line through the nearest one below and the calibrated zone below
    //   that, or the origin when there is none;
    // - none: the point stays.
    // A calibrated point without a valid SOG lends its measured STW to the SOG line. A line
    // whose two points share the true speed has no slope and leaves the point as it was.
    static std::array<Point, Points> adjustDefaults(const std::array<Point, Points>& defaults,
                                                    const std::array<Point, Points>& calibrated,
                                                    const std::array<int, Points>& sources);

private:
    struct Line
    {
        std::array<float, Points> measured{};
        std::array<float, Points> real{};
        int count = 0;

        float map(float value, bool measuredToReal) const
        {
            return measuredToReal ? CalibrationCurve::map(measured.data(), real.data(), count, value)
                                  : CalibrationCurve::map(real.data(), measured.data(), count, value);
        }
    };

    Line m_stw;
    Line m_sog;
};
