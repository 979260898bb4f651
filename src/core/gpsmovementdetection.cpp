/*
 * Counts consecutive slow GPS speed samples: the StillTicks-th one below StillSpeedKn sets the
 * not-moving flag, and any missing, non-finite or faster sample clears both count and flag.
 */
#include "gpsmovementdetection.h"

#include "nmeafield.h"

#include <cmath>

GpsMovementDetection::GpsMovementDetection(QObject* parent) : QObject(parent) {}

void GpsMovementDetection::resetCounter()
{
    m_movementTimeoutCounter.store(0);
    m_isNotMoving.store(false);
}

void GpsMovementDetection::increaseCounter()
{
    int count = m_movementTimeoutCounter.load();
    // The counter stops at StillTicks, so it never grows past it while the ship stays still.
    if (count < StillTicks)
        m_movementTimeoutCounter.store(++count);
    if (count > StillTicks - 1)
        m_isNotMoving.store(true);
}

void GpsMovementDetection::slotCheckMovement(float sog)
{
    if (sog != NMEA_NA_FLOAT && std::isfinite(sog) && sog < StillSpeedKn)
        increaseCounter();
    else
        resetCounter();
}
