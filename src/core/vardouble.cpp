/*
 * Stores a double under the same rules as the other value types: a non-finite or marker value is
 * stored as the marker and counts as invalid, and the tick slot times it out.
 */
#include "vardouble.h"

#include "nmeafield.h"

#include <cmath>

varDouble::varDouble(QObject* parent) : QObject(parent), value(static_cast<double>(NMEA_NA_FLOAT)) {}

void varDouble::setValue(double v, quint64 ts)
{
    value = std::isfinite(v) ? v : static_cast<double>(NMEA_NA_FLOAT);
    timeStamp = ts;
    timeCouter = 0;
    status = 1;
    validity = value != static_cast<double>(NMEA_NA_FLOAT);
}

void varDouble::setValidity(bool valid)
{
    validity = valid;
    if (!valid)
        value = static_cast<double>(NMEA_NA_FLOAT);
}

// Only the tick that makes the count equal to validityPeriod invalidates. Later ticks keep
// counting to no effect until setValue resets the count.
void varDouble::increaseTimeCounter()
{
    ++timeCouter;
    if (timeCouter == validityPeriod)
        setValidity(false);
}
