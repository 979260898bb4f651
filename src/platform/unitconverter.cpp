/*
 * Converts speeds among metres per second, knots, km/h and mph, lengths among metres, feet and
 * fathoms, and angles between degrees and radians. It also scales fractional settings to integers
 * and back, keeping a missing-value marker on each side. Every speed pair goes through metres per
 * second, so each cross conversion takes two steps. The ToDefault and FromDefault functions map a
 * unit name onto knots or metres and resolve "GetItFromSetup" through process-wide display units,
 * which a mutex guards for callers on any thread.
 */
#include "unitconverter.h"

#include <QMutex>
#include <QMutexLocker>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {
constexpr float PI = 3.14159265358979f;
const QLatin1String FROM_SETUP("GetItFromSetup");

// Shared display units, created on first use with knots and metres, which stay in force until
// setDisplayUnits replaces them.
struct DisplayUnits
{
    QMutex lock;
    QString speed = QStringLiteral("kn");
    QString depth = QStringLiteral("m");
};

DisplayUnits& displayUnits()
{
    static DisplayUnits units;
    return units;
}
} // namespace

float UnitConverter::mpsToKn(float v)
{
    return v * SECONDS_IN_HOUR / METERS_IN_NAUTICAL_MILE;
}
float UnitConverter::knToMps(float v)
{
    return v * METERS_IN_NAUTICAL_MILE / SECONDS_IN_HOUR;
}
float UnitConverter::mpsToKmh(float v)
{
    return v * SECONDS_IN_HOUR / METERS_IN_KILOMETRE;
}
float UnitConverter::kmhToMps(float v)
{
    return v * METERS_IN_KILOMETRE / SECONDS_IN_HOUR;
}
float UnitConverter::mpsToMiph(float v)
{
    return v * SECONDS_IN_HOUR / METERS_IN_MILE;
}
float UnitConverter::miphToMps(float v)
{
    return v * METERS_IN_MILE / SECONDS_IN_HOUR;
}
// Goes through metres per second: 10 kn gives 10·1852/3600 ≈ 5.144 m/s, and ×3600/1000 gives ≈
// 18.52 km/h.
float UnitConverter::knToKmh(float v)
{
    return mpsToKmh(knToMps(v));
}
float UnitConverter::kmhToKn(float v)
{
    return mpsToKn(kmhToMps(v));
}
float UnitConverter::knToMiph(float v)
{
    return mpsToMiph(knToMps(v));
}
float UnitConverter::miphToKn(float v)
{
    return mpsToKn(miphToMps(v));
}
float UnitConverter::kmhToMiph(float v)
{
    return mpsToMiph(kmhToMps(v));
}
float UnitConverter::miphToKmh(float v)
{
    return mpsToKmh(miphToMps(v));
}
float UnitConverter::mToFt(float v)
{
    return v / METERS_IN_FOOT;
}
float UnitConverter::ftToM(float v)
{
    return v * METERS_IN_FOOT;
}
float UnitConverter::mToFtm(float v)
{
    return v / METERS_IN_FATHOM;
}
float UnitConverter::ftmToM(float v)
{
    return v * METERS_IN_FATHOM;
}
float UnitConverter::ftToFtm(float v)
{
    return mToFtm(ftToM(v));
}
float UnitConverter::ftmToFt(float v)
{
    return mToFt(ftmToM(v));
}
float UnitConverter::degToRad(float v)
{
    return v * PI / 180.0f;
}
float UnitConverter::radToDeg(float v)
{
    return v * 180.0f / PI;
}

float UnitConverter::speedToDefault(float value, const QString& unit)
{
    // The setup unit is read once, under the lock. An empty or unrecognised name falls through and
    // is treated as knots, so the value is returned unchanged rather than rejected.
    const QString u = unit == FROM_SETUP ? displaySpeedUnit() : unit;
    if (u == QLatin1String("mps"))
        return mpsToKn(value);
    if (u == QLatin1String("miph"))
        return miphToKn(value);
    if (u == QLatin1String("kmh"))
        return kmhToKn(value);
    return value;
}

float UnitConverter::speedFromDefault(float value, const QString& unit)
{
    const QString u = unit == FROM_SETUP ? displaySpeedUnit() : unit;
    if (u == QLatin1String("mps"))
        return knToMps(value);
    if (u == QLatin1String("miph"))
        return knToMiph(value);
    if (u == QLatin1String("kmh"))
        return knToKmh(value);
    return value;
}

float UnitConverter::lengthToDefault(float value, const QString& unit)
{
    // Uses the same fallback as speed: any name other than "ft" or "ftm", including the setup's
    // own, is taken as metres.
    const QString u = unit == FROM_SETUP ? displayDepthUnit() : unit;
    if (u == QLatin1String("ft"))
        return ftToM(value);
    if (u == QLatin1String("ftm"))
        return ftmToM(value);
    return value;
}

float UnitConverter::lengthFromDefault(float value, const QString& unit)
{
    const QString u = unit == FROM_SETUP ? displayDepthUnit() : unit;
    if (u == QLatin1String("ft"))
        return mToFt(value);
    if (u == QLatin1String("ftm"))
        return mToFtm(value);
    return value;
}

// Example: 0.7f with scale 1000 gives round(699.99998…) = 700, and -2.5 with scale 1 gives -3.
// FLT_MAX is the float marker and maps straight to INT_MAX without scaling.
int UnitConverter::floatToInt(float value, float scale)
{
    if (value == FLT_MAX)
        return INT_MAX;
    // Rounded, halves away from zero: a value that came in as an integer (0.7 from 7 tenths,
    // stored as 0.69999999) goes out as the same integer, which cutting would not give.
    const double scaled = std::round(static_cast<double>(value) * static_cast<double>(scale));
    if (std::isnan(scaled))
        return INT_MAX;
    // Saturate one below the marker so that a real value never reads as "missing".
    if (scaled >= static_cast<double>(INT_MAX))
        return INT_MAX - 1;
    // Negative infinity and values below the int range clamp to INT_MIN. No margin is needed here
    // because INT_MIN is not a marker.
    if (scaled <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(scaled);
}

float UnitConverter::intToFloat(int value, float scale)
{
    // Only the exact marker is mapped. INT_MAX - 1, from a saturated floatToInt, comes back as a
    // very large real value. The division is done in double and then narrowed, so 700 with scale
    // 1000 gives 0.7f.
    if (value == INT_MAX)
        return FLT_MAX;
    return static_cast<float>(static_cast<double>(value) / static_cast<double>(scale));
}

int UnitConverter::floatToInt3(float value)
{
    return floatToInt(value, 1000.0f);
}
float UnitConverter::intToFloat3(int value)
{
    return intToFloat(value, 1000.0f);
}

// Both units are stored under the lock, and each getter returns a copy taken under the same lock.
void UnitConverter::setDisplayUnits(const QString& speedUnit, const QString& depthUnit)
{
    DisplayUnits& units = displayUnits();
    QMutexLocker locker(&units.lock);
    units.speed = speedUnit;
    units.depth = depthUnit;
}

QString UnitConverter::displaySpeedUnit()
{
    DisplayUnits& units = displayUnits();
    QMutexLocker locker(&units.lock);
    return units.speed;
}

QString UnitConverter::displayDepthUnit()
{
    DisplayUnits& units = displayUnits();
    QMutexLocker locker(&units.lock);
    return units.depth;
}
