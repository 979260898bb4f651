/*
 * Copying for the alert identifier record: the copy constructor makes a parentless object and
 * delegates to the assignment, which copies the seven stored values.
 */
#include "alarmids_setup_s.h"

AlarmIDs_Setup_S::AlarmIDs_Setup_S(const AlarmIDs_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

AlarmIDs_Setup_S& AlarmIDs_Setup_S::operator=(const AlarmIDs_Setup_S& other)
{
    stwHighAlarmID = other.stwHighAlarmID;
    stwLowAlarmID = other.stwLowAlarmID;
    sogHighAlarmID = other.sogHighAlarmID;
    sogLowAlarmID = other.sogLowAlarmID;
    systemAlarmID = other.systemAlarmID;
    useALR = other.useALR;
    escalationTime = other.escalationTime;
    return *this;
}
