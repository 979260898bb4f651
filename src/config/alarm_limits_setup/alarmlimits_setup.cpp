/*
 * Keeps the eight speed alert limits of an AlarmLimits_Setup_S record in the setup file named by
 * FileName, and reads that file once, while the object is constructed. Every change goes by key
 * through SetupOwner's setField or setFields. The Rules table pairs each of those keys with
 * checkNumber, and setAlarmLimits hands all eight over in one call. Defaults come from a freshly
 * constructed record that is then written out. The same path serves a reset of any known level and
 * a failed read, the latter through applyReadFailureDefaults.
 */
#include "alarmlimits_setup.h"

#include "resetlevel.h"

namespace {
// These keys have to match the record's property names exactly, since the setters below and
// setAlarmLimits address fields only by these strings.
const SetupValueCheck::FieldRule Rules[] = {
    {"stwHighLimit", &SetupValueCheck::checkNumber},    {"stwLowLimit", &SetupValueCheck::checkNumber},
    {"sogHighLimit", &SetupValueCheck::checkNumber},    {"sogLowLimit", &SetupValueCheck::checkNumber},
    {"speedLevelHigh1", &SetupValueCheck::checkNumber}, {"speedLevelLow1", &SetupValueCheck::checkNumber},
    {"speedLevelHigh2", &SetupValueCheck::checkNumber}, {"speedLevelLow2", &SetupValueCheck::checkNumber},
};
} // namespace

AlarmLimits_Setup::AlarmLimits_Setup() : SetupOwner(FileName, true, true, Rules)
{
    // Because the read happens here, the getters return file values or defaults from the moment
    // construction ends.
    readSetup();
}

bool AlarmLimits_Setup::setStwHighLimit(float value)
{
    return setField("stwHighLimit", value);
}

bool AlarmLimits_Setup::setStwLowLimit(float value)
{
    return setField("stwLowLimit", value);
}

bool AlarmLimits_Setup::setSogHighLimit(float value)
{
    return setField("sogHighLimit", value);
}

bool AlarmLimits_Setup::setSogLowLimit(float value)
{
    return setField("sogLowLimit", value);
}

bool AlarmLimits_Setup::setSpeedLevelHigh1(float value)
{
    return setField("speedLevelHigh1", value);
}

bool AlarmLimits_Setup::setSpeedLevelLow1(float value)
{
    return setField("speedLevelLow1", value);
}

bool AlarmLimits_Setup::setSpeedLevelHigh2(float value)
{
    return setField("speedLevelHigh2", value);
}

bool AlarmLimits_Setup::setSpeedLevelLow2(float value)
{
    return setField("speedLevelLow2", value);
}

bool AlarmLimits_Setup::setAlarmLimits(float stwHighLimit, float stwLowLimit, float sogHighLimit,
                                       float sogLowLimit, float speedLevelHigh1, float speedLevelLow1,
                                       float speedLevelHigh2, float speedLevelLow2)
{
    return setFields({{"stwHighLimit", stwHighLimit},
                      {"stwLowLimit", stwLowLimit},
                      {"sogHighLimit", sogHighLimit},
                      {"sogLowLimit", sogLowLimit},
                      {"speedLevelHigh1", speedLevelHigh1},
                      {"speedLevelLow1", speedLevelLow1},
                      {"speedLevelHigh2", speedLevelHigh2},
                      {"speedLevelLow2", speedLevelLow2}},
                     true);
}

bool AlarmLimits_Setup::getDefaults()
{
    // A default-constructed record brings every limit back at once: the four limits and both low
    // levels at 0 knots, speedLevelHigh1 at 5 and speedLevelHigh2 at 10.
    m_record = AlarmLimits_Setup_S();
    // The result is the write's. On false the defaults are already in memory but not on the flash.
    return writeSetup();
}

bool AlarmLimits_Setup::resetToDefault(int level)
{
    // An unknown level leaves the record untouched and returns whatever refuse returns, which also
    // names this file for the log.
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    return getDefaults();
}

void AlarmLimits_Setup::applyReadFailureDefaults()
{
    // The result is dropped here, so a failed write still leaves the defaults in force in memory.
    getDefaults();
}
