// DATR: position, GPS speed and the state of the sea-trial calibration, sent to the displays.
// $PTRVDATR,5321.45,N,612.30,E,123519.00,5.2,45.0,2.0,3,1200,0*2F
//           |       | |      | |         |   |    |   | |    sensor type
//           |       | |      | |         |   |    |   | distance of the current leg
//           |       | |      | |         |   |    |   current calibration leg
//           |       | |      | |         |   |    depth mode (water-track pulse length)
//           |       | |      | |         |   GPS course over ground, degrees
//           |       | |      | |         GPS speed over ground, kn
//           |       | |      | UTC of the data, hhmmss.ss
//           |       | |      E or W
//           |       | longitude, dddmm.mm
//           |       N or S
//           latitude, ddmm.mm
#pragma once

#include "nmeamessage.h"

class MsgDATR : public NmeaSentence<MsgDATR>
{
public:
    static constexpr unsigned long DATRhash = nmeaTypeHash("DATR");
    static const NmeaLayout Layout;

    MsgDATR() = default;
    MsgDATR(float latitude, const QString& northOrSouth, float longitude, const QString& eastOrWest,
            const QString& utcOfData, float sog, float cog, float depthMode, unsigned int nCurrentSeaCalibLeg,
            unsigned int nCurrentSeaCalibDistance, int sensorType);

    float latitude = NMEA_NA_FLOAT;
    QString northOrSouth;
    float longitude = NMEA_NA_FLOAT;
    QString eastOrWest;
    QString utcOfData;
    float sog = NMEA_NA_FLOAT;
    float cog = NMEA_NA_FLOAT;
    float depthMode = NMEA_NA_FLOAT;
    unsigned int nCurrentSeaCalibLeg = NMEA_NA_UINT;
    unsigned int nCurrentSeaCalibDistance = NMEA_NA_UINT;
    int sensorType = NMEA_NA_INT;
};
