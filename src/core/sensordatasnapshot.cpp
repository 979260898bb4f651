/*
 * Copies the derived values from the store's current data models into a fixed list of named
 * fields, then writes them out as key=value text, CSV or JSON. take fills the fields from the main
 * model, except the water-side values: speed through water, its components and stern value, course
 * through water and water distance increment. These come from the separate STW model when the
 * store has one. Each invalid or no-value reading becomes NaN, and every output writer turns NaN
 * into its own marker. csvHeader and the field list must keep NAMES and m_fields in the same
 * order.
 */
#include "sensordatasnapshot.h"

#include "nmeafield.h"
#include "rv2datamodel.h"
#include "systemvariables.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NOT_VALID = std::numeric_limits<double>::quiet_NaN();

// Yields NaN when the value is flagged invalid, is not finite, or equals the NMEA no-value marker.
// Otherwise it widens the value to double and multiplies by scale, which course uses to convert
// radians to degrees.
double valueOf(varFloat& v, double scale = 1.0)
{
    if (!v.getValidity())
        return NOT_VALID;
    const float x = v.getValue();
    return std::isfinite(x) && x != NMEA_NA_FLOAT ? static_cast<double>(x) * scale : NOT_VALID;
}

// Courses relative to the ship's head, 0 to 360 degrees.
double course(varFloat& v)
{
    // -0.5 rad gives -28.65 degrees; the first fmod leaves -28.65, and adding 360 then applying
    // fmod again gives 331.35. This double fmod folds negative and oversized angles into 0..360.
    double deg = valueOf(v, 180.0 / std::numbers::pi);
    if (std::isnan(deg))
        return deg;
    deg = std::fmod(std::fmod(deg, 360.0) + 360.0, 360.0);
    // A hair below 360 prints as 360.0; it is 0.
    return 360.0 - deg < 0.05 ? 0.0 : deg;
}

// Output order of the fields. take must use the same indices in this order, or the CSV header
// columns would not line up with the values.
const char* const NAMES[] = {"stw",       "sog",       "stwLong",    "stwTra",     "sogLong",  "sogTra",
                             "stwTraAft", "sogTraAft", "depthFwd",   "depthSide",  "temp",     "ctw",
                             "cog",       "wcRes",     "wcCourse",   "wcLong",     "wcTra",    "dWater",
                             "dGround",   "tripWater", "tripGround", "sogFromGps", "wcFromGps"};

} // namespace

SensorDataSnapshot SensorDataSnapshot::take(SystemVariables& vars)
{
    SensorDataSnapshot s;
    RV2DataModel* m = vars.currentRV2data;
    // Without a separate STW model, the water-side values also come from the main model.
    RV2DataModel* w = vars.currentRV2stwData ? vars.currentRV2stwData : m;
    // With no model, the snapshot keeps timestamp 0 and no fields, so the writers output only the
    // time, or nothing at all.
    if (!m || !w)
        return s;
    s.m_timestamp = m->getTimestamp();
    // The trip distances and the two GPS flags are read from the store rather than the models. The
    // flags are written as 1 or 0 with no decimals.
    s.m_fields = {
        {NAMES[0], valueOf(w->stwResBoatCallibrated), 2},
        {NAMES[1], valueOf(m->sogResBoatCallibrated), 2},
        {NAMES[2], valueOf(w->stwLongBoatCallibrated), 2},
        {NAMES[3], valueOf(w->stwTraBoatCallibrated), 2},
        {NAMES[4], valueOf(m->sogLongBoatCallibrated), 2},
        {NAMES[5], valueOf(m->sogTraBoatCallibrated), 2},
        {NAMES[6], valueOf(w->stwTraAftCallibrated), 2},
        {NAMES[7], valueOf(m->sogTraAftCallibrated), 2},
        {NAMES[8], valueOf(m->depthFwd), 1},
        {NAMES[9], valueOf(m->depthSide), 1},
        {NAMES[10], valueOf(m->temperatureWithOffset), 1},
        {NAMES[11], course(w->ctwResBoat), 1},
        {NAMES[12], course(m->cogResBoat), 1},
        {NAMES[13], valueOf(m->wcRes), 2},
        {NAMES[14], course(m->wcCourse), 1},
        {NAMES[15], valueOf(m->wcLong), 2},
        {NAMES[16], valueOf(m->wcTra), 2},
        {NAMES[17], valueOf(w->deltaWaterDistanceTraveled), 6},
        {NAMES[18], valueOf(m->deltaGroundDistanceTraveled), 6},
        {NAMES[19], vars.waterDistanceSinceReset->getValue(), 5},
        {NAMES[20], vars.groundDistanceSinceReset->getValue(), 5},
        {NAMES[21], vars.bSOG_fromGPS ? 1.0 : 0.0, 0},
        {NAMES[22], vars.bWC_fromGPS ? 1.0 : 0.0, 0},
    };
    return s;
}

QString SensorDataSnapshot::number(const Field& f) const
{
    if (std::isnan(f.value))
        return QString();
    // Rounds to the field's decimals; for example, 1.236 with 2 decimals prints 1.24.
    QString text = QString::number(f.value, 'f', f.decimals);
    // "-0.00" says the same as "0.00" and would make transcripts differ by rounding noise.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

QString SensorDataSnapshot::toKeyValues() const
{
    QStringList parts;
    for (const Field& f : m_fields) {
        const QString n = number(f);
        parts << QLatin1String(f.name) + QLatin1Char('=') + (n.isEmpty() ? QStringLiteral("-") : n);
    }
    return parts.join(QLatin1Char(' '));
}

QString SensorDataSnapshot::csvHeader()
{
    QStringList names{QStringLiteral("ms")};
    for (const char* n : NAMES)
        names << QLatin1String(n);
    return names.join(QLatin1Char(','));
}

QString SensorDataSnapshot::toCsv(qint64 relativeMs) const
{
    QStringList parts{QString::number(relativeMs)};
    for (const Field& f : m_fields)
        parts << number(f);
    return parts.join(QLatin1Char(','));
}

QString SensorDataSnapshot::toJson(qint64 relativeMs) const
{
    // ms is the relative time the caller passes in, not the snapshot's own timestamp.
    QStringList parts{QStringLiteral("\"ms\": %1").arg(relativeMs)};
    for (const Field& f : m_fields) {
        const QString n = number(f);
        parts << QStringLiteral("\"%1\": %2")
                     .arg(QLatin1String(f.name), n.isEmpty() ? QStringLiteral("null") : n);
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
