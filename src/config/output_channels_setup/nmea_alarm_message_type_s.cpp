/*
 * One channel's alert sentence switch record, whose name setter stores "UDPM" as "LAN".
 */
#include "nmea_alarm_message_type_s.h"

NMEA_Alarm_Message_Type_S::NMEA_Alarm_Message_Type_S(const QString& name, const QString& type)
    : channelAlarmMessageType(type)
{
    // Goes through the setter so the constructor maps the name too.
    setChannelName(name);
}

void NMEA_Alarm_Message_Type_S::setChannelName(const QString& name)
{
    channelName = name == QLatin1String("UDPM") ? QStringLiteral("LAN") : name;
}
