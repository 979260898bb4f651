/*
 * Keeps the speed-pulse record through SetupOwner. The constructor reads the file, and the setters
 * go through setField by property name. pulsesPerMile is the only field with a check in Rules.
 * Resets touch the record only at first start, and a failed read falls back to the written
 * defaults.
 */
#include "mx44_aux_handler_setup.h"

#include "resetlevel.h"

namespace {
// Accepts only ints from 1 to 10000 and returns the variant unchanged; 0, 10001 or the text "abc"
// give no value.
std::optional<QVariant> checkPulsesPerMile(const QVariant& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok && n >= 1 && n <= MX44_Aux_Handler_Setup::MaxPulsesPerMile)
        return value;
    return std::nullopt;
}

const SetupValueCheck::FieldRule Rules[] = {
    {"pulsesPerMile", &checkPulsesPerMile},
};
} // namespace

MX44_Aux_Handler_Setup::MX44_Aux_Handler_Setup() : SetupOwner(FileName, true, true, Rules)
{
    readSetup();
}

bool MX44_Aux_Handler_Setup::setSpeedPulseOutputSTW(bool value)
{
    return setField("speedPulseOutputSTW", value);
}

bool MX44_Aux_Handler_Setup::setPulsesPerMile(int value)
{
    return setField("pulsesPerMile", value);
}

// Replaces the record with a default one, then writes; the result is that of the write.
bool MX44_Aux_Handler_Setup::getDefaults()
{
    m_record = MX44_Aux_Handler_Setup_S();
    return writeSetup();
}

bool MX44_Aux_Handler_Setup::resetToDefault(int level)
{
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    // Known levels other than first start leave the record as it is and report success.
    if (level != ResetLevel::FIRST_START)
        return true;
    return getDefaults();
}

// The result of the write is dropped here.
void MX44_Aux_Handler_Setup::applyReadFailureDefaults()
{
    getDefaults();
}
