#include "nmea_use_two_decimals_s.h"

NMEA_Use_Two_Decimals_S::NMEA_Use_Two_Decimals_S(const QString& name, bool twoDecimals)
    : channelName(name), useTwoDecimals(twoDecimals)
{}

NMEA_Use_Two_Decimals_S::NMEA_Use_Two_Decimals_S(const NMEA_Use_Two_Decimals_S& other)
    : QObject(nullptr), channelName(other.channelName), useTwoDecimals(other.useTwoDecimals)
{}

NMEA_Use_Two_Decimals_S& NMEA_Use_Two_Decimals_S::operator=(const NMEA_Use_Two_Decimals_S& other)
{
    channelName = other.channelName;
    useTwoDecimals = other.useTwoDecimals;
    return *this;
}
