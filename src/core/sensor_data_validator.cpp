/*
 * Rejects a speed or depth sample whose magnitude is more than one and a half times its limit, and
 * also a speed more than 3 from its running average. Any rejection sets a shared flag that stays
 * set until it is reset.
 */
#include "sensor_data_validator.h"

#include "nmeafield.h"

#include <cmath>

bool sensor_data_validator::checkIfWithinAllowedValue(float v, float limit)
{
    // With a limit of 20, values from -30 to 30 pass.
    return std::fabs(v) <= 1.5f * limit;
}

bool sensor_data_validator::checkIfSpeedTooFarFromAverage(float v, float avg)
{
    // No average yet (the no-value marker): nothing to compare with.
    if (!std::isfinite(avg) || avg == NMEA_NA_FLOAT)
        return true;
    return std::fabs(v - avg) <= 3.0f;
}

bool sensor_data_validator::checkIfDepthTooFarFromAverage(float, float)
{
    return true;
}

bool sensor_data_validator::validateSpeedData(float v, float limit, float avg)
{
    // The && stops at the first failed check, so the average is compared only for a value that is
    // within range.
    const bool ok = checkIfWithinAllowedValue(v, limit) && checkIfSpeedTooFarFromAverage(v, avg);
    if (!ok)
        invalidValuesPresent = true;
    return ok;
}

bool sensor_data_validator::validateDepthData(float v, float limit, float avg)
{
    const bool ok = checkIfWithinAllowedValue(v, limit) && checkIfDepthTooFarFromAverage(v, avg);
    if (!ok)
        invalidValuesPresent = true;
    return ok;
}
