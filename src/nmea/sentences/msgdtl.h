// DTL: the resultant speeds under each smoothing filter side by side, for data logging.
// $PTRVDTL,5.3,5.2,5.4,5.2,5.4,5.1,5.3*5A
//          |   |   |   |   |   |   SOG, exponential filter, kn
//          |   |   |   |   |   STW, exponential filter, kn
//          |   |   |   |   SOG, moving average with slew limit, kn
//          |   |   |   STW, moving average with slew limit, kn
//          |   |   SOG, moving average, kn
//          |   STW, moving average, kn
//          GPS speed over ground, kn
#pragma once

#include "nmeamessage.h"

class MsgDTL : public NmeaSentence<MsgDTL>
{
public:
    static constexpr unsigned long DTLhash = nmeaTypeHash("DTL");
    static const NmeaLayout Layout;

    MsgDTL() = default;
    MsgDTL(float sogGPS, float stwRes_MovAvg, float sogRes_MovAvg, float stwRes_MovAvgSlewLim,
           float sogRes_MovAvgSlewLim, float stwRes_ExpFilt, float sogRes_ExpFilt);

    float sogGPS = NMEA_NA_FLOAT;
    float stwRes_MovAvg = NMEA_NA_FLOAT;
    float sogRes_MovAvg = NMEA_NA_FLOAT;
    float stwRes_MovAvgSlewLim = NMEA_NA_FLOAT;
    float sogRes_MovAvgSlewLim = NMEA_NA_FLOAT;
    float stwRes_ExpFilt = NMEA_NA_FLOAT;
    float sogRes_ExpFilt = NMEA_NA_FLOAT;
};
