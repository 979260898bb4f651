// The kinds of system alert and the alert levels the displays show in "ALRS".
#pragma once

#include "alarmsource.h"

enum SystemAlarmType
{
    SYS_NOT_ALARM = 0,
    SYS_SENSOR_LOST = 1,
    SYS_DISPLAY_LOST = 2,
    SYS_ALARM_TEST = 3
};

// Status numbers of an "ALRS" line.
enum AlarmLevel
{
    NO_ALARM = 0,
    ALR_RECTIF_UACKED = 1,
    ALR_ACTIVE_RESPON_TRANS = 2,
    ALR_ACTIVE_ACKED = 3,
    ALR_ACTIVE_SILENCED = 4,
    ALR_ACTIVE_UACKED = 5
};

constexpr int AlarmInstanceCount = 5;
