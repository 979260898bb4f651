// SAF: selects how the output speeds are smoothed.
// $PTRVSAF,2*4A
//          smoothing mode, 0 to 2
#pragma once

#include "nmeamessage.h"

class MsgSAF : public NmeaSentence<MsgSAF>
{
public:
    static constexpr unsigned long SAFhash = nmeaTypeHash("SAF");
    static const NmeaLayout Layout;

    MsgSAF() = default;

    int outputFrom = NMEA_NA_INT;
};
