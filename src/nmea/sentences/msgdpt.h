// DPT: depth below the transducer, with the transducer's offset and the range limit.
// $IIDPT,23.45,1.50,100.00*47
//        |     |    maximum depth in range, m (optional)
//        |     transducer offset, m (positive: to the waterline, negative: to the keel)
//        water depth below the transducer, m
#pragma once

#include "nmeamessage.h"

class MsgDPT : public NmeaSentence<MsgDPT>
{
public:
    static constexpr unsigned long DPThash = nmeaTypeHash("DPT");
    static const NmeaLayout Layout;

    MsgDPT() = default;
    MsgDPT(float waterDepth_, float transducerOffset_, float maximumDepth_);

    float waterDepth = NMEA_NA_FLOAT;
    float transducerOffset = NMEA_NA_FLOAT;
    float maximumDepth = NMEA_NA_FLOAT;
};
