// ZDA: UTC time and date with the local time zone.
// $GPZDA,201530.00,04,07,2002,-5,30*7B
//        |         |  |  |    |  local zone minutes (6 fields only)
//        |         |  |  |    local zone hours, -13 to +13
//        |         |  |  year
//        |         |  month
//        |         day
//        UTC time hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgZDA : public NmeaSentence<MsgZDA>
{
public:
    static constexpr unsigned long ZDAhash = nmeaTypeHash("ZDA");
    static const NmeaLayout Layout;

    MsgZDA() = default;
    MsgZDA(const QString& time_, int day_, int month_, int year_, int localZoneHours_, int LocalZoneMinutes_);

    QString time;
    int day = NMEA_NA_INT;
    int month = NMEA_NA_INT;
    int year = NMEA_NA_INT;
    int localZoneHours = NMEA_NA_INT;
    int LocalZoneMinutes = NMEA_NA_INT;
};
