// The integer layouts of the calibration commands that carry stored values: 21 (one
// calibration point) and 24 (the source each zone uses). One table per command gives each
// parameter's position, the point property it carries, its scale and the integers accepted;
// building a command and reading one both walk it.
#pragma once

#include "speedcalibrationpoint.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <span>

// Stateless; any thread.
class CalibrationCommands
{
public:
    struct Field
    {
        int position;
        // The point property; nullptr for the set, which is not part of the point.
        const char* property;
        // Fractional values travel multiplied by this, as in every configuration sentence.
        float scale;
        int minimum;
        int maximum;
    };

    static constexpr int Zones = 5;
    static constexpr int Sets = 4;
    static constexpr int PointParameters = 8;
    static constexpr int SourceParameters = Zones;

    static std::span<const Field> pointFields();

    struct Point
    {
        int set = 0;
        SpeedCalibrationPoint point;
    };

    // Command 21's parameters: zone, set, real speed, measured STW, measured SOG (knots x 100),
    // mounting error (radians x 100), is set, SOG valid.
    static QList<int> encodePoint(const SpeedCalibrationPoint& point, int set);
    // The whole command or nothing: a wrong count, a missing value or one outside its range
    // gives no point and the reason.
    static std::optional<Point> decodePoint(const QList<int>& parameters, QString* reason = nullptr);

    // Command 24's parameters: the source of zones 0 to 4.
    static QList<int> encodeSources(const std::array<int, Zones>& sources);
    static std::optional<std::array<int, Zones>> decodeSources(const QList<int>& parameters,
                                                               QString* reason = nullptr);

    // Whether a value (in the property's own unit) fits its field once scaled.
    static bool fits(const Field& field, float value);
};
