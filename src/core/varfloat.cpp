/*
 * setValue records the raw reading and, with averaging on, also feeds the one stage chosen by
 * outputFrom. getValue and getValidity then answer from that stage, and validity is combined with
 * the raw validity, so a timed-out value reads invalid while a stage still holds data. At time-out
 * the tick slot empties only the time window; the exponential and slew stages are not cleared.
 */
#include "varfloat.h"

#include "nmeafield.h"

#include <cmath>

varFloat::varFloat(QObject* parent) : QObject(parent), value(NMEA_NA_FLOAT) {}

void varFloat::setValue(float v, quint64 ts)
{
    if (!std::isfinite(v))
        v = NMEA_NA_FLOAT;
    value = v;
    timeStamp = ts;
    timeCouter = 0;
    status = 1;
    validity = v != NMEA_NA_FLOAT;
    // Invalid readings still reset the stamp and the time-out count, but never reach a stage, so
    // each stage keeps its previous state.
    if (!useAverage || !validity)
        return;
    switch (outputFrom) {
    case MOVING_AVERAGE:
        // Old samples are dropped before the new one is appended, so the window holds samples
        // younger than averagingTime plus the new one.
        average.removeOld();
        average.addVariable(v, ts);
        break;
    case MOVING_AVERAGE_WITH_SLEW_LIMIT:
        slewLimit.addValue(v);
        break;
    case EXPONENTIAL_FILTER:
        exponentialFilter.addValue(v);
        break;
    }
}

// For the exponential and slew stages the stage value is returned even after the raw value timed
// out, so callers must check getValidity.
float varFloat::getValue()
{
    if (!useAverage)
        return value;
    switch (outputFrom) {
    case MOVING_AVERAGE:
        return average.getAverageValue();
    case MOVING_AVERAGE_WITH_SLEW_LIMIT:
        return slewLimit.getValue();
    case EXPONENTIAL_FILTER:
        return exponentialFilter.getValue();
    }
    return value;
}

bool varFloat::getValidity()
{
    if (!useAverage)
        return validity;
    switch (outputFrom) {
    case MOVING_AVERAGE:
        return average.getAverageValidity() && validity;
    case MOVING_AVERAGE_WITH_SLEW_LIMIT:
        // The stage itself is always valid; a value that timed out or was never set is not.
        return slewLimit.getValidity() && validity;
    case EXPONENTIAL_FILTER:
        return exponentialFilter.getValidity() && validity;
    }
    return validity;
}

void varFloat::setValidity(bool valid)
{
    validity = valid;
    if (!valid)
        value = NMEA_NA_FLOAT;
}

// Last, min and max always read the time window, which is filled only in MOVING_AVERAGE mode.
float varFloat::getLastValue()
{
    return useAverage ? average.getLastValue() : value;
}

float varFloat::getMinValue()
{
    return useAverage ? average.getMinValue() : value;
}

float varFloat::getMaxValue()
{
    return useAverage ? average.getMaxValue() : value;
}

// Resetting minCount to 1 makes a changed window valid again from a single sample until removeOld
// raises it. Example: 25 gives 25000 ms.
void varFloat::setAveragingPeriodS(int seconds)
{
    // A negative period would wrap to an endless window.
    average.averagingTime = static_cast<quint64>(seconds < 0 ? 0 : seconds) * 1000u;
    average.minCount = 1;
}

int varFloat::getAveragingPeriodS() const
{
    return useAverage ? static_cast<int>(average.averagingTime / 1000u) : 0;
}

// The default is kept in seconds, while the active window is in milliseconds.
void varFloat::setDefaultAveragingPeriodS(int seconds)
{
    average.defaultAveragingTime = static_cast<quint64>(seconds < 0 ? 0 : seconds);
    setAveragingPeriodS(seconds);
}

void varFloat::resetAveragingPeriodS()
{
    setAveragingPeriodS(static_cast<int>(average.defaultAveragingTime));
}

void varFloat::increaseTimeCounter()
{
    ++timeCouter;
    if (timeCouter != validityPeriod)
        return;
    setValidity(false);
    if (useAverage)
        average.removeAll();
}
