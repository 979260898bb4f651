// PNG: the sensor's ping sentence, carrying only its system identifier.
// $PTRVPNG,4*41
//          system identifier
#pragma once

#include "nmeamessage.h"

class MsgPNG : public NmeaSentence<MsgPNG>
{
public:
    static constexpr unsigned long PNGhash = nmeaTypeHash("PNG");
    static const NmeaLayout Layout;

    MsgPNG() = default;
    explicit MsgPNG(int systemID);

    int systemID = NMEA_NA_INT;
};
