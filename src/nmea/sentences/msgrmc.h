// RMC: recommended minimum GNSS data: time, position, speed and course over ground.
// $GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1,W,A,S*76
//        |      | |       | |        | |    |    |      |   | | navigational status (13 fields only)
//        |      | |       | |        | |    |    |      |   | mode indicator (13 fields only)
//        |      | |       | |        | |    |    |      |   variation direction E/W
//        |      | |       | |        | |    |    |      magnetic variation, degrees
//        |      | |       | |        | |    |    date ddmmyy
//        |      | |       | |        | |    course over ground, degrees true
//        |      | |       | |        | speed over ground, kn
//        |      | |       | |        E/W
//        |      | |       | longitude dddmm.mm
//        |      | |       N/S
//        |      | latitude ddmm.mm
//        |      status: A valid, V warning
//        UTC time hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgRMC : public NmeaSentence<MsgRMC>
{
public:
    static constexpr unsigned long RMChash = nmeaTypeHash("RMC");
    static const NmeaLayout Layout;

    MsgRMC() = default;
    MsgRMC(const QString& time_, const QString& status_, float latitude_, const QString& northOrSouth_,
           float longitude_, const QString& eastOrWest_, float speedOverGround_, float courseOverGround_,
           const QString& date_, float magneticVariation_, const QString& magVarEastOrWest_,
           const QString& modeIndicator_, const QString& navigationalStatus_);

    QString time;
    QString status;
    float latitude = NMEA_NA_FLOAT;
    QString northOrSouth;
    float longitude = NMEA_NA_FLOAT;
    QString eastOrWest;
    float speedOverGround = NMEA_NA_FLOAT;
    float courseOverGround = NMEA_NA_FLOAT;
    QString date;
    float magneticVariation = NMEA_NA_FLOAT;
    QString magVarEastOrWest;
    QString modeIndicator;
    QString navigationalStatus;
};
