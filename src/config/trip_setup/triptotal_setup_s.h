// Trip and total distance as stored in "total_trip_setup". The property names are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class TripTotal_Setup_s : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(float totalDistance READ getTotalDistance WRITE setTotalDistance)
    Q_PROPERTY(float tripDistance READ getTripDistance WRITE setTripDistance)

public:
    TripTotal_Setup_s() = default;

    float getTotalDistance() const { return totalDistance; }
    void setTotalDistance(float value) { totalDistance = value; }
    float getTripDistance() const { return tripDistance; }
    void setTripDistance(float value) { tripDistance = value; }

private:
    // Nautical miles; both start at 0.
    float totalDistance = 0.0f;
    float tripDistance = 0.0f;
};
