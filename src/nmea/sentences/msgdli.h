// DLI: distances, depths and water temperature, sent to the displays.
// $PTRVDLI,1234.56,12.345,4,23.4,23.6,,,23.5,12.5,12,30*6F
//          |       |      | |    |    | | |    |    |  minutes
//          |       |      | |    |    | | |    |    hours
//          |       |      | |    |    | | |    water temperature, degrees C
//          |       |      | |    |    | | average depth, m
//          |       |      | |    |    | second-axis depths, forward and aft beam, m
//          |       |      | |    |    first-axis depth, aft beam, m
//          |       |      | |    first-axis depth, forward beam, m
//          |       |      | depth type (status code, 0 to 254)
//          |       |      trip distance, NM
//          |       total distance, NM
#pragma once

#include "nmeamessage.h"

class MsgDLI : public NmeaSentence<MsgDLI>
{
public:
    static constexpr unsigned long DLIhash = nmeaTypeHash("DLI");
    static const NmeaLayout Layout;

    MsgDLI() = default;
    MsgDLI(float total, float trip, unsigned char nDepthType, float frAxisDepthFwd_RV2,
           float frAxisDepthAft_RV2, float scAxisDepthFwd_RV2, float scAxisDepthAft_RV2, float depthAverage,
           float temperature, const QString& hours, const QString& minuts);

    float total = NMEA_NA_FLOAT;
    float trip = NMEA_NA_FLOAT;
    unsigned char nDepthType = NMEA_NA_UINT8;
    float frAxisDepthFwd_RV2 = NMEA_NA_FLOAT;
    float frAxisDepthAft_RV2 = NMEA_NA_FLOAT;
    float scAxisDepthFwd_RV2 = NMEA_NA_FLOAT;
    float scAxisDepthAft_RV2 = NMEA_NA_FLOAT;
    float depthAverage = NMEA_NA_FLOAT;
    float temperature = NMEA_NA_FLOAT;
    QString hours;
    QString minuts;
};
