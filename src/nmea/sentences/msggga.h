// GGA: GNSS fix: time, position, fix quality, satellites and altitude.
// $GPGGA,123519,4807.04,N,11131.00,E,1,12,0.9,545.4,M,46.9,M,,*42
//        |      |       | |        | | |  |   |     | |    | | differential station (14 fields only)
//        |      |       | |        | | |  |   |     | |    | age of differential data, s (14 fields only)
//        |      |       | |        | | |  |   |     | |    M
//        |      |       | |        | | |  |   |     | geoidal separation, m
//        |      |       | |        | | |  |   |     M
//        |      |       | |        | | |  |   antenna altitude above mean sea level, m
//        |      |       | |        | | |  horizontal dilution of precision
//        |      |       | |        | | satellites in use
//        |      |       | |        | quality: 0 no fix, 1 GPS, 2 differential, ...
//        |      |       | |        E/W
//        |      |       | longitude dddmm.mm
//        |      |       N/S
//        |      latitude ddmm.mm
//        UTC time hhmmss.ss
#pragma once

#include "nmeamessage.h"

class MsgGGA : public NmeaSentence<MsgGGA>
{
public:
    static constexpr unsigned long GGAhash = nmeaTypeHash("GGA");
    static const NmeaLayout Layout;

    MsgGGA() = default;
    MsgGGA(const QString& time_, float latitude_, const QString& northOrSouth_, float longitude_,
           const QString& eastOrWest_, int gpsQualityIndicator_, int nrOfSatellitesInView_,
           float horDilPrecision_, float antennaAltitude_, const QString& unitsOfAntAlt_,
           float geoidalseparation_, const QString& unitsOfGeoidals_, float ageOfGpsData_,
           int difRefStationID_);

    QString time;
    float latitude = NMEA_NA_FLOAT;
    QString northOrSouth;
    float longitude = NMEA_NA_FLOAT;
    QString eastOrWest;
    int gpsQualityIndicator = NMEA_NA_INT;
    int nrOfSatellitesInView = NMEA_NA_INT;
    float horDilPrecision = NMEA_NA_FLOAT;
    float antennaAltitude = NMEA_NA_FLOAT;
    QString unitsOfAntAlt;
    float geoidalseparation = NMEA_NA_FLOAT;
    QString unitsOfGeoidals;
    float ageOfGpsData = NMEA_NA_FLOAT;
    int difRefStationID = NMEA_NA_INT;
};
