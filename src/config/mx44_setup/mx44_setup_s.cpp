/*
 * Copying for the main unit's identity record: the copy constructor builds a parentless QObject
 * part and reuses assignment, which copies all eleven stored fields. A new field must also be
 * added to operator= or copies will lose it.
 */
#include "mx44_setup_s.h"

MX44_Setup_S::MX44_Setup_S(const MX44_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

MX44_Setup_S& MX44_Setup_S::operator=(const MX44_Setup_S& other)
{
    ipAddress = other.ipAddress;
    localID = other.localID;
    group = other.group;
    alarmID = other.alarmID;
    unitName = other.unitName;
    serialNumber = other.serialNumber;
    hwVersion = other.hwVersion;
    remoteDDC = other.remoteDDC;
    lowSpeedGPS_Correction = other.lowSpeedGPS_Correction;
    firstRunLowSpeedGps = other.firstRunLowSpeedGps;
    updateModeOn = other.updateModeOn;
    return *this;
}
