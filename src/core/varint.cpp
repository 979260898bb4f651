/*
 * Every setValue counts as valid, since no marker check is made; only setValidity(false) or the
 * tick time-out stores NMEA_NA_INT and clears validity.
 */
#include "varint.h"

#include "nmeafield.h"

varInt::varInt(QObject* parent) : QObject(parent), value(NMEA_NA_INT) {}

void varInt::setValue(int v, quint64 ts)
{
    value = v;
    timeStamp = ts;
    timeCouter = 0;
    status = 1;
    validity = true;
}

void varInt::setValidity(bool valid)
{
    validity = valid;
    if (!valid)
        value = NMEA_NA_INT;
}

void varInt::increaseTimeCounter()
{
    ++timeCouter;
    if (timeCouter == validityPeriod)
        setValidity(false);
}
