// STL: trip and total distance through water.
// $PTRVSTL,12.3,4567.8*43
//          |    total distance, NM
//          trip distance, NM
#pragma once

#include "nmeamessage.h"

class MsgSTL : public NmeaSentence<MsgSTL>
{
public:
    static constexpr unsigned long STLhash = nmeaTypeHash("STL");
    static const NmeaLayout Layout;

    MsgSTL() = default;
    MsgSTL(float tripValue, float totalValue);

    float tripValue = NMEA_NA_FLOAT;
    float totalValue = NMEA_NA_FLOAT;
};
