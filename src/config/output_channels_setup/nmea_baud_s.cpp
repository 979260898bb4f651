#include "nmea_baud_s.h"

NMEA_Baud_S::NMEA_Baud_S(const QString& name, int baud) : channelName(name), channelBaud(baud) {}

NMEA_Baud_S::NMEA_Baud_S(const NMEA_Baud_S& other)
    : QObject(nullptr), channelName(other.channelName), channelBaud(other.channelBaud)
{}

NMEA_Baud_S& NMEA_Baud_S::operator=(const NMEA_Baud_S& other)
{
    channelName = other.channelName;
    channelBaud = other.channelBaud;
    return *this;
}
