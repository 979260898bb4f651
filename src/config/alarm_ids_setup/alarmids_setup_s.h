// The alert identifiers as stored in "alarm_ids_setup". The property names are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>

// A value object; used on the thread of its owner (the main thread).
class AlarmIDs_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(int stwHighAlarmID READ getStwHighAlarmID WRITE setStwHighAlarmID)
    Q_PROPERTY(int stwLowAlarmID READ getStwLowAlarmID WRITE setStwLowAlarmID)
    Q_PROPERTY(int sogHighAlarmID READ getSogHighAlarmID WRITE setSogHighAlarmID)
    Q_PROPERTY(int sogLowAlarmID READ getSogLowAlarmID WRITE setSogLowAlarmID)
    Q_PROPERTY(int systemAlarmID READ getSystemAlarmID WRITE setSystemAlarmID)
    Q_PROPERTY(bool useALR READ getUseALR WRITE setUseALR)
    Q_PROPERTY(int escalationTime READ getEscalationTime WRITE setEscalationTime)

public:
    AlarmIDs_Setup_S() = default;

    int getStwHighAlarmID() const { return stwHighAlarmID; }
    void setStwHighAlarmID(int value) { stwHighAlarmID = value; }
    int getStwLowAlarmID() const { return stwLowAlarmID; }
    void setStwLowAlarmID(int value) { stwLowAlarmID = value; }
    int getSogHighAlarmID() const { return sogHighAlarmID; }
    void setSogHighAlarmID(int value) { sogHighAlarmID = value; }
    int getSogLowAlarmID() const { return sogLowAlarmID; }
    void setSogLowAlarmID(int value) { sogLowAlarmID = value; }
    int getSystemAlarmID() const { return systemAlarmID; }
    void setSystemAlarmID(int value) { systemAlarmID = value; }
    bool getUseALR() const { return useALR; }
    void setUseALR(bool value) { useALR = value; }
    int getEscalationTime() const { return escalationTime; }
    void setEscalationTime(int value) { escalationTime = value; }

private:
    // The identifiers of alert sentences in the ALR style: what a missing file gives.
    int stwHighAlarmID = 234;
    int stwLowAlarmID = 235;
    int sogHighAlarmID = 236;
    int sogLowAlarmID = 237;
    int systemAlarmID = 238;
    bool useALR = true;
    int escalationTime = 5;
};
