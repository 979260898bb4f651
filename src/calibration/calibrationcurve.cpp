/*
 * Turns the five zone points into two lists of (measured, real) pairs, one for STW and one for
 * SOG, and maps values along either list in both directions. The constructor fills each list in
 * zone order, so unsorted points stay unsorted. map walks one pair of arrays in double and returns
 * NoValue for any result that is not a finite float. adjustDefaults uses no curve at all; it reads
 * only the three arrays it is given.
 */
#include "calibrationcurve.h"

#include <cmath>

namespace {
// Exactly FLT_MAX passes through, and that is itself NoValue; anything larger, infinite or NaN
// also becomes NoValue.
float finiteOrNoValue(double result)
{
    if (!std::isfinite(result) || std::fabs(result) > static_cast<double>(FLT_MAX))
        return CalibrationCurve::NoValue;
    return static_cast<float>(result);
}

// Through the origin with the point's ratio; a point measured at 0 has no ratio and the
// curve then keeps the input's distance from it.
double throughOrigin(float from, float to, double value)
{
    // For example, from 0, to 0.3 and value 2 give 2.3; from 4, to 5 and value 2 give 2.5.
    if (from == 0.0f)
        return static_cast<double>(to) + value;
    return value * static_cast<double>(to) / static_cast<double>(from);
}
} // namespace

CalibrationCurve::CalibrationCurve(const std::array<Point, Points>& points)
{
    for (const Point& p : points) {
        // Without a finite real speed the point joins neither list, so a list holds at most Points
        // pairs, one per input point.
        if (!std::isfinite(p.realSpeed))
            continue;
        // STW ignores sogValid; SOG needs both the flag and a finite value.
        if (std::isfinite(p.measuredStw)) {
            m_stw.measured[m_stw.count] = p.measuredStw;
            m_stw.real[m_stw.count] = p.realSpeed;
            ++m_stw.count;
        }
        if (p.sogValid && std::isfinite(p.measuredSog)) {
            m_sog.measured[m_sog.count] = p.measuredSog;
            m_sog.real[m_sog.count] = p.realSpeed;
            ++m_sog.count;
        }
    }
}

float CalibrationCurve::map(const float* from, const float* to, int count, float value)
{
    if (!std::isfinite(value))
        return NoValue;
    // No pairs, as in a default-built curve, gives the identity.
    if (count <= 0)
        return value;
    int k = 0;
    // With unsorted from values the scan stops at the first one that is not below the input, and
    // later pairs are not looked at.
    while (k < count && from[k] < value)
        ++k;
    const double v = value;
    if (k == 0)
        return finiteOrNoValue(throughOrigin(from[0], to[0], v));
    if (k < count) {
        // from[k - 1] < value <= from[k]: this segment always has a measured width.
        const double x0 = from[k - 1];
        const double y0 = to[k - 1];
        return finiteOrNoValue(y0 + (v - x0) / (static_cast<double>(from[k]) - x0) *
                                        (static_cast<double>(to[k]) - y0));
    }
    // Above every point: extrapolate the last segment. Repeated measured values carry no
    // slope, so the segment reaches back to the nearest earlier point that differs.
    const int last = count - 1;
    int before = last - 1;
    // With from {3, 4, 4} the segment used runs from 3 to 4; with from {4, 4} no earlier value
    // differs and the last pair's ratio is used.
    while (before >= 0 && from[before] == from[last])
        --before;
    if (before < 0)
        return finiteOrNoValue(throughOrigin(from[last], to[last], v));
    const double x1 = from[last];
    const double y1 = to[last];
    return finiteOrNoValue(y1 + (v - x1) / (x1 - static_cast<double>(from[before])) *
                                    (y1 - static_cast<double>(to[before])));
}

std::array<CalibrationCurve::Point, CalibrationCurve::Points>
CalibrationCurve::adjustDefaults(const std::array<Point, Points>& defaults,
                                 const std::array<Point, Points>& calibrated,
                                 const std::array<int, Points>& sources)
{
    constexpr int DefaultSource = 0;
    // The nearest zone below or above that has a non-default source, or -1.
    const auto calibratedBelow = [&](int zone) {
        for (int z = zone - 1; z >= 0; --z) {
            if (sources[z] != DefaultSource)
                return z;
        }
        return -1;
    };
    const auto calibratedAbove = [&](int zone) {
        for (int z = zone + 1; z < Points; ++z) {
            if (sources[z] != DefaultSource)
                return z;
        }
        return -1;
    };
    const auto sogOf = [](const Point& p) { return p.sogValid ? p.measuredSog : p.measuredStw; };
    // The low end of the line when only one calibrated zone bounds it; sogValid is set so that
    // sogOf reads its SOG of 0.
    const Point origin{0.0f, 0.0f, 0.0f, true};

    std::array<Point, Points> adjusted = defaults;
    for (int zone = 0; zone < Points; ++zone) {
        if (sources[zone] != DefaultSource)
            continue;
        const int below = calibratedBelow(zone);
        const int above = calibratedAbove(zone);
        if (below < 0 && above < 0)
            continue;
        Point low;
        Point high;
        if (below >= 0 && above >= 0) {
            low = calibrated[below];
            high = calibrated[above];
        } else if (above >= 0) {
            low = origin;
            high = calibrated[above];
        } else {
            const int further = calibratedBelow(below);
            low = further >= 0 ? calibrated[further] : origin;
            high = calibrated[below];
        }
        const double realSpan = static_cast<double>(high.realSpeed) - low.realSpeed;
        if (realSpan == 0.0 || !std::isfinite(realSpan))
            continue;
        // along can fall outside 0 to 1 when extrapolating: low real 5 and STW 4.8, high real 10
        // and STW 9.4, and a default at 15 give along 2 and STW 14.
        const double along = (static_cast<double>(defaults[zone].realSpeed) - low.realSpeed) / realSpan;
        const double stw =
            low.measuredStw + (static_cast<double>(high.measuredStw) - low.measuredStw) * along;
        const double sog = sogOf(low) + (static_cast<double>(sogOf(high)) - sogOf(low)) * along;
        const float stwF = static_cast<float>(stw);
        const float sogF = static_cast<float>(sog);
        // Only the measured values change and the default's true speed is kept; a float overflow
        // leaves the zone as it was.
        if (!std::isfinite(stwF) || !std::isfinite(sogF))
            continue;
        adjusted[zone].measuredStw = stwF;
        adjusted[zone].measuredSog = sogF;
    }
    return adjusted;
}
