// Speed and length unit conversion, and the integer scaling that configuration
// sentences use for fractional settings (the largest int marks a missing value).
#pragma once

#include <QString>

class UnitConverter
{
public:
    static constexpr float METERS_IN_NAUTICAL_MILE = 1852.0f;
    static constexpr float METERS_IN_MILE = 1609.344f;
    static constexpr float METERS_IN_KILOMETRE = 1000.0f;
    static constexpr float SECONDS_IN_HOUR = 3600.0f;
    static constexpr float METERS_IN_FOOT = 0.3048f;
    static constexpr float METERS_IN_FATHOM = 1.8288f;
    static constexpr float MILI_SECONDS_IN_HOUR = 3600000.0f;

    static float mpsToKn(float v);
    static float knToMps(float v);
    static float mpsToKmh(float v);
    static float kmhToMps(float v);
    static float mpsToMiph(float v);
    static float miphToMps(float v);
    static float knToKmh(float v);
    static float kmhToKn(float v);
    static float knToMiph(float v);
    static float miphToKn(float v);
    static float kmhToMiph(float v);
    static float miphToKmh(float v);
    static float mToFt(float v);
    static float ftToM(float v);
    static float mToFtm(float v);
    static float ftmToM(float v);
    static float ftToFtm(float v);
    static float ftmToFt(float v);
    static float degToRad(float v);
    static float radToDeg(float v);

    // unit: "mps", "miph", "kmh"; anything else is knots. "GetItFromSetup" uses the display units.
    static float speedToDefault(float value, const QString& unit);
    static float speedFromDefault(float value, const QString& unit);
    // unit: "ft", "ftm"; anything else is metres. "GetItFromSetup" uses the display units.
    static float lengthToDefault(float value, const QString& unit);
    static float lengthFromDefault(float value, const QString& unit);

    // value × scale rounded to the nearest integer (halves away from zero, saturating below
    // the marker); the float marker (and NaN) gives the integer marker.
    static int floatToInt(float value, float scale);
    // value / scale; the integer marker gives the float marker.
    static float intToFloat(int value, float scale);
    static int floatToInt3(float value);
    static float intToFloat3(int value);

    // The display record's units behind "GetItFromSetup" (defaults "kn" and "m").
    static void setDisplayUnits(const QString& speedUnit, const QString& depthUnit);
    static QString displaySpeedUnit();
    static QString displayDepthUnit();
};
