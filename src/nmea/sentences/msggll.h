// GLL: geographic position, latitude and longitude, with time and status.
// $GPGLL,4916.45,N,12311.12,W,225444,A,A*5C
//        |       | |        | |      | mode indicator (7 fields only)
//        |       | |        | |      status: A valid, V invalid (7 fields only)
//        |       | |        | UTC of position hhmmss.ss (7 fields only)
//        |       | |        E/W
//        |       | longitude dddmm.mm
//        |       N/S
//        latitude ddmm.mm
#pragma once

#include "nmeamessage.h"

class MsgGLL : public NmeaSentence<MsgGLL>
{
public:
    static constexpr unsigned long GLLhash = nmeaTypeHash("GLL");
    static const NmeaLayout Layout;

    MsgGLL() = default;
    MsgGLL(float latitude_, const QString& northOrSouth_, float longitude_, const QString& eastOrWest_,
           const QString& utcOfPosition_, const QString& status_, const QString& modeIndicator_);

    float latitude = NMEA_NA_FLOAT;
    QString northOrSouth;
    float longitude = NMEA_NA_FLOAT;
    QString eastOrWest;
    QString utcOfPosition;
    QString status;
    QString modeIndicator;
};
