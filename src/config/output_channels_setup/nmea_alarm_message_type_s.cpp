#include "nmea_alarm_message_type_s.h"

NMEA_Alarm_Message_Type_S::NMEA_Alarm_Message_Type_S(const QString& name, const QString& type)
    : channelAlarmMessageType(type)
{
    setChannelName(name);
}

NMEA_Alarm_Message_Type_S::NMEA_Alarm_Message_Type_S(const NMEA_Alarm_Message_Type_S& other)
    : QObject(nullptr), channelName(other.channelName), channelAlarmMessageType(other.channelAlarmMessageType)
{}

NMEA_Alarm_Message_Type_S& NMEA_Alarm_Message_Type_S::operator=(const NMEA_Alarm_Message_Type_S& other)
{
    channelName = other.channelName;
    channelAlarmMessageType = other.channelAlarmMessageType;
    return *this;
}

void NMEA_Alarm_Message_Type_S::setChannelName(const QString& name)
{
    channelName = name == QLatin1String("UDPM") ? QStringLiteral("LAN") : name;
}
