/*
 * One serial channel's two-decimals flag record, built from name and flag.
 */
#include "nmea_use_two_decimals_s.h"

NMEA_Use_Two_Decimals_S::NMEA_Use_Two_Decimals_S(const QString& name, bool twoDecimals)
    : channelName(name), useTwoDecimals(twoDecimals)
{}
