/*
 * Converts speed calibration points and per-zone source selections to and from the integer
 * parameter lists of setup sentences. PointFields maps each parameter position to a
 * SpeedCalibrationPoint property, read or written through Qt's meta-object system, together with a
 * scale and an allowed range. Position 1 has no property and carries the point set. Encoding
 * scales floats by the field's factor and writes bools as 0 or 1. Decoding checks the count first,
 * then each raw value against its range before writing, and stops with a reason at the first bad
 * one.
 */
#include "calibrationcommands.h"

#include "unitconverter.h"

#include <QMetaProperty>
#include <QVariant>
#include <climits>
#include <cmath>

namespace {
// Speeds up to 100 kn; measured values of the default points follow lines through the
// calibrated ones and may fall below zero, so they are allowed to.
constexpr int SpeedMax = 10000;
// Radians x 100: a full half turn either way.
constexpr int AngleMax = 315;
// Flags are true when non-zero; only the missing-value marker is refused.
constexpr int FlagMin = INT_MIN;
// INT_MAX is left out because inRange treats it as the missing-value marker.
constexpr int FlagMax = INT_MAX - 1;

// Scale 100 sends floats in hundredths: a speed times 100, so SpeedMax of 10000 is 100 kn, and an
// angle of 3.15 rad becomes 315.
const CalibrationCommands::Field PointFields[] = {
    {0, "calibrationPointNumber", 1.0f, 0, CalibrationCommands::Zones - 1},
    {1, nullptr, 1.0f, 0, CalibrationCommands::Sets - 1},
    {2, "realSpeed", 100.0f, 0, SpeedMax},
    {3, "measuredSTW", 100.0f, -SpeedMax, SpeedMax},
    {4, "measuredSOG", 100.0f, -SpeedMax, SpeedMax},
    {5, "mountingError", 100.0f, -AngleMax, AngleMax},
    {6, "isSet", 1.0f, FlagMin, FlagMax},
    {7, "sogValid", 1.0f, FlagMin, FlagMax},
};

// Every zone names one point set, 0 to Sets - 1.
const CalibrationCommands::Field SourceField{0, "calibrationPointSet", 1.0f, 0,
                                             CalibrationCommands::Sets - 1};

// A null reason pointer is allowed; the caller then gets only the empty optional.
void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QMetaProperty propertyOf(const QObject& record, const char* name)
{
    const QMetaObject* meta = record.metaObject();
    return meta->property(meta->indexOfProperty(name));
}

bool inRange(const CalibrationCommands::Field& field, int value)
{
    // INT_MAX always fails, even for flag fields whose maximum would otherwise admit it.
    return value != INT_MAX && value >= field.minimum && value <= field.maximum;
}
} // namespace

std::span<const CalibrationCommands::Field> CalibrationCommands::pointFields()
{
    return PointFields;
}

// The upper test is below maximum + 1 rather than at most maximum, so a fraction that truncates
// into range passes: 100.009 kn scales to 10000.9 and fits. The lower bound has no such allowance,
// so -0.001 at scale 100 fails a minimum of 0.
bool CalibrationCommands::fits(const Field& field, float value)
{
    if (!std::isfinite(value))
        return false;
    const double scaled = static_cast<double>(value) * field.scale;
    return scaled >= field.minimum && scaled < static_cast<double>(field.maximum) + 1.0;
}

QList<int> CalibrationCommands::encodePoint(const SpeedCalibrationPoint& point, int set)
{
    // Starts as PointParameters zeros; each field writes only its own position.
    QList<int> parameters(PointParameters, 0);
    for (const Field& field : PointFields) {
        if (!field.property) {
            parameters[field.position] = set;
            continue;
        }
        const QMetaProperty property = propertyOf(point, field.property);
        const QVariant value = property.read(&point);
        // The property's type chooses the conversion: floats are scaled, bools become 1 or 0, and
        // anything else is taken as an int.
        switch (property.userType()) {
        case QMetaType::Float:
            parameters[field.position] = UnitConverter::floatToInt(value.toFloat(), field.scale);
            break;
        case QMetaType::Bool:
            parameters[field.position] = value.toBool() ? 1 : 0;
            break;
        default:
            parameters[field.position] = value.toInt();
            break;
        }
    }
    return parameters;
}

std::optional<CalibrationCommands::Point> CalibrationCommands::decodePoint(const QList<int>& parameters,
                                                                           QString* reason)
{
    // A wrong count is refused before any field is read, so no partial point is returned.
    if (parameters.size() != PointParameters) {
        setReason(reason,
                  QStringLiteral("%1 parameters instead of %2").arg(parameters.size()).arg(PointParameters));
        return std::nullopt;
    }
    Point decoded;
    for (const Field& field : PointFields) {
        const int raw = parameters.at(field.position);
        if (!inRange(field, raw)) {
            // INT_MAX is reported as missing and any other bad value as out of range, each with
            // its position.
            setReason(reason, raw == INT_MAX
                                  ? QStringLiteral("parameter %1 missing").arg(field.position)
                                  : QStringLiteral("parameter %1 out of range").arg(field.position));
            return std::nullopt;
        }
        // The field without a property sets the point set, not a point property.
        if (!field.property) {
            decoded.set = raw;
            continue;
        }
        const QMetaProperty property = propertyOf(decoded.point, field.property);
        // Floats are unscaled by the field's factor and any non-zero raw value becomes true.
        switch (property.userType()) {
        case QMetaType::Float:
            property.write(&decoded.point, UnitConverter::intToFloat(raw, field.scale));
            break;
        case QMetaType::Bool:
            property.write(&decoded.point, raw != 0);
            break;
        default:
            property.write(&decoded.point, raw);
            break;
        }
    }
    return decoded;
}

QList<int> CalibrationCommands::encodeSources(const std::array<int, Zones>& sources)
{
    return QList<int>(sources.begin(), sources.end());
}

std::optional<std::array<int, CalibrationCommands::Zones>>
CalibrationCommands::decodeSources(const QList<int>& parameters, QString* reason)
{
    // A wrong count is refused before any zone is read.
    if (parameters.size() != SourceParameters) {
        setReason(reason,
                  QStringLiteral("%1 parameters instead of %2").arg(parameters.size()).arg(SourceParameters));
        return std::nullopt;
    }
    std::array<int, Zones> sources{};
    for (int zone = 0; zone < Zones; ++zone) {
        const int raw = parameters.at(zone);
        // Zones are checked in order and the first bad one ends the decode, so no partial array is
        // returned.
        if (!inRange(SourceField, raw)) {
            setReason(reason, raw == INT_MAX ? QStringLiteral("parameter %1 missing").arg(zone)
                                             : QStringLiteral("parameter %1 out of range").arg(zone));
            return std::nullopt;
        }
        sources[zone] = raw;
    }
    return sources;
}
