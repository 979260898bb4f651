/*
 * Copying carries only the two distances; each copy starts as a QObject without parent.
 */
#include "triptotal_setup_s.h"

TripTotal_Setup_s::TripTotal_Setup_s(const TripTotal_Setup_s& other) : QObject(nullptr)
{
    *this = other;
}

TripTotal_Setup_s& TripTotal_Setup_s::operator=(const TripTotal_Setup_s& other)
{
    totalDistance = other.totalDistance;
    tripDistance = other.tripDistance;
    return *this;
}
