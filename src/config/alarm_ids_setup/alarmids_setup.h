// Owner of the alert identifiers ("alarm_ids_setup"): the identifier of each speed alert and
// of the system alert, whether alerts are sent in the ALR style, and the escalation time.
#pragma once

#include "alarmids_setup_s.h"
#include "alarmsource.h"
#include "setupowner.h"

// Lives in the main thread as a member of the system setup.
class AlarmIDs_Setup : public SetupOwner<AlarmIDs_Setup_S>
{
public:
    static constexpr const char* FileName = "alarm_ids_setup";
    // Identifiers without the ALR style carry this offset; with it they are below 1000.
    static constexpr int NonAlrOffset = 10000;
    static constexpr int AlrRange = 1000;

    // Command 13: five identifiers (up to six digits, what the ALF identifier field carries
    // beside the non-ALR offset), the ALR flag and the escalation time in minutes (a silenced
    // alert must wait at least a minute, and an hour is the most a bridge tolerates).
    static constexpr CommandField SetupCommand[] = {
        commandNumber(0, "stwHighAlarmID", 0, 999999), commandNumber(1, "stwLowAlarmID", 0, 999999),
        commandNumber(2, "sogHighAlarmID", 0, 999999), commandNumber(3, "sogLowAlarmID", 0, 999999),
        commandNumber(4, "systemAlarmID", 0, 999999),  commandFlag(5, "useALR"),
        commandNumber(6, "escalationTime", 1, 60),
    };

    // Reads the file (ALR-style identifiers at first start).
    AlarmIDs_Setup();

    int getStwHighAlarmID() const { return m_record.getStwHighAlarmID(); }
    int getStwLowAlarmID() const { return m_record.getStwLowAlarmID(); }
    int getSogHighAlarmID() const { return m_record.getSogHighAlarmID(); }
    int getSogLowAlarmID() const { return m_record.getSogLowAlarmID(); }
    int getSystemAlarmID() const { return m_record.getSystemAlarmID(); }
    bool getUseALR() const { return m_record.getUseALR(); }
    // Minutes.
    int getEscalationTime() const { return m_record.getEscalationTime(); }

    // Each setter checks, stores and writes at once; identifiers and the escalation time are
    // numbers not below zero and not the missing-value marker. False when refused (record
    // unchanged, logged) or not saved.
    bool setStwHighAlarmID(int value);
    bool setStwLowAlarmID(int value);
    bool setSogHighAlarmID(int value);
    bool setSogLowAlarmID(int value);
    bool setSystemAlarmID(int value);
    bool setEscalationTime(int value);
    // Switching the ALR style on takes every identifier modulo 1000; switching it off adds
    // 10000 to every identifier not above 999. No change of the flag, no change of the
    // identifiers.
    bool setUseALR(bool on);

    // The alert identifiers command: the five identifiers are stored, then the flag through
    // the rule of setUseALR; received flag set, one write. All values are checked first.
    bool setAlarmIDs(int stwHighAlarmID, int stwLowAlarmID, int sogHighAlarmID, int sogLowAlarmID,
                     int systemAlarmID, bool useALR, int escalationTime);

    // 0 STW low, 1 STW high, 2 SOG low, 3 SOG high, 4 system (the AlarmSource order); else 0.
    int getAlarmIDbyIndex(int index) const;
    // The inverse; UNKNOWN_SOURCE for an identifier that is none of the five.
    AlarmSource getAlarmSouceByAlarmID(int id) const;

    // Identifiers 10234 to 10238, ALR style off, 5 minutes.
    bool getDefaults();
    // Identifiers 234 to 238, ALR style on, 5 minutes: a missing file and every reset give these.
    bool getAlrDefaults();
    // What a reset of that level does to this record: every level gives the ALR defaults.
    bool resetToDefault(int level);

    // Whether STW is among the outputs (set by the system setup from the sensor setup); not stored.
    bool getStwOn() const { return m_stwOn; }
    void setStwOn(bool on) { m_stwOn = on; }

protected:
    void applyReadFailureDefaults() override;

private:
    static void applyAlrStyle(AlarmIDs_Setup_S& record, bool on);

    bool m_stwOn = false;
};
