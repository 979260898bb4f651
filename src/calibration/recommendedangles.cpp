/*
 * Keeps the five zones' angles in memory and mirrors them to the configuration file through
 * SerializationController. Construction starts from invalid zones and writes them when no good
 * file can be read. Every accepted set rewrites the whole file, and the two means are computed on
 * demand from the list.
 */
#include "recommendedangles.h"

#include "serializationcontroller.h"

#include <cmath>

namespace {
QString directory()
{
    return QString::fromLatin1(SerializationController::ConfigurationDirectory);
}

QList<SinglePointRecommendedAngles_s> defaultPoints()
{
    QList<SinglePointRecommendedAngles_s> points;
    for (int zone = 0; zone < RecommendedAngles::Points; ++zone)
        points.append(SinglePointRecommendedAngles_s(zone));
    return points;
}

template <typename Angle, typename Valid>
float meanOfValid(const QList<SinglePointRecommendedAngles_s>& points, Angle angle, Valid valid)
{
    // Summed in double over the zones whose flag for that kind is set; valid angles 0.02 and 0.04
    // give 0.03.
    double sum = 0.0;
    int count = 0;
    for (const SinglePointRecommendedAngles_s& p : points) {
        if ((p.*valid)()) {
            sum += (p.*angle)();
            ++count;
        }
    }
    return count == 0 ? RecommendedAngles::NoValue : static_cast<float>(sum / count);
}
} // namespace

RecommendedAngles::RecommendedAngles() : m_points(defaultPoints())
{
    if (!readConfiguration())
        writeConfiguration();
}

bool RecommendedAngles::readConfiguration()
{
    // Read into a copy, so a failed or partial file leaves m_points and m_isDefault untouched.
    QList<SinglePointRecommendedAngles_s> loaded = defaultPoints();
    if (!SerializationController::Deserialize(loaded, QString::fromLatin1(FileName), directory(), true) ||
        loaded.size() != Points)
        return false;
    for (int zone = 0; zone < Points; ++zone) {
        // The position in the file is the zone.
        loaded[zone].setPointNumber(zone);
        // Any non-finite angle refuses the whole file, even on a zone whose flag marks that angle
        // invalid.
        if (!std::isfinite(loaded[zone].getSOGRecommendedAngle()) ||
            !std::isfinite(loaded[zone].getSTWRecommendedAngle()))
            return false;
    }
    m_points = loaded;
    m_isDefault = false;
    return true;
}

bool RecommendedAngles::writeConfiguration() const
{
    return SerializationController::Serialize(m_points, QString::fromLatin1(FileName), directory(), true);
}

SinglePointRecommendedAngles_s RecommendedAngles::getPointWithNumber(int zone) const
{
    // A fresh point carrying the requested number, with every flag false.
    if (zone < 0 || zone >= Points)
        return SinglePointRecommendedAngles_s(zone);
    return m_points.at(zone);
}

bool RecommendedAngles::setPointWithNumber(int zone, const SinglePointRecommendedAngles_s& point)
{
    if (zone < 0 || zone >= Points || !std::isfinite(point.getSOGRecommendedAngle()) ||
        !std::isfinite(point.getSTWRecommendedAngle()))
        return false;
    m_points[zone] = point;
    // The zone overrides whatever number the point carried.
    m_points[zone].setPointNumber(zone);
    // The list has already changed by the time a write fails.
    return writeConfiguration();
}

float RecommendedAngles::getRecommendedSTWAngle() const
{
    return meanOfValid(m_points, &SinglePointRecommendedAngles_s::getSTWRecommendedAngle,
                       &SinglePointRecommendedAngles_s::getSTWangleValid);
}

float RecommendedAngles::getRecommendedSOGAngle() const
{
    return meanOfValid(m_points, &SinglePointRecommendedAngles_s::getSOGRecommendedAngle,
                       &SinglePointRecommendedAngles_s::getSOGangleValid);
}
