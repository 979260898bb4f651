// Which alert an identifier or an alert instance belongs to; also the index of the alert
// instances.
#pragma once

enum AlarmSource
{
    UNKNOWN_SOURCE = -1,
    ALARM_LOW_SPEED_WATER = 0,
    ALARM_HIGH_SPEED_WATER = 1,
    ALARM_LOW_SPEED_GROUND = 2,
    ALARM_HIGH_SPEED_GROUND = 3,
    ALARM_SYSTEM = 4
};
