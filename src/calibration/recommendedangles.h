// The mounting-angle corrections per speed zone found by the sea tests, kept in
// "Recommended_angles_config" (an array of five zones).
#pragma once

#include "singlepointrecommendedangles_s.h"

#include <QList>
#include <cfloat>

// Lives in the main thread with its owner (the speed calibration data).
class RecommendedAngles
{
public:
    static constexpr int Points = 5;
    static constexpr const char* FileName = "Recommended_angles_config";
    // The mean of no angles.
    static constexpr float NoValue = FLT_MAX;

    // Reads the file; when it cannot be read (or does not hold five zones) the five zones
    // start with nothing valid and that is written.
    RecommendedAngles();

    // True until a file has been read.
    bool isDefault() const { return m_isDefault; }

    // A copy of the zone's angles; a zone outside 0 to 4 gives an invalid point.
    SinglePointRecommendedAngles_s getPointWithNumber(int zone) const;
    // Stores the angles at their zone (the point's number is set to it) and writes the file.
    // False for a zone outside 0 to 4 or an angle that is not a finite number.
    bool setPointWithNumber(int zone, const SinglePointRecommendedAngles_s& point);

    // The mean of the valid angles of that kind over the five zones, radians; NoValue when
    // no zone has one.
    float getRecommendedSTWAngle() const;
    float getRecommendedSOGAngle() const;

    bool readConfiguration();
    bool writeConfiguration() const;

private:
    QList<SinglePointRecommendedAngles_s> m_points;
    bool m_isDefault = true;
};
