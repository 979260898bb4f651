// DPTR: depth from the sensor beside the depth of an external sounder, sent to the displays.
// $PTRVDPTR,23.4,1.5,21.8,0.5,123519.00*12
//           |    |   |    |   UTC of the data, hhmmss.ss
//           |    |   |    offset of the external sounder, m
//           |    |   depth of the external sounder (its last DPT), m
//           |    draft offset, m
//           depth under the forward beam, m
#pragma once

#include "nmeamessage.h"

class MsgDPTR : public NmeaSentence<MsgDPTR>
{
public:
    static constexpr unsigned long DPTRhash = nmeaTypeHash("DPTR");
    static const NmeaLayout Layout;

    MsgDPTR() = default;
    MsgDPTR(float depthII, float offsetII, float depthSD, float offsetSD, const QString& utcOfData);

    float depthII = NMEA_NA_FLOAT;
    float offsetII = NMEA_NA_FLOAT;
    float depthSD = NMEA_NA_FLOAT;
    float offsetSD = NMEA_NA_FLOAT;
    QString utcOfData;
};
