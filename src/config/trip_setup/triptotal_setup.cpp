/*
 * Keeps the trip and total distances in their setup file, refusing negative values through the
 * field rules and writing on each change; defaults are a fresh zero record written out.
 */
#include "triptotal_setup.h"

#include "resetlevel.h"

namespace {
const SetupValueCheck::FieldRule Rules[] = {
    {"totalDistance", &SetupValueCheck::checkNonNegative},
    {"tripDistance", &SetupValueCheck::checkNonNegative},
};
} // namespace

TripTotal_Setup::TripTotal_Setup() : SetupOwner(FileName, true, true, Rules)
{
    readSetup();
}

bool TripTotal_Setup::setTotal(float total)
{
    return setField("totalDistance", total);
}

bool TripTotal_Setup::setTrip(float trip)
{
    return setField("tripDistance", trip);
}

bool TripTotal_Setup::setTotalTrip(float total, float trip)
{
    return setFields({{"totalDistance", total}, {"tripDistance", trip}}, true);
}

bool TripTotal_Setup::getDefaults()
{
    m_record = TripTotal_Setup_s();
    return writeSetup();
}

bool TripTotal_Setup::resetToDefault(int level)
{
    // Unknown levels are refused and logged; known levels that do not reset tables leave the
    // record as it is and report success.
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    if (!ResetLevel::resetsTables(level))
        return true;
    return getDefaults();
}

void TripTotal_Setup::applyReadFailureDefaults()
{
    getDefaults();
}
