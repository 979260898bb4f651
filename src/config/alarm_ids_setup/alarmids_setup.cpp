/*
 * Keeps the alert identifiers and the escalation time through the generic setup owner. Each single
 * setter hands one field to setField under the rules table. setAlarmIDs checks every value on a
 * copy before it stores and writes once. applyAlrStyle converts identifiers between the ALR form
 * and the offset form, and only when the flag really changes. A reset and a failed read give the
 * record's own ALR defaults; getDefaults converts those to the offset form.
 */
#include "alarmids_setup.h"

#include "resetlevel.h"

namespace {
// Every stored number must not be negative; this one table serves setField, setAlarmIDs and the
// base owner.
const SetupValueCheck::FieldRule Rules[] = {
    {"stwHighAlarmID", &SetupValueCheck::checkNonNegative},
    {"stwLowAlarmID", &SetupValueCheck::checkNonNegative},
    {"sogHighAlarmID", &SetupValueCheck::checkNonNegative},
    {"sogLowAlarmID", &SetupValueCheck::checkNonNegative},
    {"systemAlarmID", &SetupValueCheck::checkNonNegative},
    {"escalationTime", &SetupValueCheck::checkNonNegative},
};
} // namespace

AlarmIDs_Setup::AlarmIDs_Setup() : SetupOwner(FileName, true, true, Rules)
{
    readSetup();
}

bool AlarmIDs_Setup::setStwHighAlarmID(int value)
{
    return setField("stwHighAlarmID", value);
}

bool AlarmIDs_Setup::setStwLowAlarmID(int value)
{
    return setField("stwLowAlarmID", value);
}

bool AlarmIDs_Setup::setSogHighAlarmID(int value)
{
    return setField("sogHighAlarmID", value);
}

bool AlarmIDs_Setup::setSogLowAlarmID(int value)
{
    return setField("sogLowAlarmID", value);
}

bool AlarmIDs_Setup::setSystemAlarmID(int value)
{
    return setField("systemAlarmID", value);
}

bool AlarmIDs_Setup::setEscalationTime(int value)
{
    return setField("escalationTime", value);
}

void AlarmIDs_Setup::applyAlrStyle(AlarmIDs_Setup_S& record, bool on)
{
    // Converts only on a real change of the flag, so calling it twice with the same value leaves
    // the identifiers as they are.
    if (record.getUseALR() != on) {
        const auto convert = [on](int id) {
            if (on)
                return id % AlrRange;
            // Switching off offsets only identifiers up to 999: 234 becomes 10234, while 1500
            // stays 1500.
            return id <= AlrRange - 1 ? id + NonAlrOffset : id;
        };
        record.setStwHighAlarmID(convert(record.getStwHighAlarmID()));
        record.setStwLowAlarmID(convert(record.getStwLowAlarmID()));
        record.setSogHighAlarmID(convert(record.getSogHighAlarmID()));
        record.setSogLowAlarmID(convert(record.getSogLowAlarmID()));
        record.setSystemAlarmID(convert(record.getSystemAlarmID()));
    }
    record.setUseALR(on);
}

bool AlarmIDs_Setup::setUseALR(bool on)
{
    applyAlrStyle(m_record, on);
    return writeSetup();
}

bool AlarmIDs_Setup::setAlarmIDs(int stwHighAlarmID, int stwLowAlarmID, int sogHighAlarmID, int sogLowAlarmID,
                                 int systemAlarmID, bool useALR, int escalationTime)
{
    // Works on a copy, so a value refused part way leaves m_record exactly as it was.
    AlarmIDs_Setup_S candidate(m_record);
    const std::pair<const char*, int> values[] = {
        {"stwHighAlarmID", stwHighAlarmID}, {"stwLowAlarmID", stwLowAlarmID},
        {"sogHighAlarmID", sogHighAlarmID}, {"sogLowAlarmID", sogLowAlarmID},
        {"systemAlarmID", systemAlarmID},   {"escalationTime", escalationTime},
    };
    for (const auto& [property, value] : values) {
        // Stops at the first value its rule refuses; none of the earlier values are kept.
        if (!SetupValueCheck::store(candidate, property, value, Rules, getFileName()))
            return false;
    }
    // The flag is applied after the new identifiers are in the copy, so they are converted too:
    // with ALR on and useALR false, a given 234 is stored as 10234.
    applyAlrStyle(candidate, useALR);
    m_record = candidate;
    setSetupReceivedFlag(true);
    return writeSetup();
}

int AlarmIDs_Setup::getAlarmIDbyIndex(int index) const
{
    switch (index) {
    case ALARM_LOW_SPEED_WATER:
        return getStwLowAlarmID();
    case ALARM_HIGH_SPEED_WATER:
        return getStwHighAlarmID();
    case ALARM_LOW_SPEED_GROUND:
        return getSogLowAlarmID();
    case ALARM_HIGH_SPEED_GROUND:
        return getSogHighAlarmID();
    case ALARM_SYSTEM:
        return getSystemAlarmID();
    default:
        return 0;
    }
}

AlarmSource AlarmIDs_Setup::getAlarmSouceByAlarmID(int id) const
{
    for (const AlarmSource source : {ALARM_LOW_SPEED_WATER, ALARM_HIGH_SPEED_WATER, ALARM_LOW_SPEED_GROUND,
                                     ALARM_HIGH_SPEED_GROUND, ALARM_SYSTEM}) {
        // The first match in the listed order wins, so when two alerts share an identifier, the
        // earlier source is returned.
        if (getAlarmIDbyIndex(source) == id)
            return source;
    }
    return UNKNOWN_SOURCE;
}

bool AlarmIDs_Setup::getDefaults()
{
    // A default-constructed record has ALR on with 234 to 238, so switching off turns them into
    // 10234 to 10238.
    AlarmIDs_Setup_S defaults;
    applyAlrStyle(defaults, false);
    m_record = defaults;
    return writeSetup();
}

bool AlarmIDs_Setup::getAlrDefaults()
{
    m_record = AlarmIDs_Setup_S();
    return writeSetup();
}

bool AlarmIDs_Setup::resetToDefault(int level)
{
    // Every known level gives the same result; an unknown level is refused and nothing changes.
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    return getAlrDefaults();
}

void AlarmIDs_Setup::applyReadFailureDefaults()
{
    // The result of the write is not used here.
    getAlrDefaults();
}
