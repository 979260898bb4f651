// Plausibility checks for sensor speeds and depths before they enter a moving average; a
// failed check is remembered until the next sentence so the status LEDs can show it.
#pragma once

// Main thread only: the flag is reset and read within the handling of one sentence.
class sensor_data_validator
{
public:
    // |v| <= 1.5 x limit.
    static bool checkIfWithinAllowedValue(float v, float limit);
    // |v - avg| <= 3.0 (true means acceptable).
    static bool checkIfSpeedTooFarFromAverage(float v, float avg);
    // Depth steps are always accepted.
    static bool checkIfDepthTooFarFromAverage(float v, float avg);
    // Both checks; a failure sets the flag. True when the value may be used.
    static bool validateSpeedData(float v, float limit, float avg);
    static bool validateDepthData(float v, float limit, float avg);
    static void resetInvalidValuesPresent() { invalidValuesPresent = false; }
    static bool getInvalidValuesPresent() { return invalidValuesPresent; }

private:
    static inline bool invalidValuesPresent = false;
};
